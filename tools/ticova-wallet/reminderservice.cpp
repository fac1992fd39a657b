// SPDX-License-Identifier: MIT
#include "reminderservice.h"

#include "clock.h"
#include "noticememory.h"
#include "notifier.h"

#include <Ticova/wallet.h>

#include <QCoreApplication>
#include <QLocale>

namespace {

// Sleep no longer than this between looks: the clock may jump, a suspended machine wakes late.
constexpr qint64 longestWait = 15 * 60 * 1000;

}

// Nothing is posted and no timer runs until the first check(), called from outside or by a change
// of the wallet.
ReminderService::ReminderService(Ticova::Wallet *wallet, const Clock *clock, NoticeMemory *memory,
                                 Notifier *notifier, QObject *parent)
    : QObject(parent)
    , m_wallet(wallet)
    , m_clock(clock)
    , m_memory(memory)
    , m_notifier(notifier)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReminderService::check);
    // A change may add, move or remove windows, so the sleep planned before it no longer holds;
    // check() restarts the timer with a new one.
    connect(wallet, &Ticova::Wallet::changed, this, &ReminderService::check);
}

void ReminderService::check()
{
    // One moment serves both due() and nextDue(), so no window can slip between the two while the
    // loop runs.
    const QDateTime now = m_clock->now();
    const QList<Ticova::Wallet::Entry> entries = m_wallet->entries(now);
    const QList<ReminderPlanner::Reminder> due = m_planner.due(entries, now);
    for (const ReminderPlanner::Reminder &reminder : due) {
        if (!m_memory->contains(reminder.key))
            post(reminder);
    }
    const QDateTime next = m_planner.nextDue(entries, now);
    // With the next reminder 40 minutes away the timer wakes after 15, 30 and 40 minutes; the
    // early looks find nothing new and sleep again. The cap also keeps the value within int.
    m_timer.start(int(next.isValid() ? qMin(longestWait, m_clock->msecsUntil(next)) : longestWait));
}

void ReminderService::post(const ReminderPlanner::Reminder &reminder)
{
    const QLocale locale;
    const QDateTime local = reminder.date.toLocalTime();
    // The time alone is enough today; for another day the date goes with it.
    const QString when = local.date() == m_clock->now().toLocalTime().date()
        ? locale.toString(local.time(), QLocale::ShortFormat)
        : locale.toString(local, QLocale::ShortFormat);
    // The issuer's date can differ from the window's start, and a missed reminder may come late,
    // so the wording follows the date itself.
    const QString body = reminder.date > m_clock->now()
        ? QCoreApplication::translate("ReminderService", "Starts at %1").arg(when)
        : QCoreApplication::translate("ReminderService", "Started at %1").arg(when);
    // Remembered before it is posted: a notice lost is better than one told twice.
    m_memory->remember(reminder.key, m_clock->now());
    m_notifier->notify(reminder.passId, reminder.title, body);
}
