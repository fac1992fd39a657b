// SPDX-License-Identifier: MIT
#pragma once
// This header is not part of Ticova's public API and may change at any time.

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

namespace Ticova {

class Wallet;

/*!
    The watch on a wallet's files that every model showing the wallet shares. It lives as the
    wallet's child: a view that makes and drops models again and again neither opens nor closes
    a kernel watch each time, and closing one waits for the kernel for milliseconds. A path stays
    watched while a holder holds it.
*/
class WalletWatch : public QObject
{
    Q_OBJECT

public:
    //! The watch of \a wallet, made at first use; null when the wallet lives in another thread,
    //! whose files this thread cannot watch for it.
    static WalletWatch *of(Wallet *wallet);

    //! Watches \a path for \a holder when it exists, again when the file was replaced since.
    void hold(const void *holder, const QString &path);
    //! Lets go of every path \a holder holds; a path nobody holds is watched no longer.
    void releaseAll(const void *holder);

Q_SIGNALS:
    //! A watched file or folder changed.
    void changed();

private:
    explicit WalletWatch(Wallet *wallet);

    QFileSystemWatcher m_watcher;
    QHash<QString, QSet<const void *>> m_holders;
};

}
