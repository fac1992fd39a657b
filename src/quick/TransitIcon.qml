// SPDX-License-Identifier: MIT
// The means of transport between a boarding pass's origin and destination, drawn in a 24 by 24 box.
import QtQuick
import QtQuick.Shapes
import org.lumbra.pkpass

Shape {
    id: icon

    property int transitType: BoardingPass.Generic
    property color color: "black"

    readonly property var outlines: ({
            [BoardingPass.Air]: "M21.5 12c0-.9-.8-1.5-1.6-1.5H14.6L9.4 2.5H7.6l2.6 8H5.1L3.4 8H2l1 4-1 4h1.4l1.7-2.5h5.1l-2.6 8h1.8l5.2-8h5.3c.8 0 1.6-.6 1.6-1.5z",
            [BoardingPass.Train]: "M7 2.5h10c1.7 0 3 1.3 3 3v10c0 1.4-1 2.5-2.3 2.8l1.8 3.2h-1.9l-1.7-3H8.1l-1.7 3H4.5l1.8-3.2C5 18 4 16.9 4 15.5v-10c0-1.7 1.3-3 3-3zM6 6v5h12V6zm1.5 7.5a1.3 1.3 0 1 0 0 2.6 1.3 1.3 0 0 0 0-2.6zm9 0a1.3 1.3 0 1 0 0 2.6 1.3 1.3 0 0 0 0-2.6z",
            [BoardingPass.Bus]: "M5 3h14c1.1 0 2 .9 2 2v12c0 .8-.5 1.5-1.2 1.8V21h-2.6v-2H6.8v2H4.2v-2.2C3.5 18.5 3 17.8 3 17V5c0-1.1.9-2 2-2zm0 3v6h14V6zm1.7 8a1.3 1.3 0 1 0 0 2.6 1.3 1.3 0 0 0 0-2.6zm10.6 0a1.3 1.3 0 1 0 0 2.6 1.3 1.3 0 0 0 0-2.6z",
            [BoardingPass.Boat]: "M11 2h2v3h4v6.3l3.5 1.2-2.3 6c-1 .3-2 0-3-.6-1.9 1.2-4.5 1.2-6.4 0-1 .6-2 .9-3 .6l-2.3-6L7 11.3V5h4zM9 7v3.6l3-1 3 1V7zM3 20.5c1.3.7 2.7.7 4 0 1.6.9 3.4.9 5 0 1.6.9 3.4.9 5 0 1.3.7 2.7.7 4 0V22c-1.3.6-2.7.6-4 0-1.6.9-3.4.9-5 0-1.6.9-3.4.9-5 0-1.3.6-2.7.6-4 0z",
            [BoardingPass.Generic]: "M3 11h13.2l-4.6-4.6L13 5l7 7-7 7-1.4-1.4 4.6-4.6H3z"
        })

    // The means of transport as a screen reader names it.
    readonly property var names: ({
            [BoardingPass.Air]: qsTr("Plane"),
            [BoardingPass.Train]: qsTr("Train"),
            [BoardingPass.Bus]: qsTr("Bus"),
            [BoardingPass.Boat]: qsTr("Boat"),
            [BoardingPass.Generic]: qsTr("To")
        })
    readonly property bool mirrored: LayoutMirroring.enabled

    implicitWidth: 24
    implicitHeight: 24
    Accessible.role: Accessible.Graphic
    Accessible.name: names[transitType] || names[BoardingPass.Generic]

    // On a right-to-left card the journey runs from right to left: the vehicle faces the other way.
    transform: Scale {
        origin.x: icon.width / 2
        xScale: icon.mirrored ? -1 : 1
    }

    ShapePath {
        fillColor: icon.color
        fillRule: ShapePath.OddEvenFill
        strokeWidth: -1
        scale: Qt.size(icon.width / 24, icon.height / 24)
        PathSvg {
            path: icon.outlines[icon.transitType] || icon.outlines[BoardingPass.Generic]
        }
    }
}
