// SPDX-License-Identifier: MIT
// ticova render, run as a user runs it: the PNG shows the pass's colours and a barcode that scans.
#include "../testpass.h"
#include "toolrun.h"

#include "../testbarcode.h"
#include "../testpng.h"

#include <Ticova/pass.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Ticova;
using namespace Qt::StringLiterals;

namespace {

QString examplePass(const QString &name)
{
    return QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR) + u'/' + name + u".pkpass"_s;
}

// A picture of one colour in a file of the given kind: every pixel takes the last of \a entries
// palette entries, or the grey level \a colour's red channel gives.
QByteArray onePng(TestPng::ColourType type, int bitDepth, QRgb colour, int width, int height)
{
    TestPng::Image image{width, height, type, bitDepth, {}, {}, {}, false};
    quint16 sample = quint16(qRed(colour) * ((1 << bitDepth) - 1) / 255);
    if (type == TestPng::Palette) {
        const int entries = 1 << bitDepth;
        for (int i = 0; i < entries - 1; ++i)
            image.palette += QByteArray(3, char(i));
        image.palette += char(qRed(colour));
        image.palette += char(qGreen(colour));
        image.palette += char(qBlue(colour));
        image.transparency = QByteArray(1, '\0'); // the first entry, which no pixel takes, is clear
        sample = quint16(entries - 1);
    } else {
        TestPng::append16(image.transparency, quint16(sample ^ 1)); // a grey level no pixel has
    }
    image.samples.fill(sample, width * height);
    image.interlaced = bitDepth < 8;
    return TestPng::encode(image);
}

const QRgb stripColour = qRgb(200, 30, 160);
const QRgb thumbnailColour = qRgb(255, 255, 255);

// Palette and grey pictures of every kind a card shows, at density 2 only, so that every scale
// gets them resized.
QList<TestZip::Entry> paletteAndGreyPictures()
{
    using namespace TestPng;
    return {
        TestZip::file(u"strip@2x.png"_s, onePng(Palette, 8, stripColour, 640, 246)),
        TestZip::file(u"thumbnail@2x.png"_s, onePng(Grey, 1, thumbnailColour, 180, 180)),
        TestZip::file(u"background@2x.png"_s, onePng(Grey, 8, qRgb(60, 60, 60), 360, 440)),
        TestZip::file(u"logo@2x.png"_s, onePng(Palette, 4, qRgb(250, 250, 0), 160, 100)),
        TestZip::file(u"footer@2x.png"_s, onePng(Palette, 2, qRgb(0, 90, 250), 572, 30)),
        TestZip::file(u"icon@2x.png"_s, onePng(Palette, 1, qRgb(0, 0, 0), 58, 58)),
    };
}

int pixelsOf(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    }
    return count;
}

}

class TestRender : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The corpus holds packages that do not load; the test only leaves them out.
        QLoggingCategory::setFilterRules(u"org.lumbra.pkpass.warning=false"_s);
    }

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
        const ToolRun run
            = runTicova({u"render"_s, examplePass(name), u"--scale"_s, QString::number(scale), u"-o"_s, output});
        QVERIFY2(run.exitCode == 0, run.err.constData());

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
        const ToolRun run
            = runTicova({u"render"_s, examplePass(name), u"--scale"_s, QString::number(scale), u"-o"_s, output});
        QVERIFY2(run.exitCode == 0, run.err.constData());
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

    // Under a right-to-left language the card is drawn mirrored: the airline's yellow logo sits at
    // the right end of the header, and the barcode still scans.
    void languageMirrorsTheCard_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("mirrored");
        for (int scale = 1; scale <= 3; ++scale) {
            QTest::addRow("Arabic, scale %d", scale) << u"ar"_s << scale << true;
            QTest::addRow("German, scale %d", scale) << u"de"_s << scale << false;
        }
        QTest::newRow("Hebrew") << u"he"_s << 1 << true;
    }

    void languageMirrorsTheCard()
    {
        QFETCH(QString, language);
        QFETCH(int, scale);
        QFETCH(bool, mirrored);
        const QString output = m_dir.filePath(language + QString::number(scale) + u".png"_s);
        const ToolRun run = runTicova({u"render"_s, examplePass(u"semanticflight"_s), u"--language"_s, language,
                                       u"--scale"_s, QString::number(scale), u"-o"_s, output});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QImage card(output);
        QCOMPARE(card.size(), QSize(320, 420) * scale);
        // The logo's yellow in the header band, left and right of the middle.
        int left = 0;
        int right = 0;
        for (int y = 10 * scale; y < 54 * scale; ++y) {
            for (int x = 0; x < card.width(); ++x) {
                const QColor pixel = card.pixelColor(x, y);
                if (pixel.red() > 230 && pixel.green() > 170 && pixel.blue() < 130)
                    (x < card.width() / 2 ? left : right) += 1;
            }
        }
        QVERIFY2(left + right > 400 * scale * scale, "no logo in the header");
        QCOMPARE(right > left, mirrored);
        QVERIFY(!TestBarcode::decode(card, ZXing::BarcodeFormat::QRCode).isEmpty());
    }

    // --back draws the back: the light ground of the back fields, not the pass's colour, and no barcode.
    void backIsDrawn()
    {
        const QString output = m_dir.filePath(u"back.png"_s);
        const ToolRun run = runTicova({u"render"_s, examplePass(u"flight"_s), u"--back"_s, u"-o"_s, output});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QImage card(output);
        QCOMPARE(card.size(), QSize(320, 420));
        QCOMPARE(card.pixelColor(6, 210).rgb(), qRgb(0xfb, 0xfb, 0xfd));
        QVERIFY(TestBarcode::decode(card, ZXing::BarcodeFormat::QRCode).isEmpty());
    }

    void passWithoutBarcodeIsDrawnWithout()
    {
        const QString input = m_dir.filePath(u"plain.pkpass"_s);
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(passPackage("{\"formatVersion\": 1, \"backgroundColor\": \"rgb(10, 120, 40)\", \"generic\": {}}"));
        file.close();

        const QString output = m_dir.filePath(u"plain.png"_s);
        const ToolRun run = runTicova({u"render"_s, input, u"-o"_s, output});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QImage card(output);
        QCOMPARE(card.size(), QSize(320, 420));
        // Where a barcode's white plate would be, the card's own colour.
        QCOMPARE(card.pixelColor(160, 340).rgb(), qRgb(10, 120, 40));
    }

    // Palette and grey PNGs, which Qt 6.4 crashed on when the card scaled them.
    void paletteAndGreyPicturesAreDrawn_data()
    {
        QTest::addColumn<QByteArray>("style");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QRgb>("shown"); // a colour the card shows, 0: none checked
        for (const int scale : {1, 2, 3}) {
            QTest::addRow("store card with a strip, scale %d", scale)
                << QByteArray("storeCard") << scale << stripColour;
            QTest::addRow("generic with a thumbnail, scale %d", scale)
                << QByteArray("generic") << scale << thumbnailColour;
            QTest::addRow("boarding pass with a footer, scale %d", scale)
                << QByteArray("boardingPass") << scale << QRgb(0);
        }
    }

    void paletteAndGreyPicturesAreDrawn()
    {
        QFETCH(QByteArray, style);
        QFETCH(int, scale);
        QFETCH(QRgb, shown);
        const QString input = m_dir.filePath(QString::fromLatin1(style) + u".pkpass"_s);
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(passPackage("{\"formatVersion\": 1, \"backgroundColor\": \"rgb(10, 120, 40)\", \"" + style
                                   + "\": {\"transitType\": \"PKTransitTypeAir\"}}",
                               paletteAndGreyPictures()));
        file.close();

        const QString output = m_dir.filePath(QString::fromLatin1(style) + u".png"_s);
        const ToolRun run = runTicova({u"render"_s, input, u"--scale"_s, QString::number(scale), u"-o"_s, output});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QImage card(output);
        QCOMPARE(card.size(), QSize(320, 420) * scale);
        if (shown != 0)
            QVERIFY(pixelsOf(card, shown) > 1000 * scale * scale);
    }

    // Every package people received that loads is drawn at every scale.
    void everyCorpusPackageRenders_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<int>("scale");
        const QDir corpus(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../../shared/corpus"));
        const QFileInfoList files = corpus.entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &file : files) {
            if (!std::unique_ptr<Pass>(Pass::fromFile(file.filePath())))
                continue;
            for (const int scale : {1, 2, 3})
                QTest::addRow("%s, scale %d", qPrintable(file.fileName()), scale) << file.filePath() << scale;
        }
        if (files.isEmpty())
            QTest::newRow("no corpus") << QString() << 0;
    }

    void everyCorpusPackageRenders()
    {
        QFETCH(QString, package);
        QFETCH(int, scale);
        if (package.isEmpty())
            QSKIP("No corpus of real packages beside the sources");
        const QString output = m_dir.filePath(u"corpus.png"_s);
        const ToolRun run = runTicova({u"render"_s, package, u"--scale"_s, QString::number(scale), u"-o"_s, output});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(QImage(output).size(), QSize(320, 420) * scale);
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
        const ToolRun run = runTicova(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // One line of ours, whatever Qt itself may say about the environment.
        QCOMPARE(run.err.count("ticova: "), 1);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
};

QTEST_GUILESS_MAIN(TestRender)
#include "tst_render.moc"
