// SPDX-License-Identifier: MIT
#include "testzip.h"

#include <Ticova/boardingpass.h>
#include <Ticova/passloader.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace Ticova;

namespace {

// The smallest document the tests use for a coupon: a format version and an empty object under the
// key that names the pass type.
const QByteArray couponJson = "{\"formatVersion\": 1, \"coupon\": {}}";
// Built from couponJson during static initialization, which follows the order of definition within
// a file, so this line has to stay below it.
const QByteArray couponPackage = passPackage(couponJson);
// Leaves out formatVersion on purpose or not, the package loads all the same, as
// successForgetsTheLastError() shows.
const QByteArray boardingPackage = passPackage("{\"boardingPass\": {}}");

// Entries are named by their index: two packages become pass0.pkpass and pass1.pkpass, names that
// bundles() compares with. They are stored without compression, and an empty list gives an archive
// with no entries.
QByteArray bundleOf(const QList<QByteArray> &packages)
{
    TestZip zip;
    for (qsizetype i = 0; i < packages.size(); ++i)
        zip.addFile(u"pass%1.pkpass"_s.arg(i), packages.at(i), TestZip::Stored);
    return zip.data();
}

// Matches the whole message. The text is escaped because the messages contain dots and paths that
// would otherwise act as pattern characters, and the anchors keep a longer message from passing.
QRegularExpression exactly(const QString &text)
{
    return QRegularExpression(u'^' + QRegularExpression::escape(text) + u'$');
}

// For warnings whose ending is not pinned down: the text must begin the message, and whatever
// follows is accepted.
QRegularExpression startingWith(const QString &text)
{
    return QRegularExpression(u'^' + QRegularExpression::escape(text));
}

// Returns the path of the new file, or an empty string if it could not be opened or fully written.
// The file is closed when the function returns, so the caller can open it by its path right away.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return {};
    return path;
}

// Where the real pass packages are; TICOVA_CORPUS_DIR points elsewhere.
QDir corpusDir()
{
    return QDir(
        qEnvironmentVariable("TICOVA_CORPUS_DIR", QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../shared/corpus")));
}

}

// Tests PassLoader from three sides: loading one pass, loading a bundle, and asking for the kind
// of a package. Qt Test pairs a function with the one of the same name ending in _data and runs it
// once for each row. Failures are compared by error code and by full message text, so a changed
// wording has to be changed here too.
class TestPassLoader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function and every data row. It has to be repeated each time because
    // Qt Test forgets the pattern after each of them. From here on a warning fails the test unless
    // ignoreMessage() announced it beforehand.
    void init()
    {
        // Loading warns exactly as Pass::fromData() and Pass::fromFile() do; nothing more.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
    }

    // Each row holds a faulty package, the error, the full message and the warnings that go to the
    // log. The name in the messages is the one errors() passes in, "ticket.pkpass".
    void errors_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<PassLoader::Error>("error");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("warnings");

        QTest::newRow("not a ZIP archive") << QByteArray("{\"coupon\": {}}") << PassLoader::NotAZipArchive
                                           << u"\"ticket.pkpass\" is not a ZIP archive: Not a zip archive"_s
                                           << QStringList(u"Failed to open ZIP file \"Not a zip archive\""_s);
        // Empty data is reported with the same error as data that is no archive; the reason in the
        // text tells them apart.
        QTest::newRow("empty") << QByteArray() << PassLoader::NotAZipArchive
                               << u"\"ticket.pkpass\" is not a ZIP archive: The data is empty"_s
                               << QStringList(u"Failed to open ZIP file \"The data is empty\""_s);
        QTest::newRow("no pass.json") << TestZip().addFile(u"manifest.json"_s, "{}").data() << PassLoader::NoPassJson
                                      << u"\"ticket.pkpass\" holds no pass.json"_s
                                      << QStringList(u"Cannot find pass.json file"_s);
        // The error is the same as for an archive without pass.json, but the message adds that
        // this is a bundle, so a user can tell that the file was opened the wrong way.
        QTest::newRow("a bundle") << bundleOf({couponPackage}) << PassLoader::NoPassJson
                                  << u"\"ticket.pkpass\" holds no pass.json: it is a bundle of passes"_s
                                  << QStringList(u"Cannot find pass.json file"_s);
        // The entry is listed under its name but its content cannot be extracted, which must not
        // be reported as a missing pass.json.
        QTest::newRow("pass.json unreadable")
            << TestZip().add({u"pass.json"_s, couponJson, TestZip::Deflated, 0xDEADBEEF, 0, {}}).data()
            << PassLoader::UnreadablePassJson << u"\"ticket.pkpass\" holds a pass.json that cannot be read"_s
            << QStringList(u"Cannot read pass.json file"_s);
        // The reason is the first fault of the document as written, not what is left after the repair.
        QTest::newRow("broken JSON")
            << passPackage("{\"coupon\": {\"a\": {} , }, \"x\": [1,]}") << PassLoader::BrokenJson
            << u"\"ticket.pkpass\" holds a pass.json that is not valid JSON: object is missing after a comma at offset 23"_s
            << QStringList({u"Error parsing pass.json: \"object is missing after a comma\" 23"_s,
                            u"JSON syntax workarounds didn't help either: \"object is missing after a comma\" 31"_s});
        // The document names a pass type and is valid JSON, so the version is the one thing left
        // to refuse it for.
        QTest::newRow("format version 2")
            << passPackage("{\"formatVersion\": 2, \"coupon\": {}}") << PassLoader::UnsupportedFormatVersion
            << u"\"ticket.pkpass\" holds a pass.json of an unsupported format: version 2"_s
            << QStringList(u"pass.json has unsupported format version!"_s);
        // A version written with a fraction is reported as a whole number: 3.0 becomes "version
        // 3".
        QTest::newRow("format version 3.0")
            << passPackage("{\"formatVersion\": 3.0, \"coupon\": {}}") << PassLoader::UnsupportedFormatVersion
            << u"\"ticket.pkpass\" holds a pass.json of an unsupported format: version 3"_s
            << QStringList(u"pass.json has unsupported format version!"_s);
        // Keys are compared with their case: "Coupon" with a capital is no pass type.
        QTest::newRow("no pass type") << passPackage("{\"formatVersion\": 1, \"Coupon\": {}}") << PassLoader::NoPassType
                                      << u"\"ticket.pkpass\" holds a pass.json that names no pass type"_s
                                      << QStringList(u"pkpass file has no pass data structure!"_s);
    }
    // Loads each faulty package twice, through PassLoader and through Pass::fromData(), and
    // expects the same warnings from both.
    void errors()
    {
        QFETCH(QByteArray, package);
        QFETCH(PassLoader::Error, error);
        QFETCH(QString, message);
        QFETCH(QStringList, warnings);

        PassLoader loader;
        // Warnings must be announced before the call that prints them. An announced message that
        // never arrives fails the test as well, so the list has to be exact: the broken JSON row
        // expects two, one for the first attempt and one after the repair.
        for (const QString &warning : std::as_const(warnings))
            QTest::ignoreMessage(QtWarningMsg, exactly(warning));
        QVERIFY(!loader.loadData(package, u"ticket.pkpass"_s));
        QCOMPARE(loader.error(), error);
        QCOMPARE(loader.errorString(), message);

        // Pass::fromData() says the same in the log, and only there.
        for (const QString &warning : std::as_const(warnings))
            QTest::ignoreMessage(QtWarningMsg, exactly(warning));
        // Each announcement is used up by one message, hence the second round before this call.
        QVERIFY(!Pass::fromData(package));
    }

    // One loader is used for a failure and then a success, to show that the state of the first
    // call does not leak into the second.
    void successForgetsTheLastError()
    {
        PassLoader loader;
        QTest::ignoreMessage(QtWarningMsg, exactly(u"Cannot find pass.json file"_s));
        QVERIFY(!loader.loadData(TestZip().addFile(u"a.txt"_s, "a").data()));
        // No name was passed to loadData() this time, so the message speaks of "The data" instead
        // of a quoted name.
        QCOMPARE(loader.errorString(), u"The data holds no pass.json"_s);

        const std::unique_ptr<Pass> pass = loader.loadData(boardingPackage, u"ticket.pkpass"_s);
        // The boardingPass key decides the class of the object, not just its type value.
        QVERIFY(qobject_cast<BoardingPass *>(pass.get()));
        // The unique_ptr is the owner. A QObject parent would delete the pass a second time.
        QVERIFY(!pass->parent());
        // The pass keeps the package byte for byte as it was given.
        QCOMPARE(pass->rawData(), boardingPackage);
        QCOMPARE(loader.error(), PassLoader::NoError);
        QVERIFY(loader.errorString().isEmpty());
    }

    // In both texts %1 stands for the quoted path, which is known only once fileErrors() has made
    // its temporary folder.
    void fileErrors_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<PassLoader::Error>("error");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("warning");

        // The warnings are those of Pass::fromFile(); QFile words the reason.
        QTest::newRow("missing") << u"missing"_s << PassLoader::FileNotFound << u"%1 does not exist"_s
                                 << u"Failed to open %1 : \"No such file or directory\""_s;
        // The message names what the path is, while the warning carries QFile's own reason for the
        // same refusal.
        QTest::newRow("folder") << u"folder"_s << PassLoader::NotARegularFile
                                << u"%1 is not a regular file: it is a folder"_s
                                << u"Failed to open %1 : \"file to open is a directory\""_s;
        // Opening a pipe would wait for a writer; it is refused first.
        QTest::newRow("pipe") << u"pipe"_s << PassLoader::NotARegularFile
                              << u"%1 is not a regular file: it is a named pipe"_s
                              << u"Failed to open %1 : \"Not a regular file\""_s;
    }
    // The kind is both the file name and the choice of what to create under it.
    void fileErrors()
    {
        QFETCH(QString, kind);
        QFETCH(PassLoader::Error, error);
        QFETCH(QString, message);
        QFETCH(QString, warning);

        QTemporaryDir dir;
        const QString path = dir.filePath(kind);
        // For "missing" neither branch applies, so nothing exists at the path. The pipe gets mode
        // 0600, which gives the user read and write access, so permissions are not the reason for
        // the refusal.
        if (kind == u"folder"_s)
            QVERIFY(QDir(dir.path()).mkdir(kind));
        else if (kind == u"pipe"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Messages show the path in double quotes; the quotes are part of the replacement for %1.
        const QString quoted = u'"' + path + u'"';

        PassLoader loader;
        QTest::ignoreMessage(QtWarningMsg, exactly(warning.arg(quoted)));
        QVERIFY(!loader.loadFile(path));
        QCOMPARE(loader.error(), error);
        QCOMPARE(loader.errorString(), message.arg(quoted));
        // Asking for the kind gives NoPackage for a path that cannot be read as a file. No warning
        // is announced here, so the question has to stay silent.
        QCOMPARE(PassLoader::packageKindOfFile(path), PassLoader::NoPackage);

        // Bundles report the same reasons, but silently, like Passes.
        QVERIFY(!loader.loadBundleFile(path));
        QCOMPARE(loader.error(), error);
        QCOMPARE(loader.errorString(), message.arg(quoted));
    }

    // A file that exists but may not be read is a ReadError, apart from FileNotFound and
    // NotARegularFile.
    void unreadableFile()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, u"ticket.pkpass"_s, couponPackage);
        // Write permission for the owner alone; reading is taken away from everybody, including
        // the user who runs the test.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        // The superuser may read files whatever their mode. Opening the file once finds that out,
        // and the test is skipped because the expected error could not occur.
        if (QFile(path).open(QIODevice::ReadOnly))
            QSKIP("This user reads files regardless of their permissions");
        PassLoader loader;
        QTest::ignoreMessage(QtWarningMsg, exactly(u"Failed to open \"%1\" : \"Permission denied\""_s.arg(path)));
        QVERIFY(!loader.loadFile(path));
        QCOMPARE(loader.error(), PassLoader::ReadError);
        QCOMPARE(loader.errorString(), u"\"%1\" cannot be read: Permission denied"_s.arg(path));
    }

    // The good case first, then two files that open and read well but whose content is refused.
    // The messages then carry the full path as the name.
    void loadsFiles()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, u"ticket.pkpass"_s, couponPackage);
        PassLoader loader;
        const std::unique_ptr<Pass> pass = loader.loadFile(path);
        QVERIFY(pass);
        QCOMPARE(pass->type(), Pass::Coupon);
        QCOMPARE(pass->rawData(), couponPackage);
        QCOMPARE(loader.error(), PassLoader::NoError);

        // Two bytes are too few for any archive, even though they are the letters a ZIP file
        // begins with.
        const QString broken = writeFile(dir, u"broken.pkpass"_s, "PK");
        // Matching the beginning is enough here, since the reason is compared in full through
        // errorString() below.
        QTest::ignoreMessage(QtWarningMsg, startingWith(u"Failed to open ZIP file"_s));
        QVERIFY(!loader.loadFile(broken));
        QCOMPARE(loader.errorString(), u"\"%1\" is not a ZIP archive: Not a zip archive"_s.arg(broken));

        // loadFile() goes by the content: a bundle is refused with the hint, whichever extension
        // the file has.
        const QString bundle = writeFile(dir, u"passes.pkpasses"_s, bundleOf({couponPackage}));
        QTest::ignoreMessage(QtWarningMsg, exactly(u"Cannot find pass.json file"_s));
        QVERIFY(!loader.loadFile(bundle));
        QCOMPARE(loader.errorString(), u"\"%1\" holds no pass.json: it is a bundle of passes"_s.arg(bundle));
    }

    // Devices differ from paths in three ways that this test covers: they may be closed, may stand
    // at some position other than the start, and may have no name.
    void loadsDevices()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, u"ticket.pkpass"_s, couponPackage);
        PassLoader loader;

        // A device that is not open yet is opened; a file device gives its name to the message.
        QFile file(path);
        // The file has not been opened by the caller, and the pass returned here is dropped at
        // once.
        QVERIFY(loader.loadDevice(&file));
        QFile notAPass(writeFile(dir, u"note.txt"_s, "not a pass"));
        QTest::ignoreMessage(QtWarningMsg, startingWith(u"Failed to open ZIP file"_s));
        // No name is given, so the message takes the file name of the device.
        QVERIFY(!loader.loadDevice(&notAPass));
        QCOMPARE(loader.errorString(), u"\"%1\" is not a ZIP archive: Not a zip archive"_s.arg(notAPass.fileName()));

        // Reading starts at the device's position, as after a header that the caller read itself.
        QByteArray framed = "HEAD" + couponPackage;
        // The buffer works on framed itself through the pointer, so framed has to live as long as
        // the buffer.
        QBuffer buffer(&framed);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // Moves the position to 4. A loader that went back to the start would find "HEAD" before
        // the archive, and rawData() below would be four bytes longer than couponPackage.
        QCOMPARE(buffer.read(4), QByteArray("HEAD"));
        const std::unique_ptr<Pass> pass = loader.loadDevice(&buffer, u"https://example.com/ticket"_s);
        QVERIFY(pass);
        QCOMPARE(pass->rawData(), couponPackage);

        // A device whose file is missing gives ReadError, where loadFile() gives FileNotFound for
        // a missing path.
        QFile missing(dir.filePath(u"missing.pkpass"_s));
        QTest::ignoreMessage(QtWarningMsg, startingWith(u"Failed to open \"%1\" : "_s.arg(missing.fileName())));
        QVERIFY(!loader.loadDevice(&missing));
        QCOMPARE(loader.error(), PassLoader::ReadError);
        QCOMPARE(loader.errorString(), u"\"%1\" cannot be read: No such file or directory"_s.arg(missing.fileName()));

        // The device is open already, but for writing alone. It is refused without a warning, as
        // none is announced, and so is the null device further down.
        QBuffer writeOnly;
        QVERIFY(writeOnly.open(QIODevice::WriteOnly));
        QVERIFY(!loader.loadDevice(&writeOnly));
        QCOMPARE(loader.errorString(), u"The data cannot be read: the device is not open for reading"_s);
        // A null device is reported as an error and not dereferenced; the name passed in is used
        // for the message.
        QVERIFY(!loader.loadBundleDevice(nullptr, u"bundle"_s));
        QCOMPARE(loader.errorString(), u"\"bundle\" cannot be read: there is no device"_s);
    }

    // Error and message are compared for data, device and file alike. The good row expects an
    // empty message.
    void bundles_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<PassLoader::Error>("error");
        QTest::addColumn<QString>("message");

        QTest::newRow("bundle") << bundleOf({couponPackage, boardingPackage}) << PassLoader::NoError << QString();
        // The counterpart of opening a bundle as a pass: the message says that this is a single
        // pass.
        QTest::newRow("single pass") << couponPackage << PassLoader::NotABundle
                                     << u"\"passes.pkpasses\" is not a bundle of passes: it is a single pass"_s;
        // A .pkpass entry counts only at the top level of the archive. The one inside the folder
        // "inner" does not make it a bundle.
        QTest::newRow("no passes listed")
            << TestZip().addFile(u"notes.txt"_s, "a").addFile(u"inner/a.pkpass"_s, couponPackage).data()
            << PassLoader::NotABundle
            << u"\"passes.pkpasses\" is not a bundle of passes: it lists no .pkpass entries"_s;
        // The data is the name of an entry as plain text, which must not be enough to be taken for
        // an archive.
        QTest::newRow("not a ZIP archive") << QByteArray("pass1.pkpass") << PassLoader::NotAZipArchive
                                           << u"\"passes.pkpasses\" is not a ZIP archive: Not a zip archive"_s;
    }
    // Takes every package through the three ways of loading a bundle. None of the rows announces a
    // warning, so refusing a bundle has to be silent, unlike refusing a pass.
    void bundles()
    {
        QFETCH(QByteArray, package);
        QFETCH(PassLoader::Error, error);
        QFETCH(QString, message);

        QTemporaryDir dir;
        const QString path = writeFile(dir, u"passes.pkpasses"_s, package);
        PassLoader loader;
        const std::unique_ptr<Passes> fromData = loader.loadBundleData(package, u"passes.pkpasses"_s);
        QCOMPARE(loader.error(), error);
        QCOMPARE(loader.errorString(), message);
        QFile file(path);
        const std::unique_ptr<Passes> fromDevice = loader.loadBundleDevice(&file);
        // Data uses the name it was given, but a file device is named by its full path, so the
        // name in the expected text is swapped. This works on a copy, since replace() changes the
        // string and message is const. An empty message stays empty.
        QCOMPARE(loader.errorString(), QString(message).replace(u"\"passes.pkpasses\""_s, u'"' + path + u'"'));
        const std::unique_ptr<Passes> fromFile = loader.loadBundleFile(path);
        QCOMPARE(loader.error(), error);
        // The result is null exactly when there is an error. Comparing the two as booleans checks
        // both directions for each row.
        QCOMPARE(bool(fromData), error == PassLoader::NoError);
        QCOMPARE(bool(fromDevice), error == PassLoader::NoError);
        QCOMPARE(bool(fromFile), error == PassLoader::NoError);
        // Rows that expect an error have no bundle to look into.
        if (fromFile) {
            // The names and their order come from bundleOf(), and the data of the second entry
            // must be the boarding pass package unchanged.
            QCOMPARE(fromFile->entries(), QStringList({u"pass0.pkpass"_s, u"pass1.pkpass"_s}));
            QCOMPARE(fromFile->passData(u"pass1.pkpass"_s), boardingPackage);
            QCOMPARE(fromData->entries(), fromFile->entries());
        }
    }

    // Rows range from no archive at all to archives that look like a pass or a bundle from their
    // names. The kind follows from the entry names at the top level.
    void packageKind_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<PassLoader::PackageKind>("kind");

        QTest::newRow("empty") << QByteArray() << PassLoader::NoPackage;
        QTest::newRow("text") << QByteArray("pass.json") << PassLoader::NoPackage;
        // A ZIP archive ends with the record that locates its directory, at least 22 bytes long.
        // Cutting 10 bytes damages it, so the entries can no longer be found.
        QTest::newRow("cut off") << couponPackage.chopped(10) << PassLoader::NoPackage;
        QTest::newRow("empty archive") << TestZip().data() << PassLoader::NoPackage;
        QTest::newRow("pass") << couponPackage << PassLoader::SinglePass;
        // Whatever its pass.json holds: the check reads no document.
        QTest::newRow("pass with broken JSON") << passPackage("{") << PassLoader::SinglePass;
        // A pass.json at the top level takes precedence: with one present, a .pkpass entry beside
        // it does not turn the pass into a bundle.
        QTest::newRow("pass that carries passes")
            << passPackage(couponJson, {TestZip::file(u"old.pkpass"_s, couponPackage)}) << PassLoader::SinglePass;
        QTest::newRow("bundle") << bundleOf({couponPackage, boardingPackage}) << PassLoader::PassBundle;
        // The extension is recognized whatever its case.
        QTest::newRow("bundle in capitals")
            << TestZip().addFile(u"A.PKPASS"_s, couponPackage).data() << PassLoader::PassBundle;
        // The entry's content is not looked at, so a bundle can be reported although its pass
        // would fail to load.
        QTest::newRow("bundle of an unreadable pass")
            << TestZip().addFile(u"a.pkpass"_s, "not a pass").data() << PassLoader::PassBundle;
        QTest::newRow("images only") << TestZip().addFile(u"icon.png"_s, "png").data() << PassLoader::NoPackage;
        // A pass.json inside a folder does not count, as happens when someone packs the folder
        // instead of its files.
        QTest::newRow("pass.json in a folder")
            << TestZip().addFile(u"pass/pass.json"_s, couponJson).data() << PassLoader::NoPackage;
        // Here the name ending in .pkpass belongs to a directory entry, and the file below it sits
        // in a folder, so neither a bundle nor a pass is found.
        QTest::newRow("folder named like a pass")
            << TestZip().addDirectory(u"a.pkpass/"_s).addFile(u"a.pkpass/pass.json"_s, couponJson).data()
            << PassLoader::NoPackage;
    }
    // Both functions must give the same answer for the same bytes, and give it without any
    // warning, even for damaged data. The file name "package" has no extension that could hint at
    // the kind.
    void packageKind()
    {
        QFETCH(QByteArray, package);
        QFETCH(PassLoader::PackageKind, kind);
        QCOMPARE(PassLoader::packageKindOfData(package), kind);
        QTemporaryDir dir;
        QCOMPARE(PassLoader::packageKindOfFile(writeFile(dir, u"package"_s, package)), kind);
    }

    // A catalogue that holds no message is passed over when loading chooses; so is it here.
    void localization_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("description");

        // The description doubles as the key that the catalogues translate, so each catalogue
        // leaves its own trace in description().
        const QByteArray json = "{\"generic\": {}, \"description\": \"Ticket\"}";
        const TestZip::Entry english = TestZip::file(u"en.lproj/pass.strings"_s, "\"Ticket\" = \"Ticket (en)\";");
        const TestZip::Entry german = TestZip::file(u"de.lproj/pass.strings"_s, "\"Ticket\" = \"Fahrkarte\";");
        const TestZip::Entry noMessages = TestZip::file(u"fr.lproj/pass.strings"_s, "/* Billets to come */\n");
        const QByteArray threeFolders = passPackage(json, {english, german, noMessages});

        // There is no catalogue for de-CH, so its language part, de, is used. The available list
        // is in alphabetical order, although en was added first, and leaves out fr, which has no
        // messages.
        QTest::newRow("by the language part")
            << threeFolders << u"de-CH"_s << u"de"_s << QStringList({u"de"_s, u"en"_s}) << u"Fahrkarte"_s;
        // The French catalogue holds nothing but a comment. Choosing it would leave the
        // description untranslated, so English is taken instead.
        QTest::newRow("catalogue without messages: English")
            << threeFolders << u"fr"_s << u"en"_s << QStringList({u"de"_s, u"en"_s}) << u"Ticket (en)"_s;
        // Neither Italian nor English is there. No catalogue is chosen, German is still listed as
        // available, and the description stays as written in pass.json.
        QTest::newRow("no English to fall back on")
            << passPackage(json, {german}) << u"it"_s << QString() << QStringList(u"de"_s) << u"Ticket"_s;
        QTest::newRow("no catalogues") << passPackage(json) << u"de"_s << QString() << QStringList() << u"Ticket"_s;
    }
    // Compares the chosen catalogue with its visible effect, the translated description, for
    // passes from both PassLoader and Pass::fromData().
    void localization()
    {
        QFETCH(QByteArray, package);
        QFETCH(QString, language);
        QFETCH(QString, chosen);
        QFETCH(QStringList, available);
        QFETCH(QString, description);

        // A default-constructed QLocale is a copy of the default in force now, kept for the guard
        // below.
        const QLocale before;
        QLocale::setDefault(QLocale(language));
        // The comparisons leave the function early when they fail. The guard puts the locale back
        // in that case too, so later rows and tests do not inherit it.
        const auto restoreLocale = qScopeGuard([&before] { QLocale::setDefault(before); });

        PassLoader loader;
        // Loading has to come after the change of the default locale, because that is when the
        // catalogue is chosen.
        const std::unique_ptr<Pass> loaded = loader.loadData(package);
        const std::unique_ptr<Pass> fromData(Pass::fromData(package));
        QVERIFY(loaded && fromData);
        for (const Pass *pass : {loaded.get(), fromData.get()}) {
            QCOMPARE(pass->description(), description);
            QCOMPARE(PassLoader::localization(*pass), chosen);
            QCOMPARE(PassLoader::localizations(*pass), available);
        }

        // The choice is the one made at loading, whatever the locale is now.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(PassLoader::localization(*loaded), chosen);
    }

    // Real packages: every one that loads is a single pass, and a bundle made of them is a bundle
    // whose entries load as the files do.
    void realPackages()
    {
        // The corpus is optional: without the folder the test is skipped, not failed.
        const QDir corpus = corpusDir();
        if (!corpus.exists())
            QSKIP("The shared corpus of pass packages is not here");
        // init() makes any warning a failure, and real packages may give warnings that cannot be
        // listed in advance. Switching off the category's warnings keeps them from being printed
        // at all; the guard restores the default rules at the end.
        QLoggingCategory::setFilterRules(u"org.lumbra.pkpass.warning=false"_s);
        const auto restoreWarnings = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });

        PassLoader loader;
        TestZip bundle;
        QList<QByteArray> loaded;
        // Sorted by name, as QDir does by default. That is the order in which the packages go into
        // the bundle and into the loaded list.
        const QStringList files = corpus.entryList({u"*.pkpass"_s, u"*.zip"_s}, QDir::Files);
        for (const QString &name : files) {
            const QString path = corpus.filePath(name);
            const std::unique_ptr<Pass> pass = loader.loadFile(path);
            // Loading through Pass::fromFile() is the reference: both must agree on which files
            // load. The raw pointer is wrapped so that the second pass is deleted right after the
            // comparison.
            QCOMPARE(bool(pass), bool(std::unique_ptr<Pass>(Pass::fromFile(path))));
            // An error text is present exactly when there is no pass, also for a loader that has
            // been through many files.
            QCOMPARE(loader.errorString().isEmpty(), bool(pass));
            if (!pass)
                continue;
            QCOMPARE(PassLoader::packageKindOfFile(path), PassLoader::SinglePass);
            // Only .pkpass entries are listed by a bundle, so "a.zip" is added as "a.zip.pkpass".
            // Packages are added unchanged and uncompressed.
            bundle.addFile(name.endsWith(u".pkpass"_s) ? name : name + u".pkpass"_s, pass->rawData(), TestZip::Stored);
            loaded.append(pass->rawData());
        }
        // With fewer than two packages the comparison of the order below would prove nothing, so
        // an existing corpus has to supply at least two that load.
        QVERIFY(loaded.size() > 1);

        const QByteArray bundleData = bundle.data();
        QCOMPARE(PassLoader::packageKindOfData(bundleData), PassLoader::PassBundle);
        const std::unique_ptr<Passes> passes = loader.loadBundleData(bundleData);
        QVERIFY(passes);
        const QStringList entries = passes->entries();
        // Equal sizes come first, since the loop uses the same index for both lists.
        QCOMPARE(entries.size(), loaded.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QByteArray data = passes->passData(entries.at(i));
            // Position i of the entries must be the package loaded as number i, byte for byte.
            QCOMPARE(data, loaded.at(i));
            // The extracted bytes have to load again on their own; the entry name would appear in
            // the message if they did not.
            QVERIFY(loader.loadData(data, entries.at(i)));
        }
    }
};

// Creates a QCoreApplication only, so the tests run without a display. The moc include that
// follows is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPassLoader)
#include "tst_passloader.moc"
