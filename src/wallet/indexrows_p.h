// SPDX-License-Identifier: MIT
#pragma once
// This header is not part of Ticova's public API and may change at any time.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace Ticova {

/*
    A forward-only read of many rows of the wallet's index, on the connection that Qt SQL opened
    or on a read-only one of its own. Qt's driver hands out every value as a QVariant of UTF-16
    text, the largest cost of listing tens of thousands of passes; where that driver runs on the
    same SQLite library as this one, the rows are read through SQLite's own statement instead,
    and through QSqlQuery otherwise.
*/
class IndexRows
{
public:
    //! How rows are read: natively where the driver allows it, or through Qt SQL alone.
    enum Reading { Fastest, ThroughQtSql };
    explicit IndexRows(const QSqlDatabase &database, Reading reading = Fastest);
    //! A read-only connection of its own to the index file \a fileName, through SQLite alone, for
    //! reading on another thread; readsNatively() is false when it cannot be opened.
    explicit IndexRows(const QByteArray &fileName);
    ~IndexRows();
    IndexRows(const IndexRows &) = delete;
    IndexRows &operator=(const IndexRows &) = delete;

    //! Runs \a sql with \a values (texts and integers) bound to its placeholders in order; false
    //! with lastError().
    bool exec(const QString &sql, const QVariantList &values = {});
    //! Moves to the next row; false at the end or on a failure, which lastError() then holds.
    bool next();
    QSqlError lastError() const { return m_error; }

    bool isNull(int column) const;
    QString text(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;

    //! Whether the rows are read through SQLite's own statement.
    bool readsNatively() const { return m_handle != nullptr; }
    //! The file of a connection read natively, for another connection to it.
    QByteArray fileName() const;
    //! Whether a connection read natively is in a transaction, which other connections cannot see.
    bool inTransaction() const;

private:
    void finish();
    bool failNatively(const QString &what);
    bool bind(int placeholder, const QVariant &value);

    QSqlDatabase m_database;
    sqlite3 *m_handle = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    bool m_ownsHandle = false;
    std::optional<QSqlQuery> m_query;
    QSqlError m_error;
};

} // namespace Ticova
