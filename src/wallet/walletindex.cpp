// SPDX-License-Identifier: MIT
#include "indexrows_p.h"
#include "walletindex_p.h"
#include <Ticova/logging_p.h>

#include <QAtomicInteger>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <algorithm>
#include <iterator>
#include <limits>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

// Raised whenever the layout of the tables changes; an index of another version is made anew.
constexpr int schemaVersion = 4;
// The layout before this one, which only lacks columns that entries are read from faster: an index
// of it that cannot be written (a full disk, a read-only folder) is read as it is.
constexpr int readableLayout = 3;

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
    " date INTEGER, places TEXT, max_distance REAL, first_end INTEGER, first_date INTEGER,"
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

// The third layout kept the end and the issuer's date of a pass's only window in its JSON alone,
// which a listing then had SQLite parse for every pass.
constexpr QLatin1String fromLayout3[] = {
    "ALTER TABLE passes ADD COLUMN first_end INTEGER"_L1,
    "ALTER TABLE passes ADD COLUMN first_date INTEGER"_L1,
    "UPDATE passes SET first_end = json_extract(windows, '$[0][1]'), first_date = json_extract(windows, '$[0][2]')"
    " WHERE window_count > 0"_L1,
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

// The two first keys of the order; %1 stands for the current or next window of a pass with several.
constexpr QLatin1String rankKey =
    "CASE WHEN archived THEN 106 WHEN voided THEN 105 WHEN expiration <= :now THEN 104"
    "  ELSE CASE WHEN pinned THEN 0 ELSE 100 END"
    "   + CASE WHEN window_count = 0 THEN 2 WHEN :now < first_start THEN 1 WHEN :now > last_end THEN 3"
    "      WHEN window_count = 1 OR %1 <= :now THEN 0 ELSE 1 END END"_L1;
constexpr QLatin1String dateKey =
    "CASE WHEN archived OR voided THEN 0 WHEN expiration <= :now THEN -expiration"
    "  WHEN window_count = 0 THEN 0 WHEN :now < first_start THEN first_start WHEN :now > last_end THEN -last_start"
    "  WHEN window_count = 1 THEN first_start ELSE %1 END"_L1;
constexpr QLatin1String idKey = "pass_type_identifier || '/' || serial_number"_L1;

QString orderKeys()
{
    return QString(rankKey).arg(currentOrNextWindow) + u", "_s + QString(dateKey).arg(currentOrNextWindow)
        + u", -added, "_s + idKey;
}

QString orderQuery(const QString &columns, const QString &filter)
{
    return u"SELECT "_s + columns + u" FROM passes "_s + filter + u" ORDER BY "_s + orderKeys()
        + u" LIMIT :limit OFFSET :offset"_s;
}

/*
    Which part of the order a pass is in at :now, following the branches of the rank: within each
    part but the last, the order is that of plain columns, which an index hands out in order.
*/
constexpr QLatin1String partKey =
    "CASE WHEN archived THEN 'A' WHEN voided THEN 'V' WHEN expiration <= :now THEN 'E' WHEN window_count = 0 THEN 'U'"
    " WHEN :now < first_start THEN 'F' WHEN :now > last_end THEN 'P' WHEN window_count = 1 THEN 'C' ELSE 'M' END"_L1;

//! A part of the order: the rows it holds and their order within it.
struct OrderPart
{
    QLatin1String where;
    QLatin1String order; //!< empty for the keys of the whole order
};

/*
    The flags are stored as 0 or 1. Each condition is implied by its part, and only serves to seek
    an index; the unary + keeps SQLite from scanning the order's index by the flags instead; a window never ends before it starts, so a pass whose last window ended also started
    before :now. Passes between the windows of several are few, and ordered by the keys themselves.
*/
constexpr OrderPart orderParts[] = {
    {"archived = 1 AND %1 = 'A'"_L1, "added DESC, %1"_L1},
    {"archived = 0 AND voided = 1 AND %1 = 'V'"_L1, "added DESC, %1"_L1},
    {"+archived = 0 AND +voided = 0 AND expiration <= :now AND %1 = 'E'"_L1, "expiration DESC, added DESC, %1"_L1},
    {"+archived = 0 AND +voided = 0 AND window_count > 1 AND %1 = 'M'"_L1, QLatin1String()},
    {"+archived = 0 AND +voided = 0 AND pinned = 1 AND window_count = 0 AND %1 = 'U'"_L1, "added DESC, %1"_L1},
    {"+archived = 0 AND +voided = 0 AND pinned = 0 AND window_count = 0 AND %1 = 'U'"_L1, "added DESC, %1"_L1},
    {"+archived = 0 AND +voided = 0 AND pinned = 1 AND first_start > :now AND %1 = 'F'"_L1, "first_start, added DESC, %1"_L1},
    {"+archived = 0 AND +voided = 0 AND pinned = 0 AND first_start > :now AND %1 = 'F'"_L1, "first_start, added DESC, %1"_L1},
    {"+archived = 0 AND +voided = 0 AND pinned = 1 AND last_start < :now AND last_end < :now AND %1 = 'P'"_L1,
     "last_start DESC, added DESC, %1"_L1},
    {"+archived = 0 AND +voided = 0 AND pinned = 0 AND last_start < :now AND last_end < :now AND %1 = 'P'"_L1,
     "last_start DESC, added DESC, %1"_L1},
    {"+archived = 0 AND +voided = 0 AND pinned = 1 AND window_count = 1 AND first_start <= :now AND last_end >= :now"
     " AND %1 = 'C'"_L1,
     "first_start, added DESC, %1"_L1},
    {"+archived = 0 AND +voided = 0 AND pinned = 0 AND window_count = 1 AND first_start <= :now AND last_end >= :now"
     " AND %1 = 'C'"_L1,
     "first_start, added DESC, %1"_L1},
};

// Each part seeks the first of its passes in order, and its first :want passes are read alone.
constexpr QLatin1String partIndexes[] = {
    // The end beside the start lets a pass whose window is over be passed by without reading its row.
    "CREATE INDEX IF NOT EXISTS passes_pinned_window ON passes (pinned, first_start, last_end)"_L1,
    "CREATE INDEX IF NOT EXISTS passes_pinned_last_start ON passes (pinned, last_start)"_L1,
    "CREATE INDEX IF NOT EXISTS passes_undated ON passes (pinned, added) WHERE window_count = 0"_L1,
};

/*
    A page of the order without sorting the whole wallet: each part gives its first :want passes
    (the page and all before it) in the order of an index, and only those are sorted by the keys.
*/
QString pageQuery()
{
    const QString keys = QString(rankKey).arg(currentOrNextWindow) + u" AS r, "_s
        + QString(dateKey).arg(currentOrNextWindow) + u" AS k, added AS a, "_s + idKey + u" AS s"_s;
    QStringList parts;
    for (const OrderPart &part : orderParts) {
        const QString where = QString(part.where).arg(partKey);
        const QString order = part.order.isEmpty() ? orderKeys() : QString(part.order).arg(idKey);
        parts.append(u"SELECT * FROM (SELECT id, "_s + keys + u" FROM passes WHERE "_s + where
                     + u" ORDER BY "_s + order + u" LIMIT :want)"_s);
    }
    return u"SELECT id FROM ("_s + parts.join(u" UNION ALL "_s) + u") ORDER BY r, k, -a, s LIMIT :limit OFFSET :offset"_s;
}

constexpr QLatin1String matchingRows = "id IN (SELECT rowid FROM passes_text WHERE passes_text MATCH :match)"_L1;

// Binds the values of orderQuery(), or of pageQuery() for \a parts: all passes from \a offset on for a
// negative \a limit.
void bindOrder(QSqlQuery &query, const QDateTime &now, const QString &match, int offset, int limit, bool parts = false)
{
    if (parts)
        query.bindValue(u":want"_s, offset + limit);
    query.bindValue(u":now"_s, now.toMSecsSinceEpoch());
    query.bindValue(u":limit"_s, limit);
    query.bindValue(u":offset"_s, offset);
    if (!match.isEmpty())
        query.bindValue(u":match"_s, match);
}
// What a place in the order is read as. A page is ordered by row ids alone, which keeps the
// sorter's rows small, and reads these of its few rows afterwards.
constexpr QLatin1String placedColumns =
    "id, pass_type_identifier || '/' || serial_number,"
    " CASE WHEN coalesce(grouping, '') = '' THEN NULL ELSE archived || pass_type_identifier || char(10) || grouping END,"
    " pass_type_identifier, grouping, archived"_L1;

// The members of one group, which a page of the order brings to the first of them.
constexpr QLatin1String groupCondition =
    "grouping = :grouping AND pass_type_identifier = :type AND archived = :archived"_L1;

// Found by its group without reading the whole table.
constexpr QLatin1String groupIndex = "CREATE INDEX IF NOT EXISTS passes_group ON passes (grouping, pass_type_identifier)"_L1;

// The next change of state is the nearest edge ahead: found by seeking these, not by a scan.
constexpr QLatin1String edgeIndexes[] = {
    "CREATE INDEX IF NOT EXISTS passes_expiration ON passes (expiration)"_L1,
    "CREATE INDEX IF NOT EXISTS passes_first_start ON passes (first_start)"_L1,
    "CREATE INDEX IF NOT EXISTS passes_last_end ON passes (last_end)"_L1,
    // The few passes with several windows, whose edges between the first and the last are in JSON.
    "CREATE INDEX IF NOT EXISTS passes_several ON passes (last_end) WHERE window_count > 1"_L1,
};

/*
    Pages SQLite keeps between two reads. Its default of 2 MB is less than the order's index and
    the full-text lists of a wallet of tens of thousands of passes, which every page of a view
    would then read from the file again; the cache fills only as far as reads go.
*/
constexpr QLatin1String pageCache = "PRAGMA cache_size = -32768"_L1;
constexpr QLatin1String sweepCache = "PRAGMA cache_size = -2000"_L1;

/*
    Most passes have one relevance window, whose three numbers have columns of their own, so that
    reading tens of thousands of entries parses no JSON for them; the windows of a pass with
    several come as their JSON. An index of the layout before reads the one window from its JSON.
*/
constexpr QLatin1String entryColumns
    = "pass_type_identifier, serial_number, type, organization, description, logo_text, grouping,"
      " background, foreground, label, expiration, voided, CASE WHEN window_count > 1 THEN windows END,"
      " web_service, added, stored, last_modified, archived, pinned, date, places, max_distance,"_L1;
constexpr QLatin1String oneWindowColumns
    = " CASE WHEN window_count = 1 THEN first_start END, CASE WHEN window_count = 1 THEN first_end END,"
      " CASE WHEN window_count = 1 THEN first_date END"_L1;
constexpr QLatin1String oneWindowFromJson = " CASE WHEN window_count = 1 THEN first_start END,"
                                            " CASE WHEN window_count = 1 THEN json_extract(windows, '$[0][1]') END,"
                                            " CASE WHEN window_count = 1 THEN json_extract(windows, '$[0][2]') END"_L1;

/*
    Indexed by WalletIndex::Statement. The upsert keeps the row id and the user's flags (archived,
    pinned, added, Last-Modified), and gives the row id back, so that storing a pass reads nothing.
*/
constexpr QLatin1String preparedStatements[] = {
    "SELECT id, file, size, modified, sha256 FROM passes WHERE pass_type_identifier = ? AND serial_number = ?"_L1,
    "INSERT INTO passes (pass_type_identifier, serial_number, file, size, modified, sha256,"
    " type, organization, description, logo_text, grouping, background, foreground, label,"
    " expiration, voided, windows, web_service, added, stored, last_modified, archived, pinned,"
    " window_count, first_start, last_start, last_end, date, places, max_distance, first_end, first_date)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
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
    " places = excluded.places, max_distance = excluded.max_distance, first_end = excluded.first_end,"
    " first_date = excluded.first_date RETURNING id"_L1,
    "DELETE FROM passes_text WHERE rowid = ?"_L1,
    "INSERT INTO passes_text (rowid, organization, description, logo_text, fields) VALUES (?, ?, ?, ?, ?)"_L1,
};

// Indexed by WalletIndex::Flag; fixed texts, so no caller's words ever reach the SQL.
constexpr QLatin1String flagUpdates[] = {
    "UPDATE passes SET archived = ? WHERE pass_type_identifier = ? AND serial_number = ?"_L1,
    "UPDATE passes SET pinned = ? WHERE pass_type_identifier = ? AND serial_number = ?"_L1,
    "UPDATE passes SET last_modified = ? WHERE pass_type_identifier = ? AND serial_number = ?"_L1,
};

QVariant fromDate(const QDateTime &date)
{
    return date.isValid() ? QVariant(date.toMSecsSinceEpoch()) : QVariant(QMetaType::fromType<qint64>());
}

QDateTime toDate(const QVariant &value)
{
    return value.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

QVariant fromColor(const QColor &color)
{
    return color.isValid() ? QVariant(color.name(QColor::HexArgb)) : QVariant(QMetaType::fromType<QString>());
}

QJsonValue msecsOrNull(const QDateTime &date)
{
    return date.isValid() ? QJsonValue(date.toMSecsSinceEpoch()) : QJsonValue();
}

QDateTime fromMsecs(const QJsonValue &value)
{
    return value.isDouble() ? QDateTime::fromMSecsSinceEpoch(qint64(value.toDouble()), Qt::UTC) : QDateTime();
}

// Each window is [start, end, date]; the order's SQL reads the first two.
QString fromWindows(const QList<Wallet::Window> &windows)
{
    QJsonArray array;
    for (const Wallet::Window &window : windows)
        array.append(QJsonArray{window.start.toMSecsSinceEpoch(), msecsOrNull(window.end), msecsOrNull(window.date)});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QVariant fromPlaces(const QList<QGeoCoordinate> &places)
{
    if (places.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    QJsonArray array;
    for (const QGeoCoordinate &place : places)
        array.append(QJsonArray{place.latitude(), place.longitude()});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<QGeoCoordinate> toPlaces(const QString &text)
{
    QList<QGeoCoordinate> places;
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue &place : array)
        places.append(QGeoCoordinate(place[0].toDouble(qQNaN()), place[1].toDouble(qQNaN())));
    return places;
}

QList<Wallet::Window> toWindows(const QString &text)
{
    QList<Wallet::Window> windows;
    if (text.isEmpty())
        return windows;
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue &value : array) {
        const QJsonArray pair = value.toArray();
        windows.append({QDateTime::fromMSecsSinceEpoch(qint64(pair.at(0).toDouble()), Qt::UTC), fromMsecs(pair.at(1)),
                        fromMsecs(pair.at(2))});
    }
    return windows;
}

enum WindowPosition { First, Last };
enum WindowEdge { Start, End };

// A window's edge as the order compares it; a window that is a moment ends where it starts.
QVariant windowBound(const QList<Wallet::Window> &windows, WindowPosition position, WindowEdge edge)
{
    if (windows.isEmpty())
        return QVariant(QMetaType::fromType<qint64>());
    const Wallet::Window &window = position == First ? windows.constFirst() : windows.constLast();
    const QDateTime &date = edge == End && window.end.isValid() ? window.end : window.start;
    return date.toMSecsSinceEpoch();
}

QDateTime toDate(const IndexRows &rows, int column)
{
    return rows.isNull(column) ? QDateTime() : QDateTime::fromMSecsSinceEpoch(rows.integer(column), Qt::UTC);
}

QColor toColor(const IndexRows &rows, int column)
{
    return rows.isNull(column) ? QColor() : QColor::fromString(rows.text(column));
}

// The columns of WalletIndex::selectEntries(), in their order.
Wallet::Entry readEntry(const IndexRows &rows)
{
    Wallet::Entry entry;
    entry.passTypeIdentifier = rows.text(0);
    entry.serialNumber = rows.text(1);
    entry.type = Pass::Type(rows.integer(2));
    entry.organizationName = rows.text(3);
    entry.description = rows.text(4);
    entry.logoText = rows.text(5);
    entry.groupingIdentifier = rows.text(6);
    entry.backgroundColor = toColor(rows, 7);
    entry.foregroundColor = toColor(rows, 8);
    entry.labelColor = toColor(rows, 9);
    entry.expirationDate = toDate(rows, 10);
    entry.voided = rows.integer(11) != 0;
    if (!rows.isNull(22))
        entry.windows = {
            {toDate(rows, 22), toDate(rows, 23), toDate(rows, 24)}
        };
    else
        entry.windows = toWindows(rows.text(12));
    if (const QString url = rows.text(13); !url.isEmpty())
        entry.webServiceUrl = QUrl(url);
    entry.addedDate = toDate(rows, 14);
    entry.modifiedDate = toDate(rows, 15);
    entry.lastModified = rows.text(16);
    entry.archived = rows.integer(17) != 0;
    entry.pinned = rows.integer(18) != 0;
    entry.date = toDate(rows, 19);
    if (!rows.isNull(20))
        entry.places = toPlaces(rows.text(20));
    entry.maximumDistance = rows.real(21);
    return entry;
}

// SQLite's primary result codes, as the driver gives them in QSqlError::nativeErrorCode().
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;
// Permission, read-only, I/O error, full, cannot open: the file or its disk, not its content.
constexpr int storageFaults[] = {3, 8, 10, 13, 14};

int nativeCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // The driver may hand out extended codes, whose low byte is the primary one.
    return ok ? code & 0xff : 0;
}

bool isCorruptCode(const QSqlError &error)
{
    const int code = nativeCode(error);
    return code == sqliteCorrupt || code == sqliteNotADatabase;
}

QString newConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return u"ticova-wallet-"_s + QString::number(++counter);
}

}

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

    ReadOnly opens an index that cannot be written: on a read-only folder or file, or a full disk
    where SQLite cannot make its shared-memory file. It reads through the log when it can, else it
    reads the database file as it stands (which a last clean close leaves whole); nothing is made
    or upgraded.
*/
bool WalletIndex::open(const QString &fileName, OpenMode mode)
{
    close();
    m_newerLayout = false;
    m_oneWindowColumns = true;
    m_nativeError = 0;
    m_failed = false;
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    if (!db.isValid()) {
        m_error = u"the SQLite driver of Qt SQL is not installed"_s;
        return false;
    }
    db.setDatabaseName(fileName);
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=30000"_s);
    if (mode == ReadOnly) {
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=30000;QSQLITE_OPEN_READONLY"_s);
        if (openForReading(db))
            return true;
        if (isCorrupt() || isNewerLayout())
            return false;
        // Without its shared-memory file SQLite cannot read through the log; the file alone it can.
        db.close();
        QUrl url = QUrl::fromLocalFile(fileName);
        url.setQuery(u"immutable=1"_s);
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"_s);
        return openForReading(db);
    }
    if (!db.open())
        return fail(u"cannot open the index"_s, db.lastError());
    QSqlQuery query(db);
    // An upsert into a table of several indexes keeps a statement journal, a temporary file that
    // SQLite writes on every row: in memory it costs no writes, and no share of each batch's sync.
    if (!query.exec(u"PRAGMA journal_mode = WAL"_s) || !query.exec(u"PRAGMA synchronous = NORMAL"_s)
        || !query.exec(u"PRAGMA temp_store = MEMORY"_s) || !query.exec(pageCache))
        return fail(u"cannot set up the index"_s, query.lastError());
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next())
        return fail(u"cannot read the index"_s, query.lastError());
    const int version = query.value(0).toInt();
    if (version > schemaVersion) {
        m_newerLayout = true;
        m_error = u"the index was written by a newer version of Ticova"_s;
        return false;
    }
    return createSchema();
}

// Reads what proves the file an index of this layout, and changes nothing.
bool WalletIndex::openForReading(QSqlDatabase &db)
{
    if (!db.open())
        return fail(u"cannot open the index"_s, db.lastError());
    QSqlQuery query(db);
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next())
        return fail(u"cannot read the index"_s, query.lastError());
    const int version = query.value(0).toInt();
    m_oneWindowColumns = version == schemaVersion;
    if (version != schemaVersion && version != readableLayout) {
        m_newerLayout = version > schemaVersion;
        m_error = m_newerLayout ? u"the index was written by a newer version of Ticova"_s
                                : u"the index must be brought up to date, which cannot be done while it cannot be written"_s;
        return false;
    }
    query.finish();
    if (!query.exec(pageCache) || !query.exec(u"SELECT id FROM passes LIMIT 1"_s) || !query.exec(u"SELECT rowid FROM passes_text LIMIT 1"_s))
        return fail(u"cannot read the index"_s, query.lastError());
    return true;
}

bool WalletIndex::isCorrupt() const
{
    return m_nativeError == sqliteCorrupt || m_nativeError == sqliteNotADatabase;
}

bool WalletIndex::isStorageFault() const
{
    return std::find(std::begin(storageFaults), std::end(storageFaults), m_nativeError) != std::end(storageFaults);
}

/*!
    SQLite's own check of the file, on a connection of its own that only reads, for failures
    whose code alone does not say whether the file is damaged.
*/
bool WalletIndex::failsIntegrityCheck(const QString &fileName)
{
    const QString connection = newConnectionName();
    bool damaged = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
        db.setDatabaseName(fileName);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=30000;QSQLITE_OPEN_READONLY"_s);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(u"PRAGMA quick_check"_s))
                damaged = !query.next() || query.value(0).toString() != "ok"_L1;
            else
                damaged = isCorruptCode(query.lastError());
            query.finish();
        } else {
            damaged = isCorruptCode(db.lastError());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return damaged;
}

/*!
    An index of this layout is only read. A new or older one is made or brought up to date under
    the write lock, so that of two processes opening it at once only one changes it and the other
    waits for it, rather than failing on a snapshot the first one made stale.
*/
bool WalletIndex::createSchema()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next())
        return fail(u"cannot read the index"_s, query.lastError());
    const bool current = query.value(0).toInt() == schemaVersion;
    query.finish();
    if (!current && !upgrade())
        return false;
    if (!query.exec(orderIndex) || !query.exec(groupIndex))
        return fail(u"cannot make the index"_s, query.lastError());
    for (const QLatin1String statement : edgeIndexes) {
        if (!query.exec(statement))
            return fail(u"cannot make the index"_s, query.lastError());
    }
    for (const QLatin1String statement : partIndexes) {
        if (!query.exec(statement))
            return fail(u"cannot make the index"_s, query.lastError());
    }
    // Reading the tables proves the file is a database of this layout, not just a header.
    if (!query.exec(u"SELECT id FROM passes LIMIT 1"_s) || !query.exec(u"SELECT rowid FROM passes_text LIMIT 1"_s))
        return fail(u"cannot read the index"_s, query.lastError());
    return true;
}

bool WalletIndex::upgrade()
{
    if (!begin())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    const auto failed = [this, &query](const QString &what) {
        const QSqlError error = query.lastError();
        rollback();
        return fail(what, error);
    };
    // Looked at again under the lock: another process may have done it meanwhile.
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next())
        return failed(u"cannot read the index"_s);
    const int version = query.value(0).toInt();
    query.finish();
    if (version == schemaVersion)
        return commit();
    for (const QLatin1String statement : schema) {
        if (!query.exec(statement))
            return failed(u"cannot make the index"_s);
    }
    // An old index takes each step after its own layout; a new one has the current layout already.
    const auto step = [&](int from, const auto &statements) {
        if (version == 0 || version > from)
            return true;
        for (const QLatin1String statement : statements) {
            if (!query.exec(statement))
                return false;
        }
        return true;
    };
    if (!step(1, fromLayout1) || !step(2, fromLayout2) || !step(3, fromLayout3))
        return failed(u"cannot bring the index up to date"_s);
    if (!query.exec(orderIndex))
        return failed(u"cannot make the index"_s);
    // The version is written once: a write at every open would cost a sync at every close.
    if (!query.exec(u"PRAGMA user_version = "_s + QString::number(schemaVersion)))
        return failed(u"cannot write the index"_s);
    return commit();
}

void WalletIndex::close()
{
    // A statement left prepared would keep the connection in use.
    for (std::optional<QSqlQuery> &statement : m_prepared)
        statement.reset();
    m_deepOrder.reset();
    if (!QSqlDatabase::contains(m_connection))
        return;
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlQuery *WalletIndex::prepared(Statement which)
{
    std::optional<QSqlQuery> &statement = m_prepared[which];
    if (statement)
        return &*statement;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.prepare(preparedStatements[which])) {
        fail(u"cannot read the index"_s, query.lastError());
        return nullptr;
    }
    statement = std::move(query);
    return &*statement;
}

/*!
    Runs \a statement with \a values bound in their order; false after a failure, which is recorded
    as \a what.
*/
bool WalletIndex::run(QSqlQuery *statement, const QVariantList &values, const QString &what)
{
    if (!statement)
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        statement->bindValue(int(i), values.at(i));
    return statement->exec() || fail(what, statement->lastError());
}

bool WalletIndex::fail(const QString &what, const QSqlError &error)
{
    m_nativeError = nativeCode(error);
    m_failed = true;
    m_error = what + u": "_s + error.text();
    qCWarning(lcTicova) << "Wallet index:" << m_error;
    return false;
}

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

void WalletIndex::rollback()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.exec(u"ROLLBACK"_s);
}

QList<WalletIndex::Flags> WalletIndex::flags(const QString &id)
{
    QList<Flags> all;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    QString type;
    QString serial;
    if (!id.isEmpty() && !Wallet::splitId(id, &type, &serial))
        return all;
    query.prepare(u"SELECT pass_type_identifier || '/' || serial_number, added, archived, pinned, last_modified"
                  " FROM passes"_s
                  + (id.isEmpty() ? QString() : u" WHERE pass_type_identifier = ? AND serial_number = ?"_s));
    if (!id.isEmpty()) {
        query.addBindValue(type);
        query.addBindValue(serial);
    }
    if (!query.exec()) {
        fail(u"cannot read the index"_s, query.lastError());
        return all;
    }
    while (query.next())
        all.append({query.value(0).toString(), toDate(query.value(1)), query.value(2).toBool(), query.value(3).toBool(),
                    query.value(4).toString()});
    return all;
}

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

QString WalletIndex::selectEntries() const
{
    return u"SELECT "_s + entryColumns + (m_oneWindowColumns ? oneWindowColumns : oneWindowFromJson);
}

/*
    The entries of the passes that \a filter selects (every pass when it is empty), sized for
    \a expected of them so that they are never moved again as they grow. Each "%1" of the filter
    stands for the range of row ids being read, so that a lookup inside it (a full-text match)
    reads that range alone; \a values are those of the filter's placeholders before its first "%1".

    A listing of many passes reads the upper half of the row ids on a connection of its own on
    another core meanwhile. Should that connection fail, or another connection write while the
    halves are read, so that they might not show one moment, this thread reads the whole listing
    itself.
*/
bool WalletIndex::readEntries(QList<Wallet::Entry> &entries, const QString &filter, const QVariantList &values,
                              qsizetype expected)
{
    constexpr qsizetype twoHalvesFrom = 4096;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    entries.reserve(expected);
    IndexRows rows(QSqlDatabase::database(m_connection, false));
    const QString range = u"BETWEEN ? AND ?"_s;
    const QString sql = selectEntries() + u" FROM passes WHERE "_s
        + (filter.isEmpty() ? QString() : u'(' + filter.arg(range) + u") AND "_s) + u"id "_s + range;
    const qsizetype ranges = filter.count(u"%1"_s) + 1;
    const auto read = [&](IndexRows &from, qint64 first, qint64 last, QList<Wallet::Entry> &into) {
        QVariantList bound = values;
        for (qsizetype i = 0; i < ranges; ++i)
            bound << first << last;
        if (from.exec(sql, bound)) {
            while (from.next())
                into.append(readEntry(from));
        }
        return !from.lastError().isValid();
    };
    const std::optional<qint64> middle = expected >= twoHalvesFrom ? middleId(rows) : std::nullopt;
    if (!middle)
        return read(rows, lowest, highest, entries) || fail(u"cannot read the index"_s, rows.lastError());

    const std::optional<std::pair<qint64, qint64>> writes = writesSoFar(rows);
    QList<Wallet::Entry> upper;
    bool upperRead = false;
    std::thread other([&, file = rows.fileName()] {
        IndexRows own(file);
        upperRead = read(own, *middle + 1, highest, upper);
    });
    const bool lowerRead = read(rows, lowest, *middle, entries);
    other.join();
    if (!lowerRead)
        return fail(u"cannot read the index"_s, rows.lastError());
    if (upperRead && writes && writesSoFar(rows) == writes) {
        entries.append(std::move(upper));
        return true;
    }
    entries.clear();
    return read(rows, lowest, highest, entries) || fail(u"cannot read the index"_s, rows.lastError());
}

// The row id halfway between the lowest and the highest, where a listing is split; none when
// the rows cannot be shared with another connection.
std::optional<qint64> WalletIndex::middleId(IndexRows &rows)
{
    if (!rows.readsNatively() || rows.inTransaction() || rows.fileName().isEmpty())
        return std::nullopt;
    if (!rows.exec(u"SELECT min(id) + (max(id) - min(id)) / 2 FROM passes"_s) || !rows.next() || rows.isNull(0))
        return std::nullopt;
    return rows.integer(0);
}

/*
    SQLite's count of the rows this connection changed, and of the commits of other connections
    to the file: equal answers to two calls mean that nothing wrote in between.
*/
std::optional<std::pair<qint64, qint64>> WalletIndex::writesSoFar(IndexRows &rows)
{
    if (!rows.exec(u"SELECT total_changes(), data_version FROM pragma_data_version"_s) || !rows.next())
        return std::nullopt;
    const std::pair writes(rows.integer(0), rows.integer(1));
    // To the end of the statement, which keeps no read of the file open after it.
    rows.next();
    return writes;
}

QList<Wallet::Entry> WalletIndex::entries()
{
    QList<Wallet::Entry> entries;
    const qsizetype all = count();
    if (!m_failed)
        readEntries(entries, QString(), {}, all);
    return entries;
}

/*
    A page deep in the order, as a view scrolled far down reads one after another, would each time
    read all of the order before it. The whole order of the moment and the filter is read once
    instead, and kept for the deeper pages while nothing writes to the index.
*/
std::optional<QList<qint64>> WalletIndex::pageIds(const QDateTime &now, const QString &match, int offset, int limit)
{
    constexpr int deepFrom = 1000;
    if (offset < deepFrom || limit < 0)
        return orderIds(now, match, offset, limit);
    IndexRows rows(QSqlDatabase::database(m_connection, false));
    const std::optional<std::pair<qint64, qint64>> writes = writesSoFar(rows);
    if (!writes) {
        fail(u"cannot read the index"_s, rows.lastError());
        return std::nullopt;
    }
    const qint64 moment = now.toMSecsSinceEpoch();
    if (!m_deepOrder || m_deepOrder->moment != moment || m_deepOrder->match != match
        || m_deepOrder->writes != *writes) {
        m_deepOrder.reset();
        std::optional<QList<qint64>> all = orderIds(now, match, 0, -1);
        if (!all)
            return std::nullopt;
        m_deepOrder = DeepOrder{moment, match, *writes, std::move(*all)};
    }
    return m_deepOrder->ids.mid(offset, limit);
}

/*
    The row ids of a page of the order. The parts of the order are read from their indexes, so
    that a page costs what it shows; a filter that selects few passes sorts those alone, and one
    that selects many reads the whole order page by page and keeps the passes it selects, since a
    full-text match cannot be looked up row by row at a useful cost.
*/
std::optional<QList<qint64>> WalletIndex::orderIds(const QDateTime &now, const QString &match, int offset, int limit)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    const auto run = [&](int from, int count, const QString &filter) -> std::optional<QList<qint64>> {
        query.prepare(filter.isEmpty() ? pageQuery() : orderQuery(u"id"_s, filter));
        bindOrder(query, now, filter.isEmpty() ? QString() : match, from, count, filter.isEmpty());
        if (!query.exec()) {
            fail(u"cannot read the index"_s, query.lastError());
            return std::nullopt;
        }
        QList<qint64> ids;
        while (query.next())
            ids.append(query.value(0).toLongLong());
        query.finish();
        return ids;
    };
    if (match.isEmpty())
        return run(offset, limit, QString());
    // Its own failure alone, not one that an earlier call left for the caller.
    const bool earlier = m_failed;
    m_failed = false;
    const qsizetype all = count();
    const bool uncounted = m_failed;
    m_failed = m_failed || earlier;
    if (uncounted)
        return std::nullopt;
    QSet<qint64> matched;
    matched.reserve(all);
    query.prepare(u"SELECT rowid FROM passes_text WHERE passes_text MATCH :match"_s);
    query.bindValue(u":match"_s, match);
    if (!query.exec()) {
        fail(u"cannot search the index"_s, query.lastError());
        return std::nullopt;
    }
    while (query.next())
        matched.insert(query.value(0).toLongLong());
    query.finish();
    if (matched.isEmpty())
        return QList<qint64>();
    if (matched.size() * 4 < all)
        return run(offset, limit, u"WHERE "_s + matchingRows);
    // Enough of the order to hold the page, by the share of passes the filter selects.
    const qsizetype wanted = limit < 0 ? matched.size() : qsizetype(offset) + limit;
    const int step = limit < 0
        ? int(all)
        : int(std::max<qsizetype>(std::min<qsizetype>(all, wanted * all / matched.size() + limit), std::max(limit, 1)));
    QList<qint64> kept;
    for (int from = 0; kept.size() < wanted; from += step) {
        const std::optional<QList<qint64>> ids = run(from, step, QString());
        if (!ids)
            return std::nullopt;
        for (const qint64 id : *ids) {
            if (matched.contains(id))
                kept.append(id);
        }
        if (ids->size() < step)
            break;
    }
    return kept.mid(std::min<qsizetype>(offset, kept.size()), limit);
}

QList<WalletIndex::Placed> WalletIndex::order(const QDateTime &now, const QString &text, int offset, int limit, bool *ok)
{
    QList<Placed> placed;
    bool unused = true;
    bool &read = ok ? *ok : unused;
    read = false;
    const QString match = matchExpression(text);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    const bool page = limit >= 0;
    QHash<qint64, qsizetype> position;
    if (page) {
        const std::optional<QList<qint64>> ids = pageIds(now, match, std::max(offset, 0), limit);
        if (!ids)
            return placed;
        for (const qint64 id : *ids)
            position.insert(id, position.size());
    } else {
        query.prepare(orderQuery(placedColumns, match.isEmpty() ? QString() : u"WHERE "_s + matchingRows));
        bindOrder(query, now, match, 0, -1);
        if (!query.exec()) {
            fail(u"cannot read the index"_s, query.lastError());
            return placed;
        }
    }
    const auto readPlaced = [](const QSqlQuery &row) {
        return Placed{row.value(1).toString(), row.value(2).toString(), row.value(3).toString(),
                      row.value(4).toString(), row.value(5).toBool()};
    };
    if (!page) {
        while (query.next())
            placed.append(readPlaced(query));
        read = true;
        return placed;
    }
    query.finish();
    if (position.isEmpty()) {
        read = true;
        return placed;
    }
    placed.resize(position.size());
    QStringList marks;
    marks.fill(u"?"_s, position.size());
    query.prepare(u"SELECT "_s + placedColumns + u" FROM passes WHERE id IN ("_s + marks.join(u',') + u')');
    for (auto it = position.cbegin(); it != position.cend(); ++it)
        query.addBindValue(it.key());
    if (!query.exec()) {
        fail(u"cannot read the index"_s, query.lastError());
        return {};
    }
    while (query.next())
        placed[position.value(query.value(0).toLongLong())] = readPlaced(query);
    read = true;
    return placed;
}

QStringList WalletIndex::groupOrder(const QDateTime &now, const QString &text, const Placed &member)
{
    QStringList ids;
    const QString match = matchExpression(text);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    QString filter = u"WHERE "_s + groupCondition;
    if (!match.isEmpty())
        filter += u" AND id IN (SELECT rowid FROM passes_text WHERE passes_text MATCH :match)"_s;
    query.prepare(orderQuery(placedColumns, filter));
    query.bindValue(u":now"_s, now.toMSecsSinceEpoch());
    query.bindValue(u":limit"_s, -1);
    query.bindValue(u":offset"_s, 0);
    query.bindValue(u":grouping"_s, member.groupingIdentifier);
    query.bindValue(u":type"_s, member.passTypeIdentifier);
    query.bindValue(u":archived"_s, member.archived);
    if (!match.isEmpty())
        query.bindValue(u":match"_s, match);
    if (!query.exec()) {
        fail(u"cannot read the index"_s, query.lastError());
        return {member.id};
    }
    while (query.next())
        ids.append(query.value(1).toString());
    return ids;
}

/*
    A pass changes state when one of its windows starts (it is relevant from then), just after
    one ends, and when it expires; put away and voided passes never change. Only a pass with
    several windows and :now inside their span looks into its JSON.
*/
QDateTime WalletIndex::nextChange(const QDateTime &now)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Each edge by a seek in its own index, and the JSON of the few passes between two of their
    // windows.
    query.prepare(u"SELECT min(t) FROM ("
                  " SELECT min(expiration) AS t FROM passes WHERE expiration > :now AND NOT archived AND NOT voided"
                  " UNION ALL SELECT min(first_start) FROM passes WHERE first_start > :now AND NOT archived AND NOT voided"
                  " UNION ALL SELECT min(last_end) + 1 FROM passes WHERE last_end >= :now AND NOT archived AND NOT voided"
                  " UNION ALL SELECT min(CASE WHEN json_extract(value, '$[0]') > :now THEN json_extract(value, '$[0]')"
                  "  ELSE coalesce(json_extract(value, '$[1]'), json_extract(value, '$[0]')) + 1 END)"
                  "  FROM passes, json_each(passes.windows)"
                  "  WHERE NOT archived AND NOT voided AND window_count > 1 AND first_start <= :now AND last_end >= :now"
                  "  AND coalesce(json_extract(value, '$[1]'), json_extract(value, '$[0]')) >= :now)"_s);
    query.bindValue(u":now"_s, now.toMSecsSinceEpoch());
    if (!query.exec() || !query.next()) {
        fail(u"cannot read the index"_s, query.lastError());
        return {};
    }
    return toDate(query.value(0));
}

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
    if (match.isEmpty())
        return this->entries();
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    // Counted first, as entries() is, so that the entries are not moved again at every growth.
    query.prepare(u"SELECT count(*) FROM passes_text WHERE passes_text MATCH ?"_s);
    query.addBindValue(match);
    if (!query.exec() || !query.next()) {
        fail(u"cannot search the index"_s, query.lastError());
        return entries;
    }
    const qsizetype matches = query.value(0).toLongLong();
    query.finish();
    readEntries(entries, u"id IN (SELECT rowid FROM passes_text WHERE passes_text MATCH ? AND rowid %1)"_s, {match},
                matches);
    return entries;
}

QHash<QString, Wallet::Entry> WalletIndex::entriesOf(const QStringList &ids)
{
    QHash<QString, Wallet::Entry> entries;
    QVariantList values;
    for (const QString &id : ids) {
        QString type;
        QString serial;
        if (Wallet::splitId(id, &type, &serial))
            values << type << serial;
    }
    // A page at a time stays far below SQLite's limit on bound values.
    constexpr qsizetype pairsPerQuery = 200;
    IndexRows rows(QSqlDatabase::database(m_connection, false));
    for (qsizetype first = 0; first < values.size(); first += 2 * pairsPerQuery) {
        const qsizetype count = std::min(values.size() - first, 2 * pairsPerQuery);
        QStringList pairs;
        pairs.fill(u"(?, ?)"_s, count / 2);
        // Joined from the list, so that each pass is one seek in the index on the identity; SQLite
        // reads "(a, b) IN (VALUES ...)" by scanning that whole index instead.
        const QString sql = selectEntries() + u" FROM (VALUES "_s + pairs.join(u", "_s)
            + u") AS wanted CROSS JOIN passes"
              u" ON pass_type_identifier = wanted.column1 AND serial_number = wanted.column2"_s;
        if (!rows.exec(sql, values.mid(first, count))) {
            fail(u"cannot read the index"_s, rows.lastError());
            return entries;
        }
        while (rows.next()) {
            Wallet::Entry entry = readEntry(rows);
            entries.insert(entry.id(), std::move(entry));
        }
        if (rows.lastError().isValid()) {
            fail(u"cannot read the index"_s, rows.lastError());
            return entries;
        }
    }
    return entries;
}

Wallet::Entry WalletIndex::entry(const QString &passTypeIdentifier, const QString &serialNumber)
{
    IndexRows rows(QSqlDatabase::database(m_connection, false));
    if (!rows.exec(selectEntries() + u" FROM passes WHERE pass_type_identifier = ? AND serial_number = ?"_s,
                   {passTypeIdentifier, serialNumber})) {
        fail(u"cannot read the index"_s, rows.lastError());
        return {};
    }
    if (rows.next())
        return readEntry(rows);
    if (rows.lastError().isValid())
        fail(u"cannot read the index"_s, rows.lastError());
    return {};
}

WalletIndex::FileRecord WalletIndex::file(const QString &passTypeIdentifier, const QString &serialNumber)
{
    QSqlQuery *query = prepared(FileStatement);
    if (!run(query, {passTypeIdentifier, serialNumber}, u"cannot read the index"_s))
        return {};
    FileRecord record;
    if (query->next())
        record = {query->value(0).toLongLong(), query->value(1).toString(), query->value(2).toLongLong(),
                  query->value(3).toLongLong(), query->value(4).toString()};
    // Done with, so that no read stays open between two calls.
    query->finish();
    return record;
}

QString WalletIndex::folderStamp()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(u"SELECT value FROM wallet_state WHERE key = 'folder'"_s)) {
        fail(u"cannot read the index"_s, query.lastError());
        return QString();
    }
    return query.next() ? query.value(0).toString() : QString();
}

bool WalletIndex::needsDescribing()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(u"SELECT 1 FROM wallet_state WHERE key = 'describe'"_s) && query.next();
}

bool WalletIndex::setDescribed()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(u"DELETE FROM wallet_state WHERE key = 'describe'"_s)
        || fail(u"cannot write the index"_s, query.lastError());
}

bool WalletIndex::setFolderStamp(const QString &stamp)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(u"INSERT OR REPLACE INTO wallet_state (key, value) VALUES ('folder', ?)"_s);
    query.addBindValue(stamp);
    return query.exec() || fail(u"cannot write the index"_s, query.lastError());
}

void WalletIndex::setSweeping(bool sweeping)
{
    // Lowering the size lets go of the pages beyond it. A failure leaves the cache as it was,
    // which costs memory alone.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.exec(sweeping ? sweepCache : pageCache);
}

int WalletIndex::count()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(u"SELECT count(*) FROM passes"_s) || !query.next()) {
        fail(u"cannot read the index"_s, query.lastError());
        return 0;
    }
    return query.value(0).toInt();
}

bool WalletIndex::store(const Wallet::Entry &entry, const FileRecord &file, const QString &searchText)
{
    const Wallet::Window firstWindow = entry.windows.value(0);
    const QVariantList values = {
        entry.passTypeIdentifier,
        entry.serialNumber,
        file.fileName,
        file.size,
        file.modified,
        file.sha256,
        int(entry.type),
        entry.organizationName,
        entry.description,
        entry.logoText,
        entry.groupingIdentifier,
        fromColor(entry.backgroundColor),
        fromColor(entry.foregroundColor),
        fromColor(entry.labelColor),
        fromDate(entry.expirationDate),
        entry.voided,
        fromWindows(entry.windows),
        entry.webServiceUrl.toString(),
        fromDate(entry.addedDate),
        fromDate(entry.modifiedDate),
        entry.lastModified.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(entry.lastModified),
        entry.archived,
        entry.pinned,
        entry.windows.size(),
        windowBound(entry.windows, First, Start),
        windowBound(entry.windows, Last, Start),
        windowBound(entry.windows, Last, End),
        fromDate(entry.date),
        fromPlaces(entry.places),
        entry.maximumDistance,
        fromDate(firstWindow.end),
        fromDate(firstWindow.date),
    };
    QSqlQuery *row = prepared(StoreStatement);
    if (!run(row, values, u"cannot write the index"_s))
        return false;
    if (!row->next())
        return fail(u"cannot write the index"_s, row->lastError());
    const qint64 rowId = row->value(0).toLongLong();
    row->finish();
    return run(prepared(TextDeleteStatement), {rowId}, u"cannot write the index"_s)
        && run(prepared(TextInsertStatement),
               {rowId, entry.organizationName, entry.description, entry.logoText, searchText},
               u"cannot write the index"_s);
}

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

bool WalletIndex::updateFile(const FileRecord &file)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(u"UPDATE passes SET size = ?, modified = ? WHERE id = ?"_s);
    for (const QVariant &value : {QVariant(file.size), QVariant(file.modified), QVariant(file.rowId)})
        query.addBindValue(value);
    return query.exec() || fail(u"cannot write the index"_s, query.lastError());
}

bool WalletIndex::remove(const QString &passTypeIdentifier, const QString &serialNumber)
{
    const FileRecord record = file(passTypeIdentifier, serialNumber);
    return record.rowId != 0 && removeRow(record.rowId);
}

bool WalletIndex::setFlag(Flag flag, const QString &passTypeIdentifier, const QString &serialNumber,
                          const QVariant &value)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(flagUpdates[flag]);
    query.addBindValue(value);
    query.addBindValue(passTypeIdentifier);
    query.addBindValue(serialNumber);
    if (!query.exec())
        return fail(u"cannot write the index"_s, query.lastError());
    return query.numRowsAffected() > 0;
}

}
