// SPDX-License-Identifier: MIT
#include "toolrun.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString example(const QString &name)
{
    return QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR) + u'/' + name;
}

}

class TestToolWallet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addListSearchRemove()
    {
        QTemporaryDir dir;
        const QStringList wallet{u"wallet"_s, u"--dir"_s, dir.path()};
        QFile junk(dir.filePath(u"junk.pkpass"_s));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("junk");
        junk.close();

        ToolRun run = runTicova(
            wallet + QStringList{u"add"_s, example(u"coupon.pkpass"_s), example(u"trip.pkpasses"_s), junk.fileName()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.outText().contains(u"coupon.pkpass: pass.org.lumbra.marigold/MB-SPRING-2027-00317 added\n"_s),
                 qPrintable(run.outText()));
        QCOMPARE(run.outText().count(u" added\n"_s), 4);
        QVERIFY(run.errText().contains(u"junk.pkpass\" is not a ZIP archive"_s));

        run = runTicova(wallet + QStringList{u"add"_s, example(u"train.pkpass"_s)});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.outText().endsWith(u"pass.org.lumbra.rail/LUM-2026-0042 unchanged\n"_s));

        run = runTicova(wallet + QStringList{u"list"_s});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.outText().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.contains(u"pass.org.lumbra.marigold/MB-SPRING-2027-00317\tCoupon\tMarigold Bakery\t"
                               "Marigold Bakery: two pastries for the price of one\t-\tundated"_s));

        run = runTicova(wallet + QStringList{u"search"_s, u"velvet"_s});
        QVERIFY(run.outText().startsWith(u"pass.org.lumbra.events/KH-2027-05-22-B-118\tEventTicket\t"_s));
        QCOMPARE(run.outText().count(u'\n'), 1);

        QCOMPARE(runTicova(wallet + QStringList{u"remove"_s, u"pass.org.lumbra.events/KH-2027-05-22-B-118"_s}).exitCode,
                 0);
        QCOMPARE(runTicova(wallet + QStringList{u"remove"_s, u"pass.org.lumbra.events/KH-2027-05-22-B-118"_s}).exitCode,
                 1);
        QCOMPARE(runTicova(wallet + QStringList{u"remove"_s, u"no-slash"_s}).exitCode, 2);
        QCOMPARE(runTicova(wallet + QStringList{u"list"_s}).out.count(u'\n'), 3);
    }

    void exportAndAddElsewhere()
    {
        QTemporaryDir dir;
        const QString bundle = dir.filePath(u"backup.pkpasses"_s);
        const QStringList first{u"wallet"_s, u"--dir"_s, dir.filePath(u"first"_s)};
        QCOMPARE(runTicova(first + QStringList{u"add"_s, example(u"trip.pkpasses"_s)}).exitCode, 0);
        ToolRun run = runTicova(first + QStringList{u"export"_s, u"-o"_s, bundle});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.outText(), u"wrote 3 passes to "_s + bundle + u'\n');
        const QStringList second{u"wallet"_s, u"--dir"_s, dir.filePath(u"second"_s)};
        run = runTicova(second + QStringList{u"add"_s, bundle});
        QCOMPARE(run.outText().count(u" added\n"_s), 3);
        QCOMPARE(runTicova(second + QStringList{u"list"_s}).out, runTicova(first + QStringList{u"list"_s}).out);
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no action") << QStringList{};
        QTest::newRow("unknown action") << QStringList{u"sort"_s};
        QTest::newRow("add nothing") << QStringList{u"add"_s};
        QTest::newRow("export without -o") << QStringList{u"export"_s};
        QTest::newRow("list with an argument") << QStringList{u"list"_s, u"x"_s};
        QTest::newRow("update with an argument") << QStringList{u"update"_s, u"x"_s};
        QTest::newRow("empty --dir") << QStringList{u"--dir"_s, QString(), u"list"_s};
        QTest::newRow("pin without an id") << QStringList{u"pin"_s};
        QTest::newRow("archive two ids") << QStringList{u"archive"_s, u"a/1"_s, u"b/2"_s};
        QTest::newRow("unpin no id") << QStringList{u"unpin"_s, u"no-slash"_s};
    }

    void usage()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        const ToolRun run = runTicova(QStringList{u"wallet"_s, u"--dir"_s, dir.path()} + arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.errText().startsWith(u"ticova: "_s));
    }

    // The flags set by the commands show in list's state column, after the state.
    void flags()
    {
        QTemporaryDir dir;
        const QStringList wallet{u"wallet"_s, u"--dir"_s, dir.path()};
        QCOMPARE(runTicova(wallet + QStringList{u"add"_s, example(u"coupon.pkpass"_s), example(u"trip.pkpasses"_s)}).exitCode, 0);
        const QString coupon = u"pass.org.lumbra.marigold/MB-SPRING-2027-00317"_s;
        const QString ticket = u"pass.org.lumbra.events/KH-2027-05-22-B-118"_s;
        const auto stateOf = [&wallet](const QString &id) {
            const QStringList lines = runTicova(wallet + QStringList{u"list"_s}).outText().split(u'\n');
            for (const QString &line : lines) {
                if (line.startsWith(id + u'\t'))
                    return line.section(u'\t', 5);
            }
            return QString();
        };
        const QString couponState = stateOf(coupon);
        QCOMPARE(couponState, u"undated"_s);

        for (const QStringList &action : {QStringList{u"pin"_s, coupon}, QStringList{u"archive"_s, ticket},
                                          QStringList{u"pin"_s, ticket}}) {
            const ToolRun run = runTicova(wallet + action);
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(run.err.isEmpty(), run.err.constData());
        }
        QCOMPARE(stateOf(coupon), u"undated,pinned"_s);
        QCOMPARE(stateOf(ticket), u"archived,pinned"_s);
        // Pinned comes first; archived last, whatever its pin.
        QVERIFY(runTicova(wallet + QStringList{u"list"_s}).outText().startsWith(coupon));

        QCOMPARE(runTicova(wallet + QStringList{u"unpin"_s, coupon}).exitCode, 0);
        QCOMPARE(runTicova(wallet + QStringList{u"unarchive"_s, ticket}).exitCode, 0);
        QCOMPARE(stateOf(coupon), u"undated"_s);
        QVERIFY(stateOf(ticket).endsWith(u",pinned"_s));

        const ToolRun missing = runTicova(wallet + QStringList{u"archive"_s, u"pass.x/none"_s});
        QCOMPARE(missing.exitCode, 1);
        QCOMPARE(missing.errText(), u"ticova: the wallet holds no pass \"pass.x/none\"\n"_s);
    }

    // A refused file is told once, in the loader's words, with no log line above it.
    void refusedOnce()
    {
        QTemporaryDir dir;
        QFile junk(dir.filePath(u"junk.pkpass"_s));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("junk");
        junk.close();
        const ToolRun run = runTicova({u"wallet"_s, u"--dir"_s, dir.filePath(u"w"_s), u"add"_s, junk.fileName()});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errText(), u"ticova: \""_s + junk.fileName() + u"\" is not a ZIP archive: Not a zip archive\n"_s);
    }

    // A pass whose package cannot be read is named on stderr, the others exported, and the exit is 1.
    void exportNamesLeftOut()
    {
        QTemporaryDir dir;
        const QStringList wallet{u"wallet"_s, u"--dir"_s, dir.filePath(u"w"_s)};
        QCOMPARE(runTicova(wallet + QStringList{u"add"_s, example(u"trip.pkpasses"_s)}).exitCode, 0);
        const QString type = u"pass.org.lumbra.rail"_s;
        const QString serial = u"LUM-2026-0042"_s;
        const QString name = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray(type.toUtf8() + '\0' + serial.toUtf8()), QCryptographicHash::Sha1).toHex());
        QVERIFY(QFile::setPermissions(dir.filePath(u"w/passes/"_s + name + u".pkpass"_s), QFileDevice::Permissions()));
        QStringList arguments = wallet + QStringList{u"export"_s, u"-o"_s, dir.filePath(u"out.pkpasses"_s)};
        if (::geteuid() == 0) {
            // Root reads any file; without these capabilities it reads as its owner does.
            const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
            if (setpriv.isEmpty())
                QSKIP("root reads every file, and setpriv is missing to make it stop");
            arguments = QStringList{u"--bounding-set=-dac_override,-dac_read_search"_s, QStringLiteral(TICOVA_PROGRAM)}
                + arguments;
            QProcess process;
            process.start(setpriv, arguments);
            QVERIFY(process.waitForFinished(60000));
            QCOMPARE(process.exitCode(), 1);
            const QString err = QString::fromUtf8(process.readAllStandardError());
            QVERIFY2(err.startsWith(u"ticova: left out \""_s + type + u'/' + serial + u"\": cannot read its package: "_s), qPrintable(err));
            QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), u"wrote 2 passes to "_s + dir.filePath(u"out.pkpasses"_s) + u'\n');
            return;
        }
        const ToolRun run = runTicova(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errText().startsWith(u"ticova: left out \""_s + type + u'/' + serial + u"\": cannot read its package: "_s),
                 qPrintable(run.errText()));
        QCOMPARE(run.outText(), u"wrote 2 passes to "_s + dir.filePath(u"out.pkpasses"_s) + u'\n');
    }

    void unwritableFolder()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(u"file"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const ToolRun run = runTicova({u"wallet"_s, u"--dir"_s, dir.filePath(u"file/wallet"_s), u"list"_s});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.errText().startsWith(u"ticova: cannot open the wallet"_s));
    }
};

QTEST_GUILESS_MAIN(TestToolWallet)

#include "tst_tool_wallet.moc"
