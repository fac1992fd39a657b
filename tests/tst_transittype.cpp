// SPDX-License-Identifier: MIT
#include "testzip.h"

#include <Ticova/boardingpass.h>

#include <QMetaEnum>
#include <QMetaProperty>
#include <QTest>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

// Loads small boarding passes from JSON and checks the transit type they report, through the
// getter and through Qt's property system. The table of transitType_data() feeds transitType() one
// package per row: four exact identifiers give their own value, while the generic identifier and
// everything malformed, misplaced or absent give Generic. A directly constructed pass, with no
// JSON behind it, must agree with that fallback.
class TestTransitType : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void transitType_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<BoardingPass::TransitType>("expected");
        QTest::newRow("air") << QByteArray(R"({"boardingPass": {"transitType": "PKTransitTypeAir"}})")
                             << BoardingPass::Air;
        QTest::newRow("boat") << QByteArray(R"({"boardingPass": {"transitType": "PKTransitTypeBoat"}})")
                              << BoardingPass::Boat;
        QTest::newRow("bus") << QByteArray(R"({"boardingPass": {"transitType": "PKTransitTypeBus"}})")
                             << BoardingPass::Bus;
        QTest::newRow("train") << QByteArray(R"({"boardingPass": {"transitType": "PKTransitTypeTrain"}})")
                               << BoardingPass::Train;
        QTest::newRow("generic identifier")
            << QByteArray(R"({"boardingPass": {"transitType": "PKTransitTypeGeneric"}})") << BoardingPass::Generic;
        // Identifiers are matched exactly: neither a change of case nor a blank in front is
        // forgiven.
        QTest::newRow("lower case") << QByteArray(R"({"boardingPass": {"transitType": "pktransittypetrain"}})")
                                    << BoardingPass::Generic;
        QTest::newRow("leading blank") << QByteArray(R"({"boardingPass": {"transitType": " PKTransitTypeAir"}})")
                                       << BoardingPass::Generic;
        // The number 3 is also the value of Train, yet a JSON number must not be taken as an enum
        // value.
        QTest::newRow("number") << QByteArray(R"({"boardingPass": {"transitType": 3}})") << BoardingPass::Generic;
        QTest::newRow("missing") << QByteArray(R"({"boardingPass": {}})") << BoardingPass::Generic;
        QTest::newRow("type object not an object")
            << QByteArray(R"({"boardingPass": "PKTransitTypeAir"})") << BoardingPass::Generic;
        // The key counts only inside the boardingPass object; at the top level it is ignored.
        QTest::newRow("only at the top level")
            << QByteArray(R"({"transitType": "PKTransitTypeAir", "boardingPass": {}})") << BoardingPass::Generic;
    }

    void transitType()
    {
        QFETCH(QByteArray, json);
        QFETCH(BoardingPass::TransitType, expected);
        const std::unique_ptr<Pass> pass(Pass::fromData(passPackage(json)));
        // The cast gives null both for a failed load and for a pass of another class, so one check
        // covers the two.
        const auto *boardingPass = qobject_cast<const BoardingPass *>(pass.get());
        QVERIFY(boardingPass);
        QCOMPARE(boardingPass->transitType(), expected);
    }

    void viaMetaObject()
    {
        const std::unique_ptr<Pass> pass(
            Pass::fromData(passPackage(R"({"boardingPass": {"transitType": "PKTransitTypeTrain"}})")));
        QVERIFY(pass);
        const QVariant value = pass->property("transitType");
        // Pins the number behind Train, which callers that read the property as a plain integer
        // depend on.
        QCOMPARE(value.toInt(), 3);
        const QMetaEnum transitTypes = QMetaEnum::fromType<BoardingPass::TransitType>();
        // Gives the key's name only if the enum is registered with the meta-object system under
        // the same value.
        QCOMPARE(transitTypes.valueToKey(value.toInt()), "Train");
    }

    void constructedDirectly()
    {
        const BoardingPass pass;
        QCOMPARE(pass.type(), Pass::BoardingPass);
        QCOMPARE(pass.transitType(), BoardingPass::Generic);
    }
};

QTEST_GUILESS_MAIN(TestTransitType)
#include "tst_transittype.moc"
