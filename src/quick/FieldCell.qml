// SPDX-License-Identifier: MIT
// One field of a card: its label in small capitals above its value.
import QtQuick
import org.lumbra.pkpass.ui

Column {
    id: cell

    // A pass's field, or a cell the card makes up itself (a journey's times, a poster's seat): an
    // object with a label and the text to show as "cardText".
    property var field
    property CardStyle style: CardStyle {
    }
    // The value text of a pass's field as the card shows it.
    readonly property string fieldText: field ? PassDates.fieldValue(field) : ""
    // What the cell says.
    readonly property string value: field && field.cardText !== undefined ? field.cardText : fieldText
    property color labelColor: style.labelColor
    property color valueColor: style.textColor
    property int valueSize: style.valueSize
    property int valueWeight: Font.Normal
    // On a strip the value leads and the label follows it.
    property bool labelBelow: false
    // Where the field does not say, the card's layout decides.
    property int fallbackAlignment: Text.AlignLeft
    // The alignment on the card as it is laid out before a right-to-left card mirrors it. A field
    // aligned away from the application's reading direction keeps to the far end of its cell; the
    // natural alignment leaves the choice to the card.
    readonly property int alignment: {
        const flags = field ? field.textAlignment : 0;
        if (flags & Qt.AlignHCenter)
            return Text.AlignHCenter;
        const natural = Qt.application.layoutDirection === Qt.RightToLeft ? Qt.AlignRight : Qt.AlignLeft;
        if ((flags & (Qt.AlignLeft | Qt.AlignRight)) && !(flags & natural))
            return Text.AlignRight;
        return fallbackAlignment;
    }

    // The width the label and the value take when nothing constrains them, and the least width
    // that holds them once the value has shrunk as far as it may.
    readonly property real naturalWidth: Math.ceil(Math.max(labelMetrics.advanceWidth, valueMetrics.advanceWidth))
    readonly property real minimumWidth: Math.ceil(Math.max(labelMetrics.advanceWidth * labelText.minimumPixelSize / labelText.font.pixelSize, lines > 1 ? 0 : valueMetrics.advanceWidth * valueText.minimumPixelSize / valueSize))
    // A value may take this many lines before it shrinks.
    property int lines: 1

    spacing: 1

    // Label and value are read together, as one text.
    Accessible.role: Accessible.StaticText
    Accessible.name: style.spoken(labelText.text, value)

    TextMetrics {
        id: labelMetrics
        font: labelText.font
        text: labelText.text.toUpperCase()
    }
    TextMetrics {
        id: valueMetrics
        font: valueText.font
        text: cell.value
    }
    Text {
        id: labelText
        objectName: "label"
        width: cell.width
        text: cell.field && cell.field.label ? cell.field.label : ""
        visible: !cell.labelBelow && text.length > 0
        color: cell.labelColor
        font.pixelSize: cell.style.labelSize
        font.weight: Font.DemiBold
        font.capitalization: Font.AllUppercase
        horizontalAlignment: cell.alignment
        Accessible.ignored: true
        // Labels give way a little too, before values are cut.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.min(font.pixelSize, 8)
        elide: Text.ElideRight
    }
    Text {
        id: valueText
        objectName: "value"
        width: cell.width
        text: cell.value
        color: cell.valueColor
        font.pixelSize: cell.valueSize
        font.weight: cell.valueWeight
        horizontalAlignment: cell.alignment
        Accessible.ignored: true
        // Long values shrink before they are cut short.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.min(cell.valueSize, Math.round(cell.valueSize * cell.style.smallestValueSize / cell.style.valueSize))
        elide: Text.ElideRight
        wrapMode: cell.lines > 1 ? Text.Wrap : Text.NoWrap
        maximumLineCount: cell.lines
    }
    Text {
        objectName: "label"
        width: cell.width
        text: labelText.text
        visible: cell.labelBelow && text.length > 0
        color: cell.labelColor
        font.pixelSize: 13
        horizontalAlignment: cell.alignment
        Accessible.ignored: true
        elide: Text.ElideRight
    }
}
