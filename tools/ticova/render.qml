// SPDX-License-Identifier: MIT
// The scene of "ticova render": the front of one card, nothing around it.
import QtQuick
import org.lumbra.pkpass.ui

PassCard {}
