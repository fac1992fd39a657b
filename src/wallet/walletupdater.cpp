// SPDX-License-Identifier: MIT
#include "walletupdater.h"
#include <Ticova/pass.h>
#include <Ticova/passupdater.h>
#include "wallet.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

// Each pass has its own deadline too; this one ends a run that a long queue of slow issuers drags on.
constexpr int DefaultDeadline = 10 * 60 * 1000;

}

class WalletUpdaterPrivate
{
public:
    explicit WalletUpdaterPrivate(WalletUpdater *updater)
        : q(updater)
    {
    }

    void launchNext(PassUpdater *updater);
    void finish(PassUpdater *updater, const PassUpdate &update);
    void record(const WalletUpdater::Result &result);
    void expire();

    WalletUpdater *q;
    QPointer<Wallet> wallet;
    QNetworkAccessManager *network = nullptr;
    std::function<void(PassUpdater &)> setup;
    int concurrency = 4;
    int deadline = DefaultDeadline;
    QTimer deadlineTimer;
    bool running = false;
    QList<Wallet::Entry> queue;
    QList<PassUpdater *> updaters;
    //! The stored version each busy updater works on, for the change notices.
    QHash<PassUpdater *, std::shared_ptr<Pass>> busy;
    QList<WalletUpdater::Result> results;
    int passCount = 0;
};

void WalletUpdaterPrivate::record(const WalletUpdater::Result &result)
{
    results.append(result);
    Q_EMIT q->passFinished(result);
}

void WalletUpdaterPrivate::launchNext(PassUpdater *updater)
{
    while (running && !queue.isEmpty()) {
        const Wallet::Entry entry = queue.takeFirst();
        std::shared_ptr<Pass> pass = wallet ? std::shared_ptr<Pass>(wallet->loadPass(entry.passTypeIdentifier, entry.serialNumber))
                                            : nullptr;
        if (!pass) {
            record({entry.passTypeIdentifier, entry.serialNumber, PassUpdate::NotAPass,
                    u"the wallet's package of the pass cannot be read"_s, {}});
            continue;
        }
        busy.insert(updater, pass);
        updater->update(*pass, wallet->lastModified(entry.passTypeIdentifier, entry.serialNumber));
        return;
    }
    if (running && busy.isEmpty()) {
        running = false;
        deadlineTimer.stop();
        Q_EMIT q->finished(results);
    }
}

// Every pass still waiting or asked gets a result of its own, so that the run reports each pass.
void WalletUpdaterPrivate::expire()
{
    if (!running)
        return;
    const QString text = u"the wallet's update did not end within %1 ms"_s.arg(deadline);
    const QList<std::shared_ptr<Pass>> asked = busy.values();
    busy.clear();
    for (PassUpdater *updater : std::as_const(updaters))
        updater->abort();
    for (const std::shared_ptr<Pass> &pass : asked)
        record({pass->passTypeIdentifier(), pass->serialNumber(), PassUpdate::TimedOut, text, {}});
    const QList<Wallet::Entry> waiting = std::exchange(queue, {});
    for (const Wallet::Entry &entry : waiting)
        record({entry.passTypeIdentifier, entry.serialNumber, PassUpdate::TimedOut, text, {}});
    running = false;
    Q_EMIT q->finished(results);
}

/*!
    A new version goes into the wallet like any import, so the user's flags stay; the
    Last-Modified that came with it is kept for the next request.
*/
void WalletUpdaterPrivate::finish(PassUpdater *updater, const PassUpdate &update)
{
    const std::shared_ptr<Pass> before = busy.take(updater);
    if (!before)
        return;
    WalletUpdater::Result result{before->passTypeIdentifier(), before->serialNumber(), update.status(),
                                 update.errorString(), {}};
    if (update.isUpdated() && wallet) {
        const QList<Wallet::ImportResult> imported = wallet->importData(update.data(), update.url().toString());
        if (imported.size() == 1 && imported.constFirst().outcome != Wallet::Refused) {
            wallet->setLastModified(result.passTypeIdentifier, result.serialNumber, update.lastModified());
            if (update.pass())
                result.notices = ChangeNotice::between(*before, *update.pass());
        } else {
            result.status = PassUpdate::NotAPass;
            result.errorString = imported.isEmpty() ? QString() : imported.constFirst().reason;
        }
    } else if (update.status() == PassUpdate::NotModified && wallet && !update.lastModified().isEmpty()) {
        wallet->setLastModified(result.passTypeIdentifier, result.serialNumber, update.lastModified());
    }
    record(result);
    // Queued, so that a long run of quick answers never nests.
    QMetaObject::invokeMethod(
        q, [this, updater] { launchNext(updater); }, Qt::QueuedConnection);
}

/*!
    \class Ticova::WalletUpdater
    \brief Brings the passes of a Wallet up to date through their web services.

    start() asks the web service of every pass that names one, concurrency() passes at a time,
    sending the Last-Modified that the wallet kept from the previous answer. A new version replaces
    the stored one as an import does, keeping the user's flags, and its change notices come with
    the pass's result.

    Passes that are archived or voided, and those without a web service, are not asked; expired
    ones are. Every pass asked gives one passFinished(), and the run ends with one finished() that
    lists all of them. A new version goes through Wallet::importData(), so the wallet emits
    Wallet::changed() and a WalletModel shows it at once. An answer that is not the same pass, or
    a package of the wallet that no longer loads, gives a result with the status
    PassUpdate::NotAPass.

    Each request has the deadline of its PassUpdater (PassUpdater::deadline(), 60 seconds by
    default), and the whole run has deadline(), 10 minutes by default: when it passes, the passes
    still asked or waiting are reported as PassUpdate::TimedOut and the run ends. One pass that
    fails never stops the others.

    The requests go through one QNetworkAccessManager: the caller's, or one of the updater's own,
    on the thread of the updater and its wallet; results arrive as the event loop runs.

    \sa PassUpdater, ChangeNotice
*/

/*!
    \struct Ticova::WalletUpdater::Result
    \brief What the update of one pass of the wallet came to.
*/

/*!
    \var WalletUpdater::Result::passTypeIdentifier
    The pass type identifier of the pass asked about.
*/

/*!
    \var WalletUpdater::Result::serialNumber
    The serial number of the pass asked about.
*/

/*!
    \var WalletUpdater::Result::status
    The outcome, as PassUpdate::status() gives it: PassUpdate::Updated when a new version was
    stored in the wallet, PassUpdate::NotModified when the stored one is the latest. It is
    PassUpdate::NotAPass, too, when the wallet's package of the pass could not be read or the new
    version could not be stored.
*/

/*!
    \var WalletUpdater::Result::errorString
    Why the update failed, as PassUpdate::errorString() or the wallet's import words it; empty
    when it did not fail.
*/

/*!
    \var WalletUpdater::Result::notices
    What changed between the stored version and the new one, worded for the user
    (ChangeNotice::between()); empty unless status is PassUpdate::Updated.
*/

/*!
    \fn void Ticova::WalletUpdater::passFinished(const Ticova::WalletUpdater::Result &result)
    Reports the \a result of one pass, once per pass asked, as its answer arrives; a pass whose
    package cannot be read is reported at once, possibly from inside start(). When the result is
    an update, the wallet already holds the new version.
*/

/*!
    \fn void Ticova::WalletUpdater::finished(const QList<Ticova::WalletUpdater::Result> &results)
    Reports the end of a run with the \a results of every pass, in the order they finished: once
    every pass has answered or the run's deadline() has passed, or when abort() stopped the run,
    with the results so far. A run with
    no pass to ask emits it from inside start().
*/

/*!
    Creates an updater of the passes of \a wallet, the child of \a parent. The wallet must be open
    and stay open while a run lasts; once it is destroyed, start() does nothing.
*/
WalletUpdater::WalletUpdater(Wallet *wallet, QObject *parent)
    : WalletUpdater(wallet, nullptr, parent)
{
}

/*!
    Creates an updater of the passes of \a wallet that sends its requests through \a manager,
    which must outlive it; a null \a manager makes the updater use one of its own. The updater is
    the child of \a parent.
*/
WalletUpdater::WalletUpdater(Wallet *wallet, QNetworkAccessManager *manager, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<WalletUpdaterPrivate>(this))
{
    d->wallet = wallet;
    d->network = manager ? manager : new QNetworkAccessManager(this);
    d->deadlineTimer.setSingleShot(true);
    connect(&d->deadlineTimer, &QTimer::timeout, this, [this] { d->expire(); });
}

/*!
    Returns the manager through which the requests go.
*/
QNetworkAccessManager *WalletUpdater::networkAccessManager() const
{
    return d->network;
}

/*!
    Sets how many \a milliseconds a whole run may last, at least 1; 10 minutes by default. When
    it passes, every pass still asked or not yet asked is reported as PassUpdate::TimedOut and
    finished() ends the run. Applies from the next start().
*/
void WalletUpdater::setDeadline(int milliseconds)
{
    d->deadline = std::max(1, milliseconds);
}

/*!
    Returns the deadline of a whole run in milliseconds.
*/
int WalletUpdater::deadline() const
{
    return d->deadline;
}

/*!
    Destroys the updater; requests still running are stopped and report nothing.
*/
WalletUpdater::~WalletUpdater() = default;

/*!
    Sets how many passes are asked for at once to \a count, at least 1; 4 by default. Applies
    from the next start().
*/
void WalletUpdater::setConcurrency(int count)
{
    d->concurrency = std::max(1, count);
}

/*!
    Returns how many passes are asked for at once.
*/
int WalletUpdater::concurrency() const
{
    return d->concurrency;
}

/*!
    Sets \a setup, called on each PassUpdater when start() creates it, before its first request:
    the place to set trust anchors, time-outs, TLS settings or plain HTTP for tests. The
    PassUpdater objects are kept for later runs, so set it before the first start().
*/
void WalletUpdater::setUpdaterSetup(const std::function<void(PassUpdater &)> &setup)
{
    d->setup = setup;
}

/*!
    Starts a run: asks the web service of every pass of the wallet that names one and is neither
    archived nor voided, in the wallet's order, concurrency() at a time, each with the
    Last-Modified kept from the previous answer. A new version is stored in the wallet with its
    Last-Modified, and a NotModified answer's Last-Modified is kept too.

    Does nothing while a run is going on, or when the wallet is gone. passFinished() reports each
    pass and finished() the end of the run.
*/
void WalletUpdater::start()
{
    if (d->running || !d->wallet)
        return;
    d->results.clear();
    d->queue.clear();
    const QList<Wallet::Entry> entries = d->wallet->entries();
    for (const Wallet::Entry &entry : entries) {
        if (entry.webServiceUrl.isValid() && !entry.webServiceUrl.isEmpty() && !entry.archived && !entry.voided)
            d->queue.append(entry);
    }
    d->passCount = int(d->queue.size());
    d->running = true;
    d->deadlineTimer.start(d->deadline);
    while (d->updaters.size() < d->concurrency) {
        auto *updater = new PassUpdater(d->network, this);
        if (d->setup)
            d->setup(*updater);
        connect(updater, &PassUpdater::finished, this,
                [this, updater](const PassUpdate &update) { d->finish(updater, update); });
        d->updaters.append(updater);
    }
    const QList<PassUpdater *> updaters = d->updaters.mid(0, d->concurrency);
    for (PassUpdater *updater : updaters)
        d->launchNext(updater);
}

/*!
    Stops the run: passes not yet asked are not asked, and requests in flight are stopped without
    reporting. When a run was going on, finished() reports the results so far; new versions
    stored before stay in the wallet.
*/
void WalletUpdater::abort()
{
    d->deadlineTimer.stop();
    d->queue.clear();
    d->busy.clear();
    for (PassUpdater *updater : std::as_const(d->updaters))
        updater->abort();
    if (d->running) {
        d->running = false;
        Q_EMIT finished(d->results);
    }
}

/*!
    Returns whether a run is going on: from start() until finished() is emitted.
*/
bool WalletUpdater::isRunning() const
{
    return d->running;
}

/*!
    Returns how many passes the current run asks for, or the last run asked for: those that name
    a web service and are neither archived nor voided. Each gives one passFinished(), so the share
    of them reported so far is the run's progress. 0 before the first start().
*/
int WalletUpdater::passCount() const
{
    return d->passCount;
}

}
