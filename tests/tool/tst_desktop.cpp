// SPDX-License-Identifier: MIT
// The desktop files as a Linux desktop uses them, from an installed prefix: the thumbnailer run through
// its Exec line as a file manager does, the desktop entry and the AppStream data through their
// validators, and the MIME types through the shared MIME database.
#include "../testpass.h"

#include <Ticova/pass.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Installs the build once into a temporary prefix and checks that tree from outside, by starting
// programs and reading the files they leave. Child processes go through run(), which folds a
// failed start, a crash and a timeout into exit code -1 with the reason in the error text. The
// thumbnailer tests reach it by way of runThumbnailer(), which builds the command from the
// installed Exec line. The tests share one temporary folder, so output names are derived from the
// data row or differ by test. initTestCase has to succeed first, because the other tests read what
// it installed.
struct Run
{
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = {})
{
    QProcess process;
    // An empty environment means the caller chose none, and the program then inherits the test's
    // own.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // The wait fails both when the program never started and when it is still running after two
    // minutes. A crash does finish, so the exit status is asked as well.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, process.readAllStandardError() + process.errorString().toUtf8()};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QString examplePackage(const QString &fileName)
{
    return QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR) + u'/' + fileName;
}

//! The value of \a key in the first group of the desktop-style file \a path.
QString desktopFileValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The equals sign belongs to the prefix so that a longer key does not match: "Name" finds
    // "Name=Ticova" but passes over "Name[de]=Ticova". The first match wins, and a missing file or
    // key gives an empty string.
    const QString prefix = key + u'=';
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

//! The share of pixels of \a area in \a image whose grey value passes \a test.
template <typename Test> double shareOf(const QImage &image, const QRect &area, Test test)
{
    // The area must lie inside the image and hold at least one pixel. QRect's bottom and right are
    // the last row and column within it, hence the <= in both loops: 20 by 10 pixels are 200
    // tests.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(qGray(image.pixel(x, y))) ? 1 : 0;
    }
    return double(count) / (area.width() * area.height());
}

// Allows each channel to differ by up to 8, for what scaling does to a colour, and ignores alpha.
// Against a red of 10, values from 2 to 18 pass.
bool similar(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 8 && qAbs(qGreen(a) - qGreen(b)) <= 8 && qAbs(qBlue(a) - qBlue(b)) <= 8;
}

}

class TestDesktop : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_prefix;

    // Paths are relative to the prefix's share folder; one that starts with "../" climbs out of
    // it, as the autostart entry's does.
    QString installed(const QString &relative) const { return m_prefix + u"/share/"_s + relative; }

    void requireProgram(const QString &name)
    {
        if (QStandardPaths::findExecutable(name).isEmpty())
            QSKIP(qPrintable(name + u" is not installed"_s));
    }

    // groff reads a manual page without a warning, as lintian checks it; the last check of a test.
    void verifyGroffReadsCleanly(const QString &page)
    {
        requireProgram(u"groff"_s);
        // With -z groff prints no formatted page, so whatever arrives on either stream is a
        // complaint. The streams are compared as well as the exit code, since a warning alone need
        // not change the code.
        const Run groff = run(u"groff"_s, {u"-mandoc"_s, u"-Tutf8"_s, u"-ww"_s, u"-z"_s, page});
        QCOMPARE(groff.exitCode, 0);
        QCOMPARE(groff.output + groff.errors, QByteArray());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_prefix = m_dir.filePath(u"prefix"_s);
        // Uses the build folder as it stands, so the project has to be built already. Qt Test runs
        // none of the test functions when this one fails.
        const Run install = run(QStringLiteral(TICOVA_CMAKE_COMMAND),
                                {u"--install"_s, QStringLiteral(TICOVA_BINARY_DIR), u"--prefix"_s, m_prefix});
        QVERIFY2(install.exitCode == 0, install.errors.constData());
    }

    // shownPass names the example whose colour the picture must have. For a bundle that is not the
    // input itself but the pass expected to be drawn from it.
    void thumbnailerDrawsCard_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("shownPass");
        QTest::newRow("pass, large") << examplePackage(u"flight.pkpass"_s) << 256 << u"flight"_s;
        QTest::newRow("pass, normal") << examplePackage(u"train.pkpass"_s) << 128 << u"train"_s;
        QTest::newRow("pass, larger than the card") << examplePackage(u"concert.pkpass"_s) << 600 << u"concert"_s;
        QTest::newRow("bundle, its first pass") << examplePackage(u"trip.pkpasses"_s) << 256 << u"flight"_s;
    }

    void thumbnailerDrawsCard()
    {
        QFETCH(QString, input);
        QFETCH(int, size);
        QFETCH(QString, shownPass);
        const QString output = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".png"_s);
        const Run thumbnail = runThumbnailer(input, output, size);
        QVERIFY2(thumbnail.exitCode == 0, thumbnail.errors.constData());

        const QImage image(output);
        QVERIFY(!image.isNull());
        QVERIFY(qMax(image.width(), image.height()) <= size);
        // The lower bound catches a card that was not scaled up to the wanted size. For 256 the
        // longer side must be 231 to 256 pixels, for 600 it must be 541 to 600.
        QVERIFY(qMax(image.width(), image.height()) > size * 9 / 10);
        const std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromFile(examplePackage(shownPass + u".pkpass"_s)));
        QVERIFY(pass);
        // The margin left of the fields, halfway down, shows the card's own colour.
        QVERIFY(similar(image.pixel(image.width() / 50, image.height() / 2), pass->backgroundColor().rgb()));
        // The barcode's plate, low in the middle, holds both light ground and dark modules.
        const QRect plate(image.width() * 2 / 5, image.height() * 3 / 4, image.width() / 5, image.height() / 10);
        // Greys from 100 to 200, such as blurred module edges, count for neither side. In a
        // picture of 195 by 256 the plate is 39 by 25 pixels, 975 in all, so at least 98 must be
        // light and 98 dark.
        QVERIFY(shareOf(image, plate, [](int gray) { return gray > 200; }) > 0.1);
        QVERIFY(shareOf(image, plate, [](int gray) { return gray < 100; }) > 0.1);
    }

    // A file manager passes on its session's platform, whose display the thumbnailer may not reach.
    void thumbnailerDrawsWhateverTheSessionsPlatform_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::newRow("X11 display out of reach") << QStringList{u"QT_QPA_PLATFORM=xcb"_s, u"DISPLAY=:4099"_s};
        QTest::newRow("Wayland compositor out of reach")
            << QStringList{u"QT_QPA_PLATFORM=wayland"_s, u"WAYLAND_DISPLAY=ticova-test-none"_s};
        QTest::newRow("unknown platform") << QStringList{u"QT_QPA_PLATFORM=nowhere"_s};
    }

    void thumbnailerDrawsWhateverTheSessionsPlatform()
    {
        QFETCH(QStringList, environment);
        // Starts from the real environment and replaces only the row's variables, so that the
        // program still finds its libraries and home folder.
        QProcessEnvironment session = QProcessEnvironment::systemEnvironment();
        // Splits at the first equals sign only, and a value may contain more of them:
        // "DISPLAY=:4099" becomes DISPLAY and ":4099".
        for (const QString &variable : environment)
            session.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        const QString output = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".png"_s);
        const Run thumbnail = runThumbnailer(examplePackage(u"flight.pkpass"_s), output, 128, session);
        QVERIFY2(thumbnail.exitCode == 0, thumbnail.errors.constData());
        // Also proves that a picture was written, since an image that cannot be read has height 0.
        // The card is taller than wide, which makes the height the side that fills the size.
        QCOMPARE(QImage(output).size().height(), 128);
    }

    void thumbnailerSkipsBundleEntriesThatAreNoPasses()
    {
        const QByteArray green
            = passPackage("{\"formatVersion\": 1, \"backgroundColor\": \"rgb(10, 120, 40)\", \"generic\": {}}");
        // The broken entry comes first on purpose: a thumbnailer that looked at the first entry
        // alone would fail here. The colour is fixed in the JSON above, so finding it shows that
        // the second entry was drawn.
        const QString input
            = writeFile(u"skipping.pkpasses"_s,
                        TestZip().addFile(u"broken.pkpass"_s, "not a pass").addFile(u"green.pkpass"_s, green).data());
        const QString output = m_dir.filePath(u"skipping.png"_s);
        const Run thumbnail = runThumbnailer(input, output, 128);
        QVERIFY2(thumbnail.exitCode == 0, thumbnail.errors.constData());
        const QImage image(output);
        QVERIFY(similar(image.pixel(image.width() / 50, image.height() / 2), qRgb(10, 120, 40)));
    }

    void thumbnailerFailsWithoutFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        // Begins with the signature of a ZIP local header, so a look at the first four bytes is
        // not enough to turn it down.
        QTest::newRow("not a package") << u"broken.pkpass"_s << QByteArray("PK\x03\x04 not really an archive");
        QTest::newRow("bundle without a pass")
            << u"empty.pkpasses"_s << TestZip().addFile(u"broken.pkpass"_s, "not a pass").data();
        QTest::newRow("empty file") << u"nothing.pkpass"_s << QByteArray();
    }

    void thumbnailerFailsWithoutFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        const QString input = writeFile(fileName, content);
        const QString output = m_dir.filePath(fileName + u".png"_s);
        const Run thumbnail = runThumbnailer(input, output, 256);
        QVERIFY(thumbnail.exitCode != 0);
        // The output is named after the row's input, so no picture of another row can be mistaken
        // for one written here.
        QVERIFY(!QFile::exists(output));
    }

    void thumbnailRefusesBadSize_data()
    {
        // A string rather than a number, because "large" has to reach the program as typed. 15 and
        // 4097 lie one step outside the range at either end.
        QTest::addColumn<QString>("size");
        QTest::newRow("zero") << u"0"_s;
        QTest::newRow("below 16") << u"15"_s;
        QTest::newRow("above 4096") << u"4097"_s;
        QTest::newRow("not a number") << u"large"_s;
    }

    void thumbnailRefusesBadSize()
    {
        QFETCH(QString, size);
        const QString output = m_dir.filePath(u"sized.png"_s);
        // Calls the command itself, not the Exec line, to see its own exit code: 2 for bad
        // arguments, as opposed to 1 for a file that cannot be read or written.
        const Run thumbnail = run(m_prefix + u"/bin/ticova"_s,
                                  {u"thumbnail"_s, examplePackage(u"flight.pkpass"_s), output, u"--size"_s, size});
        QCOMPARE(thumbnail.exitCode, 2);
        QVERIFY(!QFile::exists(output));
    }

    void installedFilesValidate_data()
    {
        QTest::addColumn<QString>("validator");
        // The last argument must be the path of the file, relative to the share folder, because
        // the test replaces it with the installed path.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop entry") << u"desktop-file-validate"_s
                                       << QStringList{u"applications/org.lumbra.ticova.desktop"_s};
        QTest::newRow("AppStream metainfo")
            << u"appstreamcli"_s
            << QStringList{u"validate"_s, u"--no-net"_s, u"metainfo/org.lumbra.ticova.metainfo.xml"_s};
        QTest::newRow("wallet's desktop entry")
            << u"desktop-file-validate"_s << QStringList{u"applications/org.lumbra.ticova.Wallet.desktop"_s};
        QTest::newRow("wallet's AppStream metainfo")
            << u"appstreamcli"_s
            << QStringList{u"validate"_s, u"--no-net"_s, u"metainfo/org.lumbra.ticova.Wallet.metainfo.xml"_s};
        QTest::newRow("wallet's autostart entry")
            << u"desktop-file-validate"_s << QStringList{u"../etc/xdg/autostart/org.lumbra.ticova.Wallet.desktop"_s};
    }

    void walletStartsByItsBusName()
    {
        // A desktop starts a DBusActivatable application by the entry's name, which is its bus name.
        const QString entry = installed(u"applications/org.lumbra.ticova.Wallet.desktop"_s);
        QCOMPARE(desktopFileValue(entry, u"DBusActivatable"_s), u"true"_s);
        // Both applications have to offer themselves for the same types, so a type added to one
        // entry must be added to the other.
        QCOMPARE(desktopFileValue(entry, u"MimeType"_s),
                 desktopFileValue(installed(u"applications/org.lumbra.ticova.desktop"_s), u"MimeType"_s));
        const QString service = installed(u"dbus-1/services/org.lumbra.ticova.Wallet.service"_s);
        QCOMPARE(desktopFileValue(service, u"Name"_s), u"org.lumbra.ticova.Wallet"_s);
        // Only the end is compared, as the folder in front of the program depends on where it is
        // installed.
        QVERIFY(desktopFileValue(service, u"Exec"_s).endsWith(u"/ticova-wallet --service"_s));
        // Installed, but off until the person turns it on.
        const QString autostart = m_prefix + u"/etc/xdg/autostart/org.lumbra.ticova.Wallet.desktop"_s;
        QCOMPARE(desktopFileValue(autostart, u"Hidden"_s), u"true"_s);
        QCOMPARE(desktopFileValue(autostart, u"Exec"_s), u"ticova-wallet --background"_s);
        QVERIFY(QFile::exists(m_prefix + u"/bin/ticova-wallet"_s));
    }

    void installedFilesValidate()
    {
        QFETCH(QString, validator);
        QFETCH(QStringList, arguments);
        requireProgram(validator);
        // A reference into the list, so the assignment below changes the argument that is passed
        // to the validator.
        QString &file = arguments.last();
        file = installed(file);
        QVERIFY2(QFile::exists(file), qPrintable(file));
        const Run validation = run(validator, arguments);
        // Joins both streams, so the failure message holds the findings whichever of them the
        // validator writes to.
        QVERIFY2(validation.exitCode == 0, QByteArray(validation.output + validation.errors).constData());
    }

    // The manual page made from the program's help: every command has its part, and groff reads
    // the page without a warning, as lintian checks it.
    void manualPageCoversEveryCommand()
    {
#ifndef TICOVA_HAS_MANUAL_PAGE
        QSKIP("this build makes no manual page (no help2man)");
#endif
        const QString page = installed(u"man/man1/ticova.1"_s);
        QFile file(page);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
        const QByteArray roff = file.readAll();
        QVERIFY(roff.contains(".SH NAME\nticova \\- "));

        const Run help = run(m_prefix + u"/bin/ticova"_s, {u"--help"_s});
        QCOMPARE(help.exitCode, 0);
        const QByteArray commands = help.output.mid(help.output.indexOf("Commands:\n"));
        int count = 0;
        // Skips the heading and stops at the first line not indented by two spaces, which ends the
        // list of commands. The first word of each line is the command's name.
        for (const QByteArray &line : commands.split('\n').mid(1)) {
            if (!line.startsWith("  "))
                break;
            const QByteArray command = line.trimmed().split(' ').constFirst();
            QVERIFY2(roff.contains(QByteArray(".SS \"ticova " + command + "\"\n.B ticova " + command + '\n')), command.constData());
            ++count;
        }
        // Keeps the loop from passing by finding nothing: if the layout of the help changed and no
        // line matched, the checks inside would never run.
        QVERIFY(count >= 10);
        // The page names the reader's wallet folder, not the one of whoever built it.
        QVERIFY(roff.contains("~/.local/share/ticova/wallet"));

        // Comes last because it may skip where groff is missing, while the checks above need only
        // the page.
        verifyGroffReadsCleanly(page);
    }

    // The desktop wallet's page: its options from its help, readable by groff without a warning.
    void walletApplicationHasAManualPage()
    {
#ifndef TICOVA_HAS_MANUAL_PAGE
        QSKIP("this build makes no manual page (no help2man)");
#endif
        const QString page = installed(u"man/man1/ticova-wallet.1"_s);
        QFile file(page);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
        const QByteArray roff = file.readAll();
        QVERIFY(roff.contains(".SH NAME\nticova-wallet \\- "));
        QVERIFY(roff.contains("background"));

        verifyGroffReadsCleanly(page);
    }

    void mimeDatabaseKnowsBothTypes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("type");
        QTest::newRow("pass") << examplePackage(u"flight.pkpass"_s) << u"application/vnd.apple.pkpass"_s;
        QTest::newRow("bundle") << examplePackage(u"trip.pkpasses"_s) << u"application/vnd.apple.pkpasses"_s;
    }

    void mimeDatabaseKnowsBothTypes()
    {
        QFETCH(QString, file);
        QFETCH(QString, type);
        requireProgram(u"update-mime-database"_s);
        requireProgram(u"gio"_s);
        // A scratch database of the system's types and the installed package, as the system builds it.
        const QString systemTypes = u"/usr/share/mime/packages/freedesktop.org.xml"_s;
        if (!QFile::exists(systemTypes))
            QSKIP("the shared MIME database is not installed");
        const QString data = m_dir.filePath(u"mime-data"_s);
        const QString packages = data + u"/mime/packages"_s;
        // The first row builds the database and the next one reuses it. Without this condition the
        // second row would fail, since QFile::copy does not overwrite a file that exists.
        if (!QFile::exists(data + u"/mime/mime.cache"_s)) {
            QVERIFY(QDir().mkpath(packages));
            QVERIFY(QFile::copy(systemTypes, packages + u"/freedesktop.org.xml"_s));
            QVERIFY(QFile::copy(installed(u"mime/packages/ticova.xml"_s), packages + u"/ticova.xml"_s));
            const Run update = run(u"update-mime-database"_s, {data + u"/mime"_s});
            QVERIFY2(update.exitCode == 0, update.errors.constData());
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Replaces the system's data folders instead of adding to them, and the next line points
        // the user's at a folder the test never creates. Otherwise types already known on this
        // machine could answer for the installed package.
        environment.insert(u"XDG_DATA_DIRS"_s, data);
        environment.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"no-user-data"_s));
        const Run info = run(u"gio"_s, {u"info"_s, u"--attributes=standard::content-type"_s, file}, environment);
        QVERIFY2(info.exitCode == 0, info.errors.constData());
        // The line break at the end matters: application/vnd.apple.pkpass is the beginning of
        // application/vnd.apple.pkpasses, and without it the pass row would accept the bundle's
        // type.
        QVERIFY2(info.output.contains(QByteArray("standard::content-type: " + type.toUtf8() + '\n')),
                 info.output.constData());
    }

private:
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // The file is closed when the function returns, so its content is on disk before a program
        // is started on it. An empty path tells that opening or writing failed.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        return path;
    }

    //! Runs the installed thumbnailer's Exec line with its fields filled in, as a file manager does,
    //! with the installed programs first on the path.
    Run runThumbnailer(const QString &input, const QString &output, int size,
                       QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
    {
        const QString exec = desktopFileValue(installed(u"thumbnailers/ticova.thumbnailer"_s), u"Exec"_s);
        // Split before the fields are filled in, so that a path with a space, such as "pass,
        // large.png", stays one argument.
        QStringList command = QProcess::splitCommand(exec);
        if (command.isEmpty())
            return {-1, {}, "the thumbnailer has no Exec line"};
        for (QString &argument : command) {
            argument.replace(u"%i"_s, input).replace(u"%o"_s, output).replace(u"%s"_s, QString::number(size));
        }
        // The environment was passed by value, so the caller's copy keeps its PATH. The installed
        // folder goes in front for whatever the command starts in turn.
        environment.insert(u"PATH"_s, m_prefix + u"/bin:"_s + environment.value(u"PATH"_s));
        // Searches a bare name in the installed bin folder alone, so a copy elsewhere on the
        // system is not tested by mistake. takeFirst also removes the program from the list, which
        // leaves just its arguments.
        const QString program = QStandardPaths::findExecutable(command.takeFirst(), {m_prefix + u"/bin"_s});
        if (program.isEmpty())
            return {-1, {}, "the thumbnailer's program is not installed"};
        return run(program, command, environment);
    }
};

// No GUI application is needed, since the test itself only reads pictures through QImage and
// leaves the drawing to the programs it starts.
QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
