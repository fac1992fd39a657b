// SPDX-License-Identifier: MIT
// One field of a card: its label in small capitals above its value.
import QtQuick
import org.lumbra.pkpass.ui

Column {
    id: cell

    property var field
    // What the cell says: the field's value as the card shows it. Cells the card makes up itself
    // (a journey's times, a poster's seat) hand their text in here.
    property string value: field ? PassDates.fieldValue(field) : ""
    property color labelColor
    property color valueColor
    property real valueSize: 15
    // Where the field does not say, the card's layout decides.
    property int fallbackAlignment: Text.AlignLeft
    readonly property int alignment: {
        const flags = field ? field.textAlignment : 0;
        if (flags & Qt.AlignHCenter)
            return Text.AlignHCenter;
        if (flags & Qt.AlignRight)
            return Text.AlignRight;
        return fallbackAlignment;
    }

    // The width the label and the value take when nothing constrains them.
    readonly property real naturalWidth: Math.max(labelText.implicitWidth, valueText.implicitWidth)

    spacing: 1

    Text {
        id: labelText
        width: cell.width
        text: cell.field ? cell.field.label : ""
        visible: text.length > 0
        color: cell.labelColor
        font.pixelSize: 10
        font.weight: Font.DemiBold
        font.capitalization: Font.AllUppercase
        horizontalAlignment: cell.alignment
        elide: Text.ElideRight
    }
    Text {
        id: valueText
        width: cell.width
        text: cell.value
        color: cell.valueColor
        font.pixelSize: cell.valueSize
        horizontalAlignment: cell.alignment
        // Long values shrink before they are cut short.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.min(cell.valueSize, 11)
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
