// SPDX-License-Identifier: MIT
#include "testzip.h"

#include <Ticova/boardingpass.h>
#include <Ticova/pass.h>
#include <Ticova/passes.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the container that holds several passes: which bytes open as a bundle, which entries it
// lists, what passData() hands out and who keeps the bytes alive. The fixtures are built in memory
// as ZIP archives whose entries are themselves pass packages, so a test can compare the extracted
// bytes with the package that went in and then load them as a pass. The later tests follow
// ownership through sharing, moving and self-assignment, using the reference count of a QByteArray
// kept outside the bundle as the probe.
const QByteArray couponPackage = passPackage(R"({"coupon": {}})");
const QByteArray boardingPackage = passPackage(R"({"boardingPass": {}})");

// Two passes, one stored uncompressed, a folder with a pass inside, a text file and an entry
// whose checksum does not match its content.
QByteArray sampleBundle()
{
    TestZip zip;
    zip.addFile(u"a.pkpass"_s, couponPackage);
    zip.addFile(u"b.pkpass"_s, boardingPackage, TestZip::Stored);
    zip.addDirectory(u"extras/"_s);
    zip.addFile(u"extras/c.pkpass"_s, couponPackage);
    zip.addFile(u"notes.txt"_s, "not a pass");
    // The explicit checksum replaces the one that would fit the content. The entry stays well
    // formed otherwise, so it is listed and fails only when its data is read.
    zip.add({u"broken.pkpass"_s, couponPackage, TestZip::Deflated, 0x12345678u, 0, {}});
    return zip.data();
}

QByteArray singleEntryBundle(const QString &name)
{
    // data() is called before the temporary TestZip is destroyed at the end of the statement, and
    // the bytes are returned by value.
    return TestZip().addFile(name, couponPackage).data();
}

}

class TestBundles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void notABundle_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("a.pkpass, b.pkpass");
        // A ZIP archive is read from the directory at its end, so the first 60 bytes, the start of
        // the first entry, are not enough to open it.
        QTest::newRow("local header only") << sampleBundle().left(60);
        // The end record of a ZIP without an archive comment is 22 bytes long, so cutting 30
        // removes it and 8 bytes of the directory before it.
        QTest::newRow("directory cut off") << sampleBundle().chopped(30);
    }

    void notABundle()
    {
        QFETCH(QByteArray, data);
        QCOMPARE(Passes::fromData(data), nullptr);
    }

    void entries()
    {
        const std::unique_ptr<Passes> passes(Passes::fromData(sampleBundle()));
        QVERIFY(passes);
        // The folder is listed once, without its slash, and the pass inside it is left out. The
        // broken entry is listed too, since listing does not verify content.
        const QStringList expected = {u"a.pkpass"_s, u"b.pkpass"_s, u"extras"_s, u"notes.txt"_s, u"broken.pkpass"_s};
        QCOMPARE(passes->entries(), expected);
    }

    void passData_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("deflated pass") << u"a.pkpass"_s << couponPackage;
        QTest::newRow("stored pass") << u"b.pkpass"_s << boardingPackage;
        // Content is returned as it is; whether it is a pass shows only when Pass::fromData() gets
        // it.
        QTest::newRow("not a pass") << u"notes.txt"_s << QByteArray("not a pass");
        QTest::newRow("folder") << u"extras"_s << QByteArray();
        // Lookup covers the top level, in line with entries(): a full path into a folder finds
        // nothing.
        QTest::newRow("inside a folder") << u"extras/c.pkpass"_s << QByteArray();
        QTest::newRow("missing") << u"c.pkpass"_s << QByteArray();
        QTest::newRow("other case") << u"A.pkpass"_s << QByteArray();
        QTest::newRow("empty name") << QString() << QByteArray();
        // Damaged content has to come back as empty data, not as bytes that fail the checksum.
        QTest::newRow("checksum mismatch") << u"broken.pkpass"_s << QByteArray();
    }

    void passData()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);

        const std::unique_ptr<Passes> passes(Passes::fromData(sampleBundle()));
        QVERIFY(passes);
        QCOMPARE(passes->passData(name), expected);
        // Read twice on purpose: the first read must not use up the entry or leave the archive in
        // a state that spoils the next one.
        QCOMPARE(passes->passData(name), expected);
    }

    void entriesLoadAsPasses()
    {
        const std::unique_ptr<Passes> passes(Passes::fromData(sampleBundle()));
        QVERIFY(passes);
        const std::unique_ptr<Pass> coupon(Pass::fromData(passes->passData(u"a.pkpass"_s)));
        QVERIFY(coupon);
        QCOMPARE(coupon->type(), Pass::Coupon);
        const std::unique_ptr<Pass> boarding(Pass::fromData(passes->passData(u"b.pkpass"_s)));
        // The cast gives null for a failed load as well as for another pass type, so this one
        // check covers both.
        QVERIFY(qobject_cast<BoardingPass *>(boarding.get()));

        // Has to be registered before the call that warns; the test also fails if the expected
        // warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Failed to open ZIP file"_s));
        QCOMPARE(Pass::fromData(passes->passData(u"notes.txt"_s)), nullptr);
    }

    // The file is read whole, so the bundle no longer needs it; like fromData(), any ZIP archive opens.
    void fromFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"passes.pkpasses"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sampleBundle());
        // Closing flushes the buffered bytes; without it fromFile() could see an incomplete
        // archive.
        file.close();

        const std::unique_ptr<Passes> passes(Passes::fromFile(path));
        QVERIFY(passes);
        QVERIFY(QFile::remove(path));
        QCOMPARE(passes->entries(), std::unique_ptr<Passes>(Passes::fromData(sampleBundle()))->entries());
        QCOMPARE(passes->passData(u"b.pkpass"_s), boardingPackage);

        // The same QFile object creates the file anew at its old path, as it was removed above.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(couponPackage);
        file.close();
        QVERIFY(std::unique_ptr<Passes>(Passes::fromFile(path)));

        // Truncating matters: left-over bytes of the longer package could still end in a valid ZIP
        // directory.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a ZIP archive");
        file.close();
        QCOMPARE(Passes::fromFile(path), nullptr);
        QCOMPARE(Passes::fromFile(dir.filePath(u"missing.pkpasses"_s)), nullptr);
        QCOMPARE(Passes::fromFile(dir.path()), nullptr);
    }

    // The bundle shares the caller's bytes and keeps them when the caller lets go.
    void keepsSharedCopyOfBytes()
    {
        QByteArray data = singleEntryBundle(u"a.pkpass"_s);
        const std::unique_ptr<Passes> passes(Passes::fromData(data));
        QVERIFY(passes);
        // Not detached means that someone else holds the same buffer, here the bundle.
        QVERIFY(!data.isDetached());
        // Writing makes data take its own copy first, so the x bytes must not reach the bundle.
        data.fill('x');
        data.clear();
        QCOMPARE(passes->passData(u"a.pkpass"_s), couponPackage);
    }

    void moveConstruction()
    {
        const std::unique_ptr<Passes> source(Passes::fromData(singleEntryBundle(u"a.pkpass"_s)));
        QVERIFY(source);
        const Passes moved(std::move(*source));
        QCOMPARE(moved.entries(), QStringList{u"a.pkpass"_s});
        QCOMPARE(moved.passData(u"a.pkpass"_s), couponPackage);
        // The moved-from bundle stays callable and behaves as an empty one.
        QVERIFY(source->entries().isEmpty());
        QVERIFY(source->passData(u"a.pkpass"_s).isEmpty());
    }

    void moveAssignmentReleasesOldBundle()
    {
        // Both arrays stay in scope as probes: isDetached() turns true once no bundle shares their
        // buffer any longer.
        const QByteArray oldData = singleEntryBundle(u"old.pkpass"_s);
        const QByteArray newData = singleEntryBundle(u"new.pkpass"_s);
        const std::unique_ptr<Passes> target(Passes::fromData(oldData));
        std::unique_ptr<Passes> source(Passes::fromData(newData));
        QVERIFY(target && source);
        QVERIFY(!oldData.isDetached());

        *target = std::move(*source);
        // The old bytes are released by the assignment itself, not later when target is destroyed.
        QVERIFY(oldData.isDetached());
        QVERIFY(!newData.isDetached());
        QCOMPARE(target->entries(), QStringList{u"new.pkpass"_s});

        // Destroying the source must not take the bytes along that target now uses.
        source.reset();
        QCOMPARE(target->passData(u"new.pkpass"_s), couponPackage);
    }

    void selfMoveKeepsBundle()
    {
        const QByteArray data = singleEntryBundle(u"a.pkpass"_s);
        const std::unique_ptr<Passes> passes(Passes::fromData(data));
        QVERIFY(passes);
        // Through the reference both sides of the assignment are the same object.
        Passes &alias = *passes;
        *passes = std::move(alias);
        // An assignment that dropped its own bundle before taking over the other's would leave
        // nothing here: the buffer would be detached and the entries gone.
        QVERIFY(!data.isDetached());
        QCOMPARE(passes->entries(), QStringList{u"a.pkpass"_s});
        QCOMPARE(passes->passData(u"a.pkpass"_s), couponPackage);
    }
};

QTEST_GUILESS_MAIN(TestBundles)
#include "tst_bundles.moc"
