// SPDX-License-Identifier: MIT
// A wallet card that shows its front, or its back once flipped.
import QtQuick
import org.lumbra.pkpass

Flipable {
    id: card

    property Pass pass: null
    property bool flipped: false
    // True once a pass is set and every picture on its front has been read. It is decided after the
    // card's bindings have settled, so that it turns true once, not on the way.
    readonly property bool ready: settled.ready
    // Whether the front's pictures stay in Qt Quick's image cache after the card goes (the default);
    // a card drawn once into a file turns it off, so that they leave with it.
    property bool cacheImages: true

    QtObject {
        id: settled
        property bool ready: false
    }
    Binding {
        target: settled
        property: "ready"
        value: card.pass !== null && cardFront.ready
        delayed: true
    }

    implicitWidth: 320
    implicitHeight: 420

    front: PassFront {
        id: cardFront
        anchors.fill: parent
        pass: card.pass
        cacheImages: card.cacheImages
    }
    back: PassBack {
        anchors.fill: parent
        pass: card.pass
    }

    transform: Rotation {
        id: rotation
        origin.x: card.width / 2
        origin.y: card.height / 2
        axis {
            x: 0
            y: 1
            z: 0
        }
        angle: card.flipped ? 180 : 0
        Behavior on angle  {
            NumberAnimation {
                duration: 400
                easing.type: Easing.InOutQuad
            }
        }
    }
}
