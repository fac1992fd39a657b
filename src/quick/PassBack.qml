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
    readonly property CardStyle style: CardStyle {
        pass: back.pass
    }
    // Like the front, the back is laid out on a card of at least 320 by 420 points and scaled as a whole.
    readonly property real scaleFactor: Math.max(0.01, Math.min(width / style.designWidth, height / style.designHeight))
    // More of the back lies below what is shown.
    readonly property bool more: flickable.contentHeight > flickable.height + flickable.contentY + 1

    implicitWidth: style.designWidth
    implicitHeight: style.designHeight
    radius: style.radius * scaleFactor
    color: style.backGround
    border.width: 0.5
    border.color: style.backBorder
    LayoutMirroring.enabled: style.rightToLeft
    LayoutMirroring.childrenInherit: true
    Accessible.role: Accessible.Pane
    Accessible.name: style.title(PassInfo.semantics(null))
    Accessible.description: qsTr("Back of the card")

    Item {
        id: design
        width: back.width / back.scaleFactor
        height: back.height / back.scaleFactor
        scale: back.scaleFactor
        transformOrigin: Item.TopLeft

        Flickable {
            id: flickable
            objectName: "backFields"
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
                    color: back.style.defaultText
                    font.pixelSize: back.style.logoTextSize
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    width: parent.width
                    text: back.pass ? back.pass.description : ""
                    visible: text.length > 0
                    color: back.style.defaultLabel
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Repeater {
                    model: back.fields
                    Column {
                        id: backField
                        required property var modelData
                        width: content.width
                        spacing: 2
                        // Label and value are read together.
                        Accessible.role: Accessible.StaticText
                        Accessible.name: back.style.spoken(backField.modelData.label, PassDates.fieldValue(backField.modelData))
                        Rectangle {
                            width: parent.width
                            height: 1
                            color: back.style.backRule
                        }
                        Item {
                            width: 1
                            height: 4
                        }
                        Text {
                            width: parent.width
                            text: backField.modelData.label
                            visible: text.length > 0
                            color: back.style.defaultLabel
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                            font.capitalization: Font.AllUppercase
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            Accessible.ignored: true
                        }
                        Text {
                            width: parent.width
                            // Addresses, phone numbers, web links and dates of events become links, as the field asks;
                            // desktops open no data: URLs, so calendar entries go through a file.
                            text: PassDates.fieldText(backField.modelData)
                            textFormat: backField.modelData.isRichText ? Text.RichText : Text.StyledText
                            color: back.style.defaultText
                            linkColor: back.style.linkColor
                            font.pixelSize: 13
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            Accessible.ignored: true
                            onLinkActivated: link => CalendarLinks.isCalendarEvent(link) ? CalendarLinks.open(link) : Qt.openUrlExternally(link)
                        }
                    }
                }
            }
        }

        // What is left below fades out, and a bar at the side tells how far the back goes.
        Rectangle {
            objectName: "moreBelow"
            visible: back.more
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 1
            height: 28
            radius: back.style.radius
            gradient: Gradient {
                GradientStop {
                    position: 0.0
                    color: Qt.rgba(back.color.r, back.color.g, back.color.b, 0)
                }
                GradientStop {
                    position: 1.0
                    color: back.color
                }
            }
        }
        Rectangle {
            objectName: "scrollIndicator"
            visible: flickable.contentHeight > flickable.height
            // At the end of the lines, the left on a right-to-left card.
            x: back.style.rightToLeft ? 4 : design.width - 7
            y: flickable.y + flickable.visibleArea.yPosition * flickable.height
            width: 3
            height: Math.max(16, flickable.visibleArea.heightRatio * flickable.height)
            radius: 1.5
            color: back.style.indicatorColor
            opacity: 0.7
        }
    }
}
