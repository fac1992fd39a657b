// SPDX-License-Identifier: MIT
// ticova render, run as a user runs it: the PNG shows the pass's colours and a barcode that scans.
#include "../testpass.h"

#include "../testbarcode.h"

#include <Ticova/pass.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Ticova;
using namespace Qt::StringLiterals;

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray errors;
};

Run ticova(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TICOVA_PROGRAM), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardError()};
}

QString examplePass(const QString &name)
{
    return QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR) + u'/' + name + u".pkpass"_s;
}

}

class TestRender : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void cardShowsColoursAndScannableBarcode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("scale");
        QTest::addColumn<ZXing::BarcodeFormat>("readAs");
        QTest::newRow("flight, QR") << u"flight"_s << 2 << ZXing::BarcodeFormat::QRCode;
        QTest::newRow("train, PDF417") << u"train"_s << 1 << ZXing::BarcodeFormat::PDF417;
    }

    void cardShowsColoursAndScannableBarcode()
    {
        QFETCH(QString, name);
        QFETCH(int, scale);
        QFETCH(ZXing::BarcodeFormat, readAs);
        const std::unique_ptr<Pass> pass(Pass::fromFile(examplePass(name)));
        QVERIFY(pass);
        QVERIFY(pass->hasBackgroundColor());
        QVERIFY(!pass->barcodes().isEmpty());

        const QString output = m_dir.filePath(name + u".png"_s);
        const Run run = ticova({u"render"_s, examplePass(name), u"--scale"_s, QString::number(scale), u"-o"_s, output});
        QVERIFY2(run.exitCode == 0, run.errors.constData());

        const QImage card(output);
        QCOMPARE(card.size(), QSize(320, 420) * scale);
        // The margin left of the fields, halfway down, is bare background.
        QCOMPARE(card.pixelColor(6 * scale, 210 * scale).rgb(), pass->backgroundColor().rgb());
        // The rounded corner leaves the very corner clear.
        QCOMPARE(card.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(TestBarcode::decode(card, readAs), pass->barcodes().constFirst().message());
    }

    // The newer layouts at every scale: a poster's artwork is the card's ground, and both barcodes scan.
    void newerLayoutsScan_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("artwork");
        for (int scale = 1; scale <= 3; ++scale) {
            QTest::addRow("poster, scale %d", scale) << u"poster"_s << scale << true;
            QTest::addRow("semantic flight, scale %d", scale) << u"semanticflight"_s << scale << false;
        }
    }

    void newerLayoutsScan()
    {
        QFETCH(QString, name);
        QFETCH(int, scale);
        QFETCH(bool, artwork);
        const std::unique_ptr<Pass> pass(Pass::fromFile(examplePass(name)));
        QVERIFY(pass);
        const QString output = m_dir.filePath(name + QString::number(scale) + u".png"_s);
        const Run run = ticova({u"render"_s, examplePass(name), u"--scale"_s, QString::number(scale), u"-o"_s, output});
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        const QImage card(output);
        QCOMPARE(card.size(), QSize(320, 420) * scale);
        QCOMPARE(TestBarcode::decode(card, ZXing::BarcodeFormat::QRCode), pass->barcodes().constFirst().message());
        QCOMPARE(card.pixelColor(0, 0).alpha(), 0);
        // Above the event's name the poster's artwork shows its red sun; the flight keeps its plain ground.
        const QColor ground = card.pixelColor(100 * scale, 100 * scale);
        if (artwork)
            QVERIFY2(ground.red() > ground.green() + 60 && ground.red() > ground.blue() + 60, qPrintable(ground.name()));
        else
            QCOMPARE(ground.rgb(), pass->backgroundColor().rgb());
    }

    void passWithoutBarcodeIsDrawnWithout()
    {
        const QString input = m_dir.filePath(u"plain.pkpass"_s);
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(passPackage("{\"formatVersion\": 1, \"backgroundColor\": \"rgb(10, 120, 40)\", \"generic\": {}}"));
        file.close();

        const QString output = m_dir.filePath(u"plain.png"_s);
        const Run run = ticova({u"render"_s, input, u"-o"_s, output});
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        const QImage card(output);
        QCOMPARE(card.size(), QSize(320, 420));
        // Where a barcode's white plate would be, the card's own colour.
        QCOMPARE(card.pixelColor(160, 340).rgb(), qRgb(10, 120, 40));
    }

    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        const QString output = m_dir.filePath(u"failed.png"_s);
        const QString flight = examplePass(u"flight"_s);
        QTest::newRow("not a pass") << QStringList{u"render"_s, QStringLiteral(TICOVA_PROGRAM), u"-o"_s, output} << 1;
        QTest::newRow("folder for output") << QStringList{u"render"_s, flight, u"-o"_s, m_dir.path()} << 1;
        QTest::newRow("output in a missing folder")
            << QStringList{u"render"_s, flight, u"-o"_s, m_dir.filePath(u"none/card.png"_s)} << 1;
        QTest::newRow("no output") << QStringList{u"render"_s, flight} << 2;
        QTest::newRow("scale out of range")
            << QStringList{u"render"_s, flight, u"--scale"_s, u"0"_s, u"-o"_s, output} << 2;
    }

    void failuresLeaveNoFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const Run run = ticova(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // One line of ours, whatever Qt itself may say about the environment.
        QCOMPARE(run.errors.count("ticova: "), 1);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
};

QTEST_GUILESS_MAIN(TestRender)
#include "tst_render.moc"
