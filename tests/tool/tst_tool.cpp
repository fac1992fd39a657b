// SPDX-License-Identifier: MIT
// Runs the ticova program as a user does and reads back what it prints and writes.
#include "../testpass.h"
#include "toolrun.h"

#include <Ticova/pass.h>

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Joins the compiled-in examples folder and a file name without checking that the result exists,
// so a misspelled name shows only as a failing run of the program.
QString example(const QString &fileName)
{
    return QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR) + u'/' + fileName;
}

// Scans one section of the JSON "fields" object and returns the first entry with the given key. A
// missing section reads as an empty array and a missing key gives an empty object, so a lookup in
// the result yields an undefined value, not a crash. Callers compare with a concrete expected
// value to notice that.
QJsonObject fieldWithKey(const QJsonObject &document, const QString &section, const QString &key)
{
    const QJsonArray fields = document[u"fields"_s][section].toArray();
    for (const auto &field : fields) {
        QJsonObject object = field.toObject();
        if (object[u"key"_s].toString() == key)
            return object;
    }
    return {};
}

// Creates the file or replaces its content. A short write and the -1 of a failed one both differ
// from data.size() and give false. The file is closed on return, so its bytes are on disk before a
// test starts the program on it.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

}

// Each test starts the program through runTicova() and checks its exit code and its two output
// streams. Expected values are either literals that match the example passes or come from reading
// the same pass in-process with the library. A slot named with _data fills the table for the slot
// of the same name, which then runs once per row. Tests build their inputs in temporary folders of
// their own, so they don't depend on each other's files or order.
class TestTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this first and skips the other tests when it fails, so a program that was not
    // built or a missing sample shows as one clear failure.
    void initTestCase()
    {
        // The in-process reference reads the sample under the same locale as the program.
        QLocale::setDefault(QLocale::c());
        QVERIFY(QFileInfo::exists(QStringLiteral(TICOVA_PROGRAM)));
        QVERIFY(QFileInfo::exists(example(u"flight.pkpass"_s)));
    }

    void showJsonMatchesThePass()
    {
        const ToolRun run = runTicova({u"show"_s, u"--json"_s, example(u"flight.pkpass"_s)});
        QCOMPARE(run.exitCode, 0);
        // A successful run must also be silent on the error stream; the text goes into the failure
        // message because it tells what went wrong.
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QJsonParseError error;
        // The parser rejects anything after the document, so the check for NoError also proves
        // that the output is a single JSON document with no stray text around it.
        const QJsonObject document = QJsonDocument::fromJson(run.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);

        // The unique_ptr takes ownership of the pass that fromFile() returns, and the null check
        // has to come before the first use below.
        const std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromFile(example(u"flight.pkpass"_s)));
        QVERIFY(pass);
        QCOMPARE(document[u"style"_s].toString(), u"boardingPass"_s);
        QCOMPARE(document[u"transitType"_s].toString(), u"air"_s);
        QCOMPARE(document[u"description"_s].toString(), pass->description());
        QCOMPARE(document[u"serialNumber"_s].toString(), pass->serialNumber());
        // Compared as a JSON value because toBool() would also give false for a missing key; here
        // the key has to be present and hold a real false.
        QCOMPARE(document[u"voided"_s], QJsonValue(false));
        // Checked twice: first as a point in time against the parsed date, then as text against
        // the raw value, so the program may not rewrite the date into another notation.
        QCOMPARE(QDateTime::fromString(document[u"relevantDate"_s].toString(), Qt::ISODate), pass->relevantDate());
        QCOMPARE(document[u"relevantDate"_s].toString(), pass->rawValue("relevantDate"_L1).toString());
        QCOMPARE(document[u"colors"_s][u"background"_s].toString(), pass->backgroundColor().name());
        QCOMPARE(document[u"colors"_s][u"label"_s].toString(), pass->labelColor().name());
        QCOMPARE(document[u"localization"_s][u"chosen"_s].toString(), u"en"_s);
        // Array equality includes the order, so the languages have to be listed as de, en, fr.
        QCOMPARE(document[u"localization"_s][u"available"_s].toArray(), QJsonArray({u"de"_s, u"en"_s, u"fr"_s}));

        QCOMPARE(document[u"fields"_s][u"primary"_s].toArray().size(), pass->primaryFields().size());
        QCOMPARE(document[u"fields"_s][u"auxiliary"_s].toArray().size(), pass->auxiliaryFields().size());
        QCOMPARE(document[u"fields"_s][u"back"_s].toArray().size(), pass->backFields().size());
        const QJsonObject gate = fieldWithKey(document, u"header"_s, u"gate"_s);
        QCOMPARE(gate[u"label"_s].toString(), pass->field(u"gate"_s).label());
        QCOMPARE(gate[u"displayValue"_s].toString(), pass->field(u"gate"_s).valueDisplayString());
        QCOMPARE(gate[u"changeMessage"_s].toString(), pass->field(u"gate"_s).changeMessage());
        // A field without a currency still has the key, with null as its value. A key left out
        // would read as undefined, which is not equal to null.
        QCOMPARE(gate[u"currencyCode"_s], QJsonValue(QJsonValue::Null));
        // Number fields must stay JSON numbers: the string "3" would not equal QJsonValue(3).
        QCOMPARE(fieldWithKey(document, u"auxiliary"_s, u"group"_s)[u"value"_s], QJsonValue(3));
        QCOMPARE(fieldWithKey(document, u"auxiliary"_s, u"class"_s)[u"row"_s], QJsonValue(1));

        const QJsonArray barcodes = document[u"barcodes"_s].toArray();
        QCOMPARE(barcodes.size(), pass->barcodes().size());
        QCOMPARE(barcodes[0][u"format"_s].toString(), u"QR"_s);
        QCOMPARE(barcodes[0][u"message"_s].toString(), pass->barcodes().constFirst().message());
        QCOMPARE(barcodes[0][u"alternativeText"_s].toString(), pass->barcodes().constFirst().alternativeText());

        // constFirst() may not be called on an empty list, so the flight sample has to keep at
        // least one location and one seat for the checks from here on.
        const QJsonObject location = document[u"locations"_s][0].toObject();
        QCOMPARE(location[u"latitude"_s].toDouble(), pass->locations().constFirst().latitude());
        QCOMPARE(location[u"altitude"_s].toDouble(), pass->locations().constFirst().altitude());
        const QJsonObject seat = document[u"seats"_s][0].toObject();
        QCOMPARE(seat[u"row"_s].toString(), pass->seats().constFirst().seatRow());
        QCOMPARE(seat[u"number"_s].toString(), pass->seats().constFirst().seatNumber());
        QCOMPARE(seat[u"section"_s], QJsonValue(QJsonValue::Null));

        const QJsonArray logos = document[u"images"_s][u"logo"_s].toArray();
        QCOMPARE(logos.size(), 3);
        // The variants are listed by rising density, so density 1 is at index 0 and density 3 at
        // index 2. The expected height is derived from the 1x logo: if that is 50 pixels high, the
        // others must be 100 and 150.
        for (int density = 1; density <= 3; ++density) {
            const QJsonObject variant = logos[density - 1].toObject();
            QCOMPARE(variant[u"density"_s].toInt(), density);
            QCOMPARE(variant[u"width"_s].toInt(), pass->logo(density).width());
            QCOMPARE(variant[u"height"_s].toInt(), pass->logo(1).height() * density);
        }
        // An image kind that the pass lacks is left out altogether, unlike the null used for
        // absent field properties; contains() would also be true for a null entry.
        QVERIFY(!document[u"images"_s].toObject().contains(u"strip"_s));
    }

    // Apart from exact matches, the rows cover two fallbacks: en-GB has to settle on the en
    // catalogue, and it, for which the pass has none, has to end at English.
    void showJsonTranslates_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("seatLabel");
        QTest::addColumn<QString>("destination");

        QTest::newRow("English") << u"en-GB"_s << u"en"_s << u"Seat"_s << u"Lisbon"_s;
        QTest::newRow("German") << u"de"_s << u"de"_s << u"Sitz"_s << u"Lissabon"_s;
        QTest::newRow("French, from a UTF-16 catalogue") << u"fr"_s << u"fr"_s << u"Siège"_s << u"Lisbonne"_s;
        QTest::newRow("no catalogue: English") << u"it"_s << u"en"_s << u"Seat"_s << u"Lisbon"_s;
    }

    void showJsonTranslates()
    {
        QFETCH(QString, language);
        QFETCH(QString, chosen);
        QFETCH(QString, seatLabel);
        QFETCH(QString, destination);

        const ToolRun run = runTicova({u"show"_s, u"--json"_s, u"--language"_s, language, example(u"flight.pkpass"_s)});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject document = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(document[u"localization"_s][u"chosen"_s].toString(), chosen);
        QCOMPARE(fieldWithKey(document, u"secondary"_s, u"seat"_s)[u"label"_s].toString(), seatLabel);
        QCOMPARE(fieldWithKey(document, u"primary"_s, u"destination"_s)[u"label"_s].toString(), destination);

        // Dates stay ISO 8601 in the value and follow the language in the display string.
        const QJsonObject departs = fieldWithKey(document, u"auxiliary"_s, u"departs"_s);
        const QDateTime when = QDateTime::fromString(departs[u"value"_s].toString(), Qt::ISODate);
        // QDateTime equality compares the moment, not the notation: 10:10 at an offset of 3600
        // seconds is 09:10 UTC, and either spelling would pass this line.
        QCOMPARE(when, QDateTime(QDate(2027, 3, 14), QTime(10, 10), Qt::OffsetFromUTC, 3600));
        // The expected text uses the requested language, not the chosen catalogue. In the row for
        // it, the labels are therefore English while the date is formatted the Italian way.
        QCOMPARE(departs[u"displayValue"_s].toString(), QLocale(language).toString(when, QLocale::ShortFormat));
    }

    void showTextFollowsTheLanguage()
    {
        const ToolRun run = runTicova({u"show"_s, u"--language"_s, u"de"_s, example(u"flight.pkpass"_s)});
        QCOMPARE(run.exitCode, 0);
        const QString text = QString::fromUtf8(run.out);
        const QLocale german(u"de"_s);
        QVERIFY2(text.contains(u"Bordkarte Hamburg – Lissabon"_s), qPrintable(text));
        // The date is built with QLocale instead of being spelled out, so the check follows
        // whatever long format the installed Qt has for German.
        QVERIFY(text.contains(german.toString(QDate(2027, 3, 14), QLocale::LongFormat)));
        QVERIFY(text.contains(u"Sitz: 14C"_s));
        QVERIFY(text.contains(u"QR: M1LINDQVIST/MARA"_s));
        // The tool's own words are German too.
        QVERIFY(text.contains(u"Reihe 14, Platz C"_s));
        // The line breaks on both sides make this match a heading on a line of its own, not the
        // word inside other text.
        QVERIFY(text.contains(u"\nSitze\n"_s));
        QVERIFY(text.contains(u"1x (40×40), 2x (80×80), 3x (120×120)"_s));
        QVERIFY(text.contains(u"Sprachen:       de (von de, en, fr)"_s));
    }

    // The tool's own words follow the environment's language, and --language over it; anything
    // without a German catalogue entry would show here in English.
    void speaksTheUsersLanguage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("locale");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        const QStringList german{u"LANG=de_DE.UTF-8"_s};
        // LC_ALL outranks the other locale variables except LANGUAGE, so in the rows that use it
        // the German has to come from the --language option.
        const QStringList c{u"LC_ALL=C"_s};
        const QString flight = example(u"flight.pkpass"_s);
        QTest::newRow("help under LANG") << QStringList{u"show"_s, u"--help"_s} << german << 0
                                         << u"Ein JSON-Dokument statt Text ausgeben."_s << QString();
        QTest::newRow("usage line under LANG")
            << QStringList{u"verify"_s, u"--help"_s} << german << 0 << u"Aufruf: ticova verify"_s << QString();
        // LANGUAGE and LANG disagree on purpose: the German text shows that LANGUAGE wins over the
        // French in LANG.
        QTest::newRow("commands under LANGUAGE")
            << QStringList{u"--help"_s} << QStringList{u"LANGUAGE=de"_s, u"LANG=fr_FR.UTF-8"_s} << 0
            << u"Befehle:\n  show       Ausgeben, was ein Pass enthält"_s << QString();
        QTest::newRow("help with --language") << QStringList{u"wallet"_s, u"--help"_s, u"--language"_s, u"de"_s} << c
                                              << 0 << u"Verwahrt Pässe in einem Wallet-Ordner."_s << QString();
        // Here the option stands before --help, while the row above has it after, so the help text
        // has to take the language into account in either position.
        QTest::newRow("--language over LANG") << QStringList{u"show"_s, u"--language=en"_s, u"--help"_s} << german << 0
                                              << u"Print one JSON document instead of text."_s << QString();
        QTest::newRow("error under LANG") << QStringList{u"show"_s} << german << 2 << QString()
                                          << u"ticova: Argument fehlt (siehe ticova show --help)\n"_s;
        QTest::newRow("error with --language")
            << QStringList{u"image"_s, u"--language"_s, u"de"_s, flight, u"portrait"_s, u"-o"_s, u"portrait.png"_s} << c
            << 2 << QString() << u"ticova: unbekannter Bildname „portrait“ (einer von icon, logo,"_s;
        // The de_AT region has to be served by the German texts, and a command that isn't known
        // must still be reported in the user's language.
        QTest::newRow("unknown command under LC_MESSAGES")
            << QStringList{u"frobnicate"_s} << QStringList{u"LC_MESSAGES=de_AT.UTF-8"_s} << 2 << QString()
            << u"ticova: unbekannter Befehl „frobnicate“ (siehe ticova --help)\n"_s;
        // The rejected language can't be used for its own error message, so the message falls back
        // to the language of the environment.
        QTest::newRow("unknown language said in the environment's")
            << QStringList{u"show"_s, u"--language"_s, u"xx"_s, flight} << german << 2 << QString()
            << u"ticova: unbekannte Sprache „xx“\n"_s;
    }

    void speaksTheUsersLanguage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, locale);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);

        QTemporaryDir dir;
        const ToolRun run = runTicova(arguments, dir.path(), locale);
        QCOMPARE(run.exitCode, exitCode);
        // An empty expectation means the stream must be empty, not that it goes unchecked.
        // Otherwise the output has to contain the text anywhere, while the error output must begin
        // with it.
        QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.outText().contains(out), qPrintable(run.outText()));
        QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.errText().startsWith(err), qPrintable(run.errText()));
    }

    // Each example stands for one style and barcode format that a reader must handle.
    void examples_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("firstBarcode");

        QTest::newRow("flight") << u"flight.pkpass"_s << u"boardingPass"_s << u"QR"_s;
        QTest::newRow("train") << u"train.pkpass"_s << u"boardingPass"_s << u"PDF417"_s;
        QTest::newRow("concert") << u"concert.pkpass"_s << u"eventTicket"_s << u"Aztec"_s;
        QTest::newRow("coupon") << u"coupon.pkpass"_s << u"coupon"_s << u"Code128"_s;
        QTest::newRow("store card") << u"storecard.pkpass"_s << u"storeCard"_s << u"QR"_s;
        QTest::newRow("membership") << u"membership.pkpass"_s << u"generic"_s << u"QR"_s;
    }

    void examples()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, style);
        QFETCH(QString, firstBarcode);

        const ToolRun run = runTicova({u"show"_s, u"--json"_s, example(fileName)});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject document = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(document[u"style"_s].toString(), style);
        QCOMPARE(document[u"barcodes"_s][0][u"format"_s].toString(), firstBarcode);
        const QJsonArray icons = document[u"images"_s][u"icon"_s].toArray();
        // Guards the next line: an icon that is not there would read as width 0, and 0 equals 2 *
        // 0, so a pass without icons would pass the comparison.
        QVERIFY(icons.size() >= 2);
        QCOMPARE(icons[1][u"width"_s].toInt(), 2 * icons[0][u"width"_s].toInt());
    }

    void storeCardBalanceIsMoney()
    {
        const ToolRun run
            = runTicova({u"show"_s, u"--json"_s, u"--language"_s, u"de"_s, example(u"storecard.pkpass"_s)});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject balance = fieldWithKey(QJsonDocument::fromJson(run.out).object(), u"primary"_s, u"balance"_s);
        QCOMPARE(balance[u"currencyCode"_s].toString(), u"EUR"_s);
        QCOMPARE(balance[u"value"_s].toDouble(), 37.5);
        // The precision of -1 leaves the number of decimals to the locale. Passing EUR as the
        // symbol means that the display string carries the code, whereas formattedValue in the
        // next test shows the € sign.
        QCOMPARE(balance[u"displayValue"_s].toString(), QLocale(u"de"_s).toCurrencyString(37.5, u"EUR"_s, -1));
    }

    // show prints values as the issuer asked, in the reader's zone; --json keeps the raw value and
    // the fixed display string beside the formatted one.
    void showFormatsAsTheIssuerAsked()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(u"styled.pkpass"_s);
        // One field for each kind of formatting: a percentage, a time whose date part is switched
        // off, and an amount with a currency.
        QVERIFY(writeFile(file, passPackage(
            "{\"generic\": {\"primaryFields\": ["
            "{\"key\": \"share\", \"label\": \"Share\", \"value\": 0.25, \"numberStyle\": \"PKNumberStylePercent\"}, "
            "{\"key\": \"departs\", \"label\": \"Departs\", \"value\": \"2027-03-14T08:09:00+05:00\", "
            "\"dateStyle\": \"PKDateStyleNone\", \"timeStyle\": \"PKDateStyleShort\"}, "
            "{\"key\": \"price\", \"label\": \"Price\", \"value\": 37.5, \"currencyCode\": \"EUR\"}]}}")));
        // qgetenv() returns a null array for an unset variable and an empty one for a variable set
        // to nothing, which lets the restore below tell the two apart.
        const QByteArray zoneBefore = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        const ToolRun json = runTicova({u"show"_s, u"--json"_s, u"--language"_s, u"de"_s, file});
        const ToolRun text = runTicova({u"show"_s, u"--language"_s, u"de"_s, file});
        // Restored before the first comparison, because a failing QCOMPARE leaves the function at
        // once and would keep the Berlin zone for the tests that follow.
        zoneBefore.isNull() ? qunsetenv("TZ") : qputenv("TZ", zoneBefore);
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(text.exitCode, 0);

        const QJsonObject document = QJsonDocument::fromJson(json.out).object();
        const QJsonObject share = fieldWithKey(document, u"primary"_s, u"share"_s);
        QCOMPARE(share[u"value"_s].toDouble(), 0.25);
        // The two strings differ by design: displayValue stays the plain 0.250000 even with
        // --language de, while formattedValue applies the percent style and turns 0.25 into 25%.
        QCOMPARE(share[u"displayValue"_s].toString(), u"0.250000"_s);
        QCOMPARE(share[u"formattedValue"_s].toString(), u"25%"_s);
        const QJsonObject departs = fieldWithKey(document, u"primary"_s, u"departs"_s);
        QCOMPARE(departs[u"value"_s].toString(), u"2027-03-14T08:09:00+05:00"_s);
        // 08:09 at +05:00 is 03:09 UTC. Berlin is still on winter time on 14 March, one hour ahead
        // of UTC, which gives 04:09.
        QCOMPARE(departs[u"formattedValue"_s].toString(), u"04:09"_s);
        // A non-breaking space separates amount and sign, so an ordinary space in the expected
        // string would not match.
        QCOMPARE(fieldWithKey(document, u"primary"_s, u"price"_s)[u"formattedValue"_s].toString(), u"37,50\u00a0€"_s);

        const QString shown = text.outText();
        for (const QString &line : {u"Share: 25%"_s, u"Departs: 04:09"_s, u"Price: 37,50\u00a0€"_s})
            QVERIFY2(shown.contains(line), qPrintable(line + u" not in "_s + shown));
    }

    void bundleListsItsPasses()
    {
        ToolRun run = runTicova({u"bundle"_s, example(u"trip.pkpasses"_s)});
        QCOMPARE(run.exitCode, 0);
        // The output ends with a line break, and without SkipEmptyParts the split would add an
        // empty last item and the count of three would be wrong.
        const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith(u"flight.pkpass: boarding pass (air), Lumbra Air"_s), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(u"train.pkpass: boarding pass (train), Lumbra Rail"_s), qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(u"concert.pkpass: event ticket"_s), qPrintable(lines[2]));

        run = runTicova({u"bundle"_s, u"--json"_s, example(u"trip.pkpasses"_s)});
        QCOMPARE(run.exitCode, 0);
        const QJsonArray entries = QJsonDocument::fromJson(run.out)[u"entries"_s].toArray();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[1][u"name"_s].toString(), u"train.pkpass"_s);
        QCOMPARE(entries[1][u"pass"_s][u"serialNumber"_s].toString(), u"LUM-2026-0042"_s);
        QCOMPARE(entries[1][u"error"_s], QJsonValue(QJsonValue::Null));
    }

    // Entries that are no passes don't fail the command: it still exits with 0 and reports every
    // entry, in the order in which they were added to the archive.
    void bundleNamesTheEntriesThatAreNoPasses()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"mixed.pkpasses"_s);
        TestZip bundle;
        bundle.addFile(u"good.pkpass"_s, passPackage("{\"generic\": {}, \"serialNumber\": \"G-1\"}"));
        bundle.addFile(u"notes.txt"_s, "not a package");
        // This entry is a proper ZIP archive that holds only an image, so it gets past the archive
        // check that stops notes.txt and fails at the search for pass.json.
        bundle.addFile(u"nojson.pkpass"_s, TestZip().addFile(u"icon.png"_s, encodedImage(2, 2)).data());
        QVERIFY(writeFile(path, bundle.data()));

        ToolRun run = runTicova({u"bundle"_s, path});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines,
                 QStringList({u"good.pkpass: generic pass, G-1"_s,
                              u"notes.txt: not a pass: \"notes.txt\" is not a ZIP archive: Not a zip archive"_s,
                              u"nojson.pkpass: not a pass: \"nojson.pkpass\" holds no pass.json"_s}));

        run = runTicova({u"bundle"_s, u"--json"_s, path});
        QCOMPARE(run.exitCode, 0);
        const QJsonArray entries = QJsonDocument::fromJson(run.out)[u"entries"_s].toArray();
        QCOMPARE(entries[1][u"pass"_s], QJsonValue(QJsonValue::Null));
        // The JSON error carries the bare reason; the entry name and the words "not a pass:" in
        // front of it belong to the text output alone.
        QCOMPARE(entries[1][u"error"_s].toString(), u"\"notes.txt\" is not a ZIP archive: Not a zip archive"_s);
    }

    // The exit code tells two kinds of failure apart: 2 for a command line that is wrong in
    // itself, such as an unknown option, image name or scale, and 1 when the arguments are well
    // formed but a file can't be read, lacks what was asked for or can't be written.
    void badInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");

        // In the arguments, IN/ is a folder of broken inputs and OUT/ an empty folder for output.
        const QString flight = example(u"flight.pkpass"_s);
        QTest::newRow("no command") << QStringList() << 2 << u"Usage: ticova"_s;
        QTest::newRow("unknown command") << QStringList{u"frobnicate"_s} << 2 << u"unknown command"_s;
        QTest::newRow("missing pass") << QStringList{u"show"_s} << 2 << u"missing argument"_s;
        QTest::newRow("unknown option") << QStringList{u"show"_s, u"--shiny"_s, flight} << 2 << u"shiny"_s;
        QTest::newRow("unknown language")
            << QStringList{u"show"_s, u"--language"_s, u"xx"_s, flight} << 2 << u"unknown language"_s;
        QTest::newRow("missing file") << QStringList{u"show"_s, u"IN/missing.pkpass"_s} << 1 << u"does not exist"_s;
        QTest::newRow("directory") << QStringList{u"show"_s, u"IN"_s} << 1 << u"is a folder"_s;
        QTest::newRow("not a ZIP") << QStringList{u"show"_s, u"IN/text.pkpass"_s} << 1 << u"not a ZIP archive"_s;
        QTest::newRow("pass.json is no JSON")
            << QStringList{u"show"_s, u"IN/broken.pkpass"_s} << 1 << u"not valid JSON"_s;
        QTest::newRow("no pass style") << QStringList{u"show"_s, u"IN/nostyle.pkpass"_s} << 1
                                       << u"names no pass type"_s;
        // A bundle is itself a ZIP archive, so show opens it and only then finds no pass.json; the
        // next row makes the opposite mix-up.
        QTest::newRow("bundle given to show")
            << QStringList{u"show"_s, example(u"trip.pkpasses"_s)} << 1 << u"holds no pass.json"_s;
        QTest::newRow("pass given to bundle") << QStringList{u"bundle"_s, flight} << 1 << u"not a bundle"_s;
        QTest::newRow("bundle not a ZIP")
            << QStringList{u"bundle"_s, u"IN/text.pkpass"_s} << 1 << u"not a ZIP archive"_s;
        QTest::newRow("unknown image name")
            << QStringList{u"image"_s, flight, u"portrait"_s, u"-o"_s, u"OUT/portrait.png"_s} << 2
            << u"unknown image name"_s;
        QTest::newRow("no output") << QStringList{u"image"_s, flight, u"logo"_s} << 2 << u"missing -o"_s;
        QTest::newRow("bad scale") << QStringList{u"image"_s, flight,  u"logo"_s,        u"--scale"_s,
                                                  u"0"_s,     u"-o"_s, u"OUT/logo.png"_s}
                                   << 2 << u"--scale"_s;
        QTest::newRow("image the pass lacks")
            << QStringList{u"image"_s, flight, u"strip"_s, u"-o"_s, u"OUT/strip.png"_s} << 1 << u"no strip image"_s;
        QTest::newRow("image of a broken pass")
            << QStringList{u"image"_s, u"IN/broken.pkpass"_s, u"logo"_s, u"-o"_s, u"OUT/logo.png"_s} << 1
            << u"not valid JSON"_s;
        QTest::newRow("output in a missing folder")
            << QStringList{u"image"_s, flight, u"logo"_s, u"-o"_s, u"OUT/missing/logo.png"_s} << 1 << u"cannot write"_s;
        QTest::newRow("output is a folder")
            << QStringList{u"image"_s, flight, u"logo"_s, u"-o"_s, u"OUT"_s} << 1 << u"cannot write"_s;
    }

    void badInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);

        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"IN"_s) && QDir(dir.path()).mkpath(u"OUT"_s));
        const QString in = dir.filePath(u"IN"_s);
        QVERIFY(writeFile(in + u"/text.pkpass"_s, "This is a letter, not a package.\n"));
        // This JSON stops in the middle of an object, while the next file is valid JSON that lacks
        // a style key, so the two reach different errors.
        QVERIFY(writeFile(in + u"/broken.pkpass"_s, passPackage("{\"generic\": {")));
        QVERIFY(writeFile(in + u"/nostyle.pkpass"_s, passPackage("{\"formatVersion\": 1}")));
        // The rows can't name the temporary folder because it is created afresh for each of them,
        // so IN/text.pkpass becomes the folder's path followed by /IN/text.pkpass. Any argument
        // that begins with IN or OUT in capitals is rewritten, which a new row has to keep in
        // mind.
        for (QString &argument : arguments) {
            if (argument.startsWith(u"IN"_s) || argument.startsWith(u"OUT"_s))
                argument.prepend(dir.path() + u'/');
        }

        const ToolRun run = runTicova(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // Nothing may reach standard output on failure, so a script that reads it never gets half
        // a result.
        QVERIFY(run.out.isEmpty());
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(error), qPrintable(err));
        // An error is exactly one line. The run without arguments is exempt since it prints the
        // usage text instead.
        if (!arguments.isEmpty())
            QCOMPARE(err.count(u'\n'), 1);
        // A failed command must leave nothing behind in the output folder: no partial image, no
        // hidden temporary file and no newly created subfolder for the row that names a missing
        // one.
        QCOMPARE(QDir(dir.filePath(u"OUT"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    // The served column is the density that has to end up in the file. It equals the scale up to
    // 3; a scale of 4 is no error but gets the 3x logo.
    void imageWritesTheDensityAsked_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("served");

        QTest::newRow("1x") << 1 << 1;
        QTest::newRow("2x") << 2 << 2;
        QTest::newRow("3x") << 3 << 3;
        QTest::newRow("4x: the best there is") << 4 << 3;
    }

    void imageWritesTheDensityAsked()
    {
        QFETCH(int, scale);
        QFETCH(int, served);

        QTemporaryDir dir;
        const QString output = dir.filePath(u"logo.png"_s);
        const ToolRun run = runTicova({u"image"_s, example(u"flight.pkpass"_s), u"logo"_s, u"--scale"_s,
                                       QString::number(scale), u"-o"_s, output});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.isEmpty());
        QVERIFY2(run.out.startsWith(QByteArray(QByteArray("Wrote ") + output.toUtf8())), run.out.constData());
        const QImage written(output);
        const std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromFile(example(u"flight.pkpass"_s)));
        // Sizes are in pixels of the 1x logo: for a scale of 4 the file has to be three times as
        // wide and high, not four, as nothing is scaled up.
        QCOMPARE(written.size(), pass->logo(1).size() * served);
        // Both images are brought to one pixel format because images in different formats don't
        // compare as equal, and the format after loading a PNG depends on how it was stored.
        QImage expected = pass->logo(served).convertToFormat(QImage::Format_ARGB32);
        // The image comparison also looks at the device pixel ratio. The file read back has a
        // ratio of 1, so any ratio on the library's image is reset to leave only the pixels to
        // compare.
        expected.setDevicePixelRatio(1);
        QCOMPARE(written.convertToFormat(QImage::Format_ARGB32), expected);
    }
};

// The guiless main creates only a QCoreApplication, so the tests run without a display; QImage
// works without a GUI application.
QTEST_GUILESS_MAIN(TestTool)
#include "tst_tool.moc"
