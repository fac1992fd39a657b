// SPDX-License-Identifier: MIT
#pragma once
// This header is not part of Ticova's public API and may change at any time.

#include "walletmodel.h"
#include "walletwatch_p.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <memory>

namespace Ticova {

//! What the model keeps: the rows read so far, their entries, the loaded passes, and what it follows.
class WalletModelPrivate
{
public:
    // Beyond this many moves a change is shown as a new list rather than row by row.
    static constexpr int maximumMoves = 200;
    // Rows, and their entries, read from the index at a time: a screen or two of a list.
    static constexpr int entryPage = 50;
    // How long the wallet's files stay quiet before another process's change is read: a batch of
    // writes is read once, and well within a second.
    static constexpr int settleMs = 150;
    static constexpr qint64 settleLimitMs = 1000 - settleMs;
    // The longest the clock timer waits before it looks again, within what a timer can count.
    static constexpr qint64 longestWaitMs = 24LL * 3600 * 1000;

    explicit WalletModelPrivate(WalletModel *model)
        : q(model)
    {
    }

    //! Where reading the wallet's order stands: the next position in the index's order.
    struct Cursor
    {
        int offset = 0;
        bool atEnd = false;
    };

    using Entry = Wallet::Entry;

    //! Rows read from the index, and the entries read on the way.
    struct Reading
    {
        QStringList ids;
        QHash<QString, Entry> entries;
        bool failed = false; //!< the index could not be read; the rows shown stay
    };

    void restart();
    //! Reads at least \a wanted more rows from \a cursor, leaving out the ids in \a shown.
    Reading readMore(Cursor &cursor, const QHash<QString, int> &shown, int wanted);
    void apply(Reading fresh, bool rowByRow);
    bool applyRowByRow(const QStringList &fresh);
    void checkVersions();
    const Entry *entryAt(int row) const;
    const QHash<QString, int> &rowIndex() const;
    //! Splits \a id for an action of the wallet; false without a wallet or for a malformed id.
    bool identityOf(const QString &id, QString *passTypeIdentifier, QString *serialNumber) const;
    std::shared_ptr<Pass> load(const QString &id) const;
    void issue(const QString &id, const std::shared_ptr<Pass> &pass, const QDateTime &stored) const;
    void trimCache() const;
    void setStatus(WalletModel::Status status);
    //! Counts the wallet's passes again after a change; a failed count keeps the last one.
    void recount();
    //! Keeps the rows shown on a failed read and tells why; true when \a reading failed.
    bool failed(const Reading &reading);
    void followClock();
    void watch();
    //! Stops watching the files of the wallet shown until now.
    void unwatch();
    void open(const QString &directory);
    void opened(int attempt, const QString &directory, const QString &failure);

    WalletModel *q;
    QPointer<Wallet> wallet;
    std::unique_ptr<Wallet> ownWallet;
    QString error;
    WalletModel::Status status = WalletModel::Null;
    int passCount = 0;
    //! The folder being opened on a worker thread, the thread, and which attempt it is.
    QString opening;
    QPointer<QThread> opener;
    int attempt = 0;
    QString filter;
    WalletModel::SortOrder sortOrder = WalletModel::WalletOrder;
    QDateTime now;
    QGeoCoordinate position;
    int cacheSize = 50;
    //! The ids of the rows read so far, where the order goes on, and the moment they are for.
    QStringList rows;
    Cursor cursor;
    QDateTime moment;
    mutable QHash<QString, int> rowOfId;
    mutable bool rowOfIdStale = true;
    //! The wallet the rows were read from.
    const Wallet *rowsOf = nullptr;
    //! Entries of the rows, read a page at a time as views ask for them.
    mutable QHash<QString, Entry> entries;
    //! The passes the model keeps loaded, by id, and the ids from the least to the most recently shown.
    struct Loaded
    {
        std::shared_ptr<Pass> pass;
        QDateTime stored; //!< when the loaded version was stored
    };
    mutable QHash<QString, Loaded> passes;
    mutable QStringList recent;
    //! Every pass handed out that is still alive, whoever holds it, with the version it is.
    struct Issued
    {
        QPointer<Pass> pass;
        QDateTime stored;
    };
    mutable QHash<QString, QList<Issued>> issued;
    //! Fires when the next pass changes state, while the model follows the clock.
    QTimer clock;
    //! The watch on the wallet's files, for another process's changes, shared with the wallet's
    //! other models; the changes settle before they are read.
    QPointer<WalletWatch> watching;
    QMetaObject::Connection watchConnection;
    QTimer settle;
    QElapsedTimer pending; //!< since the first change not read yet
};

}
