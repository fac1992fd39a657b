// SPDX-License-Identifier: MIT
#include "field.h"
#include "field_p.h"
#include "pass.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QJsonValue>
#include <QLocale>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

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

/*!
    \class Ticova::Field
    \brief One labelled field of a pass: a gate, a departure time, a balance.

    Pass::primaryFields() and the other section accessors return fields; Pass::field() finds one by
    its key. A field wraps one field dictionary of `pass.json` and turns it into display-ready
    data: the translated label(), the typed value() (text, date-time or number), the
    valueDisplayString() formatted for the default QLocale according to the field's date and time
    styles or currency, the changeMessage(), the textAlignment() and the row() of auxiliary fields.

    \snippet snippets/gettingstarted.cpp fields

    Nothing is cached: every accessor reads the dictionary anew, so the display string follows the
    default locale and the layout direction at the moment of the call. Malformed content degrades
    to empty results; no accessor fails.

    \valuelifetime

    Fields are copied cheaply: copies share their data, which never changes.

    <b>Properties</b> (read-only, constant; for QML and the meta-object system):

    | Property | Type | Accessor |
    |---|---|---|
    | `key` | QString | key() |
    | `label` | QString | label() |
    | `value` | QVariant | value() |
    | `valueDisplayString` | QString | valueDisplayString() |
    | `changeMessage` | QString | changeMessage() |
    | `textAlignment` | Qt::Alignment | textAlignment() |
    | `currencyCode` | QString | currencyCode() |
    | `row` | int | row() |
    | `isRichText` | bool | isRichText() |

    In QML the type is called `field`.
*/

/*!
    Creates an empty field without a Pass: key(), label(), currencyCode(), changeMessage() and
    valueDisplayString() are empty, value() is invalid, row() is 0, isRichText() is \c false and
    textAlignment() is the natural alignment. Pass::field() returns such a field for an unknown key.
*/
Field::Field()
    : d(new FieldPrivate)
{
}

/*!
    Creates a field over a copy of the field dictionary \a obj that translates its texts through
    \a pass (see \ref value-lifetime). Pass's section accessors create fields
    this way; applications rarely need to.
*/
Field::Field(const QJsonObject &obj, const Pass *pass)
    : d(new FieldPrivate{pass, obj})
{
}

/*!
    Creates a copy of \a other that shares its data.
*/
Field::Field(const Field &other) = default;
/*!
    Moves \a other into a new field; \a other is left without data and reads like an empty field
    until it is assigned to.
*/
Field::Field(Field &&other) noexcept = default;
/*!
    Makes this field a copy of \a other, sharing its data, and returns it.
*/
Field &Field::operator=(const Field &other) = default;
/*!
    Destroys the field.
*/
Field::~Field() = default;

/*!
    Returns the key that identifies the field within its pass (`"key"`), untranslated; empty when
    missing.
*/
QString Field::key() const
{
    return dataOf(d).obj.value("key"_L1).toString();
}

/*!
    Returns the label of the field (`"label"`), translated; empty when missing, and for a field
    without a Pass.
*/
QString Field::label() const
{
    const FieldPrivate &data = dataOf(d);
    const Pass *pass = data.pass;
    if (!pass)
        return {};
    return pass->lookupMessage(data.obj.value("label"_L1).toString());
}

/*!
    Returns the value of the field: `"attributedValue"` when the dictionary has that key (even when
    it holds null), else `"value"`.

    - A text is translated, then read as an ISO 8601 date-time: a QDateTime when it is one (with the
      offset written in the pass, not converted to local time), else the translated QString,
      blanks kept.
    - A number gives a \c double, also when it is whole.
    - Anything else (missing, null, a boolean, an array or an object) gives an invalid QVariant, and
      so does a field without a Pass.
*/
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

/*!
    Returns value() formatted for display with the default QLocale:

    - A date-time in the field's date style: `"PKDateStyleLong"` and `"PKDateStyleFull"` give the
      locale's long date format, other styles the short one. With `"timeStyle"` set to
      `"PKDateStyleNone"`, or only a date style given, it shows the date alone; with
      `"dateStyle"` set to `"PKDateStyleNone"`, or only a time style given, the time alone in short
      format; otherwise date and time. It keeps the pass's own offset.
    - A number with a currencyCode() as the locale's currency amount, with the code as its symbol
      and the locale's number of decimals (`89,90 EUR` under a German locale, `EUR89.90` under a
      British one); without a currency a whole number as plain digits (`7`) and any other number
      in fixed notation with six decimals (`2.500000`), neither of them localized.
    - A text with leading and trailing blanks removed.

    Empty when the value is invalid.

    This form is fixed; FieldFormatter formats the value as the field's issuer asked.

    \sa \ref localization, FieldFormatter
*/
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

/*!
    Returns the ISO 4217 currency code of a numeric value (`"currencyCode"`, such as `"EUR"`),
    untranslated; empty when missing.
*/
QString Field::currencyCode() const
{
    return dataOf(d).obj.value("currencyCode"_L1).toString();
}

/*!
    Returns the message to show when the value of the field changes (`"changeMessage"`), translated,
    with every `%@` replaced by valueDisplayString(): `"Gate changed to %@."` gives
    `"Gate changed to B12."`. Empty when missing, and for a field without a Pass.
*/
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

/*!
    Returns the horizontal alignment of the field's text: Qt::AlignLeft, Qt::AlignRight or
    Qt::AlignHCenter for `"PKTextAlignmentLeft"`, `"PKTextAlignmentRight"` and
    `"PKTextAlignmentCenter"`. Any other text, or none, means the natural alignment: Qt::AlignRight
    when QGuiApplication::layoutDirection() is right-to-left, else Qt::AlignLeft. Never a vertical
    flag.
*/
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

/*!
    Returns the row of an auxiliary field (`"row"`), counted from 0; 0 when missing or not a whole
    number.

    \sa Pass::auxiliaryFieldsInRow()
*/
int Field::row() const
{
    return dataOf(d).obj.value("row"_L1).toInt(0);
}

/*!
    Returns \c true when the text value seems to hold HTML markup: a tag (`<b>`, `</p>`) at the
    first `<`, or else an entity (`&amp;`) at the first `&`. A guess for choosing how to show the
    text, not a parser; \c false for date-time and number values.
*/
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
