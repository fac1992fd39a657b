// SPDX-License-Identifier: MIT
#include "../testzip.h"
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

// Runs the wallet command of the ticova program as a user would and judges it by exit code, stdout
// and stderr. A run that does all it was asked ends with 0, one that leaves something undone with
// 1, and one with malformed arguments with 2. Each test keeps its wallets in its own temporary
// folder, so tests share nothing. Within a test the runs share the wallet behind --dir, so later
// checks build on what earlier runs stored. The passes come from the example folder, or from
// writePass() where a test needs its own dates and places.
QString example(const QString &name)
{
    return QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR) + u'/' + name;
}

//! Writes a pass of \a style and \a serial with the top-level \a members into \a dir; its file name.
QString writePass(const QTemporaryDir &dir, const QByteArray &style, const QByteArray &serial,
                  const QByteArray &members)
{
    // The serial is the file name too, so a second pass with the same serial in one folder would
    // overwrite the first.
    const QString name = dir.filePath(QString::fromLatin1(serial) + u".pkpass"_s);
    QFile file(name);
    // An empty name tells the caller that the file could not be opened.
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The parts are spliced in unescaped, so they have to be valid JSON already. A comma stands
    // before the members, so they must not be empty. The type identifier is fixed, which makes
    // every id "pass.example.near/" and the serial.
    file.write(passPackage("{\"formatVersion\": 1, \"passTypeIdentifier\": \"pass.example.near\", \"serialNumber\": \""
                           + serial + "\", \"" + style + "\": {}, " + members + '}'));
    // The file is closed as it goes out of scope here, so its bytes are written before the caller
    // starts the tool.
    return name;
}

//! The last column of each line of a listing, after the id: "card relevant".
QStringList states(const ToolRun &run)
{
    QStringList result;
    const QStringList lines = run.outText().split(u'\n', Qt::SkipEmptyParts);
    // The line "pass.example.near/flight, BoardingPass, ..., relevant", with tabs for the commas,
    // gives "flight relevant": the text after the first slash up to the first tab, then the last
    // column. A serial with a slash would be cut short. The order of the lines is kept, so callers
    // check the sorting as well.
    for (const QString &line : lines)
        result.append(line.section(u'/', 1, 1).section(u'\t', 0, 0) + u' ' + line.section(u'\t', -1));
    return result;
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
        // Closing flushes the four bytes; the tool runs as another reader and must find them on
        // disk.
        junk.close();

        ToolRun run = runTicova(
            wallet + QStringList{u"add"_s, example(u"coupon.pkpass"_s), example(u"trip.pkpasses"_s), junk.fileName()});
        // One refused file is enough for exit code 1, although the passes from the other files are
        // added all the same.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.outText().contains(u"coupon.pkpass: pass.org.lumbra.marigold/MB-SPRING-2027-00317 added\n"_s),
                 qPrintable(run.outText()));
        // One pass from the coupon and three from the bundle.
        QCOMPARE(run.outText().count(u" added\n"_s), 4);
        QVERIFY(run.errText().contains(u"junk.pkpass\" is not a ZIP archive"_s));

        // The train pass already came with the trip bundle, so adding it alone changes nothing,
        // and that counts as success.
        run = runTicova(wallet + QStringList{u"add"_s, example(u"train.pkpass"_s)});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.outText().endsWith(u"pass.org.lumbra.rail/LUM-2026-0042 unchanged\n"_s));

        run = runTicova(wallet + QStringList{u"list"_s});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.outText().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        // A line has six columns parted by tabs. The coupon has no date, hence the "-" in the
        // fifth and "undated" in the last.
        QVERIFY(lines.contains(u"pass.org.lumbra.marigold/MB-SPRING-2027-00317\tCoupon\tMarigold Bakery\t"
                               "Marigold Bakery: two pastries for the price of one\t-\tundated"_s));

        run = runTicova(wallet + QStringList{u"search"_s, u"velvet"_s});
        QVERIFY(run.outText().startsWith(u"pass.org.lumbra.events/KH-2027-05-22-B-118\tEventTicket\t"_s));
        // One line break means one match; a search prints its matches in the layout of a listing.
        QCOMPARE(run.outText().count(u'\n'), 1);

        QCOMPARE(runTicova(wallet + QStringList{u"remove"_s, u"pass.org.lumbra.events/KH-2027-05-22-B-118"_s}).exitCode,
                 0);
        // The same id again: it is well formed, but the pass has gone, so this is a failure (1)
        // and not a usage error (2).
        QCOMPARE(runTicova(wallet + QStringList{u"remove"_s, u"pass.org.lumbra.events/KH-2027-05-22-B-118"_s}).exitCode,
                 1);
        // Without a slash the argument cannot be an id at all, which is a usage error.
        QCOMPARE(runTicova(wallet + QStringList{u"remove"_s, u"no-slash"_s}).exitCode, 2);
        // Four passes less the one removed; the two failed removals took nothing.
        QCOMPARE(runTicova(wallet + QStringList{u"list"_s}).out.count(u'\n'), 3);
    }

    void exportAndAddElsewhere()
    {
        QTemporaryDir dir;
        const QString bundle = dir.filePath(u"backup.pkpasses"_s);
        // Neither wallet folder exists beforehand; the first add has to make it.
        const QStringList first{u"wallet"_s, u"--dir"_s, dir.filePath(u"first"_s)};
        QCOMPARE(runTicova(first + QStringList{u"add"_s, example(u"trip.pkpasses"_s)}).exitCode, 0);
        ToolRun run = runTicova(first + QStringList{u"export"_s, u"-o"_s, bundle});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.outText(), u"wrote 3 passes to "_s + bundle + u'\n');
        // In German the count takes its singular, too.
        const QString firstId = runTicova(first + QStringList{u"list"_s}).outText().section(u'\t', 0, 0);
        const QString one = dir.filePath(u"one.pkpasses"_s);
        // An id after the options limits the export to that pass; without one, as above, the whole
        // wallet is written.
        run = runTicova(first + QStringList{u"export"_s, u"--language"_s, u"de"_s, u"-o"_s, one, firstId});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.outText(), u"1 Pass nach "_s + one + u" geschrieben\n"_s);
        const QStringList second{u"wallet"_s, u"--dir"_s, dir.filePath(u"second"_s)};
        run = runTicova(second + QStringList{u"add"_s, bundle});
        QCOMPARE(run.outText().count(u" added\n"_s), 3);
        // Compares the raw bytes of both listings, so each column and the order of the passes must
        // survive the way through the bundle.
        QCOMPARE(runTicova(second + QStringList{u"list"_s}).out, runTicova(first + QStringList{u"list"_s}).out);
    }

    void usage_data()
    {
        // A row holds only what follows "wallet --dir <folder>"; usage() puts that in front.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no action") << QStringList{};
        QTest::newRow("unknown action") << QStringList{u"sort"_s};
        QTest::newRow("add nothing") << QStringList{u"add"_s};
        QTest::newRow("export without -o") << QStringList{u"export"_s};
        QTest::newRow("list with an argument") << QStringList{u"list"_s, u"x"_s};
        QTest::newRow("update with an argument") << QStringList{u"update"_s, u"x"_s};
        // usage() has already given a valid --dir, so this row passes the option twice. The empty
        // second one must still be refused.
        QTest::newRow("empty --dir") << QStringList{u"--dir"_s, QString(), u"list"_s};
        QTest::newRow("pin without an id") << QStringList{u"pin"_s};
        // Both ids are well formed, so only their number is wrong. Exit code 2 instead of 1 also
        // shows that the arguments are judged before the passes are looked up.
        QTest::newRow("archive two ids") << QStringList{u"archive"_s, u"a/1"_s, u"b/2"_s};
        QTest::newRow("unpin no id") << QStringList{u"unpin"_s, u"no-slash"_s};
        QTest::newRow("--at not a date") << QStringList{u"list"_s, u"--at"_s, u"tomorrow"_s};
        QTest::newRow("--near one number") << QStringList{u"list"_s, u"--near"_s, u"52.5"_s};
        // A latitude ends at 90 degrees; the longitude of 13 is fine.
        QTest::newRow("--near off the globe") << QStringList{u"list"_s, u"--near"_s, u"91,13"_s};
        QTest::newRow("--near not numbers") << QStringList{u"list"_s, u"--near"_s, u"north,east"_s};
    }

    void usage()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        const ToolRun run = runTicova(QStringList{u"wallet"_s, u"--dir"_s, dir.path()} + arguments);
        // The wallet is empty and usable, so the code can only come from the arguments.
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
        // Lists the wallet anew on each call, so it sees what the earlier runs stored and not
        // something remembered by the test.
        const auto stateOf = [&wallet](const QString &id) {
            const QStringList lines = runTicova(wallet + QStringList{u"list"_s}).outText().split(u'\n');
            for (const QString &line : lines) {
                // The tab belongs to the match: without it an id would also match a longer id that
                // starts with it.
                if (line.startsWith(id + u'\t'))
                    return line.section(u'\t', 5);
            }
            // An id that is not listed gives an empty string, which fails each check below.
            return QString();
        };
        const QString couponState = stateOf(coupon);
        QCOMPARE(couponState, u"undated"_s);

        // The ticket is archived first and pinned second, so pinning must leave the archived flag
        // alone.
        for (const QStringList &action : {QStringList{u"pin"_s, coupon}, QStringList{u"archive"_s, ticket},
                                          QStringList{u"pin"_s, ticket}}) {
            const ToolRun run = runTicova(wallet + action);
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(run.err.isEmpty(), run.err.constData());
        }
        // A pin is added to the state that follows from the dates, while being archived takes that
        // state's place.
        QCOMPARE(stateOf(coupon), u"undated,pinned"_s);
        QCOMPARE(stateOf(ticket), u"archived,pinned"_s);
        // Pinned comes first; archived last, whatever its pin.
        QVERIFY(runTicova(wallet + QStringList{u"list"_s}).outText().startsWith(coupon));

        QCOMPARE(runTicova(wallet + QStringList{u"unpin"_s, coupon}).exitCode, 0);
        QCOMPARE(runTicova(wallet + QStringList{u"unarchive"_s, ticket}).exitCode, 0);
        QCOMPARE(stateOf(coupon), u"undated"_s);
        // Unarchiving keeps the pin. What stands before it depends on the day the test runs, as
        // the ticket has a date, so only the end is compared.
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
        // Compares the whole of stderr, so a second line of any kind fails the test.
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
        // A package is stored under the SHA-1 of type identifier, a zero byte and serial, in
        // hexadecimal. The zero byte keeps pairs such as "ab", "c" and "a", "bc" apart. A change
        // to the wallet's naming has to be repeated here.
        const QString name = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray(type.toUtf8() + '\0' + serial.toUtf8()), QCryptographicHash::Sha1).toHex());
        // Takes away every permission, the owner's too. This fails if there is no such file, so a
        // wrong name is noticed here and not in the export.
        QVERIFY(QFile::setPermissions(dir.filePath(u"w/passes/"_s + name + u".pkpass"_s), QFileDevice::Permissions()));
        QStringList arguments = wallet + QStringList{u"export"_s, u"-o"_s, dir.filePath(u"out.pkpasses"_s)};
        if (::geteuid() == 0) {
            // Root reads any file; without these capabilities it reads as its owner does.
            const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
            if (setpriv.isEmpty())
                QSKIP("root reads every file, and setpriv is missing to make it stop");
            // With both capabilities out of the bounding set, the program does not regain them
            // when setpriv executes it as root. The program's path must come before its arguments,
            // since setpriv runs what follows its own options.
            arguments = QStringList{u"--bounding-set=-dac_override,-dac_read_search"_s, QStringLiteral(TICOVA_PROGRAM)}
                + arguments;
            QProcess process;
            process.start(setpriv, arguments);
            QVERIFY(process.waitForFinished(60000));
            QCOMPARE(process.exitCode(), 1);
            const QString err = QString::fromUtf8(process.readAllStandardError());
            QVERIFY2(err.startsWith(u"ticova: left out \""_s + type + u'/' + serial + u"\": cannot read its package: "_s), qPrintable(err));
            QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), u"wrote 2 passes to "_s + dir.filePath(u"out.pkpasses"_s) + u'\n');
            // The checks below are those just made, for a user who is not root.
            return;
        }
        const ToolRun run = runTicova(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errText().startsWith(u"ticova: left out \""_s + type + u'/' + serial + u"\": cannot read its package: "_s),
                 qPrintable(run.errText()));
        // Three passes in the bundle less the unreadable one.
        QCOMPARE(run.outText(), u"wrote 2 passes to "_s + dir.filePath(u"out.pkpasses"_s) + u'\n');
    }

    // The wallet as it would be then and there: a flight dated by its semantic tags alone, a
    // concert, and a store card that is relevant only near its store.
    void listThenAndThere()
    {
        QTemporaryDir dir;
        // Added as card, flight, gig; the listings below expect other orders, so these must come
        // from sorting.
        const QStringList files{
            writePass(dir, "storeCard", "card", "\"locations\": [{\"latitude\": 52.5219, \"longitude\": 13.4132}]"),
            writePass(dir, "boardingPass", "flight",
                      "\"semantics\": {\"originalBoardingDate\": \"2027-06-18T07:10:00Z\", "
                      "\"originalDepartureDate\": \"2027-06-18T07:40:00Z\"}"),
            writePass(dir, "eventTicket", "gig", "\"relevantDate\": \"2027-07-09T18:00:00Z\""),
        };
        const QStringList wallet{u"wallet"_s, u"--dir"_s, dir.filePath(u"wallet"_s)};
        QCOMPARE(runTicova(wallet + QStringList{u"add"_s} + files).exitCode, 0);

        // 08:00 at +02:00 is 06:00 UTC, less than two hours before the flight's departure at 07:40
        // UTC and weeks before the concert.
        const QStringList morning{u"list"_s, u"--at"_s, u"2027-06-18T08:00:00+02:00"_s};
        ToolRun run = runTicova(wallet + morning);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(states(run), (QStringList{u"flight relevant"_s, u"gig upcoming"_s, u"card undated"_s}));
        // The date column is the issuer's own time in the coming window, the flight's departure and
        // the concert's start, not the windows' starts two hours earlier.
        QVERIFY2(run.outText().startsWith(u"pass.example.near/flight\tBoardingPass\t\t\t2027-06-18T07:40:00Z\t"_s),
                 qPrintable(run.outText()));
        QVERIFY2(run.outText().contains(u"pass.example.near/gig\tEventTicket\t\t\t2027-07-09T18:00:00Z\t"_s),
                 qPrintable(run.outText()));

        // 0.0003 degrees off in both directions, about 40 metres from the store: the card turns
        // relevant and moves to the top.
        run = runTicova(wallet + morning + QStringList{u"--near"_s, u"52.5222,13.4135"_s});
        QCOMPARE(states(run), (QStringList{u"card relevant"_s, u"flight relevant"_s, u"gig upcoming"_s}));
        // 0.0081 degrees of latitude is about 900 metres, too far, so the card falls back to
        // undated.
        run = runTicova(wallet + morning + QStringList{u"--near"_s, u"52.53,13.4132"_s});
        QCOMPARE(states(run), (QStringList{u"flight relevant"_s, u"gig upcoming"_s, u"card undated"_s}));

        // One hour before the concert, with the flight long over; past passes come after undated
        // ones. The place is far from the store, and its leading minus must be read as part of the
        // value and not as an option.
        run = runTicova(wallet
                        + QStringList{u"list"_s, u"--at"_s, u"2027-07-09T17:00:00Z"_s, u"--near"_s, u"-33.9,151.2"_s});
        QCOMPARE(states(run), (QStringList{u"gig relevant"_s, u"card undated"_s, u"flight past"_s}));
    }

    void unwritableFolder()
    {
        QTemporaryDir dir;
        // A plain file where a parent folder should be stops even root from making the wallet,
        // which missing permissions would not.
        QFile file(dir.filePath(u"file"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const ToolRun run = runTicova({u"wallet"_s, u"--dir"_s, dir.filePath(u"file/wallet"_s), u"list"_s});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.errText().startsWith(u"ticova: cannot open the wallet"_s));
    }
};

// The tests only start processes and read text, so an application without a GUI will do and no
// display is needed.
QTEST_GUILESS_MAIN(TestToolWallet)

#include "tst_tool_wallet.moc"
