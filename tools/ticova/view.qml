// SPDX-License-Identifier: MIT
// The scene of "ticova view": one card on a plain ground; a click or the space bar turns it over.
import QtQuick
import org.lumbra.pkpass
import org.lumbra.pkpass.ui

Rectangle {
    id: scene

    property Pass pass: null

    width: card.implicitWidth + 48
    height: card.implicitHeight + 72
    color: "#e5e5ea"
    focus: true
    Keys.onSpacePressed: card.flipped = !card.flipped

    PassCard {
        id: card
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -12
        width: implicitWidth
        height: implicitHeight
        pass: scene.pass

        TapHandler {
            onTapped: card.flipped = !card.flipped
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        text: card.flipped ? qsTr("Click or press space to see the front")
                           : qsTr("Click or press space to see the back")
        color: "#6e6e73"
        font.pixelSize: 12
    }
}
