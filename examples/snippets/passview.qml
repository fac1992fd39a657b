// SPDX-License-Identifier: MIT
// The QML guide's example: a pass handed over by the application, shown through its properties.
//! [view]
import QtQuick
import org.lumbra.pkpass

Rectangle {
    required property Pass pass

    width: 320; height: 120
    color: pass.backgroundColor

    Column {
        anchors.fill: parent
        anchors.margins: 8
        Text {
            text: pass.organizationName
            color: pass.foregroundColor
        }
        Repeater {
            model: pass.primaryFields
            Text {
                required property field modelData
                text: modelData.label + " " + modelData.valueDisplayString
                color: pass.foregroundColor
                horizontalAlignment: modelData.textAlignment
            }
        }
        Text {
            visible: pass.type === Pass.BoardingPass && pass.transitType === BoardingPass.Train
            text: "Platform " + pass.field["platform"].valueDisplayString
            color: pass.labelColor
        }
    }
}
//! [view]
