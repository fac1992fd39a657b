// SPDX-License-Identifier: MIT
// Fields side by side, each given the width its content asks for: a date and time gets its room
// before a one-digit group does. Values shrink a little before anything is cut, and a value is cut
// only when the row cannot hold the cells at their smallest.
import QtQuick
import org.lumbra.pkpass.ui

Item {
    id: fieldRow

    // The row's fields (see FieldCell.field).
    property var fields: []
    property CardStyle style: CardStyle {
    }
    property int valueSize: style.valueSize
    property color labelColor: style.labelColor
    property color valueColor: style.textColor
    // Whether room left over spreads between the cells, or the cells keep to the right.
    property bool packedRight: false

    readonly property var cells: {
        const shown = [];
        for (let i = 0; i < children.length; ++i) {
            if (children[i].naturalWidth !== undefined)
                shown.push(children[i]);
        }
        return shown.sort((a, b) => a.index - b.index);
    }
    readonly property int gapCount: Math.max(0, fields.length - 1)
    readonly property real cellsNaturalWidth: cells.reduce((sum, cell) => sum + cell.naturalWidth, 0)
    readonly property real naturalWidth: cellsNaturalWidth + style.cellSpacing * gapCount
    readonly property real minimumWidth: cells.reduce((sum, cell) => sum + cell.minimumWidth, 0) + style.cellSpacing * 0.5 * gapCount
    // The gaps between the cells narrow before any value shrinks.
    readonly property real spacing: naturalWidth <= width ? style.cellSpacing : Math.max(style.cellSpacing * 0.5, (width - cellsNaturalWidth) / Math.max(1, gapCount))
    readonly property real gaps: spacing * gapCount
    // The width of each cell, in the order of the fields.
    readonly property var widths: share(cells.map(cell => cell.naturalWidth), cells.map(cell => cell.minimumWidth), width - gaps)

    // Widths for cells that want \a natural and can do with \a minimum, within \a available.
    function share(natural, minimum, available) {
        const count = natural.length;
        const sum = list => list.reduce((total, width) => total + width, 0);
        const wanted = sum(natural);
        if (wanted <= available) {
            const extra = packedRight ? 0 : (available - wanted) / Math.max(1, count);
            return natural.map(width => width + extra);
        }
        // Every value shrinks by the same part of what it may give up.
        const least = sum(minimum);
        if (least <= available) {
            const part = wanted > least ? (available - least) / (wanted - least) : 0;
            return natural.map((width, i) => minimum[i] + (width - minimum[i]) * part);
        }
        // Some value is cut: the small cells keep their size and the large ones share the rest.
        const order = minimum.map((width, i) => i).sort((a, b) => minimum[a] - minimum[b]);
        const widths = minimum.slice();
        let left = available;
        for (let n = 0; n < count; ++n) {
            const index = order[n];
            const fair = left / (count - n);
            widths[index] = Math.min(minimum[index], fair);
            left -= widths[index];
        }
        return widths;
    }

    implicitWidth: naturalWidth
    implicitHeight: cells.reduce((height, cell) => Math.max(height, cell.implicitHeight), 0)

    Repeater {
        model: fieldRow.fields
        FieldCell {
            required property var modelData
            required property int index
            readonly property real offset: fieldRow.widths.slice(0, index).reduce((sum, width) => sum + width, 0)
            readonly property real start: (fieldRow.packedRight ? fieldRow.width - fieldRow.gaps - fieldRow.widths.reduce((sum, width) => sum + width, 0) : 0) + offset + index * fieldRow.spacing
            // A mirrored row reads from the right.
            x: LayoutMirroring.enabled ? fieldRow.width - start - width : start
            width: fieldRow.widths[index] || 0
            field: modelData
            style: fieldRow.style
            labelColor: fieldRow.labelColor
            valueColor: fieldRow.valueColor
            valueSize: fieldRow.valueSize
            // The last of several cells keeps to the right edge, as do the cells of the header.
            fallbackAlignment: fieldRow.packedRight || (index > 0 && index === fieldRow.fields.length - 1) ? Text.AlignRight : Text.AlignLeft
        }
    }
}
