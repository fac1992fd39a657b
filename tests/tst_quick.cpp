// SPDX-License-Identifier: MIT
// The card module in a real engine: barcodes that a reader decodes, and pass images for Image.
#include "testpass.h"

#include "testbarcode.h"
#include "testitems.h"
#include "testpng.h"

#include <Ticova/barcode.h>
#include <Ticova/pass.h>

#include <QBuffer>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using TestItems::shownTexts;

using namespace Ticova;
using namespace Qt::StringLiterals;

namespace {

//! The real package whose semantic \a tag holds \a value, or an empty path: real packages are
//! told apart by what they hold, not by their file names.
QString realPassWith(const QString &tag, const QString &value)
{
    // If the directory does not exist, entryList returns an empty list and the result is an empty
    // path, which the test using it takes as a reason to skip.
    const QDir corpus(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../shared/corpus"));
    for (const QString &name : corpus.entryList({u"*.pkpass"_s}, QDir::Files)) {
        const std::unique_ptr<Pass> pass(Pass::fromFile(corpus.filePath(name)));
        // Packages that cannot be read give a null pass and are passed over. The first match ends
        // the search, so a tag and value should be picked that single out one package.
        if (pass && pass->semanticTags().value(tag).toString() == value)
            return corpus.filePath(name);
    }
    return {};
}

//! Takes the URLs that QDesktopServices would hand to the desktop, with the file each names read
//! as it was when it arrived.
class DesktopStandIn : public QObject
{
    Q_OBJECT

public:
    // The schemes passed here are taken away from the real desktop for as long as this object
    // lives.
    explicit DesktopStandIn(const QStringList &schemes)
        : m_schemes(schemes)
    {
        // QDesktopServices calls the handler by its name, so open must remain a slot with this
        // name and a single QUrl argument.
        for (const QString &scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopStandIn() override
    {
        // Handlers are registered for the whole process, so they are removed here, or later tests
        // would still be affected.
        for (const QString &scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // URLs in the order of their arrival, so a test can tell the first opening from the second.
    QList<QUrl> opened;
    // Content of the last local file that could be read. A URL of another kind leaves it
    // unchanged.
    QByteArray fileContent;

public Q_SLOTS:
    void open(const QUrl &url)
    {
        opened.append(url);
        // Reading happens inside the call, so the test compares what the desktop would find at
        // that moment, whatever becomes of the file later.
        if (url.isLocalFile()) {
            QFile file(url.toLocalFile());
            if (file.open(QIODevice::ReadOnly))
                fileContent = file.readAll();
        }
    }

private:
    // Kept so that the destructor releases exactly the schemes that the constructor took.
    QStringList m_schemes;
};

//! The first visible text item under \a item whose text holds \a part.
QQuickItem *textItemWith(QQuickItem *item, const QString &part)
{
    // The search is depth first and tests an item before its children. The class is compared by
    // name, because QQuickText is not part of Qt's public headers.
    if (item->inherits("QQuickText") && item->property("text").toString().contains(part))
        return item;
    // childItems follows the visual tree, which is where the items that make up the picture are
    // found, whoever owns them as QObjects.
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = textItemWith(child, part))
            return found;
    }
    return nullptr;
}

}

// Renders cards, backs and single items in real windows and checks the result. A typical test
// builds a pass from a package in memory, hands it to show() or showCardInCLocale(), polls the
// card's ready property because pictures may arrive later, then compares the shown texts or the
// pixels of a grabbed window. Sizes in QML are points, while a grabbed window has two pixels to
// the point, so sample positions are multiplied by 2.
class TestQuick : public QObject
{
    Q_OBJECT

    //! A window showing \a qml, created with \a properties; null after a failed check.
    std::unique_ptr<QQuickView> show(const QByteArray &qml, const QVariantMap &properties = {})
    {
        // The view brings its own engine, which lives as long as the window, so the item's
        // bindings stay alive after this function returns.
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral(TICOVA_QML_IMPORT_DIR));
        QQmlComponent component(view->engine());
        component.setData(qml, QUrl(u"file:///scene.qml"_s));
        // The error text goes to the log here, since the caller only sees a null pointer and fails
        // its own check.
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        // The properties are set before the bindings are first evaluated, so the scene does not
        // pass through a state without its pass. A root object that is not an Item ends in null.
        auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        if (!item)
            return nullptr;
        // From here on the item belongs to the view and is deleted with it. No component is handed
        // over, as the local one ends with this function.
        view->setContent(QUrl(), nullptr, item);
        // Rounding up keeps the last part of a fractional size inside the window: a width of 10.5
        // gives 11.
        view->resize(qCeil(item->width()), qCeil(item->height()));
        view->show();
        // A window that is not exposed may not have been drawn, so grabbing it would prove
        // nothing. After the timeout the caller gets null.
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        return view;
    }

    //! A card of \a pass made under the C locale, so that its dates read the same everywhere.
    std::unique_ptr<QQuickView> showCardInCLocale(Pass *pass)
    {
        // A default-constructed QLocale is a copy of the current default, so it can be put back
        // below.
        const QLocale before;
        QLocale::setDefault(QLocale::c());
        auto view = show("import QtQuick\nimport org.lumbra.pkpass.ui\nPassCard { width: 320; height: 420 }\n",
                         {{u"pass"_s, QVariant::fromValue<QObject *>(pass)}});
        // No return lies between the two setDefault calls, so the former locale comes back even if
        // show() fails. The caller therefore reads the texts with the old default in place again.
        QLocale::setDefault(before);
        return view;
    }

    // What a test wants done when the card signals a change of ready; empty while no test is
    // interested.
    std::function<void()> m_onReady;

public Q_SLOTS:
    // The readyChanged signal exists only in QML, so it has to be connected by name, and that
    // takes a named slot. This one passes the call on to whatever function the running test has
    // set.
    void noteReady()
    {
        if (m_onReady)
            m_onReady();
    }

private Q_SLOTS:
    // Runs once before the other tests. The graphics API can only be chosen before the first
    // window is made. If the density is not 2, the failure here stops the whole run, since the
    // pixel positions below would all be wrong.
    void initTestCase()
    {
        // The same pixels on every machine, with or without a graphics driver.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // CTest runs this at twice the density, the case where picking the right file matters.
        QCOMPARE(qGuiApp->devicePixelRatio(), 2.0);
    }

    void barcodeScans_data()
    {
        // Each row names the symbology twice, once as the pass knows it and once as the reader
        // does, so drawing with the wrong one cannot go unnoticed.
        QTest::addColumn<Barcode::Format>("format");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<ZXing::BarcodeFormat>("readAs");

        // The arrow and the Japanese characters have no place in Latin-1, so the message survives
        // only if the code is written and read with a wider encoding.
        QTest::newRow("QR, beyond Latin-1")
            << Barcode::QR << u"Zürich → 東京, Gleis 9¾"_s << QSize(160, 160) << ZXing::BarcodeFormat::QRCode;
        // The size is in points: 300 by 90 becomes 600 by 180 pixels in the grabbed window.
        QTest::newRow("PDF417") << Barcode::PDF417 << u"M1LINDQVIST/MARA EQ3K9XZ HAMLISLA 0482 073Y014C0001 100"_s
                                << QSize(300, 90) << ZXing::BarcodeFormat::PDF417;
        QTest::newRow("Aztec") << Barcode::Aztec << u"B118-7731|KESSELHAUS|2027-05-22"_s << QSize(120, 120)
                               << ZXing::BarcodeFormat::Aztec;
        QTest::newRow("Code 128") << Barcode::Code128 << u"MB2FOR1-00317"_s << QSize(280, 60)
                                  << ZXing::BarcodeFormat::Code128;
    }

    void barcodeScans()
    {
        QFETCH(Barcode::Format, format);
        QFETCH(QString, message);
        QFETCH(QSize, size);
        QFETCH(ZXing::BarcodeFormat, readAs);

        // The format travels as a QVariant of the enumeration itself, so the item's property gets
        // the type it declares.
        const auto view = show("import QtQuick\nimport org.lumbra.pkpass.ui\nBarcodeItem {}\n",
                               {
                                   {u"width"_s,   size.width()               },
                                   {u"height"_s,  size.height()              },
                                   {u"format"_s,  QVariant::fromValue(format)},
                                   {u"message"_s, message                    },
        });
        QVERIFY(view);
        // Checked before the scan, so that a message that could not be encoded is told apart from
        // a code that was drawn badly.
        QVERIFY(view->rootObject()->property("valid").toBool());
        QCOMPARE(TestBarcode::decode(view->grabWindow(), readAs), message);
    }

    // EAN-13 holds digits only, so this message cannot be encoded. The item must then report
    // itself invalid and leave its area empty, without an error in the scene.
    void unencodableMessageDrawsNothing()
    {
        const auto view
            = show("import QtQuick\nimport org.lumbra.pkpass\nimport org.lumbra.pkpass.ui\n"
                   "BarcodeItem { width: 200; height: 60; format: Barcode.EAN13; message: \"no digits\" }\n");
        QVERIFY(view);
        QVERIFY(!view->rootObject()->property("valid").toBool());
        const QImage image = view->grabWindow();
        // The window is 200 by 60 points, so the sample is pixel (200, 60) of 400 by 120, in the
        // middle of where the bars would be. White is the window's own colour.
        QCOMPARE(image.pixel(image.width() / 2, image.height() / 2), qRgb(255, 255, 255));
    }

    // The files of each density differ in size and colour, so the pixels on the screen tell which
    // one the Image shows.
    void imageShowsTheFileOfTheScreensDensity()
    {
        // Red, green and blue stand for the 1x, 2x and 3x file. All of them measure 10 by 6 points
        // at their own density, so only the pixels can tell them apart.
        std::unique_ptr<Pass> pass
            = passWith({},
                       {TestPng::solidEntry(u"logo.png"_s, 10, 6, Qt::red), TestPng::solidEntry(u"logo@2x.png"_s, 20, 12, Qt::green),
                        TestPng::solidEntry(u"logo@3x.png"_s, 30, 18, Qt::blue)});
        QVERIFY(pass);
        // Without a 2x file, the 1x one brought to the screen's density; never the 3x one.
        std::unique_ptr<Pass> lowerOnly
            = passWith({}, {TestPng::solidEntry(u"logo.png"_s, 10, 6, Qt::red), TestPng::solidEntry(u"logo@3x.png"_s, 30, 18, Qt::blue)});
        QVERIFY(lowerOnly);
        // The second image starts at 20 points, clear of the first, which ends at 10. The white
        // rectangle makes everything outside the images recognisable.
        const auto view
            = show("import QtQuick\nimport org.lumbra.pkpass.ui\n"
                   "Rectangle {\n"
                   "    property var pass\n"
                   "    property var lowerOnly\n"
                   "    width: 40; height: 20; color: \"white\"\n"
                   "    Image { objectName: \"screen\"; source: PassImages.url(pass, \"logo\") }\n"
                   "    Image { objectName: \"lower\"; x: 20; source: PassImages.url(lowerOnly, \"logo\") }\n"
                   "}\n",
                   {
                       {u"pass"_s,      QVariant::fromValue<QObject *>(pass.get())     },
                       {u"lowerOnly"_s, QVariant::fromValue<QObject *>(lowerOnly.get())},
        });
        QVERIFY(view);
        auto *screen = view->rootObject()->findChild<QQuickItem *>(u"screen"_s);
        auto *lower = view->rootObject()->findChild<QQuickItem *>(u"lower"_s);
        // An Image may load its source after the window is shown, so the status is polled instead
        // of being read once.
        QTRY_COMPARE(screen->property("status").toInt(), 1); // Image.Ready
        QTRY_COMPARE(lower->property("status").toInt(), 1);

        // Pixels of the file, points of the pass: the 2x file at 10 by 6 points.
        QCOMPARE(screen->property("sourceSize").toSize(), QSize(20, 12));
        QCOMPARE(screen->implicitWidth(), 10.0);
        // The red file has only 10 by 6 pixels, yet the source size is 20 by 12: it was enlarged
        // for the screen. The size thus equals that of the real 2x file, and only the colour below
        // shows the difference.
        QCOMPARE(lower->property("sourceSize").toSize(), QSize(20, 12));
        QCOMPARE(lower->implicitWidth(), 10.0);
        const QImage shown = view->grabWindow();
        // 40 by 20 points at two pixels to the point.
        QCOMPARE(shown.size(), QSize(80, 40));
        // The last pixel of a 20 by 12 image that starts at the origin. Green here proves both the
        // right file and the full size.
        QCOMPARE(shown.pixel(19, 11), QColor(Qt::green).rgb());
        // The same corner of the second image, whose left edge at 20 points is pixel 40.
        QCOMPARE(shown.pixel(40 + 19, 11), QColor(Qt::red).rgb());
        // One row below the image: white shows that the picture was not drawn larger than its 12
        // rows.
        QCOMPARE(shown.pixel(19, 12), qRgb(255, 255, 255));
    }

    // The card turns ready once, when its pass is set and the pictures of its front are there.
    void cardIsReadyOnceItsPicturesAre()
    {
        std::unique_ptr<Pass> pass = passWith("\"logoText\": \"Kesselhaus\"",
                                              {TestPng::solidEntry(u"logo.png"_s, 150, 150, Qt::red), TestPng::solidEntry(u"thumbnail.png"_s, 60, 60, Qt::blue)});
        QVERIFY(pass);
        // The card starts without a pass, so that the test can see it not ready first and watch
        // the change.
        const auto view = show("import QtQuick\nimport org.lumbra.pkpass.ui\nPassCard {}\n");
        QVERIFY(view);
        QQuickItem *card = view->rootObject();
        // One turn of the event loop gives a card that wrongly turns ready without a pass the
        // chance to do so before the check.
        QTest::qWait(0);
        QVERIFY(!card->property("ready").toBool());

        auto *logo = card->findChild<QQuickItem *>(u"logo"_s);
        QVERIFY(logo);
        // One entry is added for each signal, so a single comparison covers both how often ready
        // changed and whether the logo was loaded at that time.
        QList<int> logoStatusWhenReady;
        // Connected before the pass is set, so no early signal is missed.
        connect(card, SIGNAL(readyChanged()), this, SLOT(noteReady()));
        m_onReady = [&] { logoStatusWhenReady.append(logo->property("status").toInt()); };
        card->setProperty("pass", QVariant::fromValue<QObject *>(pass.get()));
        QTRY_VERIFY(card->property("ready").toBool());
        // Events still waiting are delivered first; a second readyChanged among them would add an
        // entry and fail the comparison.
        QCoreApplication::processEvents();
        QCOMPARE(logoStatusWhenReady, QList<int>{1}); // once, with the logo Image.Ready
        // The function holds references to local variables, which are gone after this test, so it
        // must not stay behind in the member.
        m_onReady = nullptr;
    }

    // A square logo is drawn 40 high and 40 wide, and its text takes the rest of the row.
    void logoTextBesideSquareLogo()
    {
        // The header field competes with the logo text for the same row, which makes the room
        // tight enough for the check on truncation to mean something.
        std::unique_ptr<Pass> pass
            = passWith("\"logoText\": \"Kesselhaus Arena\", \"generic\": {\"headerFields\": "
                       "[{\"key\": \"gate\", \"label\": \"Gate\", \"value\": \"B12\"}]}",
                       {TestPng::solidEntry(u"logo.png"_s, 150, 150, Qt::red)});
        QVERIFY(pass);
        const auto view = show("import QtQuick\nimport org.lumbra.pkpass.ui\nPassCard { width: 320; height: 420 }\n",
                               {{u"pass"_s, QVariant::fromValue<QObject *>(pass.get())}});
        QVERIFY(view);
        QQuickItem *card = view->rootObject();
        QTRY_VERIFY(card->property("ready").toBool());
        auto *logo = card->findChild<QQuickItem *>(u"logo"_s);
        auto *logoText = card->findChild<QQuickItem *>(u"logoText"_s);
        QVERIFY(logo && logoText);
        // The file has 150 pixels a side, so 40 by 40 is the result of the card's layout and not
        // the picture's own size.
        QCOMPARE(logo->size(), QSizeF(40, 40));
        QCOMPARE(logoText->property("text").toString(), u"Kesselhaus Arena"_s);
        QVERIFY(!logoText->property("truncated").toBool());
        // The logo is 40 wide, so the text must begin less than 20 points behind its right edge.
        QVERIFY(logoText->x() < logo->x() + 60);
    }

    // An event ticket draws its background picture over the whole card, blurred: a sharp edge in the
    // picture turns into a blend of both sides.
    void eventTicketBackgroundIsBlurred()
    {
        // Format_RGB32 stores each pixel as one QRgb, which lets the loop below write whole pixels
        // through a cast pointer.
        QImage picture(180, 220, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The left 90 pixels of each row stay red and the right 90 turn blue. Start and count add
        // up to the width of 180; with another width the fill has to change too, or it would run
        // past the row.
        for (int y = 0; y < picture.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(picture.scanLine(y)) + 90, 90, qRgb(0, 0, 255));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        // With a white background colour in the pass, a card that leaves out the picture would
        // show white, which has strong red and blue at once and fails the checks on the left and
        // right.
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(
            "{\"backgroundColor\": \"rgb(255, 255, 255)\", \"eventTicket\": {}}",
            {TestZip::file(u"background.png"_s, bytes, TestZip::Stored)})));
        QVERIFY(pass);
        const auto view = show("import QtQuick\nimport org.lumbra.pkpass.ui\nPassCard { width: 320; height: 420 }\n",
                               {{u"pass"_s, QVariant::fromValue<QObject *>(pass.get())}});
        QVERIFY(view);
        QTRY_VERIFY(view->rootObject()->property("ready").toBool());
        const QImage card = view->grabWindow();
        // Samples are taken at 20, 160 and 300 points of a card 320 wide: well inside the red
        // half, on the edge between the halves, and well inside the blue half.
        const QColor left = card.pixelColor(20 * 2, 250 * 2);
        const QColor middle = card.pixelColor(160 * 2, 250 * 2);
        const QColor right = card.pixelColor(300 * 2, 250 * 2);
        QVERIFY2(left.red() > 230 && left.blue() < 25, qPrintable(left.name()));
        QVERIFY2(right.blue() > 230 && right.red() < 25, qPrintable(right.name()));
        // A sharp edge would give pure red or pure blue here, with the other channel near 0. An
        // even blend has about 127 of each, so 70 leaves room for an edge that is not quite
        // centred.
        QVERIFY2(middle.red() > 70 && middle.blue() > 70, qPrintable(middle.name()));
    }

    // A poster ticket lays its event over its artwork when it prefers that layout and names its event;
    // otherwise the ticket's fields are drawn as before.
    void posterTicket_data()
    {
        QTest::addColumn<QByteArray>("schemes");
        QTest::addColumn<QByteArray>("eventName");
        QTest::addColumn<bool>("poster");
        // The order of the list is the order of preference, and the second row differs from the
        // first in nothing else.
        const QByteArray poster = "[\"posterEventTicket\", \"eventTicket\"]";
        QTest::newRow("poster") << poster << QByteArray("\"Lantern Light Tour\"") << true;
        QTest::newRow("event ticket preferred") << QByteArray("[\"eventTicket\", \"posterEventTicket\"]")
                                                << QByteArray("\"Lantern Light Tour\"") << false;
        // The column holds raw JSON, so 17 is a number where a string belongs. Such a name counts
        // as missing, and the card must fall back to the fields.
        QTest::newRow("no event name") << poster << QByteArray("17") << false;
    }

    void posterTicket()
    {
        QFETCH(QByteArray, schemes);
        QFETCH(QByteArray, eventName);
        QFETCH(bool, poster);
        // The pass serves both layouts: its semantic tags feed the poster, and its primary field
        // the ordinary ticket. The near-white background colour is far from the green artwork, so
        // one pixel is enough to tell which of the two was drawn.
        const QByteArray json = "{\"preferredStyleSchemes\": " + schemes
            + ", \"backgroundColor\": \"rgb(250, 250, 250)\", \"foregroundColor\": \"rgb(0, 0, 0)\", "
              "\"barcodes\": [{\"format\": \"PKBarcodeFormatQR\", \"message\": \"KH27-0522-B118\", "
              "\"messageEncoding\": \"iso-8859-1\"}], "
              "\"semantics\": {\"eventName\": " + eventName + ", \"venueName\": \"Kesselhaus\", "
              "\"eventStartDate\": \"2027-05-22T20:00:00+02:00\", \"admissionLevel\": \"Standing\", "
              "\"seats\": [{\"seatSection\": \"B\", \"seatRow\": \"11\", \"seatNumber\": \"8\"}]}, "
              "\"eventTicket\": {\"primaryFields\": [{\"key\": \"event\", \"label\": \"Concert\", "
              "\"value\": \"Velvet Lanterns\"}]}}";
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(json, {TestPng::solidEntry(u"artwork.png"_s, 160, 210, Qt::green)})));
        QVERIFY(pass);
        const auto view = showCardInCLocale(pass.get());
        QVERIFY(view);
        // Grabbing before the card is ready could catch it without its artwork.
        QTRY_VERIFY(view->rootObject()->property("ready").toBool());
        const QStringList texts = shownTexts(view->rootObject());
        const QImage card = view->grabWindow();
        // Whichever layout is drawn, the code has to remain readable, so this comes before the
        // rows part ways.
        QCOMPARE(TestBarcode::decode(card, ZXing::BarcodeFormat::QRCode), u"KH27-0522-B118"_s);
        // Between the header and the event, the artwork shows through the overlay (the event and the
        // pass's own fields below it start further down).
        const QColor ground = card.pixelColor(160 * 2, 80 * 2);
        // In the ordinary layout the sampled spot shows the exact background colour of the pass,
        // without any artwork. The checks that follow apply to the poster alone.
        if (!poster) {
            QVERIFY2(texts.contains(u"Velvet Lanterns"_s), qPrintable(texts.join(u'|')));
            QCOMPARE(ground.rgb(), qRgb(250, 250, 250));
            return;
        }
        // The primary field tells what the event's name does not: the poster shows it too.
        for (const QString &shown : {u"Velvet Lanterns"_s, u"Lantern Light Tour"_s, u"22 May 2027 20:00"_s, u"Kesselhaus"_s, u"B"_s,
                                     u"11"_s, u"8"_s, u"Standing"_s})
            QVERIFY2(texts.contains(shown), qPrintable(shown + u" not in "_s + texts.join(u'|')));
        // The artwork is pure green, 0, 255, 0. The overlay may dim it, but more than 120 must be
        // left, and red and blue must stay low.
        QVERIFY2(ground.green() > 120 && ground.red() < 40 && ground.blue() < 40, qPrintable(ground.name()));
        // Near the bottom, where the event's texts lie, the ground is darkened.
        const QColor bottom = card.pixelColor(6 * 2, 400 * 2);
        // Between 10 and 100 means darker than the spot above, which has more than 120, yet not
        // black: the artwork still shines through. At 6 points from the left edge the sample
        // avoids the texts.
        QVERIFY2(bottom.green() > 10 && bottom.green() < 100, qPrintable(bottom.name()));
    }

    // A semantic boarding pass tells its journey from its tags, each time in its own airport's zone;
    // a date whose airport names no zone keeps the offset the pass wrote.
    void semanticBoardingPass_data()
    {
        QTest::addColumn<QByteArray>("zones");
        QTest::addColumn<QStringList>("times");
        // Berlin is two hours ahead of UTC on this date, so the departure at 14:00Z reads 16:00
        // and the boarding at 13:30Z reads 15:30. Reykjavik keeps UTC, so the arrival stays at
        // 16:30.
        QTest::newRow("airport zones")
            << QByteArray(", \"departureLocationTimeZone\": \"Europe/Berlin\", "
                          "\"destinationLocationTimeZone\": \"Atlantic/Reykjavik\"")
            << QStringList{u"16:00"_s, u"16:30"_s, u"15:30"_s, u"30 Sep 2025"_s};
        QTest::newRow("offsets as written") << QByteArray() << QStringList{u"14:00"_s, u"16:30"_s, u"13:30"_s};
        // A zone name that cannot be resolved counts like a missing one: the times are those of
        // the row before, and the card is still drawn.
        QTest::newRow("unknown zone")
            << QByteArray(", \"departureLocationTimeZone\": \"Mars/Olympus\"")
            << QStringList{u"14:00"_s, u"16:30"_s, u"13:30"_s};
    }

    void semanticBoardingPass()
    {
        QFETCH(QByteArray, zones);
        QFETCH(QStringList, times);
        // The zones column is put behind the last semantic tag, which is why its text starts with
        // a comma; the closing braces after it end the tags and the pass. The boardingPass object
        // is empty, so what the card tells of the journey can only come from the tags.
        const QByteArray json
            = "{\"preferredStyleSchemes\": [\"semanticBoardingPass\", \"boardingPass\"], "
              "\"barcodes\": [{\"format\": \"PKBarcodeFormatPDF417\", \"message\": \"M1DOE/JOHN FI533\", "
              "\"messageEncoding\": \"iso-8859-1\"}], \"boardingPass\": {}, "
              "\"semantics\": {\"airlineCode\": \"FI\", \"flightNumber\": 533, "
              "\"originalDepartureDate\": \"2025-09-30T14:00:00Z\", "
              "\"originalArrivalDate\": \"2025-09-30T16:30:00+00:00\", "
              "\"originalBoardingDate\": \"2025-09-30T13:30:00Z\", "
              "\"departureAirportCode\": \"MUC\", \"departureCityName\": \"Munich\", "
              "\"destinationAirportCode\": \"KEF\", \"destinationCityName\": \"Reykjavik\", "
              "\"departureGate\": \"A12\", \"boardingZone\": \"2\", "
              "\"seats\": [{\"seatRow\": \"14\", \"seatNumber\": \"C\"}], "
              "\"passengerName\": {\"givenName\": \"John\", \"familyName\": \"Doe\"}"
            + zones + "}}";
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(json)));
        QVERIFY(pass);
        const auto view = showCardInCLocale(pass.get());
        QVERIFY(view);
        QTRY_VERIFY(view->rootObject()->property("ready").toBool());
        const QStringList texts = shownTexts(view->rootObject());
        // Some of the texts are put together from several tags: row 14 and seat C give 14C, the
        // code and the number 533 give FI 533. Each must match a shown text completely, so a text
        // that merely contains it does not count.
        for (const QString &shown : QStringList{u"MUC"_s, u"Munich"_s, u"KEF"_s, u"Reykjavik"_s, u"A12"_s, u"2"_s,
                                                u"14C"_s, u"John Doe"_s, u"FI 533"_s} + times)
            QVERIFY2(texts.contains(shown), qPrintable(shown + u" not in "_s + texts.join(u'|')));
        // The message is scanned from the whole window, so the code must stay readable next to the
        // journey's texts.
        QCOMPARE(TestBarcode::decode(view->grabWindow(), ZXing::BarcodeFormat::PDF417), u"M1DOE/JOHN FI533"_s);
    }

    // Whole passes as issuers write them: the event or the journey is on the card, in the airports' times.
    void realPassesShowTheirEventOrJourney_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("texts");
        // The example passes come from a directory that the build names, unlike the corpus, which
        // is searched by content.
        const QString examples = QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR "/");
        QTest::newRow("poster example") << examples + u"poster.pkpass"_s
                                        << QStringList{u"Seelicht Open Air"_s, u"9 Jul 2027 20:00"_s,
                                                       u"Seebühne am Westufer"_s, u"Front Lawn"_s, u"12"_s};
        // Hamburg in summer is two hours ahead of UTC, Reykjavík never.
        QTest::newRow("semantic flight example")
            << examples + u"semanticflight.pkpass"_s
            << QStringList{u"HAM"_s, u"Hamburg"_s, u"KEF"_s, u"Reykjavík"_s, u"09:40"_s, u"11:05"_s,
                           u"09:10"_s, u"B12"_s, u"21A"_s, u"Jonas Ebner"_s, u"LA 731"_s};
        // The search runs while the rows are being filled. Without a matching package the row gets
        // an empty path and is skipped later.
        QTest::newRow("corpus: poster with admission level")
            << realPassWith(u"admissionLevel"_s, u"VIP Access"_s)
            << QStringList{u"Secret meeting place"_s, u"6 Oct 2024 21:30"_s, u"VIP Access"_s};
        QTest::newRow("corpus: poster with new seats")
            << realPassWith(u"eventStartDate"_s, u"2024-10-08T22:00:00+00:00"_s)
            << QStringList{u"South Bay Jazz Festival"_s, u"8 Oct 2024 22:00"_s, u"The Stadium"_s, u"100"_s};
        QTest::newRow("corpus: poster with upcoming events")
            << realPassWith(u"eventStartDate"_s, u"2025-11-08T22:00:00+00:00"_s)
            << QStringList{u"South Bay Jazz Festival"_s, u"8 Nov 2025 22:00"_s, u"The Stadium"_s};
        QTest::newRow("corpus: semantic boarding pass")
            << realPassWith(u"airlineCode"_s, u"FI"_s)
            << QStringList{u"MUC"_s, u"Munich"_s, u"KEF"_s, u"Reykjavik"_s, u"16:00"_s, u"15:30"_s, u"A12"_s,
                           u"John Doe"_s, u"FI 533"_s};
    }

    void realPassesShowTheirEventOrJourney()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, texts);
        // A missing package skips its own row only, so the others are still tested.
        if (file.isEmpty() || !QFile::exists(file))
            QSKIP("The package is not here");
        const std::unique_ptr<Pass> pass(Pass::fromFile(file));
        // A package that is there but cannot be read is a failure, not a reason to skip.
        QVERIFY(pass);
        const auto view = showCardInCLocale(pass.get());
        QVERIFY(view);
        QTRY_VERIFY(view->rootObject()->property("ready").toBool());
        const QStringList shown = shownTexts(view->rootObject());
        // Only the presence of the texts is checked, neither their order nor what else the card
        // shows, so the layout can change without touching this test.
        for (const QString &text : texts)
            QVERIFY2(shown.contains(text), qPrintable(text + u" not in "_s + shown.join(u'|')));
    }

    // A field holding a date-time shows its date and time styles on both faces, in the reader's zone
    // (Berlin here); a short time never with seconds, also under locales whose short time form has
    // them, a long one with seconds and the zone.
    void fieldTimesWithoutSeconds_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("styles");
        QTest::addColumn<QString>("expected");

        // Each style text starts with a comma, because it is appended to a field object that
        // already has members.
        const QByteArray timeOnly = ", \"dateStyle\": \"PKDateStyleNone\", \"timeStyle\": \"PKDateStyleShort\"";
        const QByteArray both = ", \"dateStyle\": \"PKDateStyleShort\", \"timeStyle\": \"PKDateStyleShort\"";
        const QByteArray longDate = ", \"dateStyle\": \"PKDateStyleLong\", \"timeStyle\": \"PKDateStyleLong\"";
        // Without a timeStyle the time must be left out altogether, as the row "C, date" expects.
        const QByteArray dateOnly = ", \"dateStyle\": \"PKDateStyleMedium\"";
        QTest::newRow("C, time") << u"C"_s << timeOnly << u"09:40"_s;
        QTest::newRow("C, date and time") << u"C"_s << both << u"14 Mar 2027 09:40"_s;
        // Berlin is still on winter time on 14 March 2027, so +01:00 in the pass is also the
        // reader's offset: the clock time stays 09:40 and the zone reads CET.
        QTest::newRow("C, long date and time") << u"C"_s << longDate << u"14 March 2027 09:40:00 CET"_s;
        QTest::newRow("C, date") << u"C"_s << dateOnly << u"14 Mar 2027"_s;
        // US English writes short times without seconds: the card shows what the locale gives.
        const QLocale us(u"en_US"_s);
        // The same moment as in the field, with 3600 seconds for +01:00. The expected texts come
        // from the locale itself, so the test does not depend on how Qt's locale data spells them.
        const QDateTime at(QDate(2027, 3, 14), QTime(9, 40), Qt::OffsetFromUTC, 3600);
        QTest::newRow("US English, time") << u"en_US"_s << timeOnly << us.toString(at.time(), QLocale::ShortFormat);
        QTest::newRow("US English, date and time") << u"en_US"_s << both << us.toString(at, QLocale::ShortFormat);
    }

    void fieldTimesWithoutSeconds()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, styles);
        QFETCH(QString, expected);
        // The same field goes to the front and to the back, so one expected text can be checked on
        // both faces.
        const QByteArray field = "{\"key\": \"departs\", \"label\": \"Departs\", "
                                 "\"value\": \"2027-03-14T09:40:00+01:00\"" + styles + '}';
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(
            "{\"generic\": {\"secondaryFields\": [" + field + "], \"backFields\": [" + field + "]}}")));
        QVERIFY(pass);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        // A null result means that the variable was not set, which differs from an empty one. The
        // distinction decides below whether it is removed again or written back.
        const QByteArray zoneBefore = qgetenv("TZ");
        // The zone has to be in place before the faces are created, because their bindings format
        // the times during creation.
        qputenv("TZ", "Europe/Berlin");
        const auto front = show("import QtQuick\nimport org.lumbra.pkpass.ui\nPassCard { width: 320; height: 420 }\n",
                                {{u"pass"_s, QVariant::fromValue<QObject *>(pass.get())}});
        const auto back = show("import QtQuick\nimport org.lumbra.pkpass.ui\nPassBack { width: 320; height: 420 }\n",
                               {{u"pass"_s, QVariant::fromValue<QObject *>(pass.get())}});
        // Locale and zone are restored before the first check that can leave the function, so a
        // failure does not carry them into later tests.
        QLocale::setDefault(before);
        zoneBefore.isNull() ? qunsetenv("TZ") : qputenv("TZ", zoneBefore);
        QVERIFY(front);
        QVERIFY(back);
        for (const auto *face : {front.get(), back.get()}) {
            const QStringList texts = shownTexts(face->rootObject());
            // A field's value follows its label in the list of shown texts, so the entry behind
            // the label is the one to compare. If nothing follows, value() returns an empty string
            // and the comparison fails without reading past the end.
            QCOMPARE(texts.value(texts.indexOf(u"Departs"_s) + 1), expected);
        }
    }

    // Money shows the currency's sign where the reader's locale puts it, and a relative date the
    // time until it, on the front and on the back alike.
    void fieldValuesAsTheIssuerAsked_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");

        // The value column is raw JSON and may carry further members behind the number, such as
        // the currency here or isRelative below.
        QTest::newRow("euros, US English") << u"en_US"_s << "37.5, \"currencyCode\": \"EUR\""_ba << u"€37.50"_s;
        // A no-break space stands between amount and sign. It is written as an escape, since it
        // could not be told from an ordinary space in the source.
        QTest::newRow("euros, German") << u"de_DE"_s << "37.5, \"currencyCode\": \"EUR\""_ba << u"37,50\u00a0€"_s;
        QTest::newRow("dollars, US English") << u"en_US"_s << "25, \"currencyCode\": \"USD\""_ba << u"$25.00"_s;
        // A day and an hour more than three days ahead, so that the whole days are three.
        const QByteArray soon = QDateTime::currentDateTimeUtc().addDays(3).addSecs(3600).toString(Qt::ISODate).toLatin1();
        // The hour on top of the three days absorbs the time between filling the rows and drawing
        // the card. Without it, a moment's delay would leave slightly less than three whole days.
        QTest::newRow("relative, US English") << u"en_US"_s << "\"" + soon + "\", \"isRelative\": true" << u"in 3 days"_s;
        QTest::newRow("relative, German") << u"de_DE"_s << "\"" + soon + "\", \"isRelative\": true" << u"in 3 Tagen"_s;
    }

    void fieldValuesAsTheIssuerAsked()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        const QByteArray field = "{\"key\": \"balance\", \"label\": \"Balance\", \"value\": " + value + '}';
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(
            "{\"storeCard\": {\"secondaryFields\": [" + field + "], \"backFields\": [" + field + "]}}")));
        QVERIFY(pass);
        const QLocale before;
        // The locale is set before both faces are made and put back before the checks, since a
        // failed check returns at once.
        QLocale::setDefault(QLocale(locale));
        const auto front = show("import QtQuick\nimport org.lumbra.pkpass.ui\nPassCard { width: 320; height: 420 }\n",
                                {{u"pass"_s, QVariant::fromValue<QObject *>(pass.get())}});
        const auto back = show("import QtQuick\nimport org.lumbra.pkpass.ui\nPassBack { width: 320; height: 420 }\n",
                               {{u"pass"_s, QVariant::fromValue<QObject *>(pass.get())}});
        QLocale::setDefault(before);
        QVERIFY(front);
        QVERIFY(back);
        // Front and back are compared with the same text, so the two cannot drift apart in how
        // they format a value.
        for (const auto *face : {front.get(), back.get()}) {
            const QStringList texts = shownTexts(face->rootObject());
            QCOMPARE(texts.value(texts.indexOf(u"Balance"_s) + 1), expected);
        }
    }

    // Web and e-mail addresses, phone numbers and street addresses on the back are links that
    // open outside the card; a field that asks for no detectors keeps its text plain.
    void backLinks_data()
    {
        QTest::addColumn<QByteArray>("detectors");
        QTest::addColumn<QStringList>("anchors");

        // An empty column leaves the member out of the field, and then every kind of link is
        // expected. In the address the bare & is kept, while the visible text is escaped to &amp;.
        // The street goes into a geo: query in percent-encoded UTF-8, where ß becomes %C3%9F and a
        // space %20.
        QTest::newRow("all kinds") << QByteArray()
                                   << QStringList{u"<a href=\"tel:+49301234567\">+49 30 1234567</a>"_s,
                                                  u"<a href=\"https://example.org/help?a=1&b=2\">"
                                                  "https://example.org/help?a=1&amp;b=2</a>"_s,
                                                  u"<a href=\"mailto:help@example.org\">help@example.org</a>"_s,
                                                  u"<a href=\"geo:0,0?q=Knaackstra%C3%9Fe%2097,%2010435%20Berlin\">"
                                                  "Knaackstraße 97, 10435 Berlin</a>"_s};
        QTest::newRow("phone numbers only") << QByteArray(", \"dataDetectorTypes\": [\"PKDataDetectorTypePhoneNumber\"]")
                                            << QStringList{u"<a href=\"tel:+49301234567\">+49 30 1234567</a>"_s};
        // An empty list is not the same as a missing one: it turns all detectors off.
        QTest::newRow("none") << QByteArray(", \"dataDetectorTypes\": []") << QStringList{};
    }

    void backLinks()
    {
        QFETCH(QByteArray, detectors);
        QFETCH(QStringList, anchors);
        // The doubled backslash leaves \n in the JSON, which the parser turns into a real line
        // break. The text ends in <3 so that an unescaped < would be noticed.
        const QByteArray text = "Call +49 30 1234567, see https://example.org/help?a=1&b=2 or write to "
                                "help@example.org.\\nBox office: Knaackstraße 97, 10435 Berlin <3";
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(
            "{\"generic\": {\"backFields\": [{\"key\": \"info\", \"label\": \"Info\", \"value\": \"" + text + "\""
            + detectors + "}]}}")));
        QVERIFY(pass);
        const auto back = show("import QtQuick\nimport org.lumbra.pkpass.ui\nPassBack { width: 320; height: 420 }\n",
                               {{u"pass"_s, QVariant::fromValue<QObject *>(pass.get())}});
        QVERIFY(back);
        const QStringList texts = shownTexts(back->rootObject());
        const QString shown = texts.value(texts.indexOf(u"Info"_s) + 1);
        // The anchors are compared as complete tags, so both the target and the visible text of
        // each link are covered.
        for (const QString &anchor : anchors)
            QVERIFY2(shown.contains(anchor), qPrintable(anchor + u" not in "_s + shown));
        // The count catches links beyond the expected ones: 4, 1 and 0 for the three rows. Without
        // it the last row would check nothing about links.
        QCOMPARE(shown.count(u"<a "_s), anchors.size());
        // The text around the links stays text: escaped, with its line break.
        QVERIFY2(shown.endsWith(u"&lt;3"_s), qPrintable(shown));
        // A plain line break would vanish in rich text, so it has to appear as a tag.
        QVERIFY(shown.contains(u"<br>"_s));
    }

    // Desktops open no data: URLs: the back hands a calendar entry to the desktop as an .ics file
    // holding the entry, and other links as they are.
    void backOpensCalendarEventsAsFiles()
    {
        // One value holds a date with a time as well as a web address, so the same text item
        // offers both kinds of link.
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(
            "{\"eventTicket\": {\"backFields\": [{\"key\": \"doors\", \"label\": \"Doors\", "
            "\"value\": \"12 March 2027, 19:30 - see https://example.org\"}]}}")));
        QVERIFY(pass);
        const auto back = show("import QtQuick\nimport org.lumbra.pkpass.ui\nPassBack { width: 320; height: 420 }\n",
                               {{u"pass"_s, QVariant::fromValue<QObject *>(pass.get())}});
        QVERIFY(back);
        // The item is found by its link target, since the data: URL is part of its rich text.
        QQuickItem *text = textItemWith(back->rootObject(), u"data:text/calendar"_s);
        QVERIFY(text);
        const QString shown = text->property("text").toString();
        // The target is cut out of the tag, from data: up to the closing quote, so the test
        // activates exactly what the card would receive on a click.
        const qsizetype hrefStart = shown.indexOf(u"data:text/calendar"_s);
        const QString href = shown.mid(hrefStart, shown.indexOf(u'"', hrefStart) - hrefStart);

        // All three schemes are caught: the file that is expected, the web link, and data: so that
        // a URL handed over unconverted would be recorded and fail the check instead of reaching
        // the real desktop.
        DesktopStandIn desktop({u"file"_s, u"data"_s, u"https"_s});
        // Invoking the signal emits it, which runs the back's own handler without a simulated
        // mouse click on the right spot.
        QVERIFY(QMetaObject::invokeMethod(text, "linkActivated", Q_ARG(QString, href)));
        QCOMPARE(desktop.opened.size(), 1);
        const QUrl opened = desktop.opened.constFirst();
        QVERIFY2(opened.isLocalFile() && opened.path().endsWith(u".ics"_s), qPrintable(opened.toString()));
        // In a data: URL the content follows the first comma, percent-encoded. Decoded, it must
        // equal the file byte for byte.
        QCOMPARE(desktop.fileContent, QByteArray::fromPercentEncoding(href.mid(href.indexOf(u',') + 1).toLatin1()));
        // Calendar files end their lines with CR and LF, so the line breaks are part of the
        // comparison.
        QVERIFY2(desktop.fileContent.startsWith("BEGIN:VCALENDAR\r\n"), desktop.fileContent.constData());
        // The field's label becomes the title of the entry, on a line of its own.
        QVERIFY2(desktop.fileContent.contains("\r\nSUMMARY:Doors\r\n"), desktop.fileContent.constData());
        // The file was written to the real disk, so the test clears it away.
        QFile::remove(opened.toLocalFile());

        // A web link must reach the desktop unchanged, as the second URL and not as a file.
        QVERIFY(QMetaObject::invokeMethod(text, "linkActivated", Q_ARG(QString, u"https://example.org"_s)));
        QCOMPARE(desktop.opened.size(), 2);
        QCOMPARE(desktop.opened.at(1), QUrl(u"https://example.org"_s));
    }

    // QML reaches the formatter itself, with its links.
    void formatterFromQml()
    {
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(
            "{\"generic\": {\"backFields\": [{\"key\": \"a\", \"value\": 0.25, \"numberStyle\": \"PKNumberStylePercent\"}, "
            "{\"key\": \"b\", \"value\": \"Mail help@example.org\"}]}}")));
        QVERIFY(pass);
        // Nothing is drawn here, so a bare engine does. It is declared after the pass and thus
        // destroyed first, while the pass its object refers to still exists.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TICOVA_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        // The calls sit in functions, so they run when the test asks for them, after the object
        // has its pass. The link's url is turned into a string in QML, which shows that its
        // members can be read there too.
        component.setData("import QtQml\nimport org.lumbra.pkpass.ui\n"
                          "QtObject {\n"
                          "    property var pass\n"
                          "    readonly property var formatter: PassDates.formatter()\n"
                          "    function percent() { return formatter.format(pass.backFields[0]) }\n"
                          "    function mail() { return formatter.links(pass.backFields[1])[0].url.toString() }\n"
                          "}\n",
                          QUrl(u"file:///formatter.qml"_s));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
            {{u"pass"_s, QVariant::fromValue<QObject *>(pass.get())}}));
        QVERIFY(object);
        QVariant percent;
        QVariant mail;
        // Functions written in QML without type annotations return a QVariant, so the return
        // argument has to be declared as one.
        QMetaObject::invokeMethod(object.get(), "percent", Q_RETURN_ARG(QVariant, percent));
        QMetaObject::invokeMethod(object.get(), "mail", Q_RETURN_ARG(QVariant, mail));
        // The percent style multiplies by a hundred: 0.25 reads 25%.
        QCOMPARE(percent.toString(), u"25%"_s);
        QCOMPARE(mail.toString(), u"mailto:help@example.org"_s);
    }

    // Additional information leads the back, before the back fields.
    void backShowsAdditionalInfoFirst()
    {
        // The 17 between the two fields is not an object. It must be passed over without losing
        // the field behind it.
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(
            "{\"eventTicket\": {\"additionalInfoFields\": [{\"key\": \"bag\", \"label\": \"Bags\", "
            "\"value\": \"One small bag\"}, 17, {\"key\": \"age\", \"label\": \"Age\", \"value\": 18}], "
            "\"backFields\": [{\"key\": \"terms\", \"label\": \"Terms\", \"value\": \"No resale\"}]}}")));
        QVERIFY(pass);
        const auto view = show("import QtQuick\nimport org.lumbra.pkpass.ui\nPassBack { width: 320; height: 420 }\n",
                               {{u"pass"_s, QVariant::fromValue<QObject *>(pass.get())}});
        QVERIFY(view);
        const QStringList texts = shownTexts(view->rootObject());
        const QStringList expected{u"Bags"_s, u"One small bag"_s, u"Age"_s, u"18"_s, u"Terms"_s, u"No resale"_s};
        // Taking six entries from the first label on compares order and neighbourhood at once: an
        // extra text between them, such as one for the 17, would shift the rest.
        QCOMPARE(texts.mid(texts.indexOf(u"Bags"_s), expected.size()), expected);
    }

    // A URL can outlive its pass, for instance in an Image that has not been updated. The test
    // keeps such a URL, deletes the pass and expects an error status, not the picture of another
    // pass.
    void urlOfADeletedPassShowsNothing()
    {
        std::unique_ptr<Pass> pass = passWith({}, {TestPng::solidEntry(u"logo.png"_s, 10, 6, Qt::red)});
        QVERIFY(pass);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TICOVA_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        // As a function, url is evaluated anew at each call with the pass set at that time, which
        // the test uses for two passes in turn.
        component.setData("import QtQml\nimport org.lumbra.pkpass.ui\n"
                          "QtObject { property var pass; function url(name) { return PassImages.url(pass, name) } }\n",
                          QUrl(u"file:///urls.qml"_s));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> urls(component.create());
        urls->setProperty("pass", QVariant::fromValue<QObject *>(pass.get()));
        QVariant logo;
        QMetaObject::invokeMethod(urls.get(), "url", Q_RETURN_ARG(QVariant, logo), Q_ARG(QVariant, u"logo"_s));
        // The prefix names the image provider through which an Image fetches the picture.
        QVERIFY(logo.toUrl().toString().startsWith(u"image://pkpass/"_s));
        // The pass goes while its URL is kept in logo, to be loaded at the end of the test.
        pass.reset();

        // A new pass gets a key of its own even where it takes the old one's memory.
        pass = passWith({}, {TestPng::solidEntry(u"logo.png"_s, 10, 6, Qt::red)});
        // The QML object still refers to the deleted pass, so the new one is set before the
        // function is called again.
        urls->setProperty("pass", QVariant::fromValue<QObject *>(pass.get()));
        QVariant newLogo;
        QMetaObject::invokeMethod(urls.get(), "url", Q_RETURN_ARG(QVariant, newLogo), Q_ARG(QVariant, u"logo"_s));
        // Both passes have the same content and picture name, so the difference can only come from
        // the pass's own part of the URL. With equal URLs, the old one would show the new pass's
        // logo.
        QVERIFY(newLogo.toUrl() != logo.toUrl());

        // Two images fail for different reasons: the outer one asks for a pass that no longer
        // exists, the inner one for a picture that a living pass does not have. The added "Text"
        // turns the valid URL into one for such a picture.
        const auto view = show("import QtQuick\nimport org.lumbra.pkpass.ui\n"
                               "Image { property url gone; property url missing\n"
                               "    Image { objectName: \"missing\"; source: parent.missing } source: gone }\n",
                               {
                                   {u"gone"_s,    logo                                        },
                                   {u"missing"_s, QUrl(newLogo.toUrl().toString() + u"Text"_s)},
        });
        QVERIFY(view);
        // Loading may finish later, so the status is polled until the error arrives.
        QTRY_COMPARE(view->rootObject()->property("status").toInt(), 3); // Image.Error
        QTRY_COMPARE(view->rootObject()->findChild<QQuickItem *>(u"missing"_s)->property("status").toInt(), 3);
    }
};

// Windows and qGuiApp need a GUI application, so this main function creates one, unlike the test
// of the plain module.
QTEST_MAIN(TestQuick)
#include "tst_quick.moc"
