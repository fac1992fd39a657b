// SPDX-License-Identifier: MIT
import QtQuick
import org.lumbra.pkpass.ui

Item {
    id: scene

    property var pass
    readonly property string summary: card.ready && icon.status === Image.Ready
                                      ? "ready " + icon.sourceSize.width + " " + symbol.valid : "loading"

    width: card.implicitWidth
    height: card.implicitHeight

    PassCard {
        id: card
        anchors.fill: parent
        pass: scene.pass
    }
    Image {
        id: icon
        visible: false
        source: PassImages.url(scene.pass, "icon")
    }
    BarcodeItem {
        id: symbol
        visible: false
        barcode: scene.pass.barcodes[0]
    }
}
