// SPDX-License-Identifier: MIT
#include "testpass.h"
#include "testzip.h"

#include <Ticova/fieldformatter.h>
#include <Ticova/pass.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace Ticova;

namespace {

// 3:09 UTC: 4:09 in Berlin in winter time; in New York still the evening before.
const QString departure = u"2027-03-14T08:09:00+05:00"_s;
// The moment relative dates are told against: three days before the departure.
const QDateTime now(QDate(2027, 3, 11), QTime(3, 9), Qt::UTC);

// Builds the JSON of a date field. The styles are inserted last, so a row can add any key, also
// one with a value of the wrong type, and could even replace the two set here.
QJsonObject dated(const QString &value, std::initializer_list<QPair<QString, QJsonValue>> styles)
{
    QJsonObject field{
        {u"key"_s,   u"departs"_s},
        {u"value"_s, value       },
    };
    for (const auto &style : styles)
        field.insert(style.first, style.second);
    return field;
}

// The counterpart of dated() for a field whose value is a JSON number, not a text that looks like
// one.
QJsonObject numbered(double value, std::initializer_list<QPair<QString, QJsonValue>> keys)
{
    QJsonObject field{
        {u"key"_s,   u"amount"_s},
        {u"value"_s, value      },
    };
    for (const auto &key : keys)
        field.insert(key.first, key.second);
    return field;
}

// "type text url" for each link, so that a failure shows all three.
QStringList described(const QList<TextLink> &links)
{
    QStringList result;
    for (const TextLink &link : links) {
        const char *type = QMetaEnum::fromType<TextLink::Type>().valueToKey(link.type());
        // Fully encoded, so that the expected strings show the escapes as they are handed on, such
        // as %20 for a blank and %C3%9F for ß.
        result.append(QLatin1String(type) + u' ' + link.text() + u' ' + link.url().toString(QUrl::FullyEncoded));
    }
    return result;
}

// The lines of the calendar a calendar event's data: URL holds, by name ("DTSTART", or
// "DTSTART;VALUE=DATE" for a whole day), the values of a repeated name joined by "|"; empty when
// the URL holds none.
QMap<QString, QString> calendarLines(const QUrl &url)
{
    // Fully encoded, so that the escapes are all still there and get decoded exactly once, as
    // UTF-8 bytes, further down.
    const QString written = url.toString(QUrl::FullyEncoded);
    const QString prefix = u"data:text/calendar;charset=utf-8,"_s;
    QMap<QString, QString> lines;
    // A link of another kind gives an empty map, whose lookups return empty strings; a test then
    // fails on its comparison.
    if (!written.startsWith(prefix))
        return lines;
    const QString calendar = QString::fromUtf8(QByteArray::fromPercentEncoding(written.mid(prefix.size()).toLatin1()));
    // Folded lines continue after a line break and one blank.
    for (const QString &line : QString(calendar).replace(u"\r\n "_s, QString()).split(u"\r\n"_s)) {
        // Only the first colon separates, so a value may hold further ones. Parameters stay part
        // of the name, as in "DTSTART;VALUE=DATE". Lines without a name, such as the empty one
        // after the last line break, are dropped.
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0) {
            const QString name = line.left(colon);
            // Repeated names are joined in the order they appear, so BEGIN reads
            // "VCALENDAR|VEVENT" and shows the nesting too.
            lines.insert(name, lines.contains(name) ? lines.value(name) + u'|' + line.mid(colon + 1) : line.mid(colon + 1));
        }
    }
    return lines;
}

// Asks for calendar events alone, so that phone numbers or addresses in the same text do not get
// into the result.
QJsonObject eventField(const QString &text, const QString &label = {})
{
    QJsonObject json{
        {u"key"_s,               u"doors"_s                                         },
        {u"value"_s,             text                                               },
        {u"dataDetectorTypes"_s, QJsonArray{u"PKDataDetectorTypeCalendarEvent"_s}},
    };
    // Without a label the key is left out altogether, so that the event has to take its name from
    // somewhere else; namesEvents() depends on this.
    if (!label.isEmpty())
        json.insert(u"label"_s, label);
    return json;
}

}

// Checks FieldFormatter on fields built from plain JSON. Locale and time zone go into the
// formatter, and the moment for relative dates is passed to format(), so the expected texts depend
// neither on the machine's settings nor on the clock. The rows of each _data() function are run
// one by one through the function of the same name.
class TestFormatter : public QObject
{
    Q_OBJECT

    Pass m_pass{Pass::Generic}; // no catalogue: every text reads as it stands

private Q_SLOTS:
    void formatsAsTheIssuerAsked_data()
    {
        // The field is passed as raw JSON, not as a finished Field, so that a row can also hold
        // keys with values of the wrong type.
        QTest::addColumn<QJsonObject>("field");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("expected");

        const QByteArray berlin = "Europe/Berlin";
        const QByteArray utc = "UTC";
        const auto percent = QPair<QString, QJsonValue>(u"numberStyle"_s, u"PKNumberStylePercent"_s);
        const auto spellOut = QPair<QString, QJsonValue>(u"numberStyle"_s, u"PKNumberStyleSpellOut"_s);
        const auto scientific = QPair<QString, QJsonValue>(u"numberStyle"_s, u"PKNumberStyleScientific"_s);

        // Numbers, which the fixed display string writes with six decimals.
        for (const auto &[locale, text] : {
                 std::pair(u"C"_s, u"25%"_s), {u"en_US"_s, u"25%"_s},
                   {u"de_DE"_s, u"25%"_s}
        })
            QTest::addRow("0.25 percent, %ls", qUtf16Printable(locale))
                << numbered(0.25, {percent}) << locale << utc << text;
        // In binary 0.07 times 100 gives 7.000000000000001; the reader must see 7%.
        QTest::newRow("percent without binary noise") << numbered(0.07, {percent}) << u"en_US"_s << utc << u"7%"_s;
        QTest::newRow("12.5 without style, C") << numbered(12.5, {}) << u"C"_s << utc << u"12.5"_s;
        QTest::newRow("12.5 without style, de_DE") << numbered(12.5, {}) << u"de_DE"_s << utc << u"12,5"_s;
        // Without a style a number gets the separators of the locale and only the decimals it has:
        // 1234.5 is "1,234.5" here and "1.234,5" in German.
        QTest::newRow("decimal groups, en_US") << numbered(1234.5, {}) << u"en_US"_s << utc << u"1,234.5"_s;
        QTest::newRow("decimal groups, de_DE") << numbered(1234.5, {}) << u"de_DE"_s << utc << u"1.234,5"_s;
        // 12.5 is 1.25 times ten to the power of 1. The German row below has a negative exponent
        // and its own decimal comma: 0.025 is 2,5 times ten to the power of -2.
        QTest::newRow("scientific, en_US") << numbered(12.5, {scientific}) << u"en_US"_s << utc << u"1.25E1"_s;
        QTest::newRow("scientific, de_DE") << numbered(0.025, {scientific}) << u"de_DE"_s << utc << u"2,5E-2"_s;
        // The C locale is read as English, so it has number words as well.
        QTest::newRow("42 spelled out, C") << numbered(42, {spellOut}) << u"C"_s << utc << u"forty-two"_s;
        QTest::newRow("42 spelled out, en_US") << numbered(42, {spellOut}) << u"en_US"_s << utc << u"forty-two"_s;
        QTest::newRow("42 spelled out, de_DE") << numbered(42, {spellOut}) << u"de_DE"_s << utc << u"zweiundvierzig"_s;
        QTest::newRow("121 spelled out, en_US")
            << numbered(121, {spellOut}) << u"en_US"_s << utc << u"one hundred twenty-one"_s;
        // The German one takes three forms in a single number: "eine" before Million, "ein" inside
        // the 101 thousands, and "eins" at the very end.
        QTest::newRow("a German one inside a compound")
            << numbered(1'101'001, {spellOut}) << u"de_DE"_s << utc << u"eine Million einhunderteintausendeins"_s;
        QTest::newRow("a negative spelled out") << numbered(-3, {spellOut}) << u"en_US"_s << utc << u"minus three"_s;
        // Words exist for whole numbers only. A fraction falls back to the plain form, as does a
        // language without words in the next row.
        QTest::newRow("a fraction is not spelled out") << numbered(2.5, {spellOut}) << u"en_US"_s << utc << u"2.5"_s;
        QTest::newRow("no words in French") << numbered(42, {spellOut}) << u"fr_FR"_s << utc << u"42"_s;
        // The style must be a text. The number 1 is ignored, so 0.25 stays as it is and does not
        // become 25%.
        QTest::newRow("a style of the wrong type") << numbered(0.25,
                                                               {
                                                                   {u"numberStyle"_s, 1}
        })
                                                   << u"en_US"_s << utc << u"0.25"_s;

        // Money with the currency's symbol and its own decimals; the style does not apply.
        const auto euro = QPair<QString, QJsonValue>(u"currencyCode"_s, u"EUR"_s);
        // The percent style is given along with the currency and must lose: the result is €37.50,
        // not 3,750%.
        QTest::newRow("euros, en_US") << numbered(37.5, {euro, percent}) << u"en_US"_s << utc << u"€37.50"_s;
        QTest::newRow("euros, C") << numbered(37.5, {euro}) << u"C"_s << utc << u"€37.50"_s;
        // German puts the symbol after the amount, joined by a no-break space (U+00A0), which
        // looks like a blank in a failure message but does not compare equal to one.
        QTest::newRow("euros, de_DE") << numbered(37.5, {euro}) << u"de_DE"_s << utc << u"37,50\u00a0€"_s;
        QTest::newRow("dollars, en_US") << numbered(25,
                                                    {
                                                        {u"currencyCode"_s, u"USD"_s}
        })
                                        << u"en_US"_s << utc << u"$25.00"_s;
        QTest::newRow("dollars, de_DE") << numbered(25,
                                                    {
                                                        {u"currencyCode"_s, u"USD"_s}
        })
                                        << u"de_DE"_s << utc << u"25,00\u00a0$"_s;
        // The currency sets the decimals: none for yen, three for dinars below, where 1.5 becomes
        // 1.500. The yen sign expected here is the full-width one, a different character from
        // U+00A5.
        QTest::newRow("yen have no decimals") << numbered(1500,
                                                          {
                                                              {u"currencyCode"_s, u"JPY"_s}
        })
                                              << u"en_US"_s << utc << u"￥1,500"_s;
        QTest::newRow("dinars have three") << numbered(1.5,
                                                       {
                                                           {u"currencyCode"_s, u"KWD"_s}
        })
                                           << u"en_US"_s << utc << u"KWD\u00a01.500"_s;
        // A bare $ would read as US dollars in this locale, so the code stands in front of the
        // amount, as it does for the dinars, which have no symbol here.
        QTest::newRow("another dollar is not the reader's") << numbered(5,
                                                                        {
                                                                            {u"currencyCode"_s, u"CAD"_s}
        })
                                                            << u"en_US"_s << utc << u"CAD\u00a05.00"_s;

        // Times in the reader's zone unless the field keeps its own; seconds only where asked.
        const auto timeOnly = [](const QString &style) {
            // The date style is set to None explicitly, so the date must vanish and the time stand
            // alone.
            return dated(departure,
                         {
                             {u"dateStyle"_s, u"PKDateStyleNone"_s},
                             {u"timeStyle"_s, style               }
            });
        };
        // 08:09 at +05:00 is 03:09 UTC, and Berlin is one hour ahead of that in winter: 04:09.
        QTest::newRow("short time in Berlin, C") << timeOnly(u"PKDateStyleShort"_s) << u"C"_s << berlin << u"04:09"_s;
        QTest::newRow("short time in Berlin, en_US")
            << timeOnly(u"PKDateStyleShort"_s) << u"en_US"_s << berlin << u"4:09 AM"_s;
        QTest::newRow("short time in Berlin, de_DE")
            << timeOnly(u"PKDateStyleShort"_s) << u"de_DE"_s << berlin << u"04:09"_s;
        // This object is changed between the rows. Each row has its own copy by then, so the later
        // change does not reach the earlier ones.
        QJsonObject ownZone = timeOnly(u"PKDateStyleShort"_s);
        ownZone.insert(u"ignoresTimeZone"_s, true);
        QTest::newRow("ignoresTimeZone keeps the written time, C") << ownZone << u"C"_s << berlin << u"08:09"_s;
        QTest::newRow("ignoresTimeZone keeps the written time, en_US")
            << ownZone << u"en_US"_s << berlin << u"8:09 AM"_s;
        // Replaces the boolean by a text. That counts as no value at all, so the time moves to the
        // reader's zone again: 04:09 in place of 08:09.
        ownZone.insert(u"ignoresTimeZone"_s, u"true"_s);
        QTest::newRow("ignoresTimeZone as a text is absent") << ownZone << u"de_DE"_s << berlin << u"04:09"_s;
        // Each longer style adds something: medium the seconds, long the short name of the zone,
        // full its name in the reader's language.
        QTest::newRow("medium time has seconds")
            << timeOnly(u"PKDateStyleMedium"_s) << u"en_US"_s << berlin << u"4:09:00 AM"_s;
        QTest::newRow("long time names the zone, en_US")
            << timeOnly(u"PKDateStyleLong"_s) << u"en_US"_s << berlin << u"4:09:00 AM CET"_s;
        QTest::newRow("long time names the zone, de_DE")
            << timeOnly(u"PKDateStyleLong"_s) << u"de_DE"_s << berlin << u"04:09:00 CET"_s;
        QTest::newRow("full time spells the zone, de_DE")
            << timeOnly(u"PKDateStyleFull"_s) << u"de_DE"_s << berlin << u"04:09:00 Mitteleuropäische Normalzeit"_s;
        // Without an offset there is nothing to convert from, so 08:09 stays 08:09 for a reader in
        // Berlin. As only a time style is given, no date is shown.
        QTest::newRow("a time written without offset stays") << dated(u"2027-03-14T08:09"_s,
                                                                      {
                                                                          {u"timeStyle"_s, u"PKDateStyleShort"_s}
        })
                                                             << u"C"_s << berlin << u"08:09"_s;

        // The four date styles, as far as each locale tells them apart.
        const auto dateOnly = [](const QString &style) {
            // The mirror image of timeOnly: the time is switched off, and only the date style
            // varies.
            return dated(departure,
                         {
                             {u"dateStyle"_s, style               },
                             {u"timeStyle"_s, u"PKDateStyleNone"_s}
            });
        };
        // Some neighbours are equal on purpose: the C locale writes Short and Medium alike, German
        // Medium and Long. American English has four different forms.
        const struct
        {
            const char *style;
            QString c, us, de;
        } dateRows[] = {
            {"Short",  u"14 Mar 2027"_s,           u"3/14/27"_s,                u"14.03.27"_s               },
            {"Medium", u"14 Mar 2027"_s,           u"Mar 14, 2027"_s,           u"14. März 2027"_s         },
            {"Long",   u"14 March 2027"_s,         u"March 14, 2027"_s,         u"14. März 2027"_s         },
            {"Full",   u"Sunday, 14 March 2027"_s, u"Sunday, March 14, 2027"_s, u"Sonntag, 14. März 2027"_s},
        };
        // Twelve rows in all, each style in three locales. They use UTC, where the departure at
        // 03:09 still falls on 14 March.
        for (const auto &row : dateRows) {
            const QJsonObject field = dateOnly(u"PKDateStyle"_s + QLatin1String(row.style));
            QTest::addRow("%s date, C", row.style) << field << u"C"_s << utc << row.c;
            QTest::addRow("%s date, en_US", row.style) << field << u"en_US"_s << utc << row.us;
            QTest::addRow("%s date, de_DE", row.style) << field << u"de_DE"_s << utc << row.de;
        }
        // New York is five hours behind UTC at that moment, so 03:09 on the 14th is 22:09 on the
        // 13th. Date and time must be converted together, or the day would be wrong.
        QTest::newRow("the reader's zone moves the day")
            << dated(departure,
                     {
                         {u"dateStyle"_s, u"PKDateStyleShort"_s},
                         {u"timeStyle"_s, u"PKDateStyleShort"_s}
        })
            << u"en_US"_s << QByteArray("America/New_York") << u"3/13/27 10:09 PM"_s;
        // With neither style given both parts appear, in their short form. As soon as one of them
        // is given, the other part is left out, as the next row shows.
        QTest::newRow("no styles: short date and time")
            << dated(departure, {}) << u"de_DE"_s << berlin << u"14.03.27 04:09"_s;
        QTest::newRow("only a date style: the date") << dated(departure,
                                                              {
                                                                  {u"dateStyle"_s, u"PKDateStyleLong"_s}
        })
                                                     << u"en_US"_s << berlin << u"March 14, 2027"_s;

        // Relative dates against the fixed moment; a wrong JSON type reads as absent.
        const auto relative = QPair<QString, QJsonValue>(u"isRelative"_s, true);
        QTest::newRow("in 3 days, C") << dated(departure, {relative}) << u"C"_s << berlin << u"in 3 days"_s;
        QTest::newRow("in 3 days, en_US") << dated(departure, {relative}) << u"en_US"_s << berlin << u"in 3 days"_s;
        QTest::newRow("in 3 days, de_DE") << dated(departure, {relative}) << u"de_DE"_s << berlin << u"in 3 Tagen"_s;
        // From 01:00 to 03:09 are 2 hours and 9 minutes; the minutes are dropped. In the next row
        // 03:09 at +01:00 is 02:09 UTC, exactly one hour before, which needs the singular.
        QTest::newRow("2 hours ago, en_US")
            << dated(u"2027-03-11T01:00:00Z"_s, {relative}) << u"en_US"_s << utc << u"2 hours ago"_s;
        QTest::newRow("1 hour ago, de_DE")
            << dated(u"2027-03-11T03:09:00+01:00"_s, {relative}) << u"de_DE"_s << utc << u"vor 1 Stunde"_s;
        // For a language without relative words the field falls back to its ordinary date and time
        // styles, just as if isRelative were not set.
        QTest::newRow("no relative words in Japanese: the date in its styles")
            << dated(departure,
                     {
                         relative, {u"dateStyle"_s, u"PKDateStyleShort"_s},
                          {u"timeStyle"_s, u"PKDateStyleShort"_s}
        })
            << u"ja_JP"_s << berlin << u"2027/03/14 4:09"_s;
        // The value lies 30 seconds ahead of the fixed moment; below a minute, no count is given.
        QTest::newRow("within a minute") << dated(u"2027-03-11T03:09:30Z"_s, {relative}) << u"en_US"_s << utc
                                         << u"now"_s;
        QTest::newRow("isRelative as a text is absent")
            << dated(departure,
                     {
                         {u"isRelative"_s, u"true"_s            },
                         {u"timeStyle"_s,  u"PKDateStyleShort"_s}
        })
            << u"en_US"_s << berlin << u"4:09 AM"_s;

        QTest::newRow("a text loses its blanks")
            << QJsonObject{{u"value"_s, u"  Gate B12 "_s}} << u"de_DE"_s << berlin << u"Gate B12"_s;
    }

    void formatsAsTheIssuerAsked()
    {
        QFETCH(QJsonObject, field);
        QFETCH(QString, locale);
        QFETCH(QByteArray, zone);
        QFETCH(QString, expected);

        // QTimeZone is invalid for a name the system does not know. Checking first tells a lack of
        // time zone data apart from a wrong format.
        const QTimeZone timeZone(zone);
        QVERIFY(timeZone.isValid());
        const FieldFormatter formatter(QLocale(locale), timeZone);
        QCOMPARE(formatter.format(Field(field, &m_pass), now), expected);
    }

    void keepsTheFixedDisplayString()
    {
        // The formatter is an addition: the field's own display string stays as it was.
        QLocale::setDefault(QLocale::c());
        // The same field goes through both ways: valueDisplayString() ignores the style and writes
        // six decimals, while the formatter turns 12.5 into 1250%, without grouping in the C
        // locale.
        const Field field(numbered(12.5,
                                   {
                                       {u"numberStyle"_s, u"PKNumberStylePercent"_s}
        }),
                          &m_pass);
        QCOMPARE(field.valueDisplayString(), u"12.500000"_s);
        QCOMPARE(FieldFormatter(QLocale::c(), QTimeZone::utc()).format(field, now), u"1250%"_s);
    }

    void findsLinks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonValue>("detectors");
        QTest::addColumn<QStringList>("expected");

        // An undefined value stands for a field that does not name any detectors; findsLinks()
        // then leaves the key out.
        const QJsonValue all = QJsonValue::Undefined;
        // The shown text keeps its blanks while the tel: address drops them. The full stop that
        // ends the sentence does not belong to the web address, but the query with its & does.
        QTest::newRow("web address and phone number")
            << u"Call +49 30 1234567 or see https://example.com/help?q=1&x=2."_s << all
            << QStringList{u"PhoneNumber +49 30 1234567 tel:+49301234567"_s,
                           u"Link https://example.com/help?q=1&x=2 https://example.com/help?q=1&x=2"_s};
        QTest::newRow("www and e-mail") << u"Tickets: www.example.org, help: help@example.org"_s << all
                                        << QStringList{u"Link www.example.org https://www.example.org"_s,
                                                       u"Link help@example.org mailto:help@example.org"_s};
        // The link covers street, number, postcode and town, but neither the name of the venue
        // before them nor the sentence after. The map address carries that same text as an encoded
        // search.
        QTest::newRow("European street with postcode and town")
            << u"Kesselhaus, Knaackstraße 97, 10435 Berlin. Doors at 7."_s << all
            << QStringList{
                   u"Address Knaackstraße 97, 10435 Berlin geo:0,0?q=Knaackstra%C3%9Fe%2097,%2010435%20Berlin"_s};
        QTest::newRow("English street with town and state")
            << u"Venue: 1 Infinite Loop, Cupertino, CA 95014"_s << all
            << QStringList{
                   u"Address 1 Infinite Loop, Cupertino, CA 95014 geo:0,0?q=1%20Infinite%20Loop,%20Cupertino,%20CA%2095014"_s};
        // Everything but calendar events: the text of the next row holds real dates, which would
        // otherwise be found as events.
        const QJsonValue notEvents(QJsonArray{u"PKDataDetectorTypePhoneNumber"_s, u"PKDataDetectorTypeLink"_s,
                                              u"PKDataDetectorTypeAddress"_s});
        QTest::newRow("dates and codes are no phone numbers")
            << u"Valid 2027-03-14 to 14.03.2028, booking 123456, row 12 seat 14, season 2026-2027"_s << notEvents
            << QStringList{};

        // Both are groups of digits of similar length. The card number starts with neither a plus
        // nor a zero, the hotline with a zero.
        QTest::newRow("a card number is no phone number")
            << u"Card 6620 1187 0093, hotline 0800 1187 009"_s << all
            << QStringList{u"PhoneNumber 0800 1187 009 tel:08001187009"_s};
        // These look like a street with a house number, since "-platz" also ends the names of
        // squares. With a postcode and a town behind it, as in the next row, such a name does
        // count.
        QTest::newRow("seats and seasons are no streets")
            << u"Sitzplatz 12, Stellplatz 3, Spring 2027"_s << all << QStringList{};
        QTest::newRow("a square with its postcode is one")
            << u"Am Marktplatz 3, 78462 Konstanz"_s << all
            << QStringList{
                   u"Address Am Marktplatz 3, 78462 Konstanz geo:0,0?q=Am%20Marktplatz%203,%2078462%20Konstanz"_s};
        QTest::newRow("only the kinds the field asks for")
            << u"Call 030 1234567 or see https://example.com"_s << QJsonValue(QJsonArray{u"PKDataDetectorTypeLink"_s})
            << QStringList{u"Link https://example.com https://example.com"_s};
        // An empty list is a choice and switches all detection off. A missing list, or one of the
        // wrong type as in the next row, leaves every kind on.
        QTest::newRow("an empty list finds nothing")
            << u"Call 030 1234567 or see https://example.com"_s << QJsonValue(QJsonArray{}) << QStringList{};
        QTest::newRow("a list of the wrong type finds all")
            << u"Call 030 1234567"_s << QJsonValue(u"PKDataDetectorTypeLink"_s)
            << QStringList{u"PhoneNumber 030 1234567 tel:0301234567"_s};
        // Neither scheme may turn into a link, not even with every kind switched on.
        QTest::newRow("no script addresses")
            << u"Open javascript:alert(1) or file:///etc/passwd"_s << all << QStringList{};
    }

    void findsLinks()
    {
        QFETCH(QString, text);
        QFETCH(QJsonValue, detectors);
        QFETCH(QStringList, expected);

        QJsonObject json{
            {u"key"_s,   u"info"_s},
            {u"value"_s, text     }
        };
        if (!detectors.isUndefined())
            json.insert(u"dataDetectorTypes"_s, detectors);
        const Field field(json, &m_pass);
        const FieldFormatter formatter(QLocale::c(), QTimeZone::utc());
        const QList<TextLink> links = formatter.links(field);
        QCOMPARE(described(links), expected);
        // Each link names the part of the formatted text it covers.
        const QString shown = formatter.format(field, now);
        // The positions count in the text that format() returns, not in the raw value, so anyone
        // marking links must use them on that string.
        for (const TextLink &link : links)
            QCOMPARE(shown.mid(link.start(), link.length()), link.text());
    }

    void findsCalendarEvents_data()
    {
        // "found" is the part of the text the link covers. "start" and "end" are as iCalendar
        // writes them: eight digits for a whole day, otherwise a time in UTC. An empty end means
        // that the event must not have one.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");

        // Berlin keeps winter time until the end of March 2027: 19:30 there is 18:30 UTC.
        QTest::newRow("time before an English date, en_GB")
            << u"Doors open 19:30, 12 March 2027"_s << u"en_GB"_s << u"19:30, 12 March 2027"_s
            << u"20270312T183000Z"_s << QString();
        QTest::newRow("ISO date and time, de_DE") << u"Einlass 2027-03-12 19:30"_s << u"de_DE"_s
                                                  << u"2027-03-12 19:30"_s << u"20270312T183000Z"_s << QString();
        // "um" and "Uhr" belong to the link. "Beginn 20 Uhr" is a second time and not the end of a
        // range, so the event has no end.
        QTest::newRow("German numeric date, de_DE")
            << u"Einlass 12.03.2027 um 19:30 Uhr, Beginn 20 Uhr"_s << u"de_DE"_s << u"12.03.2027 um 19:30 Uhr"_s
            << u"20270312T183000Z"_s << QString();
        QTest::newRow("American date and time, en_US") << u"March 12, 2027 at 7:30 PM"_s << u"en_US"_s
                                                       << u"March 12, 2027 at 7:30 PM"_s << u"20270312T183000Z"_s
                                                       << QString();
        // In September Berlin has summer time, two hours ahead of UTC, so 7 PM becomes 17:00 and
        // not 18:00.
        QTest::newRow("abbreviated month, en_US") << u"Doors Sep 09, 2027 7:00 PM"_s << u"en_US"_s
                                                  << u"Sep 09, 2027 7:00 PM"_s << u"20270909T170000Z"_s << QString();
        // English month names are understood in a German locale too. The end of a whole-day event
        // is exclusive in iCalendar, so one day on the 12th ends on the 13th.
        QTest::newRow("abbreviated English month, de_DE") << u"Einlass 12 Mar 2027"_s << u"de_DE"_s
                                                          << u"12 Mar 2027"_s << u"20270312"_s << u"20270313"_s;
        // The same text in two locales: 3/12 is 12 March for an American reader and 3 December for
        // a British one in the next row.
        QTest::newRow("month first in America, en_US") << u"Show 3/12/2027 7:30 p.m."_s << u"en_US"_s
                                                       << u"3/12/2027 7:30 p.m."_s << u"20270312T183000Z"_s << QString();
        QTest::newRow("day first in Britain, en_GB") << u"Show 3/12/2027 7:30 p.m."_s << u"en_GB"_s
                                                     << u"3/12/2027 7:30 p.m."_s << u"20271203T183000Z"_s << QString();
        QTest::newRow("range, de_DE") << u"Am 12. März 2027, 19:30–22:00"_s << u"de_DE"_s
                                      << u"12. März 2027, 19:30–22:00"_s << u"20270312T183000Z"_s
                                      << u"20270312T210000Z"_s;
        // 2 AM lies before 10 PM, so the end belongs to the next day: 02:00 in Berlin on the 13th,
        // which is 01:00 UTC.
        QTest::newRow("past midnight, en_US") << u"Party March 12, 2027 from 10 PM to 2 AM"_s << u"en_US"_s
                                              << u"March 12, 2027 from 10 PM to 2 AM"_s << u"20270312T210000Z"_s
                                              << u"20270313T010000Z"_s;
        QTest::newRow("French, fr_FR") << u"Concert le 12 mars 2027 à 19h30"_s << u"fr_FR"_s
                                       << u"12 mars 2027 à 19h30"_s << u"20270312T183000Z"_s << QString();
        QTest::newRow("Japanese, ja_JP") << u"開演 2027年3月12日 19:30"_s << u"ja_JP"_s
                                         << u"2027年3月12日 19:30"_s << u"20270312T183000Z"_s << QString();
        // An offset in the text takes precedence over the reader's zone: 19:30 at -05:00 is 00:30
        // UTC on the following day.
        QTest::newRow("written offset, en_US") << u"Start: 2027-03-12T19:30:00-05:00"_s << u"en_US"_s
                                               << u"2027-03-12T19:30:00-05:00"_s << u"20270313T003000Z"_s
                                               << QString();
        // A day without a time is the whole day, wherever one is.
        QTest::newRow("English date alone in German") << u"Konzert am 12 March 2027."_s << u"de_DE"_s
                                                      << u"12 March 2027"_s << u"20270312"_s << u"20270313"_s;
        // The weekday is covered by the link as well, together with the comma after it; it fits
        // the date, as 12 March 2027 is a Friday.
        QTest::newRow("with its weekday, de_DE") << u"Freitag, 12. März 2027"_s << u"de_DE"_s
                                                 << u"Freitag, 12. März 2027"_s << u"20270312"_s << u"20270313"_s;
        QTest::newRow("with its weekday, en_US") << u"On Friday, March 12, 2027"_s << u"en_US"_s
                                                 << u"Friday, March 12, 2027"_s << u"20270312"_s << u"20270313"_s;
    }

    void findsCalendarEvents()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(QString, found);
        QFETCH(QString, start);
        QFETCH(QString, end);

        const FieldFormatter formatter{QLocale(locale), QTimeZone("Europe/Berlin")};
        const QList<TextLink> links = formatter.links(Field(eventField(text), &m_pass));
        // Exactly one link is expected, and this check also guards constFirst() below, which must
        // not be called on an empty list.
        QCOMPARE(described(links).size(), 1);
        const TextLink &link = links.constFirst();
        QCOMPARE(link.type(), TextLink::CalendarEvent);
        QCOMPARE(link.text(), found);
        // The texts have no blanks at either end, so formatting leaves them alone and the
        // positions fit the raw text as well.
        QCOMPARE(text.mid(link.start(), link.length()), found);

        const QMap<QString, QString> calendar = calendarLines(link.url());
        // The length tells the two forms apart: "20270312" has 8 characters, "20270312T183000Z"
        // has 16. A whole day is written under a name with a VALUE=DATE parameter.
        const bool wholeDay = start.size() == 8;
        QCOMPARE(calendar.value(wholeDay ? u"DTSTART;VALUE=DATE"_s : u"DTSTART"_s), start);
        // A missing line reads as an empty string, so a row with an empty end checks that no end
        // was written.
        QCOMPARE(calendar.value(wholeDay ? u"DTEND;VALUE=DATE"_s : u"DTEND"_s), end);
        QCOMPARE(calendar.value(u"BEGIN"_s), u"VCALENDAR|VEVENT"_s);
        QCOMPARE(calendar.value(u"END"_s), u"VEVENT|VCALENDAR"_s);
        // iCalendar requires both of these in every event. They are checked for being there, not
        // for what they hold.
        QVERIFY(!calendar.value(u"UID"_s).isEmpty());
        QVERIFY(!calendar.value(u"DTSTAMP"_s).isEmpty());
    }

    void findsNoFalseEvents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");

        // Each text has pieces of a date without being one: 2027 as a flight number, 12 as a row
        // of seats, and a time that has no day to go with it.
        QTest::newRow("flight, seat and gate") << u"Flight LH 2027, seat 12A, gate B 19, boards 19:30"_s << u"en_US"_s;
        // 2027.50 is an amount, and 12.03 lacks its year; a day and month alone are not enough.
        QTest::newRow("a price") << u"Total 2027.50 EUR, paid 12.03"_s << u"de_DE"_s;
        QTest::newRow("a card number") << u"Card 4111 2027 0093 1234"_s << u"en_US"_s;
        QTest::newRow("a phone number") << u"Call +49 30 2027 1930 or 030 12 03 2027"_s << u"de_DE"_s;
        QTest::newRow("a time without a date") << u"Doors open 19:30, show at 8 PM"_s << u"en_GB"_s;
        QTest::newRow("a season and a copyright") << u"Spring 2027, season 2026-2027, © 2027 Lumbra"_s << u"en_GB"_s;
        // Written like a date, but February has no 31st day. It must be dropped, not moved on into
        // March.
        QTest::newRow("no such day") << u"Am 31.02.2027"_s << u"de_DE"_s;
        // Both contain 12.03.2027, once with another digit behind it and once with "1." in front.
        // A date only counts when it is not a piece of something longer.
        QTest::newRow("a longer number") << u"Booking 12.03.20271, ref 1.12.03.2027"_s << u"de_DE"_s;
        QTest::newRow("dates in web addresses")
            << u"See https://example.com/events/2027-03-12/19:30 or www.example.com/12-March-2027"_s << u"en_GB"_s;
        QTest::newRow("a date in an e-mail address") << u"Write to 2027-03-12@example.com"_s << u"en_GB"_s;
        // With slashes the order of day and month depends on the country, so in a German locale
        // this is not read as a date at all, though English month names are.
        QTest::newRow("numeric English dates need the locale") << u"Show 3/12/2027"_s << u"de_DE"_s;
    }

    void findsNoFalseEvents()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);

        const FieldFormatter formatter{QLocale(locale), QTimeZone("Europe/Berlin")};
        // Comparing the described links, and not just their count, makes a failure show what was
        // wrongly found.
        QCOMPARE(described(formatter.links(Field(eventField(text), &m_pass))), QStringList());
    }

    void eventsKeepOtherLinks()
    {
        // The date and its time are one event, not a phone number; the web address stays a link.
        const FieldFormatter formatter{QLocale(u"en_GB"_s), QTimeZone::utc()};
        // The date occurs twice: once as text, where it becomes an event, and once inside the web
        // address, which must stay one link.
        const QString text = u"Call 030 1234567 before 2027-03-12 19:30, see https://example.com/2027-03-12"_s;
        QStringList kinds;
        // ~0 sets every flag, so all kinds of links compete for the same text. This overload takes
        // a plain text and the kinds directly, without a field.
        for (const TextLink &link : formatter.links(text, TextLink::Types(~0)))
            kinds.append(QLatin1String(QMetaEnum::fromType<TextLink::Type>().valueToKey(link.type())) + u' ' + link.text());
        QCOMPARE(kinds, (QStringList{u"PhoneNumber 030 1234567"_s, u"CalendarEvent 2027-03-12 19:30"_s,
                                     u"Link https://example.com/2027-03-12"_s}));
    }

    void namesEvents()
    {
        const FieldFormatter formatter{QLocale(u"en_GB"_s), QTimeZone::utc()};
        const QString text = u"Doors 12 March 2027, 19:30"_s;
        // Returns "no link" unless there is exactly one, so that a missing event cannot be
        // mistaken for one without a name. calendarLines() joins folded lines but does not remove
        // the escapes, which is why the expected names below contain backslashes.
        const auto summary = [&](const Field &field) {
            const QList<TextLink> links = formatter.links(field);
            return links.size() == 1 ? calendarLines(links.constFirst().url()).value(u"SUMMARY"_s) : u"no link"_s;
        };
        // Separators of iCalendar values are escaped in the name.
        QCOMPARE(summary(Field(eventField(text, u"Doors, bar; cloakroom"_s), &m_pass)), u"Doors\\, bar\\; cloakroom"_s);
        // Long lines are folded after 75 octets, never inside a character.
        const QString longLabel = u"Einlass für die Sommernacht der Lieder – Bühne am Fluss – Türöffnung"_s;
        // The label comes back whole once the folded lines are joined, so folding neither loses
        // nor adds a character.
        QCOMPARE(summary(Field(eventField(text, longLabel), &m_pass)), longLabel);
        const QList<TextLink> folded = formatter.links(Field(eventField(text, longLabel), &m_pass));
        QCOMPARE(folded.size(), 1);
        const QString url = folded.constFirst().url().toString(QUrl::FullyEncoded);
        // Decoded by hand, since calendarLines() would join the very lines to be measured. The
        // first comma ends the header of the data: URL; later ones belong to the calendar.
        const QByteArray calendar = QByteArray::fromPercentEncoding(url.mid(url.indexOf(u',') + 1).toLatin1());
        for (const QByteArray &line : calendar.split('\n')) {
            QVERIFY2(line.size() <= 76, line.constData()); // 75 octets and the CR
            // A fold inside a character such as ü would leave half of its bytes on each line.
            // Those decode to a replacement character, which does not turn back into the same
            // bytes.
            QVERIFY2(QString::fromUtf8(line).toUtf8() == line, line.constData());
        }
        // Without a label the event takes the description of the pass. The pass is kept in a
        // variable because the field only gets a pointer to it.
        const std::unique_ptr<Pass> concert = passWith("\"description\": \"Spring Concert\"");
        QVERIFY(concert);
        QCOMPARE(summary(Field(eventField(text), concert.get())), u"Spring Concert"_s);
        // The last resort, with neither a label nor a description: the text of the field itself,
        // its comma escaped.
        QCOMPARE(summary(Field(eventField(text), &m_pass)), u"Doors 12 March 2027\\, 19:30"_s);
    }

    void marksNoLinksInMarkupNumbersOrDates()
    {
        const FieldFormatter formatter(QLocale::c(), QTimeZone::utc());
        // The address stands both in the tag and between the tags, and neither may be marked.
        const QJsonObject markup{
            {u"value"_s, u"<a href=\"https://example.com\">https://example.com</a>"_s}
        };
        QVERIFY(formatter.links(Field(markup, &m_pass)).isEmpty());
        // Ten digits in a row could pass for a phone number, but the value is a JSON number.
        // Likewise the date field below is not offered as an event, although its text shows a
        // date.
        QVERIFY(formatter.links(Field(numbered(1234567890, {}), &m_pass)).isEmpty());
        QVERIFY(formatter.links(Field(dated(departure, {}), &m_pass)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFormatter)
#include "tst_formatter.moc"
