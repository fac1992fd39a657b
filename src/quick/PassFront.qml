// SPDX-License-Identifier: MIT
// The front of a wallet card, drawn from the pass's properties alone.
import QtQuick
import org.lumbra.pkpass
import org.lumbra.pkpass.ui

Rectangle {
    id: front

    property Pass pass: null

    // Every picture the front asks for has been read (or found missing).
    readonly property bool ready: [logo, strip, thumbnail, footer].every(image => image.source == "" || image.status === Image.Ready || image.status === Image.Error)

    readonly property int passType: pass ? pass.type : Pass.Generic
    readonly property var tags: PassInfo.semantics(pass)
    // The first layout the pass prefers that its tags can fill; the classic one draws the fields
    // of the pass's style.
    readonly property int layout: {
        if (!pass)
            return CardStyle.Classic;
        for (const scheme of pass.preferredStyleSchemes) {
            if (scheme === "posterEventTicket" && passType === Pass.EventTicket && tags.eventName.length > 0)
                return CardStyle.Poster;
            if (scheme === "semanticBoardingPass" && passType === Pass.BoardingPass && tags.departureAirportCode.length > 0 && tags.destinationAirportCode.length > 0)
                return CardStyle.Journey;
            if (["boardingPass", "coupon", "eventTicket", "generic", "storeCard"].includes(scheme))
                return CardStyle.Classic;
        }
        return CardStyle.Classic;
    }
    readonly property CardStyle style: CardStyle {
        pass: front.pass
        layout: front.layout
    }
    readonly property bool classic: layout === CardStyle.Classic
    readonly property bool poster: layout === CardStyle.Poster
    readonly property bool journey: layout === CardStyle.Journey
    readonly property bool boarding: classic && passType === Pass.BoardingPass
    // Coupons, store cards and event tickets with a strip show their primary fields on it.
    readonly property bool stripLayout: classic && pass !== null && pass.hasStrip && !boarding && passType !== Pass.Generic
    // Event tickets without a strip lay their fields over their background picture, blurred.
    readonly property bool backgroundLayout: classic && pass !== null && passType === Pass.EventTicket && !pass.hasStrip && pass.hasBackground
    readonly property bool thumbnailLayout: classic && pass !== null && !stripLayout && pass.hasThumbnail && (passType === Pass.EventTicket || passType === Pass.Generic)
    // Store cards and coupons keep secondary and auxiliary fields on one row below the strip.
    readonly property bool combinedRow: passType === Pass.Coupon || passType === Pass.StoreCard
    readonly property var barcode: pass && pass.barcodes.length > 0 ? pass.barcodes[0] : null
    readonly property bool squareBarcode: barcode !== null && (barcode.format === Barcode.QR || barcode.format === Barcode.Aztec)

    // A pass that can no longer be used says so, and its barcode is muted.
    property date now: new Date()
    readonly property bool voided: pass !== null && pass.isVoided
    readonly property bool expired: pass !== null && !isNaN(pass.expirationDate.getTime()) && pass.expirationDate < now
    readonly property string stateText: voided ? qsTr("Voided") : expired ? qsTr("Expired") : ""
    // How a screen reader names the card.
    readonly property string title: style.title(tags)

    // The card keeps its proportions at any size: it is laid out on a card of at least 320 by 420
    // points and scaled as a whole; a card of other proportions gives the extra room to its layout.
    readonly property real scaleFactor: Math.max(0.01, Math.min(width / style.designWidth, height / style.designHeight))
    // Whether the pictures stay in Qt Quick's image cache after the card goes, for the next card
    // that shows them; a card drawn once lets them go with it.
    property bool cacheImages: true

    implicitWidth: style.designWidth
    implicitHeight: style.designHeight
    radius: style.radius * scaleFactor
    color: style.groundColor
    border.width: 0.5
    border.color: style.borderColor
    LayoutMirroring.enabled: style.rightToLeft
    LayoutMirroring.childrenInherit: true
    Accessible.role: Accessible.Pane
    Accessible.name: title
    Accessible.description: stateText

    // Past its expiry the card changes without anything else changing: look again each minute.
    Timer {
        interval: 60000
        repeat: true
        running: front.pass !== null && front.visible && !isNaN(front.pass.expirationDate.getTime()) && !front.expired
        onTriggered: front.now = new Date()
    }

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
            GradientStop {
                position: 0.0
                color: "#8c000000"
            }
            GradientStop {
                position: 0.22
                color: "#26000000"
            }
            GradientStop {
                position: 0.4
                color: "#33000000"
            }
            GradientStop {
                position: 0.75
                color: "#b3000000"
            }
            GradientStop {
                position: 1.0
                color: "#cc000000"
            }
        }
    }

    Item {
        id: design
        objectName: "design"
        width: front.width / front.scaleFactor
        height: front.height / front.scaleFactor
        scale: front.scaleFactor
        transformOrigin: Item.TopLeft

        // Logo, logo text and header fields.
        Item {
            id: header
            x: front.style.margin
            y: 10
            width: design.width - 2 * front.style.margin
            height: front.style.headerHeight

            // The journey layout names the airline by its primary logo where the pass has one.
            readonly property string logoName: !front.pass ? "" : front.journey && front.pass.hasPrimaryLogo ? "primaryLogo" : front.pass.hasLogo ? "logo" : ""
            // A poster names its event's organiser, a journey its carrier.
            readonly property string logoText: {
                if (!front.pass)
                    return "";
                const eventLogoText = PassInfo.details(front.pass).eventLogoText;
                if (front.poster && eventLogoText.length > 0)
                    return eventLogoText;
                if (front.pass.logoText.length > 0 || !front.journey)
                    return front.pass.logoText;
                // A wide logo is a word mark that names the carrier itself; beside a bare mark, or
                // without a picture, the carrier's name does.
                if (logoName.length > 0 && logo.implicitWidth >= 1.6 * logo.implicitHeight)
                    return "";
                return front.style.textOf(front.tags.raw("transitProvider")) || front.pass.organizationName;
            }
            // The room beside the logo; the logo text keeps what it needs unless the header fields
            // cannot do with less.
            readonly property real room: width - (logo.visible ? logo.width + 8 : 0)
            readonly property real logoTextNeeds: header.logoText.length > 0 ? Math.ceil(logoTextMetrics.advanceWidth) + 8 : 0

            Image {
                id: logo
                objectName: "logo"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                // At most 40 high and 150 wide; the row keeps the width the picture is drawn at.
                readonly property real fit: implicitWidth > 0 && implicitHeight > 0 ? Math.min(1, front.style.logoHeight / implicitHeight, front.style.logoMaxWidth / implicitWidth) : 0
                width: implicitWidth * fit
                height: implicitHeight * fit
                cache: front.cacheImages
                fillMode: Image.PreserveAspectFit
                horizontalAlignment: Image.AlignLeft
                source: header.logoName.length > 0 ? PassImages.url(front.pass, header.logoName) : ""
                visible: status === Image.Ready
                // The logo text says the same; a logo alone names the issuer.
                Accessible.role: Accessible.Graphic
                Accessible.name: front.pass ? front.pass.organizationName : ""
                Accessible.ignored: header.logoText.length > 0
            }
            TextMetrics {
                id: logoTextMetrics
                font: logoTextItem.font
                text: header.logoText
            }
            Text {
                id: logoTextItem
                objectName: "logoText"
                anchors.left: logo.visible ? logo.right : parent.left
                anchors.leftMargin: logo.visible ? 8 : 0
                anchors.right: headerFields.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: header.logoText
                color: front.style.textColor
                font.pixelSize: front.style.logoTextSize
                font.weight: Font.DemiBold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 13
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: text.length === 0
            }
            FieldRow {
                id: headerFields
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(naturalWidth, Math.max(minimumWidth, header.room - header.logoTextNeeds), header.room)
                packedRight: true
                style: front.style
                valueSize: front.style.headerValueSize
                fields: front.pass ? front.pass.headerFields : []
            }
        }

        PosterBody {
            id: posterBody
            objectName: "posterBody"
            visible: front.poster
            x: front.style.margin
            width: design.width - 2 * front.style.margin
            anchors.bottom: banner.visible ? banner.top : plate.visible ? plate.top : parent.bottom
            anchors.bottomMargin: 16
            maximumHeight: (banner.visible ? banner.y : plate.visible ? plate.y : design.height) - 16 - header.y - header.height - 12
            pass: front.poster ? front.pass : null
            tags: front.tags
            style: front.style
        }

        JourneyBody {
            id: journeyBody
            objectName: "journeyBody"
            visible: front.journey
            anchors.top: header.bottom
            anchors.topMargin: 10
            x: front.style.margin
            width: design.width - 2 * front.style.margin
            tags: front.tags
            style: front.style
        }

        Column {
            id: body
            visible: front.classic
            anchors.top: header.bottom
            anchors.topMargin: front.stripLayout ? 6 : 10
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: front.style.rowSpacing

            // Coupon, store card or event ticket with a strip: the primary field sits on the strip.
            Item {
                visible: front.stripLayout
                width: body.width
                height: visible ? Math.min(123, strip.implicitWidth > 0 ? width * strip.implicitHeight / strip.implicitWidth : 123) : 0

                Image {
                    id: strip
                    objectName: "strip"
                    anchors.fill: parent
                    cache: front.cacheImages
                    fillMode: Image.PreserveAspectCrop
                    source: front.stripLayout ? PassImages.url(front.pass, "strip") : ""
                }
                Repeater {
                    model: front.stripLayout ? front.pass.primaryFields.slice(0, 1) : []
                    FieldCell {
                        required property var modelData
                        x: front.style.margin
                        width: parent.width - 2 * front.style.margin
                        anchors.verticalCenter: parent.verticalCenter
                        field: modelData
                        style: front.style
                        valueSize: front.style.stripSize
                        valueWeight: Font.Light
                        labelBelow: true
                    }
                }
            }

            // Boarding pass: origin, means of transport, destination.
            PlacesHeader {
                visible: front.boarding
                x: front.style.margin
                width: body.width - 2 * front.style.margin
                height: visible ? implicitHeight : 0
                style: front.style
                origin: front.boarding && front.pass.primaryFields.length > 0 ? front.pass.primaryFields[0] : null
                destination: front.boarding && front.pass.primaryFields.length > 1 ? front.pass.primaryFields[1] : null
                transitType: front.boarding ? front.pass.transitType : BoardingPass.Generic
            }

            // Event ticket or generic pass without a strip: primary fields beside the thumbnail.
            Item {
                visible: !front.boarding && !front.stripLayout
                x: front.style.margin
                width: body.width - 2 * front.style.margin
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
                            style: front.style
                            valueSize: front.style.primarySize
                            // A long name takes a second line rather than being cut.
                            lines: 2
                        }
                    }
                }
                Image {
                    id: thumbnail
                    objectName: "thumbnail"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    width: Math.min(implicitWidth, 90)
                    height: Math.min(implicitHeight, 90)
                    cache: front.cacheImages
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
                FieldRow {
                    required property var modelData
                    x: front.style.margin
                    width: body.width - 2 * front.style.margin
                    style: front.style
                    fields: modelData
                }
            }
        }

        // A boarding pass may carry a footer picture just above its barcode.
        Image {
            id: footer
            objectName: "footer"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: banner.visible ? banner.top : plate.visible ? plate.top : parent.bottom
            anchors.bottomMargin: 8
            width: Math.min(implicitWidth, design.width - 2 * front.style.margin)
            height: Math.min(implicitHeight, 15)
            cache: front.cacheImages
            fillMode: Image.PreserveAspectFit
            source: front.boarding && front.pass.hasFooter ? PassImages.url(front.pass, "footer") : ""
            visible: status === Image.Ready
        }

        // Expired or voided, across the card above the barcode.
        Rectangle {
            id: banner
            objectName: "stateBanner"
            visible: front.stateText.length > 0
            x: front.style.margin
            width: design.width - 2 * front.style.margin
            height: 24
            anchors.bottom: plate.visible ? plate.top : parent.bottom
            anchors.bottomMargin: plate.visible ? 8 : 12
            radius: 6
            color: front.style.stateColor
            Text {
                anchors.centerIn: parent
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: front.stateText
                color: front.style.stateTextColor
                font.pixelSize: 13
                font.weight: Font.Bold
                font.capitalization: Font.AllUppercase
                font.letterSpacing: 1
            }
        }

        // The first barcode on a white plate, with its alternative text under it. The symbol's own
        // quiet zone is the plate's margin.
        Rectangle {
            id: plate
            objectName: "plate"

            // The barcode takes what the fields leave, within sizes that still scan from a screen.
            readonly property real space: {
                if (front.poster)
                    return 120;
                const above = front.journey ? journeyBody : body;
                return design.height - above.y - above.height - 16 - (banner.visible ? banner.height + 8 : 0);
            }
            readonly property real captionHeight: caption.visible ? caption.implicitHeight : 0
            readonly property real symbolHeight: {
                // A message the symbology cannot hold leaves only the alternative text.
                if (!symbol.valid)
                    return 0;
                if (front.squareBarcode)
                    return Math.max(96, Math.min(140, space - captionHeight - 4));
                return front.barcode && front.barcode.format === Barcode.PDF417 ? 76 : 60;
            }
            readonly property real symbolWidth: front.squareBarcode ? symbolHeight : design.width - 2 * front.style.margin - 4
            // Linear codes have no quiet zone above and below; the plate gives them one.
            readonly property real symbolMargin: front.squareBarcode && symbol.valid ? 2 : 8
            // The caption runs across the plate, which grows for it up to the card's margins.
            readonly property real widest: design.width - 2 * front.style.margin

            visible: front.barcode !== null && (symbol.valid || caption.visible)
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            width: Math.min(widest, Math.max(symbol.valid ? symbolWidth + 4 : 0, Math.ceil(captionMetrics.advanceWidth) + 16))
            height: symbolHeight + 2 * symbolMargin + captionHeight
            radius: 6
            color: "white"
            opacity: front.stateText.length > 0 ? front.style.mutedOpacity : 1
            // A person may have to show the barcode: say that there is one, and what it stands for.
            Accessible.role: Accessible.Graphic
            Accessible.name: caption.text || qsTr("Barcode, %1").arg(front.barcode ? front.style.symbologies[front.barcode.format] || "" : "")
            Accessible.description: front.stateText

            // Where the symbol goes; it is drawn outside the scaled design, in whole device pixels.
            Item {
                id: symbolSlot
                anchors.horizontalCenter: parent.horizontalCenter
                y: plate.symbolMargin
                width: plate.symbolWidth
                height: plate.symbolHeight
            }
            TextMetrics {
                id: captionMetrics
                font: caption.font
                text: caption.text
            }
            Text {
                id: caption
                objectName: "caption"
                anchors.top: symbolSlot.bottom
                anchors.topMargin: front.squareBarcode || !symbol.valid ? 0 : 3
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 12
                text: front.barcode ? front.barcode.alternativeText : ""
                visible: text.length > 0
                color: "black"
                font.pixelSize: front.style.captionSize
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
    }

    BarcodeItem {
        id: symbol
        objectName: "barcode"
        x: design.x + (plate.x + symbolSlot.x) * front.scaleFactor
        y: design.y + (plate.y + symbolSlot.y) * front.scaleFactor
        width: symbolSlot.width * front.scaleFactor
        height: symbolSlot.height * front.scaleFactor
        visible: valid && plate.visible
        opacity: plate.opacity
        format: front.barcode ? front.barcode.format : Barcode.Invalid
        message: front.barcode ? front.barcode.message : ""
        messageEncoding: front.barcode ? front.barcode.messageEncoding : ""
    }
}
