// SPDX-License-Identifier: MIT
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import org.lumbra.pkpass

// How long before a pass's time the reminder comes, per style, and whether the wallet starts with
// the session to remind and update in the background.
Dialog {
    id: dialog

    required property var settings

    title: qsTr("Settings")
    modal: true
    standardButtons: Dialog.Close

    ColumnLayout {
        anchors.fill: parent
        Label {
            text: qsTr("Remind me before (minutes)")
            font.bold: true
        }
        GridLayout {
            columns: 2
            Repeater {
                model: [
                    { type: Pass.BoardingPass, name: qsTr("Boarding passes") },
                    { type: Pass.EventTicket, name: qsTr("Event tickets") },
                    { type: Pass.Coupon, name: qsTr("Coupons") },
                    { type: Pass.StoreCard, name: qsTr("Store cards") },
                    { type: Pass.Generic, name: qsTr("Other passes") }
                ]
                delegate: RowLayout {
                    required property var modelData
                    Layout.columnSpan: 2
                    Label {
                        Layout.fillWidth: true
                        text: parent.modelData.name
                    }
                    SpinBox {
                        from: 0
                        to: 24 * 60
                        stepSize: 5
                        editable: true
                        value: dialog.settings.leadMinutes(parent.modelData.type)
                        onValueModified: dialog.settings.setLeadMinutes(parent.modelData.type, value)
                        Accessible.name: qsTr("Minutes before for %1").arg(parent.modelData.name)
                    }
                }
            }
        }
        Switch {
            text: qsTr("Start with the session to remind and update in the background")
            checked: dialog.settings.autostart
            onToggled: dialog.settings.autostart = checked
        }
        Label {
            visible: dialog.settings.errorString !== ""
            text: dialog.settings.errorString
            color: "#c0392b"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
}
