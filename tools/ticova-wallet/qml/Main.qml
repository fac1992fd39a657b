// SPDX-License-Identifier: MIT
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import org.lumbra.pkpass
import org.lumbra.pkpass.ui

ApplicationWindow {
    id: root

    required property var app
    required property var passes
    required property var shelves
    required property var importer
    required property var actions
    required property var settings

    // The pass shown whole; empty while the stack shows.
    property string openPassId: ""
    property var openChanges: []
    property string message: ""

    width: 460
    height: 780
    visible: true
    title: qsTr("Wallet")
    color: "#f2f2f7"

    // Brings the pass \a passId forward, opened to its card; gives the id of the pass shown.
    function showPass(passId) {
        passes.refresh()
        openChanges = []
        openPassId = passes.pass(passId) ? passId : ""
        passPage.forceActiveFocus()
        return openPassId
    }

    // Shows what an import did: a new or known pass opens, a new version with its changes. Gives
    // the id of the pass shown.
    function present(results) {
        const refused = []
        let shown = ""
        let changes = []
        for (const result of results) {
            if (result.outcome === Wallet.Refused) {
                refused.push(result.reason)
                continue
            }
            if (shown === "") {
                shown = result.passId
                changes = result.outcome === Wallet.Replaced ? result.changes : []
            }
        }
        if (shown !== "") {
            shown = showPass(shown)
            openChanges = changes
            message = results.length > 1 ? qsTr("%1 passes added or updated").arg(results.length - refused.length)
                    : results[0].outcome === Wallet.Added ? qsTr("Pass added")
                    : results[0].outcome === Wallet.Replaced ? qsTr("A new version of this pass")
                    : qsTr("This pass is already in your wallet")
        }
        if (refused.length > 0)
            message = qsTr("Not added: %1").arg(refused.join("; "))
        return shown
    }

    function shelfName(shelf) {
        switch (shelf) {
        case "pinned": return qsTr("Pinned")
        case "upcoming": return qsTr("Upcoming")
        case "cards": return qsTr("Cards")
        case "past": return qsTr("Past")
        case "expired": return qsTr("Expired")
        default: return qsTr("Archived")
        }
    }

    Binding {
        target: root.passes
        property: "filter"
        value: search.text
    }

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            ToolButton {
                visible: root.openPassId !== ""
                text: qsTr("Back")
                Accessible.name: qsTr("Back to all passes")
                onClicked: root.openPassId = ""
            }
            TextField {
                id: search
                Layout.fillWidth: true
                visible: root.openPassId === ""
                placeholderText: qsTr("Search passes")
                Accessible.name: qsTr("Search passes")
                KeyNavigation.tab: list
                Keys.onDownPressed: list.forceActiveFocus()
            }
            ToolButton {
                text: qsTr("Add…")
                Accessible.name: qsTr("Add passes from files")
                onClicked: fileDialog.open()
            }
            ToolButton {
                text: qsTr("Settings")
                onClicked: settingsDialog.open()
            }
        }
    }

    ListView {
        id: list
        objectName: "cardList"
        anchors.fill: parent
        visible: root.openPassId === ""
        focus: true
        clip: true
        model: root.shelves
        keyNavigationEnabled: true
        // Coming to the stack from the keyboard always lands on a card, also after a search.
        function landOnACard() {
            if ((currentIndex < 0 || currentIndex >= count) && count > 0)
                currentIndex = 0
        }
        onActiveFocusChanged: if (activeFocus) landOnACard()
        onCountChanged: landOnACard()
        Keys.onPressed: function (event) {
            if (event.key === Qt.Key_Home)
                currentIndex = 0
            else if (event.key === Qt.Key_End)
                currentIndex = count - 1
            else
                return
            positionViewAtIndex(currentIndex, ListView.Contain)
            event.accepted = true
        }
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Passes")
        readonly property real cardWidth: Math.min(360, width - 32)
        readonly property real cardHeight: cardWidth * 420 / 320
        // The part of a stacked card that shows: its logo and header fields.
        readonly property real peek: cardWidth * 64 / 320
        section.property: "shelf"
        section.delegate: Rectangle {
            required property string section
            z: 100000
            width: ListView.view.width
            height: 36
            color: root.color
            Label {
                x: 16
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                text: root.shelfName(parent.section)
                font { pixelSize: 13; bold: true; capitalization: Font.AllUppercase }
                color: "#6e6e73"
                Accessible.role: Accessible.Heading
            }
        }
        footer: Item {
            width: 1
            height: list.cardHeight - list.peek + 16
        }
        delegate: CardDelegate {
            cardWidth: list.cardWidth
            cardHeight: list.cardHeight
            peek: list.peek
            stateText: root.shelfName(shelf)
            onOpened: root.showPass(passId)
            onActionRequested: function (action) { root.act(action, passId, pinned, archived) }
        }

        Label {
            anchors.centerIn: parent
            visible: list.count === 0
            horizontalAlignment: Text.AlignHCenter
            text: search.text.length ? qsTr("No pass matches") : qsTr("Drop passes here, or add them with Add…")
            color: "#8e8e93"
        }
    }

    PassPage {
        id: passPage
        anchors.fill: parent
        visible: root.openPassId !== ""
        pass: root.openPassId !== "" ? root.passes.pass(root.openPassId) : null
        passId: root.openPassId
        changes: root.openChanges
        flags: root.openPassId !== "" ? root.actions.flags(root.openPassId, root.actions.revision) : ({})
        onClosed: {
            root.openPassId = ""
            list.forceActiveFocus()
        }
        onActionRequested: function (action) {
            root.act(action, root.openPassId, passPage.flags.pinned, passPage.flags.archived)
        }
    }

    // Pin, archive or remove, each undoable from the bar below.
    function act(action, passId, pinned, archived) {
        if (action === "pin")
            actions.setPinned(passId, !pinned)
        else if (action === "archive")
            actions.setArchived(passId, !archived)
        else if (action === "remove")
            actions.remove(passId)
        if (action === "archive" || action === "remove") {
            openPassId = ""
            list.forceActiveFocus()
        }
    }

    footer: ToolBar {
        visible: root.actions.undoText !== "" || root.message !== ""
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            Label {
                Layout.fillWidth: true
                text: root.actions.undoText !== "" ? root.actions.undoText : root.message
                elide: Text.ElideRight
                Accessible.role: Accessible.AlertMessage
            }
            ToolButton {
                visible: root.actions.undoText !== ""
                text: qsTr("Undo")
                onClicked: root.actions.undo()
            }
            ToolButton {
                text: qsTr("Dismiss")
                onClicked: root.message = ""
            }
        }
    }

    Shortcut {
        sequences: [StandardKey.Undo]
        onActivated: root.actions.undo()
    }
    Shortcut {
        sequences: [StandardKey.Open]
        onActivated: fileDialog.open()
    }
    Shortcut {
        sequences: [StandardKey.Find]
        onActivated: {
            root.openPassId = ""
            search.forceActiveFocus()
        }
    }
    Connections {
        target: root.actions
        function onFailed(text) { root.message = text }
    }

    FileDialog {
        id: fileDialog
        objectName: "fileDialog"
        title: qsTr("Add passes")
        fileMode: FileDialog.OpenFiles
        nameFilters: [qsTr("Passes (*.pkpass *.pkpasses)")]
        onAccepted: root.present(root.importer.importUrls(selectedFiles))
    }

    SettingsDialog {
        id: settingsDialog
        settings: root.settings
        anchors.centerIn: parent
    }

    DropArea {
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: function (drop) {
            root.present(root.importer.importUrls(drop.urls))
            drop.accept()
        }
    }
}
