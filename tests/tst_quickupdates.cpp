// SPDX-License-Identifier: MIT
// The card module's WalletUpdater, used from QML against an issuer that the test runs on 127.0.0.1.
#include "testhttpserver.h"
#include "testzip.h"

#include <Ticova/wallet.h>

#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both versions of the pass in these tests come from here. The type identifier and serial number
// are fixed, so two calls with different gates describe one pass whose gate field changed. Both
// arguments are spliced into the JSON unescaped, so neither may contain a quote or a backslash.
QByteArray ticket(const QByteArray &origin, const QByteArray &gate)
{
    return passPackage("{\"formatVersion\": 1, \"passTypeIdentifier\": \"pass.demo.qml\", \"serialNumber\": \"7\", "
                       "\"authenticationToken\": \"0123456789abcdef\", \"webServiceURL\": \""
                       + origin
                       + "/ws\", \"eventTicket\": {\"primaryFields\": [{\"key\": \"gate\", \"label\": \"Gate\", "
                         "\"value\": \""
                       + gate + "\", \"changeMessage\": \"Now at gate %@\"}]}}");
}

// What an application binds to: the progress, and each result's status and change messages.
const QByteArray updaterQml = "import QtQml\n"
                              "import org.lumbra.pkpass.ui\n"
                              "WalletUpdater {\n"
                              "    property var messages: results.length > 0\n"
                              "        ? results[0].notices.map(function (notice) { return notice.message }) : []\n"
                              "    property string firstStatus: results.length > 0 ? results[0].statusName : \"\"\n"
                              "    property bool firstUpdated: results.length > 0 && results[0].updated\n"
                              "}\n";

}

// QTest runs each private slot as a separate test. Each one builds its own server, wallet
// directory and engine, so neither depends on the other having run.
class TestQuickUpdates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void updatesFromQml()
    {
        TestHttpServer server;
        // Every request gets the same answer, whatever it asks for. The extra header line has to
        // bring its own line ending.
        server.setHandler([&](QTcpSocket *socket, const QByteArray &) {
            TestHttpServer::reply(socket, "200 OK", "Last-Modified: 1797496200\r\n", ticket(server.origin(), "C7"));
        });
        QTemporaryDir dir;
        Ticova::Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        // The stored pass starts at gate B12 while the server hands out C7, and that difference is
        // what the change message reports.
        QCOMPARE(wallet.importData(ticket(server.origin(), "B12")).size(), 1);

        QQmlEngine engine;
        // The import path has to be set before setData(), which resolves the imports of the QML
        // text.
        engine.addImportPath(QStringLiteral(TICOVA_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        component.setData(updaterQml, QUrl(u"updater.qml"_s));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // Declared after the wallet and the engine, the updater is destroyed before both, so the
        // wallet pointer it is given stays valid for its whole life.
        const std::unique_ptr<QObject> updater(component.createWithInitialProperties({
            {u"wallet"_s,           QVariant::fromValue(&wallet)},
            {u"plainHttpAllowed"_s, true                        },
        }));
        QVERIFY(updater);
        // Both spies must exist before start(), as they record only what is emitted after their
        // construction.
        QSignalSpy requests(engine.networkAccessManager(), &QNetworkAccessManager::finished);
        // The updater's type is known only to QML, so the signal is named as a string and looked
        // up at run time.
        QSignalSpy passFinished(updater.get(), SIGNAL(passFinished(QVariantMap)));

        bool started = false;
        QVERIFY(QMetaObject::invokeMethod(updater.get(), "start", Q_RETURN_ARG(bool, started)));
        QVERIFY(started);
        // These three checks belong before the wait below, which runs the event loop and lets the
        // update progress.
        QVERIFY(updater->property("running").toBool());
        QCOMPARE(updater->property("total").toInt(), 1);
        QCOMPARE(updater->property("done").toInt(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!updater->property("running").toBool(), 20000);

        QCOMPARE(updater->property("done").toInt(), 1);
        QCOMPARE(updater->property("progress").toReal(), 1.0);
        QCOMPARE(updater->property("firstStatus").toString(), u"Updated"_s);
        QVERIFY(updater->property("firstUpdated").toBool());
        // The %@ in changeMessage is replaced by the field's new value, so B12 becoming C7 yields
        // "Now at gate C7".
        QCOMPARE(updater->property("messages").toStringList(), QStringList{u"Now at gate C7"_s});
        QCOMPARE(passFinished.size(), 1);
        // Through the engine's own manager, as the rest of the application's requests go.
        QCOMPARE(requests.size(), 1);
        // The Last-Modified value is kept as the text the server sent, even though it is not in
        // HTTP date form.
        QCOMPARE(wallet.entry(u"pass.demo.qml"_s, u"7"_s).lastModified, u"1797496200"_s);
    }

    // An extra authority that cannot be read stops the run before it asks anyone.
    void unreadableAuthorityIsAnError()
    {
        TestHttpServer server;
        QTemporaryDir dir;
        Ticova::Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        wallet.importData(ticket(server.origin(), "B12"));

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TICOVA_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        component.setData(updaterQml, QUrl(u"updater.qml"_s));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The directory exists but nothing creates this file in it.
        const QString missing = dir.filePath(u"missing.pem"_s);
        const std::unique_ptr<QObject> updater(component.createWithInitialProperties({
            {u"wallet"_s,            QVariant::fromValue(&wallet)                               },
            {u"tlsCaCertificates"_s, QVariant::fromValue(QList<QUrl>{QUrl::fromLocalFile(missing)})},
        }));
        QVERIFY(updater);
        // Starts as true, so the false expected below can only have been written by start().
        bool started = true;
        QVERIFY(QMetaObject::invokeMethod(updater.get(), "start", Q_RETURN_ARG(bool, started)));
        QVERIFY(!started);
        QVERIFY(!updater->property("running").toBool());
        QCOMPARE(updater->property("errorString").toString(), u"\"%1\" does not exist"_s.arg(missing));
        QVERIFY(server.requests().isEmpty());
    }
};

// Supplies main() with the application object that the event loop and networking need.
QTEST_MAIN(TestQuickUpdates)

#include "tst_quickupdates.moc"
