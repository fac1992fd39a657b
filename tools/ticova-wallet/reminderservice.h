// SPDX-License-Identifier: MIT
#pragma once

#include "reminderplanner.h"

#include <QObject>
#include <QTimer>

class Clock;
class NoticeMemory;
class Notifier;

namespace Ticova {
class Wallet;
}

//! Reminds of passes before their windows start, each window once, at the time the planner says.
class ReminderService : public QObject
{
    Q_OBJECT

public:
    ReminderService(Ticova::Wallet *wallet, const Clock *clock, NoticeMemory *memory, Notifier *notifier,
                    QObject *parent = nullptr);

    ReminderPlanner &planner() { return m_planner; }
    //! Posts what is due now and sets the timer for what comes next.
    void check();

private:
    void post(const ReminderPlanner::Reminder &reminder);

    Ticova::Wallet *m_wallet;
    const Clock *m_clock;
    NoticeMemory *m_memory;
    Notifier *m_notifier;
    ReminderPlanner m_planner;
    QTimer m_timer;
};
