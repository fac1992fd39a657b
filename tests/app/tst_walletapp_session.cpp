// SPDX-License-Identifier: MIT
// ticova-wallet in a desktop session, on a session bus of the test's own (dbus-run-session) with a
// notification service that the test plays: one wallet per session, reminders told once and never
// again after a restart, and the changes an issuer announces.
#include "../testhttpserver.h"
#include "../testzip.h"

#include <Ticova/wallet.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the built program as separate processes and judges it from outside: by its name on the bus,
// its exit code, its stderr, the notices it sends and the wallet folder it leaves. This process
// owns the notification name itself, so the program's calls land in m_server while a test waits in
// the event loop. Tests needing passes put them into a wallet folder and close it before the
// start. All processes share one home, and only one may own the wallet's name, so a restart has to
// go through stop().
const QString walletService = u"org.lumbra.ticova.Wallet"_s;

// The token and web service address make the program ask the issuer for a newer version. The
// serial is part of the description, so the notices of two passes can be told apart by their
// summary.
QByteArray gatePass(const QByteArray &serial, const QByteArray &gate, const QByteArray &webServiceUrl,
                    bool voided = false)
{
    return passPackage("{\"passTypeIdentifier\": \"pass.demo.ticket\", \"serialNumber\": \"" + serial
                       + "\", \"description\": \"Concert " + serial
                       + "\", \"authenticationToken\": \"0123456789abcdef\", \"webServiceURL\": \"" + webServiceUrl
                       + "\", \"voided\": " + (voided ? "true" : "false")
                       + ", \"eventTicket\": {\"primaryFields\": [{\"key\": \"gate\", \"label\": \"Gate\", \"value\": \""
                       + gate + "\", \"changeMessage\": \"Gate changed to %@.\"}]}}");
}

// Carries no web service, so no update comes in between. The relevant date is what the reminder is
// reckoned from.
QByteArray trainPass(const QByteArray &serial, const QByteArray &description, const QByteArray &relevantDate)
{
    return passPackage("{\"passTypeIdentifier\": \"pass.demo.train\", \"serialNumber\": \"" + serial
                       + "\", \"description\": \"" + description + "\", \"relevantDate\": \"" + relevantDate
                       + "\", \"boardingPass\": {\"transitType\": \"PKTransitTypeTrain\"}}");
}

QString writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() ? path : QString();
}

// Asks the bus itself. The name appears once the program is up and goes when its owner leaves the
// bus.
bool walletRuns()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(walletService);
}

}

//! The desktop's notification service as far as the wallet uses it.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The parts of a Notify call that the tests look at.
    struct Notice
    {
        uint id;
        QString summary;
        QString body;
        QStringList actions;
    };
    QList<Notice> notices;

public Q_SLOTS:
    // The types and their order must match the call of the notification interface, since Qt D-Bus
    // finds the slot by its signature. The id of a notice to replace is ignored, so every call
    // adds to the list and a repeated notice shows as a higher count.
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int)
    {
        // Ids count from 1, as 0 is no valid notification id, and begin anew when init() clears
        // the list.
        const uint id = uint(notices.size()) + 1;
        notices.append({id, summary, body, actions});
        return id;
    }
    // Announcing "actions" tells the wallet that it may offer buttons, which the reminder test
    // then presses.
    QStringList GetCapabilities() { return {u"actions"_s, u"body"_s}; }
    // A closed notice stays in the list, so the tests can still count it.
    void CloseNotification(uint) {}

Q_SIGNALS:
    // The test emits this in place of a user's click; the object is registered with its signals
    // exported, so it goes out on the bus.
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);
};

class tst_WalletAppSession : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    NotificationServer m_server;
    // Owns the processes until cleanup(). A growing vector moves only the owning pointers, so the
    // plain pointers that start() hands out stay valid.
    std::vector<std::unique_ptr<QProcess>> m_running;

    //! Starts ticova-wallet with \a arguments in the test's own home.
    QProcess *start(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Settings and data go to the test's own folder, which is the same for all launches, as it
        // would be for one user.
        environment.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"data"_s));
        environment.insert(u"QML_IMPORT_PATH"_s, QStringLiteral(TICOVA_QML_IMPORT_DIR));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(QStringLiteral(TICOVA_WALLET_PROGRAM), arguments);
        m_running.push_back(std::move(process));
        // The local pointer is empty after the move, so the process is taken from the list.
        return m_running.back().get();
    }

    //! Ends \a process and waits until its name is free again.
    void stop(QProcess *process)
    {
        // A polite request to end, unlike the kill in cleanup(). The name is awaited as well,
        // since a launch made too early could hand over to the process that is leaving.
        process->terminate();
        QVERIFY(process->waitForFinished(30000));
        QTRY_VERIFY_WITH_TIMEOUT(!walletRuns(), 10000);
    }

    //! Everything \a process wrote to stderr so far, kept in its property "log".
    static QString errors(QProcess *process)
    {
        // Reading takes the output out of the process, so earlier text is kept in the property;
        // otherwise a line seen by one poll would be missing from the next.
        const QString log = process->property("log").toString() + QString::fromUtf8(process->readAllStandardError());
        process->setProperty("log", log);
        return log;
    }

    // Creates the wallet on disk and lets go of it again before the program opens it. Empty when
    // it could not be opened.
    QString newWallet(const QString &name)
    {
        const QString path = m_home.filePath(name);
        Ticova::Wallet wallet(path);
        return wallet.open() ? path : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("no session bus: run the test under dbus-run-session");
        // The object is there before the name is, so nobody who finds the name calls into nothing.
        QVERIFY(bus.registerObject(u"/org/freedesktop/Notifications"_s, &m_server,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        // Fails when the name is already taken, which is why the test wants a bus of its own.
        QVERIFY(bus.registerService(u"org.freedesktop.Notifications"_s));
    }

    void init() { m_server.notices.clear(); }

    // Also runs after a failed test, where a process left over would keep the wallet's name and
    // receive the launches of the next test.
    void cleanup()
    {
        for (const auto &process : m_running) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
        m_running.clear();
    }

    void secondLaunchHandsItsFilesToTheFirst_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("first with its window") << QString();
        QTest::newRow("first started by the bus") << u"--service"_s;
        QTest::newRow("first in the background") << u"--background"_s;
    }

    void secondLaunchHandsItsFilesToTheFirst()
    {
        QFETCH(QString, mode);
        // Each mode gets a folder of its own, such as "handover--service", so the pass is new to
        // the wallet in every row.
        const QString wallet = newWallet(u"handover"_s + mode);
        QStringList arguments{u"--dir"_s, wallet};
        if (!mode.isEmpty())
            arguments.append(mode);
        QProcess *first = start(arguments);
        // Without this wait the second launch might take the name first and become the running
        // one.
        QTRY_VERIFY_WITH_TIMEOUT(walletRuns(), 30000);

        const QString file = writeFile(m_home.filePath(u"train.pkpass"_s), trainPass("7", "Train to Chur", "2027-01-05T10:00:00Z"));
        // No --dir here: the file must end up in the first process's wallet all the same.
        QProcess *second = start({file});
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QVERIFY2(second->exitCode() == 0, second->readAllStandardError().constData());
        // The running one took the file into its wallet and shows it.
        QTRY_VERIFY_WITH_TIMEOUT(errors(first).contains(u"showing pass.demo.train/7"_s), 30000);
        QVERIFY(errors(first).contains(u"opened pass.demo.train/7 from "_s + file));
        // Opened from this process, the wallet shows that the import reached the disk.
        Ticova::Wallet check(wallet);
        QVERIFY(check.open());
        QVERIFY(check.entry(u"pass.demo.train"_s, u"7"_s).isValid());
        // A launch without files only brings the window forward.
        QProcess *third = start({});
        QVERIFY(third->waitForFinished(30000));
        QCOMPARE(third->exitCode(), 0);
        // The third launch ends by itself while the first goes on.
        QCOMPARE(first->state(), QProcess::Running);
        stop(first);
    }

    void reminderComesOnceAndOpensThePass()
    {
        const QString path = newWallet(u"reminders"_s);
        {
            Ticova::Wallet wallet(path);
            QVERIFY(wallet.open());
            // A boarding pass is relevant from two hours before its date; the reminder comes an hour
            // before that.
            QCOMPARE(wallet.importData(trainPass("1", "Train to Bern", "2026-12-24T10:00:00Z")).constFirst().outcome,
                     Ticova::Wallet::Added);
        }
        // The clock stands at 07:30. The pass dated 10:00 is relevant from 08:00 and due for a
        // reminder from 07:00, so the notice comes at once.
        const QStringList arguments{u"--background"_s, u"--dir"_s, path, u"--now"_s, u"2026-12-24T07:30:00Z"_s};
        QProcess *app = start(arguments);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.notices.size(), 1, 30000);
        const NotificationServer::Notice notice = m_server.notices.constFirst();
        QCOMPARE(notice.summary, u"Train to Bern"_s);
        // The action list holds keys and labels in turn; the key is what comes back when the
        // button is pressed.
        QVERIFY2(notice.actions.contains(u"open-pass"_s), qPrintable(notice.actions.join(u',')));

        // Choosing the action opens the pass in a window.
        Q_EMIT m_server.ActionInvoked(notice.id, u"open-pass"_s);
        QTRY_VERIFY_WITH_TIMEOUT(errors(app).contains(u"showing pass.demo.train/1"_s), 30000);
        // The next launch has to be a process of its own that reads what was remembered, not a
        // handover to this one.
        stop(app);

        // After a restart the same window is not told again; a second pass's is, in the same look.
        {
            Ticova::Wallet wallet(path);
            QVERIFY(wallet.open());
            // Dated 10:10, so its reminder is due from 07:10, also before the 07:30 of the clock.
            wallet.importData(trainPass("2", "Train to Basel", "2026-12-24T10:10:00Z"));
        }
        start(arguments);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.notices.size(), 2, 30000);
        // Half a second more gives a wrongly repeated reminder time to arrive before the count is
        // compared again.
        QTest::qWait(500);
        QCOMPARE(m_server.notices.size(), 2);
        QCOMPARE(m_server.notices.at(1).summary, u"Train to Basel"_s);
    }

    void updateTellsTheIssuersChangeMessageAndVoiding()
    {
        TestHttpServer issuer;
        const QByteArray base = issuer.origin() + "/";
        issuer.setHandler([base](QTcpSocket *socket, const QByteArray &request) {
            const QByteArray target = TestHttpServer::target(request);
            // The request path ends in the serial. Pass 7 gets another gate; pass 8 keeps its gate
            // and comes back voided.
            const QByteArray package = target.endsWith("/7") ? gatePass("7", "B14", base) : gatePass("8", "C1", base, true);
            TestHttpServer::reply(socket, "200 OK", "Last-Modified: Thu, 24 Dec 2026 08:00:00 GMT\r\n", package);
        });
        const QString path = newWallet(u"updates"_s);
        {
            Ticova::Wallet wallet(path);
            QVERIFY(wallet.open());
            wallet.importData(gatePass("7", "B12", base));
            wallet.importData(gatePass("8", "C1", base));
        }
        // No --now in this launch. The test issuer speaks plain HTTP, hence --allow-http.
        start({u"--background"_s, u"--allow-http"_s, u"--dir"_s, path});
        QTRY_COMPARE_WITH_TIMEOUT(m_server.notices.size(), 2, 30000);
        // The two notices may come in either order, so they are looked up by summary.
        QMap<QString, QString> bodies;
        for (const NotificationServer::Notice &notice : std::as_const(m_server.notices))
            bodies.insert(notice.summary, notice.body);
        QCOMPARE(bodies.value(u"Concert 7"_s), u"Gate changed to B14."_s);
        QVERIFY2(bodies.contains(u"Concert 8"_s), qPrintable(bodies.keys().join(u',')));
        // No field of pass 8 changed, so this notice can only be about the voiding; its wording is
        // left open.
        QVERIFY(!bodies.value(u"Concert 8"_s).isEmpty());
        // One request for each pass.
        QCOMPARE(issuer.requests().size(), 2);
        // The scheme is followed by the token that the pass itself carries.
        QCOMPARE(TestHttpServer::header(issuer.requests().constFirst(), "Authorization"), "ApplePass 0123456789abcdef");
    }
};

// The windows belong to the started program; this process needs only an event loop for the bus and
// the server.
QTEST_GUILESS_MAIN(tst_WalletAppSession)
#include "tst_walletapp_session.moc"
