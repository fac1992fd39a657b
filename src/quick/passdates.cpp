// SPDX-License-Identifier: MIT
#include "passdates.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

/*!
    \class PassDates
    \brief QML singleton \c PassDates of the module \c org.lumbra.pkpass.ui: dates of a pass in their place's zone.

    A pass writes dates as ISO 8601 texts with an offset, and names the time zone of the airport or
    station they belong to apart from them. QML dates keep neither: they are instants shown in the
    zone of the machine. A departure from Munich read on a machine in Lisbon must still say Munich's
    time, so the card hands the text and the zone's name to this singleton:

    \code
    import org.lumbra.pkpass.ui

    Text { text: PassDates.time(tags.originalDepartureDate, tags.departureLocationTimeZone) }
    \endcode

    Where the zone is missing or unknown to the system's zone database, the date is shown in the
    offset it was written with. Times are short: hours and minutes, never seconds, in the default
    locale's form. A text that is not a date gives an empty string.

    Fields go through fieldValue(), which formats them as their issuer asked with a
    Ticova::FieldFormatter for the default locale and the system's time zone: money with its
    symbol, numbers in their style, dates and times in their styles and in the reader's zone,
    relative dates against the current time. fieldText() gives the same as styled text in which
    web and e-mail addresses, phone numbers, street addresses and dates of events are links, for a
    \c Text whose \c onLinkActivated hands them to \c Qt.openUrlExternally, or calendar entries
    to CalendarLinks. formatter() gives the formatter itself.
*/

namespace {

// A short time shows hours and minutes; some locales (the C locale among them) add seconds.
QString withoutSeconds(QString format)
{
    static const QRegularExpression seconds(u"(?<=m)[^a-zA-Z']?s{1,2}"_s);
    return format.remove(seconds);
}

}

PassDates::PassDates(QObject *parent)
    : QObject(parent)
{
}

QDateTime PassDates::inZone(const QString &date, const QString &zone)
{
    const QDateTime written = QDateTime::fromString(date.trimmed(), Qt::ISODate);
    if (!written.isValid() || zone.isEmpty())
        return written;
    const QTimeZone timeZone(zone.toUtf8());
    return timeZone.isValid() ? written.toTimeZone(timeZone) : written;
}

QString PassDates::shortTime(const QDateTime &at)
{
    const QLocale locale;
    return at.isValid() ? locale.toString(at.time(), withoutSeconds(locale.timeFormat(QLocale::ShortFormat))) : QString();
}

QString PassDates::shortDay(const QDateTime &at)
{
    return at.isValid() ? QLocale().toString(at.date(), QLocale::ShortFormat) : QString();
}

QString PassDates::time(const QString &date, const QString &zone) const
{
    return shortTime(inZone(date, zone));
}

QString PassDates::day(const QString &date, const QString &zone) const
{
    return shortDay(inZone(date, zone));
}

QString PassDates::dayAndTime(const QString &date, const QString &zone) const
{
    const QString dayText = day(date, zone);
    return dayText.isEmpty() ? dayText : dayText + u' ' + time(date, zone);
}

QString PassDates::fieldValue(const Ticova::Field &field) const
{
    return formatter().format(field);
}

// The value's own markup is kept as it is; a plain value is escaped and its links made anchors.
// Styled text hands the href on as written, entities and all, so it holds the encoded URL, in
// which no quotation mark or angle bracket is left.
QString PassDates::fieldText(const Ticova::Field &field) const
{
    const Ticova::FieldFormatter format = formatter();
    const QString shown = format.format(field);
    if (field.isRichText())
        return shown;
    QString html;
    qsizetype done = 0;
    for (const Ticova::TextLink &link : format.links(field)) {
        html += shown.mid(done, link.start() - done).toHtmlEscaped();
        html += u"<a href=\""_s + link.url().toString(QUrl::FullyEncoded) + u"\">"_s
            + link.text().toHtmlEscaped() + u"</a>"_s;
        done = link.start() + link.length();
    }
    html += shown.mid(done).toHtmlEscaped();
    return html.replace(u'\n', u"<br>"_s);
}

Ticova::FieldFormatter PassDates::formatter() const
{
    return Ticova::FieldFormatter();
}
