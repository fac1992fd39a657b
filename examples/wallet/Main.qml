// SPDX-License-Identifier: MIT
import QtQuick
import QtQuick.Window
import org.lumbra.pkpass
import org.lumbra.pkpass.ui

Window {
    id: root

    required property var wallet

    width: 420
    height: 760
    visible: true
    // Plural forms come from the English catalogue. The wallet's own count: the rows are read a
    // page at a time as the list scrolls.
    title: qsTr("Wallet — %n pass(es)", "", passes.passCount)
    color: "#f2f2f7"

    WalletModel {
        id: passes
        wallet: root.wallet
    }

    // What a state is called in the list's section headings.
    function stateName(state) {
        switch (state) {
        case Wallet.Relevant: return qsTr("Now")
        case Wallet.Upcoming: return qsTr("Upcoming")
        case Wallet.Undated: return qsTr("Cards")
        case Wallet.Past: return qsTr("Earlier")
        case Wallet.Expired: return qsTr("Expired")
        case Wallet.Voided: return qsTr("Voided")
        default: return qsTr("Archived")
        }
    }

    Rectangle {
        id: searchBar
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        height: 36
        radius: 10
        color: "#e3e3e8"

        TextInput {
            id: search
            anchors { fill: parent; leftMargin: 12; rightMargin: 12 }
            verticalAlignment: TextInput.AlignVCenter
            font.pixelSize: 15
            onTextChanged: passes.filter = text
        }
        Text {
            anchors.fill: search
            verticalAlignment: Text.AlignVCenter
            visible: search.text.length === 0
            text: qsTr("Search")
            color: "#8e8e93"
            font.pixelSize: 15
        }
    }

    // How many passes share each grouping identifier: a group of one is no group.
    property var groupSizes: ({})
    function countGroups() {
        const sizes = {};
        for (let i = 0; i < groups.count; ++i) {
            const group = groups.objectAt(i).groupingIdentifier;
            if (group.length > 0)
                sizes[group] = (sizes[group] || 0) + 1;
        }
        groupSizes = sizes;
    }
    Instantiator {
        id: groups
        model: passes
        delegate: QtObject {
            required property string groupingIdentifier
        }
        onObjectAdded: Qt.callLater(root.countGroups)
        onObjectRemoved: Qt.callLater(root.countGroups)
    }

    ListView {
        id: list
        anchors { left: parent.left; right: parent.right; top: searchBar.bottom; bottom: parent.bottom; topMargin: 8 }
        clip: true
        model: passes
        // The card that is open; the others are stacked so that each shows its header.
        property int chosen: -1
        readonly property real cardWidth: Math.min(360, width - 32)
        readonly property real cardHeight: cardWidth * 420 / 320
        // The part of a stacked card that shows: its logo, logo text and header fields.
        readonly property real peek: cardWidth * 64 / 320
        section.property: "state"
        // Cards take their height once their pass has loaded; keep the top in view until the
        // person scrolls.
        property bool scrolled: false
        onMovementStarted: scrolled = true
        onContentHeightChanged: if (!scrolled) positionViewAtBeginning()
        section.delegate: Rectangle {
            required property string section
            // Above the cards of the section before, which reach under it.
            z: 100000
            width: ListView.view.width
            height: 36
            color: root.color
            Text {
                x: 16
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                text: root.stateName(Number(section))
                font { pixelSize: 13; bold: true; capitalization: Font.AllUppercase }
                color: "#6e6e73"
            }
        }
        // Room for the whole of the last card.
        footer: Item {
            width: 1
            height: list.cardHeight - list.peek + 16
        }

        delegate: Item {
            id: row
            required property var pass
            required property string groupingIdentifier
            required property int index
            // The row's roles besides those above, for its state ("state" names something else on an Item).
            required property var model
            readonly property bool chosen: list.chosen === index
            readonly property bool dead: model.state === Wallet.Expired || model.state === Wallet.Voided
            width: ListView.view.width
            height: chosen ? list.cardHeight + 16 : list.peek
            // Each card lies on the one before it.
            z: index
            Behavior on height { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }

            // Passes of one group sit together; a bar at their side shows that they belong.
            Rectangle {
                id: groupMark
                visible: (root.groupSizes[row.groupingIdentifier] || 0) >= 2
                width: 4
                radius: 2
                x: 6
                height: row.height - 4
                color: "#0a84ff"
            }
            PassCard {
                id: card
                anchors.horizontalCenter: parent.horizontalCenter
                width: list.cardWidth
                height: list.cardHeight
                pass: row.pass
                // Expired and voided passes are dimmed in the stack; open, they say what they are.
                opacity: row.dead && !row.chosen ? 0.55 : 1
                TapHandler {
                    onTapped: {
                        if (row.chosen)
                            card.flipped = !card.flipped;
                        else
                            list.chosen = row.index;
                    }
                }
                Binding on flipped {
                    when: !row.chosen
                    value: false
                }
            }
        }

        Text {
            anchors.centerIn: parent
            visible: list.count === 0
            horizontalAlignment: Text.AlignHCenter
            text: search.text.length ? qsTr("No pass matches") : qsTr("Drop passes or bundles here")
            color: "#8e8e93"
            font.pixelSize: 16
        }
    }

    DropArea {
        anchors.fill: parent
        onDropped: function (drop) {
            for (const url of drop.urls)
                console.log(passes.importUrl(url).join("\n"))
            drop.accept()
        }
    }
}
