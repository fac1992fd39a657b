// SPDX-License-Identifier: MIT
// ticova update and ticova diff, run as a user runs them, against a web server on 127.0.0.1.
#include "testhttpserver.h"
#include "testzip.h"
#include "toolrun.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray ticket(const QByteArray &webServiceUrl, const QByteArray &gate, const QByteArray &serial = "7")
{
    return passPackage("{\"passTypeIdentifier\": \"pass.demo.ticket\", \"serialNumber\": \"" + serial
                       + "\", \"authenticationToken\": \"0123456789abcdef\", \"webServiceURL\": \"" + webServiceUrl
                       + "\", \"eventTicket\": {\"primaryFields\": [{\"key\": \"gate\", \"label\": \"Gate\", "
                         "\"value\": \""
                       + gate + "\", \"changeMessage\": \"Gate changed to %@.\"}]}}");
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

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
    void diff();
    void diffOfTwoPasses();
};

void tst_ToolUpdate::update_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("written");
    QTest::newRow("updated") << "200 OK"_ba << 0
                             << u"Updated: wrote %1\nGate changed to C3.\nLast-Modified: 1797496200\n"_s << true;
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

    TestHttpServer server;
    const QByteArray newVersion = ticket(server.origin(), "C3");
    server.setHandler([&](QTcpSocket *socket, const QByteArray &) {
        TestHttpServer::reply(socket, status, "Last-Modified: 1797496200\r\n"_ba,
                              status.startsWith("200") ? newVersion : QByteArray());
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ticket.pkpass"_s);
    const QByteArray oldVersion = ticket(server.origin(), "B12");
    QVERIFY(writeFile(path, oldVersion));

    const ToolRun run
        = runTicova({u"update"_s, path, u"-o"_s, path, u"--allow-http"_s, u"--if-modified-since"_s, u"1797490000"_s});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(TestHttpServer::header(server.requests().value(0), "If-Modified-Since"), "1797490000"_ba);
    QCOMPARE(readFile(path), written ? newVersion : oldVersion);
    if (exitCode == 0) {
        QCOMPARE(run.outText(), out.contains(u"%1"_s) ? out.arg(path) : out);
    } else {
        QCOMPARE(run.outText(), QString());
        QCOMPARE(run.errText().count(u'\n'), 1);
        QVERIFY(run.errText().contains(u"410"_s));
        QVERIFY(!run.errText().contains(u"0123456789abcdef"_s));
    }
}

void tst_ToolUpdate::usageErrors_data()
{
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

// The issuer's change message for each change; identical versions print nothing.
void tst_ToolUpdate::diff()
{
    QTemporaryDir dir;
    const QString before = dir.filePath(u"before.pkpass"_s);
    const QString after = dir.filePath(u"after.pkpass"_s);
    QVERIFY(writeFile(before, ticket("https://example.invalid/", "B12")));
    QVERIFY(writeFile(after, ticket("https://example.invalid/", "C3")));
    const ToolRun run = runTicova({u"diff"_s, before, after, u"--language"_s, u"de"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.outText(), u"Gate changed to C3.\n"_s);

    const ToolRun same = runTicova({u"diff"_s, before, before});
    QCOMPARE(same.exitCode, 0);
    QCOMPARE(same.outText(), QString());
}

void tst_ToolUpdate::diffOfTwoPasses()
{
    QTemporaryDir dir;
    const QString one = dir.filePath(u"one.pkpass"_s);
    const QString other = dir.filePath(u"other.pkpass"_s);
    QVERIFY(writeFile(one, ticket("https://example.invalid/", "B12")));
    QVERIFY(writeFile(other, ticket("https://example.invalid/", "B12", "8")));
    const ToolRun run = runTicova({u"diff"_s, one, other});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errText().count(u'\n'), 1);
}

QTEST_GUILESS_MAIN(tst_ToolUpdate)
#include "tst_tool_update.moc"
