// SPDX-License-Identifier: MIT
// The scene of "ticova render": the front of one card, nothing around it.
import QtQuick
import org.lumbra.pkpass.ui

PassCard {
    // Drawn once: the pictures leave with the card, while the window can still free what it drew
    // them with.
    cacheImages: false
}
