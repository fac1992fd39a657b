// SPDX-License-Identifier: MIT
// Every file that ticova reads or writes, named as something else: a device, a named pipe nobody
// writes to, a sparse file of gigabytes, a folder, a full device. Each is refused with exit 1 (2 for
// an option's file) and one line saying why, and none leaves the program waiting or reading.
#include "toolrun.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only joins the compile-time examples folder and the name, so the suffix has to be part of
// fileName. A missing example is not noticed here but as a failing run of the program.
QString example(const QString &fileName)
{
    return QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR) + u'/' + fileName;
}

}

// Each row starts the real program as a child process and judges it by exit code, standard output
// and standard error alone. Nothing is kept between rows: the files a row needs are made afresh in
// its own temporary folder.
class TestToolPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows are built before any temporary folder exists, so they hold placeholder words where
    // a path belongs, and badPaths() swaps these for real paths. Device paths are written out,
    // since they are the same in every row.
    void badPaths_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");

        // PIPE is a named pipe, SPARSE a sparse file of 2 GiB, DIR a folder, PASS a good pass and
        // WALLET a wallet holding it.
        const QString device = u"is not a regular file: it is a device"_s;
        const QString pipe = u"is not a regular file: it is a named pipe"_s;
        const QString folder = u"is not a regular file: it is a folder"_s;
        // Ends in a space because each row adds the limit of its command: show and update stop at
        // 64 MiB, bundle and wallet add at 512 MiB. The first reads "it is 2 GiB, more than the 64
        // MiB".
        const QString huge = u"it is 2 GiB, more than the "_s;
        const QString full = u"No space left on device"_s;
        QTest::newRow("show a device") << QStringList{u"show"_s, u"/dev/zero"_s} << 1 << device;
        QTest::newRow("show a pipe") << QStringList{u"show"_s, u"PIPE"_s} << 1 << pipe;
        QTest::newRow("show a sparse file") << QStringList{u"show"_s, u"SPARSE"_s} << 1 << huge + u"64 MiB"_s;
        QTest::newRow("bundle a pipe") << QStringList{u"bundle"_s, u"PIPE"_s} << 1 << pipe;
        QTest::newRow("bundle a sparse file") << QStringList{u"bundle"_s, u"SPARSE"_s} << 1 << huge + u"512 MiB"_s;
        // The pass itself is good here, so the exit code 2 can only come from the file given to
        // the option.
        QTest::newRow("verify with a device as --ca")
            << QStringList{u"verify"_s, u"PASS"_s, u"--ca"_s, u"/dev/zero"_s} << 2 << device;
        QTest::newRow("verify with a pipe as --ca") << QStringList{u"verify"_s, u"PASS"_s, u"--ca"_s, u"PIPE"_s} << 2 << pipe;
        QTest::newRow("verify with a folder as --ca") << QStringList{u"verify"_s, u"PASS"_s, u"--ca"_s, u"DIR"_s} << 2
                                                      << folder;
        // The output would go into a folder that does exist, so the refusal must be due to the
        // input and not to an unusable destination.
        QTest::newRow("update a device") << QStringList{u"update"_s, u"/dev/zero"_s, u"-o"_s, u"DIR/out"_s} << 1 << device;
        QTest::newRow("update a pipe") << QStringList{u"update"_s, u"PIPE"_s, u"-o"_s, u"DIR/out"_s} << 1 << pipe;
        QTest::newRow("update a sparse file") << QStringList{u"update"_s, u"SPARSE"_s, u"-o"_s, u"DIR/out"_s} << 1
                                              << huge + u"64 MiB"_s;
        QTest::newRow("update with a device as --tls-ca")
            << QStringList{u"update"_s, u"PASS"_s, u"-o"_s, u"DIR/out"_s, u"--tls-ca"_s, u"/dev/zero"_s} << 2 << device;
        QTest::newRow("wallet add a pipe") << QStringList{u"wallet"_s, u"--dir"_s, u"WALLET"_s, u"add"_s, u"PIPE"_s} << 1
                                           << pipe;
        QTest::newRow("wallet add a sparse file")
            << QStringList{u"wallet"_s, u"--dir"_s, u"WALLET"_s, u"add"_s, u"SPARSE"_s} << 1 << huge + u"512 MiB"_s;
        // /dev/full can be opened for writing, but each write to it fails with ENOSPC. The row
        // therefore needs a valid pass and image name to get as far as writing.
        QTest::newRow("image to a full device")
            << QStringList{u"image"_s, u"PASS"_s, u"logo"_s, u"-o"_s, u"/dev/full"_s} << 1 << full;
        QTest::newRow("render to a full device") << QStringList{u"render"_s, u"PASS"_s, u"-o"_s, u"/dev/full"_s} << 1
                                                 << full;
        QTest::newRow("thumbnail to a full device") << QStringList{u"thumbnail"_s, u"PASS"_s, u"/dev/full"_s} << 1 << full;
        QTest::newRow("wallet export to a full device")
            << QStringList{u"wallet"_s, u"--dir"_s, u"WALLET"_s, u"export"_s, u"-o"_s, u"/dev/full"_s} << 1 << full;
    }

    // Makes all the odd files for every row, whether the row names them or not; only the wallet is
    // made on demand, as it costs another run of the program.
    void badPaths()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);

        QTemporaryDir dir;
        const QString pipe = dir.filePath(u"pipe"_s);
        // Opening a pipe for reading normally blocks until a writer appears, and none ever does
        // here. A program that opened it without looking at its type would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QFile sparse(dir.filePath(u"sparse.pkpass"_s));
        // The cast makes the product 64-bit: 2 * 1024 * 1024 * 1024 is 2147483648, one more than a
        // 32-bit int can hold. Resizing sets the length without writing any data.
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(2) * 1024 * 1024 * 1024));
        sparse.close();
        QVERIFY(QDir(dir.path()).mkdir(u"dir"_s));
        const QString pass = example(u"flight.pkpass"_s);
        const QString wallet = dir.filePath(u"wallet"_s);
        // The search compares whole arguments, so the command word in lower case does not count.
        // The wallet must be filled before the placeholders are replaced, because afterwards the
        // word is gone.
        if (arguments.contains(u"WALLET"_s))
            QCOMPARE(runTicova({u"wallet"_s, u"--dir"_s, wallet, u"add"_s, pass}).exitCode, 0);
        // Keys are matched as whole arguments, not as prefixes, which is why the path inside the
        // folder needs an entry beside the folder's own.
        const QHash<QString, QString> placeholders{
            {u"PIPE"_s,    pipe                   },
            {u"SPARSE"_s,  sparse.fileName()      },
            {u"PASS"_s,    pass                   },
            {u"WALLET"_s,  wallet                 },
            {u"DIR"_s,     dir.filePath(u"dir"_s) },
            {u"DIR/out"_s, dir.filePath(u"dir/out"_s)},
        };
        // The argument is also its own default, so "show" or "/dev/zero", which have no entry,
        // pass through unchanged.
        for (QString &argument : arguments)
            argument = placeholders.value(argument, argument);

        const ToolRun run = runTicova(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.errText().contains(error), qPrintable(run.errText()));
        // Exactly one line break means that the reason is neither repeated nor followed by usage
        // text.
        QCOMPARE(run.errText().count(u'\n'), 1);
        // Nothing is reported written, and a refused input leaves no output behind.
        QVERIFY2(run.out.isEmpty(), run.out.constData());
        // Has force only for the update rows, which name this path as their output; for the others
        // it holds anyway.
        QVERIFY(!QFileInfo::exists(dir.filePath(u"dir/out"_s)));
    }

    // A file written to the standard output is the whole of it: the words that say where it went
    // go to the standard error.
    void fileToStandardOutput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("start");
        // The expected start is a file signature, the one of PNG here and of a ZIP archive below.
        // A message printed ahead of the data would push it away from the first byte.
        QTest::newRow("image") << QStringList{u"image"_s, example(u"flight.pkpass"_s), u"logo"_s, u"-o"_s,
                                              u"/dev/stdout"_s}
                               << QByteArray("\x89PNG");
        QTest::newRow("wallet export") << QStringList{u"wallet"_s, u"--dir"_s, u"WALLET"_s,
                                                      u"export"_s, u"-o"_s,    u"/dev/stdout"_s}
                                       << QByteArray("PK\x03\x04");
    }

    void fileToStandardOutput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        const QString wallet = dir.filePath(u"wallet"_s);
        QCOMPARE(runTicova({u"wallet"_s, u"--dir"_s, wallet, u"add"_s, example(u"flight.pkpass"_s)}).exitCode, 0);
        // Replaces inside strings and minds the case, so the command word "wallet" is left alone.
        arguments.replaceInStrings(u"WALLET"_s, wallet);

        const ToolRun run = runTicova(arguments);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(start), run.out.left(64).toHex().constData());
        // Leaving out the first letter matches both "Wrote" and "wrote". On failure the last 120
        // bytes are shown, where a trailing message would stand.
        QVERIFY2(!run.out.contains("rote "), run.out.right(120).constData());
        QVERIFY2(run.errText().contains(u"rote "_s), qPrintable(run.errText()));
    }

    // What a command prints is its result: stdout on a full device fails the command too.
    void fullStandardOutput()
    {
        // Uses QProcess directly because the standard output has to be redirected before the
        // start; the standard error still comes back through a pipe.
        QProcess process;
        process.setStandardOutputFile(u"/dev/full"_s);
        process.start(QStringLiteral(TICOVA_PROGRAM), {u"show"_s, example(u"flight.pkpass"_s)});
        QVERIFY(process.waitForFinished(60000));
        // After a crash the exit code means nothing, so a normal exit is established first.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.startsWith(u"ticova: cannot write to the standard output"_s), qPrintable(err));
        QCOMPARE(err.count(u'\n'), 1);
    }
};

QTEST_GUILESS_MAIN(TestToolPaths)

#include "tst_tool_paths.moc"
