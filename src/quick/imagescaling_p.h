// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include <QImage>

//! \a image smoothly scaled to \a size, converted first unless it is RGB32 or ARGB32_Premultiplied.
QImage smoothlyScaled(const QImage &image, const QSize &size);
