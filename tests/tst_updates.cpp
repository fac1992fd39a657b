// SPDX-License-Identifier: MIT
#include "testhttpserver.h"
#include "testsigning.h"
#include "testzip.h"

#include <Ticova/pass.h>
#include <Ticova/passupdater.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTest>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

#include <sys/socket.h>

using namespace Qt::Literals::StringLiterals;
using Ticova::PassUpdate;
using Ticova::PassUpdater;

namespace {

// Runs a PassUpdater against a small HTTP server in the same process and checks the PassUpdate it
// reports. A typical test installs a handler that answers the request, loads a pass whose web
// service address is that server, sets the updater's limits and lets runUpdate() spin the event
// loop until the outcome arrives. Client and server share that loop, so a handler must not block.
// Log messages are collected in a list shared by all tests, which init() empties and cleanup()
// searches for the token below.
const QString token = u"Tok3n-that-must-stay-secret"_s;
const QString typeId = u"pass.demo.ticket"_s;
// The blank makes the serial number need percent-encoding in a URL: "A 1" must be requested as
// "A%201".
const QString serial = u"A 1"_s;
// The cap of the size test, and how much its server offers.
constexpr qint64 cap = 64 * 1024;
// 268,435,456 bytes, 4096 times the cap of 65,536, so a client that reads on to the end stands out
// clearly from one that stops.
constexpr qint64 offered = qint64(256) * 1024 * 1024;

// Makes a package whose identity is the type and serial number and whose version shows in the gate
// value: the tests load "B12" and serve "C7". An empty address or token leaves its key out
// altogether instead of writing an empty string, which is how notUpdatable() gets passes that lack
// one of them.
QByteArray package(const QString &webServiceUrl, const QString &gate, const QString &serialNumber = serial,
                   const QString &authenticationToken = token)
{
    const QJsonObject gateField{
        {u"key"_s,   u"gate"_s},
        {u"label"_s, u"Gate"_s},
        {u"value"_s, gate     },
    };
    QJsonObject json{
        {u"formatVersion"_s,      1                                                         },
        {u"passTypeIdentifier"_s, typeId                                                    },
        {u"serialNumber"_s,       serialNumber                                              },
        {u"eventTicket"_s,        QJsonObject{{u"primaryFields"_s, QJsonArray{gateField}}}},
    };
    if (!webServiceUrl.isEmpty())
        json.insert(u"webServiceURL"_s, webServiceUrl);
    if (!authenticationToken.isEmpty())
        json.insert(u"authenticationToken"_s, authenticationToken);
    return passPackage(QJsonDocument(json).toJson());
}

// The caller owns the pass, and it must outlive the call of update() that is given a reference to
// it.
std::unique_ptr<Ticova::Pass> passAt(const QByteArray &webServiceUrl)
{
    return std::unique_ptr<Ticova::Pass>(Ticova::Pass::fromData(package(QString::fromLatin1(webServiceUrl), u"B12"_s)));
}

// Runs one update and returns its outcome; the spy's wait only bounds a test that hangs.
PassUpdate runUpdate(PassUpdater &updater, const Ticova::Pass &pass, const QByteArray &lastModified = {})
{
    // The spy has to be connected before update() is called, or an early signal would be lost.
    QSignalSpy finished(&updater, &PassUpdater::finished);
    updater.update(pass, lastModified);
    // wait() only notices a signal emitted after it is called, so one that has already arrived
    // must be looked for first; otherwise the test would sit out the full 20 seconds. On a
    // time-out a default-constructed PassUpdate goes back, and the caller's comparisons have to
    // catch it.
    if (finished.isEmpty() && !finished.wait(20000))
        return {};
    return finished.constFirst().constFirst().value<PassUpdate>();
}

// Everything the library wrote to the log while a test ran.
QStringList logged;
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged.append(message);
}

// Holds the certificates and the two ends' configurations together. The test server is given a
// pointer to serverConfiguration, so the struct is kept alive for as long as the server.
struct TlsSetup
{
    TestIdentity authority;
    TestIdentity server;
    QSslConfiguration serverConfiguration;
    //! A client configuration that trusts the authority.
    QSslConfiguration trusting;
};

TlsSetup makeTls()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    TlsSetup tls;
    // The authority comes first because it signs the server's certificate. Both are valid from a
    // day ago to a day ahead, so they cannot expire however long the tests stay in use.
    tls.authority = issueIdentity({u"Test CA"_s, {}, {}, {}}, nullptr, true, now.addDays(-1), now.addDays(1));
    tls.server = issueIdentity({u"127.0.0.1"_s, {}, {}, {}}, &tls.authority, false, now.addDays(-1), now.addDays(1),
                               {}, "IP:127.0.0.1,DNS:localhost");
    tls.serverConfiguration = QSslConfiguration::defaultConfiguration();
    tls.serverConfiguration.setLocalCertificate(QSslCertificate(tls.server.pem()));
    tls.serverConfiguration.setPrivateKey(QSslKey(tls.server.keyPem(), QSsl::Ec));
    // The server asks for no client certificate; the client identifies itself by the token alone.
    tls.serverConfiguration.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.trusting = QSslConfiguration::defaultConfiguration();
    // This replaces the list of authorities, so a client with this configuration accepts the test
    // authority and none of the system's.
    tls.trusting.setCaCertificates({QSslCertificate(tls.authority.pem())});
    return tls;
}

}

// Qt Test runs init() and cleanup() around every test function and each of its data rows, so the
// log check covers each row separately. A function named with _data fills the table for the test
// of the same name.
class tst_Updates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void answers_data();
    void answers();
    void conditionalRequest_data();
    void conditionalRequest();
    void requestPathIsTheUpdateUrl();
    void stallingServerTimesOut();
    void faultyServers_data();
    void faultyServers();
    void tooLarge_data();
    void tooLarge();
    void redirects_data();
    void redirects();
    void untrustedCertificate();
    void unverifiedVersionRefused();
    void notUpdatable_data();
    void notUpdatable();
    void callersManagerIsUsed();
};

// The list is emptied before the handler goes in, so that messages of an earlier row are not held
// against this one.
void tst_Updates::init()
{
    logged.clear();
    qInstallMessageHandler(recordMessage);
}

// No answer, good or bad, may put the token into the log.
void tst_Updates::cleanup()
{
    // The default handler goes back first, because a failing QVERIFY2 leaves the function at once
    // and would otherwise keep recordMessage() installed.
    qInstallMessageHandler(nullptr);
    for (const QString &message : std::as_const(logged))
        QVERIFY2(!message.contains(token), qPrintable(message));
}

void tst_Updates::answers_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<PassUpdate::Status>("expected");

    QTest::newRow("200 with a new version") << "200 OK"_ba << package({}, u"C7"_s) << PassUpdate::Updated;
    QTest::newRow("401") << "401 Unauthorized"_ba << QByteArray() << PassUpdate::Unauthorized;
    QTest::newRow("404") << "404 Not Found"_ba << "nothing here"_ba << PassUpdate::Gone;
    QTest::newRow("410") << "410 Gone"_ba << QByteArray() << PassUpdate::Gone;
    QTest::newRow("500") << "500 Internal Server Error"_ba << "oops"_ba << PassUpdate::ServerError;
    // The type is the same and only the serial number differs, "B 2" instead of "A 1"; that is
    // enough to make it another pass.
    QTest::newRow("another pass") << "200 OK"_ba << package({}, u"C7"_s, u"B 2"_s) << PassUpdate::DifferentPass;
    // A maintenance page sent with status 200 must not pass for a new version: the body decides,
    // not the status alone.
    QTest::newRow("not a ZIP") << "200 OK"_ba << "<html>Maintenance</html>"_ba << PassUpdate::NotAPass;
}

// The request carries the token as Wallet sends it; only the same pass counts as an update.
void tst_Updates::answers()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(PassUpdate::Status, expected);

    TestHttpServer server;
    // The Last-Modified header goes out with the errors too. The handler refers to locals of this
    // function, which is sound because runUpdate() returns only after the answer or its time
    // limit.
    server.setHandler([&](QTcpSocket *socket, const QByteArray &) {
        TestHttpServer::reply(socket, status, "Last-Modified: Tue, 15 Dec 2026 10:00:00 GMT\r\n"_ba, body);
    });
    const auto pass = passAt(server.origin());
    PassUpdater updater;
    updater.setPlainHttpAllowed(true);
    const PassUpdate update = runUpdate(updater, *pass);

    QCOMPARE(update.status(), expected);
    // The first three characters of the status line are the code: "404 Not Found" gives 404. The
    // outcome keeps it even where two codes share one status, as 404 and 410 do.
    QCOMPARE(update.httpStatus(), status.left(3).toInt());
    // Exactly one request: an error answer must not set off a retry.
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(TestHttpServer::header(server.requests().constFirst(), "Authorization"), "ApplePass " + token.toLatin1());
    QCOMPARE(update.isUpdated(), expected == PassUpdate::Updated);
    QVERIFY(!update.errorString().contains(token));
    // An update carries the server's bytes unchanged, the loaded pass and the date, and no error
    // text; every other outcome carries an error text but neither bytes nor pass.
    if (update.isUpdated()) {
        QCOMPARE(update.data(), body);
        QCOMPARE(update.pass()->field(u"gate"_s).valueDisplayString(), u"C7"_s);
        QCOMPARE(update.lastModified(), "Tue, 15 Dec 2026 10:00:00 GMT"_ba);
        QVERIFY(update.errorString().isEmpty());
    } else {
        QVERIFY(update.data().isEmpty());
        QVERIFY(!update.pass());
        QVERIFY(!update.errorString().isEmpty());
    }
}

void tst_Updates::conditionalRequest_data()
{
    QTest::addColumn<QByteArray>("lastModified");
    // The second row is not an HTTP date at all, so a client that parsed and rewrote the value
    // would fail on one of the two.
    QTest::newRow("HTTP date") << "Wed, 16 Dec 2026 08:30:00 GMT"_ba;
    QTest::newRow("epoch seconds") << "1797496200"_ba;
}

// Whatever form the server's Last-Modified has, it goes back unchanged, and 304 means no download.
void tst_Updates::conditionalRequest()
{
    QFETCH(QByteArray, lastModified);
    TestHttpServer server;
    server.setHandler([&](QTcpSocket *socket, const QByteArray &request) {
        // Only an exact match earns the 304. The first request has no such header and gets the
        // package; a value that was changed on the way would get the package again and fail the
        // test below.
        if (TestHttpServer::header(request, "If-Modified-Since") == lastModified)
            TestHttpServer::reply(socket, "304 Not Modified", "Last-Modified: " + lastModified + "\r\n");
        else
            TestHttpServer::reply(socket, "200 OK", "Last-Modified: " + lastModified + "\r\n", package({}, u"C7"_s));
    });
    const auto pass = passAt(server.origin());
    PassUpdater updater;
    updater.setPlainHttpAllowed(true);

    const PassUpdate first = runUpdate(updater, *pass);
    QCOMPARE(first.status(), PassUpdate::Updated);
    QCOMPARE(first.lastModified(), lastModified);
    // Without a stored value the header must be missing, since there is no earlier version to
    // compare with.
    QVERIFY(TestHttpServer::header(server.requests().at(0), "If-Modified-Since").isEmpty());

    // The value goes from the first outcome straight into the second request, as a caller that
    // stores it between updates would do.
    const PassUpdate second = runUpdate(updater, *pass, first.lastModified());
    QCOMPARE(second.status(), PassUpdate::NotModified);
    QCOMPARE(TestHttpServer::header(server.requests().at(1), "If-Modified-Since"), lastModified);
    // The value is reported after a 304 as well, so a caller may store what it gets each time
    // without losing it.
    QCOMPARE(second.lastModified(), lastModified);
    QVERIFY(second.data().isEmpty());
}

// A web service address with a path and a trailing slash gives the doubled separator Wallet sends.
void tst_Updates::requestPathIsTheUpdateUrl()
{
    TestHttpServer server;
    server.setHandler([](QTcpSocket *socket, const QByteArray &) { TestHttpServer::reply(socket, "404 Not Found"); });
    // The address ends in a slash and the path added to it begins with one: "/passes/" and
    // "/v1/passes/..." give "/passes//v1/passes/...". Tidying this into one slash would break the
    // comparison below.
    const auto pass = passAt(server.origin() + "/passes/");
    PassUpdater updater;
    updater.setPlainHttpAllowed(true);
    QCOMPARE(runUpdate(updater, *pass).status(), PassUpdate::Gone);

    QCOMPARE(TestHttpServer::target(server.requests().constFirst()),
             "/passes//v1/passes/pass.demo.ticket/A%201"_ba);
    // The path on the wire must also equal the one passUpdateUrl() offers to callers. Full
    // encoding keeps "%20", which a decoded path would turn back into a blank.
    QCOMPARE(TestHttpServer::target(server.requests().constFirst()), pass->passUpdateUrl().path(QUrl::FullyEncoded).toLatin1());
}

void tst_Updates::stallingServerTimesOut()
{
    TestHttpServer server;
    server.setHandler([](QTcpSocket *socket, const QByteArray &) {
        // Announces 5000 bytes, sends two and then falls silent with the connection open, so
        // neither an end nor an error ever arrives and only the updater's own timer can finish the
        // request.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nPK");
    });
    const auto pass = passAt(server.origin());
    PassUpdater updater;
    updater.setPlainHttpAllowed(true);
    updater.setTimeout(300);
    const PassUpdate update = runUpdate(updater, *pass);
    QCOMPARE(update.status(), PassUpdate::TimedOut);
    // The two bytes that did arrive are not handed out as data.
    QVERIFY(update.data().isEmpty());
}

void tst_Updates::faultyServers_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<PassUpdate::Status>("expected");
    // The text is used as a regular expression, so the "|" in the row with 10,000 headers accepts
    // either of two messages.
    QTest::addColumn<QString>("message");
    // The deadline of the whole request; the idle time-out is 300 ms. Faults that the idle
    // time-out must catch get a deadline well beyond it, so that a slow machine cannot let the
    // deadline come first.
    QTest::addColumn<int>("deadline");

    // A valid answer at one byte per 20 ms never trips the idle time-out; the deadline ends it.
    QTest::newRow("drips a byte at a time") << "drip"_ba << PassUpdate::TimedOut
                                            << u"the server did not finish its answer within 400 ms"_s << 400;
    // Qt drops headers it will not read without a word, and waits; the idle time-out names them.
    // Qt reports a reset and a close alike, or takes the close for the end of the answer.
    QTest::newRow("resets mid-body") << "reset"_ba << PassUpdate::NetworkError
                                     << u"the server broke off the connection after 100 of the 5000 bytes it announced"_s << 5000;
    QTest::newRow("closes mid-body") << "close"_ba << PassUpdate::NetworkError
                                     << u"the server broke off the connection after 100 of the 5000 bytes it announced"_s << 5000;
    // Qt 6.4 sometimes reads 10,000 headers after all, and then waits for the end of the answer.
    QTest::newRow("10,000 headers") << "many headers"_ba << PassUpdate::TimedOut
                                    << u"headers too many or too large|sent nothing more for 300 ms"_s << 5000;
    QTest::newRow("a 1 MB header") << "huge header"_ba << PassUpdate::TimedOut << u"headers too many or too large"_s << 5000;
    QTest::newRow("compressed answer") << "gzip"_ba << PassUpdate::NotAPass
                                       << u"the server encoded its answer as \"gzip\" although none was asked for"_s << 5000;
}

// Each fault ends in time, says what happened, and puts none of Qt's own warnings in the log.
void tst_Updates::faultyServers()
{
    QFETCH(QByteArray, fault);
    QFETCH(PassUpdate::Status, expected);
    QFETCH(QString, message);
    QFETCH(int, deadline);

    TestHttpServer server;
    // Made once before the handler, so that the drip knows its length and each fault that sends a
    // whole body sends a valid package.
    const QByteArray newVersion = package({}, u"C7"_s);
    server.setHandler([&](QTcpSocket *socket, const QByteArray &) {
        // 100 of 5000 bytes, the figures that the expected messages for the reset and the close
        // quote.
        const QByteArray partial = "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + QByteArray(100, 'x');
        if (fault == "drip") {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(newVersion.size()) + "\r\n\r\n");
            // The timer is a child of the socket and its slot is bound to it, so both end with the
            // connection.
            auto *timer = new QTimer(socket);
            // The lambda carries its own position in sent, which is why it is mutable. At one byte
            // per 20 ms the 400 ms deadline falls after about 20 bytes, and even the closing
            // record of a ZIP file takes 22, so the package cannot be complete by then.
            connect(timer, &QTimer::timeout, socket, [socket, timer, newVersion, sent = qsizetype(0)]() mutable {
                socket->write(newVersion.mid(sent++, 1));
                if (sent == newVersion.size())
                    timer->stop();
            });
            timer->start(20);
        } else if (fault == "reset") {
            socket->write(partial);
            // Once the client has what was sent, a close with a linger time of zero resets the connection.
            QTimer::singleShot(100, socket, [socket] {
                // The option has to be set while the descriptor is still open, so before abort().
                // The delay of 100 ms stays below the idle time-out of 300 ms, which would
                // otherwise end the request first.
                const linger reset{1, 0};
                ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                socket->abort();
            });
        } else if (fault == "close") {
            socket->write(partial);
            // Unlike abort(), this sends what is still waiting before it closes, so the client
            // gets its 100 bytes and then an orderly end.
            socket->disconnectFromHost();
        } else if (fault == "many headers") {
            QByteArray headers;
            for (int i = 0; i < 10000; ++i)
                headers += "X-Filler-" + QByteArray::number(i) + ": x\r\n";
            TestHttpServer::reply(socket, "200 OK", headers, newVersion, true);
        } else if (fault == "huge header") {
            TestHttpServer::reply(socket, "200 OK", "X-Filler: " + QByteArray(1024 * 1024, 'x') + "\r\n", newVersion, true);
        } else {
            // Reached for "gzip", and for any fault name the branches above don't list, so a new
            // row needs a branch of its own.
            TestHttpServer::reply(socket, "200 OK", "Content-Encoding: gzip\r\n", qCompress(newVersion));
        }
    });
    const auto pass = passAt(server.origin());
    PassUpdater updater;
    updater.setPlainHttpAllowed(true);
    updater.setTimeout(300);
    updater.setDeadline(deadline);
    const PassUpdate update = runUpdate(updater, *pass);

    QCOMPARE(update.status(), expected);
    QVERIFY2(update.errorString().contains(QRegularExpression(message)), qPrintable(update.errorString()));
    QVERIFY(update.data().isEmpty());
    // value(0) gives an empty array if no request came in, so the comparison fails instead of
    // reading past the end. Asking for "identity" is what makes an encoded answer a fault.
    QCOMPARE(TestHttpServer::header(server.requests().value(0), "Accept-Encoding"), "identity"_ba);
    for (const QString &line : std::as_const(logged))
        QVERIFY2(!line.contains(u"QIODevice"_s), qPrintable(line));
}

void tst_Updates::tooLarge_data()
{
    // With a length the client can refuse on the header alone; without one it has to count the
    // bytes as they come in.
    QTest::addColumn<bool>("declaresLength");
    QTest::newRow("length declared") << true;
    QTest::newRow("length unknown, body streams") << false;
}

// The server offers far more than the cap; the client hangs up long before it is all sent.
void tst_Updates::tooLarge()
{
    QFETCH(bool, declaresLength);
    // Both are declared before the server and so destroyed after it, because the slots of its
    // sockets write to them.
    qint64 sent = 0;
    bool hungUp = false;
    TestHttpServer server;
    server.setHandler([&](QTcpSocket *socket, const QByteArray &) {
        // Without a length the end of the body is marked by the closing of the connection, hence
        // the Connection header.
        socket->write("HTTP/1.1 200 OK\r\n"
                      + (declaresLength ? "Content-Length: " + QByteArray::number(offered) + "\r\n" : QByteArray())
                      + "Connection: close\r\n\r\n");
        const QByteArray chunk(64 * 1024, 'x');
        // Tops up the socket only while less than one chunk is waiting, so the 256 MiB never pile
        // up in memory and sent stays close to what has really left. It counts bytes handed to the
        // socket, not bytes the client has read.
        const auto more = [socket, chunk, &sent] {
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < chunk.size()
                && sent < offered) {
                sent += socket->write(chunk);
            }
        };
        // Each write that gets through asks for the next chunk, so the flow stops by itself once
        // the client no longer reads.
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        connect(socket, &QTcpSocket::disconnected, socket, [&hungUp] { hungUp = true; });
        more();
    });
    const auto pass = passAt(server.origin());
    PassUpdater updater;
    updater.setPlainHttpAllowed(true);
    updater.setMaximumSize(cap);
    const PassUpdate update = runUpdate(updater, *pass);

    QCOMPARE(update.status(), PassUpdate::TooLarge);
    QVERIFY(update.data().isEmpty());
    // The client reports its outcome before the server has noticed the closed connection, so the
    // event loop must run on for a while.
    QTRY_VERIFY_WITH_TIMEOUT(hungUp, 20000);
    // The limit is 67,108,864 bytes, far above the cap of 65,536, because the socket buffers on
    // both sides take in data the client never reads.
    QVERIFY2(sent < offered / 4, qPrintable(QString::number(sent)));
}

void tst_Updates::redirects_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<PassUpdate::Status>("expected");
    // "%1" stands for the server's port; "localhost" reaches the same server under another name.
    QTest::newRow("same host, HTTPS") << "https://127.0.0.1:%1/moved?"_ba << PassUpdate::Updated;
    QTest::newRow("another host") << "https://localhost:%1/moved?"_ba << PassUpdate::RedirectRefused;
    QTest::newRow("plain HTTP") << "http://127.0.0.1:%1/moved?"_ba << PassUpdate::RedirectRefused;
    // The target is not under /moved, so the server answers it with another redirect, and so on
    // without end.
    QTest::newRow("endless") << "https://127.0.0.1:%1/again?"_ba << PassUpdate::RedirectRefused;
}

void tst_Updates::redirects()
{
    QFETCH(QByteArray, location);
    QFETCH(PassUpdate::Status, expected);
    const TlsSetup tls = makeTls();
    TestHttpServer server(&tls.serverConfiguration);
    // The port is known only once the server exists, so the placeholder is filled in here and not
    // in the table.
    location.replace("%1", QByteArray::number(server.port()));
    // The number of requests so far is added after the "?", so successive targets differ and a
    // client cannot stop the endless case just by spotting a repeated address.
    server.setHandler([&](QTcpSocket *socket, const QByteArray &request) {
        if (TestHttpServer::target(request).startsWith("/moved"))
            TestHttpServer::reply(socket, "200 OK", {}, package({}, u"C7"_s));
        else
            TestHttpServer::reply(socket, "301 Moved Permanently",
                                  "Location: " + location + QByteArray::number(server.requests().size()) + "\r\n", {}, true);
    });
    const auto pass = passAt(server.origin("https"));
    PassUpdater updater;
    updater.setSslConfiguration(tls.trusting);
    const PassUpdate update = runUpdate(updater, *pass);

    QCOMPARE(update.status(), expected);
    // A refused redirect is not followed: the token goes nowhere else.
    const bool followed = std::any_of(server.requests().cbegin(), server.requests().cend(),
                                      [](const QByteArray &request) { return TestHttpServer::target(request).startsWith("/moved"); });
    // Checks the server's side as well: a client that reported a refusal but sent the request all
    // the same would be caught here.
    QCOMPARE(followed, expected == PassUpdate::Updated);
    QCOMPARE(update.errorString().isEmpty(), expected == PassUpdate::Updated);
}

// Here the updater keeps its default TLS configuration, which does not know the test authority.
// The handshake must fail, and the empty list of requests shows that the token was not sent before
// the certificate was checked.
void tst_Updates::untrustedCertificate()
{
    const TlsSetup tls = makeTls();
    TestHttpServer server(&tls.serverConfiguration);
    server.setHandler([](QTcpSocket *socket, const QByteArray &) {
        TestHttpServer::reply(socket, "200 OK", {}, package({}, u"C7"_s));
    });
    const auto pass = passAt(server.origin("https"));
    PassUpdater updater;
    const PassUpdate update = runUpdate(updater, *pass);
    QCOMPARE(update.status(), PassUpdate::NetworkError);
    QVERIFY(server.requests().isEmpty());
    // The reason of the handshake's failure, not only that it failed.
    QVERIFY2(update.errorString().startsWith(u"the secure connection failed: "_s), qPrintable(update.errorString()));
    QVERIFY2(update.errorString().contains(u"certificate"_s), qPrintable(update.errorString()));
}

// With trust anchors, an unsigned new version is refused although it is the same pass.
void tst_Updates::unverifiedVersionRefused()
{
    // Only the authority's certificate is needed, as trust anchor for the package; the server
    // itself speaks plain HTTP. The same answer without anchors counts as Updated in answers().
    const TlsSetup tls = makeTls();
    TestHttpServer server;
    server.setHandler([](QTcpSocket *socket, const QByteArray &) {
        TestHttpServer::reply(socket, "200 OK", {}, package({}, u"C7"_s));
    });
    const auto pass = passAt(server.origin());
    PassUpdater updater;
    updater.setPlainHttpAllowed(true);
    updater.setTrustAnchors({tls.authority.pem()});
    const PassUpdate update = runUpdate(updater, *pass);
    QCOMPARE(update.status(), PassUpdate::NotVerified);
    QVERIFY(!update.verification().isVerified());
    // The refused version is not handed out, so a caller cannot show it by overlooking the status.
    QVERIFY(!update.pass());
}

void tst_Updates::notUpdatable_data()
{
    QTest::addColumn<QString>("webServiceUrl");
    QTest::addColumn<QString>("authenticationToken");
    QTest::addColumn<bool>("plainHttpAllowed");
    // Each row breaks one condition and leaves the others met, so plain HTTP is allowed wherever
    // it is not the point of the row.
    QTest::newRow("no web service") << QString() << token << true;
    QTest::newRow("no token") << u"https://127.0.0.1:9/"_s << QString() << true;
    QTest::newRow("plain HTTP not allowed") << u"http://127.0.0.1:9/"_s << token << false;
    QTest::newRow("a local file") << u"file:///etc/"_s << token << true;
    // A line break would end the Authorization header and let the rest of the token pass as a
    // header of its own.
    QTest::newRow("token with a line break") << u"https://127.0.0.1:9/"_s << token + u"\r\nX-Evil: 1"_s << true;
}

void tst_Updates::notUpdatable()
{
    QFETCH(QString, webServiceUrl);
    QFETCH(QString, authenticationToken);
    QFETCH(bool, plainHttpAllowed);
    const std::unique_ptr<Ticova::Pass> pass(
        Ticova::Pass::fromData(package(webServiceUrl, u"B12"_s, serial, authenticationToken)));
    PassUpdater updater;
    updater.setPlainHttpAllowed(plainHttpAllowed);
    // Does the work of runUpdate() by hand, because the check between update() and the wait needs
    // the moment before the event loop runs.
    QSignalSpy finished(&updater, &PassUpdater::finished);
    updater.update(*pass);
    QVERIFY(finished.isEmpty()); // reported later, never from inside update()
    QVERIFY(finished.wait(5000));
    const PassUpdate update = finished.constFirst().constFirst().value<PassUpdate>();
    QCOMPARE(update.status(), PassUpdate::NotUpdatable);
    QCOMPARE(update.serialNumber(), serial);
    QVERIFY(!update.errorString().isEmpty());
    // This also covers the row with the line break, whose token begins with the usual one.
    QVERIFY(!update.errorString().contains(token));
}

void tst_Updates::callersManagerIsUsed()
{
    TestHttpServer server;
    server.setHandler([](QTcpSocket *socket, const QByteArray &) { TestHttpServer::reply(socket, "410 Gone"); });
    const auto pass = passAt(server.origin());
    // Declared before the updater and so destroyed after it, since the updater holds a pointer to
    // it.
    QNetworkAccessManager manager;
    PassUpdater updater(&manager);
    updater.setPlainHttpAllowed(true);
    QSignalSpy requests(&manager, &QNetworkAccessManager::finished);
    QCOMPARE(updater.networkAccessManager(), &manager);
    QCOMPARE(runUpdate(updater, *pass).status(), PassUpdate::Gone);
    // The manager's own signal shows that the request really went through it, which the getter
    // alone would not prove.
    QCOMPARE(requests.size(), 1);
}

// Starts a QCoreApplication without a user interface; its event loop drives the sockets, timers
// and spies.
QTEST_GUILESS_MAIN(tst_Updates)
#include "tst_updates.moc"
