// SPDX-License-Identifier: MIT
// The look of one card: its layout, colours and sizes, in points of a card 320 points wide. Every
// part of the card takes them from here, so that the card stays one design.
import QtQuick
import org.lumbra.pkpass

QtObject {
    id: style

    // How the front lays out what the pass holds.
    enum Layout {
        Classic, // the fields of the pass's style
        Poster, // an event told by its semantic tags, over its artwork
        Journey // a flight told by its semantic tags
    }

    property Pass pass: null
    property int layout: CardStyle.Classic

    // A card for a right-to-left language mirrors as a whole: the logo and header swap sides,
    // rows read from the right and the journey runs the other way. The card follows the locale
    // it formats its values for.
    readonly property bool rightToLeft: Qt.locale().textDirection === Qt.RightToLeft

    // The card is drawn in points of a card this wide, then scaled to the size it is given.
    readonly property real designWidth: 320
    readonly property real designHeight: 420

    readonly property real margin: 14
    readonly property real radius: 14
    readonly property real cellSpacing: 10
    readonly property real rowSpacing: 8
    readonly property real headerHeight: 44
    readonly property real logoHeight: 40
    readonly property real logoMaxWidth: 150

    readonly property int labelSize: 10
    readonly property int valueSize: 15
    // Values shrink to this before they are cut short.
    readonly property int smallestValueSize: 11
    readonly property int headerValueSize: 16
    readonly property int logoTextSize: 17
    readonly property int primarySize: 26
    readonly property int placeSize: 36
    readonly property int stripSize: 40
    readonly property int captionSize: 11

    readonly property bool poster: layout === CardStyle.Poster
    readonly property color defaultGround: "#f2f2f7"
    readonly property color defaultText: "#1c1c1e"
    readonly property color defaultLabel: "#6e6e73"
    readonly property color groundColor: pass && pass.hasBackgroundColor ? pass.backgroundColor : defaultGround
    // Over a poster's artwork the texts are white, on a darkened ground.
    readonly property color textColor: poster ? "white" : pass && pass.hasForegroundColor ? pass.foregroundColor : defaultText
    readonly property color labelColor: poster ? "#d0ffffff" : pass && (pass.hasLabelColor || pass.hasForegroundColor) ? pass.labelColor : defaultLabel
    readonly property color borderColor: Qt.darker(groundColor, 1.15)

    // The symbologies by their own names, for a barcode without alternative text.
    readonly property var symbologies: ({
            [Barcode.QR]: "QR",
            [Barcode.PDF417]: "PDF417",
            [Barcode.Aztec]: "Aztec",
            [Barcode.Code128]: "Code 128",
            [Barcode.Code39]: "Code 39",
            [Barcode.Codabar]: "Codabar",
            [Barcode.EAN13]: "EAN-13",
            [Barcode.I2of5]: "Interleaved 2 of 5"
        })

    // A pass that can no longer be used: its barcode is muted under a banner.
    readonly property color stateColor: "#c62828"
    readonly property color stateTextColor: "white"
    readonly property real mutedOpacity: 0.3

    // The back.
    readonly property color backGround: "#fbfbfd"
    readonly property color backBorder: "#c7c7cc"
    readonly property color backRule: "#d1d1d6"
    readonly property color linkColor: "#0a60d0"
    readonly property color indicatorColor: "#8e8e93"

    // A text of a pass's semantic tags, trimmed; anything else is no text.
    function textOf(value) {
        return typeof value === "string" ? value.trim() : "";
    }
    // The pass as a screen reader names its card: the event of a poster, the journey of a flight,
    // else who issued it and what for.
    function title(tags) {
        if (!pass)
            return "";
        const issuer = [pass.organizationName.trim(), pass.description.trim()].filter((text, i, all) => text.length > 0 && all.indexOf(text) === i).join(", ");
        if (layout === CardStyle.Poster)
            return textOf(tags.eventName) || issuer;
        if (layout === CardStyle.Journey) {
            const from = textOf(tags.departureCityName) || textOf(tags.departureAirportCode);
            const to = textOf(tags.destinationCityName) || textOf(tags.destinationAirportCode);
            const carrier = pass.organizationName.trim() || textOf(tags.transitProvider);
            return carrier.length > 0 ? qsTr("%1, %2 to %3").arg(carrier).arg(from).arg(to) : qsTr("%1 to %2").arg(from).arg(to);
        }
        return issuer;
    }
    // What a screen reader says for a field: its label and its value together.
    function spoken(label, value) {
        return label.length > 0 && value.length > 0 ? qsTr("%1: %2").arg(label).arg(value) : label + value;
    }
    // A cell the card makes up itself, for FieldCell and FieldRow: a label and the text to show.
    function cell(label, text) {
        return {
            "label": label,
            "cardText": text,
            "textAlignment": 0
        };
    }
}
