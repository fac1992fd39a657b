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

    Fields go through fieldValue(): a field's valueDisplayString() follows the locale's short time
    form, which has seconds under some locales (the C locale's is "HH:mm:ss"); the card leaves
    them out and keeps the field's date and time styles otherwise.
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

// The field keeps its date and time styles: of the forms its display string can take for a
// date-time, the card finds the one it took and writes it again without seconds. Any other value
// is shown as the field shows it.
QString PassDates::fieldValue(const Ticova::Field &field) const
{
    const QString shown = field.valueDisplayString();
    const QVariant value = field.value();
    if (value.typeId() != QMetaType::QDateTime)
        return shown;
    const QDateTime at = value.toDateTime();
    const QLocale locale;
    if (shown == locale.toString(at.time(), QLocale::ShortFormat))
        return shortTime(at);
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        if (shown == locale.toString(at, format))
            return locale.toString(at, withoutSeconds(locale.dateTimeFormat(format)));
    }
    return shown;
}
