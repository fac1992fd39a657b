// SPDX-License-Identifier: MIT
#include "testpass.h"

#include <Ticova/passes.h>
#include <Ticova/wallet.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGeoCoordinate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// The passes made by package() carry this type, so a wallet tells them apart by serial number
// alone. Ids are written as this type, a slash and the serial; it must itself stay free of
// slashes, because removeAndLookup() expects Wallet::splitId() to give back a serial that has a
// slash of its own.
const QString passType = u"pass.org.example.wallet"_s;
// The fixed "now" of the ordering table.
const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

//! A generic pass of \a serial; \a members are added to, or replace, its top-level members.
QByteArray package(const QString &serial, const QJsonObject &members = {}, const QString &gate = u"B12"_s)
{
    // The same arguments have to give the same bytes again. Tests call this anew to get the
    // reference copy: a second import of package("A") must be Unchanged, and fileHolding() finds a
    // pass's file by comparing whole contents. Nothing random or dependent on the clock may go in
    // here.
    QJsonObject field;
    field.insert(u"key"_s, u"gate"_s);
    field.insert(u"label"_s, u"Gate"_s);
    field.insert(u"value"_s, gate);
    QJsonObject generic;
    generic.insert(u"primaryFields"_s, QJsonArray{field});
    QJsonObject json;
    json.insert(u"formatVersion"_s, 1);
    json.insert(u"passTypeIdentifier"_s, passType);
    json.insert(u"serialNumber"_s, serial);
    json.insert(u"teamIdentifier"_s, u"TEAM"_s);
    json.insert(u"organizationName"_s, u"Lumbra Rail"_s);
    json.insert(u"description"_s, QString(u"Ticket "_s + serial));
    json.insert(u"generic"_s, generic);
    // This comes after the defaults because QJsonObject::insert() replaces a key that is already
    // there. With {"description": "New"} the pass says "New" and not "Ticket A"; done earlier, the
    // defaults would win.
    for (auto it = members.begin(); it != members.end(); ++it)
        json.insert(it.key(), it.value());
    return passPackage(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// Puts the packages into one bundle under names counted from zero, so the third is p2.pkpass.
// importOutcomes() expects that name in a refusal. Entries are stored without compression, and
// what is put in need not be a valid pass, so a test can slip in a broken one.
QByteArray bundleOf(const QList<QByteArray> &packages)
{
    TestZip zip;
    for (qsizetype i = 0; i < packages.size(); ++i)
        zip.addFile(u"p%1.pkpass"_s.arg(i), packages.at(i), TestZip::Stored);
    return zip.data();
}

// Keeps the order of the entries, since most callers compare the result with an expected listing.
// The two that do not care for the order sort it first or take its size.
QStringList serials(const QList<Wallet::Entry> &entries)
{
    QStringList list;
    for (const Wallet::Entry &entry : entries)
        list.append(entry.serialNumber);
    return list;
}

// Like serials(), but with the full id of type and serial, which is what orderedIds(),
// orderedPage() and entriesOf() deal in.
QStringList ids(const QList<Wallet::Entry> &entries)
{
    QStringList list;
    for (const Wallet::Entry &entry : entries)
        list.append(entry.id());
    return list;
}

// A date as pass.json writes it, counted from the fixed now: hours(-1) is 2026-06-01T11:00:00Z.
// The tests must then pass that same now to the wallet, or the offsets mean nothing. The offset is
// widened before it is multiplied, so the seconds are computed in 64 bits.
QString hours(int offset)
{
    return now.addSecs(qint64(offset) * 3600).toString(Qt::ISODate);
}

//! "A..B,C..D" in hours from now, as the entries of "relevantDates".
QJsonArray relevantDates(const QString &spans)
{
    // "-30..-20,20..30" is cut at the comma into two spans, and each at ".." into its start and
    // end, so the minus signs stay with their numbers. A part that is no number reads as 0, which
    // is now itself.
    QJsonArray entries;
    const QStringList list = spans.split(u',');
    for (const QString &span : list) {
        QJsonObject entry;
        entry.insert(u"startDate"_s, hours(span.section(u".."_s, 0, 0).toInt()));
        entry.insert(u"endDate"_s, hours(span.section(u".."_s, 1, 1).toInt()));
        entries.append(entry);
    }
    return entries;
}

// Where the passes with places are: a store, and the position the ordering at a place stands at.
const QGeoCoordinate store(52.5219, 13.4132);

//! Imports passes described as "SERIAL word word..." (rel=H, dates=A..B,C..D, exp=H, void, archived, pinned,
//! group=G; flight=H departs H hours from now after boarding an hour before, event=H starts then, both in
//! semantic tags alone; place=M lies M metres north of the store, maxdist=M).
void importDescribed(Wallet &wallet, const QStringList &descriptions)
{
    // The checks in here are QtTest macros, which on failure record it and return from this helper
    // alone; the calling test goes on. The wallet must not hold the described serials yet, as each
    // import has to come out as Added.
    for (const QString &description : descriptions) {
        const QStringList words = description.split(u' ', Qt::SkipEmptyParts);
        QJsonObject members;
        bool archived = false;
        bool pinned = false;
        for (const QString &word : words.mid(1)) {
            // What follows the first "=", so "dates=-1..1" gives "-1..1". A plain word such as
            // "pinned" gives an empty value, which its branch does not read. flight= and event=
            // both set "semantics", so of the two in one description the later would replace the
            // earlier.
            const QString value = word.section(u'=', 1);
            if (word.startsWith(u"rel="_s))
                members.insert(u"relevantDate"_s, hours(value.toInt()));
            else if (word.startsWith(u"exp="_s))
                members.insert(u"expirationDate"_s, hours(value.toInt()));
            else if (word.startsWith(u"dates="_s))
                members.insert(u"relevantDates"_s, relevantDates(value));
            else if (word.startsWith(u"group="_s))
                members.insert(u"groupingIdentifier"_s, value);
            else if (word.startsWith(u"flight="_s))
                members.insert(u"semantics"_s, QJsonObject{{u"originalBoardingDate"_s, hours(value.toInt() - 1)},
                                                           {u"originalDepartureDate"_s, hours(value.toInt())}});
            else if (word.startsWith(u"event="_s))
                members.insert(u"semantics"_s, QJsonObject{{u"eventStartDate"_s, hours(value.toInt())}});
            else if (word.startsWith(u"place="_s))
                members.insert(u"locations"_s, QJsonArray{QJsonObject{
                                                   {u"latitude"_s, store.latitude() + value.toDouble() / 111'250.0},
                                                   {u"longitude"_s, store.longitude()}}});
            else if (word.startsWith(u"maxdist="_s))
                members.insert(u"maxDistance"_s, value.toInt());
            else if (word == u"void"_s)
                members.insert(u"voided"_s, true);
            // Archived and pinned are the user's flags and no part of the package, so they are
            // remembered here and set through the wallet once the pass is in it. A void pass
            // differs: that is the issuer's word and goes into the JSON above.
            archived |= word == u"archived"_s;
            pinned |= word == u"pinned"_s;
        }
        const QString serial = words.constFirst();
        QCOMPARE(wallet.importData(package(serial, members)).constFirst().outcome, Wallet::Added);
        if (archived)
            QVERIFY(wallet.setArchived(passType, serial, true));
        if (pinned)
            QVERIFY(wallet.setPinned(passType, serial, true));
    }
}

//! \a prefix followed by each of \a names.
QStringList eachOf(const QString &prefix, const QStringList &names)
{
    // eachOf("DROP INDEX ", {"passes_order"}) gives "DROP INDEX passes_order". The prefix has to
    // bring its own trailing space.
    QStringList all;
    for (const QString &name : names)
        all.append(prefix + name);
    return all;
}

//! Runs \a statements on the index of the wallet in \a dir, as an older version would have left
//! it; false, saying why, at the first that fails.
bool rewriteIndex(const QString &dir, const QStringList &statements)
{
    // The callers let their Wallet go out of scope before this runs, so that the statements meet
    // no other connection. The inner block matters too: the database handle and the query must be
    // gone before removeDatabase(), as Qt otherwise warns that the connection is still in use.
    const QString connection = u"rewrite"_s;
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
        db.setDatabaseName(dir + u"/index.sqlite"_s);
        done = db.open();
        QSqlQuery query(db);
        // No transaction is opened, so statements that ran before a failing one stay in effect. A
        // false result therefore means an index half rewritten, and the tests stop there.
        for (qsizetype i = 0; done && i < statements.size(); ++i) {
            done = query.exec(statements.at(i));
            if (!done)
                qWarning() << statements.at(i) << query.lastError().text();
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return done;
}

/*!
    The order as a view reads it, \a size passes a page: each group where its first pass comes,
    and no id twice.
*/
QStringList pagedIds(const Wallet &wallet, const QString &text, int size)
{
    // Collects the ids seen so far. A group can be met again on a later page through another of
    // its members, so a group whose first id is known is skipped whole, and the rest are added one
    // by one if new.
    QStringList ids;
    for (int offset = 0;; offset += size) {
        bool ok = false;
        const QList<QStringList> page = wallet.orderedPage(now, text, offset, size, &ok);
        // The failure is returned as a list with one telling entry, so the caller's comparison
        // fails and shows the offset instead of a shorter list that might pass for a result.
        if (!ok)
            return {u"unreadable page at %1"_s.arg(offset)};
        for (const QStringList &group : page) {
            if (ids.contains(group.constFirst()))
                continue;
            for (const QString &id : group) {
                if (!ids.contains(id))
                    ids.append(id);
            }
        }
        // A page that is not full is the last. When the count divides evenly it takes one more,
        // empty page: four rows at two a page are read at offsets 0, 2 and 4.
        if (page.size() < size)
            return ids;
    }
}

//! Imports \a passes, and checks that the wallet lists them as \a expected at now and \a position.
void checkOrder(const QStringList &passes, const QStringList &expected, const QGeoCoordinate &position)
{
    // The wallet is new for each call, so passes of an earlier table row cannot mix into the
    // order. The listing from entries() is checked against the expected serials first and then
    // serves as the reference for the other ways of reading.
    QTemporaryDir dir;
    Wallet wallet(dir.path());
    QVERIFY(wallet.open());
    importDescribed(wallet, passes);
    const QList<Wallet::Entry> entries = wallet.entries(now, position);
    QCOMPARE(serials(entries), expected);

    // The index orders alike for views that read entries as they show them, with the same states.
    QCOMPARE(wallet.orderedIds(now, QString(), position), ids(entries));
    // Pages split the order anywhere, between passes of one state and across states.
    if (!position.isValid()) {
        // orderedPage() is given no position, so its order can be compared only where the listing
        // was made without one. Page sizes of one to three put the cuts between pages at different
        // places, inside groups as well.
        for (const int size : {1, 2, 3})
            QCOMPARE(pagedIds(wallet, QString(), size), ids(entries));
    }
    // entriesOf() gets the ids in listing order and must return as many entries in that order. The
    // size is compared before the loop because the loop indexes both lists.
    const QList<Wallet::Entry> read = wallet.entriesOf(ids(entries), now, position);
    QCOMPARE(read.size(), entries.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        QCOMPARE(read.at(i).state, entries.at(i).state);
        QCOMPARE(read.at(i).nextRelevantDate, entries.at(i).nextRelevantDate);
        QCOMPARE(read.at(i).nextDate, entries.at(i).nextDate);
    }
}

//! The file of the wallet's folder that holds \a data byte for byte; empty when none does.
QString fileHolding(const QString &directory, const QByteArray &data)
{
    // Tests do not rely on how the wallet names its package files, so they find one by what it
    // holds. The file must be readable at this moment: a test that takes its permissions away
    // looks it up beforehand.
    const QDir passes(directory + u"/passes"_s);
    const QStringList files = passes.entryList(QDir::Files);
    for (const QString &name : files) {
        QFile file(passes.filePath(name));
        if (file.open(QIODevice::ReadOnly) && file.readAll() == data)
            return file.fileName();
    }
    return QString();
}

// The target is left as it was when the file cannot be opened, so callers must look at the result
// before they use the bytes.
bool readAll(const QString &path, QByteArray *data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *data = file.readAll();
    return true;
}

//! Dates the packages folder an hour back, as a wallet looks when it is opened the next day.
bool settle(const QString &directory)
{
    // UTIME_OMIT leaves the access time alone; only the modification time moves. Creating,
    // renaming or deleting a file in the folder afterwards sets that time to the present again, so
    // this has to be the last step before the wallet is opened. Writing into an existing file does
    // not undo it.
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(directory + u"/passes"_s).constData(), times, 0) == 0;
}

//! Every pass the wallet lists loads from its own package, and every package has its row.
void verifyWhole(const QString &directory)
{
    // Opens a wallet of its own, so what it checks is the state after whatever repair open()
    // makes. A failed check returns from here only; a test that runs this in a loop has to ask
    // currentTestFailed() itself.
    Wallet wallet(directory);
    QVERIFY2(wallet.open(), qPrintable(wallet.errorString()));
    const QList<Wallet::Entry> entries = wallet.entries();
    for (const Wallet::Entry &entry : entries) {
        const std::unique_ptr<Pass> pass = wallet.loadPass(entry.passTypeIdentifier, entry.serialNumber);
        QVERIFY2(pass, qPrintable(entry.id()));
        QCOMPARE(pass->serialNumber(), entry.serialNumber);
    }
    // Hidden files are counted as well, so a leftover of an interrupted write under a dotted name
    // shows up as one file too many. Together with the loads above, equal numbers mean that there
    // are no packages without a row.
    QCOMPARE(QDir(directory + u"/passes"_s).entryList(QDir::Files | QDir::Hidden).size(), entries.size());
}

/*!
    Makes file permissions hold for this thread as they do for a user, by dropping the
    capabilities that let root read and write any file; a user's process has none to drop.
*/
class PermissionsHold
{
public:
    // There are three ways out: an ordinary user needs no change, root may be lowered, or a system
    // call fails. holds() tells the last from the others, and a test must ask it before relying on
    // permissions. Keep the object alive as long as the permissions are to count, since its
    // destructor gives the capabilities back.
    PermissionsHold()
    {
        if (::geteuid() != 0)
            return;
        // Version 3 of the interface describes 64 capabilities in two structs of 32 bits each,
        // which is why the arrays have two elements. A process id of 0 means the calling thread,
        // so other threads keep what they have.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2];
        std::memcpy(lowered, m_saved, sizeof lowered);
        // Both capabilities have numbers below 32 and so sit in the first struct. They are cleared
        // from the effective set alone; the permitted set keeps them, and without that the
        // destructor could not raise them again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = ::syscall(SYS_capset, &header, lowered) == 0;
    }
    ~PermissionsHold()
    {
        // Restores the set saved by the constructor, and only if it was lowered. Otherwise m_saved
        // may still be all zeros, and setting that would take every capability away.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (m_lowered)
            ::syscall(SYS_capset, &header, m_saved);
    }
    // False for root whose capabilities could not be lowered. Permissions would not stop such a
    // process, and the tests skip instead of failing.
    bool holds() const { return ::geteuid() != 0 || m_lowered; }

private:
    __user_cap_data_struct m_saved[2] = {};
    bool m_lowered = false;
};

//! A small tmpfs of its own, which can be filled to the last byte; unmounted when destroyed.
class SmallDisk
{
public:
    // m_dir is made before this body runs, so there is a folder to mount on. Mounting needs
    // privileges most users lack; when it fails, path() is still an ordinary folder on the normal
    // disk, and fill() there would go on until that disk is full. Ask isMounted() first.
    SmallDisk()
    {
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=2m") == 0;
        if (!m_mounted)
            m_why = QString::fromLocal8Bit(std::strerror(errno));
    }
    // Unmounts in the body, before the members are destroyed, so that QTemporaryDir then removes
    // an empty folder and not a mount point. MNT_DETACH lets this succeed even while a file on the
    // disk is still open.
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_dir.path(); }
    //! Writes until the disk refuses another byte.
    bool fill()
    {
        QFile filler(m_dir.filePath(u"filler"_s));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray chunk(4096, 'f');
        // QFile buffers what it is given, so write() alone can succeed on a full disk. The refusal
        // shows when flush() hands the bytes to the system, which is why both are in the
        // condition.
        while (filler.write(chunk) == chunk.size() && filler.flush()) {
        }
        filler.close();
        // What a page did not take, a byte may.
        QFile crumbs(m_dir.filePath(u"crumbs"_s));
        if (crumbs.open(QIODevice::WriteOnly)) {
            while (crumbs.write("c", 1) == 1 && crumbs.flush()) {
            }
        }
        return true;
    }
    // Gives the room back so that a test can see the wallet recover. What else was written to the
    // disk stays.
    void free()
    {
        QFile::remove(m_dir.filePath(u"filler"_s));
        QFile::remove(m_dir.filePath(u"crumbs"_s));
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

// Compared as text: verifyFlags() expects the wallet to hand back the very string it was given.
const QString lastModified = u"Tue, 01 Dec 2026 10:00:00 GMT"_s;

//! The wallet of the fault table: A pinned, B archived, C with a Last-Modified; their added dates.
QHash<QString, QDateTime> makeFlaggedWallet(const QString &directory)
{
    // Stays empty when the wallet cannot be opened, so callers check for three entries before they
    // go on. The wallet closes on return, which leaves the folder free for the damage a test does
    // to it next.
    QHash<QString, QDateTime> added;
    Wallet wallet(directory);
    if (!wallet.open())
        return added;
    for (const QString &serial : {u"A"_s, u"B"_s, u"C"_s}) {
        wallet.importData(package(serial));
        // Apart in time, so a date made anew at a rebuild shows.
        QTest::qWait(5);
    }
    wallet.setPinned(passType, u"A"_s, true);
    wallet.setArchived(passType, u"B"_s, true);
    wallet.setLastModified(passType, u"C"_s, lastModified);
    // The dates are taken as the wallet reports them and not noted around the imports, so a later
    // comparison can ask for equality.
    for (const Wallet::Entry &entry : wallet.entries())
        added.insert(entry.serialNumber, entry.addedDate);
    return added;
}

//! Every pass of makeFlaggedWallet() in \a expected is listed with its flags and added date, and loads.
void verifyFlags(Wallet &wallet, const QHash<QString, QDateTime> &added, const QStringList &expected)
{
    // Both sides are put in one order by sorting, so the expected list must be given sorted. The
    // error is looked at right after the listing: an empty list from a failed read would otherwise
    // be hard to tell from an empty wallet.
    const QList<Wallet::Entry> entries = wallet.entries(now);
    QCOMPARE(wallet.error(), Wallet::NoError);
    QStringList found = serials(entries);
    found.sort();
    QCOMPARE(found, expected);
    for (const Wallet::Entry &entry : entries) {
        // Each flag is compared with whether this is its pass, so a flag that strayed to another
        // pass fails as surely as one that was lost. An unknown serial gets an invalid date from
        // the hash and fails as well.
        QCOMPARE(entry.pinned, entry.serialNumber == u"A"_s);
        QCOMPARE(entry.archived, entry.serialNumber == u"B"_s);
        QCOMPARE(entry.lastModified, entry.serialNumber == u"C"_s ? lastModified : QString());
        QCOMPARE(entry.addedDate, added.value(entry.serialNumber));
        QVERIFY2(wallet.loadPass(passType, entry.serialNumber), qPrintable(wallet.errorString()));
    }
}

// The child side of the tests with several processes: imports passes SERIAL-0..COUNT-1 in a loop.
int importLoop(const QString &directory, const QString &prefix, int count, bool forever)
{
    // Runs in a child process, where a failed check could not be reported to QtTest, so the result
    // is the exit code: 3 when the wallet does not open, 4 when an import is refused, 0 when the
    // rounds are done.
    Wallet wallet(directory);
    if (!wallet.open())
        return 3;
    int round = 0;
    do {
        for (int i = 0; i < count; ++i) {
            // Later rounds replace the passes with new versions.
            const QByteArray data = package(prefix + QString::number(i), {}, QString(u"G"_s + QString::number(round)));
            // Added, Replaced and Unchanged are all fine here. With two processes on one wallet,
            // whichever comes second with the same serial and round finds the pass already there.
            const QList<Wallet::ImportResult> results = wallet.importData(data);
            if (results.size() != 1 || results.constFirst().outcome == Wallet::Refused)
                return 4;
        }
        // The round goes into the gate field, G0, then G1 and so on, so the bytes differ and the
        // next round really writes. With forever set the loop ends only by an error or by the
        // parent killing the process.
        ++round;
    } while (forever);
    return 0;
}

}

// QtTest calls the private slots as tests, and a slot ending in _data fills the table for the slot
// it is named after, which then runs once per row. The tests work in temporary folders of their
// own and so do not depend on their order. Those that need a second process start this same
// executable with a switch that main() turns into importLoop(), holdOpen() or holdLock().
class TestWalletStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void importOutcomes()
    {
        QTemporaryDir dir;
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        // The spy is read straight after the calls, without an event loop in between, so
        // importData() has to emit changed() before it returns. An import that changes nothing
        // must not emit it: the count stays at 1 after the second import.
        QSignalSpy changes(&wallet, &Wallet::changed);

        QList<Wallet::ImportResult> results = wallet.importData(package(u"A"_s), u"a.pkpass"_s);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.constFirst().outcome, Wallet::Added);
        QCOMPARE(results.constFirst().serialNumber, u"A"_s);
        QCOMPARE(changes.size(), 1);

        results = wallet.importData(package(u"A"_s), u"a.pkpass"_s);
        QCOMPARE(results.constFirst().outcome, Wallet::Unchanged);
        QCOMPARE(changes.size(), 1);

        // Same type and serial, but another gate value and so other bytes. That makes it a new
        // version of the pass and not a second one, hence the count of 1 and the new value in the
        // loaded pass.
        results = wallet.importData(package(u"A"_s, {}, u"C3"_s));
        QCOMPARE(results.constFirst().outcome, Wallet::Replaced);
        QCOMPARE(wallet.count(), 1);
        QCOMPARE(wallet.loadPass(passType, u"A"_s)->field(u"gate"_s).valueDisplayString(), u"C3"_s);

        // A bundle: one result per entry, the broken one refused with the loader's reason.
        const QByteArray bundle = bundleOf({package(u"A"_s, {}, u"C3"_s), package(u"B"_s), "not a zip"});
        // One broken entry must not cost the others: B is added although p2.pkpass is refused. A
        // is Unchanged because its C3 version is already in the wallet, so only one pass is new.
        // The reason names the bundle and the entry in it.
        results = wallet.importData(bundle, u"trip.pkpasses"_s);
        QCOMPARE(results.size(), 3);
        QCOMPARE(results.at(0).outcome, Wallet::Unchanged);
        QCOMPARE(results.at(1).outcome, Wallet::Added);
        QCOMPARE(results.at(2).outcome, Wallet::Refused);
        QCOMPARE(results.at(2).reason, u"\"trip.pkpasses:p2.pkpass\" is not a ZIP archive: Not a zip archive"_s);
        QCOMPARE(wallet.count(), 2);
    }

    void refused_data()
    {
        // The reasons are compared word for word, and they begin with the name x.pkpass that
        // refused() passes in. Changing that name there means changing it here.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a zip") << QByteArray("hello") << u"\"x.pkpass\" is not a ZIP archive: Not a zip archive"_s;
        QTest::newRow("no pass.json") << TestZip().addFile(u"icon.png"_s, "png").data()
                                      << u"\"x.pkpass\" holds no pass.json"_s;
        QTest::newRow("no serial number") << package(QString()) << u"\"x.pkpass\" names no passTypeIdentifier or serialNumber"_s;
    }

    void refused()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        const QList<Wallet::ImportResult> results = wallet.importData(data, u"x.pkpass"_s);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.constFirst().outcome, Wallet::Refused);
        QCOMPARE(results.constFirst().reason, reason);
        QCOMPARE(wallet.count(), 0);
        // A refusal must leave nothing behind on disk either, since a package without a row would
        // be taken up as a found pass at a later open.
        QVERIFY(QDir(dir.path() + u"/passes"_s).isEmpty());
    }

    void replacementKeepsFlags()
    {
        QTemporaryDir dir;
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        wallet.importData(package(u"A"_s));
        QVERIFY(wallet.setArchived(passType, u"A"_s, true));
        QVERIFY(wallet.setPinned(passType, u"A"_s, true));
        QVERIFY(wallet.setLastModified(passType, u"A"_s, u"Tue, 01 Dec 2026 10:00:00 GMT"_s));
        // Read before the replacement so that a date made anew would show. The flags, the added
        // date and the Last-Modified text belong to the wallet's record of the pass, while the
        // description comes from the package and has to change.
        const QDateTime added = wallet.entry(passType, u"A"_s).addedDate;

        QCOMPARE(wallet.importData(package(u"A"_s, {{u"description"_s, u"New"_s}})).constFirst().outcome,
                 Wallet::Replaced);
        const Wallet::Entry entry = wallet.entry(passType, u"A"_s);
        QCOMPARE(entry.description, u"New"_s);
        QVERIFY(entry.archived);
        QVERIFY(entry.pinned);
        QCOMPARE(entry.addedDate, added);
        QCOMPARE(entry.lastModified, u"Tue, 01 Dec 2026 10:00:00 GMT"_s);
    }

    void removeAndLookup()
    {
        QTemporaryDir dir;
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        // The serial B/1 has a slash in it. The id is therefore ambiguous to the eye, and
        // splitId() must cut it at the first slash, after the type, to give back "B/1" and not
        // "1".
        wallet.importData(bundleOf({package(u"A"_s), package(u"B/1"_s)}));
        QCOMPARE(wallet.entry(passType, u"B/1"_s).id(), passType + u"/B/1"_s);
        QString type;
        QString serial;
        QVERIFY(Wallet::splitId(passType + u"/B/1"_s, &type, &serial));
        QCOMPARE(serial, u"B/1"_s);
        QVERIFY(wallet.remove(type, serial));
        // A second removal finds nothing and has to say so. Then both sides are checked: the row
        // is gone, and of the two package files just one is left.
        QVERIFY(!wallet.remove(type, serial));
        QVERIFY(!wallet.entry(passType, u"B/1"_s).isValid());
        QCOMPARE(QDir(dir.path() + u"/passes"_s).entryList(QDir::Files).size(), 1);
    }

    void exportIsByteIdentical()
    {
        QTemporaryDir from;
        QTemporaryDir to;
        Wallet source(from.path());
        QVERIFY(source.open());
        const QList<QByteArray> packages = {package(u"A"_s), package(u"B"_s, {{u"voided"_s, true}})};
        source.importData(bundleOf(packages));
        const QString file = from.filePath(u"backup.pkpasses"_s);
        QVERIFY(source.exportBundle(file));

        // The folder "elsewhere" does not exist yet, so open() has to create it. The import then
        // shows that a bundle alone carries the passes to a wallet that knows nothing of the
        // first.
        Wallet target(to.path() + u"/elsewhere"_s);
        QVERIFY(target.open());
        const QList<Wallet::ImportResult> results = target.importFile(file);
        QCOMPARE(results.size(), 2);
        for (const QString &serial : {u"A"_s, u"B"_s})
            QCOMPARE(target.packageData(passType, serial), packages.at(serial == u"A"_s ? 0 : 1));
        QCOMPARE(std::unique_ptr<Passes>(Passes::fromFile(file))->entries().size(), 2);

        // A selection holds only what was chosen.
        Passes *selection = Passes::fromData(source.exportBundle(QStringList{passType + u"/B"_s}));
        // Passes::fromData() returns a bare pointer that the caller owns, so it is deleted after
        // the last use.
        QVERIFY(selection);
        QCOMPARE(selection->entries().size(), 1);
        delete selection;
    }

    void ordering_data()
    {
        QTest::addColumn<QStringList>("passes");
        QTest::addColumn<QStringList>("expected");
        // A single date counts as relevant two hours either side of it.
        QTest::newRow("relevant now, upcoming by date, then undated")
            << QStringList{u"late rel=48"_s, u"none"_s, u"soon rel=6"_s, u"now rel=1"_s}
            << QStringList{u"now"_s, u"soon"_s, u"late"_s, u"none"_s};
        // A date at -5 has a window from -7 to -3, so it ended three hours ago, and one at -48
        // ended 46 hours ago. Passes behind their dates go below the undated one and run backwards
        // in time, unlike the upcoming ones.
        QTest::newRow("past after undated, latest first")
            << QStringList{u"old rel=-48"_s, u"none"_s, u"recent rel=-5"_s, u"next rel=5"_s}
            << QStringList{u"next"_s, u"none"_s, u"recent"_s, u"old"_s};
        // The window from -10 to 10 contains now, so that pass leads. The others follow by their
        // next start: 3 for rel=5, 8 for rel=10, and 20 for the pass whose first window is over.
        QTest::newRow("windows of the newer key")
            << QStringList{u"soon rel=5"_s, u"long dates=-10..10"_s, u"twice dates=-30..-20,20..30"_s, u"mid rel=10"_s}
            << QStringList{u"long"_s, u"soon"_s, u"mid"_s, u"twice"_s};
        // The three at the bottom have a date at 5 that would put them at the top if their state
        // did not count. The first pass expires in 24 hours, which is no reason yet to put it
        // down.
        QTest::newRow("expired, voided, archived last")
            << QStringList{u"arch rel=5 archived"_s, u"void rel=5 void"_s, u"exp rel=5 exp=-1"_s, u"ok exp=24"_s}
            << QStringList{u"ok"_s, u"exp"_s, u"void"_s, u"arch"_s};
        // The pin lifts an undated pass above one with a date. It does not lift an expired one,
        // which stays at the end.
        QTest::newRow("pinned first, unless put away")
            << QStringList{u"soon rel=5"_s, u"pin pinned"_s, u"pinexp pinned exp=-2"_s}
            << QStringList{u"pin"_s, u"soon"_s, u"pinexp"_s};
        // The window of g2 starts at 3, before a at 4 and b at 6. Its group is placed there, and
        // g1 comes along right behind it although its own window starts at 28.
        QTest::newRow("group follows its first member")
            << QStringList{u"g1 rel=30 group=trip"_s, u"a rel=6"_s, u"g2 rel=5 group=trip"_s, u"b rel=8"_s}
            << QStringList{u"g2"_s, u"g1"_s, u"a"_s, u"b"_s};
        // Were g2 still counted, its start at 3 would pull g1 ahead of a. Archived, it goes to the
        // end by itself, and g1 stands on its own start at 7, after a at 4.
        QTest::newRow("archived member leaves its group")
            << QStringList{u"g1 rel=9 group=trip"_s, u"g2 rel=5 group=trip archived"_s, u"a rel=6"_s}
            << QStringList{u"a"_s, u"g1"_s, u"g2"_s};
        // The first pass has one window behind it and one ahead, so it is upcoming with a start at
        // 20, not past. The window "0..0" has no length and begins and ends at now; it counts as
        // relevant, so both ends belong to a window.
        QTest::newRow("several windows, now between or inside them")
            << QStringList{u"between dates=-30..-20,20..30"_s, u"inside dates=-30..-20,-1..1,20..30"_s,
                           u"behind dates=-50..-40,-30..-20"_s, u"next rel=10"_s, u"edge dates=-9..-5,0..0"_s}
            << QStringList{u"inside"_s, u"edge"_s, u"next"_s, u"between"_s, u"behind"_s};
        // Expired passes are ordered by when they expired, -1 before -9. An expiration still
        // ahead, at 1, does not disturb a pass whose window contains now.
        QTest::newRow("expired by expiration, latest first")
            << QStringList{u"early exp=-9"_s, u"late exp=-1 rel=-3"_s, u"open exp=1 dates=-1..1"_s}
            << QStringList{u"open"_s, u"late"_s, u"early"_s};
        // 2200 hours are a little under 92 days. The pass has no relevantDate at all, so it would
        // stand with the undated ones if the boarding and departure times in its tags were not
        // read.
        QTest::newRow("a flight three months ahead in semantic tags alone is dated")
            << QStringList{u"none"_s, u"flight flight=2200"_s, u"soon rel=6"_s, u"past flight=-30"_s}
            << QStringList{u"soon"_s, u"flight"_s, u"none"_s, u"past"_s};
        // The event starts at 1, so two hours before is -1 and the pass is relevant now. The other
        // pass has a window starting at 4.
        QTest::newRow("an event in semantic tags alone is relevant from two hours before")
            << QStringList{u"later rel=6"_s, u"gig event=1"_s, u"none"_s}
            << QStringList{u"gig"_s, u"later"_s, u"none"_s};
        // Lying right at the store does not help here, as ordering() passes no position. The pass
        // counts as undated.
        QTest::newRow("places count only at a place")
            << QStringList{u"card place=0"_s, u"soon rel=6"_s} << QStringList{u"soon"_s, u"card"_s};
    }

    void ordering()
    {
        QFETCH(QStringList, passes);
        QFETCH(QStringList, expected);
        // A default QGeoCoordinate is invalid, which stands for an unknown position. It also makes
        // checkOrder() compare the pages.
        checkOrder(passes, expected, QGeoCoordinate());
    }

    // At the store: passes near one of their places are relevant there.
    void orderingAtAPlace_data()
    {
        QTest::addColumn<QStringList>("passes");
        QTest::addColumn<QStringList>("expected");
        // At 50 metres the card is relevant and comes even before the pass whose window contains
        // now. At 500 metres the place has no effect, and that pass is listed like an undated one.
        QTest::newRow("a card within the small radius, before dated passes")
            << QStringList{u"soon rel=6"_s, u"card place=50"_s, u"far place=500"_s, u"now rel=1"_s}
            << QStringList{u"card"_s, u"now"_s, u"soon"_s, u"far"_s};
        // The distance of 50 metres lies outside the 20 the pass allows, so the card falls back
        // among the undated.
        QTest::newRow("maxDistance shrinks the radius")
            << QStringList{u"card place=50 maxdist=20"_s, u"soon rel=6"_s} << QStringList{u"soon"_s, u"card"_s};
        // A pass may ask for 1000 metres, but at 300 it is still not near. The smaller of the
        // pass's distance and the wallet's own radius decides.
        QTest::newRow("maxDistance cannot widen it")
            << QStringList{u"card place=300 maxdist=1000"_s, u"soon rel=6"_s} << QStringList{u"soon"_s, u"card"_s};
        // The window of rel=10 starts at 8, and a day before that is -16, so the gig is relevant
        // already. For rel=48 the window starts at 46 and the day before begins at 22, so the trip
        // stays upcoming, after the pass that starts at 4.
        QTest::newRow("a dated pass near counts from a day before its window")
            << QStringList{u"trip rel=48 place=0"_s, u"soon rel=6"_s, u"gig rel=10 place=0"_s}
            << QStringList{u"gig"_s, u"soon"_s, u"trip"_s};
        // Being near does not revive a pass: the one whose window ended at -3 stays below the
        // undated pass, and the expired one below that.
        QTest::newRow("near a place, a pass behind its dates or expired stays so")
            << QStringList{u"old rel=-5 place=0"_s, u"none"_s, u"exp place=0 exp=-1"_s}
            << QStringList{u"none"_s, u"old"_s, u"exp"_s};
    }

    void orderingAtAPlace()
    {
        QFETCH(QStringList, passes);
        QFETCH(QStringList, expected);
        checkOrder(passes, expected, store);
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("organization") << u"lumbra"_s << QStringList{u"A"_s, u"B"_s};
        // The words may match in different places, but all must match. "ticket" is in the
        // description of both passes and "c3" is the gate value of B alone.
        QTest::newRow("field value and description") << u"c3 ticket"_s << QStringList{u"B"_s};
        QTest::newRow("prefix") << u"Tick"_s << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("field label") << u"gate"_s << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("no match") << u"zeppelin"_s << QStringList{};
        // If OR were taken as an operator, "lumbra" alone would find both passes. As plain words
        // the rest of the text has to match too, and nothing in the passes does. The unclosed
        // quote and bracket must not turn into a query error either.
        QTest::newRow("operators are words") << u"lumbra OR NOT \"c3 * NEAR("_s << QStringList{};
        // The quote neither breaks the query nor vanishes from it: B has the value C3, and still
        // it is not found.
        QTest::newRow("quote inside a word") << u"c\"3"_s << QStringList{};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        // The windows of both passes contain now and start at -1 and 0, so A comes before B in
        // every row that finds both.
        wallet.importData(package(u"A"_s, {{u"relevantDate"_s, hours(1)}}));
        wallet.importData(package(u"B"_s, {{u"relevantDate"_s, hours(2)}}, u"C3"_s));
        QCOMPARE(serials(wallet.search(text, now)), expected);
        QCOMPARE(wallet.orderedIds(now, text), ids(wallet.search(text, now)));
    }

    // Listings of thousands of passes are read in two halves at once: every pass comes once, in
    // the order the index gives, whether the halves are the whole wallet or what a search selects.
    void longListings()
    {
        QTemporaryDir dir;
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        // Large enough to reach the reading in two halves and to have pages some thousands deep;
        // the offsets of 4000 further down rely on it. All passes go in as one bundle.
        constexpr int count = 6000;
        QList<QByteArray> packages;
        for (int i = 0; i < count; ++i) {
            // The remainder runs from 0 to 96, so the dates spread from 48 hours back to 48 hours
            // ahead. That fills the past, the present and the upcoming part of the order, with
            // many passes sharing the same date.
            QJsonObject members{
                {u"relevantDate"_s, hours(i % 97 - 48)}
            };
            // Every sixth pass is a voucher, so that a search leaves out rows of both halves.
            if (i % 6 == 0)
                members.insert(u"description"_s, u"Voucher %1"_s.arg(i));
            packages.append(package(QString::number(i), members));
        }
        QCOMPARE(wallet.importData(bundleOf(packages)).size(), count);
        // 5999 leaves a remainder of 82 by 97, so its date is 34 hours ahead and it would stand
        // somewhere in the middle. Pinned, it has to be the very first, which shows that the
        // halves are joined in order and not just appended.
        QVERIFY(wallet.setPinned(passType, u"5999"_s, true));

        const QStringList all = ids(wallet.entries(now));
        QCOMPARE(all.size(), count);
        // The size alone would not notice one pass listed twice and another missing. As a set,
        // duplicates fall together and the count drops.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), count);
        QCOMPARE(all, wallet.orderedIds(now));
        QCOMPARE(all.constFirst(), passType + u"/5999"_s);

        const QStringList tickets = ids(wallet.search(u"ticket"_s, now));
        // Descriptions starting with "Voucher" replace "Ticket" in 1000 of the 6000 passes, so
        // 5000 remain.
        QCOMPARE(tickets.size(), count - count / 6);
        QCOMPARE(tickets, wallet.orderedIds(now, u"ticket"_s));
        QCOMPARE(wallet.error(), Wallet::NoError);

        // A view scrolled to the end reads the pages deep in the order from one reading of it,
        // which any write makes the wallet read again: its own, and another connection's.
        QCOMPARE(pagedIds(wallet, QString(), 500), all);
        QCOMPARE(pagedIds(wallet, u"ticket"_s, 500), tickets);
        // Reads three rows from offset 4000 and joins the groups into one list. No pass here has a
        // grouping identifier, so the result lines up with a slice of the plain order.
        const auto deepPage = [&wallet](const QString &text) {
            QStringList page;
            for (const QStringList &group : wallet.orderedPage(now, text, 4000, 3))
                page += group;
            return page;
        };
        QCOMPARE(deepPage(QString()), all.mid(4000, 3));
        // Pinning the pass at 4001 moves it to the front and pushes those before it one place
        // back. Rows 4000 to 4002 then hold what was at 3999, 4000 and 4002. A page served from
        // the earlier reading would still show the old three.
        QVERIFY(wallet.setPinned(all.at(4001), true));
        QCOMPARE(deepPage(QString()), wallet.orderedIds(now).mid(4000, 3));
        QCOMPARE(deepPage(QString()), (QStringList{all.at(3999), all.at(4000), all.at(4002)}));
        Wallet other(dir.path());
        QVERIFY(other.open());
        // This write goes through a second Wallet, so the first one hears of it only through the
        // database. Without old row 4002, its successor 4003 moves up, and the two rows before it
        // stay.
        QVERIFY(other.remove(all.at(4002)));
        QCOMPARE(deepPage(QString()), (QStringList{all.at(3999), all.at(4000), all.at(4003)}));
        QCOMPARE(deepPage(u"ticket"_s), wallet.orderedIds(now, u"ticket"_s).mid(4000, 3));
    }

    // A filter that selects few passes and one that selects many are read differently in pages.
    void pagesOfAFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The whole order in one row: y1 is pinned, z2 has a window around now, x1, z1 and z3
        // start at 3, 20 and 46, x2 is past, and then come the expired, the voided and the
        // archived pass.
        QTest::newRow("every pass") << u"ticket"_s
                                    << QStringList{u"y1"_s, u"z2"_s, u"x1"_s, u"z1"_s, u"z3"_s, u"x2"_s, u"y2"_s, u"y3"_s, u"y4"_s};
        // The letter matches as the beginning of a word, since each description ends in the
        // serial: "Ticket x1".
        QTest::newRow("few") << u"x"_s << QStringList{u"x1"_s, u"x2"_s};
        QTest::newRow("many, put away") << u"y"_s << QStringList{u"y1"_s, u"y2"_s, u"y3"_s, u"y4"_s};
        QTest::newRow("many, dated") << u"z"_s << QStringList{u"z2"_s, u"z1"_s, u"z3"_s};
        QTest::newRow("none") << u"zeppelin"_s << QStringList{};
    }

    void pagesOfAFilter()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        // The serials are chosen so that one letter selects a kind of pass: y for the pinned one
        // and those put away, z for dated ones, x for a single pair. The expected lists depend on
        // these dates and words together.
        importDescribed(wallet, {u"x1 rel=5"_s, u"x2 rel=-5"_s, u"y1 pinned"_s, u"y2 exp=-1"_s, u"y3 void"_s, u"y4 archived"_s,
                                 u"z1 dates=-30..-20,20..30"_s, u"z2 rel=0"_s, u"z3 rel=48"_s});
        QCOMPARE(serials(wallet.search(text, now)), expected);
        // Pages of one, two and four cut the nine passes at different points, and four does not
        // divide nine, so the last page is short.
        for (const int size : {1, 2, 4})
            QCOMPARE(pagedIds(wallet, text, size), ids(wallet.search(text, now)));
    }

    void corruptIndexIsRecreated()
    {
        QTemporaryDir dir;
        {
            // The block closes the wallet before its index is damaged, so that no open connection
            // is working on the file.
            Wallet wallet(dir.path());
            QVERIFY(wallet.open());
            wallet.importData(bundleOf({package(u"A"_s), package(u"B"_s)}));
        }
        QFile index(dir.filePath(u"index.sqlite"_s));
        // ReadWrite does not shorten the file, so only its first 4096 bytes are overwritten. They
        // include the header by which SQLite knows its files; the rest stays as it was.
        QVERIFY(index.open(QIODevice::ReadWrite));
        index.write(QByteArray(4096, 'x'));
        index.close();

        Wallet wallet(dir.path());
        QVERIFY2(wallet.open(), qPrintable(wallet.errorString()));
        QCOMPARE(serials(wallet.entries(now)).size(), 2);
        // The index held no more than a description of the passes. Their packages are untouched by
        // the damage and must come back byte for byte.
        QCOMPARE(wallet.packageData(passType, u"B"_s), package(u"B"_s));
    }

    void repairAtOpen()
    {
        QTemporaryDir dir;
        {
            Wallet wallet(dir.path());
            QVERIFY(wallet.open());
            wallet.importData(bundleOf({package(u"A"_s), package(u"B"_s), package(u"C"_s)}));
        }
        const QString passes = dir.filePath(u"passes"_s);
        const QStringList files = QDir(passes).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 3);
        // One package lost, one replaced behind the wallet's back, a stray write, a foreign pass.
        Wallet probe(dir.path());
        // This wallet was opened before the folder is changed and stays open to the end, so the
        // repair has to work with another connection present.
        QVERIFY(probe.open());
        QString fileOfA;
        QString fileOfB;
        // The names are of the wallet's making, so the files of A and B are recognised by their
        // contents before they are touched.
        for (const QString &name : files) {
            QFile file(QDir(passes).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray data = file.readAll();
            if (data == package(u"A"_s))
                fileOfA = file.fileName();
            if (data == package(u"B"_s))
                fileOfB = file.fileName();
        }
        QVERIFY(QFile::remove(fileOfA));
        QFile replaced(fileOfB);
        QVERIFY(replaced.open(QIODevice::WriteOnly));
        replaced.write(package(u"B"_s, {}, u"Z9-changed"_s));
        replaced.close();
        QFile stray(QDir(passes).filePath(u"0123.pkpass.tmp"_s));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write("half");
        stray.close();
        // The name has the form of a package file but was not given by the wallet. The pass in it
        // is a valid one, so it is to be taken in, unlike the half-written .tmp file, which is
        // deleted.
        QFile foreign(QDir(passes).filePath(QString(40, u'0') + u".pkpass"_s));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write(package(u"D"_s));
        foreign.close();

        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        // B, C and the newly found D; A lost its package and with it its row. The stray file adds
        // nothing.
        QCOMPARE(wallet.count(), 3);
        QVERIFY(!wallet.entry(passType, u"A"_s).isValid());
        QCOMPARE(wallet.loadPass(passType, u"B"_s)->field(u"gate"_s).valueDisplayString(), u"Z9-changed"_s);
        QVERIFY(wallet.entry(passType, u"D"_s).isValid());
        QVERIFY(!stray.exists());
        verifyWhole(dir.path());
    }

    void settledWalletFindsChanges()
    {
        QTemporaryDir dir;
        {
            Wallet wallet(dir.path());
            QVERIFY(wallet.open());
            wallet.importData(bundleOf({package(u"A"_s), package(u"B"_s), package(u"C"_s)}));
            QVERIFY(wallet.setPinned(passType, u"B"_s, true));
        }
        // Without this the folder would have been written to just now. The next open, in the block
        // below, is the one that records the aged folder.
        QVERIFY(settle(dir.path()));
        {
            // This open checks every package and records the folder as it found it.
            Wallet wallet(dir.path());
            QVERIFY(wallet.open());
        }
        // Written in place, the folder keeps its time: reading the package finds the change.
        QFile replaced(fileHolding(dir.path(), package(u"B"_s)));
        QVERIFY(replaced.open(QIODevice::WriteOnly));
        replaced.write(package(u"B"_s, {{u"voided"_s, true}}, u"Z9-changed"_s));
        replaced.close();
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        QSignalSpy changed(&wallet, &Wallet::changed);
        // The index still describes the old package, as nothing has read the new one yet. Loading
        // the pass is what notices the change; after it the entry says voided, and the pin the
        // user set is still there. The order of these three checks is the test.
        QVERIFY(!wallet.entry(passType, u"B"_s).voided);
        QCOMPARE(wallet.loadPass(passType, u"B"_s)->field(u"gate"_s).valueDisplayString(), u"Z9-changed"_s);
        QVERIFY(wallet.entry(passType, u"B"_s).voided);
        QVERIFY(wallet.entry(passType, u"B"_s).pinned);
        // The signal may arrive only once the event loop runs, which QTRY_COMPARE does while it
        // waits. A plain comparison could look too early.
        QTRY_COMPARE(changed.size(), 1);

        // A package deleted by hand changes the folder and its names, which the next open sees.
        QVERIFY(QFile::remove(fileHolding(dir.path(), package(u"A"_s))));
        // The other wallet is still open here. Deleting a file changes the folder's modification
        // time, so this open no longer finds the folder as it was recorded and drops A.
        Wallet again(dir.path());
        QVERIFY(again.open());
        QVERIFY(!again.entry(passType, u"A"_s).isValid());
        QCOMPARE(again.count(), 2);
        verifyWhole(dir.path());
    }

    void firstLayoutIsBroughtUpToDate()
    {
        QTemporaryDir dir;
        {
            Wallet wallet(dir.path());
            QVERIFY(wallet.open());
            importDescribed(wallet, {u"between dates=-30..-20,20..30"_s, u"soon rel=5 pinned"_s, u"none"_s});
        }
        // The first layout kept the windows as JSON alone, and neither dates nor places.
        QVERIFY(
            rewriteIndex(dir.path(),
                         eachOf(u"DROP INDEX "_s,
                                {u"passes_order"_s, u"passes_first_start"_s, u"passes_last_end"_s, u"passes_several"_s,
                                 u"passes_pinned_window"_s, u"passes_pinned_last_start"_s, u"passes_undated"_s})
                             + eachOf(u"ALTER TABLE passes DROP COLUMN "_s,
                                      {u"window_count"_s, u"first_start"_s, u"last_start"_s, u"last_end"_s, u"date"_s,
                                       u"places"_s, u"max_distance"_s, u"first_end"_s, u"first_date"_s})
                             + QStringList{u"PRAGMA user_version = 1"_s}));

        // Opening adds the missing columns and fills them from what is stored. Were they left
        // empty, the order below would treat the dated passes as undated.
        Wallet wallet(dir.path());
        QVERIFY2(wallet.open(), qPrintable(wallet.errorString()));
        // The pinned pass comes first, the second window of "between" starts at 20 and makes it
        // upcoming, and the undated pass follows.
        const QStringList expected{u"soon"_s, u"between"_s, u"none"_s};
        QCOMPARE(serials(wallet.entries(now)), expected);
        QCOMPARE(wallet.orderedIds(now), ids(wallet.entries(now)));
        QVERIFY(wallet.entry(passType, u"soon"_s).pinned);
    }

    // The second layout had no windows for passes dated by semantic tags alone, and no dates or
    // places; opening it describes the passes again from their packages, keeping the user's flags.
    void secondLayoutIsDescribedAgain()
    {
        QTemporaryDir dir;
        QDateTime added;
        {
            Wallet wallet(dir.path());
            QVERIFY(wallet.open());
            importDescribed(wallet, {u"flight flight=2200 pinned place=0"_s, u"soon rel=6"_s, u"none"_s});
            added = wallet.entry(passType, u"flight"_s).addedDate;
        }
        // The index is dropped first because SQLite refuses to drop a column that an index still
        // uses. The UPDATE then empties the windows of the flight, as that layout knew none for
        // it, and the version number goes last.
        QVERIFY(
            rewriteIndex(dir.path(),
                         QStringList{u"DROP INDEX passes_order"_s}
                             + eachOf(u"ALTER TABLE passes DROP COLUMN "_s,
                                      {u"date"_s, u"places"_s, u"max_distance"_s, u"first_end"_s, u"first_date"_s})
                             + QStringList{u"UPDATE passes SET windows = '[]', window_count = 0, first_start = NULL,"
                                           " last_start = NULL, last_end = NULL WHERE serial_number = 'flight'"_s,
                                           u"PRAGMA user_version = 2"_s}));

        Wallet wallet(dir.path());
        QVERIFY2(wallet.open(), qPrintable(wallet.errorString()));
        const QList<Wallet::Entry> entries = wallet.entries(now);
        QCOMPARE(serials(entries), (QStringList{u"flight"_s, u"soon"_s, u"none"_s}));
        const Wallet::Entry &flight = entries.constFirst();
        QCOMPARE(flight.state, Wallet::Upcoming);
        QVERIFY(flight.pinned);
        QCOMPARE(flight.addedDate, added);
        // Departure is at 2200 and boarding at 2199. The window opens two hours before boarding,
        // at 2197, while the date shown is the departure.
        QCOMPARE(flight.nextRelevantDate, now.addSecs(2197 * 3600));
        QCOMPARE(flight.nextDate, now.addSecs(2200 * 3600));
        QCOMPARE(flight.date, now.addSecs(2200 * 3600));
        QCOMPARE(flight.places.size(), 1);
        // The pass names no distance itself, so this is the wallet's own radius in metres. The
        // rows of orderingAtAPlace_data() fit it: 50 is near, 300 is not.
        QCOMPARE(flight.maximumDistance, 100.0);
        QCOMPARE(wallet.orderedIds(now), ids(entries));

        // Described once: a second open finds nothing left to do and the same order.
        Wallet again(dir.path());
        QVERIFY(again.open());
        QCOMPARE(ids(again.entries(now)), ids(entries));
    }

    // The third layout kept the end and the issuer's date of a pass's only window in its JSON alone.
    // It is brought up to date, or read as it is where it cannot be written.
    void thirdLayoutKeepsItsWindows_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("brought up to date") << true;
        QTest::newRow("read-only") << false;
    }

    void thirdLayoutKeepsItsWindows()
    {
        QFETCH(bool, writable);
        QTemporaryDir dir;
        // Writes each window as "serial start end date", so that one comparison covers the passes,
        // their order and the three times of every window.
        const auto windowsOf = [](const QList<Wallet::Entry> &entries) {
            QStringList all;
            for (const Wallet::Entry &entry : entries) {
                for (const Wallet::Window &window : entry.windows)
                    all << entry.serialNumber + u' ' + window.start.toString(Qt::ISODate) + u' '
                            + window.end.toString(Qt::ISODate) + u' ' + window.date.toString(Qt::ISODate);
            }
            return all;
        };
        QStringList before;
        {
            Wallet wallet(dir.path());
            QVERIFY(wallet.open());
            importDescribed(wallet,
                            {u"flight flight=30"_s, u"span dates=-30..-20"_s, u"several dates=-30..-20,20..30"_s,
                             u"soon rel=5"_s, u"none"_s});
            before = windowsOf(wallet.entries(now));
        }
        // One window each for the flight, "span" and "soon", two for "several" and none for
        // "none". The number guards against comparing two empty lists below.
        QCOMPARE(before.size(), 5);
        QVERIFY(rewriteIndex(dir.path(),
                             eachOf(u"ALTER TABLE passes DROP COLUMN "_s, {u"first_end"_s, u"first_date"_s})
                                 + QStringList{u"PRAGMA user_version = 3"_s}));

        // Optional because only the read-only row needs it. Declared out here, it lasts to the end
        // of the test; inside the condition the capabilities would be back before the wallet
        // opens.
        std::optional<PermissionsHold> permissions;
        const QString index = dir.filePath(u"index.sqlite"_s);
        if (!writable) {
            permissions.emplace();
            if (!permissions->holds())
                QSKIP("cannot make file permissions hold for this process");
            QVERIFY(QFile::setPermissions(index, QFileDevice::ReadOwner));
        }
        Wallet wallet(dir.path());
        QVERIFY2(wallet.open(), qPrintable(wallet.errorString()));
        QCOMPARE(wallet.isReadOnly(), !writable);
        const QList<Wallet::Entry> entries = wallet.entries(now);
        // Four ways of reading must all give the windows noted before the columns were dropped:
        // the listing, a search, entries by id and a single entry. When the index cannot be
        // written, there is no upgrade to lean on, and they come from the stored JSON.
        QCOMPARE(windowsOf(entries), before);
        QCOMPARE(windowsOf(wallet.search(u"Ticket"_s, now)), before);
        QCOMPARE(windowsOf(wallet.entriesOf(ids(entries), now)), before);
        QCOMPARE(windowsOf({wallet.entry(passType, u"flight"_s)}), before.filter(u"flight "_s));
        QVERIFY(QFile::setPermissions(index, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    void folderNotWritable()
    {
        QTemporaryDir dir;
        // A folder below a plain file cannot be made, whoever runs the test.
        QFile file(dir.filePath(u"file"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Wallet wallet(dir.filePath(u"file/wallet"_s));
        QVERIFY(!wallet.open());
        QVERIFY(!wallet.errorString().isEmpty());
        // A wallet that failed to open can still be called. Imports are refused and listings are
        // empty.
        QCOMPARE(wallet.importData(package(u"A"_s)).constFirst().outcome, Wallet::Refused);
        QVERIFY(wallet.entries().isEmpty());

        // Root passes over the missing write permission and would create the folder after all, so
        // the second half has meaning for ordinary users alone.
        if (::geteuid() == 0)
            QSKIP("a read-only folder does not stop root");
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        Wallet readOnly(dir.filePath(u"ro"_s));
        QVERIFY(!readOnly.open());
        // Given back so that QTemporaryDir can delete what is in the folder when the test ends.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void faults_data()
    {
        // faults() compares these strings to choose its branch. A string that matches no branch
        // would run just the closing checks and pass without any fault, so the two places must be
        // changed together.
        QTest::addColumn<QString>("fault");
        QTest::newRow("full disk: read, export and remove; writes fail") << u"full disk"_s;
        QTest::newRow("read-only folder opens for reading") << u"read-only folder"_s;
        QTest::newRow("read-only index opens for reading") << u"read-only index"_s;
        QTest::newRow("unreadable package keeps its file and row") << u"unreadable package"_s;
        QTest::newRow("damaged index: rebuilt with its flags") << u"damaged index"_s;
        QTest::newRow("damaged twice: both copies kept") << u"damaged twice"_s;
        QTest::newRow("index lost: rebuilt with its flags") << u"lost index"_s;
        QTest::newRow("locked index: read meanwhile, no damage") << u"locked index"_s;
    }

    // No fault costs a pass or a flag: what can be read is read, and after it all is as it was.
    void faults()
    {
        QFETCH(QString, fault);
        std::unique_ptr<SmallDisk> disk;
        QTemporaryDir temporary;
        QString directory = temporary.filePath(u"wallet"_s);
        if (fault == u"full disk"_s) {
            disk = std::make_unique<SmallDisk>();
            if (!disk->isMounted())
                QSKIP(qPrintable(u"a full disk needs a small tmpfs, which this user cannot mount: "_s + disk->why()));
            directory = disk->path() + u"/wallet"_s;
        }
        // The wallet is made while all is still well. The added dates returned here are the
        // measure for the checks after the fault.
        const QHash<QString, QDateTime> added = makeFlaggedWallet(directory);
        QCOMPARE(added.size(), 3);
        const QStringList all{u"A"_s, u"B"_s, u"C"_s};
        const QString passes = directory + u"/passes"_s;
        const QString index = directory + u"/index.sqlite"_s;

        if (fault == u"full disk"_s) {
            // The disk is full before the wallet is opened, so opening itself has to manage
            // without writing.
            QVERIFY(disk->fill());
            {
                Wallet wallet(directory);
                QVERIFY2(wallet.open(), qPrintable(wallet.errorString()));
                verifyFlags(wallet, added, all);
                QCOMPARE(serials(wallet.search(u"lumbra"_s)).size(), 3);
                QVERIFY(wallet.entry(passType, u"C"_s).isValid());
                // The export goes to the ordinary temporary folder and not to the full disk, so it
                // tests reading from there and nothing else.
                const QString exported = temporary.filePath(u"backup.pkpasses"_s);
                QVERIFY2(wallet.exportBundle(exported), qPrintable(wallet.errorString()));
                QCOMPARE(std::unique_ptr<Passes>(Passes::fromFile(exported))->entries().size(), 3);

                QVERIFY(!wallet.setPinned(passType, u"B"_s, true));
                QCOMPARE(wallet.error(), Wallet::WriteError);
                QVERIFY(!wallet.errorString().isEmpty());
                QCOMPARE(wallet.importData(package(u"D"_s)).constFirst().outcome, Wallet::Refused);
                // The refused writes must have left no trace: B is still archived without a pin,
                // and D is not listed.
                verifyFlags(wallet, added, all);

                // Removing has to work on a full disk, since it is how a user makes room.
                QVERIFY2(wallet.remove(passType, u"C"_s), qPrintable(wallet.errorString()));
            }
            disk->free();
            // With room again the removal has lasted and the other two are whole. That no .broken
            // file exists shows that the full disk was not taken for a damaged index.
            Wallet wallet(directory);
            QVERIFY(wallet.open());
            verifyFlags(wallet, added, {u"A"_s, u"B"_s});
            QVERIFY(!QFileInfo::exists(index + u".broken"_s));
            // This row ends here because the checks at the end expect three passes, and C was
            // removed.
            return;
        }
        if (fault == u"read-only folder"_s) {
            PermissionsHold permissions;
            if (!permissions.holds())
                QSKIP("cannot make file permissions hold for this process");
            // The execute permission stays, because without it nothing inside a folder can be
            // opened, not even for reading.
            const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
            QVERIFY(QFile::setPermissions(passes, readOnly));
            QVERIFY(QFile::setPermissions(directory, readOnly));
            {
                Wallet wallet(directory);
                QVERIFY2(wallet.open(), qPrintable(wallet.errorString()));
                QVERIFY(wallet.isReadOnly());
                verifyFlags(wallet, added, all);
                QVERIFY(!wallet.setArchived(passType, u"A"_s, true));
                QCOMPARE(wallet.error(), Wallet::WriteError);
                QCOMPARE(wallet.importData(package(u"D"_s)).constFirst().outcome, Wallet::Refused);
            }
            const auto writable = readOnly | QFileDevice::WriteOwner;
            QVERIFY(QFile::setPermissions(directory, writable));
            QVERIFY(QFile::setPermissions(passes, writable));
        } else if (fault == u"read-only index"_s) {
            PermissionsHold permissions;
            if (!permissions.holds())
                QSKIP("cannot make file permissions hold for this process");
            // Only the file is closed to writing here; the folder is not. D is refused all the
            // same, for a package that cannot get its row must not be taken in.
            QVERIFY(QFile::setPermissions(index, QFileDevice::ReadOwner));
            {
                Wallet wallet(directory);
                QVERIFY2(wallet.open(), qPrintable(wallet.errorString()));
                verifyFlags(wallet, added, all);
                QVERIFY(!wallet.setPinned(passType, u"C"_s, true));
                QCOMPARE(wallet.error(), Wallet::WriteError);
                QCOMPARE(wallet.importData(package(u"D"_s)).constFirst().outcome, Wallet::Refused);
                verifyFlags(wallet, added, all);
            }
            QVERIFY(QFile::setPermissions(index, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        } else if (fault == u"unreadable package"_s) {
            PermissionsHold permissions;
            if (!permissions.holds())
                QSKIP("cannot make file permissions hold for this process");
            // Looked up while the file can still be read, as fileHolding() compares contents and
            // would find nothing afterwards.
            const QString fileOfB = fileHolding(directory, package(u"B"_s));
            QVERIFY(!fileOfB.isEmpty());
            // A new time makes the open look at the package again.
            QVERIFY(QFile::setPermissions(fileOfB, QFileDevice::Permissions()));
            // The package is dated two hours back and settle() puts the folder at one hour back,
            // so both differ from the times at which the wallet wrote them.
            const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 7200, 0}};
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(fileOfB).constData(), times, 0) == 0);
            QVERIFY(settle(directory));
            {
                Wallet wallet(directory);
                QVERIFY2(wallet.open(), qPrintable(wallet.errorString()));
                QCOMPARE(wallet.count(), 3);
                QVERIFY(!wallet.loadPass(passType, u"B"_s));
                QCOMPARE(wallet.error(), Wallet::ReadError);
                // The first letter is left out so that the text matches with a capital or a small
                // P.
                QVERIFY2(wallet.errorString().contains(u"ermission denied"_s), qPrintable(wallet.errorString()));
                QVERIFY(wallet.entry(passType, u"B"_s).archived);
            }
            QVERIFY(QFileInfo::exists(fileOfB));
            // A package that may not be read is not a damaged one, so it must not be moved away.
            // The same holds for its row above, which keeps the archived flag.
            QVERIFY(!QFileInfo::exists(directory + u"/damaged"_s));
            QVERIFY(QFile::setPermissions(fileOfB, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        } else if (fault == u"damaged index"_s || fault == u"damaged twice"_s) {
            const int times = fault == u"damaged twice"_s ? 2 : 1;
            QByteArray firstCopy;
            for (int round = 0; round < times; ++round) {
                QFile file(index);
                QVERIFY(file.open(QIODevice::ReadWrite));
                // The letter is 'x' in the first round and 'y' in the second, so the two damaged
                // files differ and the comparison below can tell which copy is which.
                file.write(QByteArray(4096, char('x' + round)));
                file.close();
                if (round == 0)
                    QVERIFY(readAll(index, &firstCopy));
                Wallet wallet(directory);
                QVERIFY2(wallet.open(), qPrintable(wallet.errorString()));
                verifyFlags(wallet, added, all);
            }
            QByteArray setAside;
            // After the second damage .broken must still hold the file of the first, so a later
            // copy may not overwrite an earlier one; it gets the name .broken-2, which has to be
            // missing when the damage happened once.
            QVERIFY(readAll(index + u".broken"_s, &setAside));
            QCOMPARE(setAside, firstCopy);
            QCOMPARE(QFileInfo::exists(index + u".broken-2"_s), times == 2);
        } else if (fault == u"locked index"_s) {
            // Another process holds the write lock while this one opens and reads.
            QProcess holder;
            holder.start(QCoreApplication::applicationFilePath(), {u"--hold-lock"_s, index});
            // The child prints its line after it has the lock. Waiting for it ensures that the
            // wallet opens under the lock and not before it.
            QVERIFY(holder.waitForReadyRead(30000));
            QCOMPARE(holder.readAll(), QByteArray("locked\n"));
            {
                Wallet wallet(directory);
                QVERIFY2(wallet.open(), qPrintable(wallet.errorString()));
                verifyFlags(wallet, added, all);
            }
            // The end of its input is the child's signal to roll back and leave. Its exit code of
            // 0 says that the lock was held and given up in order.
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(30000));
            QCOMPARE(holder.exitCode(), 0);
            QVERIFY(!QFileInfo::exists(index + u".broken"_s));
        } else if (fault == u"lost index"_s) {
            // The -wal and -shm files belong to the index and go with it; a leftover log could not
            // be applied to a new database. As the closing checks still ask for the flags and
            // added dates, those have to come from outside the index.
            for (const QString &suffix : {QString(), u"-wal"_s, u"-shm"_s})
                QFile::remove(index + suffix);
        }
        // The closing checks for the faults that end well: the wallet opens for writing, the three
        // passes have their flags and dates, and the folder holds their three packages and no
        // more.
        Wallet wallet(directory);
        QVERIFY2(wallet.open(), qPrintable(wallet.errorString()));
        QVERIFY(!wallet.isReadOnly());
        verifyFlags(wallet, added, all);
        QCOMPARE(QDir(passes).entryList(QDir::Files).size(), 3);
    }

    // A busy time-out, a full disk or a failed read is no verdict on the index: only SQLite's is.
    void damagedIndexInUseIsLeftAlone()
    {
        QTemporaryDir dir;
        QCOMPARE(makeFlaggedWallet(dir.path()).size(), 3);
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {u"--hold-open"_s, dir.path()});
        QVERIFY(holder.waitForReadyRead(30000));
        const QString index = dir.filePath(u"index.sqlite"_s);
        // SQLite keeps this file beside a database in WAL mode while a connection is open. Its
        // presence confirms that the child really is using the index.
        QVERIFY(QFileInfo::exists(index + u"-shm"_s));
        QFile file(index);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(4096, 'x'));
        file.close();
        {
            Wallet wallet(dir.path());
            // The same damage leads to a rebuild in faults(). Here another process still has the
            // file open, and replacing it would leave that process working on a file no one else
            // sees, so the open has to fail and say why.
            QVERIFY(!wallet.open());
            QCOMPARE(wallet.error(), Wallet::OpenError);
            QVERIFY2(wallet.errorString().contains(u"another process"_s), qPrintable(wallet.errorString()));
            QVERIFY(wallet.entries().isEmpty());
            QCOMPARE(wallet.error(), Wallet::OpenError);
        }
        // The log and the shared memory are in use by the child and must stay in place along with
        // the damaged index.
        QVERIFY(QFileInfo::exists(index + u"-wal"_s));
        QVERIFY(QFileInfo::exists(index + u"-shm"_s));
        QVERIFY(!QFileInfo::exists(index + u".broken"_s));
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(30000));
    }

    // Export streams what it can read and names the rest, with the reason.
    void exportNamesWhatItLeftOut()
    {
        PermissionsHold permissions;
        if (!permissions.holds())
            QSKIP("cannot make file permissions hold for this process");
        QTemporaryDir dir;
        QCOMPARE(makeFlaggedWallet(dir.path()).size(), 3);
        const QString fileOfB = fileHolding(dir.path(), package(u"B"_s));
        QVERIFY(QFile::setPermissions(fileOfB, QFileDevice::Permissions()));
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        const QString file = dir.filePath(u"backup.pkpasses"_s);
        QMap<QString, QString> leftOut;
        // An empty list of ids asks for the whole wallet. The call succeeds although B cannot be
        // read; what is missing is reported through leftOut, from the id to the reason.
        QVERIFY2(wallet.exportBundle(file, {}, &leftOut), qPrintable(wallet.errorString()));
        QCOMPARE(leftOut.keys(), QStringList{passType + u"/B"_s});
        QVERIFY2(leftOut.first().contains(u"ermission denied"_s), qPrintable(leftOut.first()));
        const std::unique_ptr<Passes> bundle(Passes::fromFile(file));
        QVERIFY(bundle);
        QCOMPARE(bundle->entries().size(), 2);
        QCOMPARE(bundle->passData(bundle->entries().constFirst()), package(u"A"_s));

        // Nothing to export writes nothing.
        const QString none = dir.filePath(u"none.pkpasses"_s);
        // When the selection consists of nothing but the unreadable pass, the result is a failure
        // and no file, rather than an empty bundle that looks like a backup.
        QVERIFY(!wallet.exportBundle(none, {passType + u"/B"_s}, &leftOut));
        QVERIFY(!QFileInfo::exists(none));
        QVERIFY(QFile::setPermissions(fileOfB, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    // Many files go in shared batches, their results in the order of the files.
    void importFiles()
    {
        QTemporaryDir dir;
        const QList<std::pair<QString, QByteArray>> files = {
            {u"a.pkpass"_s, package(u"A"_s)},
            {u"trip.pkpasses"_s, bundleOf({package(u"B"_s), package(u"C"_s)})},
            {u"junk.pkpass"_s, "junk"},
            {u"a-again.pkpass"_s, package(u"A"_s)},
        };
        QStringList names;
        // Each QFile goes out of scope at the end of its turn, which closes it and brings the data
        // to disk before importFiles() reads it.
        for (const auto &[name, data] : files) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(data);
            names.append(file.fileName());
        }
        Wallet wallet(dir.filePath(u"wallet"_s));
        QVERIFY(wallet.open());
        QSignalSpy changed(&wallet, &Wallet::changed);
        const QList<Wallet::ImportResult> results = wallet.importFiles(names);
        QStringList outcomes;
        for (const Wallet::ImportResult &result : results)
            outcomes.append(result.serialNumber + u':' + QString::number(result.outcome));
        // The numbers are the outcomes: 0 for Added, 2 for Unchanged, 3 for Refused. The bundle
        // gives two results in its place, the junk file has no serial to show, and the second copy
        // of A is recognised although the first came in the same call.
        QCOMPARE(outcomes, (QStringList{u"A:0"_s, u"B:0"_s, u"C:0"_s, u":3"_s, u"A:2"_s}));
        QCOMPARE(results.at(3).reason, u"\""_s + names.at(2) + u"\" is not a ZIP archive: Not a zip archive"_s);
        // One signal for the whole call and not one per file, so a view reads the list again just
        // once.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(wallet.count(), 3);
    }

    // The wallet's own writes leave a stamp the next open trusts, so that it reads the index alone.
    void ownWritesKeepTheFolderStamp()
    {
        QTemporaryDir dir;
        QCOMPARE(makeFlaggedWallet(dir.path()).size(), 3);
        // Reads the stored value over a connection of its own, and returns an empty string if the
        // file, the table or the row is not there. The inner block lets go of the handles before
        // the connection is removed.
        const auto stamp = [&dir]() {
            QString value;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"stamp"_s);
                db.setDatabaseName(dir.filePath(u"index.sqlite"_s));
                QSqlQuery query(db);
                if (db.open() && query.exec(u"SELECT value FROM wallet_state WHERE key = 'folder'"_s) && query.next())
                    value = query.value(0).toString();
            }
            QSqlDatabase::removeDatabase(u"stamp"_s);
            return value;
        };
        QVERIFY(!stamp().isEmpty());
        {
            Wallet wallet(dir.path());
            QVERIFY(wallet.open());
            // Removing a pass deletes a file and so changes the folder. The wallet has to record
            // the folder anew, or the next open would find it unfamiliar.
            QVERIFY(wallet.remove(passType, u"C"_s));
        }
        QVERIFY(!stamp().isEmpty());
        // A hand in the folder changes it past the stamp; the next open finds the stray package.
        QFile::copy(fileHolding(dir.path(), package(u"A"_s)), dir.filePath(u"passes/"_s) + QString(40, u'1') + u".pkpass"_s);
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        // The copy holds pass A, which already has its package, so it is no new pass. A and B
        // remain, and the second file is deleted.
        QCOMPARE(wallet.count(), 2);
        QVERIFY(!QFileInfo::exists(dir.filePath(u"passes/"_s) + QString(40, u'1') + u".pkpass"_s));
    }

    void packagesFolderIsAFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(u"passes"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Wallet wallet(dir.path());
        QVERIFY(!wallet.open());
        QCOMPARE(wallet.error(), Wallet::OpenError);
        QCOMPARE(wallet.errorString(), u"the wallet's packages folder "_s + file.fileName() + u" is a file, not a folder"_s);
    }

    void killedDuringImport()
    {
        QTemporaryDir dir;
        // The rounds share one folder, so each child starts from what the killed one before it
        // left. Damage that needs more than one interruption can show this way.
        for (int round = 0; round < 8; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {u"--import-loop"_s, dir.path(), u"K"_s, u"12"_s, u"forever"_s});
            QVERIFY(child.waitForStarted());
            // Let it get somewhere into the loop, a different point each round.
            QTest::qWait(int(QRandomGenerator::global()->bounded(50, 400)));
            // kill() ends the child without letting it clean up, possibly between writing a
            // package and its row. The wait that follows makes sure it is gone before the folder
            // is checked.
            child.kill();
            QVERIFY(child.waitForFinished());
            verifyWhole(dir.path());
            // A failed check inside verifyWhole() returns only from there. Without this the next
            // round would go on and blur the first failure.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void twoProcesses()
    {
        QTemporaryDir dir;
        QProcess first;
        QProcess second;
        // Both import the same identities and some of their own.
        first.start(QCoreApplication::applicationFilePath(), {u"--import-loop"_s, dir.path(), u"S"_s, u"40"_s});
        second.start(QCoreApplication::applicationFilePath(), {u"--import-loop"_s, dir.path(), u"S"_s, u"60"_s});
        QVERIFY(first.waitForFinished(120000));
        QVERIFY(second.waitForFinished(120000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        verifyWhole(dir.path());
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        QCOMPARE(wallet.count(), 60);
    }
};

// The child side of the test of a damaged index in use: holds the wallet open until stdin closes.
int holdOpen(const QString &directory)
{
    Wallet wallet(directory);
    // An empty wallet counts as failure too: the test is about an index with passes in it, and
    // count() makes the child read from it.
    if (!wallet.open() || wallet.count() == 0)
        return 3;
    std::puts("open");
    // Output to a pipe is buffered, so without the flush the parent would wait for this line until
    // its time ran out.
    std::fflush(stdout);
    char line[16];
    while (std::fgets(line, sizeof line, stdin)) {
    }
    return 0;
}

// The child side of the locked index: holds the write lock until stdin closes.
int holdLock(const QString &index)
{
    int code = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"holder"_s);
        db.setDatabaseName(index);
        QSqlQuery query(db);
        // BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first
        // write, and the parent would be told of a lock that is not there.
        if (!db.open() || !query.exec(u"BEGIN IMMEDIATE"_s))
            return 3;
        std::puts("locked");
        std::fflush(stdout);
        char line[16];
        while (std::fgets(line, sizeof line, stdin)) {
        }
        // Nothing was written in the transaction, so ending it leaves the index as it was. The
        // block closes the query and the handle before the connection is removed.
        code = query.exec(u"ROLLBACK"_s) ? 0 : 4;
    }
    QSqlDatabase::removeDatabase(u"holder"_s);
    return code;
}

int main(int argc, char *argv[])
{
    // Comes before the switches because the child sides use Qt as well, and the tests need
    // applicationFilePath() and an event loop.
    QCoreApplication app(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--hold-lock") == 0)
        return holdLock(QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && std::strcmp(argv[1], "--hold-open") == 0)
        return holdOpen(QString::fromLocal8Bit(argv[2]));
    // A further argument, whatever it says, makes the loop endless: killedDuringImport() passes
    // "forever" and reaches six arguments with the program name, twoProcesses() stops at five.
    if (argc >= 5 && std::strcmp(argv[1], "--import-loop") == 0)
        return importLoop(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]), argc > 5);
    TestWalletStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_walletstore.moc"
