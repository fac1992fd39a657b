// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUrl>

namespace Ticova {

//! When an event takes place: a moment with an optional end, or a whole day.
struct EventTimes
{
    QDateTime start;
    QDateTime end; //!< invalid when the text gives none
    QDate day; //!< the day of an event without a time; start and end are invalid then
};

//! A calendar holding one event, in iCalendar form (lines ending in CR LF).
QByteArray calendarEvent(const EventTimes &times, const QString &summary);
//! calendarEvent() as a data: URL of the type text/calendar.
QUrl calendarEventUrl(const EventTimes &times, const QString &summary);

}
