// SPDX-License-Identifier: MIT
#include "reminderplanner.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Works out from wallet entries and a given moment which reminders are due and when the next one
// will be. Both due() and nextDue() drop passes that are archived, voided or expired, then weigh
// the remaining windows against the lead time of the pass's type. They split the time line between
// them: a window whose lead has begun belongs to due(), one whose lead lies ahead to nextDue().
// The planner keeps no record of what was told; the reminder's key lets the caller do that.
bool remindable(const Ticova::Wallet::Entry &entry, const QDateTime &now)
{
    return !entry.archived && !entry.voided && !(entry.expirationDate.isValid() && entry.expirationDate <= now);
}

//! Whether the pass is still valid when \a window starts.
bool validAt(const Ticova::Wallet::Entry &entry, const Ticova::Wallet::Window &window)
{
    // A pass that expires at 13:30 gets no reminder for a window at 14:00, even at 13:10 when its
    // lead time has begun and the pass itself is still valid.
    return !entry.expirationDate.isValid() || window.start < entry.expirationDate;
}

//! A window given as a moment lasts that moment.
QDateTime endOf(const Ticova::Wallet::Window &window)
{
    return window.end.isValid() ? window.end : window.start;
}

QString titleOf(const Ticova::Wallet::Entry &entry)
{
    if (!entry.description.isEmpty())
        return entry.description;
    return entry.logoText.isEmpty() ? entry.organizationName : entry.logoText;
}

}

int ReminderPlanner::defaultLeadMinutes(Ticova::Pass::Type type)
{
    switch (type) {
    case Ticova::Pass::BoardingPass:
        return 60; // time to reach the gate or the platform
    case Ticova::Pass::EventTicket:
        return 120; // time to travel to the venue
    default:
        return 30;
    }
}

void ReminderPlanner::setLeadMinutes(Ticova::Pass::Type type, int minutes)
{
    // A negative lead becomes 0, which makes the reminder due at the window's start and not after
    // it.
    m_leadMinutes.insert(type, qMax(0, minutes));
}

int ReminderPlanner::leadMinutes(Ticova::Pass::Type type) const
{
    return m_leadMinutes.value(type, defaultLeadMinutes(type));
}

QList<ReminderPlanner::Reminder> ReminderPlanner::due(const QList<Ticova::Wallet::Entry> &entries,
                                                      const QDateTime &now) const
{
    QList<Reminder> reminders;
    for (const Ticova::Wallet::Entry &entry : entries) {
        if (!remindable(entry, now))
            continue;
        // Widened before multiplying, so that a large number of minutes cannot overflow int.
        const qint64 lead = qint64(leadMinutes(entry.type)) * 60;
        for (const Ticova::Wallet::Window &window : entry.windows) {
            // Both ends count: a boarding pass with a window from 14:00 to 14:30 and a lead of 60
            // minutes is due from 13:00 up to and including 14:30.
            if (validAt(entry, window) && window.start.addSecs(-lead) <= now && now <= endOf(window)) {
                // The start is written in UTC, so the key survives a change of time zone; a window
                // moved to another start gets a new key and is told again.
                reminders.append({entry.id() + u'@' + window.start.toUTC().toString(Qt::ISODate), entry.id(),
                                  titleOf(entry), window.start, window.date.isValid() ? window.date : window.start});
            }
        }
    }
    return reminders;
}

QDateTime ReminderPlanner::nextDue(const QList<Ticova::Wallet::Entry> &entries, const QDateTime &now) const
{
    QDateTime next;
    for (const Ticova::Wallet::Entry &entry : entries) {
        if (!remindable(entry, now))
            continue;
        const qint64 lead = qint64(leadMinutes(entry.type)) * 60;
        for (const Ticova::Wallet::Window &window : entry.windows) {
            const QDateTime at = window.start.addSecs(-lead);
            // Strictly later than now, since a lead that begins at this very moment is already in
            // due().
            if (validAt(entry, window) && at > now && (!next.isValid() || at < next))
                next = at;
        }
    }
    return next;
}
