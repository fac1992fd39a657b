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
    property color textColor: "black"
    property color labelColor: "#6e6e73"

    function textOf(value) {
        return typeof value === "string" ? value.trim() : "";
    }
    function cell(label, value) {
        return { label: label, valueDisplayString: value, textAlignment: 0 };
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
    readonly property string seatText: textOf(seat.seatIdentifier)
                                       || (textOf(seat.seatRow) + textOf(seat.seatNumber))
    readonly property string flight: textOf(tags.flightCode)
        || [textOf(tags.airlineCode), tags.flightNumber > 0 ? String(tags.flightNumber) : ""]
           .filter(part => part.length > 0).join(" ")

    readonly property var rows: [
        [cell(qsTr("Departs"), PassDates.time(dateOf("Departure"), departureZone)),
         cell(qsTr("Date"), PassDates.day(dateOf("Departure"), departureZone)),
         cell(qsTr("Arrives"), PassDates.time(dateOf("Arrival"), arrivalZone))],
        [cell(qsTr("Gate"), textOf(tags.departureGate)),
         cell(qsTr("Boarding"), PassDates.time(dateOf("Boarding"), departureZone)),
         cell(qsTr("Zone"), textOf(tags.boardingZone) || textOf(tags.boardingGroup)),
         cell(qsTr("Seat"), seatText)],
        [cell(qsTr("Passenger"), passengerName),
         cell(qsTr("Flight"), flight)]
    ].map(row => row.filter(entry => entry.valueDisplayString.length > 0)).filter(row => row.length > 0)

    spacing: 8

    // Airport codes with the plane between them, city names under the codes.
    Item {
        width: journey.width
        height: 62

        Column {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width / 2 - 24
            Text {
                objectName: "origin"
                width: parent.width
                text: journey.textOf(journey.tags.departureAirportCode)
                color: journey.textColor
                font.pixelSize: 36
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 14
            }
            Text {
                width: parent.width
                text: journey.textOf(journey.tags.departureCityName)
                      || journey.textOf(journey.tags.departureAirportName)
                color: journey.labelColor
                font.pixelSize: 12
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
        }
        TransitIcon {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -6
            width: 28
            height: 28
            transitType: BoardingPass.Air
            color: journey.textColor
        }
        Column {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width / 2 - 24
            Text {
                objectName: "destination"
                width: parent.width
                text: journey.textOf(journey.tags.destinationAirportCode)
                color: journey.textColor
                font.pixelSize: 36
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 14
                horizontalAlignment: Text.AlignRight
            }
            Text {
                width: parent.width
                text: journey.textOf(journey.tags.destinationCityName)
                      || journey.textOf(journey.tags.destinationAirportName)
                color: journey.labelColor
                font.pixelSize: 12
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
            }
        }
    }

    Repeater {
        model: journey.rows
        Row {
            id: cellRow
            required property var modelData
            width: journey.width
            spacing: 10
            Repeater {
                model: cellRow.modelData
                FieldCell {
                    required property var modelData
                    required property int index
                    width: (cellRow.width - cellRow.spacing * (cellRow.modelData.length - 1)) / cellRow.modelData.length
                    field: modelData
                value: modelData.valueDisplayString
                    labelColor: journey.labelColor
                    valueColor: journey.textColor
                    fallbackAlignment: index > 0 && index === cellRow.modelData.length - 1 ? Text.AlignRight
                                                                                           : Text.AlignLeft
                }
            }
        }
    }
}
