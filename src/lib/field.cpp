// SPDX-License-Identifier: MIT
#include "field.h"
#include "pass.h"
#include "passref_p.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QJsonValue>
#include <QLocale>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

class FieldPrivate
{
public:
    PassRef pass;
    QJsonObject obj;
};

namespace {

// A moved-from field has no private data; it reads like an empty one instead of crashing.
const FieldPrivate &dataOf(const std::shared_ptr<FieldPrivate> &d)
{
    static const FieldPrivate empty;
    return d ? *d : empty;
}

// Wallet's time style is ignored except for "none": times are always shown short.
QString formatDateTime(const QDateTime &dateTime, const QJsonObject &obj)
{
    const QJsonValue dateStyle = obj.value("dateStyle"_L1);
    const QJsonValue timeStyle = obj.value("timeStyle"_L1);
    const auto none = "PKDateStyleNone"_L1;
    const QString dateStyleText = dateStyle.toString();
    const QLocale::FormatType format = dateStyleText == "PKDateStyleLong"_L1 || dateStyleText == "PKDateStyleFull"_L1
        ? QLocale::LongFormat
        : QLocale::ShortFormat;
    const QLocale locale;
    if (timeStyle.toString() == none || (timeStyle.isUndefined() && !dateStyle.isUndefined()))
        return locale.toString(dateTime.date(), format);
    if (dateStyleText == none || (dateStyle.isUndefined() && !timeStyle.isUndefined()))
        return locale.toString(dateTime.time(), QLocale::ShortFormat);
    return locale.toString(dateTime, format);
}

// Amounts without a currency are written in plain C notation, as the pass states them.
QString formatNumber(double number, const QString &currencyCode)
{
    if (!currencyCode.isEmpty())
        return QLocale().toCurrencyString(number, currencyCode, -1);
    double integral = 0.0;
    if (std::modf(number, &integral) != 0.0)
        return QString::number(number, 'f', 6);
    // Whole numbers beyond the 64-bit range cannot be converted; they still read as digits.
    constexpr double int64Limit = 9223372036854775808.0;
    if (number >= -int64Limit && number < int64Limit)
        return QString::number(qint64(number));
    return QString::number(number, 'f', 0);
}

bool isMarkupStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c.unicode() >= 0x80 && c.isLetter()) || c == u'/';
}

}

Field::Field()
    : d(new FieldPrivate)
{
}

Field::Field(const QJsonObject &obj, const Pass *pass)
    : d(new FieldPrivate{pass, obj})
{
}

Field::Field(const Field &other) = default;
Field::Field(Field &&other) noexcept = default;
Field &Field::operator=(const Field &other) = default;
Field::~Field() = default;

QString Field::key() const
{
    return dataOf(d).obj.value("key"_L1).toString();
}

QString Field::label() const
{
    const FieldPrivate &data = dataOf(d);
    const Pass *pass = data.pass;
    if (!pass)
        return {};
    return pass->lookupMessage(data.obj.value("label"_L1).toString());
}

// "attributedValue" carries the same content with markup; when a pass has it, it is the one to show.
QVariant Field::value() const
{
    const FieldPrivate &data = dataOf(d);
    const Pass *pass = data.pass;
    if (!pass)
        return {};
    QJsonValue raw = data.obj.value("attributedValue"_L1);
    if (raw.isUndefined())
        raw = data.obj.value("value"_L1);
    if (raw.isString()) {
        const QString text = pass->lookupMessage(raw.toString());
        const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODate);
        return dateTime.isValid() ? QVariant(dateTime) : QVariant(text);
    }
    if (raw.isDouble())
        return raw.toDouble(0.0);
    return {};
}

QString Field::valueDisplayString() const
{
    const QVariant v = value();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return formatDateTime(v.toDateTime(), dataOf(d).obj);
    case QMetaType::Double:
        return formatNumber(v.toDouble(), currencyCode());
    default:
        return v.toString().trimmed();
    }
}

QString Field::currencyCode() const
{
    return dataOf(d).obj.value("currencyCode"_L1).toString();
}

// Translated first, so that a translation places the value where its language wants it.
QString Field::changeMessage() const
{
    const FieldPrivate &data = dataOf(d);
    const Pass *pass = data.pass;
    if (!pass)
        return {};
    QString message = pass->lookupMessage(data.obj.value("changeMessage"_L1).toString());
    if (message.contains("%@"_L1))
        message.replace("%@"_L1, valueDisplayString());
    return message;
}

Qt::Alignment Field::textAlignment() const
{
    const QString alignment = dataOf(d).obj.value("textAlignment"_L1).toString();
    if (alignment == "PKTextAlignmentLeft"_L1)
        return Qt::AlignLeft;
    if (alignment == "PKTextAlignmentRight"_L1)
        return Qt::AlignRight;
    if (alignment == "PKTextAlignmentCenter"_L1)
        return Qt::AlignHCenter;
    return QGuiApplication::layoutDirection() == Qt::LeftToRight ? Qt::AlignLeft : Qt::AlignRight;
}

int Field::row() const
{
    return dataOf(d).obj.value("row"_L1).toInt(0);
}

// A cheap guess, not a parser: a tag opening or closing right after the first "<", or else an
// entity such as "&amp;" whose ";" follows the first "&" closely.
bool Field::isRichText() const
{
    const QVariant v = value();
    if (v.typeId() != QMetaType::QString)
        return false;
    const QString text = v.toString();
    const qsizetype tag = text.indexOf(u'<');
    if (tag >= 0 && tag < text.size() - 2)
        return isMarkupStart(text.at(tag + 1));
    const qsizetype entity = text.indexOf(u'&');
    return entity >= 0 && QStringView(text).mid(entity + 1, 4).contains(u';');
}

}
