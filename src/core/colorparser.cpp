// SPDX-License-Identifier: MIT
#include "colorparser_p.h"

#include <QList>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

// Pass generators write these by hand; a component that is not an integer counts as 0.
int component(QStringView part)
{
    return part.trimmed().toInt();
}

bool isByte(int value)
{
    return value >= 0 && value <= 255;
}

// The text between the opening parenthesis and the last character, split at the commas. The last
// character is taken to be the closing parenthesis without looking at it.
QList<QStringView> arguments(QStringView text, qsizetype prefixLength)
{
    return text.sliced(prefixLength, qMax<qsizetype>(0, text.size() - prefixLength - 1)).split(u',');
}

QColor fromRgb(QStringView text)
{
    const QList<QStringView> parts = arguments(text, 4);
    if (parts.size() != 3)
        return {};
    const int r = component(parts[0]), g = component(parts[1]), b = component(parts[2]);
    if (!isByte(r) || !isByte(g) || !isByte(b))
        return {};
    return QColor(r, g, b);
}

// Alpha is a fraction of 1; values on the 0..255 scale are out of range. The scaled value is
// range-checked before truncation so that huge, infinite or NaN alphas cannot overflow the int.
QColor fromRgba(QStringView text)
{
    const QList<QStringView> parts = arguments(text, 5);
    if (parts.size() != 4)
        return {};
    const int r = component(parts[0]), g = component(parts[1]), b = component(parts[2]);
    const double alpha = parts[3].trimmed().toDouble() * 255.0;
    if (!(alpha > -1.0 && alpha < 256.0))
        return {};
    const int a = int(alpha);
    if (!isByte(r) || !isByte(g) || !isByte(b) || !isByte(a))
        return {};
    return QColor(r, g, b, a);
}

}

QColor parseColor(QStringView text)
{
    if (text.startsWith("rgb("_L1, Qt::CaseInsensitive))
        return fromRgb(text);
    if (text.startsWith("rgba("_L1, Qt::CaseInsensitive))
        return fromRgba(text);
    return QColor::fromString(text);
}

}
