// SPDX-License-Identifier: MIT
#pragma once

#include <Ticova/pass.h>
#include <Ticova/wallet.h>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

//! When to remind of passes relevant by time: a lead time before each window starts, per style.
class ReminderPlanner
{
public:
    //! A reminder due now.
    struct Reminder
    {
        QString key; //!< names the window, for remembering that it was told
        QString passId;
        QString title;
        QDateTime start; //!< the window's start
        QDateTime date;  //!< the issuer's own date in the window, else its start
    };

    //! Minutes before a window that a pass of \a type is reminded of, unless set otherwise.
    static int defaultLeadMinutes(Ticova::Pass::Type type);
    void setLeadMinutes(Ticova::Pass::Type type, int minutes);
    int leadMinutes(Ticova::Pass::Type type) const;

    //! The reminders due at \a now: those whose lead time has begun and whose window has not ended,
    //! a reminder missed while nothing ran included. Archived, voided and expired passes have none.
    QList<Reminder> due(const QList<Ticova::Wallet::Entry> &entries, const QDateTime &now) const;
    //! When the next reminder after \a now falls due; invalid when none will.
    QDateTime nextDue(const QList<Ticova::Wallet::Entry> &entries, const QDateTime &now) const;

private:
    QHash<int, int> m_leadMinutes;
};
