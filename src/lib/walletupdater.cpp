// SPDX-License-Identifier: MIT
#include "walletupdater.h"
#include "pass.h"
#include "passupdater.h"
#include "wallet.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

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

    WalletUpdater *q;
    QPointer<Wallet> wallet;
    QNetworkAccessManager *network = nullptr;
    std::function<void(PassUpdater &)> setup;
    int concurrency = 4;
    bool running = false;
    QList<Wallet::Entry> queue;
    QList<PassUpdater *> updaters;
    //! The stored version each busy updater works on, for the change notices.
    QHash<PassUpdater *, std::shared_ptr<Pass>> busy;
    QList<WalletUpdater::Result> results;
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
        updater->update(*pass, entry.lastModified.toLatin1());
        return;
    }
    if (running && busy.isEmpty()) {
        running = false;
        Q_EMIT q->finished(results);
    }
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
            wallet->setLastModified(result.passTypeIdentifier, result.serialNumber, QString::fromLatin1(update.lastModified()));
            if (update.pass())
                result.notices = ChangeNotice::between(*before, *update.pass());
        } else {
            result.status = PassUpdate::NotAPass;
            result.errorString = imported.isEmpty() ? QString() : imported.constFirst().reason;
        }
    } else if (update.status() == PassUpdate::NotModified && wallet && !update.lastModified().isEmpty()) {
        wallet->setLastModified(result.passTypeIdentifier, result.serialNumber, QString::fromLatin1(update.lastModified()));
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
*/

WalletUpdater::WalletUpdater(Wallet *wallet, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<WalletUpdaterPrivate>(this))
{
    d->wallet = wallet;
    d->network = new QNetworkAccessManager(this);
}

WalletUpdater::~WalletUpdater() = default;

void WalletUpdater::setConcurrency(int count)
{
    d->concurrency = std::max(1, count);
}

int WalletUpdater::concurrency() const
{
    return d->concurrency;
}

void WalletUpdater::setUpdaterSetup(const std::function<void(PassUpdater &)> &setup)
{
    d->setup = setup;
}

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
    d->running = true;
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

void WalletUpdater::abort()
{
    d->queue.clear();
    d->busy.clear();
    for (PassUpdater *updater : std::as_const(d->updaters))
        updater->abort();
    if (d->running) {
        d->running = false;
        Q_EMIT finished(d->results);
    }
}

bool WalletUpdater::isRunning() const
{
    return d->running;
}

}
