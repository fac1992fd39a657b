// SPDX-License-Identifier: MIT
// The scene of "ticova view": one card at a time on a plain ground; a click or the space bar turns it
// over, the arrows beside it or the arrow keys move to the previous or next pass. Started without
// files, it lists the passes of the person's wallet to open one (Escape goes back to the list), or
// asks for files when there is no wallet or it holds no pass.
import QtQuick
import QtQuick.Dialogs
import org.lumbra.pkpass
import org.lumbra.pkpass.ui

Rectangle {
    id: scene

    property var passes: []
    property int current: 0
    // Loads the files chosen in the file dialog (PassOpener.openFiles).
    property var opener: null
    // The wallet to list when no files were given; empty when there is none.
    property string walletDirectory: ""
    readonly property Pass pass: passes.length > 0 ? passes[current] : null
    readonly property bool several: passes.length > 1
    readonly property int sideMargin: several ? 64 : 24
    readonly property bool listsWallet: passes.length === 0 && walletLoader.item !== null && walletLoader.item.count > 0
    // Nothing to show and nothing to choose from: ask for files.
    readonly property bool asksForFiles: passes.length === 0 && (walletDirectory === "" || walletIsEmpty)
    // The model says it is ready a moment before its rows arrive: the wallet is empty only if it
    // still is once the events of that moment are handled.
    property bool walletIsEmpty: false
    Binding on walletIsEmpty {
        value: walletLoader.item !== null && walletLoader.item.settledEmpty
        delayed: true
    }

    function move(step) {
        const next = current + step
        if (next >= 0 && next < passes.length)
            current = next
    }

    function show(opened) {
        current = 0
        passes = opened
    }

    // The window takes this size when it opens; a list or a file dialog gets some more room.
    width: passes.length > 0 ? card.implicitWidth + 2 * sideMargin : 560
    height: passes.length > 0 ? card.implicitHeight + 72 : 520
    color: "#e5e5ea"
    focus: true
    Keys.onSpacePressed: card.flipped = !card.flipped
    Keys.onLeftPressed: move(-1)
    Keys.onRightPressed: move(1)
    Keys.onEscapePressed: {
        if (walletDirectory !== "")
            show([])
    }
    // Each pass is first seen from the front.
    onCurrentChanged: card.flipped = false
    onPassChanged: {
        if (Window.window)
            Window.window.title = !pass ? "Ticova" : pass.description !== "" ? pass.description : pass.organizationName
    }
    // The dialog belongs to the window, so it opens once the window is shown.
    readonly property bool wantsFiles: asksForFiles && Window.visibility !== Window.Hidden
    onWantsFilesChanged: {
        if (wantsFiles)
            fileDialog.open()
    }

    FileDialog {
        id: fileDialog
        // The scene is put into its window after it is made; the dialog follows it there.
        parentWindow: scene.Window.window
        title: qsTr("Open passes")
        fileMode: FileDialog.OpenFiles
        nameFilters: [qsTr("Passes (*.pkpass *.pkpasses)"), qsTr("All files (*)")]
        onAccepted: {
            const opened = scene.opener ? scene.opener.openFiles(selectedFiles) : []
            if (opened.length > 0)
                scene.show(opened)
            else
                open()
        }
        // Without a wallet to go back to, there is nothing left to do.
        onRejected: {
            if (scene.passes.length === 0 && !scene.listsWallet)
                Qt.quit()
        }
    }

    PassCard {
        id: card
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -12
        width: implicitWidth
        height: implicitHeight
        visible: scene.pass !== null
        pass: scene.pass

        TapHandler {
            onTapped: card.flipped = !card.flipped
        }
    }

    // A model given no folder opens the default wallet, making it if need be: it exists only when
    // there is a wallet to list.
    Loader {
        id: walletLoader
        anchors.fill: parent
        anchors.margins: 16
        active: scene.walletDirectory !== ""
        visible: scene.passes.length === 0
        sourceComponent: walletListComponent
    }

    Component {
        id: walletListComponent
        ListView {
            id: walletList
            objectName: "walletList"
            // The wallet has been read and holds no pass (or could not be read).
            readonly property bool settledEmpty: (wallet.status === WalletModel.Ready && count === 0)
                                                 || wallet.status === WalletModel.Error
            clip: true
            spacing: 6
            model: WalletModel {
                id: wallet
                directory: scene.walletDirectory
            }
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Passes in the wallet")
            header: Component {
                Text {
                    width: walletList.width
                    bottomPadding: 10
                    text: qsTr("Choose a pass to open")
                    color: "#3a3a3c"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
            }
            delegate: Rectangle {
                id: row
                required property int index
                required property string description
                required property string organizationName
                required property color backgroundColor
                width: walletList.width
                height: 52
                radius: 8
                color: "#ffffff"
                border.width: 0.5
                border.color: "#c7c7cc"
                Accessible.role: Accessible.ListItem
                Accessible.name: description !== "" ? description : organizationName
                // The pass's own colour, as a strip at its side.
                Rectangle {
                    x: 6
                    width: 6
                    height: parent.height - 12
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 3
                    color: row.backgroundColor
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 20
                    anchors.rightMargin: 12
                    Text {
                        width: parent.width
                        text: row.organizationName
                        color: "#1c1c1e"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: row.description
                        visible: text !== ""
                        color: "#6e6e73"
                        font.pixelSize: 12
                        elide: Text.ElideRight
                    }
                }
                TapHandler {
                    onTapped: scene.show([wallet.pass(row.index)])
                }
            }
            footer: Component {
                Text {
                    width: walletList.width
                    topPadding: 12
                    text: qsTr("Open a file\u2026")
                    color: "#0a64d6"
                    font.pixelSize: 13
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    TapHandler {
                        onTapped: fileDialog.open()
                    }
                }
            }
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
        visible: scene.pass !== null
        text: (scene.several ? qsTr("Pass %1 of %2 \u00b7 ").arg(scene.current + 1).arg(scene.passes.length) : "")
              + (card.flipped ? qsTr("Click or press space to see the front")
                              : qsTr("Click or press space to see the back"))
              + (scene.walletDirectory !== "" ? qsTr(" \u00b7 Escape for the wallet") : "")
        color: "#6e6e73"
        font.pixelSize: 12
    }
}
