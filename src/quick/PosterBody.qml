// SPDX-License-Identifier: MIT
// The event of a poster ticket, laid over its artwork: name, date, venue, seats and admission level.
import QtQuick
import org.lumbra.pkpass.ui

Column {
    id: poster

    // The pass's semantic tags (PassInfo.semantics).
    property var tags: PassInfo.semantics(null)
    property color textColor: "white"
    property color labelColor: "#d0ffffff"

    function textOf(value) {
        return typeof value === "string" ? value.trim() : "";
    }
    // Dates go to PassDates as the pass wrote them, so that they keep their offset.
    function dateOf(tag) {
        return textOf(tags.raw(tag));
    }
    function cell(label, value) {
        return { label: label, valueDisplayString: value, textAlignment: 0 };
    }

    // A changed start stands for the announced one.
    readonly property string startDate: dateOf("updatedEventStartDate") || dateOf("eventStartDate")
    readonly property var seat: tags.seats.length > 0 ? tags.seats[0] : ({})
    readonly property var cells: [
        cell(qsTr("Section"), textOf(seat.seatSection)),
        cell(qsTr("Row"), textOf(seat.seatRow)),
        cell(qsTr("Seat"), textOf(seat.seatNumber) || textOf(seat.seatIdentifier)),
        cell(qsTr("Admission"), textOf(tags.admissionLevel))
    ].filter(entry => entry.valueDisplayString.length > 0)

    spacing: 4

    Text {
        objectName: "eventName"
        width: poster.width
        text: poster.textOf(poster.tags.eventName)
        color: poster.textColor
        font.pixelSize: 26
        font.weight: Font.Bold
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Text {
        objectName: "eventDate"
        width: poster.width
        text: PassDates.dayAndTime(poster.startDate)
        visible: text.length > 0
        color: poster.textColor
        font.pixelSize: 15
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }
    Text {
        objectName: "venue"
        width: poster.width
        text: [poster.textOf(poster.tags.venueName), poster.textOf(poster.tags.venueRoom)]
              .filter(part => part.length > 0).join(" · ") || poster.textOf(poster.tags.venueRegionName)
        visible: text.length > 0
        color: poster.textColor
        font.pixelSize: 15
        elide: Text.ElideRight
    }
    Item {
        width: 1
        height: poster.cells.length > 0 ? 4 : 0
    }
    Row {
        id: seatRow
        width: poster.width
        spacing: 10
        visible: poster.cells.length > 0
        Repeater {
            model: poster.cells
            FieldCell {
                required property var modelData
                required property int index
                width: (seatRow.width - seatRow.spacing * (poster.cells.length - 1)) / poster.cells.length
                field: modelData
                value: modelData.valueDisplayString
                labelColor: poster.labelColor
                valueColor: poster.textColor
                valueSize: 17
                fallbackAlignment: index > 0 && index === poster.cells.length - 1 ? Text.AlignRight : Text.AlignLeft
            }
        }
    }
}
