// SPDX-License-Identifier: MIT
// The card in other languages: its own words from the catalogue of the locale it formats for, and
// the whole card mirrored for right-to-left languages.
#include "testpass.h"

#include "testitems.h"
#include "testpng.h"

#include <Ticova/pass.h>

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

using TestItems::shownTexts;

using namespace Ticova;
using namespace Qt::StringLiterals;

namespace {

//! pass.json written with single quotes, which keeps the fixtures readable here.
QByteArray json(const char *text)
{
    // Turns {'voided': true} into {"voided": true}. Each apostrophe is replaced, so a text in a
    // fixture cannot contain one. The functions below convert fragments separately and join them,
    // which is why a state handed to them must have been converted already.
    return QByteArray(text).replace('\'', '"');
}

//! The English texts of the card module, as its German catalogue lists them, in lower case.
QSet<QString> cardSourceTexts()
{
    QFile file(QStringLiteral(TICOVA_CARD_CATALOGUE));
    QSet<QString> texts;
    // An empty set would let the search for English words succeed without checking anything;
    // initTestCase() rules that out by asking for a known word first.
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader reader(&file);
    // atEnd() is also true after a parse error, so a malformed catalogue ends the loop with the
    // texts found up to there.
    while (!reader.atEnd()) {
        // readElementText() moves the reader on to the closing tag, so the loop continues behind
        // the element. Lower case lets a text match however the card capitalises it.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == "source"_L1)
            texts.insert(reader.readElementText().toLower());
    }
    return texts;
}

//! The field cell under \a item that shows \a value.
QQuickItem *cellShowing(QQuickItem *item, const QString &value)
{
    // An item counts as visible only if its parents are too, so a hidden branch can be skipped
    // whole, and a value on a side that is not shown is not found.
    if (!item->isVisible())
        return nullptr;
    // A field cell is recognised by declaring naturalWidth; property() gives an invalid variant
    // for items that lack it, so a plain text item with the same content is passed over. The value
    // must match in full: "B" does not find the cell showing "B12".
    if (item->property("naturalWidth").isValid() && item->property("value").toString() == value)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = cellShowing(child, value))
            return found;
    }
    // Callers have to check for null before they measure the cell.
    return nullptr;
}

// Searches depth first, starting with the item itself, by the C++ class name in the meta-object.
// This reaches types such as QQuickShape without including their header. Unlike cellShowing(), it
// does not skip hidden items.
QQuickItem *firstOf(QQuickItem *item, const char *className)
{
    if (item->inherits(className))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = firstOf(child, className))
            return found;
    }
    return nullptr;
}

// Positions are compared in scene coordinates, since cells sit in different parents. The centre is
// used because it stays put when an item is flipped about its middle, while its left and right
// edges swap: an item 40 wide at x 10 has its centre at 30 either way.
qreal centreX(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, 0)).x();
}

//! A semantic boarding pass with everything its journey layout shows, and a logo.
QByteArray journeyPass(const QByteArray &state)
{
    // The state is spliced into the middle of the object, so it must be empty or end with a comma,
    // like json("'voided': true, "). The boardingPass dictionary has no fields: what the journey
    // shows comes from the semantics, and so the labels beside those values are the card's own
    // words.
    return passPackage(json("{'preferredStyleSchemes': ['semanticBoardingPass', 'boardingPass'], "
                            "'organizationName': 'Lumbra Air', ")
                           + state
                           + json("'barcodes': [{'format': 'PKBarcodeFormatQR', 'message': 'M1EBNER/JONAS LA731', "
                                  "'messageEncoding': 'iso-8859-1'}], 'boardingPass': {}, "
                                  "'semantics': {'airlineCode': 'LA', 'flightNumber': 731, "
                                  "'originalDepartureDate': '2027-06-18T07:40:00Z', "
                                  "'originalArrivalDate': '2027-06-18T11:05:00Z', "
                                  "'originalBoardingDate': '2027-06-18T07:10:00Z', "
                                  "'departureAirportCode': 'HAM', 'departureCityName': 'Hamburg', "
                                  "'destinationAirportCode': 'KEF', 'destinationCityName': 'Reykjavik', "
                                  "'departureGate': 'B12', 'boardingZone': 'B', 'seats': [{'seatIdentifier': '21A'}], "
                                  "'passengerName': {'givenName': 'Jonas', 'familyName': 'Ebner'}}}"),
                       {TestPng::solidEntry(u"logo.png"_s, 40, 40, Qt::red)});
}

//! A poster with its seat, admission level and a guest.
QByteArray posterPass(const QByteArray &state)
{
    // The state follows the same rule as in journeyPass(). The label 'Gast' belongs to the pass
    // and not to the card's catalogue, so it must show up unchanged next to the translated words.
    return passPackage(json("{'preferredStyleSchemes': ['posterEventTicket', 'eventTicket'], ") + state
                           + json("'barcodes': [{'format': 'PKBarcodeFormatQR', 'message': 'KH27-0522', "
                                  "'messageEncoding': 'iso-8859-1'}], "
                                  "'semantics': {'eventName': 'Nordlys Orchestra', 'venueName': 'Seebuehne', "
                                  "'eventStartDate': '2027-07-09T20:00:00+02:00', 'admissionLevel': 'VIP', "
                                  "'seats': [{'seatSection': 'FL', 'seatRow': '14', 'seatNumber': '112'}]}, "
                                  "'eventTicket': {'primaryFields': [{'key': 'guest', 'label': 'Gast', "
                                  "'value': 'Jonas Ebner'}]}}"),
                       {TestPng::solidEntry(u"artwork.png"_s, 160, 210, Qt::darkMagenta)});
}

//! A classic boarding pass whose texts its Arabic and Hebrew folders translate.
QByteArray classicPass()
{
    // The left-hand keys are the label strings in the pass below, such as gate.label. The values
    // of the fields are not translated, so a cell can be found by "B12" or "HAM" in any of the
    // languages.
    const QByteArray arabic = u"\"gate.label\" = \"البوابة\";\n\"from.label\" = \"هامبورغ\";\n"
                              "\"to.label\" = \"لشبونة\";\n\"passenger.label\" = \"المسافر\";\n"
                              "\"seat.label\" = \"المقعد\";\n"_s.toUtf8();
    const QByteArray hebrew = u"\"gate.label\" = \"שער\";\n\"from.label\" = \"המבורג\";\n"
                              "\"to.label\" = \"ליסבון\";\n\"passenger.label\" = \"נוסע\";\n"
                              "\"seat.label\" = \"מושב\";\n"_s.toUtf8();
    // There is no English folder, so under an English locale the labels appear as the bare keys.
    // The row for English relies on that.
    return passPackage(json("{'organizationName': 'Lumbra Air', 'logoText': 'Lumbra Air', "
                            "'barcodes': [{'format': 'PKBarcodeFormatQR', 'message': 'Q3K9XZ', "
                            "'messageEncoding': 'iso-8859-1'}], "
                            "'boardingPass': {'transitType': 'PKTransitTypeAir', "
                            "'headerFields': [{'key': 'gate', 'label': 'gate.label', 'value': 'B12'}], "
                            "'primaryFields': [{'key': 'from', 'label': 'from.label', 'value': 'HAM'}, "
                            "{'key': 'to', 'label': 'to.label', 'value': 'LIS'}], "
                            "'secondaryFields': [{'key': 'passenger', 'label': 'passenger.label', 'value': 'Mara'}, "
                            "{'key': 'seat', 'label': 'seat.label', 'value': '14C'}]}}"),
                       {TestPng::solidEntry(u"logo.png"_s, 40, 40, Qt::red),
                        TestZip::file(u"ar.lproj/pass.strings"_s, arabic), TestZip::file(u"he.lproj/pass.strings"_s, hebrew)});
}

}

// Each test builds a package, shows it through showCard() under the locale in question and
// inspects the finished item tree: the texts it shows, or where its items lie in the scene.
// Default locale and layout direction are global to the application, so cleanup() resets both
// before the next row runs.
class TestCardLanguages : public QObject
{
    Q_OBJECT

    //! A card of \a package loaded and shown under \a locale, as an application in that language does.
    std::unique_ptr<QQuickView> showCard(const QByteArray &package, const QLocale &locale)
    {
        // Comes before loading, so that the pass and the card work under the same language.
        QLocale::setDefault(locale);
        // A test may show a second card while the first is still open. Growing the vector moves
        // the owning pointers and not the passes, so the raw pointers given to earlier cards stay
        // valid.
        m_passes.emplace_back(Pass::fromData(package));
        Pass *pass = m_passes.back().get();
        if (!pass)
            return nullptr;
        // The default locale is to stay in force while the card is inspected; cleanup() sets it
        // back.
        return TestItems::showCard(pass, "PassCard", locale, TestItems::LocaleAfter::Kept);
    }

    // The passes of the cards shown, kept until the test's windows are gone.
    std::vector<std::unique_ptr<Pass>> m_passes;

private Q_SLOTS:
    void initTestCase()
    {
        // Must be chosen before the first window exists. Software rendering lets the test run
        // without a graphics processor.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // One word known to be in the catalogue proves that the file was found and parsed; the
        // keys are in lower case.
        QVERIFY2(cardSourceTexts().contains(u"departs"_s), "the card's catalogue cannot be read");
    }

    // Runs after each data row, also a failed one. The views are local to the test functions and
    // so are gone by now, which makes it possible to delete the passes they showed.
    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        m_passes.clear();
    }

    // Under German the card's own words are German, beside the pass's own texts; none of its English
    // words is left, and an English card after it is English again.
    void germanCardHasNoEnglishWords_data()
    {
        // The English column needs just a few words: it shows that the language went back, while
        // the German one lists what the card has to translate.
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<QStringList>("german");
        QTest::addColumn<QStringList>("english");

        // An empty name for the state would not be enough: "Ungültig" appears only because the
        // pass is voided, so the fixture has to say so.
        QTest::newRow("journey, voided")
            << journeyPass(json("'voided': true, "))
            << QStringList{u"Abflug"_s, u"Datum"_s, u"Ankunft"_s, u"Flugsteig"_s, u"Einstieg"_s, u"Gruppe"_s,
                           u"Sitz"_s, u"Passagier"_s, u"Flug"_s, u"Ungültig"_s}
            << QStringList{u"Departs"_s, u"Gate"_s, u"Passenger"_s, u"Voided"_s};
        // The date lies in the past, which makes the pass expired and brings "Abgelaufen" onto the
        // card. "Gast" is the pass's own label and is therefore missing from the English list.
        QTest::newRow("poster, expired")
            << posterPass(json("'expirationDate': '2021-03-01T12:00:00Z', "))
            << QStringList{u"Block"_s, u"Reihe"_s, u"Platz"_s, u"Einlass"_s, u"Abgelaufen"_s, u"Gast"_s}
            << QStringList{u"Section"_s, u"Row"_s, u"Seat"_s, u"Admission"_s, u"Expired"_s};
    }

    void germanCardHasNoEnglishWords()
    {
        QFETCH(QByteArray, package);
        QFETCH(QStringList, german);
        QFETCH(QStringList, english);

        const auto view = showCard(package, QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(view);
        // The card finishes after it is created, so its texts are collected only once it reports
        // ready; before that, some could be missing.
        QTRY_VERIFY(view->rootObject()->property("ready").toBool());
        const QStringList shown = shownTexts(view->rootObject());
        for (const QString &word : german)
            QVERIFY2(shown.contains(word), qPrintable(word + u" not in "_s + shown.join(u'|')));
        // Compares whole texts, not parts of them: "Gate" becomes "gate" and would be caught, a
        // longer sentence containing it would not. A text of the pass that equals one of the
        // card's English words would be caught as well, so the fixtures must avoid those.
        const QSet<QString> sources = cardSourceTexts();
        for (const QString &text : shown)
            QVERIFY2(!sources.contains(text.toLower()), qPrintable(text + u" is the card's English"_s));

        // The German card is still open here. Showing the same package again must give English
        // words, so nothing of the first language may stick.
        const auto englishView = showCard(package, QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(englishView);
        QTRY_VERIFY(englishView->rootObject()->property("ready").toBool());
        const QStringList englishShown = shownTexts(englishView->rootObject());
        for (const QString &word : english)
            QVERIFY2(englishShown.contains(word), qPrintable(word + u" not in "_s + englishShown.join(u'|')));
    }

    // A right-to-left card mirrors: logo and header swap sides, rows and the journey read from the
    // right, and the vehicle faces the other way. A left-to-right one does not.
    void rightToLeftCardMirrors_data()
    {
        // An empty header marks the journey rows: that layout has no header fields, and the test
        // skips the header checks and expects another destination.
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<Qt::LayoutDirection>("application");

        const QStringList classicRow{u"Mara"_s, u"14C"_s};
        // The application itself runs left to right here, so the card has to mirror because of its
        // locale and not because of the application's direction.
        QTest::newRow("Arabic, boarding pass") << classicPass() << QLocale(QLocale::Arabic, QLocale::Egypt) << true
                                               << u"B12"_s << classicRow << u"البوابة"_s << Qt::LeftToRight;
        // An application in Arabic runs right to left itself: its fields' natural alignment is right.
        QTest::newRow("Arabic application, boarding pass")
            << classicPass() << QLocale(QLocale::Arabic, QLocale::Egypt) << true << u"B12"_s << classicRow
            << u"البوابة"_s << Qt::RightToLeft;
        // A second right-to-left language with its own catalogue: the label shows that the texts
        // follow the locale as well as the direction.
        QTest::newRow("Hebrew, boarding pass") << classicPass() << QLocale(QLocale::Hebrew, QLocale::Israel) << true
                                               << u"B12"_s << classicRow << u"שער"_s << Qt::LeftToRight;
        // The control row: the same pass must not mirror, and its label stays the untranslated
        // key.
        QTest::newRow("English, boarding pass") << classicPass() << QLocale(QLocale::English, QLocale::UnitedStates)
                                                << false << u"B12"_s << classicRow << u"gate.label"_s << Qt::LeftToRight;
        // The row holds gate, boarding zone and seat, in reading order; they come from the
        // semantics in journeyPass().
        QTest::newRow("Arabic, journey") << journeyPass({}) << QLocale(QLocale::Arabic, QLocale::Egypt) << true
                                         << QString() << QStringList{u"B12"_s, u"B"_s, u"21A"_s} << QString() << Qt::LeftToRight;
        QTest::newRow("English, journey") << journeyPass({}) << QLocale(QLocale::English, QLocale::UnitedStates)
                                          << false << QString() << QStringList{u"B12"_s, u"B"_s, u"21A"_s} << QString() << Qt::LeftToRight;
    }

    // Measures where the items ended up instead of trusting a property of the card. First the
    // logo, header and route are compared with the middle of the card, then the text alignment and
    // the icon, and last the neighbours within a row.
    void rightToLeftCardMirrors()
    {
        QFETCH(QByteArray, package);
        QFETCH(QLocale, locale);
        QFETCH(bool, mirrored);
        QFETCH(QString, header);
        QFETCH(QStringList, row);
        QFETCH(QString, label);
        QFETCH(Qt::LayoutDirection, application);

        // Set before the card is created, so that it is built under this direction from the start.
        QGuiApplication::setLayoutDirection(application);
        const auto view = showCard(package, locale);
        QVERIFY(view);
        QQuickItem *card = view->rootObject();
        QTRY_VERIFY(card->property("ready").toBool());
        // The card is the root object of the view, so its width can be compared with scene
        // positions. With a width of 300 the middle is 150: a centre at 30 is leading from left to
        // right, and one at 270 is leading when mirrored.
        const qreal middle = card->width() / 2;
        // On the side where a line of the card's language begins.
        const auto leading = [&](const QQuickItem *item) { return mirrored ? centreX(item) > middle : centreX(item) < middle; };

        auto *logo = card->findChild<QQuickItem *>(u"logo"_s);
        QVERIFY(logo && logo->isVisible());
        QVERIFY2(leading(logo), "the logo is on the wrong side");
        if (!header.isEmpty()) {
            QQuickItem *headerCell = cellShowing(card, header);
            QVERIFY(headerCell);
            // The header belongs on the side opposite the logo, hence the negation.
            QVERIFY2(!leading(headerCell), "the header fields are on the wrong side");
            // The label is the first child of the cell, so the order of the children in the cell
            // matters to this check.
            QCOMPARE(headerCell->childItems().constFirst()->property("text").toString(), label);
        }

        const QString origin = u"HAM"_s;
        QQuickItem *from = cellShowing(card, origin);
        // The journey fixture flies to KEF and the classic one to LIS; the empty header tells
        // which of them is shown.
        QQuickItem *to = cellShowing(card, header.isEmpty() ? u"KEF"_s : u"LIS"_s);
        QVERIFY(from && to);
        QVERIFY2(leading(from) && !leading(to), "the journey runs the wrong way");
        // The origin's text keeps to the card's edge.
        auto *fromValue = from->findChild<QQuickItem *>(u"value"_s);
        QVERIFY(fromValue);
        // The position of the cell says nothing about where the text sits inside it. The effective
        // alignment has any mirroring already applied, so it is right for a mirrored card even
        // where the application runs right to left itself, and a second reversal would show here.
        QCOMPARE(fromValue->property("effectiveHorizontalAlignment").toInt(), int(mirrored ? Qt::AlignRight : Qt::AlignLeft));
        // Takes the first shape in the tree, so another shape placed before the vehicle would be
        // tested in its stead.
        QQuickItem *icon = firstOf(card, "QQuickShape");
        QVERIFY(icon);
        QCOMPARE(icon->property("mirrored").toBool(), mirrored);
        // Confirms the flip in the scene and not just in the property. An icon 20 wide at x 100
        // maps its ends to 100 and 120; flipped, they map to 120 and 100, and the first becomes
        // the larger.
        QCOMPARE(icon->mapToScene(QPointF(0, 0)).x() > icon->mapToScene(QPointF(icon->width(), 0)).x(), mirrored);

        // Walks over neighbouring pairs: B12, B and 21A are checked as B12 with B, then B with
        // 21A.
        for (qsizetype i = 1; i < row.size(); ++i) {
            QQuickItem *before = cellShowing(card, row.at(i - 1));
            QQuickItem *after = cellShowing(card, row.at(i));
            QVERIFY(before && after);
            // Strict comparison in both directions, so cells stacked above each other with equal
            // centres fail too.
            QVERIFY2(mirrored ? centreX(before) > centreX(after) : centreX(before) < centreX(after),
                     qPrintable(row.at(i - 1) + u" and "_s + row.at(i) + u" in the wrong order"_s));
        }
    }
};

// The cards are shown in real windows, so this test needs a GUI application.
QTEST_MAIN(TestCardLanguages)
#include "tst_cardlanguages.moc"
