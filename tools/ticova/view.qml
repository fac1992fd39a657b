// SPDX-License-Identifier: MIT
// The scene of "ticova view": one card at a time on a plain ground; a click or the space bar turns it
// over, the arrows beside it or the arrow keys move to the previous or next pass.
import QtQuick
import org.lumbra.pkpass
import org.lumbra.pkpass.ui

Rectangle {
    id: scene

    property var passes: []
    property int current: 0
    readonly property Pass pass: passes.length > 0 ? passes[current] : null
    readonly property bool several: passes.length > 1
    readonly property int sideMargin: several ? 64 : 24

    function move(step) {
        const next = current + step
        if (next >= 0 && next < passes.length)
            current = next
    }

    width: card.implicitWidth + 2 * sideMargin
    height: card.implicitHeight + 72
    color: "#e5e5ea"
    focus: true
    Keys.onSpacePressed: card.flipped = !card.flipped
    Keys.onLeftPressed: move(-1)
    Keys.onRightPressed: move(1)
    // Each pass is first seen from the front.
    onCurrentChanged: card.flipped = false
    onPassChanged: {
        if (pass && Window.window)
            Window.window.title = pass.description !== "" ? pass.description : pass.organizationName
    }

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

    component Arrow: Text {
        id: arrow
        property int step
        anchors.verticalCenter: card.verticalCenter
        width: 40
        height: 64
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        visible: scene.several
        opacity: enabled ? 1 : 0.3
        enabled: scene.current + step >= 0 && scene.current + step < scene.passes.length
        color: "#3a3a3c"
        font.pixelSize: 36
        Accessible.role: Accessible.Button
        Accessible.onPressAction: scene.move(arrow.step)
        TapHandler {
            onTapped: scene.move(arrow.step)
        }
    }
    Arrow {
        step: -1
        anchors.right: card.left
        anchors.rightMargin: 12
        text: "\u2039"
        Accessible.name: qsTr("Previous pass")
    }
    Arrow {
        step: 1
        anchors.left: card.right
        anchors.leftMargin: 12
        text: "\u203a"
        Accessible.name: qsTr("Next pass")
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        text: (scene.several ? qsTr("Pass %1 of %2 \u00b7 ").arg(scene.current + 1).arg(scene.passes.length) : "")
              + (card.flipped ? qsTr("Click or press space to see the front")
                              : qsTr("Click or press space to see the back"))
        color: "#6e6e73"
        font.pixelSize: 12
    }
}
