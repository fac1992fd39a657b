// SPDX-License-Identifier: MIT
// The card module's PassInfo singleton in a real engine: the library's newer gadgets read from QML.
#include "testpass.h"

#include <Ticova/pass.h>

#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// An event ticket whose semantics, relevance and newer keys all have something to read.
const QByteArray ticketJson = "{\"eventTicket\": {"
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
                              "   \"SHA256\": \"" + QByteArray(64, 'a') + "\"}]}}}],"
                              " \"bagPolicyURL\": \"https://example.com/bags\","
                              " \"nfc\": {\"message\": \"N-1\"}}";

std::unique_ptr<Pass> ticket()
{
    return std::unique_ptr<Pass>(Pass::fromData(passPackage(ticketJson)));
}

}

class TestPassInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void readsGadgetsAndLists()
    {
        const auto pass = ticket();
        QVERIFY(pass);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TICOVA_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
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
            "    property string departure: PassInfo.formatTime(tags.originalDepartureDate, tags.departureLocationTimeZone)\n"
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
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        const std::unique_ptr<QObject> object(component.createWithInitialProperties({
            {u"pass"_s, QVariant::fromValue<QObject *>(pass.get())}
        }));
        QVERIFY2(object, qPrintable(component.errorString()));

        QCOMPARE(object->property("eventName").toString(), u"Night Concert"_s);
        QCOMPARE(object->property("performer").toString(), u"The Lindqvists"_s);
        QCOMPARE(object->property("seatCount").toInt(), 1);
        QCOMPARE(object->property("seatIdentifier").toString(), u"B-7"_s);
        QCOMPARE(object->property("sectionColor").value<QColor>(), QColor(255, 215, 0));
        QCOMPARE(object->property("latitude").toDouble(), 52.54);
        QCOMPARE(object->property("passenger").toString(), u"Mara Lindqvist"_s);
        QCOMPARE(object->property("price").toDouble(), 49.9);
        QCOMPARE(object->property("custom").toInt(), 3);
        QCOMPARE(object->property("departure").toString(), u"09:40"_s);
        QCOMPARE(object->property("fieldEvent").toString(), u"Encore"_s);
        QCOMPARE(object->property("windowCount").toInt(), 1);
        QVERIFY(object->property("relevantAtNine").toBool());
        QCOMPARE(object->property("infoLabel").toString(), u"Doors"_s);
        QCOMPARE(object->property("upcomingVenue").toString(), u"Hall 2"_s);
        QCOMPARE(object->property("upcomingDigest").toString(), QString(64, u'a'));
        QCOMPARE(object->property("bagPolicy").toUrl(), QUrl(u"https://example.com/bags"_s));
        QCOMPARE(object->property("nfc").toString(), u"N-1"_s);
    }
};

QTEST_MAIN(TestPassInfo)
#include "tst_passinfo.moc"
