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

    // With the focus, space or enter turns the card over, as a click does in an application.
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            card.flipped = !card.flipped;
            event.accepted = true;
        }
    }
    Accessible.role: Accessible.Grouping
    Accessible.name: cardFront.title
    Accessible.description: [cardFront.stateText, card.flipped ? qsTr("Press space to see the front") : qsTr("Press space to see the back")].filter(text => text.length > 0).join(". ")
    Accessible.focusable: true

    // Only the side turned towards the reader is there for assistive technology, and drawn.
    front: PassFront {
        id: cardFront
        anchors.fill: parent
        visible: rotation.angle < 90
        pass: card.pass
        cacheImages: card.cacheImages
        // The card itself names the pass; the side's fields belong to it directly.
        Accessible.ignored: true
    }
    back: PassBack {
        anchors.fill: parent
        visible: rotation.angle >= 90
        pass: card.pass
        Accessible.ignored: true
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
