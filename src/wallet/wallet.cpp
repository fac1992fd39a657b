// SPDX-License-Identifier: MIT
#include "wallet.h"
#include "bundlewriter_p.h"
#include <Ticova/filegate_p.h>
#include <Ticova/logging_p.h>
#include <Ticova/passloader.h>
#include <Ticova/passes.h>
#include <Ticova/relevance.h>
#include "walletindex_p.h"
#include "walletorder_p.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

const QString packagesFolder = u"passes"_s;
const QString damagedFolder = u"damaged"_s;
const QString indexName = u"index.sqlite"_s;
// The second copy of what only the index knows, one JSON record per line, the last one per pass winning.
const QString flagsLogName = u"flags.log"_s;
// Passes imported in one transaction of the index, each batch ending with one sync of the
// packages: at most this many, and at most this many bytes of packages, so that a second process
// waits about a second for the lock and a batch of large packages stays within memory.
constexpr qsizetype importBatchSize = 1000;
constexpr qint64 importBatchBytes = 32 * 1024 * 1024;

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

/*!
    Reads the whole file \a path into \a data; false, with the system's reason in \a error, when
    it cannot be opened or read to its end. A failed read is never taken for an empty file.
*/
bool readFile(const QString &path, QByteArray *data, QString *error = nullptr)
{
    data->clear();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        *data = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return true;
        data->clear();
    }
    if (error)
        *error = file.errorString();
    return false;
}

QByteArray flagsRecord(const WalletIndex::Flags &flags)
{
    QJsonObject record;
    record.insert(u"id"_s, flags.id);
    if (flags.added.isValid())
        record.insert(u"added"_s, flags.added.toMSecsSinceEpoch());
    record.insert(u"archived"_s, flags.archived);
    record.insert(u"pinned"_s, flags.pinned);
    if (!flags.lastModified.isEmpty())
        record.insert(u"lastModified"_s, flags.lastModified);
    return QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
}

qint64 modifiedTime(const QFileInfo &info)
{
    return info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
}

// A change to a folder within this long of its last one may leave its modification time as it
// was: the coarsest time stamps of common file systems.
constexpr qint64 timeStampGranularityMs = 2000;
// The longest tick of the clock that file systems with time stamps in nanoseconds take them from.
constexpr qint64 clockTickMs = 20;

enum StampWait { DoNotWait, WaitOutTick };

/*!
    Whether a change to the folder from now on would get a later time than \a modified. The
    kernel stamps changed files with its coarse clock, so that holds as soon as that clock has
    passed \a modified: at most one tick after the change, a few milliseconds.
*/
bool laterChangesShow(const timespec &modified)
{
#ifdef CLOCK_REALTIME_COARSE
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0)
        return std::tie(now.tv_sec, now.tv_nsec) > std::tie(modified.tv_sec, modified.tv_nsec);
#endif
    const qint64 modifiedMs = qint64(modified.tv_sec) * 1000 + modified.tv_nsec / 1000000;
    return QDateTime::currentMSecsSinceEpoch() - modifiedMs >= clockTickMs;
}

/*!
    The packages folder's inode and modification time, which every file made, renamed or deleted
    in it changes. Empty while the folder changed too recently to tell a later change by its time,
    so that the next open compares the folder's file names with the index. With WaitOutTick, on a
    file system of fine time stamps, it waits out the clock tick of the last change instead (a
    few milliseconds), so that the wallet's own writes leave a stamp the next open can trust.
*/
QString folderStamp(const QString &path, StampWait wait = DoNotWait)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    const qint64 modifiedMs = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    const qint64 age = QDateTime::currentMSecsSinceEpoch() - modifiedMs;
    if (age < 0)
        return QString();
    if (status.st_mtim.tv_nsec == 0) {
        if (age < timeStampGranularityMs)
            return QString();
    } else {
        for (qint64 waited = 0; !laterChangesShow(status.st_mtim); ++waited) {
            if (wait == DoNotWait || waited >= clockTickMs)
                return QString();
            QThread::msleep(1);
        }
    }
    return QString::number(quint64(status.st_ino)) + u':' + QString::number(qint64(status.st_mtim.tv_sec)) + u'.'
        + QString::number(qint64(status.st_mtim.tv_nsec));
}

}

class WalletPrivate
{
public:
    QString indexPath() const { return directory + u'/' + indexName; }
    QString flagsLogPath() const { return directory + u'/' + flagsLogName; }
    //! Starts a public call: its failure, if any, is the one error() reports.
    void startCall()
    {
        errorKind = Wallet::NoError;
        error.clear();
        index.clearFailure();
    }
    bool failWith(Wallet::Error kind, const QString &why)
    {
        errorKind = kind;
        error = why;
        return false;
    }
    //! Whether the wallet may be read; reports why not.
    bool readable();
    //! Whether the index answered every read since startCall(); reports its failure otherwise.
    bool readSucceeded()
    {
        return !index.failed() || failWith(Wallet::ReadError, index.errorString());
    }
    //! Whether the wallet may be written; reports why not.
    bool writable();
    bool canListPackages(QString *why) const;
    bool setAsideIndex();
    bool appendFlags(const QList<WalletIndex::Flags> &records, qint64 *sizeBefore);
    void truncateFlags(qint64 size);
    QHash<QString, WalletIndex::Flags> readFlagsLog() const;
    void compactFlagsLog();
    //! Commits the index's transaction after the flags it changed reach their second copy.
    bool commitChanges(bool folderChanged);
    bool changeFlag(WalletIndex::Flag flag, const QString &passTypeIdentifier, const QString &serialNumber,
                    const QVariant &value);
    enum class PackageRead { Read, Changed, Failed };
    QString packagePath(const QString &fileName) const { return directory + u'/' + packagesFolder + u'/' + fileName; }
    QString packagesPath() const { return directory + u'/' + packagesFolder; }
    bool openIndex();
    bool needsRepair();
    bool namesMatchIndex();
    PackageRead readPackage(const QString &passTypeIdentifier, const QString &serialNumber, QByteArray *data);
    bool repairPackage(const QString &passTypeIdentifier, const QString &serialNumber);
    //! Whether the package could be read; a row that cannot be read stays as it is.
    bool repairRow(const WalletIndex::FileRecord &row, const QFileInfo &info);
    bool indexLooseFile(const QFileInfo &info);
    bool recordFolder();
    bool recreateIndex();
    bool repair();
    bool describeAgain();
    void indexPackage(const QFileInfo &info, const QByteArray &data, const WalletIndex::FileRecord *replaced);
    void setAside(const QString &path);
    //! Stores one loaded pass inside a transaction the caller holds.
    Wallet::ImportResult store(const QByteArray &data, const Pass &pass, const QString &source,
                               const QDateTime &added);
    //! Gives the package of the source at an index; false with the reason it cannot be read.
    using Fetch = std::function<bool(qsizetype, QByteArray *, QString *)>;
    QList<Wallet::ImportResult> importPackages(const QStringList &sources, const Fetch &fetch);
    bool syncPackages();
    bool writePackage(const QString &path, const QByteArray &data, WalletIndex::FileRecord *written, QString *error);
    QList<Wallet::ImportResult> importBundle(const Passes &bundle, const QString &source);

    QString directory;
    WalletIndex index;
    QString error;
    Wallet::Error errorKind = Wallet::NoError;
    bool opened = false;
    bool readOnly = false;
    bool batchesFollow = false; //!< an import's batch that is not its last
    QString readOnlyReason; //!< why the wallet cannot be written, when readOnly
    //! Flags of passes whose rows are made anew, from their second copy; filled only by a repair.
    QHash<QString, WalletIndex::Flags> recovered;
    //! Flags of the rows the transaction made, for their second copy.
    QList<WalletIndex::Flags> pendingFlags;
    bool unsyncedPackages = false; //!< package files written since the last syncPackages()
};

bool WalletPrivate::openIndex()
{
    const QString path = indexPath();
    if (!readOnly) {
        // While another process makes a new index or turns on its log, SQLite may answer "locked"
        // at once rather than wait: a lock is no damage, so it is waited out, within the busy time-out.
        QDeadlineTimer deadline(30000);
        bool opened = index.open(path);
        while (!opened && index.isBusy() && !deadline.hasExpired()) {
            QThread::msleep(20);
            opened = index.open(path);
        }
        if (opened)
            return true;
        const bool damaged = index.isCorrupt()
            || (!index.isStorageFault() && !index.isNewerLayout() && QFileInfo::exists(path)
                && WalletIndex::failsIntegrityCheck(path));
        if (damaged)
            return setAsideIndex();
        if (!index.isStorageFault())
            return failWith(Wallet::OpenError, index.errorString());
        // A full disk or a file that cannot be written: what is stored can still be read.
        readOnly = true;
        readOnlyReason = index.errorString();
    }
    if (index.open(path, WalletIndex::ReadOnly))
        return true;
    return failWith(Wallet::OpenError, index.errorString());
}

/*!
    Sets a damaged index aside under a name no earlier one took, with its log and shared-memory
    files, and makes it anew from the packages and the second copy of the flags. An index that
    another process still has open is left alone: its log may hold that process's last changes.
*/
bool WalletPrivate::setAsideIndex()
{
    index.close();
    const QString path = indexPath();
    qCWarning(lcTicova) << "Wallet index" << path << "is damaged, making it anew from the packages:"
                        << index.errorString();
    const QString reason = index.errorString();
    const int shm = ::open(QFile::encodeName(path + u"-shm"_s).constData(), O_RDONLY | O_CLOEXEC);
    if (shm >= 0) {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const bool inUse = ::fcntl(shm, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        ::close(shm);
        if (inUse)
            return failWith(Wallet::OpenError, u"the index "_s + path + u" is damaged ("_s + reason
                                                   + u") and another process still uses it"_s);
    }
    QString target = path + u".broken"_s;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + u"-wal"_s)
         || QFileInfo::exists(target + u"-shm"_s);
         ++n)
        target = path + u".broken-"_s + QString::number(n);
    // QFile::rename never replaces a file, so no earlier copy is ever overwritten.
    if (!QFile::rename(path, target))
        return failWith(Wallet::OpenError, u"the index "_s + path + u" is damaged ("_s + reason + u") and cannot be set aside"_s);
    for (const QString &suffix : {u"-wal"_s, u"-shm"_s}) {
        if (QFileInfo::exists(path + suffix) && !QFile::rename(path + suffix, target + suffix))
            qCWarning(lcTicova) << "Wallet: cannot set aside" << path + suffix;
    }
    if (!index.open(path))
        return failWith(Wallet::OpenError, index.errorString());
    return true;
}

// Whether the packages folder can be listed: a folder that cannot be read is never taken for an empty one.
bool WalletPrivate::canListPackages(QString *why) const
{
    const int fd = ::open(QFile::encodeName(packagesPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::close(fd);
    return true;
}

bool WalletPrivate::readable()
{
    if (opened)
        return true;
    if (errorKind == Wallet::NoError)
        failWith(Wallet::OpenError, u"the wallet is not open"_s);
    return false;
}

bool WalletPrivate::writable()
{
    if (!readable())
        return false;
    return !readOnly || failWith(Wallet::WriteError, u"the wallet cannot be written: "_s + readOnlyReason);
}

/*!
    Appends \a records to the second copy of the flags in one write, so that a crash leaves at
    most a last line cut short, which reading skips. \a sizeBefore receives the size to cut the
    file back to when the transaction fails.
*/
bool WalletPrivate::appendFlags(const QList<WalletIndex::Flags> &records, qint64 *sizeBefore)
{
    *sizeBefore = -1;
    if (records.isEmpty())
        return true;
    QByteArray lines;
    for (const WalletIndex::Flags &record : records)
        lines += flagsRecord(record);
    QFile log(flagsLogPath());
    // Unbuffered, so the records reach the file in one write(2), whole, after any other process's.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        index.clearFailure();
        return failWith(Wallet::WriteError, u"cannot write "_s + log.fileName() + u": "_s + log.errorString());
    }
    *sizeBefore = log.size();
    if (log.write(lines) != lines.size() || !log.flush()) {
        const QString why = log.errorString();
        log.resize(*sizeBefore);
        return failWith(Wallet::WriteError, u"cannot write "_s + log.fileName() + u": "_s + why);
    }
    return true;
}

void WalletPrivate::truncateFlags(qint64 size)
{
    if (size < 0)
        return;
    QFile log(flagsLogPath());
    if (!log.resize(size))
        qCWarning(lcTicova) << "Wallet: cannot cut back" << log.fileName() << log.errorString();
}

QHash<QString, WalletIndex::Flags> WalletPrivate::readFlagsLog() const
{
    QHash<QString, WalletIndex::Flags> flags;
    QFile log(flagsLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return flags;
    while (!log.atEnd()) {
        const QJsonObject record = QJsonDocument::fromJson(log.readLine()).object();
        const QString id = record.value(u"id"_s).toString();
        if (id.isEmpty())
            continue; // a line cut short by a crash
        WalletIndex::Flags entry;
        entry.id = id;
        if (record.contains(u"added"_s))
            entry.added = QDateTime::fromMSecsSinceEpoch(qint64(record.value(u"added"_s).toDouble()), Qt::UTC);
        entry.archived = record.value(u"archived"_s).toBool();
        entry.pinned = record.value(u"pinned"_s).toBool();
        entry.lastModified = record.value(u"lastModified"_s).toString();
        flags.insert(id, entry);
    }
    return flags;
}

/*!
    Writes the second copy of the flags anew from the index once old records outweigh the live
    ones, atomically and under the write lock, so that no other process appends meanwhile.
*/
void WalletPrivate::compactFlagsLog()
{
    constexpr qint64 roomPerPass = 512;
    constexpr qint64 slack = 256 * 1024;
    const qint64 size = QFileInfo(flagsLogPath()).size();
    if (size < slack || size < index.count() * roomPerPass || !index.begin())
        return;
    const QList<WalletIndex::Flags> all = index.flags();
    QSaveFile log(flagsLogPath());
    bool written = !index.failed() && log.open(QIODevice::WriteOnly);
    for (qsizetype i = 0; written && i < all.size(); ++i) {
        const QByteArray line = flagsRecord(all.at(i));
        written = log.write(line) == line.size();
    }
    if (!written || !log.commit())
        qCWarning(lcTicova) << "Wallet: cannot rewrite" << log.fileName() << log.errorString();
    index.rollback();
}

bool WalletPrivate::commitChanges(bool folderChanged)
{
    qint64 sizeBefore = -1;
    const QList<WalletIndex::Flags> records = std::exchange(pendingFlags, {});
    if (!appendFlags(records, &sizeBefore))
        return false;
    if ((folderChanged && (!syncPackages() || !recordFolder())) || !index.commit()) {
        truncateFlags(sizeBefore);
        return failWith(Wallet::WriteError, index.errorString());
    }
    return true;
}

bool WalletPrivate::changeFlag(WalletIndex::Flag flag, const QString &passTypeIdentifier, const QString &serialNumber,
                               const QVariant &value)
{
    startCall();
    if (!writable())
        return false;
    if (!index.begin())
        return failWith(Wallet::WriteError, index.errorString());
    if (!index.setFlag(flag, passTypeIdentifier, serialNumber, value)) {
        // Not held, unless the index failed.
        index.rollback();
        if (index.failed())
            failWith(Wallet::WriteError, index.errorString());
        return false;
    }
    pendingFlags = index.flags(passTypeIdentifier + u'/' + serialNumber);
    if (index.failed() || !commitChanges(false)) {
        index.rollback();
        return failWith(Wallet::WriteError, error.isEmpty() ? index.errorString() : error);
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
    // A batch that others follow leaves the stamp to the last one.
    return index.setFolderStamp(batchesFollow ? QString() : folderStamp(packagesPath(), WaitOutTick));
}

/*!
    Mends what a crash or a hand in the folder can leave: a row whose package is gone is dropped,
    a package without a row is indexed, a package changed since it was indexed is indexed again,
    and leftovers of unfinished writes are deleted. Only those packages are read, under the
    write lock so that a second process's import in flight is not mistaken for damage.
*/
bool WalletPrivate::repair()
{
    index.clearFailure();
    if (!index.begin())
        return failWith(Wallet::WriteError, index.errorString());
    QHash<QString, QFileInfo> files;
    const QFileInfoList infos = QDir(directory + u'/' + packagesFolder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &info : infos)
        files.insert(info.fileName(), info);
    const QList<WalletIndex::FileRecord> rows = index.files();
    if (index.failed()) {
        index.rollback();
        return failWith(Wallet::ReadError, index.errorString());
    }
    bool unread = false;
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
            unread |= !repairRow(row, info);
    }
    // Rows made anew take back the flags their passes had, from the second copy.
    if (!files.isEmpty())
        recovered = readFlagsLog();
    for (const QFileInfo &info : std::as_const(files))
        unread |= !indexLooseFile(info);
    recovered.clear();
    // A package that could not be read is looked at again by the next open.
    const bool committed = unread ? syncPackages() && index.setFolderStamp(QString()) && commitChanges(false)
                                  : commitChanges(true);
    if (!committed) {
        index.rollback();
        return failWith(Wallet::WriteError, error.isEmpty() ? index.errorString() : error);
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
    if (!index.begin())
        return failWith(Wallet::WriteError, index.errorString());
    if (index.needsDescribing()) {
        const QList<WalletIndex::FileRecord> rows = index.files();
        for (const WalletIndex::FileRecord &row : rows) {
            QByteArray data;
            if (!readFile(packagePath(row.fileName), &data))
                continue;
            PassLoader loader;
            const std::unique_ptr<Pass> pass = loader.loadData(data, row.fileName);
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
                return failWith(Wallet::WriteError, index.errorString());
            }
        }
    }
    if (!index.setDescribed() || !index.commit()) {
        index.rollback();
        return failWith(Wallet::WriteError, index.errorString());
    }
    return true;
}

/*!
    Reads the stored package into \a data. Changed when the file is missing, or its size or time
    is not the one the index recorded: a package replaced under its own name leaves the folder's
    names alone, so it is found here, when it is read. Failed, with error() set, when the index or
    the file cannot be read.
*/
WalletPrivate::PackageRead WalletPrivate::readPackage(const QString &passTypeIdentifier, const QString &serialNumber,
                                                      QByteArray *data)
{
    data->clear();
    const WalletIndex::FileRecord record = index.file(passTypeIdentifier, serialNumber);
    if (!readSucceeded())
        return PackageRead::Failed;
    if (record.rowId == 0)
        return PackageRead::Read;
    QFile file(packagePath(record.fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists())
            return PackageRead::Changed;
        failWith(Wallet::ReadError, u"cannot read the package of "_s + passTypeIdentifier + u'/' + serialNumber
                     + u": "_s + file.errorString());
        return PackageRead::Failed;
    }
    *data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        data->clear();
        failWith(Wallet::ReadError, u"cannot read the package of "_s + passTypeIdentifier + u'/' + serialNumber
                     + u": "_s + file.errorString());
        return PackageRead::Failed;
    }
    return file.size() == record.size
            && file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch() == record.modified
        ? PackageRead::Read
        : PackageRead::Changed;
}

/*!
    Indexes the package of one pass again, under the write lock and from a fresh look at its row,
    since another process may have replaced it meanwhile. Returns whether the index changed.
*/
bool WalletPrivate::repairPackage(const QString &passTypeIdentifier, const QString &serialNumber)
{
    if (readOnly || !index.begin())
        return false;
    const WalletIndex::FileRecord row = index.file(passTypeIdentifier, serialNumber);
    const QFileInfo info(packagePath(row.fileName));
    bool changed = false;
    if (row.rowId != 0 && (info.size() != row.size || modifiedTime(info) != row.modified)) {
        QByteArray data;
        if (!info.exists()) {
            changed = true;
            index.removeRow(row.rowId);
        } else if (readFile(info.filePath(), &data)) {
            changed = sha256(data) != row.sha256;
            repairRow(row, info);
        }
    }
    if (!commitChanges(true)) {
        index.rollback();
        return false;
    }
    return changed;
}

/*!
    Looks at a package whose size or time changed since it was indexed. Returns false, keeping
    its file and row, when it cannot be read.
*/
bool WalletPrivate::repairRow(const WalletIndex::FileRecord &row, const QFileInfo &info)
{
    QByteArray data;
    QString why;
    if (!readFile(info.filePath(), &data, &why)) {
        qCWarning(lcTicova) << "Wallet: cannot read the package" << info.filePath() << "kept as it is:" << why;
        return false;
    }
    if (sha256(data) == row.sha256) {
        // Touched, not changed: remember the file's new time so it is not read again.
        WalletIndex::FileRecord same = row;
        same.size = info.size();
        same.modified = modifiedTime(info);
        index.updateFile(same);
        return true;
    }
    qCWarning(lcTicova) << "Wallet: the package" << info.filePath() << "changed since it was indexed";
    indexPackage(info, data, &row);
    return true;
}

bool WalletPrivate::indexLooseFile(const QFileInfo &info)
{
    if (!isPackageFileName(info.fileName())) {
        // What an interrupted write leaves; never a package of this wallet.
        QFile::remove(info.filePath());
        return true;
    }
    QByteArray data;
    QString why;
    if (!readFile(info.filePath(), &data, &why)) {
        qCWarning(lcTicova) << "Wallet: cannot read the package" << info.filePath() << "kept as it is:" << why;
        return false;
    }
    indexPackage(info, data, nullptr);
    return true;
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

// Moves a file that holds no pass out of the way, under a name no earlier one took; never deletes it.
void WalletPrivate::setAside(const QString &path)
{
    QDir(directory).mkpath(damagedFolder);
    const QString name = directory + u'/' + damagedFolder + u'/' + QFileInfo(path).fileName();
    QString target = name;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = name + u'.' + QString::number(n);
    if (!QFile::rename(path, target))
        qCWarning(lcTicova) << "Wallet: cannot move" << path << "to" << target << "; it stays where it is";
}

/*!
    Writes \a data whole to a new file beside \a path and renames it over \a path, so that the
    package file is always either the old or the new one; \a written receives the file's size and
    time, read from the open file. The batch makes it durable with syncPackages() before the index
    commits.
*/
bool WalletPrivate::writePackage(const QString &path, const QByteArray &data, WalletIndex::FileRecord *written,
                                 QString *error)
{
    // A name of this process's own that never looks like a package, made new (O_EXCL) rather than
    // through an unnamed file linked in afterwards: an import writes thousands. The repair at open
    // deletes a leftover.
    static QAtomicInteger<quint64> serial;
    QFile file(path + u'.' + QString::number(QCoreApplication::applicationPid()) + u'-'
               + QString::number(++serial) + u".part"_s);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.write(data) != data.size() || !file.flush()) {
        *error = file.errorString();
        file.remove();
        return false;
    }
    written->size = file.size();
    written->modified = file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
    file.close();
    // rename(2) replaces the old package in one step, where QFile::rename would refuse.
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        file.remove();
        return false;
    }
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
    // One look at the file serves every question below; a new pass usually has none.
    const QFileInfo stored(path);
    const bool fileExisted = stored.exists();
    if (existing.rowId != 0 && existing.sha256 == record.sha256 && fileExisted && stored.size() == data.size()) {
        result.outcome = Wallet::Unchanged;
        return result;
    }
    QString writeError;
    QByteArray storedData;
    if (fileExisted && stored.size() == data.size() && readFile(path, &storedData) && sha256(storedData) == record.sha256) {
        // These very bytes are there already, as a crash between file and row leaves them.
        record.size = stored.size();
        record.modified = modifiedTime(stored);
    } else if (!writePackage(path, data, &record, &writeError)) {
        return refused(source, quoted(source) + u" cannot be stored in "_s + path + u": "_s + writeError);
    }
    entry.addedDate = added.toUTC();
    entry.modifiedDate = QDateTime::currentDateTimeUtc();
    if (existing.rowId == 0) {
        const auto kept = recovered.constFind(entry.id());
        if (kept != recovered.cend()) {
            if (kept->added.isValid())
                entry.addedDate = kept->added;
            entry.archived = kept->archived;
            entry.pinned = kept->pinned;
            entry.lastModified = kept->lastModified;
        }
    }
    if (!index.store(entry, record, fieldText(pass))) {
        // A package no row names would be indexed by the next open: the failed import leaves none.
        if (!fileExisted)
            QFile::remove(path);
        return refused(source, quoted(source) + u" cannot be indexed: "_s + index.errorString());
    }
    if (existing.rowId == 0)
        pendingFlags.append({entry.id(), entry.addedDate, entry.archived, entry.pinned, entry.lastModified});
    result.outcome = existing.rowId != 0 ? Wallet::Replaced : Wallet::Added;
    return result;
}

/*!
    Imports the packages that \a fetch gives for \a sources, a batch at a time: each batch is one
    transaction of the index, and its package files reach the disk together, once, before it
    commits. Batches stay small enough that a second process waits about a second for the lock at
    most, and large enough that a big import pays few syncs.
*/
QList<Wallet::ImportResult> WalletPrivate::importPackages(const QStringList &sources, const Fetch &fetch)
{
    QList<Wallet::ImportResult> results;
    for (qsizetype first = 0, end = 0; first < sources.size(); first = end) {
        pendingFlags.clear();
        if (!index.begin()) {
            for (qsizetype i = first; i < sources.size(); ++i)
                results.append(refused(sources.at(i), quoted(sources.at(i)) + u" cannot be indexed: "_s + index.errorString()));
            break;
        }
        const qsizetype batchStart = results.size();
        qint64 bytes = 0;
        for (end = first; end < sources.size() && end - first < importBatchSize && bytes < importBatchBytes; ++end) {
            QByteArray data;
            QString why;
            if (!fetch(end, &data, &why)) {
                results.append(refused(sources.at(end), why));
                continue;
            }
            bytes += data.size();
            PassLoader loader;
            const std::unique_ptr<Pass> pass = loader.loadData(data, sources.at(end));
            results.append(pass ? store(data, *pass, sources.at(end), QDateTime::currentDateTimeUtc())
                                : refused(sources.at(end), loader.errorString()));
        }
        batchesFollow = end < sources.size();
        const bool wrote = std::any_of(results.cbegin() + batchStart, results.cend(), [](const Wallet::ImportResult &r) {
            return r.outcome == Wallet::Added || r.outcome == Wallet::Replaced;
        });
        if (!wrote) {
            index.rollback();
            continue;
        }
        if (commitChanges(true))
            continue;
        const QString why = error;
        index.rollback();
        for (qsizetype i = batchStart; i < results.size(); ++i) {
            const Wallet::ImportResult &result = results.at(i);
            if (result.outcome != Wallet::Added && result.outcome != Wallet::Replaced)
                continue;
            // A new package goes again, so the folder stays as it was; a new version stays, and the
            // next read of the pass indexes it.
            if (result.outcome == Wallet::Added)
                QFile::remove(packagePath(packageFileName(result.passTypeIdentifier, result.serialNumber)));
            results[i] = refused(result.source, quoted(result.source) + u" cannot be indexed: "_s + why);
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
    return importPackages(sources, [&bundle, &entries](qsizetype i, QByteArray *data, QString *) {
        *data = bundle.passData(entries.at(i));
        return true;
    });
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
    waits up to 30 seconds for another process's transaction; a large import commits every 1,000
    passes (or 32 MiB of packages) so that the other process never waits long. A wallet object is used only in the thread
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
    \enum Wallet::Error
    What kind of failure the last call met, as error() gives it; errorString() says it in words.

    \var Ticova::Wallet::NoError
    The last call succeeded: an empty result is an empty answer.
    \var Ticova::Wallet::OpenError
    The wallet could not be opened, or is not open.
    \var Ticova::Wallet::ReadError
    The index or a package could not be read: an empty result is no answer.
    \var Ticova::Wallet::WriteError
    A change could not be written (a full disk, a wallet open for reading only, a lock held too
    long); the wallet is as it was.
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
    to the folder "damaged"; a package that cannot be read keeps its file and its row, and is
    looked at again by the next open. An index that SQLite finds damaged is set aside as
    "index.sqlite.broken" (or "index.sqlite.broken-2" and so on, never over an earlier copy) and
    made anew from the packages, with the flags only the index knew taken back from their second
    copy, "flags.log"; while another process still has it open, it is left alone and open() fails.

    A crash can only leave files made, renamed or deleted in the folder "passes". So when the
    folder is as the wallet last recorded it, the open reads the index alone, however many passes
    it holds; when it changed, the open compares its file names with the index, and looks at the
    packages only when they differ. A package replaced under its own name, in place or by a
    rename, is found when packageData() or loadPass() reads it: it is indexed again, keeping the
    user's flags when it is a version of the same pass, and changed() is emitted.

    A folder or index that cannot be written, or a full disk, is no damage: the wallet opens for
    reading (isReadOnly()), without mending anything.

    Returns true when the wallet is open. Returns false, with error() OpenError and errorString()
    saying why, when the folder cannot be made or read, "passes" is a file, or the index cannot be
    opened (for example one written by a newer version of Ticova). Until open() succeeds, the
    members that read or change passes do nothing and return an empty or false result.
*/
bool Wallet::open()
{
    d->opened = false;
    d->readOnly = false;
    d->readOnlyReason.clear();
    d->index.close();
    d->startCall();
    const QString packages = d->packagesPath();
    const QFileInfo packagesInfo(packages);
    if (packagesInfo.exists() && !packagesInfo.isDir())
        return d->failWith(OpenError, u"the wallet's packages folder "_s + packages + u" is a file, not a folder"_s);
    if (!packagesInfo.exists() && !QDir().mkpath(packages))
        return d->failWith(OpenError, u"cannot make the wallet folder "_s + d->directory);
    QString why;
    if (!d->canListPackages(&why))
        return d->failWith(OpenError, u"cannot read the wallet folder "_s + packages + u": "_s + why);
    if (!QFileInfo(d->directory).isWritable() || !QFileInfo(packages).isWritable()) {
        d->readOnly = true;
        d->readOnlyReason = u"the wallet folder "_s + d->directory + u" is not writable"_s;
    } else if (const QFileInfo index(d->indexPath()); index.exists() && !index.isWritable()) {
        d->readOnly = true;
        d->readOnlyReason = u"the index "_s + index.filePath() + u" is not writable"_s;
    }
    if (!d->openIndex()) {
        d->index.close();
        return false;
    }
    // Mending needs writing; a wallet that cannot be written is read as its index has it.
    if (!d->readOnly && d->needsRepair() && !d->repair())
        qCWarning(lcTicova) << "Wallet: cannot mend" << d->directory << d->error;
    // Rows of an index brought up to date are described again from their packages, once.
    if (!d->readOnly && d->index.needsDescribing() && !d->describeAgain())
        qCWarning(lcTicova) << "Wallet: cannot describe the passes again" << d->directory << d->error;
    if (!d->readOnly)
        d->compactFlagsLog();
    d->startCall();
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
    Returns whether the last open() could open the wallet for reading only: its folder or index
    cannot be written, or the disk is full. Such a wallet lists, searches, loads and exports its
    passes; imports and flag changes fail with WriteError, and remove() deletes only the package,
    whose row the next open drops.
*/
bool Wallet::isReadOnly() const
{
    return d->opened && d->readOnly;
}

/*!
    Returns what kind of failure the last call met: OpenError when the wallet could not be (or is
    not) opened, ReadError when the index or a package could not be read, WriteError when a change
    could not be written; NoError after a call that succeeded. An empty list with NoError is an
    empty result; with ReadError it means nothing, and errorString() says why.
*/
Wallet::Error Wallet::error() const
{
    return d->errorKind;
}

/*!
    Returns why the last call failed, as error() classifies it; empty after a call that succeeded.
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
    d->startCall();
    if (!d->writable())
        return {refused(name, d->error)};
    QList<ImportResult> results;
    if (PassLoader::packageKindOfData(data) == PassLoader::PassBundle) {
        PassLoader loader;
        const std::unique_ptr<Passes> bundle = loader.loadBundleData(data, name);
        if (bundle)
            results = d->importBundle(*bundle, name);
        else
            results.append(refused(name, loader.errorString()));
    } else {
        results = d->importPackages({name}, [&data](qsizetype, QByteArray *package, QString *) {
            *package = data;
            return true;
        });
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
    Imports the pass packages and bundles in the files \a fileNames, as importFile() does one by
    one, and returns their results in the same order. Consecutive packages are imported in shared
    batches, as the passes of a bundle are, so that many files cost a sync per batch rather than
    one each. Emits changed() once when a pass was added or replaced.
*/
QList<Wallet::ImportResult> Wallet::importFiles(const QStringList &fileNames)
{
    QList<ImportResult> results;
    // Packages read and waiting for their batch; at most a batch of them is held at once.
    QStringList sources;
    QList<QByteArray> packages;
    qint64 heldBytes = 0;
    const auto importHeld = [this, &results, &sources, &packages, &heldBytes]() {
        if (sources.isEmpty())
            return;
        d->startCall();
        if (!d->writable()) {
            for (const QString &source : std::as_const(sources))
                results.append(refused(source, d->error));
        } else {
            results += d->importPackages(sources, [&packages](qsizetype i, QByteArray *data, QString *) {
                *data = std::exchange(packages[i], {});
                return true;
            });
        }
        sources.clear();
        packages.clear();
        heldBytes = 0;
    };
    // One changed() for all, not one per bundle.
    QSignalBlocker blocker(this);
    for (const QString &fileName : fileNames) {
        QByteArray data;
        // Checked and read as importFile() does: a regular file within the size cap.
        const FileGate::Check check = FileGate::read(fileName, FileGate::MaximumBundleSize, &data);
        if (!check.isAccepted()) {
            importHeld();
            results.append(refused(fileName, check.message(fileName)));
        } else if (PassLoader::packageKindOfData(data) == PassLoader::PassBundle) {
            importHeld();
            results += importData(data, fileName);
        } else {
            heldBytes += data.size();
            sources.append(fileName);
            packages.append(std::move(data));
            if (sources.size() == importBatchSize || heldBytes >= importBatchBytes)
                importHeld();
        }
    }
    importHeld();
    blocker.unblock();
    const bool changedAny = std::any_of(results.cbegin(), results.cend(), [](const ImportResult &result) {
        return result.outcome == Added || result.outcome == Replaced;
    });
    if (changedAny)
        Q_EMIT changed();
    return results;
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
    d->startCall();
    if (!d->readable())
        return false;
    if (d->readOnly) {
        // A full disk: deleting the package frees room, and the next open drops its row.
        const WalletIndex::FileRecord record = d->index.file(passTypeIdentifier, serialNumber);
        if (!d->readSucceeded() || record.rowId == 0)
            return false;
        const QString path = d->packagePath(record.fileName);
        QFile package(path);
        if (!package.remove() && package.exists())
            return d->failWith(WriteError, u"cannot remove "_s + path + u": "_s + package.errorString());
        open();
        Q_EMIT changed();
        return true;
    }
    if (!d->index.begin())
        return d->failWith(WriteError, d->index.errorString());
    const WalletIndex::FileRecord record = d->index.file(passTypeIdentifier, serialNumber);
    if (record.rowId == 0) {
        d->index.rollback();
        d->readSucceeded();
        return false;
    }
    // The package goes first, while the lock is held, so that a full disk has room for the index's
    // change, and no other process meets the folder changed behind a stamp it trusts. A crash before
    // the commit leaves a row without its package, which the next open drops.
    const QString path = d->packagePath(record.fileName);
    QFile package(path);
    if (!package.remove() && package.exists()) {
        d->index.rollback();
        return d->failWith(WriteError, u"cannot remove "_s + path + u": "_s + package.errorString());
    }
    if (!d->index.removeRow(record.rowId) || !d->commitChanges(true)) {
        const QString why = d->index.errorString();
        d->index.rollback();
        // The package is gone, which is what removing means: the next open drops the row.
        qCWarning(lcTicova) << "Wallet: the index keeps the row of a removed pass until the next open:" << why;
        d->startCall();
    }
    Q_EMIT changed();
    return true;
}

/*!
    Puts the pass \a passTypeIdentifier / \a serialNumber away when \a archived is true, or
    back when false. An archived pass is listed last, in the state Archived, and WalletUpdater
    does not update it. The flag survives new versions of the pass, and a rebuild of the index.
    Returns false when the wallet does not hold the pass (error() NoError) or cannot be written
    (WriteError); emits changed() on success.
*/
bool Wallet::setArchived(const QString &passTypeIdentifier, const QString &serialNumber, bool archived)
{
    const bool done = d->changeFlag(WalletIndex::ArchivedFlag, passTypeIdentifier, serialNumber, archived);
    if (done)
        Q_EMIT changed();
    return done;
}

/*!
    Pins the pass \a passTypeIdentifier / \a serialNumber when \a pinned is true, or unpins it.
    A pinned pass is listed before all others while it has not expired, been voided or archived.
    The flag survives new versions of the pass, and a rebuild of the index. Returns false when the
    wallet does not hold the pass (error() NoError) or cannot be written (WriteError); emits
    changed() on success.
*/
bool Wallet::setPinned(const QString &passTypeIdentifier, const QString &serialNumber, bool pinned)
{
    const bool done = d->changeFlag(WalletIndex::PinnedFlag, passTypeIdentifier, serialNumber, pinned);
    if (done)
        Q_EMIT changed();
    return done;
}

/*!
    Records \a lastModified, the web service's \c Last-Modified header for the stored version of
    the pass \a passTypeIdentifier / \a serialNumber, so that the next update request can send it
    back. WalletUpdater calls it; changed() is not emitted. Returns false when the wallet does not
    hold the pass or cannot be written.
*/
bool Wallet::setLastModified(const QString &passTypeIdentifier, const QString &serialNumber,
                             const QString &lastModified)
{
    return d->changeFlag(WalletIndex::LastModifiedFlag, passTypeIdentifier, serialNumber, lastModified);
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
    Returns how many passes the wallet holds; 0 when it is not open or the index cannot be read,
    which error() tells apart.
*/
int Wallet::count() const
{
    d->startCall();
    if (!d->readable())
        return 0;
    const int count = d->index.count();
    return d->readSucceeded() ? count : 0;
}

/*!
    Returns every pass of the wallet, in the order a person expects at \a now (see arrange()),
    with Entry::state and Entry::nextRelevantDate filled for that moment. With a valid
    \a position, passes relevant there by their places count as relevant too (see arrange()).
    Reads the index alone; empty when the wallet is not open.
*/
QList<Wallet::Entry> Wallet::entries(const QDateTime &now, const QGeoCoordinate &position) const
{
    d->startCall();
    if (!d->readable())
        return {};
    QList<Entry> entries = d->index.entries();
    if (!d->readSucceeded())
        return {};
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
    d->startCall();
    if (!d->readable())
        return {};
    QList<Entry> entries = d->index.search(text);
    if (!d->readSucceeded())
        return {};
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
    d->startCall();
    if (!d->readable())
        return {};
    if (position.isValid()) {
        QStringList ids;
        const QList<Entry> all = text.trimmed().isEmpty() ? entries(now, position) : search(text, now, position);
        for (const Entry &entry : all)
            ids.append(entry.id());
        return ids;
    }
    QList<WalletIndex::Placed> placed = d->index.order(now, text);
    if (!d->readSucceeded())
        return {};
    bringGroupsTogether(placed, [](const WalletIndex::Placed &pass) { return pass.group; });
    QStringList ids;
    ids.reserve(placed.size());
    for (const WalletIndex::Placed &pass : std::as_const(placed))
        ids.append(pass.id);
    return ids;
}

/*!
    Returns a page of the order of orderedIds() at \a now for \a text, for views that read the
    order as they scroll: the passes from the \a offset-th on, at most \a limit of them, in the
    order before the passes of a group are brought together. Each element holds the ids of the
    pass's group in their order, the pass included, or the pass's id alone when it is in no group.
    The index orders the passes and reads only the page, so that a first screen costs the same at
    any size of the wallet.

    A view builds orderedIds() from consecutive pages: it shows each group where the first of its
    passes comes and leaves out the ids it shows already. A page shorter than \a limit is the
    last. Empty when the wallet is not open.

    When \a ok is given, it is set to false when the index could not be read, so that an empty
    page is not taken for the end of the order; errorString() then says why.
*/
QList<QStringList> Wallet::orderedPage(const QDateTime &now, const QString &text, int offset, int limit, bool *ok) const
{
    QList<QStringList> page;
    d->startCall();
    if (ok)
        *ok = false;
    if (!d->readable())
        return page;
    bool read = true;
    const QList<WalletIndex::Placed> placed = limit > 0 ? d->index.order(now, text, offset, limit, &read) : QList<WalletIndex::Placed>();
    if (!read) {
        d->failWith(ReadError, d->index.errorString());
        return page;
    }
    QHash<QString, QStringList> groups;
    page.reserve(placed.size());
    for (const WalletIndex::Placed &pass : placed) {
        if (pass.group.isEmpty()) {
            page.append({pass.id});
            continue;
        }
        auto group = groups.find(pass.group);
        if (group == groups.end())
            group = groups.insert(pass.group, d->index.groupOrder(now, text, pass));
        page.append(*group);
    }
    if (!d->readSucceeded())
        return {};
    if (ok)
        *ok = true;
    return page;
}

/*!
    Returns the first moment after \a now at which a pass of the wallet changes its State, and
    with it the wallet's order: a relevance window starts or ends, or a pass expires; invalid when
    no pass will change, and when the wallet is not open. Archived and voided passes keep their
    state. A view that follows the clock sets a timer to it, as WalletModel does.
*/
QDateTime Wallet::nextStateChange(const QDateTime &now) const
{
    return d->opened ? d->index.nextChange(now) : QDateTime();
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
    d->startCall();
    if (!d->readable())
        return entries;
    entries.reserve(ids.size());
    QHash<QString, Entry> found = d->index.entriesOf(ids);
    if (!d->readSucceeded())
        return {};
    for (const QString &id : ids) {
        const auto entry = found.find(id);
        if (entry == found.end())
            continue;
        evaluate(*entry, now, position);
        entries.append(*entry);
    }
    return entries;
}

/*!
    Returns the pass \a passTypeIdentifier / \a serialNumber as the index knows it, without its
    state for a moment; an invalid entry (see Entry::isValid()) when the wallet does not hold it.
*/
Wallet::Entry Wallet::entry(const QString &passTypeIdentifier, const QString &serialNumber) const
{
    d->startCall();
    if (!d->readable())
        return {};
    Entry entry = d->index.entry(passTypeIdentifier, serialNumber);
    return d->readSucceeded() ? entry : Entry();
}

/*!
    Returns the stored package of the pass \a passTypeIdentifier / \a serialNumber, byte for byte
    as it was imported; empty when the wallet does not hold the pass or its file cannot be read.
*/
QByteArray Wallet::packageData(const QString &passTypeIdentifier, const QString &serialNumber) const
{
    d->startCall();
    if (!d->readable())
        return {};
    QByteArray data;
    const WalletPrivate::PackageRead read = d->readPackage(passTypeIdentifier, serialNumber, &data);
    // Changed behind the wallet's back: indexed again, and read as the index now knows it. A
    // wallet that cannot be written hands out what the file holds now.
    if (read != WalletPrivate::PackageRead::Changed || d->readOnly)
        return data;
    if (d->repairPackage(passTypeIdentifier, serialNumber))
        QMetaObject::invokeMethod(const_cast<Wallet *>(this), &Wallet::changed, Qt::QueuedConnection);
    d->startCall();
    if (d->readPackage(passTypeIdentifier, serialNumber, &data) == WalletPrivate::PackageRead::Failed)
        return {};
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
    Writes a \c .pkpasses bundle of the passes \a ids, or of every pass when \a ids is empty, to
    \a fileName, as exportBundle(const QString &, const QStringList &, QMap<QString, QString> *)
    does, without saying which passes it left out.
*/
bool Wallet::exportBundle(const QString &fileName, const QStringList &ids)
{
    return exportBundle(fileName, ids, nullptr);
}

/*!
    Writes a \c .pkpasses bundle of the stored packages of the passes \a ids, each
    "passTypeIdentifier/serialNumber", or of every pass when \a ids is empty, to \a fileName.
    The packages are read from their files as the bundle is written, so that memory does not grow
    with the wallet, and the file appears whole or not at all. It reads the wallet alone, so it
    works on a wallet that cannot be written, such as one on a full disk.

    A pass that cannot be included (an id the wallet does not hold or that is malformed, a package
    that cannot be read) is left out, and named in \a leftOut, when given, with the reason. Returns
    true when the file was written, even with passes left out; false, with errorString() saying
    why, when the index cannot be read, no pass remains or the file cannot be written.
*/
bool Wallet::exportBundle(const QString &fileName, const QStringList &ids, QMap<QString, QString> *leftOut)
{
    d->index.setSweeping(true);
    const auto cacheBack = qScopeGuard([this] { d->index.setSweeping(false); });
    QStringList chosen = ids;
    if (chosen.isEmpty()) {
        chosen = orderedIds();
        if (d->errorKind != NoError)
            return false;
    }
    d->startCall();
    if (!d->readable())
        return false;
    QMap<QString, QString> missed;
    // A wallet of tens of thousands of passes holds a name per pass here, and no more.
    QStringList files;
    QSet<QString> names;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (const QString &id : std::as_const(chosen)) {
        QString type;
        QString serial;
        if (!splitId(id, &type, &serial)) {
            missed.insert(id, u"not a pass id"_s);
            continue;
        }
        const WalletIndex::FileRecord record = d->index.file(type, serial);
        if (!d->readSucceeded())
            return false;
        if (record.rowId == 0) {
            missed.insert(id, u"the wallet holds no such pass"_s);
            continue;
        }
        // Every pass once; only the caller's ids may repeat.
        if (!ids.isEmpty() && names.contains(record.fileName))
            continue;
        // Read through once here, so that a package that cannot be read is left out by name rather
        // than failing the whole bundle halfway.
        const QString path = d->packagePath(record.fileName);
        QFile package(path);
        bool read = package.open(QIODevice::ReadOnly);
        while (read && !package.atEnd())
            read = package.read(buffer.data(), buffer.size()) >= 0;
        if (!read) {
            missed.insert(id, u"cannot read its package: "_s + package.errorString());
            continue;
        }
        if (!ids.isEmpty())
            names.insert(record.fileName);
        files.append(record.fileName);
    }
    if (leftOut)
        *leftOut = missed;
    chosen = {};
    names = {};
    if (files.isEmpty())
        return d->failWith(ReadError, u"there is no pass to export"_s);
    QString why;
    if (!BundleWriter::writeFiles(fileName, d->packagesPath(), files, &why))
        return d->failWith(WriteError, fileName + u" cannot be written: "_s + why);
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

/*!
    Removes the pass \a passId, "passTypeIdentifier/serialNumber" as Entry::id() makes it, as
    remove(const QString &, const QString &) does. Returns false for a malformed id too.
*/
bool Wallet::remove(const QString &passId)
{
    QString type;
    QString serial;
    return splitId(passId, &type, &serial) && remove(type, serial);
}

/*!
    Puts the pass \a passId away, or back, as setArchived(const QString &, const QString &, bool)
    does with \a archived. Returns false for a malformed id too.
*/
bool Wallet::setArchived(const QString &passId, bool archived)
{
    QString type;
    QString serial;
    return splitId(passId, &type, &serial) && setArchived(type, serial, archived);
}

/*!
    Pins the pass \a passId, or unpins it, as setPinned(const QString &, const QString &, bool)
    does with \a pinned. Returns false for a malformed id too.
*/
bool Wallet::setPinned(const QString &passId, bool pinned)
{
    QString type;
    QString serial;
    return splitId(passId, &type, &serial) && setPinned(type, serial, pinned);
}

}
