// SPDX-License-Identifier: MIT
#include "folio_p.h"
#include "testzip.h"

#include <QBuffer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// An archive open on its own buffer, as the library holds them.
struct OpenArchive
{
    // The order matters: QBuffer takes no new data while it is open, and the archive can only be
    // opened on a device that is already open for reading.
    explicit OpenArchive(const QByteArray &bytes)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // The result is kept instead of asserted here, so that the tests of refused archives can
        // use this struct too.
        opened = zip.open(QIODevice::ReadOnly);
    }
    // Declared before zip, which keeps its address: members are destroyed in reverse order, so the
    // buffer outlives the archive that reads from it.
    QBuffer buffer;
    FolioZip zip{&buffer};
    bool opened = false;
};

// Tells three outcomes apart in one value: the content, "<no file>" when the directory has no such
// file, and "<no device>" when the file is listed but cannot be read. No entry in these tests may
// hold one of the two markers as its content.
QByteArray readFile(const FolioDirectory *directory, const QString &name)
{
    const FolioFile *file = directory->file(name);
    if (!file)
        return "<no file>";
    const std::unique_ptr<QIODevice> device = file->createDevice();
    return device ? device->readAll() : "<no device>";
}

}

class TestFolio : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsStoredAndDeflatedEntries()
    {
        // The sentence stands twice so that deflating has a repetition to shorten.
        const QByteArray text = "A catalogue line that repeats. A catalogue line that repeats.";
        OpenArchive archive(TestZip()
                                .addFile(u"stored.txt"_s, text, TestZip::Stored)
                                .addFile(u"deflated.txt"_s, text, TestZip::Deflated)
                                .addFile(u"empty.txt"_s, {}, TestZip::Stored)
                                .data());
        QVERIFY(archive.opened);
        QCOMPARE(readFile(archive.zip.directory(), u"stored.txt"_s), text);
        QCOMPARE(readFile(archive.zip.directory(), u"deflated.txt"_s), text);
        // An empty entry still has to give a device, one with nothing to read; a null device would
        // show up here as "<no device>".
        QCOMPARE(readFile(archive.zip.directory(), u"empty.txt"_s), QByteArray());
    }

    void buildsFoldersFromNames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Both rows must lead to the same tree, since the test function has a single set of
        // expectations. Here the folder has an entry of its own, in the next row it exists only as
        // part of a file name.
        QTest::newRow("folder stored as an entry") << TestZip()
                                                          .addFile(u"pass.json"_s, "{}")
                                                          .addDirectory(u"de.lproj/"_s)
                                                          .addFile(u"de.lproj/pass.strings"_s, "\"a\" = \"b\";")
                                                          .data();
        QTest::newRow("folder implied by a file name")
            << TestZip().addFile(u"pass.json"_s, "{}").addFile(u"de.lproj/pass.strings"_s, "\"a\" = \"b\";").data();
    }
    void buildsFoldersFromNames()
    {
        QFETCH(QByteArray, bytes);
        OpenArchive archive(bytes);
        QVERIFY(archive.opened);
        const FolioDirectory *root = archive.zip.directory();
        // Names come in the order of the archive, not sorted, and the folder appears once and
        // without its slash.
        QCOMPARE(root->entries(), QStringList({u"pass.json"_s, u"de.lproj"_s}));

        const FolioEntry *folder = root->entry(u"de.lproj"_s);
        QVERIFY(folder && folder->isDirectory());
        // entry() finds folders and files, file() only files. Both look at one level: neither the
        // bare name of a file further down nor a path with a slash finds anything.
        QVERIFY(!root->file(u"de.lproj"_s));
        QVERIFY(!root->file(u"pass.strings"_s));
        QVERIFY(!root->entry(u"de.lproj/pass.strings"_s));
        // The cast relies on the isDirectory() check above.
        const auto *de = static_cast<const FolioDirectory *>(folder);
        QCOMPARE(de->entries(), QStringList(u"pass.strings"_s));
        QCOMPARE(readFile(de, u"pass.strings"_s), "\"a\" = \"b\";");
        QVERIFY(!root->entry(u"Pass.json"_s));
    }

    void nestedFolders()
    {
        OpenArchive archive(TestZip().addFile(u"a/b/c.txt"_s, "deep").addFile(u"a/d.txt"_s, "shallow").data());
        QVERIFY(archive.opened);
        const auto *a = static_cast<const FolioDirectory *>(archive.zip.directory()->entry(u"a"_s));
        QVERIFY(a);
        // The folder b comes first because the name a/b/c.txt, which implies it, stands before
        // a/d.txt in the archive.
        QCOMPARE(a->entries(), QStringList({u"b"_s, u"d.txt"_s}));
        const auto *b = static_cast<const FolioDirectory *>(a->entry(u"b"_s));
        QVERIFY(b && b->isDirectory());
        QCOMPARE(readFile(b, u"c.txt"_s), "deep");
    }

    // Loading finds pass.json and catalogues without the tree; it must find what the tree holds.
    void findsFilesAsTheTreeDoes_data()
    {
        // Each name becomes a file whose content is its index in the list, so the expected value
        // tells which entry was found: "1" is the second name.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain") << QStringList{u"x"_s, u"de.lproj/pass.strings"_s} << QByteArray("1");
        // A leading slash and a doubled one make empty parts, which count for nothing: the file is
        // found as de.lproj/pass.strings.
        QTest::newRow("empty parts") << QStringList{u"/de.lproj//pass.strings"_s} << QByteArray("0");
        // What comes first keeps the name. The file de.lproj blocks a later folder of that name,
        // and two rows down the folder pass.strings blocks a later file.
        QTest::newRow("file where the folder should be")
            << QStringList{u"de.lproj"_s, u"de.lproj/pass.strings"_s} << QByteArray("<no file>");
        QTest::newRow("folder entry first")
            << QStringList{u"de.lproj/"_s, u"de.lproj/pass.strings"_s} << QByteArray("1");
        QTest::newRow("folder where the file should be")
            << QStringList{u"de.lproj/pass.strings/x"_s, u"de.lproj/pass.strings"_s} << QByteArray("<no file>");
        // With a repeated name the first entry wins, hence "0" and not "1".
        QTest::newRow("first of two") << QStringList{u"de.lproj/pass.strings"_s, u"de.lproj/pass.strings"_s}
                                      << QByteArray("0");
        QTest::newRow("deeper") << QStringList{u"de.lproj/x/pass.strings"_s} << QByteArray("<no file>");
        QTest::newRow("other case") << QStringList{u"DE.lproj/pass.strings"_s} << QByteArray("<no file>");
    }

    void findsFilesAsTheTreeDoes()
    {
        QFETCH(QStringList, names);
        QFETCH(QByteArray, expected);
        TestZip zip;
        for (qsizetype i = 0; i < names.size(); ++i)
            zip.addFile(names[i], QByteArray::number(i));
        OpenArchive archive(zip.data());
        QVERIFY(archive.opened);
        QByteArray direct;
        // Turned into the marker that the tree lookup below yields for a missing file, so that
        // both ways can be held against one expected value.
        if (!archive.zip.readFile({"de.lproj", "pass.strings"}, &direct))
            direct = "<no file>";
        QCOMPARE(direct, expected);

        // The type is checked before the cast because in one row de.lproj is a plain file.
        const FolioEntry *folder = archive.zip.directory()->entry(u"de.lproj"_s);
        const QByteArray fromTree = folder && folder->isDirectory()
            ? readFile(static_cast<const FolioDirectory *>(folder), u"pass.strings"_s)
            : QByteArray("<no file>");
        QCOMPARE(fromTree, expected);
    }

    void refusesUnreadableEntries_data()
    {
        QTest::addColumn<TestZip::Entry>("entry");
        const QByteArray content = "some content that is long enough to be deflated properly";
        // After the method come a checksum, the flags and a size to write in place of the right
        // ones; {} leaves the right one. Apart from the last row, each row spoils one thing only.
        QTest::newRow("checksum mismatch, stored")
            << TestZip::Entry{u"f"_s, content, TestZip::Stored, 0x12345678, 0, {}};
        QTest::newRow("checksum mismatch, deflated")
            << TestZip::Entry{u"f"_s, content, TestZip::Deflated, 0x12345678, 0, {}};
        QTest::newRow("size mismatch") << TestZip::Entry{u"f"_s, content, TestZip::Deflated, {}, 0, 7};
        QTest::newRow("encrypted") << TestZip::Entry{u"f"_s, content, TestZip::Stored, {}, 1, {}};
        QTest::newRow("unknown method") << TestZip::Entry{u"f"_s, content, 77, {}, 0, {}};
        // One byte above the cap, and all zeros so that it deflates to very little. The second row
        // claims 100 bytes, so the cap or the size has to be checked on the inflated data and not
        // just on the header.
        const QByteArray bomb(FolioMaximumEntrySize + 1, '\0');
        QTest::newRow("inflates beyond the cap") << TestZip::Entry{u"f"_s, bomb, TestZip::Deflated, {}, 0, {}};
        QTest::newRow("inflates beyond the cap, header claims less")
            << TestZip::Entry{u"f"_s, bomb, TestZip::Deflated, {}, 0, 100};
    }
    void refusesUnreadableEntries()
    {
        QFETCH(TestZip::Entry, entry);
        // The sound entry follows the spoiled one: a bad entry must neither keep the archive from
        // opening nor disturb its neighbours.
        OpenArchive archive(TestZip().add(entry).addFile(u"good"_s, "fine").data());
        QVERIFY(archive.opened);
        QCOMPARE(readFile(archive.zip.directory(), u"f"_s), "<no device>");
        QCOMPARE(readFile(archive.zip.directory(), u"good"_s), "fine");
    }

    void refusesWhatIsNoArchive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray valid = TestZip().addFile(u"pass.json"_s, "{}").data();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("This is not a ZIP archive at all, just some words.");
        QTest::newRow("truncated") << valid.left(valid.size() - 10);
        // An end record without a comment is 22 bytes long. It is intact here, but the directory
        // it points to is gone.
        QTest::newRow("end record only") << valid.right(22);
    }
    void refusesWhatIsNoArchive()
    {
        QFETCH(QByteArray, bytes);
        OpenArchive archive(bytes);
        QVERIFY(!archive.opened);
        // A refused archive has to say why, and its directory is null rather than empty, so
        // callers must check before using it.
        QVERIFY(!archive.zip.errorString().isEmpty());
        QVERIFY(!archive.zip.directory());
    }

    void refusesUnusableDevices()
    {
        // Filled but left closed: the archive does not open the device on its own, it fails with a
        // message.
        QBuffer closed;
        closed.setData(TestZip().addFile(u"pass.json"_s, "{}").data());
        FolioZip zip(&closed);
        QVERIFY(!zip.open(QIODevice::ReadOnly));
        QVERIFY(!zip.errorString().isEmpty());

        OpenArchive archive(closed.data());
        QVERIFY(archive.opened);
        // A second open() on an archive that is already open fails as well.
        QVERIFY(!archive.zip.open(QIODevice::ReadOnly));
    }

    // Images are read long after loading, and rawData() moves the device in between.
    void toleratesForeignReadsOfTheDevice()
    {
        OpenArchive archive(TestZip().addFile(u"a"_s, "first").addFile(u"b"_s, "second").data());
        QVERIFY(archive.opened);
        // Leaves the position in the middle of the data, and readAll() below leaves it at the end.
        // Reading an entry must therefore seek for itself each time.
        archive.buffer.seek(3);
        QCOMPARE(readFile(archive.zip.directory(), u"b"_s), "second");
        archive.buffer.readAll();
        QCOMPARE(readFile(archive.zip.directory(), u"a"_s), "first");
    }

    void leavesTheDeviceToItsOwner()
    {
        QBuffer buffer;
        buffer.setData(TestZip().addFile(u"a"_s, "first").data());
        buffer.open(QIODevice::ReadOnly);
        // Declared outside the block so that it outlives the archive. The content must stay
        // readable afterwards, and the buffer must still be open, as its owner opened it.
        std::unique_ptr<QIODevice> device;
        {
            FolioZip zip(&buffer);
            QVERIFY(zip.open(QIODevice::ReadOnly));
            device = zip.directory()->file(u"a"_s)->createDevice();
        }
        QVERIFY(buffer.isOpen());
        QVERIFY(device);
        QCOMPARE(device->readAll(), "first");
    }
};

// Runs without a GUI application. The moc file is included below because the class with Q_OBJECT
// is defined in this source file.
QTEST_GUILESS_MAIN(TestFolio)
#include "tst_folio.moc"
