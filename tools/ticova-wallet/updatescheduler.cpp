// SPDX-License-Identifier: MIT
#include "updatescheduler.h"

#include "clock.h"
#include "noticememory.h"
#include "notifier.h"

#include <Ticova/changenotice.h>
#include <Ticova/passupdater.h>
#include <Ticova/wallet.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the wallet's updates on a timer and turns their results into notices. A run begins in
// start(), reports passes to onPassFinished() as they are done and ends in onFinished(), which
// sets the timer for the next run and stores its time in the settings. After a restart, resume()
// picks that time up. The wait is counted in minutes, and this constant bounds both its doubling
// and the sleep in resume().
constexpr int longestWait = 24 * 60;

//! Whether the issuer, or the way to it, failed: worth asking again later, and less often.
bool failed(Ticova::PassUpdate::Status status)
{
    return status == Ticova::PassUpdate::ServerError || status == Ticova::PassUpdate::NetworkError
        || status == Ticova::PassUpdate::TimedOut;
}

bool worthTelling(const Ticova::ChangeNotice &notice)
{
    return notice.isIssuerMessage() || notice.kind() == Ticova::ChangeNotice::VoidedChanged;
}

}

UpdateScheduler::UpdateScheduler(Ticova::Wallet *wallet, const Clock *clock, NoticeMemory *memory,
                                 Notifier *notifier, QObject *parent)
    : QObject(parent)
    , m_wallet(wallet)
    , m_clock(clock)
    , m_memory(memory)
    , m_notifier(notifier)
    , m_updater(wallet)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &UpdateScheduler::start);
    connect(&m_updater, &Ticova::WalletUpdater::passFinished, this, &UpdateScheduler::onPassFinished);
    connect(&m_updater, &Ticova::WalletUpdater::finished, this, &UpdateScheduler::onFinished);
}

// The choice is captured by value because the updater keeps the function and calls it after this
// one has returned.
void UpdateScheduler::setPlainHttpAllowed(bool allowed)
{
    m_updater.setUpdaterSetup([allowed](Ticova::PassUpdater &updater) { updater.setPlainHttpAllowed(allowed); });
}

void UpdateScheduler::setInterval(int minutes)
{
    // Also drops a wait lengthened by failures. A timer already running keeps its time; the new
    // interval counts from the end of the next run.
    m_interval = m_wait = qMax(1, minutes);
}

void UpdateScheduler::start()
{
    // A call during a run is ignored, as that run sets the timer when it ends.
    if (!m_updater.isRunning())
        m_updater.start();
}

void UpdateScheduler::resume()
{
    const QDateTime next = QSettings(u"ticova"_s, u"ticova-wallet"_s).value(nextRunKey()).toDateTime();
    // The cap matters when the clock was set back: a stored time that now lies a week ahead delays
    // the run by a day at most.
    if (next.isValid() && next > m_clock->now())
        m_timer.start(int(qMin<qint64>(m_clock->msecsUntil(next), qint64(longestWait) * 60 * 1000)));
    else
        start();
}

QString UpdateScheduler::nextRunKey() const
{
    const QByteArray folder = m_wallet->directory().toUtf8();
    // The folder is hashed since QSettings reads a slash in a key as a group separator.
    return u"updates/next-"_s + QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex());
}

void UpdateScheduler::onPassFinished(const Ticova::WalletUpdater::Result &result)
{
    if (result.status != Ticova::PassUpdate::Updated)
        return;
    // Read from the wallet after the update, so the title and Last-Modified are those of the new
    // version.
    const Ticova::Wallet::Entry entry = m_wallet->entry(result.passTypeIdentifier, result.serialNumber);
    const QString passId = entry.id();
    const QString title = entry.description.isEmpty() ? entry.organizationName : entry.description;
    for (const Ticova::ChangeNotice &notice : result.notices) {
        if (!worthTelling(notice))
            continue;
        // The version's Last-Modified and the words name one change; the same words of a later
        // version are a change again.
        const QByteArray what = entry.lastModified.toUtf8() + '\n' + notice.message().toUtf8();
        const QString key = passId + u"#"_s
            + QString::fromLatin1(QCryptographicHash::hash(what, QCryptographicHash::Sha1).toHex());
        if (m_memory->contains(key))
            continue;
        // Remembered first, as in the reminders: if posting fails, the change is not told again.
        m_memory->remember(key, m_clock->now());
        m_notifier->notify(passId, title, notice.message());
    }
}

void UpdateScheduler::onFinished(const QList<Ticova::WalletUpdater::Result> &results)
{
    int failures = 0;
    for (const Ticova::WalletUpdater::Result &result : results)
        failures += failed(result.status) ? 1 : 0;
    // One failing pass is enough to double the wait. From 240 minutes it goes to 480, 960 and then
    // 1440 instead of 1920; the first run without failures returns it to the interval.
    m_wait = failures > 0 ? qMin(longestWait, m_wait * 2) : m_interval;
    // Restarting replaces a pending timeout, so a run started by hand does not leave a second one
    // behind. A day is 86,400,000 ms, which fits int.
    m_timer.start(m_wait * 60 * 1000);
    // A restart in between waits as long: issuers are never asked more often than this.
    QSettings(u"ticova"_s, u"ticova-wallet"_s).setValue(nextRunKey(), m_clock->now().addSecs(qint64(m_wait) * 60));
    // Emitted last, so a receiver that asks waitMinutes() gets the new wait.
    Q_EMIT runFinished(failures);
}
