// SPDX-License-Identifier: MIT
// The card's layout at the sizes applications give it: no element covers another, no value is cut
// short while its row could hold it, and the card tells its state, its brand and what a poster holds.
#include "testpass.h"

#include "testbarcode.h"
#include "testitems.h"
#include "testpng.h"

#include <Ticova/pass.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>

using TestItems::shownTexts;

using namespace Ticova;
using namespace Qt::StringLiterals;

namespace {

//! pass.json written with single quotes, which keeps the fixtures readable here.
QByteArray json(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

//! What one item of the card covers, in the window's coordinates.
struct Box
{
    const QQuickItem *item;
    QRectF rect;
};

QString describe(const QQuickItem *item)
{
    QString name = QString::fromLatin1(item->metaObject()->className());
    if (!item->objectName().isEmpty())
        name += u" \""_s + item->objectName() + u'"';
    const QString text = item->property("text").toString();
    if (!text.isEmpty())
        name += u" '"_s + text + u'\'';
    return name;
}

//! The part of a Text item its glyphs take, which its alignment places within the item.
QRectF textArea(const QQuickItem *text)
{
    const qreal contentWidth = text->property("contentWidth").toReal();
    const qreal contentHeight = text->property("contentHeight").toReal();
    // A mirrored card mirrors the alignment its texts ask for.
    const int alignment = text->property("effectiveHorizontalAlignment").toInt();
    qreal x = 0;
    if (alignment & Qt::AlignRight)
        x = text->width() - contentWidth;
    else if (alignment & Qt::AlignHCenter)
        x = (text->width() - contentWidth) / 2;
    return QRectF(x, 0, contentWidth, contentHeight);
}

//! The visible items under \a item that a person sees as one thing each: texts, pictures, the
//! barcode, its plate, the transit icon and the state banner.
void collect(const QQuickItem *item, QList<Box> &boxes)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    const QString name = item->objectName();
    if (item->inherits("QQuickText")) {
        if (!item->property("text").toString().isEmpty())
            boxes.append({item, item->mapRectToScene(textArea(item))});
    } else if (item->inherits("QQuickImage")) {
        // Strip texts lie on the strip by design.
        if (name != "strip"_L1 && item->property("status").toInt() == 1)
            boxes.append({item, item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))});
    } else if (item->inherits("QQuickShape") || item->inherits("BarcodeItem") || name == "plate"_L1
               || name == "stateBanner"_L1) {
        boxes.append({item, item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))});
    }
    for (const QQuickItem *child : item->childItems())
        collect(child, boxes);
}

bool contains(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (parent == ancestor)
            return true;
    }
    return false;
}

//! The nearest item above \a item that has the property \a name.
const QQuickItem *ancestorWith(const QQuickItem *item, const char *name)
{
    for (const QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (parent->property(name).isValid())
            return parent;
    }
    return nullptr;
}

//! Everything wrong with the layout of \a front: items that overlap, reach out of the card, or
//! values cut short although their cell or row could hold them once shrunk.
QStringList layoutFaults(const QQuickItem *front)
{
    QList<Box> boxes;
    collect(front, boxes);
    QStringList faults;
    const QRectF card = front->mapRectToScene(QRectF(0, 0, front->width(), front->height())).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const Box &box = boxes.at(i);
        if (!card.contains(box.rect))
            faults.append(describe(box.item) + u" leaves the card"_s);
        for (qsizetype j = i + 1; j < boxes.size(); ++j) {
            const Box &other = boxes.at(j);
            if (contains(box.item, other.item) || contains(other.item, box.item))
                continue;
            // The symbol is drawn on its plate.
            const QSet<QString> pair{box.item->objectName(), other.item->objectName()};
            if (pair == QSet<QString>{u"plate"_s, u"barcode"_s})
                continue;
            const QRectF overlap = box.rect.intersected(other.rect);
            if (overlap.width() > 0.5 && overlap.height() > 0.5)
                faults.append(describe(box.item) + u" covers "_s + describe(other.item));
        }
        const QString name = box.item->objectName();
        if ((name == "value"_L1 || name == "caption"_L1) && box.item->property("truncated").toBool()) {
            // A value may be cut only where even its smallest size cannot fit.
            const QQuickItem *cell = ancestorWith(box.item, "minimumWidth");
            const QQuickItem *row = cell ? ancestorWith(cell, "minimumWidth") : nullptr;
            const bool cellHolds = cell && cell->property("minimumWidth").toReal() <= cell->width();
            const bool rowHolds = row && row->property("minimumWidth").toReal() <= row->width();
            if (!cell || cellHolds || rowHolds)
                faults.append(describe(box.item) + u" is cut"_s);
        }
    }
    return faults;
}

}

class TestCardLayout : public QObject
{
    Q_OBJECT

    //! A card of \a pass under the C locale, so that its texts read the same everywhere, or under
    //! \a locale, in its words and its direction.
    std::unique_ptr<QQuickView> showCard(Pass *pass, const QByteArray &type = "PassCard", const QLocale &locale = QLocale::c())
    {
        return TestItems::showCard(pass, type, locale);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The same pixels on every machine, with or without a graphics driver.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    // Every card, scaled to the sizes a wallet gives it, keeps each element clear of the others
    // and shows each value whole.
    void nothingCoveredNothingCut_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<QLocale>("locale");

        // The examples also in German, whose words are longer, and mirrored in Arabic.
        const QDir examples(QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR));
        for (const QString &name : examples.entryList({u"*.pkpass"_s}, QDir::Files, QDir::Name)) {
            QFile file(examples.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray package = file.readAll();
            QTest::addRow("example %s", qPrintable(name)) << package << QLocale::c();
            QTest::addRow("example %s, German", qPrintable(name)) << package << QLocale(QLocale::German, QLocale::Germany);
            QTest::addRow("example %s, Arabic", qPrintable(name)) << package << QLocale(QLocale::Arabic, QLocale::Egypt);
        }
        const QDir corpus(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../shared/corpus"));
        for (const QString &name : corpus.entryList({u"*.pkpass"_s}, QDir::Files, QDir::Name)) {
            QFile file(corpus.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray package = file.readAll();
            // Some real packages are broken beyond reading; they have no card to lay out.
            if (std::unique_ptr<Pass>(Pass::fromData(package)))
                QTest::addRow("corpus %s", qPrintable(name)) << package << QLocale::c();
        }

        const QByteArray qr = json("'barcodes': [{'format': 'PKBarcodeFormatQR', 'message': 'TKT-0042-7781', "
                                   "'messageEncoding': 'iso-8859-1', 'altText': 'TKT-0042-7781'}]");
        // Dates and times beside one-digit groups, in rows of three and four.
        QTest::newRow("boarding pass, rows of three and four with dates")
            << passPackage("{" + qr + json(
                   ", 'logoText': 'Nordbahn', 'boardingPass': {'transitType': 'PKTransitTypeTrain', "
                   "'headerFields': [{'key': 'car', 'label': 'Car', 'value': '12'}], "
                   "'primaryFields': [{'key': 'from', 'label': 'Hamburg-Altona', 'value': 'HAM'}, "
                   "{'key': 'to', 'label': 'Kopenhagen', 'value': 'CPH'}], "
                   "'secondaryFields': [{'key': 'departs', 'label': 'Departs', 'value': '2027-03-14T10:10:00+01:00', "
                   "'dateStyle': 'PKDateStyleMedium', 'timeStyle': 'PKDateStyleShort'}, "
                   "{'key': 'group', 'label': 'Group', 'value': '3'}, "
                   "{'key': 'arrives', 'label': 'Arrives', 'value': '2027-03-14T15:02:00+01:00', "
                   "'dateStyle': 'PKDateStyleMedium', 'timeStyle': 'PKDateStyleShort'}], "
                   "'auxiliaryFields': [{'key': 'platform', 'label': 'Platform', 'value': '7'}, "
                   "{'key': 'valid', 'label': 'Valid until', 'value': '2027-05-01T09:00:00+02:00', "
                   "'dateStyle': 'PKDateStyleMedium', 'timeStyle': 'PKDateStyleShort'}, "
                   "{'key': 'seat', 'label': 'Seat', 'value': '61'}, "
                   "{'key': 'phone', 'label': 'Service', 'value': '+49 30 1234567'}]}}")) << QLocale::c();
        // A long name, money and a voided state on a generic pass with a thumbnail.
        QTest::newRow("generic pass, long name and money, voided")
            << passPackage("{" + qr + json(
                   ", 'voided': true, 'logoText': 'Kesselhaus Arena Berlin', 'generic': {"
                   "'headerFields': [{'key': 'no', 'label': 'Member', 'value': '0815-4711'}], "
                   "'primaryFields': [{'key': 'name', 'label': 'Member', "
                   "'value': 'Maximiliane von Hohenberg'}], "
                   "'secondaryFields': [{'key': 'since', 'label': 'Since', 'value': '2019-04-01T00:00:00Z', "
                   "'dateStyle': 'PKDateStyleLong'}, {'key': 'balance', 'label': 'Balance', 'value': 37.5, "
                   "'currencyCode': 'EUR'}, {'key': 'level', 'label': 'Level', 'value': 'A'}], "
                   "'auxiliaryFields': [{'key': 'paid', 'label': 'Paid', 'value': 1250, 'currencyCode': 'USD'}, "
                   "{'key': 'renews', 'label': 'Renews', 'value': '2027-12-31T23:59:00+01:00', "
                   "'dateStyle': 'PKDateStyleShort', 'timeStyle': 'PKDateStyleShort'}, "
                   "{'key': 'x', 'label': 'Tier', 'value': '2'}, "
                   "{'key': 'y', 'label': 'Visits', 'value': '148'}]}}"),
                   {TestPng::solidEntry(u"thumbnail.png"_s, 90, 90, Qt::blue)}) << QLocale::c();
        // A store card keeps its secondary and auxiliary fields on one row.
        QTest::newRow("store card, one row of four")
            << passPackage("{" + qr + json(
                   ", 'logoText': 'Bohnenrad', 'storeCard': {"
                   "'primaryFields': [{'key': 'balance', 'label': 'Balance', 'value': 25, 'currencyCode': 'USD'}], "
                   "'secondaryFields': [{'key': 'name', 'label': 'Name', 'value': 'Jonas Ebner'}, "
                   "{'key': 'stamps', 'label': 'Stamps', 'value': '7'}], "
                   "'auxiliaryFields': [{'key': 'expires', 'label': 'Expires', 'value': '2027-05-01T09:00:00+02:00', "
                   "'dateStyle': 'PKDateStyleMedium', 'timeStyle': 'PKDateStyleShort'}, "
                   "{'key': 'level', 'label': 'Level', 'value': 'Gold'}]}}"),
                   {TestPng::solidEntry(u"strip.png"_s, 320, 123, Qt::darkGreen)}) << QLocale::c();
        // A poster with a guest, the four seat cells and a caption that needs the plate's width.
        QTest::newRow("poster with a guest and a caption")
            << passPackage(json(
                   "{'preferredStyleSchemes': ['posterEventTicket', 'eventTicket'], "
                   "'barcodes': [{'format': 'PKBarcodeFormatQR', 'message': 'KH27-0522-B118', "
                   "'messageEncoding': 'iso-8859-1', 'altText': 'Entry from 19:00, Gate West 2, show this code "
                   "with your photo ID'}], "
                   "'semantics': {'eventName': 'Nordlys Orchestra: A Very Long Midsummer Night at the Lake', "
                   "'venueName': 'Seebuehne am Westufer', 'venueRoom': 'Front Lawn Area', "
                   "'eventStartDate': '2027-07-09T20:00:00+02:00', 'admissionLevel': 'Premium Standing', "
                   "'seats': [{'seatSection': 'FL', 'seatRow': '14', 'seatNumber': '112'}]}, "
                   "'eventTicket': {'primaryFields': [{'key': 'guest', 'label': 'Guest', "
                   "'value': 'Maximiliane von Hohenberg'}], "
                   "'secondaryFields': [{'key': 'doors', 'label': 'Doors', 'value': '2027-07-09T18:00:00+02:00', "
                   "'dateStyle': 'PKDateStyleMedium', 'timeStyle': 'PKDateStyleShort'}, "
                   "{'key': 'price', 'label': 'Price', 'value': 64, 'currencyCode': 'EUR'}, "
                   "{'key': 'gate', 'label': 'Gate', 'value': 'W2'}], "
                   "'auxiliaryFields': [{'key': 'order', 'label': 'Order', 'value': 'B118-7731'}]}}"),
                   {TestPng::solidEntry(u"artwork.png"_s, 160, 210, Qt::darkMagenta)}) << QLocale::c();
        // A flight told by its tags, with a long passenger name and an expired date.
        QTest::newRow("semantic flight, long passenger, expired")
            << passPackage(json(
                   "{'preferredStyleSchemes': ['semanticBoardingPass', 'boardingPass'], "
                   "'expirationDate': '2020-01-01T00:00:00Z', 'organizationName': 'Lumbra Air', "
                   "'barcodes': [{'format': 'PKBarcodeFormatPDF417', 'message': 'M1EBNER/JONAS LA731', "
                   "'messageEncoding': 'iso-8859-1', 'altText': 'R7K2QM'}], 'boardingPass': {}, "
                   "'semantics': {'airlineCode': 'LA', 'flightNumber': 731, "
                   "'originalDepartureDate': '2027-06-18T07:40:00Z', 'originalArrivalDate': '2027-06-18T11:05:00Z', "
                   "'originalBoardingDate': '2027-06-18T07:10:00Z', "
                   "'departureAirportCode': 'HAM', 'departureCityName': 'Hamburg', "
                   "'destinationAirportCode': 'KEF', 'destinationCityName': 'Reykjavik', "
                   "'departureGate': 'B12', 'boardingZone': 'B', 'seats': [{'seatIdentifier': '21A'}], "
                   "'passengerName': {'givenName': 'Maximiliane Alexandra', "
                   "'familyName': 'von Hohenberg-Lichtenstein'}}}")) << QLocale::c();
    }

    void nothingCoveredNothingCut()
    {
        QFETCH(QByteArray, package);
        QFETCH(QLocale, locale);
        const std::unique_ptr<Pass> pass(Pass::fromData(package));
        QVERIFY(pass);
        const auto view = showCard(pass.get(), "PassCard", locale);
        QVERIFY(view);
        QQuickItem *card = view->rootObject();
        QTRY_VERIFY(card->property("ready").toBool());
        auto *front = card->property("front").value<QQuickItem *>();
        QVERIFY(front);
        // Widths from 250 to 400 points in the card's proportions, and a card wider and one taller
        // than those.
        const QList<QSize> sizes{{250, 328}, {280, 367}, {320, 420}, {360, 472}, {400, 525}, {400, 420}, {300, 480}};
        for (const QSize &size : sizes) {
            view->resize(size);
            card->setSize(size);
            QCoreApplication::processEvents();
            const QStringList faults = layoutFaults(front);
            QVERIFY2(faults.isEmpty(), qPrintable(u"at %1 by %2 points: "_s.arg(size.width()).arg(size.height())
                                                  + faults.join(u"; "_s)));
        }
    }

    // The barcode is drawn at the card's real size, in whole pixels per module, so it scans at
    // every size a wallet gives the card.
    void barcodeScansAtAnySize_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<ZXing::BarcodeFormat>("readAs");
        QTest::addColumn<int>("width");
        for (const int width : {250, 320, 400}) {
            QTest::addRow("QR, %d points", width) << QByteArray("PKBarcodeFormatQR") << ZXing::BarcodeFormat::QRCode
                                                  << width;
            QTest::addRow("PDF417, %d points", width)
                << QByteArray("PKBarcodeFormatPDF417") << ZXing::BarcodeFormat::PDF417 << width;
        }
    }

    void barcodeScansAtAnySize()
    {
        QFETCH(QByteArray, format);
        QFETCH(ZXing::BarcodeFormat, readAs);
        QFETCH(int, width);
        const QString message = u"M1EBNER/JONAS ER7K2QM HAMKEFLA 0731 169Y021A0017 100"_s;
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(
            json("{'barcodes': [{'format': '") + format + json("', 'message': '") + message.toUtf8()
            + json("', 'messageEncoding': 'iso-8859-1'}], 'generic': {}}"))));
        QVERIFY(pass);
        const auto view = showCard(pass.get());
        QVERIFY(view);
        QQuickItem *card = view->rootObject();
        QTRY_VERIFY(card->property("ready").toBool());
        view->resize(width, width * 420 / 320);
        card->setSize(QSizeF(width, width * 420 / 320));
        QCoreApplication::processEvents();
        QCOMPARE(TestBarcode::decode(view->grabWindow(), readAs), message);
    }

    // A voided pass, or one past its expiry, says so above a muted barcode; a pass still valid
    // shows its barcode as it is.
    void cardTellsItsState_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QString>("banner");
        QTest::newRow("voided") << json("'voided': true, ") << u"Voided"_s;
        QTest::newRow("expired") << json("'expirationDate': '2021-03-01T12:00:00+01:00', ") << u"Expired"_s;
        QTest::newRow("voided and expired") << json("'voided': true, 'expirationDate': '2021-03-01T12:00:00Z', ")
                                            << u"Voided"_s;
        QTest::newRow("valid until later") << json("'expirationDate': '2099-01-01T00:00:00Z', ") << QString();
        QTest::newRow("no expiry") << QByteArray() << QString();
    }

    void cardTellsItsState()
    {
        QFETCH(QByteArray, members);
        QFETCH(QString, banner);
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(
            "{" + members + json("'barcodes': [{'format': 'PKBarcodeFormatQR', 'message': 'KH27', "
                                 "'messageEncoding': 'iso-8859-1'}], 'generic': {'primaryFields': "
                                 "[{'key': 'name', 'label': 'Name', 'value': 'Jonas Ebner'}]}}"))));
        QVERIFY(pass);
        const auto view = showCard(pass.get());
        QVERIFY(view);
        QQuickItem *card = view->rootObject();
        QTRY_VERIFY(card->property("ready").toBool());
        auto *stateBanner = card->findChild<QQuickItem *>(u"stateBanner"_s);
        auto *barcode = card->findChild<QQuickItem *>(u"barcode"_s);
        QVERIFY(stateBanner && barcode);
        QVERIFY(barcode->isVisible());
        QCOMPARE(stateBanner->isVisible(), !banner.isEmpty());
        if (banner.isEmpty()) {
            QCOMPARE(barcode->opacity(), 1.0);
            return;
        }
        QVERIFY(shownTexts(stateBanner).contains(banner));
        QVERIFY(barcode->opacity() < 0.5);
        QVERIFY(layoutFaults(card->property("front").value<QQuickItem *>()).isEmpty());
    }

    // The journey layout names the airline: by its primary logo or its word mark, and beside a bare
    // mark or without a picture by the logo text, the transit provider or the organisation.
    void journeyShowsTheAirline_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("logoText");
        const QByteArray provider = json("'transitProvider': 'Nordwind Airlines', ");
        QTest::newRow("primary logo before logo") << provider << QStringList{u"logo"_s, u"primaryLogo"_s}
                                                  << u"primaryLogo"_s << QString();
        QTest::newRow("word mark") << provider << QStringList{u"logo"_s} << u"logo"_s << QString();
        QTest::newRow("bare mark, named beside it") << provider << QStringList{u"squareLogo"_s} << u"logo"_s
                                                    << u"Nordwind Airlines"_s;
        QTest::newRow("transit provider") << provider << QStringList() << QString() << u"Nordwind Airlines"_s;
        QTest::newRow("organisation") << QByteArray() << QStringList() << QString() << u"Lumbra Air"_s;
    }

    void journeyShowsTheAirline()
    {
        QFETCH(QByteArray, members);
        QFETCH(QStringList, images);
        QFETCH(QString, logo);
        QFETCH(QString, logoText);
        QList<TestZip::Entry> files;
        // A word mark is wide; a bare mark is square.
        for (const QString &name : images) {
            if (name == "squareLogo"_L1)
                files.append(TestPng::solidEntry(u"logo.png"_s, 40, 40, Qt::darkBlue));
            else
                files.append(TestPng::solidEntry(name + u".png"_s, 120, 40, name == "logo"_L1 ? Qt::white : Qt::darkBlue));
        }
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(
            json("{'preferredStyleSchemes': ['semanticBoardingPass'], 'organizationName': 'Lumbra Air', "
                 "'boardingPass': {}, 'semantics': {") + members
                + json("'departureAirportCode': 'HAM', 'destinationAirportCode': 'KEF'}}"),
            files)));
        QVERIFY(pass);
        const auto view = showCard(pass.get());
        QVERIFY(view);
        QQuickItem *card = view->rootObject();
        QTRY_VERIFY(card->property("ready").toBool());
        auto *logoImage = card->findChild<QQuickItem *>(u"logo"_s);
        auto *logoTextItem = card->findChild<QQuickItem *>(u"logoText"_s);
        QVERIFY(logoImage && logoTextItem);
        QCOMPARE(logoImage->isVisible(), !logo.isEmpty());
        if (!logo.isEmpty())
            QVERIFY2(logoImage->property("source").toUrl().path().endsWith(u'/' + logo),
                     qPrintable(logoImage->property("source").toUrl().toString()));
        QCOMPARE(logoTextItem->property("text").toString(), logoText);
        QVERIFY(!logoTextItem->property("truncated").toBool());
    }

    // The logo text keeps the width it needs: the header fields beside it do with less first.
    void logoTextKeepsItsWidth_data()
    {
        QTest::addColumn<QByteArray>("logoText");
        QTest::addColumn<QByteArray>("headerFields");
        QTest::newRow("one header field") << QByteArray("iOS18 Event Ticket") << json(
            "{'key': 'date', 'label': 'Date', 'value': '2027-05-22T20:00:00+02:00', "
            "'dateStyle': 'PKDateStyleMedium'}");
        QTest::newRow("two header fields") << QByteArray("Kesselhaus Berlin") << json(
            "{'key': 'gate', 'label': 'Gate', 'value': 'West 2'}, {'key': 'row', 'label': 'Block', 'value': 'B118'}");
    }

    void logoTextKeepsItsWidth()
    {
        QFETCH(QByteArray, logoText);
        QFETCH(QByteArray, headerFields);
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(
            json("{'logoText': '") + logoText + json("', 'eventTicket': {'headerFields': [") + headerFields + "]}}",
            {TestPng::solidEntry(u"logo.png"_s, 150, 150, Qt::red)})));
        QVERIFY(pass);
        const auto view = showCard(pass.get());
        QVERIFY(view);
        QQuickItem *card = view->rootObject();
        QTRY_VERIFY(card->property("ready").toBool());
        auto *logoTextItem = card->findChild<QQuickItem *>(u"logoText"_s);
        QVERIFY(logoTextItem);
        QCOMPARE(logoTextItem->property("text").toString(), QString::fromUtf8(logoText));
        QVERIFY(!logoTextItem->property("truncated").toBool());
        QVERIFY(layoutFaults(card->property("front").value<QQuickItem *>()).isEmpty());
    }

    // A poster shows the pass's own fields that its event does not already tell, and its barcode's
    // caption across the plate.
    void posterShowsWhatThePassGives()
    {
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(
            json("{'preferredStyleSchemes': ['posterEventTicket'], "
                 "'barcodes': [{'format': 'PKBarcodeFormatQR', 'message': 'KH27-0522-B118', "
                 "'messageEncoding': 'iso-8859-1', 'altText': 'Entry from 19:00 at gate West 2 only, with a photo ID and this code on "
                 "your phone'}], "
                 "'semantics': {'eventName': 'Nordlys Orchestra: Midsummer Night', 'venueName': 'Seebuehne', "
                 "'eventStartDate': '2027-07-09T20:00:00+02:00', 'admissionLevel': 'Front Lawn'}, "
                 "'eventTicket': {'primaryFields': [{'key': 'event', 'label': 'Concert', "
                 "'value': 'Nordlys Orchestra'}, {'key': 'guest', 'label': 'Guest', 'value': 'Ines Varga'}], "
                 "'secondaryFields': [{'key': 'date', 'label': 'Date', 'value': '2027-07-09T20:00:00+02:00', "
                 "'dateStyle': 'PKDateStyleMedium', 'timeStyle': 'PKDateStyleShort'}, "
                 "{'key': 'admission', 'label': 'Admission', 'value': 'Front Lawn'}, "
                 "{'key': 'gate', 'label': 'Gate', 'value': 'West 2'}], "
                 "'auxiliaryFields': [{'key': 'order', 'label': 'Order', 'value': 'B118-7731'}]}}"),
            {TestPng::solidEntry(u"artwork.png"_s, 160, 210, Qt::darkMagenta)})));
        QVERIFY(pass);
        const auto view = showCard(pass.get());
        QVERIFY(view);
        QQuickItem *card = view->rootObject();
        QTRY_VERIFY(card->property("ready").toBool());
        const QStringList texts = shownTexts(card->property("front").value<QQuickItem *>());
        for (const QString &shown : {u"Guest"_s, u"Ines Varga"_s, u"West 2"_s, u"B118-7731"_s})
            QVERIFY2(texts.contains(shown), qPrintable(shown + u" not in "_s + texts.join(u'|')));
        // Told once, by the event: its name, start and admission level.
        for (const QString &told : {u"Nordlys Orchestra"_s, u"Front Lawn"_s})
            QCOMPARE(texts.count(told), told == "Front Lawn"_L1 ? 1 : 0);
        QVERIFY2(!texts.contains(u"Date"_s), qPrintable(texts.join(u'|')));

        auto *caption = card->findChild<QQuickItem *>(u"caption"_s);
        auto *barcode = card->findChild<QQuickItem *>(u"barcode"_s);
        QVERIFY(caption && barcode);
        QCOMPARE(caption->property("lineCount").toInt(), 2);
        QVERIFY(!caption->property("truncated").toBool());
        QVERIFY(caption->mapRectToScene(textArea(caption)).width() > barcode->width());
        QVERIFY(layoutFaults(card->property("front").value<QQuickItem *>()).isEmpty());
    }

    // A back longer than the card shows a scroll bar and fades out below while there is more.
    void backShowsThatItScrolls_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("two fields") << 2 << false;
        QTest::newRow("twenty fields") << 20 << true;
    }

    void backShowsThatItScrolls()
    {
        QFETCH(int, fields);
        QFETCH(bool, scrolls);
        QByteArray back;
        for (int i = 0; i < fields; ++i)
            back += (i ? ", " : "") + json("{'key': 'k") + QByteArray::number(i)
                + json("', 'label': 'Terms', 'value': 'No resale. Entry only with this ticket.'}");
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(json("{'generic': {'backFields': [") + back + "]}}")));
        QVERIFY(pass);
        const auto view = showCard(pass.get(), "PassBack");
        QVERIFY(view);
        QQuickItem *backFace = view->rootObject();
        auto *indicator = backFace->findChild<QQuickItem *>(u"scrollIndicator"_s);
        auto *moreBelow = backFace->findChild<QQuickItem *>(u"moreBelow"_s);
        auto *flickable = backFace->findChild<QQuickItem *>(u"backFields"_s);
        QVERIFY(indicator && moreBelow && flickable);
        QCOMPARE(indicator->isVisible(), scrolls);
        QCOMPARE(moreBelow->isVisible(), scrolls);
        if (!scrolls)
            return;
        const qreal top = indicator->y();
        flickable->setProperty("contentY", flickable->property("contentHeight").toReal() - flickable->height());
        QTRY_VERIFY(!moreBelow->isVisible());
        QVERIFY(indicator->isVisible());
        QVERIFY(indicator->y() > top);
    }
};

QTEST_MAIN(TestCardLayout)
#include "tst_cardlayout.moc"
