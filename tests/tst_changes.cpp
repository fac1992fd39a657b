// SPDX-License-Identifier: MIT
#include "testpass.h"
#include "testzip.h"

#include <Ticova/changenotice.h>
#include <Ticova/pass.h>

#include <QLocale>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using Ticova::ChangeNotice;

namespace {

// One version of the demo ticket: its primary fields, further top-level members, and files.
std::unique_ptr<Ticova::Pass> version(const QByteArray &fields, const QByteArray &members = {},
                                      const QList<TestZip::Entry> &files = {})
{
    // The root object stays open here: the "]}" after the fields closes just the array and
    // eventTicket, so that further members can follow before the final brace. Type identifier and
    // serial number are the same in every version built here, because between() is expected to
    // find nothing for two passes with different serial numbers.
    QByteArray json = "{\"formatVersion\": 1, \"passTypeIdentifier\": \"pass.demo.ticket\", \"serialNumber\": \"7\", "
                      "\"eventTicket\": {\"primaryFields\": ["
        + fields + "]}";
    // The comma comes with the members, since a trailing one would break the JSON. With "voided"
    // the text ends in "]}, "voided": true}".
    if (!members.isEmpty())
        json += ", " + members;
    json += '}';
    // The unique_ptr takes over the pass that fromData() returns. notices() checks it for null
    // before use.
    return std::unique_ptr<Ticova::Pass>(Ticova::Pass::fromData(passPackage(json, files)));
}

// Puts a catalogue where a pass keeps its translations: "de" gives the entry
// de.lproj/pass.strings.
TestZip::Entry strings(const char *language, const QByteArray &text)
{
    return TestZip::file(QString::fromLatin1(language) + u".lproj/pass.strings"_s, text);
}

// Both constants share key and label and differ in the value alone, so comparing them yields a
// single notice. Neither has a changeMessage, which leaves the wording to the library.
const QByteArray gateB12 = "{\"key\": \"gate\", \"label\": \"Gate\", \"value\": \"B12\"}";
const QByteArray gateB14 = "{\"key\": \"gate\", \"label\": \"Gate\", \"value\": \"B14\"}";

// "kind key: message", one per notice, so that a failure shows the whole list.
QStringList describe(const QList<ChangeNotice> &notices)
{
    // The order of the notices is kept, so an expected list fixes their sequence as well as their
    // texts. A notice about the pass as a whole has an empty key and reads "VoidedChanged : ...",
    // with a blank before the colon.
    QStringList lines;
    for (const ChangeNotice &notice : notices) {
        lines.append(QString::fromLatin1(QMetaEnum::fromType<ChangeNotice::Kind>().valueToKey(notice.kind())) + u' '
                     + notice.key() + u": "_s + notice.message());
    }
    return lines;
}

}

// Builds two versions of a pass in memory and checks what ChangeNotice::between() reports.
// notices() covers the kinds of change and their wording row by row; the other tests look at the
// single values, at lifetime and at access from QML.
class tst_Changes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row too, so a German row leaves no locale behind for the next one or
    // for the tests that set none.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void notices_data();
    void notices();
    void displayedValues();
    void noticesOutliveTheirPasses();
    void readableFromQml();
};

// Fields, members and files come in pairs, before and after; "expected" holds lines as describe()
// writes them. Empty after fields are a signal: notices() then builds a new version with the gate
// on the back.
void tst_Changes::notices_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("beforeFields");
    QTest::addColumn<QByteArray>("afterFields");
    QTest::addColumn<QByteArray>("beforeMembers");
    QTest::addColumn<QByteArray>("afterMembers");
    QTest::addColumn<QList<TestZip::Entry>>("beforeFiles");
    QTest::addColumn<QList<TestZip::Entry>>("afterFiles");
    QTest::addColumn<QStringList>("expected");

    const QList<TestZip::Entry> none;
    // The issuer's text is used as the message, with %@ replaced by the new value: "Now boarding
    // at %@." becomes "Now boarding at B14."
    QTest::newRow("value with a change message")
        << u"en_US"_s << gateB12
        << "{\"key\": \"gate\", \"label\": \"Gate\", \"value\": \"B14\", \"changeMessage\": \"Now boarding at %@.\"}"_ba
        << QByteArray() << QByteArray() << none << none << QStringList{u"FieldChanged gate: Now boarding at B14."_s};
    // With no changeMessage, the text is put together from label, old value and new value.
    QTest::newRow("value without a change message")
        << u"en_US"_s << gateB12 << gateB14 << QByteArray() << QByteArray() << none << none
        << QStringList{u"FieldChanged gate: Gate: B12 \u2192 B14"_s};
    // Only the new version has a catalogue, so the message must be looked up there. The
    // placeholder is filled after the lookup: "gate_changed" becomes "Neues Gate: %@", then "Neues
    // Gate: B14".
    QTest::newRow("change message translated through the new version")
        << u"de_DE"_s << gateB12
        << "{\"key\": \"gate\", \"label\": \"Gate\", \"value\": \"B14\", \"changeMessage\": \"gate_changed\"}"_ba
        << QByteArray() << QByteArray() << none << QList{strings("de", "\"gate_changed\" = \"Neues Gate: %@\";")}
        << QStringList{u"FieldChanged gate: Neues Gate: B14"_s};
    // The time stays in the offset the pass gives, so 19:15+01:00 reads 19:15 whatever the time
    // zone of the machine.
    QTest::newRow("date formatted for the locale")
        << u"de_DE"_s
        << "{\"key\": \"doors\", \"label\": \"Doors\", \"value\": \"2026-12-24T18:30:00+01:00\"}"_ba
        << "{\"key\": \"doors\", \"label\": \"Doors\", \"value\": \"2026-12-24T19:15:00+01:00\", "
           "\"changeMessage\": \"Einlass ab %@\"}"_ba
        << QByteArray() << QByteArray() << none << none << QStringList{u"FieldChanged doors: Einlass ab 24.12.26 19:15"_s};
    QTest::newRow("currency amount formatted for the locale")
        << u"de_DE"_s << "{\"key\": \"balance\", \"value\": 12.5, \"currencyCode\": \"EUR\"}"_ba
        << "{\"key\": \"balance\", \"value\": 20, \"currencyCode\": \"EUR\", \"changeMessage\": \"Guthaben: %@\"}"_ba
        << QByteArray() << QByteArray() << none << none << QStringList{u"FieldChanged balance: Guthaben: 20,00\u00a0EUR"_s};
    // The unchanged gate gives no notice. The added field is expected before the removed one.
    QTest::newRow("field added and field removed")
        << u"en_US"_s << gateB12 + ", {\"key\": \"seat\", \"label\": \"Seat\", \"value\": \"12A\"}"
        << gateB12 + ", {\"key\": \"row\", \"label\": \"Row\", \"value\": 4}" << QByteArray() << QByteArray() << none
        << none << QStringList{u"FieldAdded row: Added Row: 4"_s, u"FieldRemoved seat: Removed Seat: 12A"_s};
    // The JSON is the same on both sides; the new version merely gains a German label. A label
    // that reads differently is no change worth a notice.
    QTest::newRow("label that only translates")
        << u"de_DE"_s << "{\"key\": \"gate\", \"label\": \"gate_label\", \"value\": \"B12\"}"_ba
        << "{\"key\": \"gate\", \"label\": \"gate_label\", \"value\": \"B12\"}"_ba << QByteArray() << QByteArray()
        << QList{strings("en", "\"gate_label\" = \"Gate\";")}
        << QList{strings("en", "\"gate_label\" = \"Gate\";"), strings("de", "\"gate_label\" = \"Flugsteig\";")}
        << QStringList();
    // Again identical JSON, but here the translated value differs. Values are therefore compared
    // as the reader sees them, not as pass.json writes them.
    QTest::newRow("value changed in the catalogue")
        << u"en_US"_s << "{\"key\": \"gate\", \"label\": \"Gate\", \"value\": \"gate_value\"}"_ba
        << "{\"key\": \"gate\", \"label\": \"Gate\", \"value\": \"gate_value\"}"_ba << QByteArray() << QByteArray()
        << QList{strings("en", "\"gate_value\" = \"B12\";")} << QList{strings("en", "\"gate_value\" = \"B14\";")}
        << QStringList{u"FieldChanged gate: Gate: B12 \u2192 B14"_s};
    // The gate keeps its key and value and moves from primaryFields to backFields, so a field is
    // matched by key across sections and not reported as removed and added.
    QTest::newRow("field moved to the back") << u"en_US"_s << gateB12 << QByteArray() << QByteArray()
                                             << "\"backFields\": []"_ba << none << none << QStringList();
    QTest::newRow("voided") << u"en_US"_s << gateB12 << gateB12 << QByteArray() << "\"voided\": true"_ba << none << none
                            << QStringList{u"VoidedChanged : The pass was voided"_s};
    // Four changes at once fix the order of the notices for the pass itself. A date missing from
    // the old version reads "none", while the barcode notice does not show the message.
    QTest::newRow("expiration, relevant date, barcode, locations")
        << u"en_US"_s << gateB12 << gateB12
        << "\"relevantDate\": \"2026-12-24T18:00:00Z\", \"barcodes\": [{\"format\": \"PKBarcodeFormatQR\", "
           "\"message\": \"A\", \"messageEncoding\": \"iso-8859-1\"}]"_ba
        << "\"expirationDate\": \"2026-12-25T00:00:00Z\", \"relevantDate\": \"2026-12-24T19:00:00Z\", "
           "\"barcodes\": [{\"format\": \"PKBarcodeFormatQR\", \"message\": \"B\", \"messageEncoding\": \"iso-8859-1\"}], "
           "\"locations\": [{\"latitude\": 52.5, \"longitude\": 13.4}]"_ba
        << none << none
        << QStringList{u"ExpirationDateChanged : Expiration date: none \u2192 12/25/26 12:00 AM"_s,
                       u"RelevantDatesChanged : Relevant dates: 12/24/26 6:00 PM \u2192 12/24/26 7:00 PM"_s,
                       u"BarcodeMessageChanged : The barcode changed"_s,
                       u"LocationsChanged : The relevant places changed"_s};
}

void tst_Changes::notices()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, beforeFields);
    QFETCH(QByteArray, afterFields);
    QFETCH(QByteArray, beforeMembers);
    QFETCH(QByteArray, afterMembers);
    QFETCH(QList<TestZip::Entry>, beforeFiles);
    QFETCH(QList<TestZip::Entry>, afterFiles);
    QFETCH(QStringList, expected);

    // Must come before the comparison, because the messages hold dates, amounts and translations
    // that depend on the default locale.
    QLocale::setDefault(QLocale(locale));
    // A field that moves to the back is written there in the new version.
    const QByteArray movedMembers = afterFields.isEmpty() ? "\"backFields\": [" + gateB12 + "]" : QByteArray();
    const auto before = version(beforeFields, beforeMembers, beforeFiles);
    // version() would put its argument into primaryFields, so the moved field needs a package
    // built by hand. It repeats the identifier and serial number, without which the two would not
    // count as versions of one pass.
    const auto after = afterFields.isEmpty() ? std::unique_ptr<Ticova::Pass>(Ticova::Pass::fromData(passPackage(
                           "{\"passTypeIdentifier\": \"pass.demo.ticket\", \"serialNumber\": \"7\", \"eventTicket\": {"
                           + movedMembers + "}}")))
                                             : version(afterFields, afterMembers, afterFiles);
    // A package that fails to load ends the row here, before the pointers are dereferenced.
    QVERIFY(before && after);
    QCOMPARE(describe(ChangeNotice::between(*before, *after)), expected);
}

// The values beside the message, and no notices at all between two different passes.
void tst_Changes::displayedValues()
{
    QLocale::setDefault(QLocale(u"en_US"_s));
    const auto before = version(gateB12);
    const auto after = version(
        "{\"key\": \"gate\", \"label\": \"Gate\", \"value\": \"B14\", \"changeMessage\": \"Gate changed to %@.\"}");
    const QList<ChangeNotice> notices = ChangeNotice::between(*before, *after);
    // QCOMPARE leaves the function on a mismatch, so the indexing below cannot run past an empty
    // list.
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0].label(), u"Gate"_s);
    QCOMPARE(notices[0].oldValue(), u"B12"_s);
    QCOMPARE(notices[0].newValue(), u"B14"_s);
    // True because the new version brings its own changeMessage.
    QVERIFY(notices[0].isIssuerMessage());

    // Serial number 8 instead of 7 makes it another pass. It has no gate field either, yet no
    // removal may be reported.
    const auto other = passWith("\"passTypeIdentifier\": \"pass.demo.ticket\", \"serialNumber\": \"8\"");
    QVERIFY(ChangeNotice::between(*before, *other).isEmpty());
}

void tst_Changes::noticesOutliveTheirPasses()
{
    // Declared outside the block so that it survives both passes, which are destroyed at the
    // closing brace. A notice that merely pointed into its pass would then read freed memory.
    QList<ChangeNotice> notices;
    {
        const auto before = version(gateB12);
        const auto after = version(gateB14);
        notices = ChangeNotice::between(*before, *after);
    }
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0].newValue(), u"B14"_s);
}

void tst_Changes::readableFromQml()
{
    const auto before = version(gateB12);
    const auto after = version(
        "{\"key\": \"gate\", \"label\": \"Gate\", \"value\": \"B14\", \"changeMessage\": \"Gate changed to %@.\"}");
    QQmlEngine engine;
    // Set before create(), since the bindings read "notices" while the object is being built. The
    // list travels as a QVariant, and the script uses its length and indexes it like an array.
    engine.rootContext()->setContextProperty(u"notices"_s,
                                             QVariant::fromValue(ChangeNotice::between(*before, *after)));
    QQmlComponent component(&engine);
    // The source is given inline; the URL serves as its name in error messages and as the base for
    // relative paths.
    component.setData("import QtQml\nQtObject {\n"
                      "    property int count: notices.length\n"
                      "    property string message: notices[0].message\n"
                      "    property string key: notices[0].key\n"
                      "    property int kind: notices[0].kind\n"
                      "    property bool issuer: notices[0].isIssuerMessage\n"
                      "}\n",
                      QUrl(u"file:///notices.qml"_s));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // create() hands the object to the caller. Being declared last, it is destroyed before the
    // component and the engine it depends on.
    const std::unique_ptr<QObject> object(component.create());
    QVERIFY(object);
    QCOMPARE(object->property("count").toInt(), 1);
    QCOMPARE(object->property("message").toString(), u"Gate changed to B14."_s);
    QCOMPARE(object->property("key").toString(), u"gate"_s);
    // QML sees the enumeration value as a plain number, hence the cast on the expected side.
    QCOMPARE(object->property("kind").toInt(), int(ChangeNotice::FieldChanged));
    QCOMPARE(object->property("issuer").toBool(), true);
}

// QQmlEngine needs an application object, but nothing here needs a window system, so a core
// application is enough.
QTEST_GUILESS_MAIN(tst_Changes)
#include "tst_changes.moc"
