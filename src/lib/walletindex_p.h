// SPDX-License-Identifier: MIT
#pragma once
// This header is not part of Ticova's public API and may change at any time.

#include "wallet.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace Ticova {

//! The wallet's SQLite index through Qt SQL: one row per pass, and a full-text table beside it.
class WalletIndex
{
public:
    //! A row's link to its package file, which the repair at open compares with the folder.
    struct FileRecord
    {
        qint64 rowId = 0;
        QString fileName;
        qint64 size = 0;
        qint64 modified = 0; //!< the file's modification time, in ms since the epoch
        QString sha256;
    };

    WalletIndex();
    ~WalletIndex();
    WalletIndex(const WalletIndex &) = delete;
    WalletIndex &operator=(const WalletIndex &) = delete;

    //! Opens (or makes) the index file; false when it is not a usable index.
    bool open(const QString &fileName);
    void close();
    //! Whether the last open() met an index written by a newer version, which is left alone.
    bool isNewerLayout() const { return m_newerLayout; }
    QString errorString() const { return m_error; }

    //! Takes the write lock at once, so two processes never both wait to upgrade a read lock.
    bool begin();
    bool commit();
    void rollback();

    //! A pass's place in the wallet's order: its id, and the key of its group when it has one.
    struct Placed
    {
        QString id;
        QString group;
    };

    QList<FileRecord> files();
    //! The package file names of all rows, in no order.
    QStringList fileNames();
    //! The passes in the wallet's order at \a now, before groups are brought together; only
    //! those matching \a text when it has words.
    QList<Placed> order(const QDateTime &now, const QString &text);
    QList<Wallet::Entry> entries();
    QList<Wallet::Entry> search(const QString &text);
    Wallet::Entry entry(const QString &passTypeIdentifier, const QString &serialNumber);
    FileRecord file(const QString &passTypeIdentifier, const QString &serialNumber);
    int count();
    //! The packages folder as the last change of the wallet left it; empty when unknown.
    QString folderStamp();
    //! Records \a stamp inside the caller's transaction; an empty one asks the next open to check all.
    bool setFolderStamp(const QString &stamp);
    //! Whether an upgrade left rows whose description lacks what this version keeps of a pass.
    bool needsDescribing();
    //! Clears that mark inside the caller's transaction, once every pass is described again.
    bool setDescribed();

    //! Inserts or replaces the row of \a entry; flags the user set on an earlier row stay.
    bool store(const Wallet::Entry &entry, const FileRecord &file, const QString &searchText);
    bool remove(const QString &passTypeIdentifier, const QString &serialNumber);
    bool removeRow(qint64 rowId);
    //! Records a package file's size and time again, after it was touched but not changed.
    bool updateFile(const FileRecord &file);
    enum Flag { ArchivedFlag, PinnedFlag, LastModifiedFlag };
    bool setFlag(Flag flag, const QString &passTypeIdentifier, const QString &serialNumber, const QVariant &value);

    //! The FTS5 query for what a person typed: each word a quoted prefix, so nothing is an operator.
    static QString matchExpression(const QString &text);

private:
    bool createSchema();
    bool upgrade();
    bool fail(const QString &what, const class QSqlError &error);

    QString m_connection;
    QString m_error;
    bool m_newerLayout = false;
};

}
