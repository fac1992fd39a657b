// SPDX-License-Identifier: MIT
// Worker threads read one pass at once, as an asynchronous image provider does while the user
// interface reads fields: every thread must see what a single thread sees.
#include "testpass.h"

#include <Ticova/pass.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds one pass package in memory, turns a pass into a text with snapshot(), and compares the
// texts made on worker threads with texts made beforehand on the test's own thread.
// failuresOnThreads() starts the workers, holds them back until all are running and counts the
// rounds that went wrong. One test shares a single pass between the threads, the other loads a new
// pass in each round. The expected texts are finished before the threads start and are only read
// afterwards, so they need no lock.
constexpr int threadCount = 8;

// The description and the barcode's altText are the key "greeting" of the strings files, and the
// first label is the key "origin", so a lookup that goes wrong changes the snapshot.
const QByteArray passJson = "{\"formatVersion\": 1, \"description\": \"greeting\", \"boardingPass\": {"
                            "\"transitType\": \"PKTransitTypeTrain\", "
                            "\"primaryFields\": [{\"key\": \"from\", \"label\": \"origin\", \"value\": \"Basel\"}], "
                            "\"auxiliaryFields\": [{\"key\": \"departs\", \"label\": \"Departs\", "
                            "\"value\": \"2026-05-04T10:15:00+02:00\", \"dateStyle\": \"PKDateStyleShort\"}], "
                            "\"backFields\": [{\"key\": \"total\", \"label\": \"Total\", \"value\": 42.5, "
                            "\"currencyCode\": \"CHF\"}]}, "
                            "\"barcodes\": [{\"format\": \"PKBarcodeFormatQR\", \"message\": \"ticket\", "
                            "\"messageEncoding\": \"utf-8\", \"altText\": \"greeting\"}]}";

// Images of different widths, so that a mix-up between densities or names shows.
QByteArray walletPackage()
{
    // The logo has a file for each of three densities, the icon only a plain one and the strip
    // only an @2x one, so many requests find no file of exactly their density.
    return passPackage(
        passJson,
        {TestZip::file(u"logo.png"_s, encodedImage(10, 2)), TestZip::file(u"logo@2x.png"_s, encodedImage(20, 4)),
         TestZip::file(u"logo@3x.png"_s, encodedImage(30, 6)), TestZip::file(u"icon.png"_s, encodedImage(7, 7)),
         TestZip::file(u"strip@2x.png"_s, encodedImage(40, 4)),
         TestZip::file(u"en.lproj/pass.strings"_s, "\"greeting\" = \"Hello\";\n\"origin\" = \"From\";"),
         TestZip::file(u"de.lproj/pass.strings"_s, "\"greeting\" = \"Hallo\";")});
}

// Everything a viewer reads, as one text; images by size and density.
QString snapshot(const Pass &pass, unsigned int density)
{
    QString text = pass.description();
    for (const Field &field : pass.fields())
        text += u'|' + field.key() + u'=' + field.label() + u':' + field.valueDisplayString();
    text += u'|' + QString::number(pass.fieldsVariantMap().size());
    for (const Barcode &barcode : pass.barcodes())
        text += u'|' + barcode.message() + u'/' + barcode.alternativeText();
    // No file in the package is named footer, so the answer for an absent image is compared too.
    for (const QString &name : {u"logo"_s, u"icon"_s, u"strip"_s, u"footer"_s}) {
        const QImage image = pass.image(name, density);
        text += u'|' + name + u'=' + QString::number(image.width()) + u'@' + QString::number(image.devicePixelRatio());
    }
    text += u'|' + QString::number(pass.rawData().size());
    return text;
}

// Runs \a work on every thread at once, released together, and counts the rounds that failed.
int failuresOnThreads(const std::function<bool(int thread, int round)> &work, int rounds)
{
    std::atomic<int> ready{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // t is copied because the loop goes on changing it; the rest is captured by reference,
        // which holds only because every thread is joined before the function returns.
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            // Without this wait the first threads could finish their rounds before the last one
            // has started, and few reads would overlap.
            while (ready.load() < threadCount)
                std::this_thread::yield();
            for (int round = 0; round < rounds; ++round) {
                if (!work(t, round))
                    failures.fetch_add(1);
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    return failures.load();
}

}

class TestThreads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected "Hello" comes from en.lproj, so the language must not depend on the machine's
    // settings.
    void initTestCase() { QLocale::setDefault(QLocale(u"en_US"_s)); }

    // Each thread asks at its own densities first, so that the threads race to fill the cache.
    void readsOnePassFromEightThreads_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("from memory") << false;
        QTest::newRow("from a file") << true;
    }

    void readsOnePassFromEightThreads()
    {
        QFETCH(bool, fromFile);
        const QByteArray package = walletPackage();
        QTemporaryDir dir;
        const QString path = dir.filePath(u"pass.pkpass"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(package) == package.size());
        // Closing writes out what is still buffered; load() must find the whole package on disk.
        file.close();
        const auto load
            = [&] { return std::unique_ptr<Pass>(fromFile ? Pass::fromFile(path) : Pass::fromData(package)); };

        std::vector<QString> expected;
        for (unsigned int density = 1; density <= 4; ++density) {
            // A new pass for each density, so that no reference depends on what an earlier density
            // left in the cache.
            const auto reference = load();
            QVERIFY(reference);
            expected.push_back(snapshot(*reference, density));
        }
        QVERIFY(expected[2].contains(u"logo=30@3"_s));
        QVERIFY(expected[0].contains(u"Hello"_s));

        const auto shared = load();
        QVERIFY(shared);
        const int failures = failuresOnThreads(
            [&](int thread, int round) {
                // In round 0 threads 0 to 7 ask for densities 1, 2, 3, 4, 1, 2, 3, 4, so two
                // threads meet at each; in round 1 thread 0 moves on to 2.
                const unsigned int density = unsigned(thread + round) % 4 + 1;
                return snapshot(*shared, density) == expected[density - 1];
            },
            20);
        QCOMPARE(failures, 0);
    }

    // Loading on several threads at once was and stays safe: every thread its own passes.
    void loadsDifferentPassesOnEightThreads()
    {
        const QByteArray package = walletPackage();
        const auto reference = std::unique_ptr<Pass>(Pass::fromData(package));
        QVERIFY(reference);
        const QString expected = snapshot(*reference, 2);
        const int failures = failuresOnThreads(
            [&](int, int) {
                const std::unique_ptr<Pass> pass(Pass::fromData(package));
                // A failed load counts as a failed round; the null check must come before the
                // dereference.
                return pass && snapshot(*pass, 2) == expected;
            },
            10);
        QCOMPARE(failures, 0);
    }
};

QTEST_GUILESS_MAIN(TestThreads)
#include "tst_threads.moc"
