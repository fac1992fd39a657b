// SPDX-License-Identifier: MIT
#include "icalendar_p.h"

#include <QCryptographicHash>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

// Commas, semicolons and backslashes separate values in iCalendar; a text escapes them.
QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\' || c == u';' || c == u',')
            out += u'\\';
        if (c == u'\n')
            out += u"\\n"_s;
        else if (c != u'\r')
            out += c;
    }
    return out;
}

// Lines longer than 75 octets are folded: the rest continues on a line starting with a blank,
// never inside a UTF-8 sequence.
QByteArray folded(const QByteArray &line)
{
    QByteArray out;
    qsizetype width = 0;
    for (const char c : line) {
        const bool continuation = (uchar(c) & 0xC0) == 0x80;
        if (width >= 75 && !continuation) {
            out += "\r\n ";
            width = 1;
        }
        out += c;
        ++width;
    }
    return out + "\r\n";
}

QByteArray utc(const QDateTime &at)
{
    return at.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s).toLatin1();
}

QByteArray day(const QDate &date)
{
    return date.toString(u"yyyyMMdd"_s).toLatin1();
}

}

QByteArray calendarEvent(const EventTimes &times, const QString &summary)
{
    QByteArray when;
    if (times.day.isValid()) {
        // A day without a time is a whole-day event; its end is the next day, exclusive.
        when = "DTSTART;VALUE=DATE:" + day(times.day) + "\r\nDTEND;VALUE=DATE:" + day(times.day.addDays(1)) + "\r\n";
    } else {
        when = "DTSTART:" + utc(times.start) + "\r\n";
        if (times.end.isValid())
            when += "DTEND:" + utc(times.end) + "\r\n";
    }
    // The same event written twice has the same identity, so a calendar that imports it again
    // updates the entry instead of adding another.
    const QByteArray uid = QCryptographicHash::hash(QByteArray(when + summary.toUtf8()), QCryptographicHash::Sha1).toHex()
        + "@ticova.lumbra.org";
    return "BEGIN:VCALENDAR\r\n"
           "VERSION:2.0\r\n"
           "PRODID:-//Lumbra//Ticova//EN\r\n"
           "BEGIN:VEVENT\r\n"
        + folded("UID:" + uid) + "DTSTAMP:" + utc(QDateTime::currentDateTimeUtc()) + "\r\n" + when
        + folded("SUMMARY:" + escaped(summary).toUtf8())
        + "END:VEVENT\r\n"
          "END:VCALENDAR\r\n";
}

QUrl calendarEventUrl(const EventTimes &times, const QString &summary)
{
    return QUrl(u"data:text/calendar;charset=utf-8,"_s + QString::fromLatin1(calendarEvent(times, summary).toPercentEncoding()), QUrl::StrictMode);
}

}
