// SPDX-License-Identifier: MIT
// ticova update and ticova diff, run as a user runs them, against a web server on 127.0.0.1.
#include "testhttpserver.h"
#include "testzip.h"
#include "toolrun.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The arguments go into the JSON as they are, so they must not contain quotes or backslashes. Two
// tickets with the same serial count as versions of one pass; with gate "C3" the change message
// reads "Gate changed to C3.".
QByteArray ticket(const QByteArray &webServiceUrl, const QByteArray &gate, const QByteArray &serial = "7")
{
    return passPackage("{\"passTypeIdentifier\": \"pass.demo.ticket\", \"serialNumber\": \"" + serial
                       + "\", \"authenticationToken\": \"0123456789abcdef\", \"webServiceURL\": \"" + webServiceUrl
                       + "\", \"eventTicket\": {\"primaryFields\": [{\"key\": \"gate\", \"label\": \"Gate\", "
                         "\"value\": \""
                       + gate + "\", \"changeMessage\": \"Gate changed to %@.\"}]}}");
}

// The file is closed when the function returns, before the program is started on it. A short write
// counts as a failure as well.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// An unreadable file gives empty data, which equals neither version of a ticket, so the comparison
// in update() fails.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

class tst_ToolUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void update_data();
    void update();
    void usageErrors_data();
    void usageErrors();
    void walletUpdatePrintsEachResultAsItComes();
    void diff();
    void diffOfTwoPasses();
};

void tst_ToolUpdate::update_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("written");
    // %1 stands for the output path, known only once update() has made its folder. The last line
    // repeats the server's Last-Modified value as received.
    QTest::newRow("updated") << "200 OK"_ba << 0
                             << u"Updated: wrote %1\nGate changed to C3.\nLast-Modified: 1797496200\n"_s << true;
    // An unchanged pass counts as success, exit code 0, though nothing is written; the
    // Last-Modified line is printed all the same.
    QTest::newRow("not modified") << "304 Not Modified"_ba << 0 << u"Not modified\nLast-Modified: 1797496200\n"_s
                                  << false;
    QTest::newRow("gone") << "410 Gone"_ba << 1 << QString() << false;
}

// -o names the input itself: it is replaced whole, or left as it was.
void tst_ToolUpdate::update()
{
    QFETCH(QByteArray, status);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(bool, written);

    // The server has to exist before the tickets, as its address goes into them.
    TestHttpServer server;
    const QByteArray newVersion = ticket(server.origin(), "C3");
    // Only the 200 reply carries a pass; the other two have an empty body. The handler holds
    // references to local variables, so these must outlive the requests.
    server.setHandler([&](QTcpSocket *socket, const QByteArray &) {
        TestHttpServer::reply(socket, status, "Last-Modified: 1797496200\r\n"_ba,
                              status.startsWith("200") ? newVersion : QByteArray());
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ticket.pkpass"_s);
    const QByteArray oldVersion = ticket(server.origin(), "B12");
    QVERIFY(writeFile(path, oldVersion));

    // The date sent, 1797490000, differs from the 1797496200 in the reply, so that the check of
    // the request header cannot succeed with the wrong one of the two.
    const ToolRun run
        = runTicova({u"update"_s, path, u"-o"_s, path, u"--allow-http"_s, u"--if-modified-since"_s, u"1797490000"_s});
    QCOMPARE(run.exitCode, exitCode);
    // value(0) gives an empty request when none has arrived, so the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(TestHttpServer::header(server.requests().value(0), "If-Modified-Since"), "1797490000"_ba);
    QCOMPARE(readFile(path), written ? newVersion : oldVersion);
    if (exitCode == 0) {
        // arg() is called only where there is a placeholder, since QString warns about an argument
        // that has no place.
        QCOMPARE(run.outText(), out.contains(u"%1"_s) ? out.arg(path) : out);
    } else {
        QCOMPARE(run.outText(), QString());
        QCOMPARE(run.errText().count(u'\n'), 1);
        QVERIFY(run.errText().contains(u"410"_s));
        // The authentication token of the ticket must not turn up in an error message, which may
        // end in a log.
        QVERIFY(!run.errText().contains(u"0123456789abcdef"_s));
    }
}

void tst_ToolUpdate::usageErrors_data()
{
    // The test creates none of these files. Exit code 2 marks a faulty command line, unlike the 1
    // for a pass that cannot be read.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no -o") << QStringList{u"update"_s, u"ticket.pkpass"_s};
    QTest::newRow("no pass") << QStringList{u"update"_s, u"-o"_s, u"out.pkpass"_s};
    QTest::newRow("diff of one file") << QStringList{u"diff"_s, u"ticket.pkpass"_s};
}

void tst_ToolUpdate::usageErrors()
{
    QFETCH(QStringList, arguments);
    const ToolRun run = runTicova(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!run.errText().isEmpty());
}

// The first issuer's answer is on the terminal while the second issuer still keeps the program waiting.
void tst_ToolUpdate::walletUpdatePrintsEachResultAsItComes()
{
    TestHttpServer server;
    // Null until a request other than the one for serial 1 comes in, and null again if the socket
    // is deleted, so the test cannot answer on a dead connection.
    QPointer<QTcpSocket> held;
    server.setHandler([&](QTcpSocket *socket, const QByteArray &request) {
        // The request target ends in the serial number, which tells the two passes apart. The one
        // with serial 2 gets no answer yet.
        if (TestHttpServer::target(request).endsWith("/1"))
            TestHttpServer::reply(socket, "304 Not Modified");
        else
            held = socket;
    });
    QTemporaryDir dir;
    const QString first = dir.filePath(u"first.pkpass"_s);
    const QString second = dir.filePath(u"second.pkpass"_s);
    QVERIFY(writeFile(first, ticket(server.origin(), "B12", "1")));
    QVERIFY(writeFile(second, ticket(server.origin(), "B12", "2")));
    const QString wallet = dir.filePath(u"wallet"_s);
    QCOMPARE(runTicova({u"wallet"_s, u"--dir"_s, wallet, u"add"_s, first, second}).exitCode, 0);

    QProcess process;
    // The test's event loop must run while the program waits, so that the server can answer.
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(TICOVA_PROGRAM), {u"wallet"_s, u"--dir"_s, wallet, u"update"_s, u"--allow-http"_s});
    QByteArray out;
    // The condition is evaluated again and again while events are processed. Output may arrive in
    // pieces, so each read is added to what came before. A program that kept its output back until
    // the end would run into the timeout, as the unanswered request holds it.
    QTRY_VERIFY_WITH_TIMEOUT((out += process.readAllStandardOutput()).contains("pass.demo.ticket/1: not modified\n"),
                             20000);
    QVERIFY(held);
    QCOMPARE(process.state(), QProcess::Running);
    TestHttpServer::reply(held, "410 Gone");
    // The signal may have come already, and wait() looks only for a new one, so the recorded
    // signals are checked first.
    QVERIFY(!finished.isEmpty() || finished.wait(20000));
    // One failed pass is enough for exit code 1, although the other was in order.
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.startsWith(u"ticova: pass.demo.ticket/2: "_s) && err.contains(u"410"_s), qPrintable(err));
}

// The issuer's change message for each change; identical versions print nothing.
void tst_ToolUpdate::diff()
{
    QTemporaryDir dir;
    const QString before = dir.filePath(u"before.pkpass"_s);
    const QString after = dir.filePath(u"after.pkpass"_s);
    // The .invalid domain is reserved and never resolves, so diff has to manage with the two files
    // alone.
    QVERIFY(writeFile(before, ticket("https://example.invalid/", "B12")));
    QVERIFY(writeFile(after, ticket("https://example.invalid/", "C3")));
    // The ticket brings no German text, so the issuer's message appears as it was written even
    // though German is asked for.
    const ToolRun run = runTicova({u"diff"_s, before, after, u"--language"_s, u"de"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.outText(), u"Gate changed to C3.\n"_s);

    const ToolRun same = runTicova({u"diff"_s, before, before});
    // Unlike the usual Unix diff, the exit code is 0 with or without differences; only the output
    // tells them apart.
    QCOMPARE(same.exitCode, 0);
    QCOMPARE(same.outText(), QString());
}

void tst_ToolUpdate::diffOfTwoPasses()
{
    QTemporaryDir dir;
    const QString one = dir.filePath(u"one.pkpass"_s);
    const QString other = dir.filePath(u"other.pkpass"_s);
    QVERIFY(writeFile(one, ticket("https://example.invalid/", "B12")));
    // Only the serial number differs, "8" against the default "7". The gate is the same, so the
    // refusal rests on identity and not on content.
    QVERIFY(writeFile(other, ticket("https://example.invalid/", "B12", "8")));
    const ToolRun run = runTicova({u"diff"_s, one, other});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errText().count(u'\n'), 1);
}

QTEST_GUILESS_MAIN(tst_ToolUpdate)
#include "tst_tool_update.moc"
