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

    // Changed dates stand for the original ones. They go to PassDates as the pass wrote them, so
    // that a date without a zone keeps its offset.
    function dateOf(what) {
        return style.textOf(tags.raw("current" + what + "Date")) || style.textOf(tags.raw("original" + what + "Date"));
    }

    readonly property string departureZone: style.textOf(tags.departureLocationTimeZone)
    readonly property string arrivalZone: style.textOf(tags.destinationLocationTimeZone)
    readonly property string passengerName: tags.passengerName.fullName
    readonly property var seat: tags.seats.length > 0 ? tags.seats[0] : ({})
    readonly property string seatText: style.textOf(seat.seatIdentifier) || (style.textOf(seat.seatRow) + style.textOf(seat.seatNumber))
    readonly property string flight: style.textOf(tags.flightCode) || [style.textOf(tags.airlineCode), tags.flightNumber > 0 ? String(tags.flightNumber) : ""].filter(part => part.length > 0).join(" ")

    readonly property var rows: [[style.cell(qsTr("Departs"), PassDates.time(dateOf("Departure"), departureZone)), style.cell(qsTr("Date"), PassDates.day(dateOf("Departure"), departureZone)), style.cell(qsTr("Arrives"), PassDates.time(dateOf("Arrival"), arrivalZone))], [style.cell(qsTr("Gate"), style.textOf(tags.departureGate)), style.cell(qsTr("Boarding"), PassDates.time(dateOf("Boarding"), departureZone)), style.cell(qsTr("Zone"), style.textOf(tags.boardingZone) || style.textOf(tags.boardingGroup)), style.cell(qsTr("Seat"), seatText)], [style.cell(qsTr("Passenger"), passengerName), style.cell(qsTr("Flight"), flight)]].map(row => row.filter(entry => entry.cardText.length > 0)).filter(row => row.length > 0)

    spacing: style.rowSpacing

    // Airport codes with the plane between them, city names under the codes.
    PlacesHeader {
        width: journey.width
        style: journey.style
        transitType: BoardingPass.Air
        origin: journey.style.cell("", journey.style.textOf(journey.tags.departureAirportCode))
        originCaption: journey.style.textOf(journey.tags.departureCityName) || journey.style.textOf(journey.tags.departureAirportName)
        destination: journey.style.cell("", journey.style.textOf(journey.tags.destinationAirportCode))
        destinationCaption: journey.style.textOf(journey.tags.destinationCityName) || journey.style.textOf(journey.tags.destinationAirportName)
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
