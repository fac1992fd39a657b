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
    title: qsTr("Wallet — %n pass(es)", "", passes.count)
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

    ListView {
        id: list
        anchors { left: parent.left; right: parent.right; top: searchBar.bottom; bottom: parent.bottom; topMargin: 8 }
        clip: true
        spacing: 14
        model: passes
        section.property: "state"
        // Cards take their height once their pass has loaded; keep the top in view until the
        // person scrolls.
        property bool scrolled: false
        onMovementStarted: scrolled = true
        onContentHeightChanged: if (!scrolled) positionViewAtBeginning()
        section.delegate: Text {
            required property string section
            x: 16
            height: 28
            verticalAlignment: Text.AlignBottom
            text: root.stateName(Number(section))
            font { pixelSize: 13; bold: true; capitalization: Font.AllUppercase }
            color: "#6e6e73"
        }

        delegate: Item {
            id: row
            required property var pass
            required property string groupingIdentifier
            required property int index
            width: ListView.view.width
            height: card.height + (groupMark.visible ? 4 : 0)

            // Passes of one group sit together; a bar at their side shows that they belong.
            Rectangle {
                id: groupMark
                visible: row.groupingIdentifier.length > 0
                width: 4
                radius: 2
                x: 6
                height: card.height
                color: "#0a84ff"
            }
            PassCard {
                id: card
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, row.width - 32)
                height: implicitHeight * width / Math.max(1, implicitWidth)
                pass: row.pass
                TapHandler { onTapped: card.flipped = !card.flipped }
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
