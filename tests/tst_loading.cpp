// SPDX-License-Identifier: MIT
#include "testzip.h"

#include <Ticova/boardingpass.h>
#include <Ticova/pass.h>

#include <QDir>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace Ticova;

namespace {

// The sound document that the failure rows cut short or store wrongly, and that the file test
// loads. The coupon key is what makes it a pass, even with an empty object.
const QByteArray couponJson = R"({"formatVersion": 1, "description": "Ten percent off", "coupon": {}})";

// For warnings known in full. The text is escaped because dots and quotation marks in it must
// match literally, and the anchors keep a longer message from passing.
QRegularExpression exactly(const QString &text)
{
    return QRegularExpression(u'^' + QRegularExpression::escape(text) + u'$');
}

// For warnings that go on with a path or a reason that differs between systems, so the end is left
// open.
QRegularExpression startingWith(const QString &text)
{
    return QRegularExpression(u'^' + QRegularExpression::escape(text));
}

}

// Builds packages in memory, hands them to Pass::fromData or Pass::fromFile and checks the
// outcome: the exact warnings and no pass for bad input, or the right type, raw values and raw
// bytes for good input. Expected warnings are registered before the load, and init() turns every
// other one into a failure, so a test that registers none also shows that loading was silent.
class TestLoading : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row, which is needed because Qt Test drops the failing pattern when a
    // test function ends. Messages announced with ignoreMessage() are matched first and do not
    // count as failures.
    void init()
    {
        // Any warning that a test does not expect is a failure.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
    }

    // A warning listed here that ends in a colon or a quotation mark is only the beginning of the
    // message; any other is the whole message.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<QStringList>("warnings");

        const QByteArray valid = passPackage(couponJson);
        QTest::newRow("empty data") << QByteArray() << QStringList(u"Failed to open ZIP file \""_s);
        QTest::newRow("not a ZIP archive")
            << QByteArray("{\"coupon\": {}}") << QStringList(u"Failed to open ZIP file \""_s);
        // A ZIP archive keeps its directory at the end, so the first half alone cannot be opened,
        // although it starts like a valid one.
        QTest::newRow("truncated archive")
            << valid.left(valid.size() / 2) << QStringList(u"Failed to open ZIP file \""_s);
        QTest::newRow("no pass.json") << TestZip().addFile(u"manifest.json"_s, "{}").data()
                                      << QStringList(u"Cannot find pass.json file"_s);
        // Only an entry at the root of the archive counts as the pass.
        QTest::newRow("pass.json in a folder") << TestZip().addFile(u"pass/pass.json"_s, couponJson).data()
                                               << QStringList(u"Cannot find pass.json file"_s);
        // The entry is found but its stored checksum does not fit the content, so the warning says
        // "read" where the rows above say "find".
        QTest::newRow("pass.json corrupt")
            << TestZip().add({u"pass.json"_s, couponJson, TestZip::Deflated, 0xDEADBEEF, 0, {}}).data()
            << QStringList(u"Cannot read pass.json file"_s);
        // Two warnings: the first parse fails, the text is repaired and parsed again, and that
        // fails too. Both give offset 1 because the repair finds nothing to change in this text.
        QTest::newRow("not JSON") << passPackage("coupon")
                                  << QStringList(
                                         {u"Error parsing pass.json: \"illegal value\" 1"_s,
                                          u"JSON syntax workarounds didn't help either: \"illegal value\" 1"_s});
        // The repair drops a comma that stands between a closing bracket or brace and a closing
        // brace. Here the comma follows a string and precedes a square bracket, so it stays and
        // the second parse fails as well.
        QTest::newRow("comma before a closing bracket")
            << passPackage(R"({"coupon": {}, "preferredStyleSchemes": ["a",]})")
            << QStringList({u"Error parsing pass.json:"_s, u"JSON syntax workarounds didn't help either:"_s});
        QTest::newRow("comma after a string")
            << passPackage(R"({"coupon": {}, "description": "x",})")
            << QStringList({u"Error parsing pass.json:"_s, u"JSON syntax workarounds didn't help either:"_s});
        // The spaces around the comma make no difference: what stands before it is a number, not a
        // closing bracket or brace.
        QTest::newRow("comma after a number")
            << passPackage(R"({"coupon": {}, "formatVersion": 1 , })")
            << QStringList({u"Error parsing pass.json:"_s, u"JSON syntax workarounds didn't help either:"_s});
        QTest::newRow("format version 2") << passPackage(R"({"formatVersion": 2, "coupon": {}})")
                                          << QStringList(u"pass.json has unsupported format version!"_s);
        // The version is compared as a number, so 2.0 is the same as 2.
        QTest::newRow("format version 2.0") << passPackage(R"({"formatVersion": 2.0, "coupon": {}})")
                                            << QStringList(u"pass.json has unsupported format version!"_s);
        QTest::newRow("no type key") << passPackage(R"({"formatVersion": 1, "description": "x"})")
                                     << QStringList(u"pkpass file has no pass data structure!"_s);
        QTest::newRow("type key in the wrong case")
            << passPackage(R"({"Coupon": {}})") << QStringList(u"pkpass file has no pass data structure!"_s);
        // This is valid JSON, so no parse warning appears, but an array has no type key at its top
        // level.
        QTest::newRow("top level is an array")
            << passPackage(R"([{"coupon": {}}])") << QStringList(u"pkpass file has no pass data structure!"_s);
        // The document has two faults and only the syntax is reported. A third warning about the
        // version would fail the test.
        QTest::newRow("syntax checked before the version")
            << passPackage(R"({"formatVersion": 2, "coupon": {}, "x": [1,]})")
            << QStringList({u"Error parsing pass.json:"_s, u"JSON syntax workarounds didn't help either:"_s});
    }
    void failures()
    {
        QFETCH(QByteArray, package);
        QFETCH(QStringList, warnings);
        for (const QString &warning : std::as_const(warnings))
            QTest::ignoreMessage(QtWarningMsg,
                                 warning.endsWith(u':') || warning.endsWith(QLatin1Char('"')) ? startingWith(warning)
                                                                                              : exactly(warning));
        // A failed load must not leave a half-built pass behind as a child of the parent it was
        // given.
        QObject parent;
        QVERIFY(!Pass::fromData(package, &parent));
        QVERIFY(parent.children().isEmpty());
    }

    void missingFile()
    {
        const QString fileName = QDir::temp().filePath(u"ticova-no-such-pass.pkpass"_s);
        // The path is part of the expected text and is escaped with it, as it may hold characters
        // special to regular expressions. The system's reason follows the last quotation mark and
        // is left open.
        QTest::ignoreMessage(QtWarningMsg, startingWith(u"Failed to open \""_s + fileName + u"\" : \""_s));
        QVERIFY(!Pass::fromFile(fileName));
    }

    void fromFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(u"ticket.pkpass"_s));
        const QByteArray package = passPackage(couponJson);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(package);
        // Closing flushes the buffered bytes to disk; without it the load below could find an
        // incomplete file.
        file.close();

        QObject parent;
        Pass *pass = Pass::fromFile(file.fileName(), &parent);
        QVERIFY(pass);
        QCOMPARE(pass->parent(), &parent);
        QCOMPARE(pass->type(), Pass::Coupon);
        QCOMPARE(pass->rawData(), package);
    }

    // In each row a comma follows a closing bracket or brace and precedes a closing brace. White
    // space around the comma goes with it: in the last row "a} , }b" becomes "a}}b". That string
    // is changed only because the comma at the end of the document makes the first parse fail.
    void repairsTrailingCommas_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("description");
        QTest::newRow("after a nested object")
            << QByteArray(R"({"description": "ok", "coupon": {"a": 1},})") << u"ok"_s;
        QTest::newRow("after an array, across lines")
            << QByteArray("{\"coupon\": {}, \"description\": \"ok\", \"z\": [1, 2]\n\t,\r\n}") << u"ok"_s;
        QTest::newRow("inside the type object")
            << QByteArray(R"({"coupon": {"x": {"y": 1},}, "description": "ok"})") << u"ok"_s;
        // The repair works on the text, strings included. (Braces inside strings are written
        // without raw literals here: they throw moc's scanner off.)
        QTest::newRow("inside a string") << QByteArray("{\"description\": \"a} , }b\", \"coupon\": {},}") << u"a}}b"_s;
    }
    void repairsTrailingCommas()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, description);
        // Just the first parse may warn. If the repaired text failed too, its own warning would be
        // unexpected and fail the test.
        QTest::ignoreMessage(QtWarningMsg, startingWith(u"Error parsing pass.json:"_s));
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(json)));
        QVERIFY(pass);
        QCOMPARE(pass->type(), Pass::Coupon);
        QCOMPARE(pass->rawValue(u"description"_s).toString(), description);
    }

    // The counterpart of the string row above: the document parses at the first attempt, so the
    // repair never runs and "a},}b" keeps its comma.
    void leavesValidDocumentsAlone()
    {
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage("{\"description\": \"a},}b\", \"coupon\": {}}")));
        QVERIFY(pass);
        QCOMPARE(pass->rawValue(u"description"_s).toString(), u"a},}b"_s);
    }

    // Of the numbers tried in these tests only 2 is refused; fractions, negative numbers and
    // values of another type pass. 4294967298 is 2^32 + 2, so cutting it to 32 bits would give 2
    // and wrongly refuse the pass.
    void acceptsFormatVersions_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::newRow("1") << QByteArray("1");
        QTest::newRow("0") << QByteArray("0");
        QTest::newRow("-1") << QByteArray("-1");
        QTest::newRow("1.5") << QByteArray("1.5");
        QTest::newRow("a string") << QByteArray("\"3\"");
        QTest::newRow("beyond 32 bits") << QByteArray("4294967298");
        QTest::newRow("null") << QByteArray("null");
    }
    void acceptsFormatVersions()
    {
        QFETCH(QByteArray, version);
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(R"({"coupon": {}, "formatVersion": )" + version + "}")));
        QVERIFY(pass);
        // A document with no version at all loads too.
        std::unique_ptr<Pass> unversioned(Pass::fromData(passPackage(R"({"coupon": {}})")));
        QVERIFY(unversioned);
    }

    // The presence of the key decides, whatever its value: null, a string or a number will do.
    // With two type keys the order in the document does not matter. In both such rows the winner
    // is written second: coupon beats eventTicket, and boardingPass beats storeCard.
    void choosesTheType_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Pass::Type>("type");
        QTest::newRow("boarding pass") << QByteArray(R"({"boardingPass": {}})") << Pass::BoardingPass;
        QTest::newRow("boarding pass holding null") << QByteArray(R"({"boardingPass": null})") << Pass::BoardingPass;
        QTest::newRow("boarding pass holding a string") << QByteArray(R"({"boardingPass": "x"})") << Pass::BoardingPass;
        QTest::newRow("coupon") << QByteArray(R"({"coupon": {}})") << Pass::Coupon;
        QTest::newRow("event ticket") << QByteArray(R"({"eventTicket": {}})") << Pass::EventTicket;
        QTest::newRow("generic") << QByteArray(R"({"generic": {}})") << Pass::Generic;
        QTest::newRow("store card") << QByteArray(R"({"storeCard": {}})") << Pass::StoreCard;
        QTest::newRow("event ticket and coupon") << QByteArray(R"({"eventTicket": {}, "coupon": {}})") << Pass::Coupon;
        QTest::newRow("store card and boarding pass")
            << QByteArray(R"({"storeCard": {}, "boardingPass": 1})") << Pass::BoardingPass;
    }
    void choosesTheType()
    {
        QFETCH(QByteArray, json);
        QFETCH(Pass::Type, type);
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(json)));
        QVERIFY(pass);
        QCOMPARE(pass->type(), type);
        // A boarding pass must be an object of the subclass, and no other type may be one.
        QCOMPARE(qobject_cast<BoardingPass *>(pass.get()) != nullptr, type == Pass::BoardingPass);
    }

    // Raw values come as they stand in the document, while lookupMessage() translates: "greeting"
    // stays "greeting" in the one and becomes "Hallo" in the other.
    void rawAccess()
    {
        const QByteArray package
            = passPackage(R"({"formatVersion": 1, "description": "greeting", "coupon": {}, "serial": 12345678901})",
                          {TestZip::file(u"de.lproj/pass.strings"_s, R"("greeting" = "Hallo";)")});
        // German is the default only during the load. The lookup further down still finds "Hallo",
        // so the language is settled when the pass is loaded, not when a text is looked up.
        QLocale::setDefault(QLocale(u"de_DE"_s));
        std::unique_ptr<Pass> pass(Pass::fromData(package));
        QLocale::setDefault(QLocale::c());
        QVERIFY(pass);
        QCOMPARE(pass->lookupMessage(u"greeting"_s), u"Hallo"_s);

        // The same key as a QString, a QStringView and a Latin-1 string must find the same value.
        QCOMPARE(pass->rawValue(u"description"_s), QJsonValue(u"greeting"_s));
        QCOMPARE(pass->rawValue(QStringView(u"description")), QJsonValue(u"greeting"_s));
        QCOMPARE(pass->rawValue("description"_L1), QJsonValue(u"greeting"_s));
        QCOMPARE(pass->rawValue(u"formatVersion"_s), QJsonValue(1));
        // The serial does not fit in 32 bits but is well within what a double holds exactly, so an
        // exact comparison works.
        QCOMPARE(pass->rawValue(u"serial"_s).toDouble(), 12345678901.0);
        QCOMPARE(pass->rawValue(u"coupon"_s), QJsonValue(QJsonObject()));
        // A missing key reads as undefined, which QJsonValue keeps apart from a JSON null.
        QVERIFY(pass->rawValue(u"missing"_s).isUndefined());

        // Asked twice on purpose: the first read must not use up the data or move a position that
        // the second depends on.
        QCOMPARE(pass->rawData(), package);
        QCOMPARE(pass->rawData(), package);
    }

    // A pass constructed directly has no package behind it. Its accessors must still work, giving
    // empty or undefined results, and a text with no catalogue translates to itself.
    void unloadedPass()
    {
        Pass pass(Pass::StoreCard);
        QCOMPARE(pass.type(), Pass::StoreCard);
        QVERIFY(pass.rawData().isEmpty());
        QVERIFY(pass.rawValue(u"description"_s).isUndefined());
        QCOMPARE(pass.lookupMessage(u"text"_s), u"text"_s);

        BoardingPass boardingPass;
        QCOMPARE(boardingPass.type(), Pass::BoardingPass);
        QVERIFY(!boardingPass.parent());
    }

    // Real packages from public projects: none may crash the loader.
    void corpus()
    {
        // The path is fixed at compile time from the source directory, so the test is skipped
        // where the corpus does not lie beside it.
        const QDir corpus(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../shared/corpus"));
        if (!corpus.exists())
            QSKIP("The shared corpus of pass packages is not here");
        // Some samples are broken on purpose; their warnings are covered above.
        QLoggingCategory::setFilterRules(u"org.lumbra.pkpass.warning=false"_s);
        // The filter rules are global, and a failing QCOMPARE returns from the function early. The
        // guard restores them on every way out, so later tests see their warnings again.
        const auto restoreWarnings = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        int loaded = 0;
        const QStringList files = corpus.entryList({u"*.pkpass"_s, u"*.zip"_s}, QDir::Files);
        for (const QString &name : files) {
            std::unique_ptr<Pass> pass(Pass::fromFile(corpus.filePath(name)));
            if (pass) {
                ++loaded;
                // Checked for each pass that loads: the raw data is as long as the file, with
                // nothing cut or added.
                QCOMPARE(pass->rawData().size(), QFileInfo(corpus.filePath(name)).size());
            }
        }
        // More than half must load, or a loader that refuses everything would pass. With 5 files,
        // 5 / 2 is 2, so at least 3 are needed. An empty corpus fails, since 0 is not greater than
        // 0.
        QVERIFY2(loaded > files.size() / 2, qPrintable(u"%1 of %2 loaded"_s.arg(loaded).arg(files.size())));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc output is included after it because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestLoading)
#include "tst_loading.moc"
