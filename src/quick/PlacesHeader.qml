// SPDX-License-Identifier: MIT
// From where to where: two places in one size that fits, with the means of transport between them.
// A place is a field (its label above it), or a made-up cell with a caption under it (an airport's
// city under its code).
import QtQuick
import org.lumbra.pkpass
import org.lumbra.pkpass.ui

Item {
    id: places

    property CardStyle style: CardStyle {
    }
    // The two places (see FieldCell.field).
    property var origin
    property var destination
    // Texts under the places.
    property string originCaption
    property string destinationCaption
    property int transitType: BoardingPass.Generic

    readonly property bool captioned: originCaption.length > 0 || destinationCaption.length > 0
    readonly property real placeWidth: width / 2 - 24
    // Both places in the same size, the largest in which the longer one fits.
    readonly property int placeSize: Math.max(14, Math.min(style.placeSize, Math.floor(style.placeSize * placeWidth / Math.max(1, originMetrics.advanceWidth, destinationMetrics.advanceWidth))))

    implicitHeight: 62

    TextMetrics {
        id: originMetrics
        font.pixelSize: places.style.placeSize
        text: originCell.value
    }
    TextMetrics {
        id: destinationMetrics
        font.pixelSize: places.style.placeSize
        text: destinationCell.value
    }

    Column {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: places.placeWidth
        FieldCell {
            id: originCell
            width: parent.width
            style: places.style
            field: places.origin
            valueSize: places.placeSize
        }
        Text {
            objectName: "placeCaption"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: parent.width
            text: places.originCaption
            visible: text.length > 0
            color: places.style.labelColor
            font.pixelSize: 12
            font.weight: Font.DemiBold
            // Said explicitly, so that a right-to-left card mirrors it with the place.
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
        }
    }
    TransitIcon {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: places.captioned ? -6 : 6
        width: 28
        height: 28
        transitType: places.transitType
        color: places.style.textColor
    }
    Column {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: places.placeWidth
        FieldCell {
            id: destinationCell
            width: parent.width
            style: places.style
            field: places.destination
            valueSize: places.placeSize
            fallbackAlignment: Text.AlignRight
        }
        Text {
            objectName: "placeCaption"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: parent.width
            text: places.destinationCaption
            visible: text.length > 0
            color: places.style.labelColor
            font.pixelSize: 12
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
        }
    }
}
