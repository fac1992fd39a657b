// SPDX-License-Identifier: MIT
// Opening the model's wallet on a worker thread, and following the clock and other processes' changes.
#include "walletmodel_p.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

void WalletModelPrivate::setStatus(WalletModel::Status value)
{
    if (status == value)
        return;
    status = value;
    Q_EMIT q->statusChanged();
}

/*!
    Opening makes the folder and mends what a crash left, which may read many packages; a worker
    thread does it with a wallet of its own, and the model then opens the mended wallet in its
    own thread, which reads the index alone.
*/
/*!
    The wallet's own count, which the title of a list shows: the rows are read a page at a time
    and the filter selects some, so neither tells it. Read when the passes change, never on a
    keystroke of the filter.
*/
void WalletModelPrivate::recount()
{
    int fresh = 0;
    if (wallet) {
        fresh = wallet->count();
        if (wallet->error() != Wallet::NoError)
            return;
    }
    if (fresh == passCount)
        return;
    passCount = fresh;
    Q_EMIT q->passCountChanged();
}

void WalletModelPrivate::open(const QString &directory)
{
    opening = directory;
    const int current = ++attempt;
    auto failure = std::make_shared<QString>();
    QThread *thread = QThread::create([directory, failure] {
        Wallet wallet(directory);
        if (!wallet.open())
            *failure = wallet.errorString();
    });
    QObject::connect(thread, &QThread::finished, q, [this, current, directory, failure] {
        opened(current, directory, *failure);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    opener = thread;
    setStatus(WalletModel::Loading);
    thread->start();
}

void WalletModelPrivate::opened(int which, const QString &directory, const QString &failure)
{
    if (which != attempt)
        return;
    opening.clear();
    auto opened = std::make_unique<Wallet>(directory);
    if (!failure.isEmpty() || !opened->open()) {
        error = failure.isEmpty() ? opened->errorString() : failure;
        setStatus(WalletModel::Error);
        Q_EMIT q->walletChanged();
        return;
    }
    ownWallet = std::move(opened);
    q->setWallet(ownWallet.get());
}

// A timer to the next change of state, not a poll: most passes change twice in their life. A
// filter or an order leaves it as it is, so it is worked out when the passes or the moment change.
void WalletModelPrivate::followClock()
{
    clock.stop();
    if (now.isValid() || !wallet)
        return;
    const QDateTime next = wallet->nextStateChange(moment);
    if (next.isValid())
        clock.start(int(std::clamp<qint64>(moment.msecsTo(next), 0, longestWaitMs)));
}

/*!
    Another process's change always ends in the wallet's index or its log beside it; SQLite makes
    and deletes the log as connections come and go, so the folder is watched for it too. The
    packages folder is not: the rows are read from the index alone, and a watch on a folder of
    tens of thousands of files costs the kernel a walk over all of them.
*/
void WalletModelPrivate::watch()
{
    if (!wallet) {
        unwatch();
        settle.stop();
        return;
    }
    if (!watching) {
        watching = WalletWatch::of(wallet);
        if (!watching)
            return;
        watchConnection = QObject::connect(watching, &WalletWatch::changed, q, [this] { watch(); });
    } else if (!settle.isActive()) {
        pending.start();
        settle.start();
    } else if (pending.elapsed() < settleLimitMs) {
        // Within a second, whatever is still being written: a long import shows as it goes.
        settle.start();
    }
    const QString folder = wallet->directory();
    for (const QString &path : QStringList{folder, folder + u"/index.sqlite"_s, folder + u"/index.sqlite-wal"_s})
        watching->hold(this, path);
}

void WalletModelPrivate::unwatch()
{
    QObject::disconnect(watchConnection);
    if (watching)
        watching->releaseAll(this);
    watching = nullptr;
}

}
