// SPDX-License-Identifier: MIT
// The front of a wallet card, drawn from the pass's properties alone.
import QtQuick
import org.lumbra.pkpass
import org.lumbra.pkpass.ui

Rectangle {
    id: front

    property Pass pass: null

    // Every picture the front asks for has been read (or found missing).
    readonly property bool ready: [logo, strip, thumbnail, footer].every(image => image.source == ""
        || image.status === Image.Ready || image.status === Image.Error)

    readonly property int passType: pass ? pass.type : Pass.Generic
    readonly property var tags: PassInfo.semantics(pass)
    // The first layout the pass prefers that its tags can fill: "poster" or "journey"; "classic"
    // draws the fields of the pass's style.
    readonly property string layout: {
        if (!pass)
            return "classic";
        for (const scheme of pass.preferredStyleSchemes) {
            if (scheme === "posterEventTicket" && passType === Pass.EventTicket && tags.eventName.length > 0)
                return "poster";
            if (scheme === "semanticBoardingPass" && passType === Pass.BoardingPass
                    && tags.departureAirportCode.length > 0 && tags.destinationAirportCode.length > 0)
                return "journey";
            if (["boardingPass", "coupon", "eventTicket", "generic", "storeCard"].includes(scheme))
                return "classic";
        }
        return "classic";
    }
    readonly property bool classic: layout === "classic"
    readonly property bool poster: layout === "poster"
    // Over a poster's artwork the texts are white, on a darkened ground.
    readonly property color textColor: poster ? "white" : pass && pass.hasForegroundColor ? pass.foregroundColor : "#1c1c1e"
    readonly property color labelTextColor: poster ? "#d0ffffff"
        : pass && (pass.hasLabelColor || pass.hasForegroundColor) ? pass.labelColor : "#6e6e73"
    readonly property bool boarding: classic && passType === Pass.BoardingPass
    // Coupons, store cards and event tickets with a strip show their primary fields on it.
    readonly property bool stripLayout: classic && pass !== null && pass.hasStrip && !boarding && passType !== Pass.Generic
    // Event tickets without a strip lay their fields over their background picture, blurred.
    readonly property bool backgroundLayout: classic && pass !== null && passType === Pass.EventTicket && !pass.hasStrip
                                             && pass.hasBackground
    readonly property bool thumbnailLayout: classic && pass !== null && !stripLayout && pass.hasThumbnail
                                            && (passType === Pass.EventTicket || passType === Pass.Generic)
    // Store cards and coupons keep secondary and auxiliary fields on one row below the strip.
    readonly property bool combinedRow: passType === Pass.Coupon || passType === Pass.StoreCard
    readonly property var barcode: pass && pass.barcodes.length > 0 ? pass.barcodes[0] : null
    readonly property bool squareBarcode: barcode !== null && (barcode.format === Barcode.QR || barcode.format === Barcode.Aztec)
    readonly property real margin: 14
    // The barcode takes what the fields leave, within sizes that still scan from a screen.
    readonly property real barcodeSpace: poster ? 120 : height - shownBody.y - shownBody.height - 16
    readonly property Item shownBody: layout === "journey" ? journeyBody : body

    implicitWidth: 320
    implicitHeight: 420
    radius: 14
    color: pass && pass.hasBackgroundColor ? pass.backgroundColor : "#f2f2f7"
    border.width: 0.5
    border.color: Qt.darker(color, 1.15)

    PassBackdrop {
        anchors.fill: parent
        visible: hasImage
        pass: front.backgroundLayout ? front.pass : null
        imageName: "background"
        blurRadius: 8
        radius: front.radius
    }

    // A poster's artwork (or its background) fills the card, darkened where texts lie over it.
    PassBackdrop {
        id: artwork
        objectName: "artwork"
        anchors.fill: parent
        visible: hasImage
        pass: front.poster ? front.pass : null
        imageName: front.poster && front.pass.hasArtwork ? "artwork" : "background"
        radius: front.radius
    }
    Rectangle {
        anchors.fill: parent
        visible: front.poster
        radius: front.radius
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#8c000000" }
            GradientStop { position: 0.22; color: "#26000000" }
            GradientStop { position: 0.4; color: "#33000000" }
            GradientStop { position: 0.75; color: "#b3000000" }
            GradientStop { position: 1.0; color: "#cc000000" }
        }
    }

    // Logo, logo text and header fields.
    Item {
        id: header
        x: front.margin
        y: 10
        width: front.width - 2 * front.margin
        height: 44

        Image {
            id: logo
            objectName: "logo"
            anchors.verticalCenter: parent.verticalCenter
            // At most 40 high and 150 wide; the row keeps the width the picture is drawn at.
            readonly property real fit: implicitWidth > 0 && implicitHeight > 0
                                        ? Math.min(1, 40 / implicitHeight, 150 / implicitWidth) : 0
            width: implicitWidth * fit
            height: implicitHeight * fit
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            source: front.pass && front.pass.hasLogo ? PassImages.url(front.pass, "logo") : ""
            visible: status === Image.Ready
        }
        Text {
            objectName: "logoText"
            anchors.left: logo.visible ? logo.right : parent.left
            anchors.leftMargin: logo.visible ? 8 : 0
            anchors.right: headerFields.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            // A poster names its event's organiser where others show their logo text.
            text: !front.pass ? "" : front.poster && PassInfo.details(front.pass).eventLogoText.length > 0
                                     ? PassInfo.details(front.pass).eventLogoText : front.pass.logoText
            color: front.textColor
            font.pixelSize: 17
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Row {
            id: headerFields
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            Repeater {
                model: front.pass ? front.pass.headerFields : []
                FieldCell {
                    required property var modelData
                    width: Math.min(naturalWidth, 110)
                    field: modelData
                    labelColor: front.labelTextColor
                    valueColor: front.textColor
                    valueSize: 16
                    fallbackAlignment: Text.AlignRight
                }
            }
        }
    }

    PosterBody {
        id: posterBody
        objectName: "posterBody"
        visible: front.poster
        x: front.margin
        width: front.width - 2 * front.margin
        anchors.bottom: plate.visible ? plate.top : parent.bottom
        anchors.bottomMargin: 16
        tags: front.tags
        textColor: front.textColor
        labelColor: front.labelTextColor
    }

    JourneyBody {
        id: journeyBody
        objectName: "journeyBody"
        visible: front.layout === "journey"
        anchors.top: header.bottom
        anchors.topMargin: 10
        x: front.margin
        width: front.width - 2 * front.margin
        tags: front.tags
        textColor: front.textColor
        labelColor: front.labelTextColor
    }

    Column {
        id: body
        visible: front.classic
        anchors.top: header.bottom
        anchors.topMargin: front.stripLayout ? 6 : 10
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8

        // Coupon, store card or event ticket with a strip: the primary field sits on the strip.
        Item {
            visible: front.stripLayout
            width: body.width
            height: visible ? Math.min(123, strip.implicitWidth > 0 ? width * strip.implicitHeight / strip.implicitWidth : 123) : 0

            Image {
                id: strip
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                source: front.stripLayout ? PassImages.url(front.pass, "strip") : ""
            }
            Column {
                anchors.left: parent.left
                anchors.leftMargin: front.margin
                anchors.right: parent.right
                anchors.rightMargin: front.margin
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: front.stripLayout ? front.pass.primaryFields.slice(0, 1) : []
                    Column {
                        required property var modelData
                        width: parent.width
                        Text {
                            width: parent.width
                            text: PassDates.fieldValue(modelData)
                            color: front.textColor
                            font.pixelSize: 40
                            font.weight: Font.Light
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 20
                            elide: Text.ElideRight
                        }
                        Text {
                            width: parent.width
                            text: modelData.label
                            color: front.labelTextColor
                            font.pixelSize: 13
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }

        // Boarding pass: origin, means of transport, destination, both places in one size that fits.
        Item {
            id: journey

            readonly property var origin: front.boarding && front.pass.primaryFields.length > 0
                                          ? front.pass.primaryFields[0] : null
            readonly property var destination: front.boarding && front.pass.primaryFields.length > 1
                                               ? front.pass.primaryFields[1] : null
            readonly property real placeWidth: width / 2 - 24
            readonly property real placeSize: Math.max(14, Math.min(36, 36 * placeWidth
                / Math.max(1, originMetrics.advanceWidth, destinationMetrics.advanceWidth)))

            visible: front.boarding
            x: front.margin
            width: body.width - 2 * front.margin
            height: visible ? 62 : 0

            TextMetrics {
                id: originMetrics
                font.pixelSize: 36
                text: journey.origin ? journey.origin.valueDisplayString : ""
            }
            TextMetrics {
                id: destinationMetrics
                font.pixelSize: 36
                text: journey.destination ? journey.destination.valueDisplayString : ""
            }

            FieldCell {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: journey.placeWidth
                field: journey.origin
                labelColor: front.labelTextColor
                valueColor: front.textColor
                valueSize: journey.placeSize
            }
            TransitIcon {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 6
                width: 28
                height: 28
                transitType: front.boarding ? front.pass.transitType : BoardingPass.Generic
                color: front.textColor
            }
            FieldCell {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: journey.placeWidth
                field: journey.destination
                labelColor: front.labelTextColor
                valueColor: front.textColor
                valueSize: journey.placeSize
                fallbackAlignment: Text.AlignRight
            }
        }

        // Event ticket or generic pass without a strip: primary fields beside the thumbnail.
        Item {
            visible: !front.boarding && !front.stripLayout
            x: front.margin
            width: body.width - 2 * front.margin
            height: visible ? Math.max(primaryColumn.height, thumbnail.visible ? thumbnail.height : 0) : 0

            Column {
                id: primaryColumn
                anchors.left: parent.left
                anchors.right: thumbnail.visible ? thumbnail.left : parent.right
                anchors.rightMargin: thumbnail.visible ? 10 : 0
                spacing: 6
                Repeater {
                    model: !front.boarding && !front.stripLayout && front.pass ? front.pass.primaryFields : []
                    FieldCell {
                        required property var modelData
                        width: primaryColumn.width
                        field: modelData
                        labelColor: front.labelTextColor
                        valueColor: front.textColor
                        valueSize: 26
                    }
                }
            }
            Image {
                id: thumbnail
                anchors.right: parent.right
                anchors.top: parent.top
                width: Math.min(implicitWidth, 90)
                height: Math.min(implicitHeight, 90)
                fillMode: Image.PreserveAspectFit
                source: front.thumbnailLayout ? PassImages.url(front.pass, "thumbnail") : ""
                visible: status === Image.Ready
            }
        }

        // Secondary and auxiliary fields, row after row.
        Repeater {
            model: {
                if (!front.pass)
                    return [];
                const rows = [];
                if (front.combinedRow) {
                    rows.push(front.pass.secondaryFields.concat(front.pass.auxiliaryFields));
                } else {
                    rows.push(front.pass.secondaryFields);
                    for (let row = 0; row < Math.max(1, front.pass.auxiliaryFieldsRowCount); ++row)
                        rows.push(front.pass.auxiliaryFieldsInRow(row));
                }
                return rows.filter(fields => fields.length > 0);
            }
            Row {
                id: fieldRow
                required property var modelData
                x: front.margin
                width: body.width - 2 * front.margin
                spacing: 10
                Repeater {
                    model: fieldRow.modelData
                    FieldCell {
                        required property var modelData
                        required property int index
                        width: (fieldRow.width - fieldRow.spacing * (fieldRow.modelData.length - 1))
                               / fieldRow.modelData.length
                        field: modelData
                        labelColor: front.labelTextColor
                        valueColor: front.textColor
                        fallbackAlignment: index > 0 && index === fieldRow.modelData.length - 1 ? Text.AlignRight
                                                                                                : Text.AlignLeft
                    }
                }
            }
        }
    }

    // A boarding pass may carry a footer picture just above its barcode.
    Image {
        id: footer
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: plate.visible ? plate.top : parent.bottom
        anchors.bottomMargin: 8
        width: Math.min(implicitWidth, front.width - 2 * front.margin)
        height: Math.min(implicitHeight, 15)
        fillMode: Image.PreserveAspectFit
        source: front.boarding && front.pass.hasFooter ? PassImages.url(front.pass, "footer") : ""
        visible: status === Image.Ready
    }

    // The first barcode on a white plate, with its alternative text under it. The symbol's own quiet
    // zone is the plate's margin.
    Rectangle {
        id: plate

        readonly property real textHeight: alternativeText.visible ? alternativeText.implicitHeight : 0
        readonly property real symbolHeight: {
            // A message the symbology cannot hold leaves only the alternative text.
            if (!symbol.valid)
                return 0;
            if (front.squareBarcode)
                return Math.max(96, Math.min(140, front.barcodeSpace - textHeight - 4));
            return front.barcode && front.barcode.format === Barcode.PDF417 ? 76 : 60;
        }

        visible: front.barcode !== null && (symbol.valid || alternativeText.visible)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: front.squareBarcode && symbol.valid ? symbolHeight : front.width - 2 * front.margin
        // Linear codes have no quiet zone above and below; the plate gives them one.
        readonly property real symbolMargin: front.squareBarcode && symbol.valid ? 2 : 8
        height: symbolHeight + 2 * symbolMargin + (textHeight > 0 ? textHeight : 0)
        radius: 6
        color: "white"

        BarcodeItem {
            id: symbol
            anchors.horizontalCenter: parent.horizontalCenter
            y: plate.symbolMargin
            width: parent.width - 4
            height: plate.symbolHeight
            visible: valid
            format: front.barcode ? front.barcode.format : Barcode.Invalid
            message: front.barcode ? front.barcode.message : ""
            messageEncoding: front.barcode ? front.barcode.messageEncoding : ""
        }
        Text {
            id: alternativeText
            anchors.top: symbol.bottom
            anchors.topMargin: front.squareBarcode ? 0 : 3
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 12
            text: front.barcode ? front.barcode.alternativeText : ""
            visible: text.length > 0
            color: "black"
            font.pixelSize: 11
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
    }
}
