// SPDX-License-Identifier: MIT
#include "testzip.h"

#include <Ticova/pass.h>

#include <QLocale>
#include <QTest>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// An event ticket whose semantics hold the given seat array.
std::unique_ptr<Pass> passWithSeats(const QByteArray &seats)
{
    // The seat text is spliced in as raw JSON, so callers must supply the whole array with its
    // brackets: texts() wraps one object in '[' and ']', while list() passes a ready array.
    const QByteArray json = R"({"eventTicket": {}, "semantics": {"seats": )" + seats + "}}";
    // Raw strings would keep a backslash-n as two characters, so the line breaks come from
    // ordinary literals between them. The German texts match the de_DE default locale that
    // initTestCase() sets.
    const QByteArray catalogue = R"("Upper Deck" = "Oberdeck";)"
                                 "\n"
                                 R"("Front" = "Vorne";)"
                                 "\n"
                                 R"("Aisle" = "Gang";)";
    return std::unique_ptr<Pass>(
        Pass::fromData(passPackage(json,
                                   {
                                       {u"de.lproj/pass.strings"_s, catalogue, TestZip::Deflated, {}, 0, {}}
    })));
}

// Section, row, number, aisle, level.
QStringList texts(const Seat &seat)
{
    // The order of these five must match presence() and the "expected" lists in texts_data(),
    // which are compared by position.
    return {seat.seatSection(), seat.seatRow(), seat.seatNumber(), seat.seatAisle(), seat.seatLevel()};
}

QList<bool> presence(const Seat &seat)
{
    return {seat.hasSeatSection(), seat.hasSeatRow(), seat.hasSeatNumber(), seat.hasSeatAisle(), seat.hasSeatLevel()};
}

// A failing QCOMPARE returns from this helper and not from its caller, so the calling test carries
// on after the failure is recorded.
void verifyEmpty(const Seat &seat)
{
    // QStringList(5) holds five null strings. QString treats null and empty as equal, so this
    // doesn't tell the two apart.
    QCOMPARE(texts(seat), QStringList(5));
    QCOMPARE(presence(seat), QList<bool>(5, false));
    QCOMPARE(seat.asAirplaneSeat(), QString());
}

}

class TestSeats : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the test functions, so each pass is read with German as the default
    // language.
    void initTestCase() { QLocale::setDefault(QLocale(u"de_DE"_s)); }

    void texts_data()
    {
        QTest::addColumn<QByteArray>("seat");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("airplane");
        QTest::newRow("row and number") << QByteArray(R"({"seatRow": "23", "seatNumber": "C"})")
                                        << QStringList{{}, u"23"_s, u"C"_s, {}, {}} << u"23C"_s;
        // A JSON number is not taken as text: the 12 is dropped and the airplane form shrinks to
        // the row, "23".
        QTest::newRow("number as JSON number")
            << QByteArray(R"({"seatRow": "23", "seatNumber": 12})") << QStringList{{}, u"23"_s, {}, {}, {}} << u"23"_s;
        QTest::newRow("number alone") << QByteArray(R"({"seatNumber": "C", "seatSection": "B"})")
                                      << QStringList{u"B"_s, {}, u"C"_s, {}, {}} << u"C"_s;
        // Covers four ways to be absent: an empty string, null, a value of the wrong type, and a
        // key that isn't there (seatNumber).
        QTest::newRow("empty strings are absent")
            << QByteArray(R"({"seatSection": "", "seatRow": "", "seatAisle": null, "seatLevel": []})") << QStringList(5)
            << QString();
        // "7" has no catalogue entry and comes back unchanged. The airplane form joins the
        // translated row to it: "Vorne" + "7" gives "Vorne7".
        QTest::newRow("translated") << QByteArray(
            R"({"seatSection": "Upper Deck", "seatRow": "Front", "seatNumber": "7", )"
            R"("seatAisle": "Aisle", "seatLevel": "Upper Deck"})")
                                    << QStringList{u"Oberdeck"_s, u"Vorne"_s, u"7"_s, u"Gang"_s, u"Oberdeck"_s}
                                    << u"Vorne7"_s;
    }

    void texts()
    {
        QFETCH(QByteArray, seat);
        QFETCH(QStringList, expected);
        QFETCH(QString, airplane);
        const auto pass = passWithSeats('[' + seat + ']');
        QVERIFY(pass);
        const QList<Seat> seats = pass->seats();
        QCOMPARE(seats.size(), 1);
        // The leading :: is needed because the slot texts() hides the free function of the same
        // name inside the class.
        QCOMPARE(::texts(seats[0]), expected);
        // The expected flags follow from the texts: {"", "23", "C", "", ""} gives false, true,
        // true, false, false.
        QList<bool> present;
        for (const QString &text : expected)
            present.append(!text.isEmpty());
        QCOMPARE(presence(seats[0]), present);
        QCOMPARE(seats[0].asAirplaneSeat(), airplane);
    }

    void list()
    {
        // The 42 is not an object, yet it keeps its place as an empty seat, so the third entry is
        // still found at index 2.
        const auto pass = passWithSeats(R"([{"seatNumber": "1"}, 42, {"seatNumber": "3"}])");
        QVERIFY(pass);
        const QList<Seat> seats = pass->seats();
        QCOMPARE(seats.size(), 3);
        QCOMPARE(seats[0].seatNumber(), u"1"_s);
        verifyEmpty(seats[1]);
        QCOMPARE(seats[2].seatNumber(), u"3"_s);
    }

    void noSeats_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no semantics") << QByteArray(R"({"eventTicket": {}})");
        QTest::newRow("semantics not an object") << QByteArray(R"({"eventTicket": {}, "semantics": [[{}]]})");
        QTest::newRow("no seats") << QByteArray(R"({"eventTicket": {}, "semantics": {"eventName": "x"}})");
        QTest::newRow("seats not an array")
            << QByteArray(R"({"eventTicket": {}, "semantics": {"seats": {"seatRow": "1"}}})");
        // Seats under the ticket's own semantics, or at the top level beside it, don't count;
        // passWithSeats() shows the place that does, the top-level semantics.
        QTest::newRow("seats outside semantics")
            << QByteArray(R"({"eventTicket": {"semantics": {"seats": [{}]}}, "seats": [{}]})");
    }

    void noSeats()
    {
        QFETCH(QByteArray, json);
        const std::unique_ptr<Pass> pass(Pass::fromData(passPackage(json)));
        QVERIFY(pass);
        QCOMPARE(pass->seats().size(), 0);
    }

    void withoutPass()
    {
        verifyEmpty(Seat());
        // The second seat has a row in its data but no pass, and still reads as empty throughout.
        verifyEmpty(Seat(
            QJsonObject{
                {u"seatRow"_s, u"23"_s}
        },
            nullptr));
    }

    // A moved-from seat has no data left; reading it must not crash.
    void copyAndMove()
    {
        const auto pass = passWithSeats(R"([{"seatRow": "Front", "seatNumber": "C"}])");
        QVERIFY(pass);
        // value(0) yields a default seat if the list is empty, so a parsing failure shows up as a
        // failed comparison and not as an out-of-range access.
        Seat seat = pass->seats().value(0);
        Seat copy;
        // The copy is made before the move, to show that emptying the source leaves it untouched.
        copy = seat;
        Seat moved(std::move(seat));
        QCOMPARE(moved.asAirplaneSeat(), u"VorneC"_s);
        QCOMPARE(copy.asAirplaneSeat(), u"VorneC"_s);
        verifyEmpty(seat); // NOLINT(bugprone-use-after-move)

        Seat assigned;
        assigned = std::move(moved);
        QCOMPARE(assigned.seatRow(), u"Vorne"_s);
        verifyEmpty(moved); // NOLINT(bugprone-use-after-move)
        // Assigning to a moved-from seat makes it usable again.
        seat = copy;
        QCOMPARE(seat.seatNumber(), u"C"_s);
    }
};

QTEST_GUILESS_MAIN(TestSeats)
#include "tst_seats.moc"
