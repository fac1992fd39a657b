// SPDX-License-Identifier: MIT
// Updating a wallet's passes from a web server that the test runs on 127.0.0.1.
#include "testhttpserver.h"
#include "testpass.h"

#include <Ticova/passupdater.h>
#include <Ticova/wallet.h>
#include <Ticova/walletupdater.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// Shared by every pass in these tests, so the serial number alone tells passes apart within a
// wallet.
const QString typeId = u"pass.demo.wallet"_s;

// Builds a pass package in memory with a single primary field, the gate. Calling it twice with the
// same serial and another gate gives two states of one pass: the first test imports gate B12 and
// its server hands out gate C7.
QByteArray package(const QByteArray &origin, const QString &serial, const QString &gate)
{
    QJsonObject field;
    field.insert(u"key"_s, u"gate"_s);
    field.insert(u"label"_s, u"Gate"_s);
    field.insert(u"value"_s, gate);
    // The new value takes the place of %@, so a change from B12 to C7 gives the notice "Now at
    // gate C7".
    field.insert(u"changeMessage"_s, u"Now at gate %@"_s);
    QJsonObject style;
    style.insert(u"primaryFields"_s, QJsonArray{field});
    QJsonObject json;
    json.insert(u"formatVersion"_s, 1);
    json.insert(u"passTypeIdentifier"_s, typeId);
    json.insert(u"serialNumber"_s, serial);
    json.insert(u"eventTicket"_s, style);
    // With an empty origin the pass names no web service, so there is nowhere to ask for an
    // update.
    if (!origin.isEmpty()) {
        json.insert(u"webServiceURL"_s, QString::fromLatin1(origin + "/ws"));
        json.insert(u"authenticationToken"_s, u"0123456789abcdef"_s);
    }
    return passPackage(QJsonDocument(json).toJson());
}

// Runs one round to its end and returns its results. A round that does not finish within 30
// seconds gives an empty list, which the callers' size checks then reject.
QList<WalletUpdater::Result> runUpdater(WalletUpdater &updater)
{
    QSignalSpy finished(&updater, &WalletUpdater::finished);
    updater.start();
    // The spy is in place before start(), and its count is checked before waiting: had the signal
    // come during start(), wait() would sit waiting for a second one.
    if (finished.isEmpty() && !finished.wait(30000))
        return {};
    return finished.constFirst().constFirst().value<QList<WalletUpdater::Result>>();
}

// Passed to setUpdaterSetup() in each test, because the test server is reached over http rather
// than https.
void allowPlainHttp(PassUpdater &updater)
{
    updater.setPlainHttpAllowed(true);
}

}

// Each slot makes its own server, temporary folder and wallet, so no test depends on what another
// left behind.
class TestWalletUpdates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void updatesKeepFlagsAndLastModified()
    {
        TestHttpServer server;
        const QByteArray lastModified = "Wed, 16 Dec 2026 09:00:00 GMT";
        // Answers 304 only when the request carries exactly this date. Any other request,
        // including one without the header, gets the pass with gate C7.
        server.setHandler([&](QTcpSocket *socket, const QByteArray &request) {
            if (TestHttpServer::header(request, "If-Modified-Since") == lastModified)
                TestHttpServer::reply(socket, "304 Not Modified");
            else
                TestHttpServer::reply(socket, "200 OK", "Last-Modified: " + lastModified + "\r\n",
                                      package(server.origin(), u"A"_s, u"C7"_s));
        });
        // Declared before the wallet, so the folder is removed only after the wallet is gone.
        QTemporaryDir dir;
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        wallet.importData(package(server.origin(), u"A"_s, u"B12"_s));
        wallet.importData(package({}, u"offline"_s, u"D1"_s));
        // Set before the update, so the later check shows that replacing the pass keeps the flag.
        QVERIFY(wallet.setPinned(typeId, u"A"_s, true));

        WalletUpdater updater(&wallet);
        updater.setUpdaterSetup(allowPlainHttp);
        QList<WalletUpdater::Result> results = runUpdater(updater);
        // The wallet holds two passes, but the offline one has no web service and yields no
        // result.
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.constFirst().status, PassUpdate::Updated);
        QCOMPARE(results.constFirst().notices.size(), 1);
        QCOMPARE(results.constFirst().notices.constFirst().message(), u"Now at gate C7"_s);
        const Wallet::Entry entry = wallet.entry(typeId, u"A"_s);
        QVERIFY(entry.pinned);
        QCOMPARE(entry.lastModified, QString::fromLatin1(lastModified));
        QCOMPARE(wallet.lastModified(typeId, u"A"_s), lastModified);
        QCOMPARE(wallet.loadPass(typeId, u"A"_s)->field(u"gate"_s).valueDisplayString(), u"C7"_s);

        // The next round sends what the wallet kept, and the server has nothing new.
        results = runUpdater(updater);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.constFirst().status, PassUpdate::NotModified);
        QCOMPARE(TestHttpServer::header(server.requests().constLast(), "If-Modified-Since"), lastModified);

        // A header's bytes beyond ASCII come back as they went in.
        const QByteArray spanish = "Mi\xe9rcoles, 16 Dic 2026 09:00:00 GMT";
        QVERIFY(wallet.setLastModified(typeId, u"A"_s, spanish));
        QCOMPARE(wallet.lastModified(typeId, u"A"_s), spanish);
        // The result is ignored: this date differs from the server's, so the pass is simply sent
        // again. Only the request header matters here.
        runUpdater(updater);
        QCOMPARE(TestHttpServer::header(server.requests().constLast(), "If-Modified-Since"), spanish);
    }

    // Through the caller's manager; a failing and two silent issuers do not hold up the others, and
    // the run's deadline reports each pass it cuts short.
    void deadlineEndsTheRun()
    {
        TestHttpServer server;
        // Serials "silent" and "mute" match neither branch, so their requests stay open without an
        // answer until the deadline.
        server.setHandler([&](QTcpSocket *socket, const QByteArray &request) {
            const QByteArray target = TestHttpServer::target(request);
            if (target.endsWith("/quick"))
                TestHttpServer::reply(socket, "304 Not Modified");
            else if (target.endsWith("/broken"))
                TestHttpServer::reply(socket, "500 Internal Server Error");
        });
        QTemporaryDir dir;
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        for (const QString &serial : {u"quick"_s, u"broken"_s, u"silent"_s, u"mute"_s})
            wallet.importData(package(server.origin(), serial, u"B"_s));

        QNetworkAccessManager manager;
        WalletUpdater updater(&wallet, &manager);
        QCOMPARE(updater.networkAccessManager(), &manager);
        updater.setUpdaterSetup(allowPlainHttp);
        // The two unanswered requests can hold two places for the whole run, and the third lets
        // the other passes through in any order. With a limit of 2, they could block "quick" or
        // "broken" until the deadline.
        updater.setConcurrency(3);
        updater.setDeadline(500);
        QSignalSpy requests(&manager, &QNetworkAccessManager::finished);
        // Notes for each serial whether the run was still going when its result was reported. The
        // checks below require that for the two answered passes, so their results must not be held
        // back until the end.
        QHash<QString, bool> reportedWhileRunning;
        connect(&updater, &WalletUpdater::passFinished, this, [&](const WalletUpdater::Result &result) {
            reportedWhileRunning.insert(result.serialNumber, updater.isRunning());
        });
        const QList<WalletUpdater::Result> results = runUpdater(updater);

        QCOMPARE(results.size(), 4);
        // Looked up by serial, so the test does not rely on the order of the results.
        QHash<QString, WalletUpdater::Result> bySerial;
        for (const WalletUpdater::Result &result : results)
            bySerial.insert(result.serialNumber, result);
        QCOMPARE(bySerial.value(u"quick"_s).status, PassUpdate::NotModified);
        QCOMPARE(bySerial.value(u"broken"_s).status, PassUpdate::ServerError);
        for (const QString &serial : {u"silent"_s, u"mute"_s}) {
            QCOMPARE(bySerial.value(serial).status, PassUpdate::TimedOut);
            QCOMPARE(bySerial.value(serial).errorString, u"the wallet's update did not end within 500 ms"_s);
        }
        QCOMPARE(reportedWhileRunning.size(), 4);
        QVERIFY(reportedWhileRunning.value(u"quick"_s));
        QVERIFY(reportedWhileRunning.value(u"broken"_s));
        // Two answered, two stopped at the deadline: all four through the caller's manager.
        QCOMPARE(requests.size(), 4);
        QCOMPARE(server.requests().size(), 4);
        QVERIFY(!updater.isRunning());
    }

    // Six passes are due with a limit of two, and the server counts how many requests wait for an
    // answer at once.
    void aFewAtATime()
    {
        TestHttpServer server;
        QList<QTcpSocket *> waiting;
        qsizetype mostAtOnce = 0;
        QTimer answer;
        // Answers whatever waits a moment later, so that requests overlap as they would in the wild.
        answer.setInterval(20);
        // Swapping the list out first leaves it empty before any reply goes out, so a request that
        // arrives later joins the next tick's batch and the loop's own list stays unchanged.
        connect(&answer, &QTimer::timeout, this, [&] {
            const QList<QTcpSocket *> sockets = std::exchange(waiting, {});
            for (QTcpSocket *socket : sockets)
                TestHttpServer::reply(socket, "304 Not Modified");
        });
        answer.start();
        server.setHandler([&](QTcpSocket *socket, const QByteArray &) {
            waiting.append(socket);
            // Taken after the append, so the new request counts too: with one already waiting,
            // this records 2.
            mostAtOnce = std::max(mostAtOnce, waiting.size());
        });
        QTemporaryDir dir;
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        for (int i = 0; i < 7; ++i)
            wallet.importData(package(server.origin(), QString::number(i), u"B"_s));
        // Serials run from 0 to 6; archiving the last leaves six passes to update, hence six
        // results and six requests.
        QVERIFY(wallet.setArchived(typeId, u"6"_s, true));

        WalletUpdater updater(&wallet);
        updater.setConcurrency(2);
        updater.setUpdaterSetup(allowPlainHttp);
        const QList<WalletUpdater::Result> results = runUpdater(updater);
        QCOMPARE(results.size(), 6);
        for (const WalletUpdater::Result &result : results)
            QCOMPARE(result.status, PassUpdate::NotModified);
        QCOMPARE(server.requests().size(), 6);
        // The lower bound shows that requests were counted at all. Exactly 2 is not demanded,
        // since a tick may answer the first request before the second arrives.
        QVERIFY(mostAtOnce >= 1 && mostAtOnce <= 2);
    }
};

// Runs the tests with an event loop but no GUI, which is all that the sockets, timers and signals
// need.
QTEST_GUILESS_MAIN(TestWalletUpdates)

#include "tst_walletupdates.moc"
