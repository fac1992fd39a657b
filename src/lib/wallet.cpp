// SPDX-License-Identifier: MIT
#include "wallet.h"
#include "bundlewriter_p.h"
#include "filegate_p.h"
#include "logging_p.h"
#include "passloader.h"
#include "passes.h"
#include "relevance.h"
#include "walletindex_p.h"
#include "walletorder_p.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

const QString packagesFolder = u"passes"_s;
const QString damagedFolder = u"damaged"_s;
const QString indexName = u"index.sqlite"_s;
// Passes imported in one transaction of the index.
constexpr qsizetype importBatchSize = 200;

// A package's file is named by a hash of its identity, so no serial number ever becomes a path.
QString packageFileName(const QString &passTypeIdentifier, const QString &serialNumber)
{
    const QByteArray identity = passTypeIdentifier.toUtf8() + '\0' + serialNumber.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex()) + u".pkpass"_s;
}

bool isPackageFileName(const QString &name)
{
    static const QRegularExpression pattern(u"^[0-9a-f]{40}\\.pkpass$"_s);
    return pattern.match(name).hasMatch();
}

QString sha256(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// Worked out once at import, so that ordering at any moment reads the index alone.
QList<Wallet::Window> windowsOf(const Relevance &relevance)
{
    QList<Wallet::Window> windows;
    const QList<RelevanceWindow> all = relevance.windows();
    for (const RelevanceWindow &window : all)
        windows.append({window.start().toUTC(), window.end().toUTC(), window.date().toUTC()});
    return windows;
}

// What the index keeps of a pass, so that listing never loads a package.
Wallet::Entry describe(const Pass &pass)
{
    Wallet::Entry entry;
    entry.passTypeIdentifier = pass.passTypeIdentifier();
    entry.serialNumber = pass.serialNumber();
    entry.type = pass.type();
    entry.organizationName = pass.organizationName();
    entry.description = pass.description();
    entry.logoText = pass.logoText();
    entry.groupingIdentifier = pass.groupingIdentifier();
    if (pass.hasBackgroundColor())
        entry.backgroundColor = pass.backgroundColor();
    if (pass.hasForegroundColor())
        entry.foregroundColor = pass.foregroundColor();
    if (pass.hasLabelColor())
        entry.labelColor = pass.labelColor();
    entry.expirationDate = pass.expirationDate().toUTC();
    entry.voided = pass.isVoided();
    const Relevance relevance = Relevance::of(&pass);
    entry.windows = windowsOf(relevance);
    entry.date = relevance.date().toUTC();
    const QList<Location> locations = relevance.locations();
    for (const Location &location : locations)
        entry.places.append(QGeoCoordinate(location.latitude(), location.longitude()));
    entry.maximumDistance = relevance.maximumDistance();
    entry.webServiceUrl = pass.webServiceUrl();
    return entry;
}

// Labels and values of every field, for the full-text search.
QString fieldText(const Pass &pass)
{
    QStringList words;
    const QList<Field> fields = pass.fields();
    for (const Field &field : fields)
        words << field.label() << field.valueDisplayString();
    words.removeAll(QString());
    return words.join(u'\n');
}

// Names what was imported as the loader does in its reasons.
QString quoted(const QString &source)
{
    return u'"' + source + u'"';
}

Wallet::ImportResult refused(const QString &source, const QString &reason)
{
    Wallet::ImportResult result;
    result.source = source;
    result.reason = reason;
    return result;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 modifiedTime(const QFileInfo &info)
{
    return info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
}

// A change to a folder within this long of its last one may leave its modification time as it
// was: the coarsest time stamps of common file systems.
constexpr qint64 timeStampGranularityMs = 2000;

/*!
    The packages folder's inode and modification time, which every file made, renamed or deleted
    in it changes. Empty while the folder changed too recently to tell a later change by its time,
    so that the next open compares the folder's file names with the index.
*/
QString folderStamp(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    const qint64 modifiedMs = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    if (QDateTime::currentMSecsSinceEpoch() - modifiedMs < timeStampGranularityMs)
        return QString();
    return QString::number(quint64(status.st_ino)) + u':' + QString::number(qint64(status.st_mtim.tv_sec)) + u'.'
        + QString::number(qint64(status.st_mtim.tv_nsec));
}

}

class WalletPrivate
{
public:
    QString packagePath(const QString &fileName) const { return directory + u'/' + packagesFolder + u'/' + fileName; }
    QString packagesPath() const { return directory + u'/' + packagesFolder; }
    bool openIndex();
    bool needsRepair();
    bool namesMatchIndex();
    bool readPackage(const QString &passTypeIdentifier, const QString &serialNumber, QByteArray *data);
    bool repairPackage(const QString &passTypeIdentifier, const QString &serialNumber);
    bool recordFolder();
    bool recreateIndex();
    bool repair();
    bool describeAgain();
    void repairRow(const WalletIndex::FileRecord &row, const QFileInfo &info);
    void indexLooseFile(const QFileInfo &info);
    void indexPackage(const QFileInfo &info, const QByteArray &data, const WalletIndex::FileRecord *replaced);
    void setAside(const QString &path);
    //! Stores one loaded pass inside a transaction the caller holds.
    Wallet::ImportResult store(const QByteArray &data, const Pass &pass, const QString &source,
                               const QDateTime &added);
    QList<Wallet::ImportResult> importPackages(const QStringList &sources,
                                               const std::function<QByteArray(qsizetype)> &fetch);
    bool syncPackages();
    bool writePackage(const QString &path, const QByteArray &data, QString *error);
    QList<Wallet::ImportResult> importBundle(const Passes &bundle, const QString &source);

    QString directory;
    WalletIndex index;
    QString error;
    bool opened = false;
    bool unsyncedPackages = false; //!< package files written since the last syncPackages()
};

bool WalletPrivate::openIndex()
{
    const QString path = directory + u'/' + indexName;
    if (index.open(path))
        return true;
    if (index.isNewerLayout() || !QFileInfo::exists(path)) {
        error = index.errorString();
        return false;
    }
    return recreateIndex();
}

/*!
    An index that cannot be read is set aside and made anew from the packages, which hold
    everything but the user's flags.
*/
bool WalletPrivate::recreateIndex()
{
    index.close();
    const QString path = directory + u'/' + indexName;
    qCWarning(lcTicova) << "Wallet index" << path << "is unreadable, making it anew from the packages:"
                        << index.errorString();
    QFile::remove(path + u".broken"_s);
    if (!QFile::rename(path, path + u".broken"_s)) {
        error = u"the index "_s + path + u" is unreadable and cannot be set aside"_s;
        return false;
    }
    QFile::remove(path + u"-wal"_s);
    QFile::remove(path + u"-shm"_s);
    if (!index.open(path)) {
        error = index.errorString();
        return false;
    }
    return true;
}

/*!
    Whether the packages folder may hold what a crash leaves: a file made, renamed or deleted, and
    not indexed. A folder unchanged since the wallet last wrote it holds none; a changed one holds
    none when its file names are those the index names, and is recorded as it is then.
*/
bool WalletPrivate::needsRepair()
{
    const QString recorded = index.folderStamp();
    const QString current = folderStamp(packagesPath());
    if (!recorded.isEmpty() && recorded == current)
        return false;
    if (!namesMatchIndex())
        return true;
    if (!current.isEmpty() && index.begin()) {
        // Under the lock, the names are looked at again: another process may have written since.
        if (namesMatchIndex() && index.setFolderStamp(current) && index.commit())
            return false;
        index.rollback();
    }
    return false;
}

// The names alone, read without looking at each file, against those of the index's rows.
bool WalletPrivate::namesMatchIndex()
{
    QStringList names = QDir(packagesPath()).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    QStringList indexed = index.fileNames();
    if (names.size() != indexed.size())
        return false;
    std::sort(names.begin(), names.end());
    std::sort(indexed.begin(), indexed.end());
    return names == indexed;
}

// Inside the transaction that changed the folder, so that the stamp and the rows agree.
bool WalletPrivate::recordFolder()
{
    return index.setFolderStamp(folderStamp(packagesPath()));
}

/*!
    Mends what a crash or a hand in the folder can leave: a row whose package is gone is dropped,
    a package without a row is indexed, a package changed since it was indexed is indexed again,
    and leftovers of unfinished writes are deleted. Only those packages are read, under the
    write lock so that a second process's import in flight is not mistaken for damage.
*/
bool WalletPrivate::repair()
{
    if (!index.begin()) {
        error = index.errorString();
        return false;
    }
    QHash<QString, QFileInfo> files;
    const QFileInfoList infos = QDir(directory + u'/' + packagesFolder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &info : infos)
        files.insert(info.fileName(), info);
    const QList<WalletIndex::FileRecord> rows = index.files();
    for (const WalletIndex::FileRecord &row : rows) {
        const auto found = files.constFind(row.fileName);
        if (found == files.cend()) {
            qCWarning(lcTicova) << "Wallet: the package of an indexed pass is gone:" << row.fileName;
            index.removeRow(row.rowId);
            continue;
        }
        const QFileInfo info = *found;
        files.erase(found);
        if (info.size() != row.size || modifiedTime(info) != row.modified)
            repairRow(row, info);
    }
    for (const QFileInfo &info : std::as_const(files))
        indexLooseFile(info);
    if (!syncPackages() || !recordFolder() || !index.commit()) {
        index.rollback();
        error = index.errorString();
        return false;
    }
    return true;
}

/*!
    Describes every stored pass again from its package, after an upgrade of the index left rows
    without what this version keeps of a pass (its own date, its places, windows from its semantic
    tags). Under the write lock, and only once: the first process to open the upgraded index does
    it, and the others find it done. The user's flags, the dates of adding and storing and the
    package records stay as they are; a package that cannot be read keeps its row as it was.
*/
bool WalletPrivate::describeAgain()
{
    if (!index.begin()) {
        error = index.errorString();
        return false;
    }
    if (index.needsDescribing()) {
        const QList<WalletIndex::FileRecord> rows = index.files();
        for (const WalletIndex::FileRecord &row : rows) {
            const QByteArray data = readFile(packagePath(row.fileName));
            PassLoader loader;
            const std::unique_ptr<Pass> pass = data.isEmpty() ? nullptr : loader.loadData(data, row.fileName);
            if (!pass)
                continue;
            Wallet::Entry entry = describe(*pass);
            const Wallet::Entry old = index.entry(entry.passTypeIdentifier, entry.serialNumber);
            if (!old.isValid() || packageFileName(entry.passTypeIdentifier, entry.serialNumber) != row.fileName)
                continue;
            entry.addedDate = old.addedDate;
            entry.modifiedDate = old.modifiedDate;
            entry.lastModified = old.lastModified;
            entry.archived = old.archived;
            entry.pinned = old.pinned;
            if (!index.store(entry, row, fieldText(*pass))) {
                index.rollback();
                error = index.errorString();
                return false;
            }
        }
    }
    if (!index.setDescribed() || !index.commit()) {
        index.rollback();
        error = index.errorString();
        return false;
    }
    return true;
}

/*!
    Reads the stored package into \a data; false when the file is missing, or its size or time
    is not the one the index recorded. A package replaced under its own name leaves the folder's
    names alone, so it is found here, when it is read.
*/
bool WalletPrivate::readPackage(const QString &passTypeIdentifier, const QString &serialNumber, QByteArray *data)
{
    data->clear();
    const WalletIndex::FileRecord record = index.file(passTypeIdentifier, serialNumber);
    if (record.rowId == 0)
        return true;
    QFile file(packagePath(record.fileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *data = file.readAll();
    return file.size() == record.size
        && file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch() == record.modified;
}

/*!
    Indexes the package of one pass again, under the write lock and from a fresh look at its row,
    since another process may have replaced it meanwhile. Returns whether the index changed.
*/
bool WalletPrivate::repairPackage(const QString &passTypeIdentifier, const QString &serialNumber)
{
    if (!index.begin())
        return false;
    const WalletIndex::FileRecord row = index.file(passTypeIdentifier, serialNumber);
    const QFileInfo info(packagePath(row.fileName));
    bool changed = false;
    if (row.rowId != 0 && (info.size() != row.size || modifiedTime(info) != row.modified)) {
        changed = !info.exists() || sha256(readFile(info.filePath())) != row.sha256;
        if (info.exists())
            repairRow(row, info);
        else
            index.removeRow(row.rowId);
    }
    if (!syncPackages() || !index.commit()) {
        index.rollback();
        return false;
    }
    return changed;
}

void WalletPrivate::repairRow(const WalletIndex::FileRecord &row, const QFileInfo &info)
{
    const QByteArray data = readFile(info.filePath());
    if (sha256(data) == row.sha256) {
        // Touched, not changed: remember the file's new time so it is not read again.
        WalletIndex::FileRecord same = row;
        same.size = info.size();
        same.modified = modifiedTime(info);
        index.updateFile(same);
        return;
    }
    qCWarning(lcTicova) << "Wallet: the package" << info.filePath() << "changed since it was indexed";
    indexPackage(info, data, &row);
}

void WalletPrivate::indexLooseFile(const QFileInfo &info)
{
    if (!isPackageFileName(info.fileName())) {
        // What an interrupted write leaves; never a package of this wallet.
        QFile::remove(info.filePath());
        return;
    }
    indexPackage(info, readFile(info.filePath()), nullptr);
}

/*!
    Indexes \a data, the package in the file \a info. When it took the place of the package of
    \a replaced, a new version of the same pass keeps the user's flags, as an import does; another
    pass, or none, leaves that row nothing to describe.
*/
void WalletPrivate::indexPackage(const QFileInfo &info, const QByteArray &data, const WalletIndex::FileRecord *replaced)
{
    PassLoader loader;
    const std::unique_ptr<Pass> pass = loader.loadData(data, info.filePath());
    if (replaced && (!pass || packageFileName(pass->passTypeIdentifier(), pass->serialNumber()) != replaced->fileName))
        index.removeRow(replaced->rowId);
    if (!pass) {
        qCWarning(lcTicova) << "Wallet: setting aside" << loader.errorString();
        setAside(info.filePath());
        return;
    }
    const Wallet::ImportResult result = store(data, *pass, info.filePath(), info.fileTime(QFileDevice::FileModificationTime));
    if (result.outcome == Wallet::Refused)
        setAside(info.filePath());
    else if (packageFileName(result.passTypeIdentifier, result.serialNumber) != info.fileName())
        QFile::remove(info.filePath()); // stored again under the name of its identity
}

void WalletPrivate::setAside(const QString &path)
{
    QDir(directory).mkpath(damagedFolder);
    const QString target = directory + u'/' + damagedFolder + u'/' + QFileInfo(path).fileName();
    QFile::remove(target);
    if (!QFile::rename(path, target))
        QFile::remove(path);
}

/*!
    Writes \a data whole to a temporary file beside \a path and renames it over \a path, so that
    the package file is always either the old or the new one. The batch makes it durable with
    syncPackages() before the index commits.
*/
bool WalletPrivate::writePackage(const QString &path, const QByteArray &data, QString *error)
{
    // The temporary name never looks like a package; the repair at open deletes a leftover.
    QTemporaryFile file(path + u".XXXXXX.part"_s);
    if (!file.open() || file.write(data) != data.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    file.close();
    // rename(2) replaces the old package in one step, where QFile::rename would refuse.
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    file.setAutoRemove(false);
    unsyncedPackages = true;
    return true;
}

/*!
    The package is written whole before the index row that names it is committed; a crash in
    between leaves a file that the next open indexes.
*/
Wallet::ImportResult WalletPrivate::store(const QByteArray &data, const Pass &pass, const QString &source,
                                          const QDateTime &added)
{
    Wallet::Entry entry = describe(pass);
    Wallet::ImportResult result;
    result.source = source;
    result.passTypeIdentifier = entry.passTypeIdentifier;
    result.serialNumber = entry.serialNumber;
    if (entry.passTypeIdentifier.isEmpty() || entry.serialNumber.isEmpty())
        return refused(source, quoted(source) + u" names no passTypeIdentifier or serialNumber"_s);

    const WalletIndex::FileRecord existing = index.file(entry.passTypeIdentifier, entry.serialNumber);
    WalletIndex::FileRecord record;
    record.fileName = packageFileName(entry.passTypeIdentifier, entry.serialNumber);
    record.sha256 = sha256(data);
    const QString path = packagePath(record.fileName);
    if (existing.rowId != 0 && existing.sha256 == record.sha256 && QFileInfo(path).size() == data.size()) {
        result.outcome = Wallet::Unchanged;
        return result;
    }
    QString writeError;
    if ((QFileInfo(path).size() != data.size() || sha256(readFile(path)) != record.sha256)
        && !writePackage(path, data, &writeError))
        return refused(source, quoted(source) + u" cannot be stored in "_s + path + u": "_s + writeError);
    const QFileInfo info(path);
    record.size = info.size();
    record.modified = modifiedTime(info);
    entry.addedDate = added.toUTC();
    entry.modifiedDate = QDateTime::currentDateTimeUtc();
    if (!index.store(entry, record, fieldText(pass)))
        return refused(source, quoted(source) + u" cannot be indexed: "_s + index.errorString());
    result.outcome = existing.rowId != 0 ? Wallet::Replaced : Wallet::Added;
    return result;
}

/*!
    Imports the packages that \a fetch gives for \a sources, a batch at a time: each batch is one
    transaction of the index, and its package files reach the disk together, once, before it
    commits. Batches stay small so that a second process never waits long for the lock.
*/
QList<Wallet::ImportResult> WalletPrivate::importPackages(const QStringList &sources,
                                                          const std::function<QByteArray(qsizetype)> &fetch)
{
    QList<Wallet::ImportResult> results;
    for (qsizetype first = 0; first < sources.size(); first += importBatchSize) {
        const qsizetype end = std::min(sources.size(), first + importBatchSize);
        if (!index.begin()) {
            for (qsizetype i = first; i < end; ++i)
                results.append(refused(sources.at(i), quoted(sources.at(i)) + u" cannot be indexed: "_s + index.errorString()));
            continue;
        }
        const qsizetype batchStart = results.size();
        for (qsizetype i = first; i < end; ++i) {
            const QByteArray data = fetch(i);
            PassLoader loader;
            const std::unique_ptr<Pass> pass = loader.loadData(data, sources.at(i));
            results.append(pass ? store(data, *pass, sources.at(i), QDateTime::currentDateTimeUtc())
                                : refused(sources.at(i), loader.errorString()));
        }
        const bool wrote = std::any_of(results.cbegin() + batchStart, results.cend(), [](const Wallet::ImportResult &r) {
            return r.outcome == Wallet::Added || r.outcome == Wallet::Replaced;
        });
        if (!wrote) {
            index.rollback();
            continue;
        }
        if (syncPackages() && recordFolder() && index.commit())
            continue;
        // The packages may be on disk already; the next open indexes them from there.
        const QString why = index.errorString();
        index.rollback();
        for (qsizetype i = batchStart; i < results.size(); ++i) {
            if (results.at(i).outcome == Wallet::Added || results.at(i).outcome == Wallet::Replaced)
                results[i] = refused(results.at(i).source, quoted(results.at(i).source) + u" cannot be indexed: "_s + why);
        }
    }
    return results;
}

// Makes the package files written so far durable, in one call for the whole batch.
bool WalletPrivate::syncPackages()
{
    if (!unsyncedPackages)
        return true;
    unsyncedPackages = false;
    const QString path = directory + u'/' + packagesFolder;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
#ifdef Q_OS_LINUX
    const bool synced = ::syncfs(fd) == 0;
#else
    ::sync();
    const bool synced = true;
#endif
    ::close(fd);
    return synced;
}

QList<Wallet::ImportResult> WalletPrivate::importBundle(const Passes &bundle, const QString &source)
{
    QStringList sources;
    const QStringList entries = bundle.entries();
    for (const QString &name : entries)
        sources.append(source.isEmpty() ? name : source + u':' + name);
    return importPackages(sources, [&bundle, &entries](qsizetype i) { return bundle.passData(entries.at(i)); });
}

/*!
    \class Ticova::Wallet
    \brief A person's passes kept in a folder, with an index in SQLite.

    The folder holds each pass's package exactly as it was received, in "passes/", and the index
    "index.sqlite" that lists them; listing, ordering and searching read the index alone. A pass
    is known by its passTypeIdentifier and serialNumber: importing a new version replaces the
    stored one and keeps what the user set. Two processes may use one wallet at once.

    A wallet does nothing before open(), which makes the folder and the index when they are
    missing and mends what a crash left behind. importFile(), importData() and importDevice()
    store passes and bundles of passes; entries() lists them in the order a person expects at a
    given moment, search() finds them by their texts, and loadPass() loads one when it is shown.
    Listing reads Entry values from the index and never a package.

    The order of entries() goes by State: a pinned pass comes first unless it expired, was voided
    or archived; then passes relevant now, upcoming ones, passes without dates, passes whose dates
    are behind them, expired, voided and archived ones. arrange() describes the order within each
    state and how grouped passes stay together.

    Each package is written whole and made durable before the index row that names it commits, so
    a crash leaves either the old or the new version. The index uses SQLite's write-ahead log and
    waits up to 30 seconds for another process's transaction; a large import commits every 200
    passes so that the other process never waits long. A wallet object is used only in the thread
    that opened it, as its SQLite connection requires; another thread opens a Wallet of its own on
    the same folder, as another process does.

    changed() tells the wallet's users, such as a WalletModel, that the passes changed.

    \sa WalletModel, WalletUpdater
*/

/*!
    \enum Wallet::Outcome
    What an import did with one pass; ImportResult::outcome holds it.

    \var Ticova::Wallet::Added
    The wallet did not hold a pass of that identity; its package is stored and indexed.
    \var Ticova::Wallet::Replaced
    The wallet held another version of the pass (other bytes); the new package replaces it,
    keeping the user's flags (archived, pinned), the date it was first added and the web
    service's Last-Modified.
    \var Ticova::Wallet::Unchanged
    The wallet holds exactly these bytes already; nothing was written and changed() is not
    emitted.
    \var Ticova::Wallet::Refused
    Nothing was stored: the data is no pass, the pass names no passTypeIdentifier or
    serialNumber, the wallet is not open, or the package could not be written or indexed.
    ImportResult::reason says why.
*/

/*!
    \enum Wallet::State
    Where a pass stands at a given moment, as entries() and search() work it out for their
    moment. The first that applies wins, in the order Archived, Voided, Expired, Relevant,
    Upcoming, Undated, Past; the wallet lists passes in the order of the values below.

    \var Ticova::Wallet::Relevant
    One of the pass's relevance windows contains the moment, both ends included; or, for a listing
    at a position, the pass is relevant there by its places (see arrange()).
    \var Ticova::Wallet::Upcoming
    No window contains the moment, but one starts after it.
    \var Ticova::Wallet::Undated
    The pass has no relevance dates: no relevant date, and no boarding, departure or event start
    among its semantic tags.
    \var Ticova::Wallet::Past
    Every relevance window of the pass lies behind the moment.
    \var Ticova::Wallet::Expired
    The pass's expirationDate is at or before the moment.
    \var Ticova::Wallet::Voided
    The issuer has voided the pass.
    \var Ticova::Wallet::Archived
    The user has put the pass away with setArchived(); this wins over every other state.
*/

/*!
    \struct Ticova::Wallet::Window
    \brief A time span in which a pass is relevant, in UTC, as Relevance gives it.

    The wallet works the windows out once, when it imports the pass, so that ordering at any
    moment reads the index alone.
*/

/*!
    \var Wallet::Window::start
    When the span begins, in UTC.
*/

/*!
    \var Wallet::Window::end
    When the span ends, in UTC, included; invalid when the window is a single moment at start.
*/

/*!
    \var Wallet::Window::date
    The issuer's own date in the span, in UTC, as RelevanceWindow::date() gives it: the single date
    the window was made around, or a departure or event start; invalid for a span the issuer gave
    by its ends alone.
*/

/*!
    \struct Ticova::Wallet::Entry
    \brief One pass as the wallet's index knows it, without loading its package.

    The members from passTypeIdentifier to webServiceUrl are read from the pass when it is
    imported; addedDate, modifiedDate and lastModified are kept by the wallet; archived and pinned
    are the user's flags. state and nextRelevantDate hold only for the moment of the listing that
    returned the entry. An entry made by the default constructor, or returned for a pass the
    wallet does not hold, is not valid (see isValid()). Dates are in UTC.
*/

/*!
    \var Wallet::Entry::passTypeIdentifier
    The pass type identifier, the first half of the pass's identity; empty in an invalid entry.
*/

/*!
    \var Wallet::Entry::serialNumber
    The serial number, the second half of the pass's identity.
*/

/*!
    \var Wallet::Entry::type
    The kind of pass, as Pass::type() gives it.
*/

/*!
    \var Wallet::Entry::organizationName
    The issuer's name, translated into the user's language when the pass was imported.
*/

/*!
    \var Wallet::Entry::description
    The pass's description, translated when the pass was imported; the model's display text.
*/

/*!
    \var Wallet::Entry::logoText
    The text beside the logo, translated when the pass was imported; empty when there is none.
*/

/*!
    \var Wallet::Entry::groupingIdentifier
    The identifier that groups passes of one pass type, such as the tickets of one event; empty
    when the pass names none. Grouped passes stay together in the wallet's order.
*/

/*!
    \var Wallet::Entry::backgroundColor
    The pass's background colour; invalid when the pass names none.
*/

/*!
    \var Wallet::Entry::foregroundColor
    The colour of the pass's values; invalid when the pass names none.
*/

/*!
    \var Wallet::Entry::labelColor
    The colour of the pass's labels; invalid when the pass names none.
*/

/*!
    \var Wallet::Entry::expirationDate
    When the pass expires, in UTC; invalid when it does not.
*/

/*!
    \var Wallet::Entry::voided
    Whether the issuer has voided the pass.
*/

/*!
    \var Wallet::Entry::windows
    The spans in which the pass is relevant, in the order Relevance gives them, those made from
    semantic tags included; empty for a pass without dates.
*/

/*!
    \var Wallet::Entry::date
    The issuer's own date of the pass, in UTC, as Relevance::date() gives it: its relevant date,
    its event's start or its departure; invalid for a pass without dates.
*/

/*!
    \var Wallet::Entry::places
    The coordinates of the pass's locations that have them, as Relevance::locations() gives them.
*/

/*!
    \var Wallet::Entry::maximumDistance
    The radius in metres around each of places within which the pass is relevant, as
    Relevance::maximumDistance() works it out.
*/

/*!
    \var Wallet::Entry::webServiceUrl
    The web service that keeps the pass current; empty when the pass names none. WalletUpdater
    asks only passes that have one.
*/

/*!
    \var Wallet::Entry::addedDate
    When the pass first entered the wallet, in UTC; a new version keeps it.
*/

/*!
    \var Wallet::Entry::modifiedDate
    When the stored version's bytes were written, in UTC; a new version changes it.
*/

/*!
    \var Wallet::Entry::lastModified
    The web service's \c Last-Modified of the stored version, exactly as the server wrote it;
    empty when no update has answered yet. WalletUpdater sends it back with the next request.
    It is text for the index's sake; Wallet::lastModified() gives it as the header's bytes, the
    type that PassUpdate::lastModified() and the rest of the API use.
*/

/*!
    \var Wallet::Entry::archived
    Whether the user has put the pass away (setArchived()); an archived pass is listed last and is
    not updated.
*/

/*!
    \var Wallet::Entry::pinned
    Whether the user has pinned the pass (setPinned()); a pinned pass is listed first while it has
    not expired, been voided or archived.
*/

/*!
    \var Wallet::Entry::state
    Where the pass stands at the moment of the listing; Undated in an entry that no listing
    filled (entry() leaves it so).
*/

/*!
    \var Wallet::Entry::nextRelevantDate
    The start of the window relevant at the listing's moment, else of the next one, else of the
    last one; invalid for a pass without dates, and in an entry that no listing filled.
*/

/*!
    \var Wallet::Entry::nextDate
    The issuer's own date (Window::date) in the window that nextRelevantDate starts, else that
    window's start: what a list shows as the pass's time. Invalid where nextRelevantDate is.
*/

/*!
    \fn bool Ticova::Wallet::Entry::isValid() const
    Returns whether the entry names a pass, that is whether passTypeIdentifier is not empty.
*/

/*!
    \struct Ticova::Wallet::ImportResult
    \brief What became of one pass of an import.

    An import returns one result per pass: one for a package, one per entry of a bundle, and a
    single Refused result when the data cannot be read at all.
*/

/*!
    \var Wallet::ImportResult::outcome
    What the import did with the pass; Refused in a default result.
*/

/*!
    \var Wallet::ImportResult::passTypeIdentifier
    The pass type identifier of the pass; empty when the pass could not be loaded.
*/

/*!
    \var Wallet::ImportResult::serialNumber
    The serial number of the pass; empty when the pass could not be loaded.
*/

/*!
    \var Wallet::ImportResult::source
    Where the pass came from: the name given to the import, usually the file; for a pass of a
    bundle, that name, a colon and the entry's name (the entry's name alone when the import had no
    name).
*/

/*!
    \var Wallet::ImportResult::reason
    Why the pass was refused, worded as the loader words its reasons; empty otherwise.
*/

/*!
    \fn void Ticova::Wallet::arrange(QList<Entry> &entries, const QDateTime &now, const QGeoCoordinate &position)
    Orders \a entries as a person expects at \a now, and fills their Entry::state,
    Entry::nextRelevantDate and Entry::nextDate for that moment: pinned passes, then passes relevant now, upcoming
    ones, passes without a date, passes whose dates are behind them, then expired, voided and
    archived ones. A pinned pass that expired, was voided or archived is not put first.

    Within a state, relevant and upcoming passes come by their next relevant date, the soonest
    first; past ones by the start of their last window, the latest first; expired ones by their expiration
    date, the latest first. Passes still equal come by the date they were added, the newest first,
    then by Entry::id(). The passes of a group (one pass type, one groupingIdentifier, archived or
    not alike) follow the first of them, keeping their own order. entries() and search() order
    their results so.

    With a valid \a position, a pass that is not relevant by its dates is Relevant when
    \a position lies within Entry::maximumDistance of one of its Entry::places, and it has no
    dates or \a now lies between a day before one of its windows and that window's end; the
    same rule as Relevance::isRelevantNear(). Such a pass without dates has no next relevant date
    and comes first among the relevant ones.
*/

/*!
    \fn void Ticova::Wallet::changed()
    Emitted when passes were added, replaced or removed, or when their archived or pinned flag
    changed. An import that leaves every pass Unchanged or Refused does not emit it, nor does
    setLastModified(). Changes made by another process are not reported; read the index again.
*/

/*!
    Creates a wallet in defaultDirectory(), the child of \a parent. Call open() before use.
*/
Wallet::Wallet(QObject *parent)
    : Wallet(defaultDirectory(), parent)
{
}

/*!
    Creates a wallet in \a directory, made by open() when missing, the child of \a parent. A
    relative path is resolved against the current directory now. Call open() before use.
*/
Wallet::Wallet(const QString &directory, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<WalletPrivate>())
{
    d->directory = QDir(directory).absolutePath();
}

/*!
    Destroys the wallet object; the folder and the passes in it stay.
*/
Wallet::~Wallet() = default;

//! The folder "wallet" in the application's data location.
QString Wallet::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/wallet"_s;
}

/*!
    Returns the absolute path of the wallet's folder.
*/
QString Wallet::directory() const
{
    return d->directory;
}

/*!
    Opens the wallet: makes the folder and the index when they are missing, and mends what a crash
    or a hand in the folder left. An index row whose package is gone is dropped; a package without
    a row, or changed since it was indexed, is indexed again; a package that does not load is moved
    to the folder "damaged"; an unreadable index is set aside as "index.sqlite.broken" and made
    anew from the packages, losing only the user's flags.

    A crash can only leave files made, renamed or deleted in the folder "passes". So when the
    folder is as the wallet last recorded it, the open reads the index alone, however many passes
    it holds; when it changed, the open compares its file names with the index, and looks at the
    packages only when they differ. A package replaced under its own name, in place or by a
    rename, is found when packageData() or loadPass() reads it: it is indexed again, keeping the
    user's flags when it is a version of the same pass, and changed() is emitted.

    Returns true when the wallet is open. Returns false, with errorString() saying why, when the
    folder cannot be made or written, or the index cannot be opened (for example one written by a
    newer version of Ticova). Until open() succeeds, the members that read or change passes do
    nothing and return an empty or false result.
*/
bool Wallet::open()
{
    d->opened = false;
    if (!QDir().mkpath(d->directory + u'/' + packagesFolder)) {
        d->error = u"cannot make the wallet folder "_s + d->directory;
        return false;
    }
    if (!QFileInfo(d->directory).isWritable()) {
        d->error = u"the wallet folder "_s + d->directory + u" is not writable"_s;
        return false;
    }
    if (!d->openIndex() || (d->needsRepair() && !d->repair()) || (d->index.needsDescribing() && !d->describeAgain())) {
        d->index.close();
        return false;
    }
    d->error.clear();
    d->opened = true;
    return true;
}

/*!
    Returns whether the last open() succeeded.
*/
bool Wallet::isOpen() const
{
    return d->opened;
}

/*!
    Returns why the last open() or exportBundle() to a file failed; empty after an open() that
    succeeded.
*/
QString Wallet::errorString() const
{
    return d->error;
}

/*!
    Imports \a data, a pass package or a bundle of them, and returns one result per pass. \a name
    names the data in the results and in the loader's reasons, for example its file name.

    A pass the wallet does not hold is Added; another version of one it holds Replaced, keeping
    the user's flags; the same bytes again are Unchanged. A bundle is imported entry by entry, and
    a bundle or package that cannot be read gives one Refused result. Emits changed() once when a
    pass was added or replaced.
*/
QList<Wallet::ImportResult> Wallet::importData(const QByteArray &data, const QString &name)
{
    if (!d->opened)
        return {refused(name, u"the wallet is not open"_s)};
    QList<ImportResult> results;
    if (PassLoader::packageKindOfData(data) == PassLoader::PassBundle) {
        PassLoader loader;
        const std::unique_ptr<Passes> bundle = loader.loadBundleData(data, name);
        if (bundle)
            results = d->importBundle(*bundle, name);
        else
            results.append(refused(name, loader.errorString()));
    } else {
        results = d->importPackages({name}, [&data](qsizetype) { return data; });
    }
    const bool changedAny = std::any_of(results.cbegin(), results.cend(), [](const ImportResult &result) {
        return result.outcome == Added || result.outcome == Replaced;
    });
    if (changedAny)
        Q_EMIT changed();
    return results;
}

/*!
    Imports the pass package or bundle in the file \a fileName, as importData() does; a path that
    is no readable file gives one Refused result that says why. A folder, a pipe, a device or a
    file larger than 512 MiB is refused before it is read (\ref file-caps).
*/
QList<Wallet::ImportResult> Wallet::importFile(const QString &fileName)
{
    QByteArray data;
    const FileGate::Check check = FileGate::read(fileName, FileGate::MaximumBundleSize, &data);
    if (!check.isAccepted())
        return {refused(fileName, check.message(fileName))};
    return importData(data, fileName);
}

/*!
    Imports all that \a device holds, as importData() does with \a name; a device that is not
    open is opened for reading. A null device, or one that cannot be opened, gives one Refused
    result.
*/
QList<Wallet::ImportResult> Wallet::importDevice(QIODevice *device, const QString &name)
{
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly)))
        return {refused(name, quoted(name) + u" cannot be read"_s)};
    return importData(device->readAll(), name);
}

/*!
    Removes the pass \a passTypeIdentifier / \a serialNumber: its index row, then its package.
    Returns false when the wallet does not hold the pass or the index cannot be changed. Emits
    changed() on success.
*/
bool Wallet::remove(const QString &passTypeIdentifier, const QString &serialNumber)
{
    if (!d->opened || !d->index.begin())
        return false;
    const WalletIndex::FileRecord record = d->index.file(passTypeIdentifier, serialNumber);
    // The package goes while the lock is held, so no other process meets the folder changed
    // behind a stamp it trusts; a crash before the commit leaves a row without its package,
    // which the next open drops.
    const QString path = d->packagePath(record.fileName);
    if (record.rowId == 0 || !d->index.removeRow(record.rowId) || (!QFile::remove(path) && QFileInfo::exists(path))
        || !d->recordFolder() || !d->index.commit()) {
        d->index.rollback();
        return false;
    }
    Q_EMIT changed();
    return true;
}

/*!
    Puts the pass \a passTypeIdentifier / \a serialNumber away when \a archived is true, or
    back when false. An archived pass is listed last, in the state Archived, and WalletUpdater
    does not update it. The flag survives new versions of the pass. Returns false when the wallet
    does not hold the pass; emits changed() on success.
*/
bool Wallet::setArchived(const QString &passTypeIdentifier, const QString &serialNumber, bool archived)
{
    const bool done = d->opened && d->index.setFlag(WalletIndex::ArchivedFlag, passTypeIdentifier, serialNumber, archived);
    if (done)
        Q_EMIT changed();
    return done;
}

/*!
    Pins the pass \a passTypeIdentifier / \a serialNumber when \a pinned is true, or unpins it.
    A pinned pass is listed before all others while it has not expired, been voided or archived.
    The flag survives new versions of the pass. Returns false when the wallet does not hold the
    pass; emits changed() on success.
*/
bool Wallet::setPinned(const QString &passTypeIdentifier, const QString &serialNumber, bool pinned)
{
    const bool done = d->opened && d->index.setFlag(WalletIndex::PinnedFlag, passTypeIdentifier, serialNumber, pinned);
    if (done)
        Q_EMIT changed();
    return done;
}

/*!
    Records \a lastModified, the web service's \c Last-Modified header for the stored version of
    the pass \a passTypeIdentifier / \a serialNumber, so that the next update request can send it
    back. WalletUpdater calls it; changed() is not emitted. Returns false when the wallet does not
    hold the pass.
*/
bool Wallet::setLastModified(const QString &passTypeIdentifier, const QString &serialNumber,
                             const QString &lastModified)
{
    return d->opened && d->index.setFlag(WalletIndex::LastModifiedFlag, passTypeIdentifier, serialNumber, lastModified);
}

/*!
    Records \a lastModified as the other overload does, given as the header's bytes, the type of
    PassUpdate::lastModified() and of the new API. The bytes are kept as Latin-1 text, which gives
    every byte back unchanged.
*/
bool Wallet::setLastModified(const QString &passTypeIdentifier, const QString &serialNumber,
                             const QByteArray &lastModified)
{
    return setLastModified(passTypeIdentifier, serialNumber, QString::fromLatin1(lastModified));
}

/*!
    Returns the \c Last-Modified recorded for the pass \a passTypeIdentifier / \a serialNumber,
    byte for byte as the server sent it, ready for PassUpdater::update(); empty when none was
    recorded or the wallet does not hold the pass. Entry::lastModified holds the same as text.
*/
QByteArray Wallet::lastModified(const QString &passTypeIdentifier, const QString &serialNumber) const
{
    return entry(passTypeIdentifier, serialNumber).lastModified.toLatin1();
}

/*!
    Returns how many passes the wallet holds; 0 when it is not open.
*/
int Wallet::count() const
{
    return d->opened ? d->index.count() : 0;
}

/*!
    Returns every pass of the wallet, in the order a person expects at \a now (see arrange()),
    with Entry::state and Entry::nextRelevantDate filled for that moment. With a valid
    \a position, passes relevant there by their places count as relevant too (see arrange()).
    Reads the index alone; empty when the wallet is not open.
*/
QList<Wallet::Entry> Wallet::entries(const QDateTime &now, const QGeoCoordinate &position) const
{
    if (!d->opened)
        return {};
    QList<Entry> entries = d->index.entries();
    arrange(entries, now, position);
    return entries;
}

/*!
    Returns the passes whose texts match every word of \a text, in the order of entries() at
    \a now and \a position. A word matches the start of a word in the organization name, the description, the
    logo text or a field's label or value, regardless of case and diacritics; \a text without
    words matches every pass.
*/
QList<Wallet::Entry> Wallet::search(const QString &text, const QDateTime &now, const QGeoCoordinate &position) const
{
    if (!d->opened)
        return {};
    QList<Entry> entries = d->index.search(text);
    arrange(entries, now, position);
    return entries;
}

/*!
    Returns the ids ("passTypeIdentifier/serialNumber", as Entry::id() makes them) of the passes
    in the order that entries() gives at \a now, or, when \a text has words, of the passes that
    search() finds for it. The index orders them and returns one short row per pass, so that a
    view of thousands of passes reads the entries of the rows it shows alone, with entriesOf().
    Empty when the wallet is not open.

    With a valid \a position the order depends on the distance of each pass's places, which SQL
    does not measure: the wallet then reads the entries of the passes and orders them as entries()
    does.
*/
QStringList Wallet::orderedIds(const QDateTime &now, const QString &text, const QGeoCoordinate &position) const
{
    if (!d->opened)
        return {};
    if (position.isValid()) {
        QStringList ids;
        const QList<Entry> all = text.trimmed().isEmpty() ? entries(now, position) : search(text, now, position);
        for (const Entry &entry : all)
            ids.append(entry.id());
        return ids;
    }
    QList<WalletIndex::Placed> placed = d->index.order(now, text);
    bringGroupsTogether(placed, [](const WalletIndex::Placed &pass) { return pass.group; });
    QStringList ids;
    ids.reserve(placed.size());
    for (const WalletIndex::Placed &pass : std::as_const(placed))
        ids.append(pass.id);
    return ids;
}

/*!
    Returns the entries of the passes \a ids, each "passTypeIdentifier/serialNumber", in the order
    of \a ids, with Entry::state and Entry::nextRelevantDate filled for \a now (and \a position,
    when valid). Ids the wallet does not hold and malformed ones are left out.
*/
QList<Wallet::Entry> Wallet::entriesOf(const QStringList &ids, const QDateTime &now,
                                       const QGeoCoordinate &position) const
{
    QList<Entry> entries;
    if (!d->opened)
        return entries;
    entries.reserve(ids.size());
    for (const QString &id : ids) {
        QString type;
        QString serial;
        if (!splitId(id, &type, &serial))
            continue;
        Entry entry = d->index.entry(type, serial);
        if (!entry.isValid())
            continue;
        evaluate(entry, now, position);
        entries.append(std::move(entry));
    }
    return entries;
}

/*!
    Returns the pass \a passTypeIdentifier / \a serialNumber as the index knows it, without its
    state for a moment; an invalid entry (see Entry::isValid()) when the wallet does not hold it.
*/
Wallet::Entry Wallet::entry(const QString &passTypeIdentifier, const QString &serialNumber) const
{
    return d->opened ? d->index.entry(passTypeIdentifier, serialNumber) : Entry();
}

/*!
    Returns the stored package of the pass \a passTypeIdentifier / \a serialNumber, byte for byte
    as it was imported; empty when the wallet does not hold the pass or its file cannot be read.
*/
QByteArray Wallet::packageData(const QString &passTypeIdentifier, const QString &serialNumber) const
{
    if (!d->opened)
        return {};
    QByteArray data;
    if (d->readPackage(passTypeIdentifier, serialNumber, &data))
        return data;
    // Changed behind the wallet's back: indexed again, and read as the index now knows it.
    if (d->repairPackage(passTypeIdentifier, serialNumber))
        QMetaObject::invokeMethod(const_cast<Wallet *>(this), &Wallet::changed, Qt::QueuedConnection);
    d->readPackage(passTypeIdentifier, serialNumber, &data);
    return data;
}

/*!
    Loads the stored pass \a passTypeIdentifier / \a serialNumber; the caller owns it. Returns
    null when the wallet does not hold the pass or its package does not load.
*/
std::unique_ptr<Pass> Wallet::loadPass(const QString &passTypeIdentifier, const QString &serialNumber) const
{
    const QByteArray data = packageData(passTypeIdentifier, serialNumber);
    if (data.isEmpty())
        return nullptr;
    PassLoader loader;
    return loader.loadData(data, passTypeIdentifier + u'/' + serialNumber);
}

/*!
    Returns a \c .pkpasses bundle of the stored packages of the passes \a ids, each
    "passTypeIdentifier/serialNumber" as Entry::id() makes them, or of every pass when \a ids is
    empty. Ids the wallet does not hold, malformed ones and repeats are skipped. Returns an empty
    array when no pass remains or the bundle cannot be written.
*/
QByteArray Wallet::exportBundle(const QStringList &ids) const
{
    QStringList chosen = ids;
    if (chosen.isEmpty()) {
        const QList<Entry> all = entries();
        for (const Entry &entry : all)
            chosen.append(entry.id());
    }
    BundleWriter writer;
    QSet<QString> names;
    for (const QString &id : std::as_const(chosen)) {
        QString type;
        QString serial;
        if (!splitId(id, &type, &serial))
            continue;
        const QByteArray data = packageData(type, serial);
        const QString name = packageFileName(type, serial);
        if (data.isEmpty() || names.contains(name))
            continue;
        names.insert(name);
        writer.add(name, data);
    }
    if (names.isEmpty())
        return {};
    QString error;
    const QByteArray bundle = writer.data(&error);
    if (bundle.isEmpty())
        qCWarning(lcTicova) << "Wallet: cannot write the bundle:" << error;
    return bundle;
}

/*!
    Writes the bundle that exportBundle(const QStringList &) makes of \a ids to \a fileName, all
    at once, so that the file is either complete or untouched. Returns false, with errorString()
    saying why, when there is no pass to export or the file cannot be written.
*/
bool Wallet::exportBundle(const QString &fileName, const QStringList &ids)
{
    const QByteArray bundle = exportBundle(ids);
    if (bundle.isEmpty()) {
        d->error = u"there is no pass to export"_s;
        return false;
    }
    QString reason;
    if (!FileGate::write(fileName, bundle, &reason)) {
        d->error = fileName + u" cannot be written: "_s + reason;
        return false;
    }
    return true;
}

/*!
    Splits \a id, made by Entry::id(), at its first "/" into \a passTypeIdentifier and
    \a serialNumber, so that a serial number may itself hold "/". Returns false when \a id has no
    "/" after a non-empty pass type identifier or nothing after it.
*/
bool Wallet::splitId(const QString &id, QString *passTypeIdentifier, QString *serialNumber)
{
    // Pass type identifiers are reverse domain names; a serial number may hold any character.
    const qsizetype slash = id.indexOf(u'/');
    if (slash <= 0)
        return false;
    *passTypeIdentifier = id.left(slash);
    *serialNumber = id.mid(slash + 1);
    return !serialNumber->isEmpty();
}

/*!
    Returns "passTypeIdentifier/serialNumber", the id by which the ticova program, exportBundle()
    and WalletModel name a pass.
*/
QString Wallet::Entry::id() const
{
    return passTypeIdentifier + u'/' + serialNumber;
}

}
