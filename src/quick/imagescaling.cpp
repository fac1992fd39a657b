// SPDX-License-Identifier: MIT
#include "imagescaling_p.h"

// Qt 6.4 crashes on its worker threads when it smooth-scales a palette or 1-bit image whose device
// pixel ratio is not 1. Ticova::Pass::image() hands out RGB32 or ARGB32_Premultiplied images, which
// pass through as they are; an image of any other origin and format is converted by the same rule
// first, so that the card draws whatever it is given.
QImage smoothlyScaled(const QImage &image, const QSize &size)
{
    QImage source = image;
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32_Premultiplied)
        source = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                 : QImage::Format_RGB32);
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
