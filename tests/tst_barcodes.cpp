// SPDX-License-Identifier: MIT
#include "testpass.h"

#include <Ticova/pass.h>

#include <QLocale>
#include <QTest>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how the barcode dictionaries of a pass turn into Barcode values: which key supplies them,
// how the format string maps to the enum, which text is translated and what wrongly typed members
// give. Most tests splice a JSON fragment into a pass through passWith(), load it and compare what
// barcodes() returns; messages() reduces that list to strings, so that one comparison covers
// count, order and content. The last test constructs Barcode directly, without a pass. The German
// default locale is set before the first pass is loaded, because the translated text depends on
// it.
QStringList messages(const QList<Barcode> &barcodes)
{
    QStringList result;
    for (const Barcode &barcode : barcodes)
        result.append(barcode.message());
    return result;
}

}

class TestBarcodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With the system's own locale, whether texts() finds its German catalogue would depend on the
    // machine it runs on.
    void initTestCase() { QLocale::setDefault(QLocale(u"de_DE"_s)); }

    void precedence_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QStringList>("expected");
        // Has no trailing comma, so it can close the member list; the array fragments put in front
        // of it bring their own comma.
        const QByteArray single = R"("barcode": {"message": "single"})";

        QTest::newRow("array wins over single")
            << R"("barcodes": [{"message": "a"}, {"message": "b"}], )" + single << QStringList{u"a"_s, u"b"_s};
        // An empty array counts as no array and falls through to the single barcode.
        QTest::newRow("empty array, single used") << R"("barcodes": [], )" + single << QStringList{u"single"_s};
        QTest::newRow("no array, single used") << single << QStringList{u"single"_s};
        QTest::newRow("array key holds an object")
            << R"("barcodes": {"message": "a"}, )" + single << QStringList{u"single"_s};
        // The element 42 still makes one barcode, with an empty message. The array is therefore
        // not empty, and "single" must not appear.
        QTest::newRow("non-object element kept, single ignored")
            << R"("barcodes": [42], )" + single << QStringList{QString()};
        // An empty object gives no barcode at all, unlike the non-object element in the array
        // above.
        QTest::newRow("both empty") << QByteArray(R"("barcodes": [], "barcode": {})") << QStringList();
        QTest::newRow("single is not an object") << QByteArray(R"("barcode": "a")") << QStringList();
        QTest::newRow("neither") << QByteArray() << QStringList();
    }

    void precedence()
    {
        QFETCH(QByteArray, members);
        QFETCH(QStringList, expected);
        const auto pass = passWith(members);
        QVERIFY(pass);
        QCOMPARE(messages(pass->barcodes()), expected);
        // Must agree with the list even where the message is empty: for [42] one barcode is
        // expected, so hasBarcode() has to be true.
        QCOMPARE(pass->hasBarcode(), !expected.isEmpty());
    }

    void format_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<Barcode::Format>("expected");
        QTest::newRow("QR") << QByteArray(R"("PKBarcodeFormatQR")") << Barcode::QR;
        QTest::newRow("PDF417") << QByteArray(R"("PKBarcodeFormatPDF417")") << Barcode::PDF417;
        QTest::newRow("Aztec") << QByteArray(R"("PKBarcodeFormatAztec")") << Barcode::Aztec;
        QTest::newRow("Code128") << QByteArray(R"("PKBarcodeFormatCode128")") << Barcode::Code128;
        QTest::newRow("Code39") << QByteArray(R"("PKBarcodeFormatCode39")") << Barcode::Code39;
        QTest::newRow("Codabar") << QByteArray(R"("PKBarcodeFormatCodabar")") << Barcode::Codabar;
        QTest::newRow("EAN13") << QByteArray(R"("PKBarcodeFormatEAN13")") << Barcode::EAN13;
        QTest::newRow("I2of5") << QByteArray(R"("PKBarcodeFormatI2of5")") << Barcode::I2of5;
        // Names match exactly: a different letter case or a trailing blank is not tolerated.
        QTest::newRow("other letter case") << QByteArray(R"("PKBarcodeFormatQr")") << Barcode::Invalid;
        QTest::newRow("unknown symbology") << QByteArray(R"("PKBarcodeFormatDataMatrix")") << Barcode::Invalid;
        QTest::newRow("trailing blank") << QByteArray(R"("PKBarcodeFormatQR ")") << Barcode::Invalid;
        // The column holds raw JSON, with the quotes as part of the string rows, which is what
        // lets this row put a bare number in their place.
        QTest::newRow("number") << QByteArray("1") << Barcode::Invalid;
        QTest::newRow("empty") << QByteArray(R"("")") << Barcode::Invalid;
    }

    void format()
    {
        QFETCH(QByteArray, value);
        QFETCH(Barcode::Format, expected);
        const auto pass = passWith(R"("barcodes": [{"format": )" + value + "}]");
        QVERIFY(pass);
        // value(0) returns a default Barcode instead of asserting when the list is empty.
        QCOMPARE(pass->barcodes().value(0).format(), expected);
    }

    // The message is what scanners read; only the alternative text is for the user.
    void texts()
    {
        // Message and alternative text are the same word on purpose: the catalogue entry fits
        // both, so the results differ only if translation is applied to one and not the other.
        const QByteArray members = R"("barcode": {"format": "PKBarcodeFormatPDF417", "message": "Ticket", )"
                                   R"("messageEncoding": "iso-8859-1", "altText": "Ticket"})";
        const TestZip::Entry catalogue{
            u"de.lproj/pass.strings"_s, R"("Ticket" = "Fahrkarte";)", TestZip::Deflated, {}, 0, {}};
        const auto pass = passWith(members, {catalogue});
        QVERIFY(pass);
        const QList<Barcode> barcodes = pass->barcodes();
        QCOMPARE(barcodes.size(), 1);
        // The getters are read from a copy, which must carry the dictionary as well as the link to
        // the pass that translation needs.
        const Barcode copy = barcodes.first();
        QCOMPARE(copy.format(), Barcode::PDF417);
        QCOMPARE(copy.message(), u"Ticket"_s);
        QCOMPARE(copy.messageEncoding(), u"iso-8859-1"_s);
        QCOMPARE(copy.alternativeText(), u"Fahrkarte"_s);
    }

    void wrongTypes()
    {
        // Numbers are not converted to text: the message 123 has to read as empty, not as "123".
        const auto pass = passWith(R"("barcode": {"format": 1, "message": 123, "messageEncoding": [], "altText": 5})");
        QVERIFY(pass);
        const Barcode barcode = pass->barcodes().value(0);
        QCOMPARE(barcode.format(), Barcode::Invalid);
        QCOMPARE(barcode.message(), QString());
        QCOMPARE(barcode.messageEncoding(), QString());
        QCOMPARE(barcode.alternativeText(), QString());
    }

    void withoutPass()
    {
        const Barcode empty;
        QCOMPARE(empty.format(), Barcode::Invalid);
        QCOMPARE(empty.message(), QString());
        QCOMPARE(empty.messageEncoding(), QString());
        QCOMPARE(empty.alternativeText(), QString());

        // Without a Pass nothing can be translated, but the rest of the dictionary still reads.
        const Barcode unbound(
            QJsonObject{
                {u"format"_s,          u"PKBarcodeFormatAztec"_s},
                {u"message"_s,         u"M"_s                   },
                {u"messageEncoding"_s, u"utf-8"_s               },
                {u"altText"_s,         u"Alt"_s                 }
        },
            nullptr);
        // Format, message and encoding come straight from the dictionary, so the null pass does
        // not matter to them.
        QCOMPARE(unbound.format(), Barcode::Aztec);
        QCOMPARE(unbound.message(), u"M"_s);
        QCOMPARE(unbound.messageEncoding(), u"utf-8"_s);
        // Empty although the dictionary holds "Alt": without a pass the untranslated text is not
        // handed out as a substitute.
        QCOMPARE(unbound.alternativeText(), QString());
    }
};

// Nothing here opens a window, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestBarcodes)
#include "tst_barcodes.moc"
