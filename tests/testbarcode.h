// SPDX-License-Identifier: MIT
#pragma once
// Reads barcodes back from drawn images with zxing-cpp, as a phone's scanner would.
// Tests that include this define ZX_USE_UTF8: zxing-cpp 1.4 gives decoded texts as UTF-8.

#include <ZXing/BarcodeFormat.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QString>

namespace TestBarcode {

//! The text of the one barcode of \a format that zxing-cpp finds in \a image, or a null string.
inline QString decode(const QImage &image, ZXing::BarcodeFormat format)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(format));
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

}
