// SPDX-License-Identifier: MIT
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import org.lumbra.pkpass
import org.lumbra.pkpass.ui

// One pass, whole: its card, which turns over to its back, what a new version changed, and its
// fields and barcode as text for screen readers and copying.
FocusScope {
    id: page

    property var pass: null
    property string passId
    property var changes: []
    property var flags: ({})

    signal closed()
    signal actionRequested(string action)

    Keys.onEscapePressed: closed()
    Keys.onBackPressed: closed()

    Rectangle {
        anchors.fill: parent
        color: "#f2f2f7"
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        // Hands the page's focus on to the card.
        focus: true

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 12

            Frame {
                Layout.fillWidth: true
                Layout.margins: 12
                visible: page.changes.length > 0
                Accessible.role: Accessible.AlertMessage
                Accessible.name: qsTr("What changed: %1").arg(page.changes.join("; "))
                ColumnLayout {
                    anchors.fill: parent
                    Label {
                        text: qsTr("What changed")
                        font.bold: true
                    }
                    Repeater {
                        model: page.changes
                        Label {
                            required property string modelData
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: modelData
                        }
                    }
                }
            }

            PassCard {
                id: card
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                Layout.preferredWidth: Math.min(400, scroll.availableWidth - 24)
                Layout.preferredHeight: Layout.preferredWidth * 420 / 320
                pass: page.pass
                focus: true
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: page.pass ? qsTr("Card of %1, %2").arg(page.pass.description).arg(page.pass.organizationName) : ""
                Accessible.description: card.flipped ? qsTr("Back of the card; Space turns it over")
                                                     : qsTr("Front of the card; Space turns it over")
                Accessible.onPressAction: card.flipped = !card.flipped
                Keys.onSpacePressed: card.flipped = !card.flipped
                Keys.onReturnPressed: card.flipped = !card.flipped
                TapHandler { onTapped: card.flipped = !card.flipped }
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: 14
                    color: "transparent"
                    border.width: 3
                    border.color: palette.highlight
                    visible: card.activeFocus
                }
            }
            Connections {
                target: page
                function onPassIdChanged() { card.flipped = false }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Button {
                    text: card.flipped ? qsTr("Front") : qsTr("Back of card")
                    onClicked: card.flipped = !card.flipped
                }
                Button {
                    text: page.flags.pinned ? qsTr("Unpin") : qsTr("Pin")
                    onClicked: page.actionRequested("pin")
                }
                Button {
                    text: page.flags.archived ? qsTr("Restore from archive") : qsTr("Archive")
                    onClicked: page.actionRequested("archive")
                }
                Button {
                    text: qsTr("Remove")
                    onClicked: page.actionRequested("remove")
                }
            }

            // The card's contents in words, one focusable line each.
            Repeater {
                model: page.pass ? page.pass.headerFields.concat(page.pass.primaryFields, page.pass.secondaryFields,
                                                                  page.pass.auxiliaryFields, page.pass.backFields) : []
                Label {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: (modelData.label ? modelData.label + ": " : "") + modelData.valueDisplayString
                    activeFocusOnTab: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Repeater {
                model: page.pass ? page.pass.barcodes : []
                Label {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.bottomMargin: 16
                    wrapMode: Text.Wrap
                    text: qsTr("Barcode: %1").arg(modelData.alternativeText.length > 0 ? modelData.alternativeText
                                                                                        : modelData.message)
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Graphic
                    Accessible.name: text
                }
            }
        }
    }
}
