// SPDX-License-Identifier: MIT
import QtQuick
import QtQuick.Controls
import org.lumbra.pkpass
import org.lumbra.pkpass.ui

// One pass in the stack: the top of its card shows, and the whole card while it is the current one.
Item {
    id: row

    required property int index
    required property var pass
    required property string passId
    required property string description
    required property string organizationName
    required property var nextDate
    required property bool pinned
    required property bool archived
    required property string shelf
    property string stateText
    property real cardWidth
    property real cardHeight
    property real peek

    signal opened()
    signal actionRequested(string action)

    readonly property bool current: ListView.isCurrentItem
    readonly property bool dead: shelf === "expired"
    width: ListView.view.width
    height: current ? cardHeight + 16 : peek
    z: index
    focus: current
    Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

    Accessible.role: Accessible.Button
    Accessible.name: {
        const when = nextDate ? Qt.formatDateTime(nextDate, Locale.ShortFormat) : ""
        const parts = [description, organizationName, when, stateText].filter(part => part && part.length > 0)
        return parts.join(", ")
    }
    Accessible.description: qsTr("Enter opens the pass; P pins, A archives, Delete removes.")
    Accessible.onPressAction: opened()

    Keys.onReturnPressed: opened()
    Keys.onEnterPressed: opened()
    Keys.onSpacePressed: opened()
    Keys.onDeletePressed: actionRequested("remove")
    Keys.onPressed: function (event) {
        if (event.key === Qt.Key_P) {
            actionRequested("pin")
            event.accepted = true
        } else if (event.key === Qt.Key_A) {
            actionRequested("archive")
            event.accepted = true
        } else if (event.key === Qt.Key_Menu) {
            menu.popup(row, 16, 16)
            event.accepted = true
        }
    }

    PassCard {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        width: row.cardWidth
        height: row.cardHeight
        pass: row.pass
        opacity: row.dead && !row.current ? 0.55 : 1
    }
    // The keyboard's place in the stack.
    Rectangle {
        anchors.fill: card
        anchors.margins: -3
        radius: 14
        color: "transparent"
        border.width: 3
        border.color: palette.highlight
        visible: row.activeFocus
        height: Math.min(card.height, row.height) + 6
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: {
            if (row.current)
                row.opened()
            else
                row.ListView.view.currentIndex = row.index
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: function (point) { menu.popup(row, point.position.x, point.position.y) }
    }
    Menu {
        id: menu
        MenuItem {
            text: qsTr("Open")
            onTriggered: row.opened()
        }
        MenuItem {
            text: row.pinned ? qsTr("Unpin") : qsTr("Pin")
            onTriggered: row.actionRequested("pin")
        }
        MenuItem {
            text: row.archived ? qsTr("Restore from archive") : qsTr("Archive")
            onTriggered: row.actionRequested("archive")
        }
        MenuItem {
            text: qsTr("Remove")
            onTriggered: row.actionRequested("remove")
        }
    }
}
