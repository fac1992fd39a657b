// SPDX-License-Identifier: MIT
#include "wallet.h"
#include "walletwatch_p.h"

#include <QFileInfo>
#include <QThread>

namespace Ticova {

WalletWatch::WalletWatch(Wallet *wallet)
    : QObject(wallet)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &WalletWatch::changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &WalletWatch::changed);
}

WalletWatch *WalletWatch::of(Wallet *wallet)
{
    // A child can be created only in its parent's thread, so callers on another thread get null
    // and must do without a watch.
    if (wallet->thread() != QThread::currentThread())
        return nullptr;
    if (auto *watch = wallet->findChild<WalletWatch *>(QString(), Qt::FindDirectChildrenOnly))
        return watch;
    return new WalletWatch(wallet);
}

void WalletWatch::hold(const void *holder, const QString &path)
{
    // Recorded even when the path does not exist, so a held path is not always a watched one;
    // releaseAll() checks for that.
    m_holders[path].insert(holder);
    // The watcher lets go of a file that was deleted or replaced, as SQLite does with its log.
    if (QFileInfo::exists(path) && !m_watcher.files().contains(path) && !m_watcher.directories().contains(path))
        m_watcher.addPath(path);
}

void WalletWatch::releaseAll(const void *holder)
{
    for (auto it = m_holders.begin(); it != m_holders.end();) {
        it->remove(holder);
        // Another holder still needs the path, so it stays watched.
        if (!it->isEmpty()) {
            ++it;
            continue;
        }
        if (m_watcher.files().contains(it.key()) || m_watcher.directories().contains(it.key()))
            m_watcher.removePath(it.key());
        // Erased last, as the key is still needed above.
        it = m_holders.erase(it);
    }
}

}
