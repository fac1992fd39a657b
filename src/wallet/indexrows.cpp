// SPDX-License-Identifier: MIT
#include "indexrows_p.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#if __has_include(<link.h>) && __has_include(<dlfcn.h>)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#define TICOVA_FINDS_SQL_DRIVER 1
#endif

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

#ifdef TICOVA_FINDS_SQL_DRIVER
// Callback for dl_iterate_phdr, which calls it once per loaded object and stops at the first
// non-zero return. The path of the first match lands in the QByteArray behind fileName, which
// stays empty when nothing matches.
int findSqliteDriver(dl_phdr_info *info, size_t, void *fileName)
{
    if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libqsqlite"))
        return 0;
    *static_cast<QByteArray *>(fileName) = info->dlpi_name;
    return 1;
}
#endif

/*
    Whether Qt's SQLite driver calls the very SQLite library that this one links to. A driver
    built with a copy of SQLite of its own hands out handles that only that copy may touch: its
    own symbols, or none, are what a lookup through the driver finds then. The driver is loaded
    by the time a database is open, so the answer holds for the whole process.
*/
bool driverSharesSqlite()
{
#ifdef TICOVA_FINDS_SQL_DRIVER
    // Worked out on the first call and then kept, so that call must come after a database is open;
    // nativeHandle() checks isOpen() first.
    static const bool shares = [] {
        QByteArray fileName;
        dl_iterate_phdr(findSqliteDriver, &fileName);
        // RTLD_NOLOAD gives a handle only to a library already in the process, so this check never
        // loads a second copy. The handle still counts as a reference, hence the dlclose below.
        void *driver = fileName.isEmpty() ? nullptr : dlopen(fileName.constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (!driver)
            return false;
        // The lookup covers the driver and the libraries it depends on. Equal addresses mean that
        // both sides call the same SQLite code.
        const void *theirs = dlsym(driver, "sqlite3_prepare_v2");
        dlclose(driver);
        return theirs == reinterpret_cast<const void *>(&sqlite3_prepare_v2);
    }();
    return shares;
#else
    return false;
#endif
}

sqlite3 *nativeHandle(const QSqlDatabase &database)
{
    if (!database.isOpen() || !database.driver())
        return nullptr;
    const QVariant handle = database.driver()->handle();
    // The type name must match before the cast below, which reads the variant's storage as a
    // sqlite3 pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0 || !driverSharesSqlite())
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

// A null m_handle sends every later call through QSqlQuery. A handle taken here is borrowed:
// m_ownsHandle stays false, so the destructor leaves it open for Qt.
IndexRows::IndexRows(const QSqlDatabase &database, Reading reading)
    : m_database(database)
    , m_handle(reading == Fastest ? nativeHandle(database) : nullptr)
{
}

IndexRows::IndexRows(const QByteArray &fileName)
    : m_ownsHandle(true)
{
    // Waits for a writer's lock as long as Qt's driver does.
    constexpr int busyTimeout = 5000;
    // NOMUTEX leaves out SQLite's own locking of the connection, so only one thread at a time may
    // use this object.
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(fileName.constData(), &m_handle, flags, nullptr) != SQLITE_OK
        || sqlite3_busy_timeout(m_handle, busyTimeout) != SQLITE_OK) {
        m_error = QSqlError(u"Unable to open database"_s, QString::fromUtf8(sqlite3_errmsg(m_handle)),
                            QSqlError::ConnectionError, QString::number(sqlite3_extended_errcode(m_handle)));
        // A failed open usually still leaves a handle, which holds the message read above and has
        // to be closed.
        sqlite3_close(m_handle);
        m_handle = nullptr;
    }
}

IndexRows::~IndexRows()
{
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one.
    finish();
    if (m_ownsHandle)
        sqlite3_close(m_handle);
}

QByteArray IndexRows::fileName() const
{
    const char *file = m_handle ? sqlite3_db_filename(m_handle, "main") : nullptr;
    return file ? QByteArray(file) : QByteArray();
}

bool IndexRows::inTransaction() const
{
    return m_handle && !sqlite3_get_autocommit(m_handle);
}

// Ends the current read and may be called repeatedly, as finalizing null does nothing. It leaves
// m_error alone, so lastError() outlives it.
void IndexRows::finish()
{
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_query.reset();
}

// SQLite's message and extended code, as Qt's driver reports its own failures.
bool IndexRows::failNatively(const QString &what)
{
    m_error = QSqlError(what, QString::fromUtf8(sqlite3_errmsg(m_handle)), QSqlError::StatementError,
                        QString::number(sqlite3_extended_errcode(m_handle)));
    finish();
    return false;
}

bool IndexRows::bind(int placeholder, const QVariant &value)
{
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return sqlite3_bind_int64(m_statement, placeholder, value.toLongLong()) == SQLITE_OK;
    const QString text = value.toString();
    // The length is in bytes, so "abc" passes 6. SQLITE_TRANSIENT makes SQLite copy the text,
    // which is gone when this method returns.
    return sqlite3_bind_text16(m_statement, placeholder, text.utf16(), int(text.size() * sizeof(char16_t)),
                               SQLITE_TRANSIENT)
        == SQLITE_OK;
}

bool IndexRows::exec(const QString &sql, const QVariantList &values)
{
    finish();
    // A connection of its own that could not be opened keeps that failure.
    if (!m_handle && m_ownsHandle)
        return false;
    m_error = QSqlError();
    if (!m_handle) {
        m_query.emplace(m_database);
        m_query->setForwardOnly(true);
        if (m_query->prepare(sql)) {
            for (const QVariant &value : values)
                m_query->addBindValue(value);
            if (m_query->exec())
                return true;
        }
        m_error = m_query->lastError();
        finish();
        return false;
    }
    const QByteArray statement = sql.toUtf8();
    // This only compiles the statement; it first runs in next(), so a lock or read failure shows
    // there and not in exec().
    if (sqlite3_prepare_v2(m_handle, statement.constData(), int(statement.size()), &m_statement, nullptr) != SQLITE_OK)
        return failNatively(u"Unable to execute statement"_s);
    for (int i = 0; i < values.size(); ++i) {
        if (!bind(i + 1, values.at(i)))
            return failNatively(u"Unable to bind parameters"_s);
    }
    return true;
}

bool IndexRows::next()
{
    if (m_statement) {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            return failNatively(u"Unable to fetch row"_s);
        // Finalizing at the end releases the read at once, and further calls find neither
        // statement nor query and return false.
        finish();
        return false;
    }
    if (!m_query)
        return false;
    if (m_query->next())
        return true;
    if (m_query->lastError().isValid())
        m_error = m_query->lastError();
    finish();
    return false;
}

// Like the other column readers, valid only after next() returned true; columns count from 0.
bool IndexRows::isNull(int column) const
{
    return m_statement ? sqlite3_column_type(m_statement, column) == SQLITE_NULL : m_query->isNull(column);
}

QString IndexRows::text(int column) const
{
    if (!m_statement)
        return m_query->value(column).toString();
    // The text is fetched before its length, because this call may convert the value to UTF-8 and
    // sqlite3_column_bytes then counts that form.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column)) : QString();
}

// NULL reads as 0 here, so isNull() is what tells it from a stored zero.
qint64 IndexRows::integer(int column) const
{
    return m_statement ? sqlite3_column_int64(m_statement, column) : m_query->value(column).toLongLong();
}

double IndexRows::real(int column) const
{
    return m_statement ? sqlite3_column_double(m_statement, column) : m_query->value(column).toDouble();
}

} // namespace Ticova
