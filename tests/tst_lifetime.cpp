// SPDX-License-Identifier: MIT
// A QML delegate can hold a field, barcode or seat after its model deleted the pass. Such values
// read as if they had never had a pass; the sanitizer build shows that no freed memory is read.
#include "testzip.h"

#include <Ticova/pass.h>

#include <QLocale>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace Ticova;

namespace {

// Each text that gets translated, such as the label, value, change message, alternative text and
// seat row, has an entry in the catalogue below. The seat number has none and so comes out
// unchanged.
const QByteArray json = "{\"eventTicket\": {\"primaryFields\": [{\"key\": \"gate\", \"label\": \"Gate\", "
                        "\"value\": \"GATE\", \"changeMessage\": \"Now %@\", \"currencyCode\": \"EUR\", "
                        "\"row\": 1, \"textAlignment\": \"PKTextAlignmentRight\"}]}, "
                        "\"barcodes\": [{\"format\": \"PKBarcodeFormatQR\", \"message\": \"M-1\", "
                        "\"messageEncoding\": \"iso-8859-1\", \"altText\": \"Code\"}], "
                        "\"semantics\": {\"seats\": [{\"seatRow\": \"Front\", \"seatNumber\": \"7\"}]}}";
const QByteArray catalogue = "\"Gate\" = \"Tor\";\n\"GATE\" = \"B12\";\n\"Now %@\" = \"Jetzt %@\";\n"
                             "\"Code\" = \"Kode\";\n\"Front\" = \"Vorne\";\n";

// Copies held by value, one for each route a delegate could get them by. None of them keeps the
// pass alive.
struct Values
{
    QList<Field> fields;
    Field byKey;
    QVariantMap byKeyForQml;
    Barcode barcode;
    Seat seat;
};

// value(0) gives a default-constructed barcode or seat if the list is empty, so a pass that lost
// one fails a later comparison instead of reading out of range.
Values valuesOf(const Pass &pass)
{
    return {pass.primaryFields(), pass.field(u"gate"_s), pass.fieldsVariantMap(), pass.barcodes().value(0),
            pass.seats().value(0)};
}

}

class TestLifetime : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The default locale has to be German before a pass is loaded, or de.lproj would not be the
    // catalogue picked.
    void initTestCase() { QLocale::setDefault(QLocale(u"de_DE"_s)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void valuesOutliveTheirPass_data()
    {
        QTest::addColumn<bool>("throughParent");
        QTest::newRow("pass deleted") << false;
        QTest::newRow("parent of the pass deleted") << true;
    }
    void valuesOutliveTheirPass()
    {
        QFETCH(bool, throughParent);
        // The parent owns the pass. In the row that deletes the pass directly, the pass takes
        // itself off the parent's list of children, so it is not deleted twice when the parent
        // goes out of scope.
        auto parent = std::make_unique<QObject>();
        Pass *pass
            = Pass::fromData(passPackage(json, {TestZip::file(u"de.lproj/pass.strings"_s, catalogue)}), parent.get());
        QVERIFY(pass);
        const Values values = valuesOf(*pass);
        QCOMPARE(values.fields.size(), 1);
        const Field copy = values.fields.constFirst();

        // While the pass lives, its values translate through it.
        QCOMPARE(copy.label(), u"Tor"_s);
        QCOMPARE(values.byKey.valueDisplayString(), u"B12"_s);
        // Both parts are translated: "Now %@" becomes "Jetzt %@", and the placeholder takes the
        // translated value "B12", not the raw "GATE".
        QCOMPARE(values.byKeyForQml.value(u"gate"_s).value<Field>().changeMessage(), u"Jetzt B12"_s);
        QCOMPARE(values.barcode.alternativeText(), u"Kode"_s);
        QCOMPARE(values.seat.asAirplaneSeat(), u"Vorne7"_s);

        if (throughParent)
            parent.reset();
        else
            delete pass;

        // This field is taken out of the variant only now, so copying a field whose pass is
        // already gone is tested as well.
        const Field assigned = values.byKeyForQml.value(u"gate"_s).value<Field>();
        for (const Field &field : {copy, values.byKey, assigned}) {
            QCOMPARE(field.label(), QString());
            // The dictionary still holds "GATE", but the value is read through the pass, so it
            // comes back invalid rather than untranslated.
            QCOMPARE(field.value(), QVariant());
            QCOMPARE(field.valueDisplayString(), QString());
            QCOMPARE(field.changeMessage(), QString());
            QVERIFY(!field.isRichText());
            // What needs no translation still reads the field's own dictionary.
            QCOMPARE(field.key(), u"gate"_s);
            QCOMPARE(field.currencyCode(), u"EUR"_s);
            QCOMPARE(field.row(), 1);
            QCOMPARE(field.textAlignment(), Qt::AlignRight);
        }
        QCOMPARE(values.barcode.alternativeText(), QString());
        QCOMPARE(values.barcode.format(), Barcode::QR);
        QCOMPARE(values.barcode.message(), u"M-1"_s);
        QCOMPARE(values.barcode.messageEncoding(), u"iso-8859-1"_s);
        // A seat reads its row and its number through the pass, so even the number "7", which has
        // no translation, is gone.
        QCOMPARE(values.seat.seatRow(), QString());
        QVERIFY(!values.seat.hasSeatNumber());
        QCOMPARE(values.seat.asAirplaneSeat(), QString());
    }
};

QTEST_GUILESS_MAIN(TestLifetime)
#include "tst_lifetime.moc"
