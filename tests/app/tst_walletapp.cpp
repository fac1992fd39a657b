// SPDX-License-Identifier: MIT
// The wallet application's parts that decide: when a reminder is due, what is remembered as told,
// what a new version changed, and taking back a removal.
#include "../testhttpserver.h"
#include "../testpass.h"

#include "appsettings.h"
#include "clock.h"
#include "notifier.h"
#include "placewatch.h"
#include "updatescheduler.h"

#include "noticememory.h"
#include "passactions.h"
#include "passimporter.h"
#include "reminderplanner.h"
#include "shelfmodel.h"

#include <Ticova/wallet.h>
#include <Ticova/walletmodel.h>

#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the application's deciding classes directly, in one process and without a window, on
// temporary wallets. The helpers build entries and pass packages, and a test hands them to a
// planner, memory, importer, scheduler or model of its own and checks what comes back. What must
// outlast an object is checked by making a second object on the same file, folder or settings.
// Time is handed in as a value or a Clock, and the fixed times count from this instant. The
// settings tests rely on initTestCase having redirected the paths first.
const QDateTime nine(QDate(2026, 12, 24), QTime(9, 0), Qt::UTC);

// Builds an entry by hand, with no package or wallet folder behind it. Reminders name a pass by
// its type identifier and serial joined with a slash, so this one is "pass.demo/1". An invalid end
// turns the window into a single moment.
Ticova::Wallet::Entry datedEntry(Ticova::Pass::Type type, const QDateTime &start, const QDateTime &end)
{
    Ticova::Wallet::Entry entry;
    entry.passTypeIdentifier = u"pass.demo"_s;
    entry.serialNumber = u"1"_s;
    entry.type = type;
    entry.description = u"Train to Bern"_s;
    entry.windows = {{start, end, start}};
    return entry;
}

// The field's changeMessage makes versions comparable: importing serial 7 with gate B12 and then
// with B14 reports "Gate changed to B14.", the new value standing where %@ was. The arguments are
// pasted into the JSON unescaped, so they must hold no quotes or backslashes.
QByteArray gatePass(const QByteArray &serial, const QByteArray &gate)
{
    return passPackage("{\"passTypeIdentifier\": \"pass.demo.ticket\", \"serialNumber\": \"" + serial
                       + "\", \"description\": \"Concert\", \"eventTicket\": {\"primaryFields\": [{\"key\": \"gate\", "
                         "\"label\": \"Gate\", \"value\": \""
                       + gate + "\", \"changeMessage\": \"Gate changed to %@.\"}]}}");
}

// Gives the path back, or an empty string when the file could not be written. The file closes on
// return, so its data is there before an importer opens it.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // write() gives -1 on an error and may write less than asked; comparing with the size catches
    // both.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return {};
    return path;
}

}

// A slot with a _data twin runs once for each row of it. Wallets, planners and memories are made
// inside the tests, so the only things carried from one test to the next are the redirected
// settings and the autostart file.
class tst_WalletApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Settings and the autostart folder go to a scratch place, not the user's.
        QStandardPaths::setTestModeEnabled(true);
        // The scratch place survives the run, and an entry left there would make autostart() true
        // before the autostart test switches it on.
        QFile::remove(AppSettings::autostartFileName());
    }

    void reminderDue_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("due");
        // Windows in the rows start at 10:00, and those with an end close at 11:00.
        const QDateTime ten = nine.addSecs(3600);
        const int train = Ticova::Pass::Generic;
        const int flight = Ticova::Pass::BoardingPass;
        // Generic passes are reminded of 30 minutes ahead, boarding passes 60.
        QTest::newRow("before the lead time") << train << ten << ten.addSecs(3600) << ten.addSecs(-31 * 60) << false;
        // 09:30 exactly: the first instant of the lead time already counts, while 09:29 in the row
        // above does not.
        QTest::newRow("lead time begins") << train << ten << ten.addSecs(3600) << ten.addSecs(-30 * 60) << true;
        // 09:10 lies inside the 60 minutes of a boarding pass but would lie outside the 30 of a
        // generic one, so this row fails if the type is ignored.
        QTest::newRow("boarding pass, longer lead") << flight << ten << ten.addSecs(3600) << ten.addSecs(-50 * 60) << true;
        // At 10:30 the start has passed, yet the reminder is still worth giving because the window
        // runs until 11:00.
        QTest::newRow("missed, window still open") << train << ten << ten.addSecs(3600) << ten.addSecs(1800) << true;
        // One second past the end, 11:00:01, is too late.
        QTest::newRow("window over") << train << ten << ten.addSecs(3600) << ten.addSecs(3601) << false;
        // Without an end there is no open window to fall back on, so one second after the start
        // the reminder is gone.
        QTest::newRow("a moment, passed") << train << ten << QDateTime() << ten.addSecs(1) << false;
        QTest::newRow("a moment, ahead") << train << ten << QDateTime() << ten.addSecs(-60) << true;
    }

    void reminderDue()
    {
        QFETCH(int, type);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, now);
        QFETCH(bool, due);
        const ReminderPlanner planner;
        const QList<ReminderPlanner::Reminder> reminders
            = planner.due({datedEntry(Ticova::Pass::Type(type), start, end)}, now);
        // The size is compared first, since constFirst() below needs a list that is not empty; a
        // failed QCOMPARE leaves the test.
        QCOMPARE(reminders.size(), due ? 1 : 0);
        if (due) {
            QCOMPARE(reminders.constFirst().passId, u"pass.demo/1"_s);
            QCOMPARE(reminders.constFirst().title, u"Train to Bern"_s);
        }
    }

    // Each row sets one of the three reasons alone. Zero seconds stands for no expiration date.
    void reminderSkipsPassesThatNoLongerCount_data()
    {
        QTest::addColumn<bool>("archived");
        QTest::addColumn<bool>("voided");
        QTest::addColumn<int>("expiresInSeconds");
        QTest::newRow("archived") << true << false << 0;
        QTest::newRow("voided") << false << true << 0;
        // One second before the window opens, so the pass expires at 08:59:59.
        QTest::newRow("expired") << false << false << -1;
    }

    void reminderSkipsPassesThatNoLongerCount()
    {
        QFETCH(bool, archived);
        QFETCH(bool, voided);
        QFETCH(int, expiresInSeconds);
        Ticova::Wallet::Entry entry = datedEntry(Ticova::Pass::Generic, nine, nine.addSecs(3600));
        entry.archived = archived;
        entry.voided = voided;
        if (expiresInSeconds)
            entry.expirationDate = nine.addSecs(expiresInSeconds);
        const ReminderPlanner planner;
        // 09:01 is inside the window from 09:00 to 10:00, where an entry without the flag would be
        // due.
        QVERIFY(planner.due({entry}, nine.addSecs(60)).isEmpty());
        // Nothing may be planned ahead either. At 07:00 the expiration date of the last row is
        // still to come, so comparing it with the given time alone would not leave that pass out.
        QVERIFY(!planner.nextDue({entry}, nine.addSecs(-7200)).isValid());
    }

    void reminderLeadTimeIsSettable()
    {
        ReminderPlanner planner;
        planner.setLeadMinutes(Ticova::Pass::Generic, 5);
        const QList<Ticova::Wallet::Entry> entries{datedEntry(Ticova::Pass::Generic, nine, nine.addSecs(3600))};
        // At 08:50 the default of 30 minutes would have made the reminder due; with 5 minutes it
        // is not.
        QVERIFY(planner.due(entries, nine.addSecs(-10 * 60)).isEmpty());
        // The answer is the moment the lead time begins, 08:55, not the start of the window.
        QCOMPARE(planner.nextDue(entries, nine.addSecs(-10 * 60)), nine.addSecs(-5 * 60));
        // Each window is a reminder of its own, named by its start.
        Ticova::Wallet::Entry twice = entries.constFirst();
        twice.windows.append({nine.addDays(1), nine.addDays(1).addSecs(60), {}});
        // At 09:01 the first window is still open, but its reminder moment has passed, so the next
        // one is 08:55 on the following day.
        QCOMPARE(planner.nextDue({twice}, nine.addSecs(60)), nine.addDays(1).addSecs(-5 * 60));
        // Equal keys could not tell the two reminders of the one pass apart.
        QVERIFY(planner.due({twice}, nine).constFirst().key != planner.due({twice}, nine.addDays(1)).constFirst().key);
    }

    // The first memory goes out of scope before the second is made, so the second has only the
    // file to go by.
    void memoryOutlivesTheProcessAndForgetsOldNotices()
    {
        QTemporaryDir dir;
        const QString fileName = NoticeMemory::fileNameIn(dir.path());
        {
            NoticeMemory memory(fileName);
            QVERIFY(memory.remember(u"a@2026-12-24T09:00:00Z"_s, nine));
            QVERIFY(memory.remember(u"b@2026-01-01T09:00:00Z"_s, nine.addYears(-1)));
        }
        NoticeMemory again(fileName);
        QVERIFY(again.contains(u"a@2026-12-24T09:00:00Z"_s));
        QVERIFY(!again.contains(u"c"_s));
        // The cutoff lies 60 days before nine: the notice noted a year earlier goes, the one noted
        // at nine stays.
        again.forgetBefore(nine.addDays(-60));
        // Fresh objects read the file again, which shows that forgetting was saved too and not
        // just done in memory.
        QVERIFY(!NoticeMemory(fileName).contains(u"b@2026-01-01T09:00:00Z"_s));
        QVERIFY(NoticeMemory(fileName).contains(u"a@2026-12-24T09:00:00Z"_s));
    }

    void memoryThatCannotBeWrittenSaysSo()
    {
        QTemporaryDir dir;
        // The folders are missing and remember() does not make them, so the write fails. The
        // caller learns it from the result and the reason from errorString().
        NoticeMemory memory(dir.filePath(u"missing/folder/notices.json"_s));
        QVERIFY(!memory.remember(u"a"_s, nine));
        QVERIFY(!memory.errorString().isEmpty());
    }

    void importSaysWhatANewVersionChanged()
    {
        QTemporaryDir dir;
        Ticova::Wallet wallet(dir.filePath(u"wallet"_s));
        QVERIFY(wallet.open());
        PassImporter importer(&wallet);
        const QString first = writeFile(dir, u"first.pkpass"_s, gatePass("7", "B12"));
        // The same serial makes this a newer version of the first pass rather than a second pass;
        // only the gate differs.
        const QString second = writeFile(dir, u"second.pkpass"_s, gatePass("7", "B14"));

        QList<PassImporter::Result> results = importer.importFile(first);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.constFirst().outcome, Ticova::Wallet::Added);
        QCOMPARE(results.constFirst().passId, u"pass.demo.ticket/7"_s);
        results = importer.importFile(first);
        // Importing the very same package again is no new version, so there is nothing to report
        // as changed.
        QCOMPARE(results.constFirst().outcome, Ticova::Wallet::Unchanged);
        QVERIFY(results.constFirst().changes.isEmpty());
        results = importer.importFile(second);
        QCOMPARE(results.constFirst().outcome, Ticova::Wallet::Replaced);
        QCOMPARE(results.constFirst().changes, QStringList{u"Gate changed to B14."_s});
    }

    void importOfABundleReportsEachPass()
    {
        QTemporaryDir dir;
        Ticova::Wallet wallet(dir.filePath(u"wallet"_s));
        QVERIFY(wallet.open());
        PassImporter importer(&wallet);
        // Pass 1 is in the wallet with gate A1 beforehand, so the bundle replaces one pass and
        // adds another.
        QVERIFY(!importer.importFile(writeFile(dir, u"a.pkpass"_s, gatePass("1", "A1"))).isEmpty());
        const QByteArray bundle = TestZip()
                                      .addFile(u"one.pkpass"_s, gatePass("1", "A2"))
                                      .addFile(u"two.pkpass"_s, gatePass("2", "C3"))
                                      .data();
        const QList<PassImporter::Result> results = importer.importFile(writeFile(dir, u"b.pkpasses"_s, bundle));
        QCOMPARE(results.size(), 2);
        // Results are read by position: they follow the order in which the packages were added to
        // the bundle.
        QCOMPARE(results.at(0).changes, QStringList{u"Gate changed to A2."_s});
        QCOMPARE(results.at(1).outcome, Ticova::Wallet::Added);
        // A file that does not exist still yields a result, Refused, rather than an empty list.
        QVERIFY(importer.importFile(dir.filePath(u"none.pkpass"_s)).constFirst().outcome == Ticova::Wallet::Refused);
    }

    void removalIsUndoneWithTheFlags()
    {
        QTemporaryDir dir;
        Ticova::Wallet wallet(dir.filePath(u"wallet"_s));
        QVERIFY(wallet.open());
        wallet.importData(gatePass("7", "B12"));
        const QString id = u"pass.demo.ticket/7"_s;
        PassActions actions(&wallet);
        // The pin gives the undo a flag to bring back; importing the package anew would not
        // restore it.
        QVERIFY(actions.setPinned(id, true));
        QVERIFY(actions.remove(id));
        QCOMPARE(actions.undoText(), u"Removed Concert"_s);
        QCOMPARE(wallet.count(), 0);
        QVERIFY(actions.undo());
        QCOMPARE(wallet.count(), 1);
        QVERIFY(wallet.entry(u"pass.demo.ticket"_s, u"7"_s).pinned);
        QVERIFY(actions.undoText().isEmpty());
        // The one undo used up what there was: the pinning done before the removal is not offered
        // next.
        QVERIFY(!actions.undo());
        QVERIFY(!actions.remove(u"pass.demo.ticket/none"_s));
    }

    void autostartEntryFollowsTheSetting()
    {
        ReminderPlanner planner;
        AppSettings settings(&planner);
        QVERIFY(!settings.autostart());
        settings.setAutostart(true);
        // The setter returns nothing, so a failed write shows only in errorString().
        QVERIFY2(settings.errorString().isEmpty(), qPrintable(settings.errorString()));
        QFile entry(AppSettings::autostartFileName());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        // The newlines on both sides match the whole line, so a command with further arguments
        // would not pass.
        QVERIFY(text.contains("\nExec=ticova-wallet --background\n"));
        QVERIFY(!text.contains("Hidden=true"));
        // A new object has not been told anything, so it must find the setting in what was stored.
        QVERIFY(AppSettings(&planner).autostart());
        settings.setAutostart(false);
        // Switching off takes the file away instead of leaving one marked as hidden.
        QVERIFY(!QFile::exists(AppSettings::autostartFileName()));
        QVERIFY(!settings.autostart());
    }

    void leadTimesAreKeptInTheSettings()
    {
        ReminderPlanner planner;
        // The temporary is gone at the end of the statement; the 45 minutes reach the second
        // planner's settings only through the store.
        AppSettings(&planner).setLeadMinutes(Ticova::Pass::EventTicket, 45);
        ReminderPlanner later;
        QCOMPARE(AppSettings(&later).leadMinutes(Ticova::Pass::EventTicket), 45);
        // Storing a value for one type leaves another at its default.
        QCOMPARE(later.leadMinutes(Ticova::Pass::Coupon), ReminderPlanner::defaultLeadMinutes(Ticova::Pass::Coupon));
    }

    void updatesWaitLongerWhileTheIssuerFails()
    {
        TestHttpServer issuer;
        QByteArray status = "503 Service Unavailable";
        // The status is captured by reference, so assigning to it later changes what the running
        // server answers.
        issuer.setHandler([&status](QTcpSocket *socket, const QByteArray &) { TestHttpServer::reply(socket, status); });
        QTemporaryDir dir;
        Ticova::Wallet wallet(dir.filePath(u"wallet"_s));
        QVERIFY(wallet.open());
        wallet.importData(passPackage("{\"passTypeIdentifier\": \"pass.demo\", \"serialNumber\": \"1\", "
                                      "\"authenticationToken\": \"0123456789abcdef\", \"webServiceURL\": \""
                                      + issuer.origin() + "/\", \"generic\": {}}"));
        const Clock clock;
        NoticeMemory memory(NoticeMemory::fileNameIn(wallet.directory()));
        Notifier notifier;
        UpdateScheduler scheduler(&wallet, &clock, &memory, &notifier);
        // The test server speaks plain HTTP, which the scheduler has to be allowed to use.
        scheduler.setPlainHttpAllowed(true);
        scheduler.setInterval(10);
        QSignalSpy finished(&scheduler, &UpdateScheduler::runFinished);
        // Starts a run and returns the number that runFinished carries: 1 after the 503, 0 after
        // the 304. A timeout gives -1, which matches no expected value. Taking the signal out of
        // the spy leaves it empty for the next run.
        const auto run = [&] {
            scheduler.start();
            return finished.wait(30000) ? finished.takeFirst().constFirst().toInt() : -1;
        };
        QCOMPARE(run(), 1);
        // The wait doubles with each failed run, from the interval of 10 minutes to 20 and then
        // 40.
        QCOMPARE(scheduler.waitMinutes(), 20);
        QCOMPARE(run(), 1);
        QCOMPARE(scheduler.waitMinutes(), 40);
        // An answer, even "nothing new", brings back the usual pace.
        status = "304 Not Modified";
        QCOMPARE(run(), 0);
        QCOMPARE(scheduler.waitMinutes(), 10);
        // One pass and three runs make three requests.
        QCOMPARE(issuer.requests().size(), 3);

        // A new process on the same wallet keeps to the schedule: the next run is ten minutes away.
        UpdateScheduler restarted(&wallet, &clock, &memory, &notifier);
        restarted.setPlainHttpAllowed(true);
        // resume() starts a run only when one is due. The time of the next run is kept with the
        // wallet, not in the scheduler object.
        restarted.resume();
        QVERIFY(!restarted.isRunning());
        // Acting as if it were later, it asks at once.
        const Clock later(QDateTime::currentDateTimeUtc().addSecs(11 * 60));
        UpdateScheduler due(&wallet, &later, &memory, &notifier);
        due.setPlainHttpAllowed(true);
        // The spy is in place before resume(), so the end of the run cannot slip by.
        QSignalSpy dueRuns(&due, &UpdateScheduler::runFinished);
        due.resume();
        QVERIFY(due.isRunning());
        QVERIFY(dueRuns.wait(30000));
        // Just one request more, from the scheduler that acts eleven minutes later; the restarted
        // one sent none.
        QCOMPARE(issuer.requests().size(), 4);
    }

    void nearAPlaceTellsOnceADay()
    {
        QTemporaryDir dir;
        Ticova::Wallet wallet(dir.filePath(u"wallet"_s));
        QVERIFY(wallet.open());
        wallet.importData(passPackage("{\"passTypeIdentifier\": \"pass.demo.shop\", \"serialNumber\": \"1\", "
                                      "\"description\": \"Bakery\", \"locations\": [{\"latitude\": 47.3769, "
                                      "\"longitude\": 8.5417}], \"storeCard\": {}}"));
        const Clock clock(nine);
        NoticeMemory memory(NoticeMemory::fileNameIn(wallet.directory()));
        Notifier notifier;
        PlaceWatch places(&wallet, &clock, &memory, &notifier);
        // The key holds the local date, and taking it from the same clock keeps the test right in
        // every time zone. One key per pass and day is what limits the notice to once a day.
        const QString key = u"pass.demo.shop/1@place@"_s + clock.now().toLocalTime().date().toString(Qt::ISODate);
        // Two kilometres away, then at the door.
        places.check(QGeoCoordinate(47.3949, 8.5417));
        // 0.018 degrees of latitude are about 2 km.
        QVERIFY(!memory.contains(key));
        // 0.0001 degrees off in each direction, little more than ten metres.
        places.check(QGeoCoordinate(47.3770, 8.5418));
        QVERIFY(memory.contains(key));
    }

    void shelvesOfTheStack()
    {
        QTemporaryDir dir;
        Ticova::Wallet wallet(dir.filePath(u"wallet"_s));
        QVERIFY(wallet.open());
        wallet.importData(gatePass("1", "A"));
        wallet.importData(gatePass("2", "B"));
        wallet.importData(gatePass("3", "C"));
        wallet.setPinned(u"pass.demo.ticket/2"_s, true);
        wallet.setArchived(u"pass.demo.ticket/3"_s, true);
        Ticova::WalletModel model;
        model.setWallet(&wallet);
        ShelfModel shelves;
        shelves.setSourceModel(&model);
        // Keyed by pass, so the test fixes the shelf of each card but not the order of the rows.
        QHash<QString, QString> shelfOf;
        for (int row = 0; row < shelves.rowCount(); ++row)
            shelfOf.insert(shelves.passIdAt(row), shelves.index(row, 0).data(ShelfModel::ShelfRole).toString());
        QCOMPARE(shelfOf.value(u"pass.demo.ticket/1"_s), u"cards"_s);
        QCOMPARE(shelfOf.value(u"pass.demo.ticket/2"_s), u"pinned"_s);
        QCOMPARE(shelfOf.value(u"pass.demo.ticket/3"_s), u"archived"_s);
        // The shelf model adds a role of its own and must still offer the one named "pass".
        QVERIFY(shelves.roleNames().values().contains("pass"));
    }
};

// No window is made here, but the network tests need an event loop, which the core application of
// this main provides.
QTEST_GUILESS_MAIN(tst_WalletApp)
#include "tst_walletapp.moc"
