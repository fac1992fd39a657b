// SPDX-License-Identifier: MIT
// The card as assistive technology sees it, through Qt's accessibility interface: the card named by
// its pass, each field read as label and value, the barcode as a named graphic, the state spoken,
// and the card turned over from the keyboard.
#include "testpass.h"

#include "testitems.h"

#include <Ticova/pass.h>

#include <QAccessible>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>

using namespace Ticova;
using namespace Qt::StringLiterals;

namespace {

//! One node of the accessible tree, as a screen reader gets it.
struct Node
{
    QAccessible::Role role;
    QString name;
    QString description;
};

//! The nodes under \a iface, depth first, without those the platform would not present.
void walk(QAccessibleInterface *iface, QList<Node> &nodes)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child || child->state().invisible)
            continue;
        nodes.append({child->role(), child->text(QAccessible::Name), child->text(QAccessible::Description)});
        walk(child, nodes);
    }
}

QList<Node> accessibleTree(QQuickView *view)
{
    QList<Node> nodes;
    if (QAccessibleInterface *window = QAccessible::queryAccessibleInterface(view))
        walk(window, nodes);
    return nodes;
}

QStringList namesOf(const QList<Node> &nodes, QAccessible::Role role)
{
    QStringList names;
    for (const Node &node : nodes) {
        if (node.role == role)
            names.append(node.name);
    }
    return names;
}

QString dump(const QList<Node> &nodes)
{
    QStringList lines;
    for (const Node &node : nodes)
        lines.append(u"%1 \"%2\" (%3)"_s.arg(int(node.role), 0, 16).arg(node.name, node.description));
    return lines.join(u"; "_s);
}

}

class TestCardAccess : public QObject
{
    Q_OBJECT

    //! A focused card of \a pass in a window, under the C locale.
    std::unique_ptr<QQuickView> showCard(Pass *pass)
    {
        return TestItems::showCard(pass);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Qt Quick builds its accessible objects only once assistive technology is active; the
        // offscreen platform has none, so the test says so itself.
        QAccessible::setActive(true);
    }

    // The examples as a screen reader meets them: the card named by its pass, a field that reads
    // as label and value, and the barcode by its alternative text, on the front and on the back.
    void examplesAreNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QStringList>("front");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("back");

        const QString examples = QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR "/");
        QTest::newRow("boarding pass") << examples + u"flight.pkpass"_s << u"Lumbra Air, Boarding pass Hamburg – Lisbon"_s
                                       << QStringList{u"Gate: B12"_s, u"Hamburg: HAM"_s, u"Seat: 14C"_s}
                                       << u"Q3K9XZ"_s << u"Frequent flyer: LA 40 1187 22"_s;
        QTest::newRow("flight told by its tags")
            << examples + u"semanticflight.pkpass"_s << u"Lumbra Air, Hamburg to Reykjavík"_s
            << QStringList{u"Gate: B12"_s, u"Seat: 21A"_s, u"Passenger: Jonas Ebner"_s, u"Flight: LA 731"_s}
            << u"R7K2QM"_s << u"Conditions: The gate closes 20 minutes before departure."_s;
        QTest::newRow("poster") << examples + u"poster.pkpass"_s << u"Nordlys Orchestra – Midsummer Night"_s
                                << QStringList{u"Section: F"_s, u"Row: 4"_s, u"Seat: 12"_s, u"Admission: Front Lawn"_s}
                                << u"F204-5512"_s << u"Weather: The concert takes place in light rain."_s;
        QTest::newRow("event ticket") << examples + u"concert.pkpass"_s
                                      << u"Kesselhaus Arena, Concert ticket: The Velvet Lanterns"_s
                                      << QStringList{u"Concert: The Velvet Lanterns"_s, u"Entrance: B"_s}
                                      << u"B118-7731"_s << u"Good to know: No re-entry after 22:00. Cloakroom on level 1."_s;
    }

    void examplesAreNamed()
    {
        QFETCH(QString, file);
        QFETCH(QString, card);
        QFETCH(QStringList, front);
        QFETCH(QString, barcode);
        QFETCH(QString, back);

        const std::unique_ptr<Pass> pass(Pass::fromFile(file));
        QVERIFY(pass);
        const auto view = showCard(pass.get());
        QVERIFY(view);
        QTRY_VERIFY(view->rootObject()->property("ready").toBool());

        const QList<Node> tree = accessibleTree(view.get());
        QVERIFY2(!tree.isEmpty() && tree.constFirst().name == card, qPrintable(dump(tree)));
        // The card names the pass; its side is not another stop on the way.
        QVERIFY2(namesOf(tree, QAccessible::Pane).isEmpty(), qPrintable(dump(tree)));
        const QStringList texts = namesOf(tree, QAccessible::StaticText);
        for (const QString &field : front)
            QVERIFY2(texts.contains(field), qPrintable(field + u" not in "_s + dump(tree)));
        QCOMPARE(namesOf(tree, QAccessible::Graphic).filter(barcode), QStringList{barcode});
        // The back is not read while it is turned away.
        QVERIFY2(!texts.contains(back), qPrintable(dump(tree)));

        view->rootObject()->setProperty("flipped", true);
        QTRY_VERIFY(namesOf(accessibleTree(view.get()), QAccessible::StaticText).contains(back));
        const QList<Node> backTree = accessibleTree(view.get());
        for (const QString &field : front)
            QVERIFY2(!namesOf(backTree, QAccessible::StaticText).contains(field), qPrintable(dump(backTree)));
    }

    // A barcode without alternative text is named by its symbology, and a dead pass says so.
    void barcodeAndStateAreSpoken_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("state");

        const QByteArray pdf417 = "\"barcodes\": [{\"format\": \"PKBarcodeFormatPDF417\", \"message\": \"M1DOE/JOHN\", "
                                  "\"messageEncoding\": \"iso-8859-1\"}]";
        QTest::newRow("PDF417, valid") << pdf417 << u"Barcode, PDF417"_s << QString();
        QTest::newRow("Aztec, voided") << QByteArray("\"voided\": true, \"barcodes\": [{\"format\": "
                                                     "\"PKBarcodeFormatAztec\", \"message\": \"B118\", "
                                                     "\"messageEncoding\": \"iso-8859-1\"}]")
                                       << u"Barcode, Aztec"_s << u"Voided"_s;
        QTest::newRow("QR with its text, expired")
            << QByteArray("\"expirationDate\": \"2021-03-01T12:00:00Z\", \"barcodes\": [{\"format\": "
                          "\"PKBarcodeFormatQR\", \"message\": \"TKT-1\", \"messageEncoding\": \"iso-8859-1\", "
                          "\"altText\": \"Ticket 1\"}]")
            << u"Ticket 1"_s << u"Expired"_s;
    }

    void barcodeAndStateAreSpoken()
    {
        QFETCH(QByteArray, members);
        QFETCH(QString, barcode);
        QFETCH(QString, state);

        const std::unique_ptr<Pass> pass = passWith("\"organizationName\": \"Kesselhaus\", " + members);
        QVERIFY(pass);
        const auto view = showCard(pass.get());
        QVERIFY(view);
        QTRY_VERIFY(view->rootObject()->property("ready").toBool());
        const QList<Node> tree = accessibleTree(view.get());
        QCOMPARE(namesOf(tree, QAccessible::Graphic), QStringList{barcode});
        QVERIFY2(tree.constFirst().description.startsWith(state), qPrintable(dump(tree)));
        const QStringList texts = namesOf(tree, QAccessible::StaticText);
        for (const QString &said : {u"Voided"_s, u"Expired"_s})
            QCOMPARE(texts.contains(said), said == state);
        QVERIFY2(!texts.contains(QString()), qPrintable(dump(tree)));
        // Without a description the issuer alone names the card.
        QCOMPARE(tree.constFirst().name, u"Kesselhaus"_s);
    }

    // With the focus, space and enter turn the card over and back, and the card says which way.
    void keyboardTurnsTheCard()
    {
        const std::unique_ptr<Pass> pass(Pass::fromFile(QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR "/flight.pkpass")));
        QVERIFY(pass);
        const auto view = showCard(pass.get());
        QVERIFY(view);
        QQuickItem *card = view->rootObject();
        QVERIFY(card->property("activeFocusOnTab").toBool());
        card->forceActiveFocus();
        QVERIFY(card->hasActiveFocus());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(card);
        QVERIFY(iface && iface->state().focusable);
        QVERIFY(iface->text(QAccessible::Description).contains(u"back"_s));

        QTest::keyClick(view.get(), Qt::Key_Space);
        QVERIFY(card->property("flipped").toBool());
        QVERIFY(iface->text(QAccessible::Description).contains(u"front"_s));
        QTest::keyClick(view.get(), Qt::Key_Return);
        QVERIFY(!card->property("flipped").toBool());
        QTest::keyClick(view.get(), Qt::Key_Enter);
        QVERIFY(card->property("flipped").toBool());
        // Other keys are left to the application.
        QTest::keyClick(view.get(), Qt::Key_A);
        QVERIFY(card->property("flipped").toBool());
    }
};

QTEST_MAIN(TestCardAccess)
#include "tst_cardaccess.moc"
