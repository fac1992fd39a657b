// SPDX-License-Identifier: MIT
#include "walletindex_p.h"
#include "logging_p.h"

#include <QAtomicInteger>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

// Raised whenever the layout of the tables changes; an index of another version is made anew.
constexpr int schemaVersion = 3;

// Every statement is IF NOT EXISTS and runs at each open, so an old file keeps its passes table as
// it is; a column added here also needs an ALTER TABLE step for existing files and a higher
// schemaVersion. The id is SQLite's row id, and a row of passes_text carries the same number as
// its pass. The UNIQUE pair is the conflict target of the upsert in store().
constexpr QLatin1String schema[] = {
    "CREATE TABLE IF NOT EXISTS passes ("
    " id INTEGER PRIMARY KEY,"
    " pass_type_identifier TEXT NOT NULL, serial_number TEXT NOT NULL,"
    " file TEXT NOT NULL, size INTEGER NOT NULL, modified INTEGER NOT NULL, sha256 TEXT NOT NULL,"
    " type INTEGER NOT NULL, organization TEXT, description TEXT, logo_text TEXT, grouping TEXT,"
    " background TEXT, foreground TEXT, label TEXT,"
    " expiration INTEGER, voided INTEGER NOT NULL, windows TEXT, web_service TEXT,"
    " added INTEGER NOT NULL, stored INTEGER NOT NULL, last_modified TEXT,"
    " archived INTEGER NOT NULL DEFAULT 0, pinned INTEGER NOT NULL DEFAULT 0,"
    " window_count INTEGER NOT NULL DEFAULT 0, first_start INTEGER, last_start INTEGER, last_end INTEGER,"
    " date INTEGER, places TEXT, max_distance REAL,"
    " UNIQUE (pass_type_identifier, serial_number))"_L1,
    "CREATE VIRTUAL TABLE IF NOT EXISTS passes_text USING fts5("
    " organization, description, logo_text, fields, tokenize = 'unicode61 remove_diacritics 2')"_L1,
    // What the wallet recorded of its packages folder, beside the rows.
    "CREATE TABLE IF NOT EXISTS wallet_state (key TEXT PRIMARY KEY, value TEXT)"_L1,
};

// The first layout kept the relevance windows as JSON alone; the order needs their span as columns.
constexpr QLatin1String fromLayout1[] = {
    "ALTER TABLE passes ADD COLUMN window_count INTEGER NOT NULL DEFAULT 0"_L1,
    "ALTER TABLE passes ADD COLUMN first_start INTEGER"_L1,
    "ALTER TABLE passes ADD COLUMN last_start INTEGER"_L1,
    "ALTER TABLE passes ADD COLUMN last_end INTEGER"_L1,
    "UPDATE passes SET window_count = coalesce(json_array_length(windows), 0),"
    " first_start = json_extract(windows, '$[0][0]'), last_start = json_extract(windows, '$[#-1][0]'),"
    " last_end = coalesce(json_extract(windows, '$[#-1][1]'), json_extract(windows, '$[#-1][0]'))"_L1,
};

/*
    The second layout knew neither the issuer's own date nor the places of a pass, and had no
    windows for passes dated by their semantic tags alone. The packages hold all of it: the step
    leaves a mark that has the next open describe every pass again (WalletIndex::needsDescribing()).
*/
constexpr QLatin1String fromLayout2[] = {
    "ALTER TABLE passes ADD COLUMN date INTEGER"_L1,
    "ALTER TABLE passes ADD COLUMN places TEXT"_L1,
    "ALTER TABLE passes ADD COLUMN max_distance REAL"_L1,
    "INSERT OR REPLACE INTO wallet_state (key, value) VALUES ('describe', '1')"_L1,
};

// Made after the tables are brought up to date: it covers every column the order reads but the
// windows' JSON, so that ordering scans it rather than the whole rows.
constexpr QLatin1String orderIndex =
    "CREATE INDEX IF NOT EXISTS passes_order ON passes (archived, voided, pinned, expiration, window_count,"
    " first_start, last_start, last_end, added, pass_type_identifier, serial_number, grouping)"_L1;

/*
    The wallet's order at :now, in SQL so that a first screen reads no more than it shows; the
    rules are those of Wallet::arrange(). The first key is the rank (pinned, then the state), the
    second the date within the state. Windows are sorted and never overlap, so the first window
    that ends at or after :now is the one relevant now or the next one, and only a pass with
    several windows and :now inside their span looks into its JSON. Grouped passes are brought
    together afterwards, by the caller.
*/
constexpr QLatin1String currentOrNextWindow =
    "(SELECT min(json_extract(value, '$[0]')) FROM passes AS own, json_each(own.windows)"
    " WHERE own.id = passes.id AND coalesce(json_extract(value, '$[1]'), json_extract(value, '$[0]')) >= :now)"_L1;

// %1 takes an optional WHERE clause and %2 the subquery above. With windows 10 to 20 and 30 to 40,
// an unpinned pass at 25 finds start 30, so its rank is 101 and its date 30; at 15 it finds 10 and
// ranks 100. Pinning takes off 100, but not from expired, voided or archived passes. Negated dates
// put the latest first. A NULL expiration makes its comparison fail and falls through. The second
// column is the group key, NULL without a group; archived is part of it, so archived and current
// passes do not share a group.
constexpr QLatin1String orderQuery =
    "SELECT pass_type_identifier || '/' || serial_number,"
    " CASE WHEN coalesce(grouping, '') = '' THEN NULL ELSE archived || pass_type_identifier || char(10) || grouping END"
    " FROM passes %1 ORDER BY"
    " CASE WHEN archived THEN 106 WHEN voided THEN 105 WHEN expiration <= :now THEN 104"
    "  ELSE CASE WHEN pinned THEN 0 ELSE 100 END"
    "   + CASE WHEN window_count = 0 THEN 2 WHEN :now < first_start THEN 1 WHEN :now > last_end THEN 3"
    "      WHEN window_count = 1 OR %2 <= :now THEN 0 ELSE 1 END END,"
    " CASE WHEN archived OR voided THEN 0 WHEN expiration <= :now THEN -expiration"
    "  WHEN window_count = 0 THEN 0 WHEN :now < first_start THEN first_start WHEN :now > last_end THEN -last_start"
    "  WHEN window_count = 1 THEN first_start ELSE %2 END,"
    " -added, pass_type_identifier || '/' || serial_number"_L1;

// readEntry() takes these by position, 0 to 21, so a column inserted or moved here has to be moved
// there as well.
constexpr QLatin1String entryColumns =
    "pass_type_identifier, serial_number, type, organization, description, logo_text, grouping,"
    " background, foreground, label, expiration, voided, windows, web_service, added, stored,"
    " last_modified, archived, pinned, date, places, max_distance"_L1;

// Indexed by WalletIndex::Flag; fixed texts, so no caller's words ever reach the SQL.
constexpr QLatin1String flagUpdates[] = {
    "UPDATE passes SET archived = ? WHERE pass_type_identifier = ? AND serial_number = ?"_L1,
    "UPDATE passes SET pinned = ? WHERE pass_type_identifier = ? AND serial_number = ?"_L1,
    "UPDATE passes SET last_modified = ? WHERE pass_type_identifier = ? AND serial_number = ?"_L1,
};

// An invalid date becomes a typed NULL, which the SQL comparisons treat as absent; a number such
// as 0 would read back as 1970.
QVariant fromDate(const QDateTime &date)
{
    return date.isValid() ? QVariant(date.toMSecsSinceEpoch()) : QVariant(QMetaType::fromType<qint64>());
}

// The column holds a moment, not a time zone, so each date comes back in UTC whatever zone it was
// stored from.
QDateTime toDate(const QVariant &value)
{
    return value.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

// HexArgb writes #AARRGGBB and so keeps the alpha channel, which the default form of name() drops.
QVariant fromColor(const QColor &color)
{
    return color.isValid() ? QVariant(color.name(QColor::HexArgb)) : QVariant(QMetaType::fromType<QString>());
}

QColor toColor(const QVariant &value)
{
    return value.isNull() ? QColor() : QColor::fromString(value.toString());
}

// A missing date still takes its place as a JSON null, so the later elements of a window keep
// their positions: a moment with a date is [start, null, date].
QJsonValue msecsOrNull(const QDateTime &date)
{
    return date.isValid() ? QJsonValue(date.toMSecsSinceEpoch()) : QJsonValue();
}

// JSON numbers are doubles, which hold milliseconds since the epoch exactly up to 2^53. Null and a
// missing element both give an invalid date, so an array of two elements reads as a window without
// a date.
QDateTime fromMsecs(const QJsonValue &value)
{
    return value.isDouble() ? QDateTime::fromMSecsSinceEpoch(qint64(value.toDouble()), Qt::UTC) : QDateTime();
}

// Each window is [start, end, date]; the order's SQL reads the first two.
QString fromWindows(const QList<Wallet::Window> &windows)
{
    // An empty list is written as [], not as NULL; json_each() and toWindows() find no element in
    // it.
    QJsonArray array;
    for (const Wallet::Window &window : windows)
        array.append(QJsonArray{window.start.toMSecsSinceEpoch(), msecsOrNull(window.end), msecsOrNull(window.date)});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Writes [latitude, longitude] pairs; an altitude is not kept. An empty list becomes NULL, which
// toPlaces() turns back into an empty list.
QVariant fromPlaces(const QList<QGeoCoordinate> &places)
{
    if (places.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    QJsonArray array;
    for (const QGeoCoordinate &place : places)
        array.append(QJsonArray{place.latitude(), place.longitude()});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<QGeoCoordinate> toPlaces(const QVariant &value)
{
    QList<QGeoCoordinate> places;
    // NULL becomes an empty text, which does not parse as JSON, and the array of a failed parse is
    // empty.
    const QJsonArray array = QJsonDocument::fromJson(value.toString().toUtf8()).array();
    // A number that is missing or null turns into NaN and so into an invalid coordinate, rather
    // than a place at latitude or longitude 0.
    for (const QJsonValue &place : array)
        places.append(QGeoCoordinate(place[0].toDouble(qQNaN()), place[1].toDouble(qQNaN())));
    return places;
}

QList<Wallet::Window> toWindows(const QString &text)
{
    QList<Wallet::Window> windows;
    // Text that is empty or not a JSON array yields no windows, without an error.
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue &value : array) {
        const QJsonArray pair = value.toArray();
        // The start is read without a test for null because fromWindows() writes a number there
        // for every window; the end and the date may be null.
        windows.append({QDateTime::fromMSecsSinceEpoch(qint64(pair.at(0).toDouble()), Qt::UTC), fromMsecs(pair.at(1)),
                        fromMsecs(pair.at(2))});
    }
    return windows;
}

// First and Last are positions in the list, so windowBound() gives the true span only for windows
// already sorted by start.
enum WindowPosition { First, Last };
enum WindowEdge { Start, End };

// A window's edge as the order compares it; a window that is a moment ends where it starts.
QVariant windowBound(const QList<Wallet::Window> &windows, WindowPosition position, WindowEdge edge)
{
    // NULL goes with a window_count of 0, which the order tests before it looks at any bound.
    if (windows.isEmpty())
        return QVariant(QMetaType::fromType<qint64>());
    const Wallet::Window &window = position == First ? windows.constFirst() : windows.constLast();
    // A window from 1000 without an end yields 1000 for both edges, the same rule as the
    // coalesce() in the SQL. If the two differed, a pass could count as past by its columns and as
    // current by its JSON.
    const QDateTime &date = edge == End && window.end.isValid() ? window.end : window.start;
    return date.toMSecsSinceEpoch();
}

// The query must stand on a row and select entryColumns first, in their order. Nothing is checked
// here: a NULL turns into the empty, invalid or zero value of its field.
Wallet::Entry readEntry(const QSqlQuery &query)
{
    Wallet::Entry entry;
    entry.passTypeIdentifier = query.value(0).toString();
    entry.serialNumber = query.value(1).toString();
    // The enum's number is what the file holds, so renumbering Pass::Type would change the meaning
    // of rows already stored.
    entry.type = Pass::Type(query.value(2).toInt());
    entry.organizationName = query.value(3).toString();
    entry.description = query.value(4).toString();
    entry.logoText = query.value(5).toString();
    entry.groupingIdentifier = query.value(6).toString();
    entry.backgroundColor = toColor(query.value(7));
    entry.foregroundColor = toColor(query.value(8));
    entry.labelColor = toColor(query.value(9));
    entry.expirationDate = toDate(query.value(10));
    entry.voided = query.value(11).toBool();
    entry.windows = toWindows(query.value(12).toString());
    entry.webServiceUrl = QUrl(query.value(13).toString());
    entry.addedDate = toDate(query.value(14));
    entry.modifiedDate = toDate(query.value(15));
    entry.lastModified = query.value(16).toString();
    entry.archived = query.value(17).toBool();
    entry.pinned = query.value(18).toBool();
    entry.date = toDate(query.value(19));
    entry.places = toPlaces(query.value(20));
    // Rows brought up from the second layout hold NULL here until they are described again, and
    // NULL reads as 0.
    entry.maximumDistance = query.value(21).toDouble();
    return entry;
}

// Qt keeps connection names per process, so two indexes with the same name would take over each
// other's connection. The atomic counter gives each object its own, starting with ticova-wallet-1,
// even when objects are made in several threads.
QString newConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return u"ticova-wallet-"_s + QString::number(++counter);
}

}

// No connection exists until open(). The object keeps just the name, and each method looks the
// connection up by it, so that no stored handle stands in the way of close().
WalletIndex::WalletIndex()
    : m_connection(newConnectionName())
{
}

WalletIndex::~WalletIndex()
{
    close();
}

/*!
    Opens the index in WAL mode with a busy time-out, so that a second process using the same
    wallet waits for the other's transaction instead of failing or corrupting it.
*/
bool WalletIndex::open(const QString &fileName)
{
    // Lets open() be called again on the same object, since addDatabase() would otherwise replace
    // a connection still in use. The failing returns below leave the connection registered; the
    // next open() or the destructor removes it.
    close();
    m_newerLayout = false;
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    if (!db.isValid()) {
        m_error = u"the SQLite driver of Qt SQL is not installed"_s;
        return false;
    }
    db.setDatabaseName(fileName);
    // Connect options take effect when the connection is opened, so they are set first. The
    // time-out is in milliseconds: a locked file is waited for up to 30 seconds.
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=30000"_s);
    if (!db.open())
        return fail(u"cannot open the index"_s, db.lastError());
    QSqlQuery query(db);
    // WAL mode is remembered in the file, but synchronous belongs to the connection and has to be
    // set at each open. With WAL, NORMAL may lose the last commits at a power cut but does not
    // damage the database.
    if (!query.exec(u"PRAGMA journal_mode = WAL"_s) || !query.exec(u"PRAGMA synchronous = NORMAL"_s))
        return fail(u"cannot set up the index"_s, query.lastError());
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next())
        return fail(u"cannot read the index"_s, query.lastError());
    const int version = query.value(0).toInt();
    // Tested before createSchema(), so that no table of a newer layout is added to or altered. The
    // flag lets a caller tell this case from an index that cannot be read.
    if (version > schemaVersion) {
        m_newerLayout = true;
        m_error = u"the index was written by a newer version of Ticova"_s;
        return false;
    }
    return createSchema();
}

bool WalletIndex::createSchema()
{
    // The false keeps Qt from opening a closed connection on its own, here and in the methods
    // below; a query on a closed index then fails instead of quietly reopening the file.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    for (const QLatin1String statement : schema) {
        if (!query.exec(statement))
            return fail(u"cannot make the index"_s, query.lastError());
    }
    // Reading the table proves the file is a database of this layout, not just a header. The
    // version is written once: a write at every open would cost a sync at every close.
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next())
        return fail(u"cannot read the index"_s, query.lastError());
    // A new file reads 0 and so goes through upgrade() too, which is where the version number gets
    // written.
    const bool current = query.value(0).toInt() == schemaVersion;
    query.finish();
    if (!current && !upgrade())
        return false;
    if (!query.exec(orderIndex))
        return fail(u"cannot make the index"_s, query.lastError());
    // CREATE IF NOT EXISTS passes over a table that is already there without loading it. This read
    // makes SQLite load the text table now, so that trouble with it shows at open and not at the
    // first search.
    if (!query.exec(u"SELECT rowid FROM passes_text LIMIT 1"_s))
        return fail(u"cannot read the index"_s, query.lastError());
    return true;
}

// Under the write lock, so that of two processes opening an old index only one changes it.
bool WalletIndex::upgrade()
{
    if (!begin())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next()) {
        rollback();
        return fail(u"cannot read the index"_s, query.lastError());
    }
    // Read again under the lock, as another process may have upgraded the file since
    // createSchema() looked. The version is then 3, both steps are passed over and an empty
    // transaction is committed.
    const int version = query.value(0).toInt();
    // A new file (version 0) has the current layout already; an old one takes each step after its own.
    const auto step = [&](int from, const auto &statements) {
        // From version 1 both steps run, from version 2 just the second, from version 0 neither. A
        // new layout needs its own step appended below, in ascending order, because later steps
        // build on the tables left by earlier ones.
        if (version == 0 || version > from)
            return true;
        for (const QLatin1String statement : statements) {
            if (!query.exec(statement))
                return false;
        }
        return true;
    };
    if (!step(1, fromLayout1) || !step(2, fromLayout2)) {
        const QSqlError error = query.lastError();
        rollback();
        return fail(u"cannot bring the index up to date"_s, error);
    }
    if (version != schemaVersion && !query.exec(u"PRAGMA user_version = "_s + QString::number(schemaVersion))) {
        const QSqlError error = query.lastError();
        rollback();
        return fail(u"cannot write the index"_s, error);
    }
    return commit();
}

// Does nothing if the index was not opened, so it may be called at any time and more than once.
void WalletIndex::close()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    // This handle is a temporary and is gone before removeDatabase() runs, which needs every
    // handle and query of the connection released. The queries in this class are local variables
    // for the same reason.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

// Returns false in every case, so a caller can write exec() || fail(). A later success does not
// clear m_error: it describes the last failure, not the last call.
bool WalletIndex::fail(const QString &what, const QSqlError &error)
{
    m_error = what + u": "_s + error.text();
    qCWarning(lcTicova) << "Wallet index:" << m_error;
    return false;
}

// IMMEDIATE takes the write lock at once, where the busy time-out applies; a plain BEGIN takes it
// at the first write, which can fail without waiting if another process wrote after this one's
// read. Transactions do not nest, so a second begin() before commit() or rollback() fails. store()
// and removeRow() run several statements and start no transaction, so a caller who needs them
// whole brackets them with begin() and commit().
bool WalletIndex::begin()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(u"BEGIN IMMEDIATE"_s) || fail(u"cannot lock the index"_s, query.lastError());
}

bool WalletIndex::commit()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(u"COMMIT"_s) || fail(u"cannot write the index"_s, query.lastError());
}

// The result is ignored: after some errors SQLite has already rolled back, and this statement then
// fails harmlessly. m_error is left alone, too.
void WalletIndex::rollback()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.exec(u"ROLLBACK"_s);
}

// A failed read gives an empty list, the same as an empty wallet; the difference shows in m_error
// alone. Forward-only keeps Qt from caching rows already read.
QList<WalletIndex::FileRecord> WalletIndex::files()
{
    QList<FileRecord> records;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT id, file, size, modified, sha256 FROM passes"_s)) {
        fail(u"cannot read the index"_s, query.lastError());
        return records;
    }
    while (query.next())
        records.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toLongLong(),
                        query.value(3).toLongLong(), query.value(4).toString()});
    return records;
}

QStringList WalletIndex::fileNames()
{
    QStringList names;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT file FROM passes"_s)) {
        fail(u"cannot read the index"_s, query.lastError());
        return names;
    }
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

// The rows come in no promised order; order() supplies that separately.
QList<Wallet::Entry> WalletIndex::entries()
{
    QList<Wallet::Entry> entries;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT "_s + entryColumns + u" FROM passes"_s)) {
        fail(u"cannot read the index"_s, query.lastError());
        return entries;
    }
    while (query.next())
        entries.append(readEntry(query));
    return entries;
}

// Yields keys and group keys, not entries, so a caller can load just the passes it shows. Blank
// text means no filter, and every pass is placed.
QList<WalletIndex::Placed> WalletIndex::order(const QDateTime &now, const QString &text)
{
    QList<Placed> placed;
    const QString match = matchExpression(text);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    const QString filter = match.isEmpty()
        ? QString()
        : u"WHERE id IN (SELECT rowid FROM passes_text WHERE passes_text MATCH :match)"_s;
    // The two-argument arg() fills both places in one pass and puts the subquery in at each %2.
    // The search words are not part of this text; they are bound below.
    query.prepare(QString(orderQuery).arg(filter, currentOrNextWindow));
    query.bindValue(u":now"_s, now.toMSecsSinceEpoch());
    // The placeholder exists just when the filter is in the statement, so it is bound under the
    // same condition.
    if (!match.isEmpty())
        query.bindValue(u":match"_s, match);
    if (!query.exec()) {
        fail(u"cannot read the index"_s, query.lastError());
        return placed;
    }
    while (query.next())
        placed.append({query.value(0).toString(), query.value(1).toString()});
    return placed;
}

// Turns typed words into an FTS5 expression in which all have to match, each as the start of a
// word: new yo becomes "new"* "yo"*. The quotes make OR, a minus or a bracket plain text instead
// of an operator, and a quote inside a word is doubled to stay within its string. Blank text gives
// an empty result, which callers test for, since it is no valid expression.
QString WalletIndex::matchExpression(const QString &text)
{
    QStringList phrases;
    const QStringList words = text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    for (QString word : words)
        phrases.append(u'"' + word.replace(u'"', u"\"\""_s) + u"\"*"_s);
    return phrases.join(u' ');
}

QList<Wallet::Entry> WalletIndex::search(const QString &text)
{
    QList<Wallet::Entry> entries;
    const QString match = matchExpression(text);
    // The local list hides the method of the same name, hence this->.
    if (match.isEmpty())
        return this->entries();
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(u"SELECT "_s + entryColumns
                  + u" FROM passes WHERE id IN (SELECT rowid FROM passes_text WHERE passes_text MATCH ?)"_s);
    query.addBindValue(match);
    if (!query.exec()) {
        fail(u"cannot search the index"_s, query.lastError());
        return entries;
    }
    while (query.next())
        entries.append(readEntry(query));
    return entries;
}

// A pass that is not there and a failed read both give a default entry, and m_error is not set for
// either.
Wallet::Entry WalletIndex::entry(const QString &passTypeIdentifier, const QString &serialNumber)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(u"SELECT "_s + entryColumns + u" FROM passes WHERE pass_type_identifier = ? AND serial_number = ?"_s);
    query.addBindValue(passTypeIdentifier);
    query.addBindValue(serialNumber);
    if (!query.exec() || !query.next())
        return {};
    return readEntry(query);
}

// Gives a default record if there is no such pass or the read fails; remove() recognizes it by a
// row id of 0, which SQLite does not hand out when it numbers rows itself.
WalletIndex::FileRecord WalletIndex::file(const QString &passTypeIdentifier, const QString &serialNumber)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(u"SELECT id, file, size, modified, sha256 FROM passes"
                  " WHERE pass_type_identifier = ? AND serial_number = ?"_s);
    query.addBindValue(passTypeIdentifier);
    query.addBindValue(serialNumber);
    if (!query.exec() || !query.next())
        return {};
    return {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toLongLong(),
            query.value(3).toLongLong(), query.value(4).toString()};
}

// No stamp yet and a failed read both give a null string.
QString WalletIndex::folderStamp()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(u"SELECT value FROM wallet_state WHERE key = 'folder'"_s) && query.next()
        ? query.value(0).toString()
        : QString();
}

// The row's presence is the mark; its value is not looked at. A failed read counts as no mark.
bool WalletIndex::needsDescribing()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(u"SELECT 1 FROM wallet_state WHERE key = 'describe'"_s) && query.next();
}

// To be called once the passes have been described: until then the mark stays in the file, so work
// that was cut short is taken up again at the next open. Deleting a mark that is not there
// succeeds.
bool WalletIndex::setDescribed()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(u"DELETE FROM wallet_state WHERE key = 'describe'"_s)
        || fail(u"cannot write the index"_s, query.lastError());
}

// The key is the primary key, so REPLACE keeps a single stamp however often it is set.
bool WalletIndex::setFolderStamp(const QString &stamp)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(u"INSERT OR REPLACE INTO wallet_state (key, value) VALUES ('folder', ?)"_s);
    query.addBindValue(stamp);
    return query.exec() || fail(u"cannot write the index"_s, query.lastError());
}

// A failed read also counts as 0.
int WalletIndex::count()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(u"SELECT count(*) FROM passes"_s) && query.next() ? query.value(0).toInt() : 0;
}

// Writes the row first, then replaces its search text under the same row id. The entry's archived,
// pinned, added and Last-Modified values count for a new pass alone; for a known one, setFlag()
// changes the first two and the last.
bool WalletIndex::store(const Wallet::Entry &entry, const FileRecord &file, const QString &searchText)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // An upsert keeps the row id and the user's flags (archived, pinned, added, Last-Modified).
    query.prepare(u"INSERT INTO passes (pass_type_identifier, serial_number, file, size, modified, sha256,"
                  " type, organization, description, logo_text, grouping, background, foreground, label,"
                  " expiration, voided, windows, web_service, added, stored, last_modified, archived, pinned,"
                  " window_count, first_start, last_start, last_end, date, places, max_distance)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                  " ON CONFLICT (pass_type_identifier, serial_number) DO UPDATE SET"
                  " file = excluded.file, size = excluded.size, modified = excluded.modified,"
                  " sha256 = excluded.sha256, type = excluded.type, organization = excluded.organization,"
                  " description = excluded.description, logo_text = excluded.logo_text,"
                  " grouping = excluded.grouping, background = excluded.background,"
                  " foreground = excluded.foreground, label = excluded.label,"
                  " expiration = excluded.expiration, voided = excluded.voided, windows = excluded.windows,"
                  " web_service = excluded.web_service, stored = excluded.stored,"
                  " window_count = excluded.window_count, first_start = excluded.first_start,"
                  " last_start = excluded.last_start, last_end = excluded.last_end, date = excluded.date,"
                  " places = excluded.places, max_distance = excluded.max_distance"_s);
    // Bound by position, so the order must be that of the INSERT's thirty columns. The count and
    // the three bounds come from the same list as the JSON, which keeps the order's columns in
    // step with it.
    const QVariantList values = {
        entry.passTypeIdentifier, entry.serialNumber, file.fileName, file.size, file.modified, file.sha256,
        int(entry.type), entry.organizationName, entry.description, entry.logoText, entry.groupingIdentifier,
        fromColor(entry.backgroundColor), fromColor(entry.foregroundColor), fromColor(entry.labelColor),
        fromDate(entry.expirationDate), entry.voided, fromWindows(entry.windows), entry.webServiceUrl.toString(),
        fromDate(entry.addedDate), fromDate(entry.modifiedDate),
        entry.lastModified.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(entry.lastModified),
        entry.archived, entry.pinned,
        entry.windows.size(), windowBound(entry.windows, First, Start), windowBound(entry.windows, Last, Start),
        windowBound(entry.windows, Last, End),
        fromDate(entry.date), fromPlaces(entry.places), entry.maximumDistance,
    };
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return fail(u"cannot write the index"_s, query.lastError());

    // The id is read back because SQLite's last insert id is not set when the upsert took its
    // update branch.
    const FileRecord stored = this->file(entry.passTypeIdentifier, entry.serialNumber);
    QSqlQuery text(QSqlDatabase::database(m_connection, false));
    // The text table has no upsert, and inserting a row id that is taken fails, so the old text
    // goes first. For a new pass this deletes nothing.
    text.prepare(u"DELETE FROM passes_text WHERE rowid = ?"_s);
    text.addBindValue(stored.rowId);
    if (!text.exec())
        return fail(u"cannot write the index"_s, text.lastError());
    text.prepare(u"INSERT INTO passes_text (rowid, organization, description, logo_text, fields)"
                 " VALUES (?, ?, ?, ?, ?)"_s);
    for (const QVariant &value :
         {QVariant(stored.rowId), QVariant(entry.organizationName), QVariant(entry.description),
          QVariant(entry.logoText), QVariant(searchText)})
        text.addBindValue(value);
    return text.exec() || fail(u"cannot write the index"_s, text.lastError());
}

// No trigger or foreign key ties the two tables, so both rows are deleted here. SQLite may give a
// freed id to a later pass, and search text left behind would then belong to the wrong one. An
// unknown id is no error.
bool WalletIndex::removeRow(qint64 rowId)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    for (const QString &statement : {u"DELETE FROM passes_text WHERE rowid = ?"_s, u"DELETE FROM passes WHERE id = ?"_s}) {
        query.prepare(statement);
        query.addBindValue(rowId);
        if (!query.exec())
            return fail(u"cannot write the index"_s, query.lastError());
    }
    return true;
}

// For a file whose size or time changed while its content is known to be the same: the name and
// hash in the record are ignored, and the stored hash and description stay.
bool WalletIndex::updateFile(const FileRecord &file)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(u"UPDATE passes SET size = ?, modified = ? WHERE id = ?"_s);
    for (const QVariant &value : {QVariant(file.size), QVariant(file.modified), QVariant(file.rowId)})
        query.addBindValue(value);
    return query.exec() || fail(u"cannot write the index"_s, query.lastError());
}

// False means either that no such pass was found or that deleting failed; a failed delete sets
// m_error, a missing pass does not.
bool WalletIndex::remove(const QString &passTypeIdentifier, const QString &serialNumber)
{
    const FileRecord record = file(passTypeIdentifier, serialNumber);
    return record.rowId != 0 && removeRow(record.rowId);
}

bool WalletIndex::setFlag(Flag flag, const QString &passTypeIdentifier, const QString &serialNumber,
                          const QVariant &value)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The flag is used as an index without a check, so the enum and the array must keep the same
    // order and length.
    query.prepare(flagUpdates[flag]);
    query.addBindValue(value);
    query.addBindValue(passTypeIdentifier);
    query.addBindValue(serialNumber);
    if (!query.exec())
        return fail(u"cannot write the index"_s, query.lastError());
    // False without a new m_error means no such pass. SQLite counts rows that match, so setting a
    // flag to the value it already has still returns true.
    return query.numRowsAffected() > 0;
}

}
