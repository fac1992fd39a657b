// SPDX-License-Identifier: MIT
#include "testpass.h"
#include "testpng.h"

#include "imagescaling_p.h"

#include <Ticova/pass.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTest>

#include <climits>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how a Pass finds, decodes and caches the images of its package, and that the results can
// be scaled smoothly. Helpers build a package in memory from generated or deliberately damaged
// files, Pass::fromData reads it, and the tests compare width, pixel ratio, format or pixels of
// what comes back. Width serves as the identity of a file in the lookup tests, so the order of a
// name list matters both when the package is built and when the result is checked. The later tests
// use a second set of helpers that describe PNGs sample by sample, which gives expected pixels
// without decoding the file. Decoded images stay cached in a pass, so the order of requests within
// a test is part of what it checks.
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
    // Height sits 4 bytes after the width, which starts at 16: 8 signature bytes, 4 of length and
    // 4 of chunk type come first.
    qToBigEndian(height, bytes.data() + 20);
    // Has to come after both sizes are written, since the checksum covers them: 4 bytes of type
    // plus 13 of data make the 17 bytes from offset 12. It is stored right behind them, at 12 + 17
    // = 29.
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
    // The caller owns the pass and has to check it for null before use.
    return std::unique_ptr<Pass>(Pass::fromData(passPackage(genericJson, files)));
}

// Pairs a base name with the two Pass methods that serve it, so one loop can test them all. A
// member pointer carries no default argument, so load needs an explicit density.
struct Accessor
{
    QString baseName;
    bool (Pass::*has)() const;
    QImage (Pass::*load)(unsigned int) const;
};

// The base name must be the file name without its extension, because accessorsReadTheirOwnFiles
// builds the package from it.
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

// The macro specialises a Qt template and so must stand at global scope, which is why the unnamed
// namespace closes before it and opens again after it. The type is a column of
// paletteEqualsItsRgbaTwin_data.
Q_DECLARE_METATYPE(TestPng::Image)

namespace {

// ---- PNGs of every kind ----

// Values of one channel that change from pixel to pixel; 16-bit ones are multiples of 257 so that
// their 8-bit colour is exact.
quint16 patternSample(int x, int y, int channel, int bitDepth)
{
    // For x = 1, y = 2, channel = 1 this is 37 + 182 + 53 = 272. At 8 bits the sample is 272 % 256
    // = 16, at 16 bits 16 * 257 = 4112, and at 4 bits 272 % 16 = 0.
    const int value = x * 37 + y * 91 + channel * 53;
    // The remainder is taken before the multiplication, so the largest 16-bit sample is 255 * 257
    // = 65535 and still fits.
    return bitDepth == 16 ? quint16(value % 256 * 257) : quint16(value % (1 << bitDepth));
}

// Three bytes per entry: red, green, blue. The products wrap to their low byte, so entry 6 has red
// 282 - 256 = 26. As 47 is odd, red does not repeat within 256 entries, and a wrong index shows up
// as a wrong colour.
QByteArray patternPalette(int entries)
{
    QByteArray palette;
    for (int i = 0; i < entries; ++i) {
        palette += char(i * 47);
        palette += char(i * 101);
        palette += char(i * 13 + 7);
    }
    return palette;
}

// A 13 x 7 picture by default: odd sizes leave part bytes at the end of 1-, 2- and 4-bit rows and
// some interlacing passes empty.
TestPng::Image pngImage(TestPng::ColourType type, int bitDepth, int width = 13, int height = 7)
{
    TestPng::Image image{width, height, type, bitDepth, {}, {}, {}, false};
    // Gives 2, 4 and 16 entries at 1, 2 and 4 bits, but 186 instead of 256 at 8 bits, so that the
    // palette is shorter than the index range.
    const int entries = std::min(1 << bitDepth, 186);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < image.channels(); ++channel) {
                const quint16 sample = patternSample(x, y, channel, bitDepth);
                // Keeps each index inside the palette: an 8-bit sample of 200 becomes 200 % 186 =
                // 14. At lower depths the remainder changes nothing.
                image.samples.append(type == TestPng::Palette ? quint16(sample % entries) : sample);
            }
        }
    }
    if (type == TestPng::Palette)
        image.palette = patternPalette(entries);
    return image;
}

// Palette: alpha for the first half of the entries, the rest stay opaque. Grey and RGB: the colour of
// the first pixel is the transparent one.
TestPng::Image withTransparency(TestPng::Image image)
{
    if (image.colourType == TestPng::Palette) {
        // Three bytes an entry, halved, is a division by 6: 186 entries are 558 bytes and get 93
        // alpha values, 2 entries get one. The maximum keeps at least one value. Entry 0 gets
        // alpha 0, entry 1 gets 29.
        for (int i = 0; i < std::max(1, int(image.palette.size() / 6)); ++i)
            image.transparency += char(i * 29);
        return image;
    }
    // One 16-bit value per channel, whatever the bit depth. For 8-bit RGB the first pixel is 0,
    // 53, 106, and other pixels of exactly that colour turn transparent as well.
    for (int channel = 0; channel < image.channels(); ++channel)
        TestPng::append16(image.transparency, image.sample(0, 0, channel));
    return image;
}

TestPng::Image interlaced(TestPng::Image image)
{
    image.interlaced = true;
    return image;
}

// The same picture as an 8-bit RGBA file.
TestPng::Image rgbaTwin(const TestPng::Image &image)
{
    // Starts with empty palette and transparency: colour() already resolves both, so the twin
    // carries alpha in its own fourth channel.
    TestPng::Image twin{image.width, image.height, TestPng::Rgba, 8, {}, {}, {}, false};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const QRgb colour = image.colour(x, y);
            twin.samples
                += {quint16(qRed(colour)), quint16(qGreen(colour)), quint16(qBlue(colour)), quint16(qAlpha(colour))};
        }
    }
    return twin;
}

QByteArray writtenByQt(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

// A picture in \a format, with translucent pixels where the format has alpha.
QImage qtPicture(QImage::Format format)
{
    // Painted in ARGB32 and converted at the end, because setPixel() takes an index instead of a
    // colour on 1-bit and palette images.
    QImage picture(29, 17, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        // The factors keep red at most 28 * 8 = 224 and green at most 16 * 15 = 240. Alpha steps
        // through 255, 195, 135 and 75, so no pixel is fully transparent and loses its colour when
        // premultiplied.
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 8, y * 15, (x + y) * 5 % 256, 255 - (x * y) % 4 * 60));
    }
    return picture.convertToFormat(format);
}

// A palette picture as palette optimisers write them: 369 x 369 pixels of 186 colours.
QImage qtPalettePicture(bool translucent)
{
    QImage picture(369, 369, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 186; ++i)
        table.append(qRgba(i * 47 % 256, i * 101 % 256, i, translucent ? i * 29 % 256 : 255));
    picture.setColorTable(table);
    for (int y = 0; y < picture.height(); ++y) {
        // Indices come in runs of three pixels and shift by 7 from row to row: x = 5, y = 2 gives
        // 1 + 14 = 15. The remainder keeps them within the 186 entries.
        for (int x = 0; x < picture.width(); ++x)
            picture.scanLine(y)[x] = uchar((x / 3 + y * 7) % 186);
    }
    return picture;
}

// Both images as premultiplied ARGB at ratio 1, whose pixels compare exactly.
QImage premultiplied(const QImage &image)
{
    // Premultiplying also removes differences that cannot be seen: fully transparent pixels become
    // equal whatever colour they had.
    QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // QCOMPARE on two QImages compares their pixel ratios too, and an image read from a 2x file
    // would otherwise differ from a reference of ratio 1.
    converted.setDevicePixelRatio(1);
    return converted;
}

// The 2x in the name makes the image come back with ratio 2, the case the scaling tests need. With
// no other strip in the package, requests for 2 and 3 both end at this file.
std::unique_ptr<Pass> passWithStrip(const QByteArray &file)
{
    return std::unique_ptr<Pass>(Pass::fromData(passPackage(genericJson, {TestZip::file(u"strip@2x.png"_s, file)})));
}

}

// QTest runs each private slot, and a slot with a matching _data function once per row. The class
// holds no state: the tests build their own passes, so none depends on what another one requested.
class TestImages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void densitySearch_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("baseName");
        // The type of a streamed value must match its column, hence the u suffix on the requests
        // and 1.0 for the ratios below.
        QTest::addColumn<uint>("request");
        QTest::addColumn<QString>("expected"); // empty: a null image
        QTest::addColumn<qreal>("ratio");

        const QStringList icons = {u"icon.png"_s, u"icon@2x.png"_s};
        QTest::newRow("1x of 1x and 2x") << icons << u"icon"_s << 1u << u"icon.png"_s << 1.0;
        QTest::newRow("2x of 1x and 2x") << icons << u"icon"_s << 2u << u"icon@2x.png"_s << 2.0;
        // Without a 3x file the search goes down in density, and the image keeps the ratio of the
        // file found, not that of the request.
        QTest::newRow("3x falls to 2x") << icons << u"icon"_s << 3u << u"icon@2x.png"_s << 2.0;

        const QStringList gap = {u"logo.png"_s, u"logo@3x.png"_s};
        // A lower variant wins over a higher one, even though 3x is as close to 2x as 1x is.
        QTest::newRow("2x takes 1x, never 3x") << gap << u"logo"_s << 2u << u"logo.png"_s << 1.0;
        QTest::newRow("3x exact") << gap << u"logo"_s << 3u << u"logo@3x.png"_s << 3.0;
        QTest::newRow("million falls to 3x") << gap << u"logo"_s << 1000000u << u"logo@3x.png"_s << 3.0;
        // The top of the request's type, where one more would wrap to 0; the search has to end
        // here as well, with the same answer as for a million.
        QTest::newRow("largest density falls to 3x") << gap << u"logo"_s << UINT_MAX << u"logo@3x.png"_s << 3.0;

        const QStringList tens = {u"logo.png"_s, u"logo@10x.png"_s};
        QTest::newRow("12x falls to 10x") << tens << u"logo"_s << 12u << u"logo@10x.png"_s << 10.0;
        // Densities compare as numbers: 10 is above 9 and so ruled out, although as text "10"
        // sorts before "9".
        QTest::newRow("9x falls past 10x to 1x") << tens << u"logo"_s << 9u << u"logo.png"_s << 1.0;

        QTest::newRow("only 1x, asked 3x") << QStringList{u"strip.png"_s} << u"strip"_s << 3u << u"strip.png"_s << 1.0;
        // There is no accessor for this name, so it is reached only through image() with a base
        // name.
        QTest::newRow("any base name") << QStringList{u"custom@2x.png"_s} << u"custom"_s << 2u << u"custom@2x.png"_s
                                       << 2.0;

        // Names that only look like densities are no variants of them.
        QTest::newRow("leading zero is not 2x")
            << QStringList{u"logo.png"_s, u"logo@02x.png"_s} << u"logo"_s << 2u << u"logo.png"_s << 1.0;
        // The decoy is listed first and so is 10 wide, the expected file 11, which tells the two
        // apart although both would have ratio 1.
        QTest::newRow("@1x is not 1x") << QStringList{u"logo@1x.png"_s, u"logo.png"_s} << u"logo"_s << 1u
                                       << u"logo.png"_s << 1.0;
        // The folder must not end the search: it goes on from 2x down to 1x.
        QTest::newRow("folder named like 2x is skipped")
            << QStringList{u"logo@2x.png/"_s, u"logo.png"_s} << u"logo"_s << 2u << u"logo.png"_s << 1.0;

        // Density 0 and requests below every variant go to the scan of the listing, which takes the
        // first PNG of the base name with the density its name carries, else 1.
        QTest::newRow("0x scans, first listed wins")
            << QStringList{u"logo@2x.png"_s, u"logo.png"_s} << u"logo"_s << 0u << u"logo@2x.png"_s << 2.0;
        QTest::newRow("0x scans a 1x") << QStringList{u"logo.png"_s} << u"logo"_s << 0u << u"logo.png"_s << 1.0;
        // Neither 2x nor 1x exists, so the downward search comes up empty and only then may a
        // density above the request be used.
        QTest::newRow("scan finds a higher density")
            << QStringList{u"logo@3x.png"_s} << u"logo"_s << 2u << u"logo@3x.png"_s << 3.0;
        QTest::newRow("scan, name without density")
            << QStringList{u"logo.old.png"_s} << u"logo"_s << 2u << u"logo.old.png"_s << 1.0;
        QTest::newRow("scan, name with a word for density")
            << QStringList{u"logo@hd.png"_s} << u"logo"_s << 1u << u"logo@hd.png"_s << 1.0;
        QTest::newRow("scan, leading zero carries no density")
            << QStringList{u"logo@02x.png"_s} << u"logo"_s << 1u << u"logo@02x.png"_s << 1.0;
        // The folder matches the base name and is listed first, so the scan ends there with a null
        // image and never gets to the 3x file behind it.
        QTest::newRow("scan stops at a folder")
            << QStringList{u"logo.old.png/"_s, u"logo@3x.png"_s} << u"logo"_s << 2u << QString() << 0.0;

        // Three near misses: a longer base name, a different case in the base name, and a
        // different case in the extension.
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
            // For rows that expect nothing the ratio column is only a filler and is not compared.
            // The loop continues rather than returns, so the second round checks the repeated miss
            // too.
            if (expected.isEmpty()) {
                QVERIFY(image.isNull());
                continue;
            }
            // QImage::width() counts pixels and ignores the pixel ratio, so a 2x file still
            // reports the width it was made with.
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
        // Presence goes by the name alone: the same folder yields a null image in densitySearch,
        // so a true answer here does not promise an image.
        QTest::newRow("folder named like an image") << QStringList{u"logo.png/"_s} << true;
        QTest::newRow("longer base name") << QStringList{u"logoText.png"_s} << false;
        // In these rows the base name counts only when a dot or an @ follows it directly.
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
        // The named accessor and the general lookup have to agree on every row.
        QCOMPARE(pass->hasImage(u"logo"_s), expected);
    }

    void accessorsReadTheirOwnFiles()
    {
        // One file per accessor, each of its own width, so an accessor that reads another one's
        // file fails the width check.
        QStringList files;
        for (const Accessor &accessor : accessors)
            files.append(accessor.baseName + ".png"_L1);
        const auto pass = passWithImages(files);
        QVERIFY(pass);
        const auto empty = passWithImages({});
        QVERIFY(empty);

        for (const Accessor &accessor : accessors) {
            const QString file = accessor.baseName + ".png"_L1;
            // The inner parentheses are needed because a call binds tighter than ->*, and get()
            // because unique_ptr has no ->* operator.
            QVERIFY2((pass.get()->*accessor.has)(), qPrintable(file));
            QCOMPARE((pass.get()->*accessor.load)(2).width(), widthOf(files, file));
            QVERIFY2(!(empty.get()->*accessor.has)(), qPrintable(file));
            QVERIFY2((empty.get()->*accessor.load)(2).isNull(), qPrintable(file));
        }
        // Called without an argument, which the member pointers above cannot do, to pin the
        // default request to the 1x file.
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
        // Requests 2 and 5 both end at the 2x file, so the second must find what the first one
        // stored.
        QTest::newRow("higher request, no own file") << both << 2u << 5u;
        QTest::newRow("lower request") << QStringList{u"logo.png"_s} << 3u << 2u;
        QTest::newRow("scanned, same request") << QStringList{u"logo@3x.png"_s} << 2u << 2u;
        // Request 2 gets the 3x file through the scan; request 3 then names that file's own
        // density and must meet the same cached image.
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
        // Equal keys mean shared pixels; decoding the file a second time would give a new key. So
        // would changing the ratio of a shared copy, since that detaches it.
        QCOMPARE(again.cacheKey(), image.cacheKey());
        QCOMPARE(again.devicePixelRatio(), image.devicePixelRatio());
    }

    // What the scan found must not stand in for a variant file that a later request asks for.
    void scannedImageDoesNotHideVariants()
    {
        const QStringList files = {u"logo.old.png"_s, u"logo.png"_s};
        const auto pass = passWithImages(files);
        QVERIFY(pass);
        // Request 0 goes to the scan and takes the first listed file, 10 wide, with ratio 1.
        // Request 1 must still open logo.png, 11 wide, rather than reuse that image because the
        // ratios agree.
        QCOMPARE(pass->logo(0).width(), widthOf(files, u"logo.old.png"_s));
        QCOMPARE(pass->logo(1).width(), widthOf(files, u"logo.png"_s));
    }

    // Undecodable content is cached as a null image, and meeting it sends the next request to
    // the scan, which here finds a decodable file listed first.
    void nullCachedImageLeadsToScan()
    {
        // The pass is built directly because passWithImages can only hold decodable PNGs. The
        // decodable file has to be listed first for the scan to take it.
        const auto pass = std::unique_ptr<Pass>(Pass::fromData(passPackage(
            genericJson, {TestZip::file(u"logo@hd.png"_s, png(7)), TestZip::file(u"logo.png"_s, "not an image")})));
        QVERIFY(pass);
        // The first request finds logo.png by its exact name, fails to decode it and does not look
        // further. Only the second request scans, so another logo() call before this line would
        // change the result.
        QVERIFY(pass->logo().isNull());
        const QImage scanned = pass->logo();
        QCOMPARE(scanned.width(), 7);
        QCOMPARE(scanned.devicePixelRatio(), 1.0);
        // The scanned image has replaced the null one, so the third request gets the same pixels
        // without a new scan result.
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
        // The first 40 bytes hold the 8-byte signature, the 25-byte header chunk and 7 bytes of
        // what follows: the size is known, but the pixels are missing.
        QTest::newRow("truncated PNG") << passPackage(genericJson, {TestZip::file(u"logo.png"_s, png(5).left(40))})
                                       << 1u << 0;
        // At 4 bytes a pixel this would take 40 GB, so the claim has to end in a null image.
        QTest::newRow("header claims 100000 x 100000 pixels")
            << passPackage(genericJson, {TestZip::file(u"logo.png"_s, pngClaiming(100000, 100000))}) << 1u << 0;
        // At 4 bytes a pixel one such row is longer than a 32-bit int can count. The file is named
        // 2x and requested as 2, so it is found directly and not by the scan.
        QTest::newRow("header claims 2^31-1 pixels wide")
            << passPackage(genericJson, {TestZip::file(u"logo@2x.png"_s, pngClaiming(0x7fffffff, 1))}) << 2u << 0;
        QTest::newRow("checksum mismatch")
            << passPackage(genericJson, {corruptFile(u"logo.png"_s, png(5), TestZip::Deflated)}) << 1u << 0;
        // Only a 3x file exists for request 1, so the unreadable entry is met on the scan's path;
        // the row before meets one in the direct lookup.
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
        // After a null result the second request takes the scan, which must not turn a damaged
        // file into an image either.
        for (int round = 0; round < 2; ++round) {
            const QImage image = pass->logo(request);
            QCOMPARE(image.isNull(), width == 0);
            // A null QImage has width 0, so the same column serves both checks.
            QCOMPARE(image.width(), width);
        }
    }

    // The PNG kinds packages hold. A file of ratio 2 is the case that crashed Qt's smooth scaling
    // of palette and 1-bit images.
    void everyPngKindIsDrawable_data()
    {
        using namespace TestPng;
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QImage>("picture"); // null: the file gives a null image
        QTest::addColumn<bool>("transparent");

        for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_Grayscale8,
                                            QImage::Format_Grayscale16, QImage::Format_RGBA64, QImage::Format_Mono}) {
            // The reference is taken after the conversion, so what the format itself loses, such
            // as colour in the grey ones, is already missing from it and does not count as a
            // difference.
            const QImage picture = qtPicture(format);
            QTest::addRow("written by Qt from format %d", int(format))
                << writtenByQt(picture) << picture.convertToFormat(QImage::Format_ARGB32) << picture.hasAlphaChannel();
        }
        for (const bool translucent : {false, true}) {
            const QImage picture = qtPalettePicture(translucent);
            QTest::addRow("palette of 186 colours by Qt, translucent: %d", translucent)
                << writtenByQt(picture) << picture.convertToFormat(QImage::Format_ARGB32) << translucent;
        }

        // The expected pixels come from the description of the image, not from reading the encoded
        // file back, so a decoding error cannot hide in both sides.
        const auto add = [](const char *name, const Image &image, bool transparent) {
            QTest::newRow(name) << encode(image) << image.picture() << transparent;
        };
        add("palette, 1 bit", pngImage(Palette, 1), false);
        add("palette, 2 bits", pngImage(Palette, 2), false);
        add("palette, 4 bits", pngImage(Palette, 4), false);
        add("palette, 8 bits", pngImage(Palette, 8), false);
        add("palette, 1 bit, tRNS", withTransparency(pngImage(Palette, 1)), true);
        add("palette, 2 bits, tRNS", withTransparency(pngImage(Palette, 2)), true);
        add("palette, 4 bits, tRNS", withTransparency(pngImage(Palette, 4)), true);
        add("palette, 8 bits, tRNS", withTransparency(pngImage(Palette, 8)), true);
        add("grey, 1 bit", pngImage(Grey, 1), false);
        add("grey, 2 bits", pngImage(Grey, 2), false);
        add("grey, 4 bits", pngImage(Grey, 4), false);
        add("grey, 8 bits", pngImage(Grey, 8), false);
        add("grey, 16 bits", pngImage(Grey, 16), false);
        // The first pixel has sample 0, so all pixels of sample 0 become transparent and those of
        // sample 1 stay opaque.
        add("grey, 1 bit, tRNS", withTransparency(pngImage(Grey, 1)), true);
        add("grey, 8 bits, tRNS", withTransparency(pngImage(Grey, 8)), true);
        add("grey, 16 bits, tRNS", withTransparency(pngImage(Grey, 16)), true);
        add("grey and alpha, 8 bits", pngImage(GreyAlpha, 8), true);
        add("grey and alpha, 16 bits", pngImage(GreyAlpha, 16), true);
        add("RGB, 8 bits, tRNS", withTransparency(pngImage(Rgb, 8)), true);
        add("RGB, 16 bits", pngImage(Rgb, 16), false);
        add("RGB, 16 bits, tRNS", withTransparency(pngImage(Rgb, 16)), true);
        add("RGBA, 16 bits", pngImage(Rgba, 16), true);
        add("interlaced palette, 2 bits", interlaced(pngImage(Palette, 2)), false);
        add("interlaced palette, 8 bits, tRNS", interlaced(withTransparency(pngImage(Palette, 8))), true);
        add("interlaced grey, 1 bit", interlaced(pngImage(Grey, 1)), false);
        add("interlaced RGBA, 8 bits", interlaced(pngImage(Rgba, 8)), true);
        add("interlaced RGB, 16 bits", interlaced(pngImage(Rgb, 16)), false);
        add("palette, 1 x 1", pngImage(Palette, 8, 1, 1), false);
        add("grey, 1 bit, 1 x 1, tRNS", withTransparency(pngImage(Grey, 1, 1, 1)), true);
        add("palette, 4 bits, 4000 x 1", pngImage(Palette, 4, 4000, 1), false);
        // With a width of 1, interlacing passes 2, 4 and 6 hold no pixels, as they start at
        // columns 4, 2 and 1.
        add("interlaced palette, 1 bit, 1 x 4000", interlaced(pngImage(Palette, 1, 1, 4000)), false);

        const QByteArray palette = encode(pngImage(Palette, 8, 64, 64));
        QTest::newRow("not a PNG") << QByteArray("GIF89a, or so it says") << QImage() << false;
        QTest::newRow("cut in the signature") << palette.left(5) << QImage() << false;
        // 33 bytes are the signature (8) and the complete header chunk (4 + 4 + 13 + 4 = 25), with
        // nothing after them.
        QTest::newRow("cut after the header") << palette.left(33) << QImage() << false;
        QTest::newRow("cut in the pixel data") << palette.left(palette.size() / 2) << QImage() << false;
        // The end chunk is 12 bytes: length, type and checksum, without data. All pixel data is
        // still there, yet the file must count as damaged.
        QTest::newRow("cut before the end chunk") << palette.left(palette.size() - 12) << QImage() << false;
    }

    void everyPngKindIsDrawable()
    {
        QFETCH(QByteArray, file);
        QFETCH(QImage, picture);
        QFETCH(bool, transparent);

        const auto pass = passWithStrip(file);
        QVERIFY(pass);
        const QImage image = pass->strip(2);
        if (picture.isNull()) {
            QVERIFY(image.isNull());
            return;
        }
        // Whatever the file holds, only these two 32-bit formats may come out, and the one with
        // alpha only when the row says the file has transparency.
        QCOMPARE(image.format(), transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        QCOMPARE(image.devicePixelRatio(), 2.0);
        // Wrapped in QByteArray so that the text is compared and not the pointers. The expected
        // failure applies to the next check only, and Continue lets the scaling below run for this
        // row too.
        if (QByteArray(QTest::currentDataTag()) == "RGB, 16 bits, tRNS")
            QEXPECT_FAIL("", "Qt 6.4 reads the samples of 16-bit RGB with tRNS out of place", Continue);
        QCOMPARE(premultiplied(image), premultiplied(picture));

        const QSize size = image.size();
        // Enlarges, shrinks, reduces to one pixel and distorts: a 13 x 7 picture is stretched to
        // 600 wide while its height drops to 3, and the other way round.
        for (const QSize &to : {size * 3, size / 2, QSize(1, 1), QSize(600, 3), QSize(3, 400)}) {
            if (to.isEmpty())
                continue;
            const QImage scaled = image.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QCOMPARE(scaled.size(), to);
        }
        // Converted once, when decoded: later requests share the cached pixels.
        QCOMPARE(pass->strip(3).cacheKey(), image.cacheKey());
    }

    // Optimisers that drop unused palette entries sometimes drop used ones too: the entries there
    // keep their colours.
    void paletteShorterThanItsIndices()
    {
        TestPng::Image file = pngImage(TestPng::Palette, 8);
        // Leaves four entries of three bytes, while the samples still run up to 185, so most
        // indices point past the end of the palette.
        file.palette.truncate(3 * 4);
        const auto pass = passWithStrip(TestPng::encode(file));
        QVERIFY(pass);
        const QImage image = pass->strip(2);
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(file.width, file.height));
        for (int y = 0; y < file.height; ++y) {
            for (int x = 0; x < file.width; ++x) {
                // Only indices 0 to 3 still have a colour in the file. What the others turn into
                // is left open here; they only must not bring in alpha, as the format check above
                // shows.
                if (file.sample(x, y, 0) < 4)
                    QCOMPARE(image.pixel(x, y), file.colour(x, y));
            }
        }
        QCOMPARE(image.scaled(QSize(50, 3), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).size(), QSize(50, 3));
    }

    // A palette file and an RGBA file of the same colours give the same image.
    void paletteEqualsItsRgbaTwin_data()
    {
        using namespace TestPng;
        QTest::addColumn<TestPng::Image>("palette");
        QTest::newRow("8 bits, tRNS") << withTransparency(pngImage(Palette, 8, 40, 30));
        QTest::newRow("4 bits") << pngImage(Palette, 4, 40, 30);
        QTest::newRow("1 bit, tRNS") << withTransparency(pngImage(Palette, 1, 40, 30));
        QTest::newRow("interlaced, 2 bits") << interlaced(pngImage(Palette, 2, 40, 30));
    }

    void paletteEqualsItsRgbaTwin()
    {
        QFETCH(TestPng::Image, palette);
        const auto pass = passWithStrip(TestPng::encode(palette));
        // The twin takes the same path through a package, so the kind of PNG is the only thing
        // that differs.
        const auto twin = passWithStrip(TestPng::encode(rgbaTwin(palette)));
        QVERIFY(pass && twin);
        const QImage image = pass->strip(2);
        // Two null images would compare equal, so without this check a failure to decode both
        // files would pass.
        QVERIFY(!image.isNull());
        QCOMPARE(premultiplied(image), premultiplied(twin->strip(2)));
    }

    // The card scales whatever it is given; Qt 6.4 alone crashes on palette and 1-bit images of
    // ratio 2.
    void cardScalesEveryFormat_data()
    {
        QTest::addColumn<QImage::Format>("format");
        // The translucent colours survive premultiplying without rounding: green 125 at alpha 51
        // is stored as 125 * 51 / 255 = 25 and comes back as 25 * 255 / 51 = 125. Another colour
        // could miss the exact comparison by one.
        QTest::addColumn<QColor>("colour");
        QTest::newRow("1 bit") << QImage::Format_Mono << QColor(Qt::white);
        QTest::newRow("1 bit, translucent") << QImage::Format_Mono << QColor(255, 0, 0, 51);
        QTest::newRow("1 bit, least significant first") << QImage::Format_MonoLSB << QColor(Qt::black);
        QTest::newRow("palette") << QImage::Format_Indexed8 << QColor(200, 30, 160);
        QTest::newRow("palette, translucent") << QImage::Format_Indexed8 << QColor(0, 0, 255, 102);
        QTest::newRow("grey") << QImage::Format_Grayscale8 << QColor(77, 77, 77);
        QTest::newRow("16 bits a pixel") << QImage::Format_RGB16 << QColor(Qt::red);
        QTest::newRow("64 bits a pixel") << QImage::Format_RGBA64 << QColor(0, 125, 0, 51);
        QTest::newRow("ARGB32") << QImage::Format_ARGB32 << QColor(10, 20, 30, 255);
    }

    void cardScalesEveryFormat()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QColor, colour);
        QImage source(40, 30, format);
        // In these formats a pixel is an index into the colour table, so the colour goes into the
        // table and the fill value 0 selects it.
        if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8) {
            // Two entries, as 1-bit images need; every pixel takes the first.
            source.setColorTable({colour.rgba(), qRgb(1, 2, 3)});
            source.fill(0);
        } else {
            source.fill(colour);
        }
        // Set last, on the finished source; ratio 2 is the case this test is about.
        source.setDevicePixelRatio(2);
        // An exact half, an enlargement by uneven factors, and a single pixel, where the middle is
        // 1 / 2 = 0.
        for (const QSize &to : {QSize(20, 15), QSize(123, 77), QSize(1, 1)}) {
            const QImage scaled = smoothlyScaled(source, to);
            QCOMPARE(scaled.size(), to);
            QVERIFY(scaled.format() == QImage::Format_RGB32 || scaled.format() == QImage::Format_ARGB32_Premultiplied);
            // The source has one colour throughout, so any correct averaging returns it unchanged.
            // The middle pixel is compared as 8-bit values, because QColor equality also looks at
            // how the colour is stored.
            QCOMPARE(scaled.pixelColor(to.width() / 2, to.height() / 2).rgba(), colour.rgba());
        }
    }

    void passWithoutPackage()
    {
        // Built from a style instead of package data, so there is no listing to search; both the
        // exact lookup and a very large request must still end in a plain miss.
        const Pass pass(Pass::Generic);
        QVERIFY(!pass.hasImage(u"logo"_s));
        QVERIFY(!pass.hasLogo());
        QVERIFY(pass.image(u"logo"_s, 1000000).isNull());
        QVERIFY(pass.logo().isNull());
    }
};

// Runs without a GUI application, which QImage does not need. The include below is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestImages)
#include "tst_images.moc"
