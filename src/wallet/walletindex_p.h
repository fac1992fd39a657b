// SPDX-License-Identifier: MIT
#pragma once
// This header is not part of Ticova's public API and may change at any time.

#include "wallet.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <utility>

namespace Ticova {

class IndexRows;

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

    enum OpenMode { ReadWrite, ReadOnly };
    //! Opens (or, for writing, makes) the index file; false when it is not a usable index.
    bool open(const QString &fileName, OpenMode mode = ReadWrite);
    void close();
    //! Whether the last open() met an index written by a newer version, which is left alone.
    bool isNewerLayout() const { return m_newerLayout; }
    QString errorString() const { return m_error; }
    //! Whether the last failure was SQLite's own verdict that the file is damaged.
    bool isCorrupt() const;
    //! Whether the last failure was another connection's lock.
    bool isBusy() const { return m_nativeError == 5 || m_nativeError == 6; }
    //! Whether the last failure came from the file or its disk (full, read-only, not openable), which
    //! reading alone may get past.
    bool isStorageFault() const;
    //! Runs SQLite's quick check on \a fileName, read-only; true only when it finds the file damaged.
    static bool failsIntegrityCheck(const QString &fileName);
    //! Forgets the last failure, so that failed() tells whether the calls after it all succeeded.
    void clearFailure() { m_failed = false; }
    bool failed() const { return m_failed; }

    //! Keeps SQLite's page cache small (SQLite's own default) while \a sweeping, for a read that
    //! goes once over every pass, such as an export, which a large cache would only hold in memory;
    //! the large cache that views read again and again comes back afterwards.
    void setSweeping(bool sweeping);

    //! Takes the write lock at once, so two processes never both wait to upgrade a read lock.
    bool begin();
    bool commit();
    void rollback();

    //! A pass's place in the wallet's order: its id, and the key of its group when it has one.
    struct Placed
    {
        QString id;
        QString group;
        QString passTypeIdentifier;
        QString groupingIdentifier;
        bool archived = false;
    };

    //! What only the index knows of a pass, which the wallet keeps a second copy of.
    struct Flags
    {
        QString id;
        QDateTime added;
        bool archived = false;
        bool pinned = false;
        QString lastModified;
    };
    //! The flags of every pass, or of the pass \a id alone.
    QList<Flags> flags(const QString &id = QString());

    QList<FileRecord> files();
    //! The package file names of all rows, in no order.
    QStringList fileNames();
    //! The passes in the wallet's order at \a now, before groups are brought together; only
    //! those matching \a text when it has words; \a limit of them from \a offset on, all when negative.
    QList<Placed> order(const QDateTime &now, const QString &text, int offset = 0, int limit = -1, bool *ok = nullptr);
    //! The ids of the group of \a member in the same order, \a member included.
    QStringList groupOrder(const QDateTime &now, const QString &text, const Placed &member);
    //! The first moment after \a now at which a pass's state changes; invalid when none does.
    QDateTime nextChange(const QDateTime &now);
    QList<Wallet::Entry> entries();
    QList<Wallet::Entry> search(const QString &text);
    Wallet::Entry entry(const QString &passTypeIdentifier, const QString &serialNumber);
    //! The entries of the passes \a ids ("type/serial") that the index holds, in one query, by id.
    QHash<QString, Wallet::Entry> entriesOf(const QStringList &ids);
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
    //! "SELECT" and the columns that readEntry() reads, as this index's layout has them.
    QString selectEntries() const;
    bool readEntries(QList<Wallet::Entry> &entries, const QString &filter, const QVariantList &values,
                     qsizetype expected);
    static std::optional<qint64> middleId(IndexRows &rows);
    //! The writes of this connection and of the others so far; equal values mean an unchanged index.
    static std::optional<std::pair<qint64, qint64>> writesSoFar(IndexRows &rows);
    //! Statements an import runs for every pass, prepared once per connection.
    enum Statement { FileStatement, StoreStatement, TextDeleteStatement, TextInsertStatement, StatementCount };
    //! The statement \a which, prepared on first use; null after a failure, which is recorded.
    QSqlQuery *prepared(Statement which);
    bool run(QSqlQuery *statement, const QVariantList &values, const QString &what);
    //! The row ids of the passes from the \a offset-th on of the order at \a now for \a match, at most \a limit.
    std::optional<QList<qint64>> pageIds(const QDateTime &now, const QString &match, int offset, int limit);
    //! The same, read from the index each time.
    std::optional<QList<qint64>> orderIds(const QDateTime &now, const QString &match, int offset, int limit);
    bool openForReading(QSqlDatabase &db);
    bool createSchema();
    bool upgrade();
    bool fail(const QString &what, const class QSqlError &error);

    QString m_connection;
    QString m_error;
    int m_nativeError = 0; //!< SQLite's primary result code of the last failure
    bool m_failed = false;
    bool m_newerLayout = false;
    //! Whether the index has the columns of a pass's only window, which an older one read as it is lacks.
    bool m_oneWindowColumns = true;
    std::array<std::optional<QSqlQuery>, StatementCount> m_prepared;
    //! The whole order of a moment and a filter, for the pages deep in it.
    struct DeepOrder
    {
        qint64 moment = 0;
        QString match;
        std::pair<qint64, qint64> writes;
        QList<qint64> ids;
    };
    std::optional<DeepOrder> m_deepOrder;
};

}
