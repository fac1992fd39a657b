// SPDX-License-Identifier: MIT
// A wallet keeps every stored pass loaded: thousands of packages read from files, under the
// descriptor limit a desktop session often has, and files that change on disk while loaded.
#include "testpass.h"

#include <Ticova/pass.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <memory>
#include <vector>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray package(int serial, int logoWidth)
{
    return passPackage("{\"formatVersion\": 1, \"serialNumber\": \"" + QByteArray::number(serial)
                           + "\", \"description\": \"pass\", \"generic\": {\"primaryFields\": "
                             "[{\"key\": \"seat\", \"label\": \"Seat\", \"value\": \"12A\"}]}}",
                       {TestZip::file(u"logo.png"_s, encodedImage(logoWidth, 2))});
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int openDescriptors()
{
    return int(QDir(u"/proc/self/fd"_s).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

}

class TestWallet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        rlimit limit;
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 256);
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
    }

    // More passes than descriptors: each must load, and read its fields and logo long after.
    void loadsThousandsOfFiles()
    {
        constexpr int count = 3000;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (int i = 0; i < count; ++i)
            QVERIFY(writeFile(dir.filePath(u"%1.pkpass"_s.arg(i)), package(i, 1 + i % 7)));

        const int descriptors = openDescriptors();
        std::vector<std::unique_ptr<Pass>> passes;
        for (int i = 0; i < count; ++i) {
            passes.emplace_back(Pass::fromFile(dir.filePath(u"%1.pkpass"_s.arg(i))));
            QVERIFY2(passes.back(), qPrintable(QString::number(i)));
        }
        QCOMPARE(openDescriptors(), descriptors);
        for (int i = 0; i < count; ++i) {
            const Pass &pass = *passes[size_t(i)];
            QCOMPARE(pass.serialNumber(), QString::number(i));
            QCOMPARE(pass.field(u"seat"_s).valueDisplayString(), u"12A"_s);
            QCOMPARE(pass.logo(2).width(), 1 + i % 7);
        }
        QCOMPARE(openDescriptors(), descriptors);
    }

    void changedFileReadsLikeADamagedPackage_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("truncated") << u"truncate"_s;
        QTest::newRow("rewritten with another package") << u"rewrite"_s;
        QTest::newRow("same bytes, touched") << u"touch"_s;
        QTest::newRow("replaced by a rename") << u"rename"_s;
        QTest::newRow("removed") << u"remove"_s;
    }

    // Reading a truncated file through a mapping would kill the process with SIGBUS; reading
    // another package's logo would show the wrong pass. Neither may happen: the logo is null,
    // as for an unreadable entry, while what was loaded stays.
    void changedFileReadsLikeADamagedPackage()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"pass.pkpass"_s);
        const QByteArray original = package(1, 3);
        QVERIFY(writeFile(path, original));
        const std::unique_ptr<Pass> pass(Pass::fromFile(path));
        QVERIFY(pass);

        const QByteArray other = package(2, 5);
        QFile file(path);
        if (change == "truncate"_L1) {
            QVERIFY(file.resize(original.size() / 2));
        } else if (change == "rewrite"_L1) {
            QVERIFY(writeFile(path, other));
        } else if (change == "touch"_L1) {
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(
                file.setFileTime(file.fileTime(QFile::FileModificationTime).addSecs(60), QFile::FileModificationTime));
        } else if (change == "rename"_L1) {
            QVERIFY(writeFile(path + ".new"_L1, other));
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(path + ".new"_L1, path));
        } else {
            QVERIFY(QFile::remove(path));
        }

        QVERIFY(pass->logo(1).isNull());
        QVERIFY(pass->rawData().isEmpty());
        QCOMPARE(pass->serialNumber(), u"1"_s);
    }

    // A logo decoded before the change stays with the pass.
    void decodedImagesOutliveTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"pass.pkpass"_s);
        QVERIFY(writeFile(path, package(1, 3)));
        const std::unique_ptr<Pass> pass(Pass::fromFile(path));
        QVERIFY(pass);
        QCOMPARE(pass->logo(1).width(), 3);
        QVERIFY(QFile::remove(path));
        QCOMPARE(pass->logo(1).width(), 3);
    }
};

QTEST_GUILESS_MAIN(TestWallet)
#include "tst_wallet.moc"
