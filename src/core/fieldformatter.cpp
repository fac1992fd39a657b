// SPDX-License-Identifier: MIT
#include "fieldformatter.h"
#include "field_p.h"
#include "linkdetection_p.h"
#include "numberwords_p.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

class FieldFormatterPrivate
{
public:
    QLocale locale;
    QTimeZone timeZone;
};

namespace {

struct StyleName
{
    QLatin1String name;
    FieldFormatter::Style style;
};

constexpr StyleName styleNames[] = {
    {"PKDateStyleNone"_L1,   FieldFormatter::None  },
    {"PKDateStyleShort"_L1,  FieldFormatter::Short },
    {"PKDateStyleMedium"_L1, FieldFormatter::Medium},
    {"PKDateStyleLong"_L1,   FieldFormatter::Long  },
    {"PKDateStyleFull"_L1,   FieldFormatter::Full  },
};

struct NumberStyleName
{
    QLatin1String name;
    FieldFormatter::NumberStyle style;
};

constexpr NumberStyleName numberStyleNames[] = {
    {"PKNumberStyleDecimal"_L1,    FieldFormatter::Decimal   },
    {"PKNumberStylePercent"_L1,    FieldFormatter::Percent   },
    {"PKNumberStyleScientific"_L1, FieldFormatter::Scientific},
    {"PKNumberStyleSpellOut"_L1,   FieldFormatter::SpellOut  },
};

struct DetectorName
{
    QLatin1String name;
    TextLink::Type type;
};

constexpr DetectorName detectorNames[] = {
    {"PKDataDetectorTypePhoneNumber"_L1,   TextLink::PhoneNumber  },
    {"PKDataDetectorTypeLink"_L1,          TextLink::Link         },
    {"PKDataDetectorTypeAddress"_L1,       TextLink::Address      },
    {"PKDataDetectorTypeCalendarEvent"_L1, TextLink::CalendarEvent},
};

// ISO 4217 currencies whose minor unit is not the cent; QLocale knows the decimals of a locale's
// own currency only.
struct CurrencyDigits
{
    QLatin1String code;
    int digits;
};

constexpr CurrencyDigits currencyDigits[] = {
    {"BHD"_L1, 3},
    {"BIF"_L1, 0},
    {"CLF"_L1, 4},
    {"CLP"_L1, 0},
    {"DJF"_L1, 0},
    {"GNF"_L1, 0},
    {"IQD"_L1, 3},
    {"ISK"_L1, 0},
    {"JOD"_L1, 3},
    {"JPY"_L1, 0},
    {"KMF"_L1, 0},
    {"KRW"_L1, 0},
    {"KWD"_L1, 3},
    {"LYD"_L1, 3},
    {"OMR"_L1, 3},
    {"PYG"_L1, 0},
    {"RWF"_L1, 0},
    {"TND"_L1, 3},
    {"UGX"_L1, 0},
    {"UYI"_L1, 0},
    {"UYW"_L1, 4},
    {"VND"_L1, 0},
    {"VUV"_L1, 0},
    {"XAF"_L1, 0},
    {"XOF"_L1, 0},
    {"XPF"_L1, 0},
};

int digitsOf(const QString &code)
{
    for (const CurrencyDigits &entry : currencyDigits) {
        if (code == entry.code)
            return entry.digits;
    }
    return 2;
}

// A sign of its own, such as "€", reads in any script; letters ("kr", "د.ك.") read only in theirs.
bool isSign(const QString &symbol)
{
    return !symbol.isEmpty() && std::none_of(symbol.cbegin(), symbol.cend(), [](QChar c) { return c.isLetter(); });
}

// The sign most locales that pay in a currency write for it: "€" for EUR, "$" for USD; empty for
// a currency that has none.
QString commonSign(const QString &code)
{
    static const QHash<QString, QString> signs = [] {
        QHash<QString, QHash<QString, int>> votes;
        const QList<QLocale> all
            = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        for (const QLocale &locale : all) {
            const QString iso = locale.currencySymbol(QLocale::CurrencyIsoCode);
            const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
            if (!iso.isEmpty() && isSign(symbol))
                ++votes[iso][symbol];
        }
        QHash<QString, QString> result;
        for (auto it = votes.cbegin(); it != votes.cend(); ++it) {
            QString best;
            int bestCount = 0;
            for (auto vote = it.value().cbegin(); vote != it.value().cend(); ++vote) {
                if (vote.value() > bestCount || (vote.value() == bestCount && vote.key() < best)) {
                    best = vote.key();
                    bestCount = vote.value();
                }
            }
            result.insert(it.key(), best);
        }
        return result;
    }();
    return signs.value(code);
}

// A locale's own currency takes its own symbol. Another currency takes the sign its own
// countries use, unless the reader would take that sign for their own money ("$" for Canadian
// dollars in the United States); then, and for a currency without a sign, the code stands for it.
QString symbolFor(const QLocale &locale, const QString &code)
{
    if (code == locale.currencySymbol(QLocale::CurrencyIsoCode))
        return locale.currencySymbol(QLocale::CurrencySymbol);
    const QString sign = commonSign(code);
    if (sign.isEmpty() || sign == locale.currencySymbol(QLocale::CurrencySymbol))
        return code;
    return sign;
}

// A code written against the digits ("KWD1.500") reads as one word; a no-break space parts them.
QString spacedCode(QString amount, const QString &code)
{
    if (code.isEmpty() || isSign(code))
        return amount;
    const qsizetype at = amount.indexOf(code);
    if (at < 0)
        return amount;
    const qsizetype after = at + code.size();
    if (after < amount.size() && !amount.at(after).isSpace())
        amount.insert(after, QChar(0x00a0));
    else if (at > 0 && !amount.at(at - 1).isSpace())
        amount.insert(at, QChar(0x00a0));
    return amount;
}

// Some locales (the C locale among them) give seconds in their short time.
QString withoutSeconds(QString format)
{
    static const QRegularExpression seconds(u"(?<=m)[^a-zA-Z']?s{1,2}"_s);
    return format.remove(seconds);
}

QString withoutZone(QString format)
{
    static const QRegularExpression zone(u"\\s*(?<![a-zA-Z'])t+(?![a-zA-Z'])"_s);
    return format.remove(zone).trimmed();
}

// Long dates name the weekday; the long style does not, only the full one.
QString withoutWeekday(const QString &format)
{
    static const QRegularExpression weekday(u"[\\s,]*(?<![a-zA-Z'])d{3,4}(?![a-zA-Z'])[\\s,]*"_s);
    const QRegularExpressionMatch match = weekday.match(format);
    if (!match.hasMatch())
        return format;
    const bool inside = match.capturedStart() > 0 && match.capturedEnd() < format.size();
    QString result = format;
    return result.replace(match.capturedStart(), match.capturedLength(), inside ? u" "_s : QString());
}

QString dateFormat(const QLocale &locale, FieldFormatter::Style style)
{
    const QString longFormat = locale.dateFormat(QLocale::LongFormat);
    switch (style) {
    case FieldFormatter::None:
        return {};
    case FieldFormatter::Short:
        return locale.dateFormat(QLocale::ShortFormat);
    case FieldFormatter::Medium:
        return withoutWeekday(longFormat).replace("MMMM"_L1, "MMM"_L1);
    case FieldFormatter::Long:
        return withoutWeekday(longFormat);
    case FieldFormatter::Full:
        break;
    }
    return longFormat;
}

QString timeText(const QLocale &locale, const QDateTime &at, FieldFormatter::Style style)
{
    const QString longFormat = locale.timeFormat(QLocale::LongFormat);
    switch (style) {
    case FieldFormatter::None:
        return {};
    case FieldFormatter::Short:
        return locale.toString(at, withoutZone(withoutSeconds(locale.timeFormat(QLocale::ShortFormat))));
    case FieldFormatter::Medium:
        return locale.toString(at, withoutZone(longFormat));
    case FieldFormatter::Long:
        return locale.toString(at, longFormat);
    case FieldFormatter::Full:
        break;
    }
    const QString zoneName = at.timeZone().displayName(at, QTimeZone::LongName, locale);
    const QString time = locale.toString(at, withoutZone(longFormat));
    return zoneName.isEmpty() ? time : time + u' ' + zoneName;
}

// Rounds away the noise of binary fractions that a multiplication leaves (0.07 * 100).
double significant(double number)
{
    return QString::number(number, 'g', 12).toDouble();
}

// ---- relative dates ----

enum Unit { Minute, Hour, Day, Week, Month, Year, UnitCount };

constexpr qint64 unitSeconds[UnitCount] = {60, 3600, 86400, 7 * 86400, 30 * 86400, 365 * 86400};

// The phrases of one language: per unit the future in singular and plural, then the past.
struct RelativePhrases
{
    QLocale::Language language;
    // French counts zero as one.
    bool zeroIsSingular;
    const char16_t *now;
    const char16_t *units[UnitCount][4];
};

constexpr RelativePhrases relativePhrases[] = {
    {QLocale::English,
     false, u"now",
     {{u"in %1 minute", u"in %1 minutes", u"%1 minute ago", u"%1 minutes ago"},
      {u"in %1 hour", u"in %1 hours", u"%1 hour ago", u"%1 hours ago"},
      {u"in %1 day", u"in %1 days", u"%1 day ago", u"%1 days ago"},
      {u"in %1 week", u"in %1 weeks", u"%1 week ago", u"%1 weeks ago"},
      {u"in %1 month", u"in %1 months", u"%1 month ago", u"%1 months ago"},
      {u"in %1 year", u"in %1 years", u"%1 year ago", u"%1 years ago"}}                },
    {QLocale::German,
     false, u"jetzt",
     {{u"in %1 Minute", u"in %1 Minuten", u"vor %1 Minute", u"vor %1 Minuten"},
      {u"in %1 Stunde", u"in %1 Stunden", u"vor %1 Stunde", u"vor %1 Stunden"},
      {u"in %1 Tag", u"in %1 Tagen", u"vor %1 Tag", u"vor %1 Tagen"},
      {u"in %1 Woche", u"in %1 Wochen", u"vor %1 Woche", u"vor %1 Wochen"},
      {u"in %1 Monat", u"in %1 Monaten", u"vor %1 Monat", u"vor %1 Monaten"},
      {u"in %1 Jahr", u"in %1 Jahren", u"vor %1 Jahr", u"vor %1 Jahren"}}              },
    {QLocale::French,
     true,  u"maintenant",
     {{u"dans %1 minute", u"dans %1 minutes", u"il y a %1 minute", u"il y a %1 minutes"},
      {u"dans %1 heure", u"dans %1 heures", u"il y a %1 heure", u"il y a %1 heures"},
      {u"dans %1 jour", u"dans %1 jours", u"il y a %1 jour", u"il y a %1 jours"},
      {u"dans %1 semaine", u"dans %1 semaines", u"il y a %1 semaine", u"il y a %1 semaines"},
      {u"dans %1 mois", u"dans %1 mois", u"il y a %1 mois", u"il y a %1 mois"},
      {u"dans %1 an", u"dans %1 ans", u"il y a %1 an", u"il y a %1 ans"}}              },
    {QLocale::Spanish,
     false, u"ahora",
     {{u"dentro de %1 minuto", u"dentro de %1 minutos", u"hace %1 minuto", u"hace %1 minutos"},
      {u"dentro de %1 hora", u"dentro de %1 horas", u"hace %1 hora", u"hace %1 horas"},
      {u"dentro de %1 día", u"dentro de %1 días", u"hace %1 día", u"hace %1 días"},
      {u"dentro de %1 semana", u"dentro de %1 semanas", u"hace %1 semana", u"hace %1 semanas"},
      {u"dentro de %1 mes", u"dentro de %1 meses", u"hace %1 mes", u"hace %1 meses"},
      {u"dentro de %1 año", u"dentro de %1 años", u"hace %1 año", u"hace %1 años"}}},
};

// The C locale reads as English, as its names of months and days do.
const RelativePhrases *phrasesFor(const QLocale &locale)
{
    const QLocale::Language language = locale.language() == QLocale::C ? QLocale::English : locale.language();
    for (const RelativePhrases &phrases : relativePhrases) {
        if (phrases.language == language)
            return &phrases;
    }
    return nullptr;
}

// A date-time written without an offset is a wall time; it is read in the reader's zone.
QDateTime placed(const QDateTime &dateTime, const QTimeZone &zone)
{
    if (dateTime.timeSpec() == Qt::LocalTime && zone.isValid())
        return QDateTime(dateTime.date(), dateTime.time(), zone);
    return dateTime;
}

const QJsonObject &objectOf(const Field &field)
{
    static const QJsonObject empty;
    const FieldPrivate *data = FieldPrivate::get(field);
    return data ? data->obj : empty;
}

// A style present in the field: absent, or of another JSON type, reads as nothing said.
std::optional<FieldFormatter::Style> styleOf(const QJsonObject &obj, QLatin1String key)
{
    const QJsonValue value = obj.value(key);
    if (!value.isString())
        return std::nullopt;
    for (const StyleName &entry : styleNames) {
        if (value.toString() == entry.name)
            return entry.style;
    }
    // An unknown style is still a wish to show that part.
    return FieldFormatter::Short;
}

}

/*!
    \class Ticova::FieldFormatter
    \brief Formats field values as their issuer asked, for the reader's locale and time zone.

    Field::valueDisplayString() has one fixed form for every field. The formatter instead follows
    the keys an issuer writes into a field dictionary, for one QLocale and one QTimeZone:

    - Numbers by `"numberStyle"`: `PKNumberStyleDecimal` (the default) without trailing zeros and
      with the locale's grouping (`12.5`, `1,234.5`); `PKNumberStylePercent` (`0.25` gives `25%`);
      `PKNumberStyleScientific` (`1.25E1`); `PKNumberStyleSpellOut` in words for English and German
      (`forty-two`, `zweiundvierzig`) and as a decimal in other languages.
    - Money, a number with a `"currencyCode"`, in the locale's currency pattern with the currency's
      symbol (`€37.50` in the United States, `37,50 €` in Germany, `$25.00`) and the currency's
      own number of decimals (none for yen, three for Kuwaiti dinars). Where the symbol would read
      as the reader's own money (`$` for Canadian dollars in the United States), the code stands
      instead (`CAD 5.00`).
    - Dates and times by `"dateStyle"` and `"timeStyle"`, each of `PKDateStyleNone`, `Short`,
      `Medium`, `Long` and `Full`, told apart as far as the locale's formats allow: a short date
      is the locale's short form (`3/14/27`), a medium one has the month abbreviated
      (`Mar 14, 2027`), a long one the month in full (`March 14, 2027`) and a full one the weekday
      too. A short time has hours and minutes only (`8:09 AM`), a medium one seconds, a long one
      the zone's abbreviation and a full one its name. Without either style a date-time shows the
      short date and time; with only one of them, only that part.
    - A date-time with an offset is shown in the formatter's time zone, unless the field's
      `"ignoresTimeZone"` is \c true: then it keeps the offset it was written with. One written
      without offset is a wall time and stays as written.
    - `"isRelative"` dates as the time between them and a given moment (`in 3 days`,
      `2 hours ago`), in English, German, French and Spanish; in other languages such a date is
      shown absolutely in its styles.
    - Texts without surrounding blanks; links() finds the web and e-mail addresses, phone numbers,
      street addresses and dates of events in them that `"dataDetectorTypes"` asks for.

    \snippet snippets/gettingstarted.cpp formatter

    A formatter is a small value that copies cheaply; it never changes. The default one takes the
    default QLocale and the system's time zone at the moment it is made. In QML the type is called
    `fieldFormatter`; the card module's `PassDates.formatter` gives the default one.

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `locale` | QLocale | locale() |
    | `timeZoneId` | QString | timeZoneId() |

    format() and links() are invokable.

    \sa \ref formatting
*/

/*!
    \enum FieldFormatter::Style
    \brief The length of a date or time part, from `"dateStyle"` and `"timeStyle"`.
*/
/*! \var FieldFormatter::None
    `"PKDateStyleNone"`: the part is left out. */
/*! \var FieldFormatter::Short
    `"PKDateStyleShort"`: the locale's short date; hours and minutes. */
/*! \var FieldFormatter::Medium
    `"PKDateStyleMedium"`: the month abbreviated; seconds. */
/*! \var FieldFormatter::Long
    `"PKDateStyleLong"`: the month in full; seconds and the zone's abbreviation. */
/*! \var FieldFormatter::Full
    `"PKDateStyleFull"`: with the weekday; seconds and the zone's name. */

/*!
    \enum FieldFormatter::NumberStyle
    \brief How a number without currency is written, from `"numberStyle"`.
*/
/*! \var FieldFormatter::Decimal
    `"PKNumberStyleDecimal"`, and any other or no style. */
/*! \var FieldFormatter::Percent
    `"PKNumberStylePercent"`: the number times 100 with the percent sign. */
/*! \var FieldFormatter::Scientific
    `"PKNumberStyleScientific"`: mantissa and exponent. */
/*! \var FieldFormatter::SpellOut
    `"PKNumberStyleSpellOut"`: in words where the language is known. */

/*!
    Creates a formatter for the default QLocale and the system's time zone, as they are now.
*/
FieldFormatter::FieldFormatter()
    : FieldFormatter(QLocale(), QTimeZone::systemTimeZone())
{
}

/*!
    Creates a formatter for \a locale and \a timeZone; an invalid \a timeZone leaves date-times in
    the offset they were written with.
*/
FieldFormatter::FieldFormatter(const QLocale &locale, const QTimeZone &timeZone)
    : d(std::make_shared<const FieldFormatterPrivate>(FieldFormatterPrivate{locale, timeZone}))
{
}

/*!
    Creates a copy of \a other.
*/
FieldFormatter::FieldFormatter(const FieldFormatter &other) = default;
/*!
    Moves \a other into a new formatter; \a other formats like a default one made now.
*/
FieldFormatter::FieldFormatter(FieldFormatter &&other) noexcept = default;
/*!
    Makes this formatter a copy of \a other and returns it.
*/
FieldFormatter &FieldFormatter::operator=(const FieldFormatter &other) = default;
/*!
    Moves \a other into this formatter and returns it.
*/
FieldFormatter &FieldFormatter::operator=(FieldFormatter &&other) noexcept = default;
/*!
    Destroys the formatter.
*/
FieldFormatter::~FieldFormatter() = default;

/*!
    Returns the locale the formatter writes for.
*/
QLocale FieldFormatter::locale() const
{
    return d ? d->locale : QLocale();
}

/*!
    Returns the time zone date-times are shown in.
*/
QTimeZone FieldFormatter::timeZone() const
{
    return d ? d->timeZone : QTimeZone::systemTimeZone();
}

/*!
    Returns the IANA name of timeZone(), such as `"Europe/Berlin"`; empty for an invalid zone.
*/
QString FieldFormatter::timeZoneId() const
{
    return QString::fromUtf8(timeZone().id());
}

/*!
    Returns the value of \a field formatted as its issuer asked; a relative date is told against
    the current time. Empty when the value is invalid.
*/
QString FieldFormatter::format(const Field &field) const
{
    return format(field, QDateTime::currentDateTimeUtc());
}

/*!
    Returns the value of \a field formatted as its issuer asked, with a relative date told against
    \a now: a number by its currency or number style, a date-time by its date and time styles in
    this formatter's zone (or its own when the field ignores time zones), a text without
    surrounding blanks. Empty when the value is invalid.
*/
QString FieldFormatter::format(const Field &field, const QDateTime &now) const
{
    const QVariant value = field.value();
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime at = value.toDateTime();
        if (isRelative(field) && now.isValid() && phrasesFor(locale()))
            return formatRelative(at, now);
        return formatDateTime(at, dateStyle(field), timeStyle(field), ignoresTimeZone(field));
    }
    case QMetaType::Double: {
        const QString currency = field.currencyCode();
        if (!currency.isEmpty())
            return formatMoney(value.toDouble(), currency);
        return formatNumber(value.toDouble(), numberStyle(field));
    }
    default:
        return value.toString().trimmed();
    }
}

/*!
    Returns the links in the text value of \a field that its `"dataDetectorTypes"` asks for (all
    kinds when it says nothing), with their places in the text format() gives. None for a date, a
    number, or a value with markup (isRichText()), whose links are its own. A calendar event is
    called after the field's label, or when it has none after the pass's description, or else
    after the text.
*/
QList<TextLink> FieldFormatter::links(const Field &field) const
{
    const QVariant value = field.value();
    if (value.typeId() != QMetaType::QString || field.isRichText())
        return {};
    // An event is called after the field, or else after the pass it belongs to.
    QString summary = field.label();
    const FieldPrivate *data = FieldPrivate::get(field);
    if (summary.isEmpty() && data && data->pass)
        summary = data->pass.data()->description();
    return detectLinks(value.toString().trimmed(), dataDetectorTypes(field), {locale(), timeZone(), summary});
}

/*!
    Returns \a number written in \a style for the locale. A spelled-out number that is not whole,
    or too large, or in a language without words here, is written as a decimal.
*/
QString FieldFormatter::formatNumber(double number, NumberStyle style) const
{
    const QLocale loc = locale();
    if (!std::isfinite(number))
        return loc.toString(number);
    switch (style) {
    case Percent:
        return loc.toString(significant(number * 100), 'f', QLocale::FloatingPointShortest) + loc.percent();
    case Scientific: {
        // The shortest form that reads back as the same number, written with the locale's signs.
        const QString plain = QString::number(number, 'e', QLocale::FloatingPointShortest);
        const qsizetype e = plain.indexOf(u'e');
        const double mantissa = plain.left(e).toDouble();
        const int exponent = plain.mid(e + 1).toInt();
        return loc.toString(mantissa, 'f', QLocale::FloatingPointShortest) + loc.exponential() + loc.toString(exponent);
    }
    case SpellOut: {
        const QString words = numberInWords(number, loc.language());
        if (!words.isEmpty())
            return words;
        break;
    }
    case Decimal:
        break;
    }
    return loc.toString(number, 'f', QLocale::FloatingPointShortest);
}

/*!
    Returns \a amount of the currency \a currencyCode (ISO 4217, such as `"EUR"`) in the locale's
    currency pattern, with the currency's symbol and its own number of decimals. The C locale
    writes money as English does (`€37.50`).
*/
QString FieldFormatter::formatMoney(double amount, const QString &currencyCode) const
{
    // The C locale has no currency pattern of its own and would put the sign after the amount
    // ("37.50€"); it reads English everywhere else, so money follows English too.
    const QLocale loc = locale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale();
    const QString symbol = symbolFor(loc, currencyCode);
    const QString text = loc.toCurrencyString(amount, symbol, digitsOf(currencyCode));
    return symbol == currencyCode ? spacedCode(text, symbol) : text;
}

/*!
    Returns \a dateTime with its date in \a dateStyle and its time in \a timeStyle, in this
    formatter's time zone; when \a ignoresTimeZone is \c true, in the offset it was written with.
    A date-time without offset is a wall time and shown as it is. When both styles are None, the
    date is shown short.
*/
QString FieldFormatter::formatDateTime(const QDateTime &dateTime, Style dateStyle, Style timeStyle,
                                       bool ignoresTimeZone) const
{
    if (!dateTime.isValid())
        return {};
    const QTimeZone zone = timeZone();
    QDateTime at = placed(dateTime, zone);
    if (!ignoresTimeZone && zone.isValid())
        at = at.toTimeZone(zone);
    if (dateStyle == None && timeStyle == None)
        dateStyle = Short;
    const QLocale loc = locale();
    const QString date = dateStyle == None ? QString() : loc.toString(at.date(), dateFormat(loc, dateStyle));
    const QString time = timeText(loc, at, timeStyle);
    if (date.isEmpty() || time.isEmpty())
        return date + time;
    return date + u' ' + time;
}

/*!
    Returns how far \a at lies from \a now in the largest whole unit that fits, minutes to years:
    `in 3 days`, `2 hours ago`, `now` within a minute. In a language without these words, \a at
    in the short date and time.
*/
QString FieldFormatter::formatRelative(const QDateTime &at, const QDateTime &now) const
{
    const QLocale loc = locale();
    const RelativePhrases *phrases = phrasesFor(loc);
    const QDateTime when = placed(at, timeZone());
    if (!phrases || !when.isValid() || !now.isValid())
        return formatDateTime(at, Short, Short);
    const qint64 seconds = placed(now, timeZone()).secsTo(when);
    const qint64 distance = std::abs(seconds);
    if (distance < unitSeconds[Minute])
        return QStringView(phrases->now).toString();
    int unit = Year;
    while (unit > Minute && distance < unitSeconds[unit])
        --unit;
    const qint64 count = distance / unitSeconds[unit];
    const bool singular = count == 1 || (count == 0 && phrases->zeroIsSingular);
    const int form = (seconds < 0 ? 2 : 0) + (singular ? 0 : 1);
    return QStringView(phrases->units[unit][form]).toString().arg(loc.toString(count));
}

/*!
    Returns the parts of \a text that are links of the kinds \a types, in the order they appear:
    web addresses (starting with https, http or www) and e-mail addresses for TextLink::Link, phone
    numbers, street addresses, and the dates of events. TextLink::url() says where each leads.

    A date is found as the locale writes it in its long or short form, or with English month
    names ("12 March 2027", "March 12, 2027"), or in ISO 8601 ("2027-03-12"), with or without
    its weekday; a time written right before or after it ("19:30", "7:30 PM", "um 19:30 Uhr"),
    and an end after a dash ("19:30–22:00"), belong to the event. Times are in the formatter's
    time zone unless the text gives an offset. A date without a time is a whole-day event. Years
    are written in full; numbers in web addresses are not dates. The event is called after
    the whole \a text.
*/
QList<TextLink> FieldFormatter::links(const QString &text, TextLink::Types types) const
{
    return detectLinks(text, types, {locale(), timeZone(), text.simplified()});
}

/*!
    Returns the date part that a date-time value of \a field shows: the field's `"dateStyle"`, or
    when it has only a `"timeStyle"`, None; when it has neither, Short. An unknown style reads as
    Short.
*/
FieldFormatter::Style FieldFormatter::dateStyle(const Field &field)
{
    const QJsonObject &obj = objectOf(field);
    const std::optional<Style> date = styleOf(obj, "dateStyle"_L1);
    if (date)
        return *date;
    return styleOf(obj, "timeStyle"_L1) ? None : Short;
}

/*!
    Returns the time part that a date-time value of \a field shows: the field's `"timeStyle"`, or
    when it has only a `"dateStyle"`, None; when it has neither, Short. An unknown style reads as
    Short.
*/
FieldFormatter::Style FieldFormatter::timeStyle(const Field &field)
{
    const QJsonObject &obj = objectOf(field);
    const std::optional<Style> time = styleOf(obj, "timeStyle"_L1);
    if (time)
        return *time;
    return styleOf(obj, "dateStyle"_L1) ? None : Short;
}

/*!
    Returns the field's `"numberStyle"`; Decimal when it has none or an unknown one.
*/
FieldFormatter::NumberStyle FieldFormatter::numberStyle(const Field &field)
{
    const QString name = objectOf(field).value("numberStyle"_L1).toString();
    for (const NumberStyleName &entry : numberStyleNames) {
        if (name == entry.name)
            return entry.style;
    }
    return Decimal;
}

/*!
    Returns \c true when the field's date-time keeps its own offset (`"ignoresTimeZone"`, a JSON
    boolean).
*/
bool FieldFormatter::ignoresTimeZone(const Field &field)
{
    return objectOf(field).value("ignoresTimeZone"_L1).toBool();
}

/*!
    Returns \c true when the field's date-time is shown relative to now (`"isRelative"`, a JSON
    boolean).
*/
bool FieldFormatter::isRelative(const Field &field)
{
    return objectOf(field).value("isRelative"_L1).toBool();
}

/*!
    Returns the kinds of links to find in the field's text (`"dataDetectorTypes"`, an array of
    `PKDataDetectorTypePhoneNumber`, `PKDataDetectorTypeLink`, `PKDataDetectorTypeAddress` and
    `PKDataDetectorTypeCalendarEvent`). All kinds when the field has no such array; none for an
    empty one. Unknown names are skipped.
*/
TextLink::Types FieldFormatter::dataDetectorTypes(const Field &field)
{
    const QJsonValue value = objectOf(field).value("dataDetectorTypes"_L1);
    if (!value.isArray())
        return TextLink::PhoneNumber | TextLink::Link | TextLink::Address | TextLink::CalendarEvent;
    TextLink::Types types;
    for (const QJsonValue entry : value.toArray()) {
        for (const DetectorName &detector : detectorNames) {
            if (entry.toString() == detector.name)
                types |= detector.type;
        }
    }
    return types;
}

}
