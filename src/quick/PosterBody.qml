// SPDX-License-Identifier: MIT
// The event of a poster ticket, laid over its artwork: name, date, venue, seats and admission level,
// then the pass's own fields that these do not already tell, as many rows as there is room for.
import QtQuick
import org.lumbra.pkpass
import org.lumbra.pkpass.ui

Column {
    id: poster

    property Pass pass: null
    // The pass's semantic tags (PassInfo.semantics).
    property var tags: PassInfo.semantics(null)
    property CardStyle style: CardStyle {
    }
    // The height the poster may take; rows of fields that do not fit are left to the back.
    property real maximumHeight: Infinity

    // Dates go to PassDates as the pass wrote them, so that they keep their offset.
    function dateOf(tag) {
        return style.textOf(tags.raw(tag));
    }
    // Whether the event's own texts already tell what \a field holds: the same text, a part of the
    // event's name ("Nordlys Orchestra" of "Nordlys Orchestra – Midsummer Night") or its start.
    function alreadyShown(field) {
        const value = field.value;
        if (value instanceof Date)
            return startDate.length > 0 && value.getTime() === new Date(startDate).getTime();
        const text = String(value).trim().toLowerCase();
        return text.length === 0 || shownTexts.some(shown => shown === text) || eventName.toLowerCase().includes(text);
    }

    readonly property string eventName: style.textOf(tags.eventName)
    // A changed start stands for the announced one.
    readonly property string startDate: dateOf("updatedEventStartDate") || dateOf("eventStartDate")
    readonly property string venue: [style.textOf(tags.venueName), style.textOf(tags.venueRoom)].filter(part => part.length > 0).join(" · ") || style.textOf(tags.venueRegionName)
    readonly property var seat: tags.seats.length > 0 ? tags.seats[0] : ({})
    readonly property var cells: [style.cell(qsTr("Section"), style.textOf(seat.seatSection)), style.cell(qsTr("Row"), style.textOf(seat.seatRow)), style.cell(qsTr("Seat"), style.textOf(seat.seatNumber) || style.textOf(seat.seatIdentifier)), style.cell(qsTr("Admission"), style.textOf(tags.admissionLevel))].filter(entry => entry.cardText.length > 0)
    readonly property var shownTexts: [eventName, style.textOf(tags.venueName), style.textOf(tags.venueRoom), style.textOf(tags.venueRegionName)].concat(cells.map(entry => entry.cardText)).filter(text => text.length > 0).map(text => text.toLowerCase())
    // The pass's fields that the event does not tell, the primary ones (a guest's name) first, packed
    // into as few rows as hold them: a poster has room for few.
    readonly property var fieldRows: {
        if (!pass)
            return [];
        const fields = pass.primaryFields.concat(pass.secondaryFields, pass.auxiliaryFields).filter(field => !alreadyShown(field));
        const rows = [];
        let row = [];
        let used = 0;
        for (const field of fields) {
            // An estimate from the texts as the pass gives them; the row itself then shares its width.
            const needs = Math.max(labelMetrics.advanceWidth(field.label.toUpperCase()), valueMetrics.advanceWidth(PassDates.fieldValue(field)));
            if (row.length > 0 && (row.length === 4 || used + style.cellSpacing + needs > width)) {
                rows.push(row);
                row = [];
                used = 0;
            }
            used += (row.length > 0 ? style.cellSpacing : 0) + needs;
            row.push(field);
        }
        if (row.length > 0)
            rows.push(row);
        return rows;
    }
    FontMetrics {
        id: labelMetrics
        font.pixelSize: poster.style.labelSize
        font.weight: Font.DemiBold
    }
    FontMetrics {
        id: valueMetrics
        font.pixelSize: poster.style.valueSize
    }
    readonly property real fieldRowHeight: style.labelSize + 6 + style.valueSize * 1.35
    readonly property int fittingRows: Math.max(0, Math.floor((maximumHeight - event.height - spacing) / (fieldRowHeight + spacing)))

    spacing: 4

    Column {
        id: event
        width: poster.width
        spacing: poster.spacing

        Text {
            objectName: "eventName"
            width: poster.width
            // Explicit, so that a right-to-left card mirrors it.
            horizontalAlignment: Text.AlignLeft
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: poster.eventName
            color: poster.style.textColor
            font.pixelSize: poster.style.primarySize
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            objectName: "eventDate"
            width: poster.width
            horizontalAlignment: Text.AlignLeft
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: PassDates.dayAndTime(poster.startDate)
            visible: text.length > 0
            color: poster.style.textColor
            font.pixelSize: poster.style.valueSize
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Text {
            objectName: "venue"
            width: poster.width
            horizontalAlignment: Text.AlignLeft
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: poster.venue
            visible: text.length > 0
            color: poster.style.textColor
            font.pixelSize: poster.style.valueSize
            elide: Text.ElideRight
        }
        Item {
            width: 1
            height: poster.cells.length > 0 ? 4 : 0
        }
        FieldRow {
            objectName: "seats"
            width: poster.width
            visible: poster.cells.length > 0
            style: poster.style
            fields: poster.cells
            valueSize: 17
        }
    }
    Repeater {
        model: poster.fieldRows
        FieldRow {
            required property var modelData
            required property int index
            width: poster.width
            height: poster.fieldRowHeight
            visible: index < poster.fittingRows
            style: poster.style
            fields: modelData
        }
    }
}
