// SPDX-License-Identifier: MIT
#include "testzip.h"

#include <Ticova/pass.h>

#include <QStringEncoder>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace Ticova;

namespace {

// The folder comes without a slash: "de.lproj" gives the entry "de.lproj/pass.strings".
TestZip::Entry stringsFile(const QString &folder, const QByteArray &content)
{
    return TestZip::file(folder + u"/pass.strings"_s, content);
}

// Writes no byte-order mark, since the encoder is made without the WriteBom flag; a row that needs
// one puts it in front itself.
QByteArray utf16BigEndian(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf16BE);
    // encode() returns a proxy that refers to the encoder. Converting it to the QByteArray return
    // type here does the encoding while the encoder still exists.
    return encoder.encode(text);
}

// Loads a coupon whose package holds \a files, for a user whose interface language is \a locale.
std::unique_ptr<Pass> loadFor(const QString &locale, const QList<TestZip::Entry> &files)
{
    // Has to come before fromData(), because the catalogue is picked during loading. The setting
    // holds for the whole process until cleanup() resets it.
    QLocale::setDefault(QLocale(locale));
    return std::unique_ptr<Pass>(Pass::fromData(passPackage(R"({"coupon": {}})", files)));
}

}

// Checks how a pass picks, decodes and scans its pass.strings catalogue. The tests load a coupon
// through loadFor() and ask lookupMessage() for a key; a key without a translation comes back
// unchanged, which is how many rows below show that nothing was found.
class TestMessages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failure, so no
    // locale leaks into the next one.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void choosesTheLocalization_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QList<TestZip::Entry>>("files");
        QTest::addColumn<QString>("expected");

        const TestZip::Entry german = stringsFile(u"de.lproj"_s, R"("hello" = "Hallo";)");
        const TestZip::Entry english = stringsFile(u"en.lproj"_s, R"("hello" = "Hello";)");
        QTest::newRow("German user") << u"de_DE"_s << QList{german, english} << u"Hallo"_s;
        // The territory is ignored, and English standing first in the package does not give it
        // precedence.
        QTest::newRow("Swiss German user") << u"de_CH"_s << QList{english, german} << u"Hallo"_s;
        QTest::newRow("French user falls back to English") << u"fr_FR"_s << QList{german, english} << u"Hello"_s;
        // With neither the user's language nor English at hand, the German catalogue is not used
        // as a last resort and the key comes back.
        QTest::newRow("French user, no English") << u"fr_FR"_s << QList{german} << u"hello"_s;
        // A catalogue that holds no message counts as absent, so English takes over instead of
        // every key staying untranslated.
        QTest::newRow("German catalogue without entries")
            << u"de_DE"_s << QList{stringsFile(u"de.lproj"_s, "/* nothing yet */\n"), english} << u"Hello"_s;
        // Loading decodes only the start of a catalogue to see that it holds a message.
        QTest::newRow("German message after a long comment")
            << u"de_DE"_s
            << QList{stringsFile(u"de.lproj"_s, "/* " + QByteArray(3000, 'x') + " */\n\"hello\" = \"Hallo\";"), english}
            << u"Hallo"_s;
        // Its first 3000 bytes match those of the row above, so the choice cannot rest on the
        // start of the file alone.
        QTest::newRow("German catalogue with only a long comment")
            << u"de_DE"_s << QList{stringsFile(u"de.lproj"_s, "/* " + QByteArray(3000, 'x') + " */\n"), english}
            << u"Hello"_s;
        // A lone key without a value is no message, so this catalogue is passed over as well.
        QTest::newRow("German catalogue too short")
            << u"de_DE"_s << QList{stringsFile(u"de.lproj"_s, "\"h\""), english} << u"Hello"_s;
        // The text would give "Hallo" if it could be read. The entry that cannot be read neither
        // stops the pass from loading nor blocks the way to English.
        QTest::newRow("German catalogue unreadable")
            << u"de_DE"_s
            << QList{TestZip::Entry{u"de.lproj/pass.strings"_s, R"("hello" = "Hallo";)", TestZip::Stored, 1, 0, {}},
                     english}
            << u"Hello"_s;
        // The content is a valid catalogue, but it sits in an entry named like the folder and not
        // in a pass.strings below it.
        QTest::newRow("de.lproj is a file")
            << u"de_DE"_s << QList{TestZip::file(u"de.lproj"_s, "\"hello\" = \"Hallo\";"), english} << u"Hello"_s;
        // An explicit entry for the folder must not hide the catalogue stored below it.
        QTest::newRow("folder stored as an entry")
            << u"de_DE"_s << QList{TestZip::directory(u"de.lproj/"_s), german} << u"Hallo"_s;
        // The folder name fits the user's locale exactly and still is not used; there is no
        // English here, so the key is returned.
        QTest::newRow("region folders are not tried")
            << u"pt_BR"_s << QList{stringsFile(u"pt-BR.lproj"_s, R"("hello" = "Olá";)")} << u"hello"_s;
        QTest::newRow("language folder for a regional user")
            << u"pt_BR"_s << QList{stringsFile(u"pt.lproj"_s, R"("hello" = "Olá";)"), english} << u"Olá"_s;
        // Both folders are present and hold different texts, so the result shows that zh_TW leads
        // to "zh.lproj" and not to "zh_TW.lproj".
        QTest::newRow("script and region are dropped") << u"zh_TW"_s
                                                       << QList{stringsFile(u"zh_TW.lproj"_s, R"("hello" = "x";)"),
                                                                stringsFile(u"zh.lproj"_s, R"("hello" = "你好";)")}
                                                       << u"你好"_s;
        // The folder has to stand at the top of the package; one below "res" is not considered.
        QTest::newRow("nested catalogue is no localization")
            << u"de_DE"_s << QList{stringsFile(u"res/de.lproj"_s, R"("hello" = "Hallo";)")} << u"hello"_s;
    }
    void choosesTheLocalization()
    {
        QFETCH(QString, locale);
        QFETCH(QList<TestZip::Entry>, files);
        QFETCH(QString, expected);
        const std::unique_ptr<Pass> pass = loadFor(locale, files);
        QVERIFY(pass);
        QCOMPARE(pass->lookupMessage(u"hello"_s), expected);
        // Keys match exactly: a different case here and a trailing blank below both miss the entry
        // "hello" and return the text that was asked for.
        QCOMPARE(pass->lookupMessage(u"Hello"_s), u"Hello"_s);
        QCOMPARE(pass->lookupMessage(u"hello "_s), u"hello "_s);
    }

    // Each load asks for the default locale of its moment, also when the one before it chose.
    void followsTheDefaultLocaleFromLoadToLoad()
    {
        const QList<TestZip::Entry> files = {
            stringsFile(u"de.lproj"_s, R"("hello" = "Hallo";)"),
            stringsFile(u"fr.lproj"_s, R"("hello" = "Bonjour";)"),
            stringsFile(u"en.lproj"_s, R"("hello" = "Hello";)"),
        };
        // The four passes are kept alive together and queried after the last load, when the
        // default locale is de_AT. Each must still answer from the catalogue chosen when it was
        // loaded; Italian has none and gets English.
        const std::unique_ptr<Pass> german = loadFor(u"de_DE"_s, files);
        const std::unique_ptr<Pass> french = loadFor(u"fr_FR"_s, files);
        const std::unique_ptr<Pass> italian = loadFor(u"it_IT"_s, files);
        const std::unique_ptr<Pass> germanAgain = loadFor(u"de_AT"_s, files);
        QVERIFY(german && french && italian && germanAgain);
        QCOMPARE(german->lookupMessage(u"hello"_s), u"Hallo"_s);
        QCOMPARE(french->lookupMessage(u"hello"_s), u"Bonjour"_s);
        QCOMPARE(italian->lookupMessage(u"hello"_s), u"Hello"_s);
        QCOMPARE(germanAgain->lookupMessage(u"hello"_s), u"Hallo"_s);
    }

    void choosesTheEncoding_data()
    {
        QTest::addColumn<QByteArray>("catalogue");
        QTest::addColumn<QString>("expected");

        // The letters ü and ß have different bytes in UTF-8 and UTF-16, so a wrong guess at the
        // encoding shows in the result.
        const QString entry = u"\"greeting\" = \"Grüße\";\n"_s;
        QTest::newRow("UTF-8 opening with a quote") << entry.toUtf8() << u"Grüße"_s;
        QTest::newRow("UTF-8 opening with a comment") << (u"/* Deutsch */\n"_s + entry).toUtf8() << u"Grüße"_s;
        QTest::newRow("UTF-8 opening with a line feed") << (u"\n"_s + entry).toUtf8() << u"Grüße"_s;
        // The mark decides here. Without it, the blanks that follow would make the text count as
        // UTF-16BE, as in the row "UTF-8 opening with a blank".
        QTest::newRow("UTF-8 with byte-order mark") << "\xEF\xBB\xBF  " + entry.toUtf8() << u"Grüße"_s;
        QTest::newRow("UTF-16BE with byte-order mark") << "\xFE\xFF" + utf16BigEndian(entry) << u"Grüße"_s;
        // In UTF-16BE the opening quote is the bytes 00 22, so the first byte is zero and not a
        // quote.
        QTest::newRow("UTF-16BE without byte-order mark") << utf16BigEndian(entry) << u"Grüße"_s;
        QTest::newRow("UTF-16BE opening with a blank") << utf16BigEndian(u" "_s + entry) << u"Grüße"_s;
        // Without a byte-order mark or a leading punctuation mark, text is taken for UTF-16BE.
        QTest::newRow("UTF-8 opening with a blank") << (u" "_s + entry).toUtf8() << u"greeting"_s;
        QTest::newRow("UTF-8 opening with a tab") << (u"\t"_s + entry).toUtf8() << u"greeting"_s;
        // The first byte alone matters: a line feed at the start is read as UTF-8, but not one
        // that follows a carriage return.
        QTest::newRow("UTF-8 opening with a carriage return") << (u"\r\n"_s + entry).toUtf8() << u"greeting"_s;
        QTest::newRow("UTF-8 opening with a letter") << (u"x "_s + entry).toUtf8() << u"greeting"_s;
        // The little-endian mark is not honoured, so the key is not found.
        QTest::newRow("UTF-16LE with byte-order mark")
            << QByteArray(QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(entry))
            << u"greeting"_s;
        // The opening quote selects UTF-8. C3 starts a two-byte sequence but 28 cannot continue
        // it, so C3 becomes U+FFFD and 28 stays "("; FF is never valid and gives the second
        // U+FFFD.
        QTest::newRow("invalid UTF-8") << QByteArray("\"greeting\" = \"\xC3\x28\xFF\";") << u"\uFFFD(\uFFFD"_s;
    }
    // The package holds just this one catalogue, so a failed decoding cannot be hidden by an
    // English fallback.
    void choosesTheEncoding()
    {
        QFETCH(QByteArray, catalogue);
        QFETCH(QString, expected);
        const std::unique_ptr<Pass> pass = loadFor(u"de_DE"_s, {stringsFile(u"de.lproj"_s, catalogue)});
        QVERIFY(pass);
        QCOMPARE(pass->lookupMessage(u"greeting"_s), expected);
    }

    void scansEntries_data()
    {
        QTest::addColumn<QByteArray>("catalogue");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("usual layout") << QByteArray("// header\n\n\"a\" = \"1\";\n/* note */\n\"b\" = \"2\";\n")
                                      << u"b"_s << u"2"_s;
        QTest::newRow("no blanks around the equals sign") << QByteArray(R"("a"="1";"b"="2";)") << u"b"_s << u"2"_s;
        QTest::newRow("line feed escape") << QByteArray(R"("a" = "Line 1\nLine 2";)") << u"a"_s << u"Line 1\nLine 2"_s;
        QTest::newRow("carriage return escape") << QByteArray(R"("a" = "x\ry";)") << u"a"_s << u"x\ry"_s;
        QTest::newRow("backslash escape") << QByteArray(R"("a" = "C:\\dir";)") << u"a"_s << u"C:\\dir"_s;
        QTest::newRow("other escapes stay")
            << QByteArray(R"("a" = "Tab\there \u00e9";)") << u"a"_s << u"Tab\\there \\u00e9"_s;
        // The backslash stops the quote from ending the value, yet it stays in the result.
        QTest::newRow("escaped quote stays escaped")
            << QByteArray(R"("a" = "say \"hi\"";)") << u"a"_s << u"say \\\"hi\\\""_s;
        // Keys are stored as written in the file, so a caller has to ask for a\"b with its
        // backslash; the next row asks without it and misses.
        QTest::newRow("key keeps its backslash") << QByteArray(R"("a\"b" = "x";)") << u"a\\\"b"_s << u"x"_s;
        QTest::newRow("key without the backslash") << QByteArray(R"("a\"b" = "x";)") << u"a\"b"_s << u"a\"b"_s;
        QTest::newRow("last entry wins") << QByteArray(R"("a" = "1"; "a" = "2";)") << u"a"_s << u"2"_s;
        // An entry with an empty value counts as found: the result is empty, whereas a missing
        // entry would return "a".
        QTest::newRow("empty value") << QByteArray(R"("a" = ""; "b" = "2";)") << u"a"_s << QString();
        // The scan stops at the empty key: "a" was stored before it and stays, while "b" after it
        // is never reached, as the next row shows.
        QTest::newRow("empty key keeps what came before")
            << QByteArray(R"("a" = "1"; "" = "2"; "b" = "3";)") << u"a"_s << u"1"_s;
        QTest::newRow("empty key ends the scan")
            << QByteArray(R"("a" = "1"; "" = "2"; "b" = "3";)") << u"b"_s << u"b"_s;
        QTest::newRow("no empty key") << QByteArray(R"("a" = "1"; "" = "2";)") << QString() << QString();
        // Quotes are paired without regard to comments. The quoted texts are hi, a and 1, so "hi"
        // gets the value "a" and 1 is left without a partner.
        QTest::newRow("quote in a comment shifts the pairs")
            << QByteArray("/* say \"hi\" */ \"a\" = \"1\";") << u"hi"_s << u"a"_s;
        QTest::newRow("quote in a comment hides the entry")
            << QByteArray("/* say \"hi\" */ \"a\" = \"1\";") << u"a"_s << u"a"_s;
        // The value of "b" has no closing quote, so its entry is dropped; the next row shows that
        // the one before it survives.
        QTest::newRow("unterminated value") << QByteArray("\"a\" = \"1\";\n\"b\" = \"2;\n") << u"b"_s << u"b"_s;
        QTest::newRow("entry before an unterminated one")
            << QByteArray("\"a\" = \"1\";\n\"b\" = \"2;\n") << u"a"_s << u"1"_s;
        // A backslash normally takes the next character with it; here there is none, and the scan
        // has to end without reading on.
        QTest::newRow("backslash at the very end") << QByteArray("\"a\" = \"1\";\\") << u"a"_s << u"1"_s;
    }
    void scansEntries()
    {
        QFETCH(QByteArray, catalogue);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const std::unique_ptr<Pass> pass = loadFor(u"de_DE"_s, {stringsFile(u"de.lproj"_s, catalogue)});
        QVERIFY(pass);
        QCOMPARE(pass->lookupMessage(key), expected);
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
