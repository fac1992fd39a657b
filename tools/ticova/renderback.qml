// SPDX-License-Identifier: MIT
// The scene of "ticova render --back": the back of one card, nothing around it.
import QtQuick
import org.lumbra.pkpass.ui

PassCard {
    flipped: true
    // As in render.qml: the pictures leave with the card.
    cacheImages: false
}
