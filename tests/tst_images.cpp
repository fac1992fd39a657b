// SPDX-License-Identifier: MIT
#include "testpass.h"

#include <Ticova/pass.h>

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <climits>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray genericJson = R"({"formatVersion": 1, "generic": {}})";

// The width of each fixture image tells which file was decoded.
QByteArray png(int width, const char *format = "PNG")
{
    return encodedImage(width, 2, format);
}

// A 1x1 PNG whose header claims another size, with a correct header checksum.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray bytes = png(1);
    // The header chunk follows the 8-byte signature: length, "IHDR", width, height, 5 bytes, CRC.
    qToBigEndian(width, bytes.data() + 16);
    qToBigEndian(height, bytes.data() + 20);
    qToBigEndian(TestZip::crc32(bytes.mid(12, 17)), bytes.data() + 29);
    return bytes;
}

// An entry whose stored checksum does not match its content, so the archive cannot read it.
TestZip::Entry corruptFile(const QString &name, const QByteArray &content, quint16 method)
{
    return {name, content, method, 0x12345678u, 0, {}};
}

int widthOf(const QStringList &names, const QString &name)
{
    return 10 + int(names.indexOf(name));
}

// Names ending in "/" become folders; the others PNGs of width 10, 11, 12... in list order.
std::unique_ptr<Pass> passWithImages(const QStringList &names)
{
    QList<TestZip::Entry> files;
    for (const QString &name : names) {
        if (name.endsWith(u'/'))
            files.append(TestZip::directory(name));
        else
            files.append(TestZip::file(name, png(widthOf(names, name))));
    }
    return std::unique_ptr<Pass>(Pass::fromData(passPackage(genericJson, files)));
}

struct Accessor
{
    QString baseName;
    bool (Pass::*has)() const;
    QImage (Pass::*load)(unsigned int) const;
};

const Accessor accessors[] = {
    {u"icon"_s,          &Pass::hasIcon,          &Pass::icon         },
    {u"logo"_s,          &Pass::hasLogo,          &Pass::logo         },
    {u"primaryLogo"_s,   &Pass::hasPrimaryLogo,   &Pass::primaryLogo  },
    {u"secondaryLogo"_s, &Pass::hasSecondaryLogo, &Pass::secondaryLogo},
    {u"strip"_s,         &Pass::hasStrip,         &Pass::strip        },
    {u"background"_s,    &Pass::hasBackground,    &Pass::background   },
    {u"artwork"_s,       &Pass::hasArtwork,       &Pass::artwork      },
    {u"footer"_s,        &Pass::hasFooter,        &Pass::footer       },
    {u"thumbnail"_s,     &Pass::hasThumbnail,     &Pass::thumbnail    },
};

}

class TestImages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void densitySearch_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<uint>("request");
        QTest::addColumn<QString>("expected"); // empty: a null image
        QTest::addColumn<qreal>("ratio");

        const QStringList icons = {u"icon.png"_s, u"icon@2x.png"_s};
        QTest::newRow("1x of 1x and 2x") << icons << u"icon"_s << 1u << u"icon.png"_s << 1.0;
        QTest::newRow("2x of 1x and 2x") << icons << u"icon"_s << 2u << u"icon@2x.png"_s << 2.0;
        QTest::newRow("3x falls to 2x") << icons << u"icon"_s << 3u << u"icon@2x.png"_s << 2.0;

        const QStringList gap = {u"logo.png"_s, u"logo@3x.png"_s};
        QTest::newRow("2x takes 1x, never 3x") << gap << u"logo"_s << 2u << u"logo.png"_s << 1.0;
        QTest::newRow("3x exact") << gap << u"logo"_s << 3u << u"logo@3x.png"_s << 3.0;
        QTest::newRow("million falls to 3x") << gap << u"logo"_s << 1000000u << u"logo@3x.png"_s << 3.0;
        QTest::newRow("largest density falls to 3x") << gap << u"logo"_s << UINT_MAX << u"logo@3x.png"_s << 3.0;

        const QStringList tens = {u"logo.png"_s, u"logo@10x.png"_s};
        QTest::newRow("12x falls to 10x") << tens << u"logo"_s << 12u << u"logo@10x.png"_s << 10.0;
        QTest::newRow("9x falls past 10x to 1x") << tens << u"logo"_s << 9u << u"logo.png"_s << 1.0;

        QTest::newRow("only 1x, asked 3x") << QStringList{u"strip.png"_s} << u"strip"_s << 3u << u"strip.png"_s << 1.0;
        QTest::newRow("any base name") << QStringList{u"custom@2x.png"_s} << u"custom"_s << 2u << u"custom@2x.png"_s
                                       << 2.0;

        // Names that only look like densities are no variants of them.
        QTest::newRow("leading zero is not 2x")
            << QStringList{u"logo.png"_s, u"logo@02x.png"_s} << u"logo"_s << 2u << u"logo.png"_s << 1.0;
        QTest::newRow("@1x is not 1x") << QStringList{u"logo@1x.png"_s, u"logo.png"_s} << u"logo"_s << 1u
                                       << u"logo.png"_s << 1.0;
        QTest::newRow("folder named like 2x is skipped")
            << QStringList{u"logo@2x.png/"_s, u"logo.png"_s} << u"logo"_s << 2u << u"logo.png"_s << 1.0;

        // Density 0 and requests below every variant go to the scan of the listing, which takes the
        // first PNG of the base name with the density its name carries, else 1.
        QTest::newRow("0x scans, first listed wins")
            << QStringList{u"logo@2x.png"_s, u"logo.png"_s} << u"logo"_s << 0u << u"logo@2x.png"_s << 2.0;
        QTest::newRow("0x scans a 1x") << QStringList{u"logo.png"_s} << u"logo"_s << 0u << u"logo.png"_s << 1.0;
        QTest::newRow("scan finds a higher density")
            << QStringList{u"logo@3x.png"_s} << u"logo"_s << 2u << u"logo@3x.png"_s << 3.0;
        QTest::newRow("scan, name without density")
            << QStringList{u"logo.old.png"_s} << u"logo"_s << 2u << u"logo.old.png"_s << 1.0;
        QTest::newRow("scan, name with a word for density")
            << QStringList{u"logo@hd.png"_s} << u"logo"_s << 1u << u"logo@hd.png"_s << 1.0;
        QTest::newRow("scan, leading zero carries no density")
            << QStringList{u"logo@02x.png"_s} << u"logo"_s << 1u << u"logo@02x.png"_s << 1.0;
        QTest::newRow("scan stops at a folder")
            << QStringList{u"logo.old.png/"_s, u"logo@3x.png"_s} << u"logo"_s << 2u << QString() << 0.0;

        QTest::newRow("nothing for the base name")
            << QStringList{u"logoText.png"_s, u"Logo.png"_s, u"logo.PNG"_s} << u"logo"_s << 1u << QString() << 0.0;
        QTest::newRow("localized image is not used")
            << QStringList{u"de.lproj/logo.png"_s} << u"logo"_s << 1u << QString() << 0.0;
        QTest::newRow("folder named like 1x") << QStringList{u"logo.png/"_s} << u"logo"_s << 1u << QString() << 0.0;
        QTest::newRow("million, nothing there") << QStringList() << u"logo"_s << 1000000u << QString() << 0.0;
    }

    void densitySearch()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, baseName);
        QFETCH(uint, request);
        QFETCH(QString, expected);
        QFETCH(qreal, ratio);

        const auto pass = passWithImages(files);
        QVERIFY(pass);
        // The second round is answered from the cache and must say the same.
        for (int round = 0; round < 2; ++round) {
            const QImage image = pass->image(baseName, request);
            if (expected.isEmpty()) {
                QVERIFY(image.isNull());
                continue;
            }
            QCOMPARE(image.width(), widthOf(files, expected));
            QCOMPARE(image.devicePixelRatio(), ratio);
        }
    }

    void presence_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("expected");

        QTest::newRow("1x") << QStringList{u"logo.png"_s} << true;
        QTest::newRow("only 3x") << QStringList{u"logo@3x.png"_s} << true;
        QTest::newRow("dotted suffix") << QStringList{u"logo.old.png"_s} << true;
        QTest::newRow("word density") << QStringList{u"logo@hd.png"_s} << true;
        QTest::newRow("folder named like an image") << QStringList{u"logo.png/"_s} << true;
        QTest::newRow("longer base name") << QStringList{u"logoText.png"_s} << false;
        QTest::newRow("dash") << QStringList{u"logo-dark.png"_s} << false;
        QTest::newRow("upper-case extension") << QStringList{u"logo.PNG"_s} << false;
        QTest::newRow("upper-case base name") << QStringList{u"Logo.png"_s} << false;
        QTest::newRow("no extension") << QStringList{u"logo"_s} << false;
        QTest::newRow("other format") << QStringList{u"logo.jpg"_s} << false;
        QTest::newRow("in a localization") << QStringList{u"de.lproj/logo.png"_s} << false;
        QTest::newRow("no images") << QStringList() << false;
    }

    void presence()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, expected);

        const auto pass = passWithImages(files);
        QVERIFY(pass);
        QCOMPARE(pass->hasLogo(), expected);
        QCOMPARE(pass->hasImage(u"logo"_s), expected);
    }

    void accessorsReadTheirOwnFiles()
    {
        QStringList files;
        for (const Accessor &accessor : accessors)
            files.append(accessor.baseName + ".png"_L1);
        const auto pass = passWithImages(files);
        QVERIFY(pass);
        const auto empty = passWithImages({});
        QVERIFY(empty);

        for (const Accessor &accessor : accessors) {
            const QString file = accessor.baseName + ".png"_L1;
            QVERIFY2((pass.get()->*accessor.has)(), qPrintable(file));
            QCOMPARE((pass.get()->*accessor.load)(2).width(), widthOf(files, file));
            QVERIFY2(!(empty.get()->*accessor.has)(), qPrintable(file));
            QVERIFY2((empty.get()->*accessor.load)(2).isNull(), qPrintable(file));
        }
        QCOMPARE(pass->logo().width(), widthOf(files, u"logo.png"_s));
        QCOMPARE(pass->logo().devicePixelRatio(), 1.0);
    }

    // A decoded image is handed out again without decoding: copies share their pixels.
    void cacheAnswersLaterRequests_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<uint>("first");
        QTest::addColumn<uint>("later");

        const QStringList both = {u"logo.png"_s, u"logo@2x.png"_s};
        QTest::newRow("same request") << both << 3u << 3u;
        QTest::newRow("higher request, no own file") << both << 2u << 5u;
        QTest::newRow("lower request") << QStringList{u"logo.png"_s} << 3u << 2u;
        QTest::newRow("scanned, same request") << QStringList{u"logo@3x.png"_s} << 2u << 2u;
        QTest::newRow("scanned, by its own density") << QStringList{u"logo@3x.png"_s} << 2u << 3u;
        QTest::newRow("scanned, above its own density") << QStringList{u"logo@3x.png"_s} << 2u << 7u;
        QTest::newRow("scanned without density") << QStringList{u"logo.old.png"_s} << 2u << 2u;
    }

    void cacheAnswersLaterRequests()
    {
        QFETCH(QStringList, files);
        QFETCH(uint, first);
        QFETCH(uint, later);

        const auto pass = passWithImages(files);
        QVERIFY(pass);
        const QImage image = pass->logo(first);
        QVERIFY(!image.isNull());
        const QImage again = pass->logo(later);
        QCOMPARE(again.cacheKey(), image.cacheKey());
        QCOMPARE(again.devicePixelRatio(), image.devicePixelRatio());
    }

    // What the scan found must not stand in for a variant file that a later request asks for.
    void scannedImageDoesNotHideVariants()
    {
        const QStringList files = {u"logo.old.png"_s, u"logo.png"_s};
        const auto pass = passWithImages(files);
        QVERIFY(pass);
        QCOMPARE(pass->logo(0).width(), widthOf(files, u"logo.old.png"_s));
        QCOMPARE(pass->logo(1).width(), widthOf(files, u"logo.png"_s));
    }

    // Undecodable content is cached as a null image, and meeting it sends the next request to
    // the scan, which here finds a decodable file listed first.
    void nullCachedImageLeadsToScan()
    {
        const auto pass = std::unique_ptr<Pass>(Pass::fromData(passPackage(
            genericJson, {TestZip::file(u"logo@hd.png"_s, png(7)), TestZip::file(u"logo.png"_s, "not an image")})));
        QVERIFY(pass);
        QVERIFY(pass->logo().isNull());
        const QImage scanned = pass->logo();
        QCOMPARE(scanned.width(), 7);
        QCOMPARE(scanned.devicePixelRatio(), 1.0);
        QCOMPARE(pass->logo().cacheKey(), scanned.cacheKey());
    }

    void content_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<uint>("request");
        QTest::addColumn<int>("width"); // 0: a null image

        QTest::newRow("format taken from the content")
            << passPackage(genericJson, {TestZip::file(u"logo.png"_s, png(5, "BMP"))}) << 1u << 5;
        QTest::newRow("not an image") << passPackage(genericJson, {TestZip::file(u"logo.png"_s, "not an image")}) << 1u
                                      << 0;
        QTest::newRow("empty file") << passPackage(genericJson, {TestZip::file(u"logo.png"_s, {})}) << 1u << 0;
        QTest::newRow("truncated PNG") << passPackage(genericJson, {TestZip::file(u"logo.png"_s, png(5).left(40))})
                                       << 1u << 0;
        QTest::newRow("header claims 100000 x 100000 pixels")
            << passPackage(genericJson, {TestZip::file(u"logo.png"_s, pngClaiming(100000, 100000))}) << 1u << 0;
        QTest::newRow("header claims 2^31-1 pixels wide")
            << passPackage(genericJson, {TestZip::file(u"logo@2x.png"_s, pngClaiming(0x7fffffff, 1))}) << 2u << 0;
        QTest::newRow("checksum mismatch")
            << passPackage(genericJson, {corruptFile(u"logo.png"_s, png(5), TestZip::Deflated)}) << 1u << 0;
        QTest::newRow("checksum mismatch, found by the scan")
            << passPackage(genericJson, {corruptFile(u"logo@3x.png"_s, png(5), TestZip::Stored)}) << 1u << 0;
        QTest::newRow("zero density, nothing there") << passPackage(genericJson) << 0u << 0;
    }

    void content()
    {
        QFETCH(QByteArray, package);
        QFETCH(uint, request);
        QFETCH(int, width);

        const auto pass = std::unique_ptr<Pass>(Pass::fromData(package));
        QVERIFY(pass);
        for (int round = 0; round < 2; ++round) {
            const QImage image = pass->logo(request);
            QCOMPARE(image.isNull(), width == 0);
            QCOMPARE(image.width(), width);
        }
    }

    void passWithoutPackage()
    {
        const Pass pass(Pass::Generic);
        QVERIFY(!pass.hasImage(u"logo"_s));
        QVERIFY(!pass.hasLogo());
        QVERIFY(pass.image(u"logo"_s, 1000000).isNull());
        QVERIFY(pass.logo().isNull());
    }
};

QTEST_GUILESS_MAIN(TestImages)
#include "tst_images.moc"
