// SPDX-License-Identifier: MIT
// A flight told by its semantic tags: from where to where, when in each airport's own time, and who
// boards where.
import QtQuick
import org.lumbra.pkpass
import org.lumbra.pkpass.ui

Column {
    id: journey

    // The pass's semantic tags (PassInfo.semantics).
    property var tags: PassInfo.semantics(null)
    property CardStyle style: CardStyle {
    }

    function textOf(value) {
        return typeof value === "string" ? value.trim() : "";
    }
    function cell(label, value) {
        return {
            "label": label,
            "cardText": value,
            "textAlignment": 0
        };
    }
    // Changed dates stand for the original ones. They go to PassDates as the pass wrote them, so
    // that a date without a zone keeps its offset.
    function dateOf(what) {
        return textOf(tags.raw("current" + what + "Date")) || textOf(tags.raw("original" + what + "Date"));
    }

    readonly property string departureZone: textOf(tags.departureLocationTimeZone)
    readonly property string arrivalZone: textOf(tags.destinationLocationTimeZone)
    readonly property string passengerName: tags.passengerName.fullName
    readonly property var seat: tags.seats.length > 0 ? tags.seats[0] : ({})
    readonly property string seatText: textOf(seat.seatIdentifier) || (textOf(seat.seatRow) + textOf(seat.seatNumber))
    readonly property string flight: textOf(tags.flightCode) || [textOf(tags.airlineCode), tags.flightNumber > 0 ? String(tags.flightNumber) : ""].filter(part => part.length > 0).join(" ")

    readonly property var rows: [[cell(qsTr("Departs"), PassDates.time(dateOf("Departure"), departureZone)), cell(qsTr("Date"), PassDates.day(dateOf("Departure"), departureZone)), cell(qsTr("Arrives"), PassDates.time(dateOf("Arrival"), arrivalZone))], [cell(qsTr("Gate"), textOf(tags.departureGate)), cell(qsTr("Boarding"), PassDates.time(dateOf("Boarding"), departureZone)), cell(qsTr("Zone"), textOf(tags.boardingZone) || textOf(tags.boardingGroup)), cell(qsTr("Seat"), seatText)], [cell(qsTr("Passenger"), passengerName), cell(qsTr("Flight"), flight)]].map(row => row.filter(entry => entry.cardText.length > 0)).filter(row => row.length > 0)

    spacing: style.rowSpacing

    // Airport codes with the plane between them, city names under the codes.
    PlacesHeader {
        width: journey.width
        style: journey.style
        transitType: BoardingPass.Air
        origin: journey.cell("", journey.textOf(journey.tags.departureAirportCode))
        originCaption: journey.textOf(journey.tags.departureCityName) || journey.textOf(journey.tags.departureAirportName)
        destination: journey.cell("", journey.textOf(journey.tags.destinationAirportCode))
        destinationCaption: journey.textOf(journey.tags.destinationCityName) || journey.textOf(journey.tags.destinationAirportName)
    }

    Repeater {
        model: journey.rows
        FieldRow {
            required property var modelData
            width: journey.width
            style: journey.style
            fields: modelData
        }
    }
}
