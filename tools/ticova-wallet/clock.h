// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>

//! The time the application acts at: the real time, or a chosen moment that then runs on as the
//! real clock does, for demonstrations and tests.
class Clock
{
public:
    Clock() = default;
    //! Acts as if it were \a now at this instant; an invalid \a now keeps the real time.
    explicit Clock(const QDateTime &now);

    QDateTime now() const;
    //! Milliseconds from now until \a moment, never negative.
    qint64 msecsUntil(const QDateTime &moment) const;

    //! Reads an ISO 8601 date and time, with or without its offset (then local time).
    static QDateTime parse(const QString &text);

private:
    qint64 m_offset = 0;
};
