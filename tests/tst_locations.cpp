// SPDX-License-Identifier: MIT
#include "testpass.h"

#include <Ticova/pass.h>

#include <QLocale>
#include <QMetaProperty>
#include <QTest>

#include <cmath>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// NaN compares unequal even to itself, so an expected NaN has to be matched with isnan(). Other
// values are compared exactly: the JSON number 48.1 and the C++ literal 48.1 should give the same
// double.
bool sameDouble(double actual, double expected)
{
    return std::isnan(expected) ? std::isnan(actual) : actual == expected;
}

}

// Checks what a pass reports about its places by building one from a few JSON members with
// passWith() and reading the values back. Qt Test calls a slot such as list_data() first and then
// runs list() once for each row it added.
class TestLocations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other slots. relevantTextIsNotTranslated() relies on it: the German
    // catalogue is chosen from the default locale when the pass is loaded.
    void initTestCase() { QLocale::setDefault(QLocale(u"de_DE"_s)); }

    void coordinates_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<double>("expected");
        const double nan = qQNaN();
        QTest::newRow("fraction") << QByteArray("48.1") << 48.1;
        QTest::newRow("integer") << QByteArray("48") << 48.0;
        QTest::newRow("negative") << QByteArray("-33.9") << -33.9;
        // Text is not converted, even where it would parse as a number; NaN marks a coordinate
        // without a usable value.
        QTest::newRow("string holding a number") << QByteArray(R"("48.1")") << nan;
        QTest::newRow("boolean") << QByteArray("true") << nan;
        QTest::newRow("null") << QByteArray("null") << nan;
        QTest::newRow("array") << QByteArray("[48.1]") << nan;
        QTest::newRow("object") << QByteArray(R"({"value": 48.1})") << nan;
    }

    // All three coordinates read alike.
    void coordinates()
    {
        QFETCH(QByteArray, value);
        QFETCH(double, expected);
        // The raw JSON goes into all three members, so the row "boolean" loads {"altitude": true,
        // "latitude": true, "longitude": true}.
        const auto pass = passWith(R"("locations": [{"altitude": )" + value + R"(, "latitude": )" + value
                                   + R"(, "longitude": )" + value + "}]");
        QVERIFY(pass);
        // value(0) gives a default Location if the list is empty, where operator[] would be out of
        // range. The number of entries is the concern of list().
        const Location location = pass->locations().value(0);
        QVERIFY(sameDouble(location.altitude(), expected));
        QVERIFY(sameDouble(location.latitude(), expected));
        QVERIFY(sameDouble(location.longitude(), expected));
    }

    void list_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<int>("count");
        QTest::newRow("missing") << QByteArray() << 0;
        QTest::newRow("object") << QByteArray(R"("locations": {"latitude": 1})") << 0;
        QTest::newRow("string") << QByteArray(R"("locations": "here")") << 0;
        // Places are taken from the top level of the JSON, not from the object of the pass type.
        QTest::newRow("only in the type-specific object")
            << QByteArray(R"("eventTicket": {"locations": [{"latitude": 1}]})") << 0;
        // An element that is no object still takes its place, so 7 becomes entry 0 and the real
        // location stays at index 1.
        QTest::newRow("number kept as empty place") << QByteArray(R"("locations": [7, {"latitude": 48.1}])") << 2;
    }

    void list()
    {
        QFETCH(QByteArray, members);
        QFETCH(int, count);
        const auto pass = passWith(members);
        QVERIFY(pass);
        const QList<Location> locations = pass->locations();
        // QCOMPARE leaves the function on a mismatch, which keeps the indexing below within the
        // list.
        QCOMPARE(locations.size(), count);
        if (count == 2) {
            QVERIFY(std::isnan(locations[0].latitude()));
            QVERIFY(std::isnan(locations[0].longitude()));
            QCOMPARE(locations[0].relevantText(), QString());
            QCOMPARE(locations[1].latitude(), 48.1);
            // A missing altitude is NaN rather than 0, which would be a real height.
            QVERIFY(std::isnan(locations[1].altitude()));
        }
    }

    void relevantTextIsNotTranslated()
    {
        const auto pass
            = passWith(R"("locations": [{"relevantText": "Entrance"}, {"relevantText": 5}])",
                       {
                           {u"de.lproj/pass.strings"_s, R"("Entrance" = "Eingang";)", TestZip::Deflated, {}, 0, {}}
        });
        QVERIFY(pass);
        // Proves that the catalogue is in use and would translate this text; without it, the
        // untranslated result below would show nothing.
        QCOMPARE(pass->lookupMessage(u"Entrance"_s), u"Eingang"_s);
        const QList<Location> locations = pass->locations();
        QCOMPARE(locations.size(), 2);
        QCOMPARE(locations[0].relevantText(), u"Entrance"_s);
        QCOMPARE(locations[1].relevantText(), QString());
    }

    void outlivesPass()
    {
        auto pass = passWith(R"("locations": [{"latitude": 52.5, "longitude": 13.4, "relevantText": "Gate"}])");
        QVERIFY(pass);
        const QList<Location> locations = pass->locations();
        // Destroys the pass while the list lives on, so the values below must come from the
        // locations themselves.
        pass.reset();
        QCOMPARE(locations.size(), 1);
        QCOMPARE(locations[0].latitude(), 52.5);
        QCOMPARE(locations[0].longitude(), 13.4);
        QCOMPARE(locations[0].relevantText(), u"Gate"_s);
    }

    void defaultConstructed()
    {
        const Location location;
        QVERIFY(std::isnan(location.altitude()));
        QVERIFY(std::isnan(location.latitude()));
        QVERIFY(std::isnan(location.longitude()));
        QCOMPARE(location.relevantText(), QString());
        const QMetaObject &meta = Location::staticMetaObject;
        // Reads the value by property name through the meta-object, which has to agree with the
        // direct getter.
        const QVariant latitude = meta.property(meta.indexOfProperty("latitude")).readOnGadget(&location);
        QVERIFY(std::isnan(latitude.toDouble()));
    }

    void maximumDistance_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<int>("expected");
        QTest::newRow("whole number") << QByteArray(R"("maxDistance": 100)") << 100;
        // A negative distance is passed on as it is, neither clamped nor replaced by the default.
        QTest::newRow("negative") << QByteArray(R"("maxDistance": -5)") << -5;
        // 500 is the result when no usable distance is given; the rows below fall back to it too.
        QTest::newRow("missing") << QByteArray() << 500;
        // A fraction is refused as a whole, not cut down to 12.
        QTest::newRow("fraction") << QByteArray(R"("maxDistance": 12.5)") << 500;
        // 3000000000 is above 2147483647, the largest 32-bit int, and gives the default instead of
        // wrapping round.
        QTest::newRow("beyond int") << QByteArray(R"("maxDistance": 3000000000)") << 500;
        QTest::newRow("string") << QByteArray(R"("maxDistance": "100")") << 500;
    }

    void maximumDistance()
    {
        QFETCH(QByteArray, members);
        QFETCH(int, expected);
        const auto pass = passWith(members);
        QVERIFY(pass);
        QCOMPARE(pass->maximumDistance(), expected);
    }
};

QTEST_GUILESS_MAIN(TestLocations)
#include "tst_locations.moc"
