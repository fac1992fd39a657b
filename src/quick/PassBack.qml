// SPDX-License-Identifier: MIT
// The back of a wallet card: who issued the pass and its back fields, one under another.
import QtQuick
import org.lumbra.pkpass
import org.lumbra.pkpass.ui

Rectangle {
    id: back

    property Pass pass: null
    // The fields a pass shows on its back: the additional information, then the back fields.
    readonly property var fields: {
        if (!pass)
            return [];
        const fields = [];
        const additional = PassInfo.details(pass).additionalInfoFields;
        for (let i = 0; i < additional.length; ++i)
            fields.push(additional[i]);
        for (let i = 0; i < pass.backFields.length; ++i)
            fields.push(pass.backFields[i]);
        return fields;
    }

    implicitWidth: 320
    implicitHeight: 420
    radius: 14
    color: "#fbfbfd"
    border.width: 0.5
    border.color: "#c7c7cc"

    Flickable {
        anchors.fill: parent
        anchors.margins: 16
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: parent.width
            spacing: 10

            Text {
                width: parent.width
                text: back.pass ? back.pass.organizationName : ""
                color: "#1c1c1e"
                font.pixelSize: 17
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: back.pass ? back.pass.description : ""
                visible: text.length > 0
                color: "#6e6e73"
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
            Repeater {
                model: back.fields
                Column {
                    required property var modelData
                    width: content.width
                    spacing: 2
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: "#d1d1d6"
                    }
                    Item {
                        width: 1
                        height: 4
                    }
                    Text {
                        width: parent.width
                        text: modelData.label
                        visible: text.length > 0
                        color: "#6e6e73"
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        font.capitalization: Font.AllUppercase
                        wrapMode: Text.Wrap
                    }
                    Text {
                        width: parent.width
                        // Addresses, phone numbers and web links become links, as the field asks.
                        text: PassDates.fieldText(modelData)
                        textFormat: modelData.isRichText ? Text.RichText : Text.StyledText
                        color: "#1c1c1e"
                        linkColor: "#0a60d0"
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                        onLinkActivated: link => Qt.openUrlExternally(link)
                    }
                }
            }
        }
    }
}
