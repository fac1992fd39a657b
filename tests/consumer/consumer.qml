// SPDX-License-Identifier: MIT
import QtQml
import org.lumbra.pkpass

QtObject {
    required property Pass pass
    readonly property string summary: [pass.type, Barcode.QR, Barcode.I2of5, Pass.StoreCard, BoardingPass.Train]
        .join(",")
}
