// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

namespace Ticova {
class Pass;
}

//! Before the application object exists: draw cards offscreen, with the software renderer, at
//! \a scale pixels per point.
void prepareOffscreenCard(const QByteArray &scale);
//! The front of \a pass (or its \a back) as the card module draws it, transparent around its rounded
//! corners; null after a one-line error.
QImage drawCard(Ticova::Pass *pass, bool back = false);
