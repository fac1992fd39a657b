// SPDX-License-Identifier: MIT
#include "barcodeitem.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <QPainter>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>
#include <exception>

/*!
    \class BarcodeItem
    \brief QML type \c BarcodeItem of the module \c org.lumbra.pkpass.ui: draws a pass's barcode.

    The symbol is generated with zxing-cpp and drawn with whole device pixels per module and no
    smoothing, centred in the item on a white ground that keeps the quiet zone a scanner needs.
    QR, PDF417, Aztec, Code 128, Code 39, Codabar, EAN-13 and Interleaved 2 of 5 codes are drawn;
    a linear code fills the item's height.

    \code
    import org.lumbra.pkpass.ui

    BarcodeItem {
        width: 200; height: 200
        barcode: pass.barcodes[0]
    }
    \endcode

    Setting \c format and \c message (and optionally \c messageEncoding) draws a symbol that no pass
    holds; setting \c barcode sets all three from a pass's barcode. \c valid tells whether a symbol
    could be made: a message that the format cannot encode (letters in an EAN-13 code, say) leaves
    the item white.
*/

/*!
    \property BarcodeItem::barcode
    \brief The barcode of a pass to draw; writing it sets format, message and messageEncoding.
*/
/*!
    \property BarcodeItem::format
    \brief The symbology, one of the \c Barcode formats of \c org.lumbra.pkpass.
*/
/*!
    \property BarcodeItem::message
    \brief The text the symbol encodes.
*/
/*!
    \property BarcodeItem::messageEncoding
    \brief The character set the symbol declares for its text, as a pass names it ("iso-8859-1").

    Texts that do not fit ISO 8859-1 are always encoded as UTF-8.
*/
/*!
    \property BarcodeItem::valid
    \brief Whether the current format and message make a symbol.
*/
/*!
    \property BarcodeItem::moduleCount
    \brief Columns and rows of the symbol's modules, quiet zone included; a linear code has one row.

    Useful for sizing the item so that every module gets the same number of pixels.
*/

namespace {

struct Symbology
{
    Ticova::Barcode::Format format;
    ZXing::BarcodeFormat zxingFormat;
    int quietZone; //!< in modules, around the symbol
};

// The quiet zones are the widths the symbologies ask for; Aztec needs none but reads better with one.
constexpr Symbology symbologies[] = {
    {Ticova::Barcode::QR,      ZXing::BarcodeFormat::QRCode,  4 },
    {Ticova::Barcode::PDF417,  ZXing::BarcodeFormat::PDF417,  2 },
    {Ticova::Barcode::Aztec,   ZXing::BarcodeFormat::Aztec,   2 },
    {Ticova::Barcode::Code128, ZXing::BarcodeFormat::Code128, 10},
    {Ticova::Barcode::Code39,  ZXing::BarcodeFormat::Code39,  10},
    {Ticova::Barcode::Codabar, ZXing::BarcodeFormat::Codabar, 10},
    {Ticova::Barcode::EAN13,   ZXing::BarcodeFormat::EAN13,   11},
    {Ticova::Barcode::I2of5,   ZXing::BarcodeFormat::ITF,     10},
};

const Symbology *symbologyOf(Ticova::Barcode::Format format)
{
    for (const Symbology &symbology : symbologies) {
        if (symbology.format == format)
            return &symbology;
    }
    return nullptr;
}

QImage toImage(const ZXing::BitMatrix &matrix)
{
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x)
            line[x] = matrix.get(x, y) ? 0 : 255;
    }
    return image;
}

// A pass names the character set of its message; anything outside Latin-1 needs UTF-8 whatever it says.
ZXing::CharacterSet characterSetFor(const QString &message, const QString &encoding)
{
    const bool latin1 = std::all_of(message.cbegin(), message.cend(), [](QChar c) { return c.unicode() < 0x100; });
    const QString name = encoding.toLower().remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    if (latin1 && (name == QLatin1String("iso88591") || name == QLatin1String("latin1")))
        return ZXing::CharacterSet::ISO8859_1;
    return latin1 && name.isEmpty() ? ZXing::CharacterSet::Unknown : ZXing::CharacterSet::UTF8;
}

}

BarcodeItem::BarcodeItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setFillColor(Qt::white);
    setAntialiasing(false);
    setSmooth(false);
}

Ticova::Barcode BarcodeItem::barcode() const
{
    return m_barcode;
}

void BarcodeItem::setBarcode(const Ticova::Barcode &barcode)
{
    m_barcode = barcode;
    m_format = barcode.format();
    m_message = barcode.message();
    m_messageEncoding = barcode.messageEncoding();
    encode();
}

Ticova::Barcode::Format BarcodeItem::format() const
{
    return m_format;
}

void BarcodeItem::setFormat(Ticova::Barcode::Format format)
{
    if (format == m_format)
        return;
    m_format = format;
    encode();
}

QString BarcodeItem::message() const
{
    return m_message;
}

void BarcodeItem::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    encode();
}

QString BarcodeItem::messageEncoding() const
{
    return m_messageEncoding;
}

void BarcodeItem::setMessageEncoding(const QString &encoding)
{
    if (encoding == m_messageEncoding)
        return;
    m_messageEncoding = encoding;
    encode();
}

bool BarcodeItem::isValid() const
{
    return !m_symbol.isNull();
}

QSize BarcodeItem::moduleCount() const
{
    return m_symbol.size();
}

void BarcodeItem::encode()
{
    m_symbol = QImage();
    const Symbology *symbology = symbologyOf(m_format);
    if (symbology && !m_message.isEmpty()) {
        ZXing::MultiFormatWriter writer(symbology->zxingFormat);
        writer.setMargin(symbology->quietZone);
        writer.setEncoding(characterSetFor(m_message, m_messageEncoding));
        const std::wstring contents = m_message.toStdWString();
        // zxing-cpp refuses what a symbology cannot hold by throwing; that leaves no symbol.
        try {
            // Asking for no size gives one pixel per module.
            ZXing::BitMatrix matrix = writer.encode(contents, 0, 0);
            // A PDF417 symbol taller than wide comes turned on its side unless asked for a tall one.
            if (symbology->zxingFormat == ZXing::BarcodeFormat::PDF417 && matrix.height() > matrix.width())
                matrix = writer.encode(contents, 0, 1);
            m_symbol = toImage(matrix);
        } catch (const std::exception &) {
        }
    }
    Q_EMIT symbolChanged();
    update();
}

void BarcodeItem::paint(QPainter *painter)
{
    if (m_symbol.isNull())
        return;
    // Whole device pixels per module, so that every bar and square keeps its exact width.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int availableWidth = qFloor(width() * ratio);
    const int availableHeight = qFloor(height() * ratio);
    const bool linear = m_symbol.height() == 1;
    int module = availableWidth / m_symbol.width();
    if (!linear)
        module = std::min(module, availableHeight / m_symbol.height());
    if (module < 1)
        return; // too small to scan; drawing it would only mislead
    const QSize size(m_symbol.width() * module, linear ? availableHeight : m_symbol.height() * module);
    QImage scaled = m_symbol.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    scaled.setDevicePixelRatio(ratio);
    const QPointF origin(qFloor((availableWidth - size.width()) / 2.0) / ratio,
                         qFloor((availableHeight - size.height()) / 2.0) / ratio);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(origin, scaled);
}

void BarcodeItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        update();
    QQuickPaintedItem::itemChange(change, value);
}
