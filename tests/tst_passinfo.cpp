// SPDX-License-Identifier: MIT
// The card module's PassInfo singleton in a real engine: the library's newer gadgets read from QML.
#include "testpass.h"
#include "testsigning.h"

#include <Ticova/pass.h>
#include <Ticova/verification.h>

#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// An event ticket whose semantics, relevance and newer keys all have something to read.
const QByteArray ticketJson
    = "{\"eventTicket\": {"
      "  \"primaryFields\": [{\"key\": \"act\", \"value\": \"Band\","
      "    \"semantics\": {\"eventName\": \"Encore\"}}],"
      "  \"additionalInfoFields\": [{\"key\": \"doors\", \"label\": \"Doors\", \"value\": \"19:00\"}]},"
      " \"semantics\": {\"eventName\": \"Night Concert\", \"venueName\": \"Kesselhaus\","
      "  \"performerNames\": [\"Mara\", \"The Lindqvists\"],"
      "  \"venueLocation\": {\"latitude\": 52.54, \"longitude\": 13.41},"
      "  \"seats\": [{\"seatSection\": \"B\", \"seatIdentifier\": \"B-7\", \"seatSectionColor\": \"#FFD700\"}],"
      "  \"passengerName\": {\"givenName\": \"Mara\", \"familyName\": \"Lindqvist\"},"
      "  \"totalPrice\": {\"amount\": \"49.90\", \"currencyCode\": \"EUR\"},"
      "  \"originalDepartureDate\": \"2026-05-22T07:40:00Z\","
      "  \"departureLocationTimeZone\": \"Europe/Berlin\","
      "  \"customTag\": {\"x\": 3}},"
      " \"relevantDates\": [{\"startDate\": \"2026-05-22T18:00:00+02:00\","
      "  \"endDate\": \"2026-05-22T23:00:00+02:00\"}],"
      " \"upcomingPassInformation\": [{\"identifier\": \"late\", \"name\": \"Late Show\","
      "  \"isActive\": true, \"semantics\": {\"venueName\": \"Hall 2\"},"
      "  \"images\": {\"headerImage\": {\"URLs\": [{\"URL\": \"https://example.com/h.png\","
      "   \"SHA256\": \""
    + QByteArray(64, 'a')
    + "\"}]}}}],"
      " \"bagPolicyURL\": \"https://example.com/bags\","
      " \"nfc\": {\"message\": \"N-1\"}}";

// The caller owns the pass. Pass::fromData() hands back a raw pointer, which is wrapped at once,
// and the result is null if the package does not load, so check it before use.
std::unique_ptr<Pass> ticket()
{
    return std::unique_ptr<Pass>(Pass::fromData(passPackage(ticketJson)));
}

}

// Each test builds its data in C++, hands it to a small QML object through required properties,
// and lets the bindings read the gadgets. The C++ side then reads the plain properties of that
// object and compares them, so a value has to survive both the gadget and the conversion to the
// declared QML type.
class TestPassInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test. The default locale is shared by the whole process, and a
    // time formatted as "09:40" must not follow the regional settings of the machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // One QML document reads semantics, details and relevance of the same pass. A renamed or
    // missing gadget property shows up as an empty, zero or false value in the comparisons below,
    // so no expected value is one of those defaults.
    void readsGadgetsAndLists()
    {
        // Declared before the engine and the QML object, and therefore destroyed after them: the
        // bindings hold a plain pointer to the pass and must not outlive it.
        const auto pass = ticket();
        QVERIFY(pass);
        QQmlEngine engine;
        // Without this path the engine cannot resolve the org.lumbra.pkpass imports, and the
        // component never becomes ready.
        engine.addImportPath(QStringLiteral(TICOVA_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        // The three var properties keep the gadgets, and the typed ones below read through them.
        // Declared types do part of the work: the amount, text in the JSON, has to convert to a
        // real, and the link to a url. The URL given last serves as the document's name in error
        // messages.
        component.setData(
            "import QtQml\n"
            "import org.lumbra.pkpass\n"
            "import org.lumbra.pkpass.ui\n"
            "QtObject {\n"
            "    required property Pass pass\n"
            "    readonly property var tags: PassInfo.semantics(pass)\n"
            "    readonly property var details: PassInfo.details(pass)\n"
            "    readonly property var relevance: PassInfo.relevance(pass)\n"
            "    property string eventName: PassInfo.semantics(pass).eventName\n"
            "    property string performer: tags.performerNames[1]\n"
            "    property int seatCount: tags.seats.length\n"
            "    property string seatIdentifier: tags.seats[0].seatIdentifier\n"
            "    property var sectionColor: tags.seats[0].seatSectionColor\n"
            "    property real latitude: tags.venueLocation.latitude\n"
            "    property string passenger: tags.passengerName.fullName\n"
            "    property real price: tags.totalPrice.amount\n"
            "    property int custom: tags.raw(\"customTag\").x\n"
            "    property string departure: PassInfo.formatTime(tags.originalDepartureDate, "
            "tags.departureLocationTimeZone)\n"
            "    property string fieldEvent: PassInfo.fieldSemantics(pass.primaryFields[0]).eventName\n"
            "    property int windowCount: relevance.windows.length\n"
            "    property bool relevantAtNine: relevance.isRelevantAt(new Date(Date.UTC(2026, 4, 22, 19, 0)))\n"
            "    property string infoLabel: details.additionalInfoFields[0].label\n"
            "    property string upcomingVenue: details.upcomingPassInformation[0].semantics.venueName\n"
            "    property string upcomingDigest: details.upcomingPassInformation[0].images[0].sha256\n"
            "    property url bagPolicy: details.links.bagPolicyURL\n"
            "    property string nfc: details.hasNfc ? details.nfcMessage : \"\"\n"
            "}\n",
            QUrl(u"file:///passinfo.qml"_s));
        // Import and syntax errors surface here, with the engine's own text as the failure
        // message.
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // Required properties must have their value when the object is created, otherwise creation
        // fails and returns null. The pass goes in as a QObject pointer, which QML converts to the
        // declared Pass type.
        const std::unique_ptr<QObject> object(component.createWithInitialProperties({
            {u"pass"_s, QVariant::fromValue<QObject *>(pass.get())}
        }));
        QVERIFY2(object, qPrintable(component.errorString()));

        // This is the event name of the pass itself; the primary field carries another one,
        // "Encore", so mixing up the two sources is noticed.
        QCOMPARE(object->property("eventName").toString(), u"Night Concert"_s);
        QCOMPARE(object->property("performer").toString(), u"The Lindqvists"_s);
        QCOMPARE(object->property("seatCount").toInt(), 1);
        QCOMPARE(object->property("seatIdentifier").toString(), u"B-7"_s);
        // The tag is the text "#FFD700": FF is 255, D7 is 215 and 00 is 0.
        QCOMPARE(object->property("sectionColor").value<QColor>(), QColor(255, 215, 0));
        QCOMPARE(object->property("latitude").toDouble(), 52.54);
        // The JSON has no full name. It is put together from givenName and familyName, with a
        // space between them.
        QCOMPARE(object->property("passenger").toString(), u"Mara Lindqvist"_s);
        QCOMPARE(object->property("price").toDouble(), 49.9);
        // The key customTag is read through raw(), which gives access to the JSON value by its
        // key, so x can be read from the object inside.
        QCOMPARE(object->property("custom").toInt(), 3);
        // The departure is 07:40 UTC on 22 May. Berlin is on summer time then, two hours ahead,
        // which makes 09:40; without the time zone tag the result would differ.
        QCOMPARE(object->property("departure").toString(), u"09:40"_s);
        QCOMPARE(object->property("fieldEvent").toString(), u"Encore"_s);
        QCOMPARE(object->property("windowCount").toInt(), 1);
        // The window runs from 18:00 to 23:00 at +02:00, that is 16:00 to 21:00 UTC. JavaScript
        // counts months from 0, so month 4 is May, and 19:00 UTC, nine in the evening in Berlin,
        // lies inside.
        QVERIFY(object->property("relevantAtNine").toBool());
        QCOMPARE(object->property("infoLabel").toString(), u"Doors"_s);
        // The upcoming entry has semantics of its own: "Hall 2" must not be replaced by the venue
        // of the pass, "Kesselhaus".
        QCOMPARE(object->property("upcomingVenue").toString(), u"Hall 2"_s);
        // The headerImage object of the JSON is reached as the first element of a list, and its
        // digest keeps the 64 characters it was written with.
        QCOMPARE(object->property("upcomingDigest").toString(), QString(64, u'a'));
        QCOMPARE(object->property("bagPolicy").toUrl(), QUrl(u"https://example.com/bags"_s));
        QCOMPARE(object->property("nfc").toString(), u"N-1"_s);
    }

    // A verification the application hands to QML reads its status in words and its signer.
    void readsVerification()
    {
        // One instant serves for both certificates and the signature, so their times cannot drift
        // apart while the test runs.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The root has no issuer, hence the null pointer. Its certificate is later passed to
        // verify() as the one to chain up to.
        const TestIdentity root = issueIdentity({u"Test Root"_s, {}, {}, u"Ticova Tests"_s}, nullptr, true,
                                                now.addYears(-1), now.addYears(1));
        // The signer's subject repeats the pass type and team identifiers of the pass.json below.
        // Change one side alone and teamMatches no longer holds.
        const TestIdentity signer
            = issueIdentity({u"Pass Type ID: pass.com.example.ticket"_s, u"pass.com.example.ticket"_s, u"TEAM123456"_s,
                             u"Example Events Ltd"_s},
                            &root, false, now.addYears(-1), now.addYears(1));
        const QList<std::pair<QString, QByteArray>> files{
            {u"pass.json"_s,
             "{\"passTypeIdentifier\": \"pass.com.example.ticket\", \"teamIdentifier\": "
             "\"TEAM123456\", \"serialNumber\": \"7\", \"eventTicket\": {}}"},
        };
        // The manifest is computed from the same list that fills the package, so the digests fit
        // the files. The signature stays empty at first because it covers the manifest and can be
        // made only once that exists.
        TestPackage package{files, TestPackage::manifestOf(files), {}};
        package.signature = signDetached(package.manifest, signer, {}, now.addSecs(-60));
        // The result is a value of its own, so clearing the signature of the package afterwards
        // does not change it.
        const Verification verified = Verification::verify(package.data(), {root.der()});
        QCOMPARE(verified.status(), Verification::Verified);
        package.signature = QByteArray();
        // The same files, manifest and root as before; the missing signature is the single
        // difference between the two results.
        const Verification unsigned_ = Verification::verify(package.data(), {root.der()});

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TICOVA_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        // The organization is read behind hasSigner, the way an application would do it. For the
        // unsigned package the document asks for hasSigner and leaves the signer alone.
        component.setData("import QtQml\n"
                          "import org.lumbra.pkpass.ui\n"
                          "QtObject {\n"
                          "    required property var good\n"
                          "    required property var bad\n"
                          "    property string goodText: good.statusText\n"
                          "    property string organization: good.hasSigner ? good.signer.organization : \"\"\n"
                          "    property bool teamMatches: good.signer.teamIdentifierMatches\n"
                          "    property var signedAt: good.signer.signingTime\n"
                          "    property string badText: bad.statusText\n"
                          "    property bool badHasSigner: bad.hasSigner\n"
                          "}\n",
                          QUrl(u"file:///verification.qml"_s));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // Verification is a value type, so it travels in a QVariant by value, unlike the pass
        // above, which goes in as an object pointer.
        const std::unique_ptr<QObject> object(component.createWithInitialProperties({
            {u"good"_s, QVariant::fromValue(verified) },
            {u"bad"_s,  QVariant::fromValue(unsigned_)},
        }));
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("goodText").toString(), u"Verified"_s);
        QCOMPARE(object->property("organization").toString(), u"Example Events Ltd"_s);
        QVERIFY(object->property("teamMatches").toBool());
        // The exact signing time is not compared; it is enough that the time set at signing, a
        // minute before now, arrives as a valid date.
        QVERIFY(object->property("signedAt").toDateTime().isValid());
        QCOMPARE(object->property("badText").toString(), u"Unsigned"_s);
        QVERIFY(!object->property("badHasSigner").toBool());
    }
};

// Supplies main() with an application object for the engine. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestPassInfo)
#include "tst_passinfo.moc"
