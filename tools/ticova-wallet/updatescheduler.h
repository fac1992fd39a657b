// SPDX-License-Identifier: MIT
#pragma once

#include <Ticova/walletupdater.h>

#include <QObject>
#include <QTimer>

class Clock;
class NoticeMemory;
class Notifier;

//! Asks the issuers for new versions on a schedule, waits longer while they fail, and tells the
//! person the changes that issuers word for them and passes that were voided.
class UpdateScheduler : public QObject
{
    Q_OBJECT

public:
    UpdateScheduler(Ticova::Wallet *wallet, const Clock *clock, NoticeMemory *memory, Notifier *notifier,
                    QObject *parent = nullptr);

    //! Sends requests over plain HTTP too, for an issuer on this machine.
    void setPlainHttpAllowed(bool allowed);
    //! Minutes between runs while every issuer answers; a failing run doubles it, up to a day.
    void setInterval(int minutes);
    //! Runs now, then on the schedule.
    void start();
    //! Goes on with the schedule of an earlier process on the same wallet: runs when its next run
    //! is due, at once when none is known.
    void resume();
    //! Whether the issuers are being asked now.
    bool isRunning() const { return m_updater.isRunning(); }
    //! Minutes until the next run, as the last run left it.
    int waitMinutes() const { return m_wait; }

Q_SIGNALS:
    //! A run ended; \a failures passes could not be asked.
    void runFinished(int failures);

private:
    void onPassFinished(const Ticova::WalletUpdater::Result &result);
    void onFinished(const QList<Ticova::WalletUpdater::Result> &results);
    //! Where the next run's time is kept, one key per wallet folder.
    QString nextRunKey() const;

    Ticova::Wallet *m_wallet;
    const Clock *m_clock;
    NoticeMemory *m_memory;
    Notifier *m_notifier;
    Ticova::WalletUpdater m_updater;
    QTimer m_timer;
    int m_interval = 4 * 60;
    int m_wait = 4 * 60;
};
