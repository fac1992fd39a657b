// SPDX-License-Identifier: MIT
#include "clock.h"

// Stores the distance between the real clock and the chosen moment once, and adds it at each
// reading; an offset of 0 is the real time.
Clock::Clock(const QDateTime &now)
    : m_offset(now.isValid() ? QDateTime::currentDateTimeUtc().msecsTo(now) : 0)
{
}

QDateTime Clock::now() const
{
    return QDateTime::currentDateTimeUtc().addMSecs(m_offset);
}

qint64 Clock::msecsUntil(const QDateTime &moment) const
{
    // A moment five seconds past gives 0, not -5000.
    return qMax<qint64>(0, now().msecsTo(moment));
}

QDateTime Clock::parse(const QString &text)
{
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(text, Qt::ISODate);
    return moment;
}
