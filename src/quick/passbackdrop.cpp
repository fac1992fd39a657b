// SPDX-License-Identifier: MIT
#include "passbackdrop.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>
#include <vector>

/*!
    \class PassBackdrop
    \brief QML type \c PassBackdrop of the module \c org.lumbra.pkpass.ui: a pass's picture as a card's ground.

    Draws the picture \c imageName ("background", "artwork", …) of \c pass over the whole item,
    cropped to the item's proportions around its centre, with corners rounded by \c radius. With a
    \c blurRadius above zero the picture is blurred, as wallets draw an event ticket's background
    behind its fields.

    \code
    import org.lumbra.pkpass.ui

    PassBackdrop {
        anchors.fill: parent
        pass: card.pass
        imageName: "background"
        blurRadius: 12
        radius: 14
    }
    \endcode

    \c hasImage tells whether the pass holds the picture; without it the item draws nothing.
*/

namespace {

// Pictures larger than this on their long side are brought down when read; a card never needs more.
constexpr int largestSide = 1600;

//! One pass of a box blur of \a radius pixels along rows (\a horizontal) or columns, edges repeated.
void boxBlur(QImage &image, int radius, bool horizontal)
{
    const int length = horizontal ? image.width() : image.height();
    const int lines = horizontal ? image.height() : image.width();
    const int window = 2 * radius + 1;
    std::vector<QRgb> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> QRgb & {
            return horizontal ? reinterpret_cast<QRgb *>(image.scanLine(l))[i]
                              : reinterpret_cast<QRgb *>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        const auto pixel = [&](int i) { return line[size_t(std::clamp(i, 0, length - 1))]; };
        int sum[4] = {};
        for (int i = -radius; i <= radius; ++i) {
            const QRgb p = pixel(i);
            sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
        }
        for (int i = 0; i < length; ++i) {
            at(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            const QRgb out = pixel(i - radius);
            const QRgb in = pixel(i + radius + 1);
            sum[0] += qAlpha(in) - qAlpha(out);
            sum[1] += qRed(in) - qRed(out);
            sum[2] += qGreen(in) - qGreen(out);
            sum[3] += qBlue(in) - qBlue(out);
        }
    }
}

}

PassBackdrop::PassBackdrop(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

Ticova::Pass *PassBackdrop::pass() const
{
    return m_pass;
}

void PassBackdrop::setPass(Ticova::Pass *pass)
{
    if (m_pass == pass)
        return;
    m_pass = pass;
    load();
}

QString PassBackdrop::imageName() const
{
    return m_imageName;
}

void PassBackdrop::setImageName(const QString &name)
{
    if (m_imageName == name)
        return;
    m_imageName = name;
    load();
}

qreal PassBackdrop::blurRadius() const
{
    return m_blurRadius;
}

void PassBackdrop::setBlurRadius(qreal radius)
{
    radius = std::max<qreal>(0, radius);
    if (qFuzzyCompare(m_blurRadius + 1, radius + 1))
        return;
    m_blurRadius = radius;
    m_drawn = {};
    Q_EMIT lookChanged();
    update();
}

qreal PassBackdrop::radius() const
{
    return m_radius;
}

void PassBackdrop::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius + 1, radius + 1))
        return;
    m_radius = radius;
    m_drawn = {};
    Q_EMIT lookChanged();
    update();
}

bool PassBackdrop::hasImage() const
{
    return !m_source.isNull();
}

QImage PassBackdrop::cover(const QImage &source, const QSize &size, qreal blur)
{
    if (source.isNull() || size.isEmpty())
        return {};
    // Qt scales only some formats safely and smoothly; this one is also what the blur expects.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize crop = size.scaled(image.size(), Qt::KeepAspectRatio);
    const QImage cropped = image.copy(QRect(QPoint((image.width() - crop.width()) / 2,
                                                   (image.height() - crop.height()) / 2), crop));
    if (blur < 1)
        return cropped.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A small copy blurred by a few pixels and brought up smoothly looks like a wide blur of the
    // whole, at a fraction of the work.
    constexpr int smallRadius = 2;
    const qreal shrink = std::max<qreal>(1, blur / smallRadius);
    const QSize smallSize(std::max(1, qRound(size.width() / shrink)), std::max(1, qRound(size.height() / shrink)));
    QImage small = cropped.scaled(smallSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes come close to a Gaussian.
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(small, smallRadius, true);
        boxBlur(small, smallRadius, false);
    }
    return small.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage PassBackdrop::rounded(const QImage &image, qreal radius)
{
    if (image.isNull() || radius <= 0)
        return image;
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(image);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(image.size())), radius, radius);
    return result;
}

void PassBackdrop::paint(QPainter *painter)
{
    if (m_source.isNull() || width() <= 0 || height() <= 0)
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (size() * ratio).toSize();
    if (m_drawn.size() != pixels || !qFuzzyCompare(m_drawnRadius + 1, m_radius * ratio + 1)
        || !qFuzzyCompare(m_drawnBlur + 1, m_blurRadius * ratio + 1)) {
        m_drawn = rounded(cover(m_source, pixels, m_blurRadius * ratio), m_radius * ratio);
        m_drawnBlur = m_blurRadius * ratio;
        m_drawnRadius = m_radius * ratio;
    }
    if (!m_drawn.isNull())
        painter->drawImage(QRectF(0, 0, width(), height()), m_drawn);
}

void PassBackdrop::itemChange(ItemChange change, const ItemChangeData &value)
{
    // Another density may have a picture of its own.
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        load();
    QQuickPaintedItem::itemChange(change, value);
}

void PassBackdrop::load()
{
    QImage source;
    if (m_pass && !m_imageName.isEmpty()) {
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio()
                                     : (qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
        source = m_pass->image(m_imageName, unsigned(std::max(1, qCeil(ratio))));
    }
    if (!source.isNull()) {
        source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Pixels from here on: the item decides the size the picture is drawn at.
        source.setDevicePixelRatio(1);
        if (std::max(source.width(), source.height()) > largestSide)
            source = source.scaled(largestSide, largestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    m_source = source;
    m_drawn = {};
    Q_EMIT sourceChanged();
    update();
}
