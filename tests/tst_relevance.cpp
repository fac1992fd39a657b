// SPDX-License-Identifier: MIT
#include "testpass.h"

#include <Ticova/relevance.h>

#include <QGeoCoordinate>
#include <QTest>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how Relevance turns the dates, semantic tags, places and beacons of a pass into answers
// about when and where it matters. The data-driven tests wrap JSON members in a pass, build a
// Relevance from it with Relevance::of() and compare the answers with the row. Windows and dates
// are turned into UTC text first, so a failing row shows readable times whatever offset the JSON
// used. Positions are measured northwards from one fixed venue, which makes the distance in a row
// the distance being tested. The last test covers a Relevance that outlives its pass, comes from
// null or is moved from.
QDateTime at(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate);
}

// "start/end" in UTC for each window, joined by "; ", so that a row shows the windows it expects.
QString describe(const QList<RelevanceWindow> &windows)
{
    QStringList parts;
    for (const RelevanceWindow &w : windows)
        parts << w.start().toUTC().toString(Qt::ISODate) + u'/' + w.end().toUTC().toString(Qt::ISODate);
    // No windows give an empty string, which equals the QString() in rows that expect none.
    return parts.join(u"; "_s);
}

// Each window's own date in UTC, "-" where it has none, joined by "; ".
QString describeDates(const QList<RelevanceWindow> &windows)
{
    QStringList parts;
    // The placeholder keeps one entry per window, so a date can be matched to its window by
    // position.
    for (const RelevanceWindow &w : windows)
        parts << (w.date().isValid() ? w.date().toUTC().toString(Qt::ISODate) : u"-"_s);
    return parts.join(u"; "_s);
}

//! A pass of the given style ("boardingPass", "eventTicket", "storeCard", ...) with these members.
std::unique_ptr<Pass> passOfStyle(const QByteArray &style, const QByteArray &members)
{
    // The style object stays empty and the members go beside it at the top level: coupon with
    // "maxDistance": 0 becomes {"coupon": {}, "maxDistance": 0}.
    QByteArray json = "{\"" + style + "\": {}";
    // The comma is added just when members follow, because a trailing one would make the JSON
    // invalid.
    if (!members.isEmpty())
        json += ", " + members;
    json += '}';
    return std::unique_ptr<Pass>(Pass::fromData(passPackage(json)));
}

// A venue, a store or a station: Alexanderplatz in Berlin, and points due north of it. A
// thousandth of a degree of latitude is about 111 metres.
constexpr double venueLatitude = 52.5219;
// Kept the same for all points made by north(), so the distance depends on latitude alone.
constexpr double venueLongitude = 13.4132;
QGeoCoordinate north(double metres)
{
    // For 60 metres this adds about 0.00054 degrees. The result is close to the requested distance
    // but not exact, so rows stay well clear of the limits they test.
    return QGeoCoordinate(venueLatitude + metres / 111'250.0, venueLongitude);
}
// The coordinates repeat the two constants above as text and have to change along with them, or
// north() no longer measures from this place. It is a bare member without a comma, ready to be
// joined with others.
const QByteArray venue = "\"locations\": [{\"latitude\": 52.5219, \"longitude\": 13.4132, "
                         "\"relevantText\": \"At the venue\"}]";

// Two windows on 1 May 2026: 10:00 to 12:00 and 14:00 to 15:00 UTC.
const QByteArray twoWindows = "\"relevantDates\": [{\"startDate\": \"2026-05-01T16:00:00+02:00\", "
                              "\"endDate\": \"2026-05-01T17:00:00+02:00\"}, "
                              "{\"startDate\": \"2026-05-01T10:00:00Z\", \"endDate\": \"2026-05-01T12:00:00Z\"}]";

}

// Rows hold JSON text instead of finished passes, so each run parses a pass of its own and nothing
// carries over from one row to the next.
class TestRelevance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A window comes either from a start and an end or from a single date widened by two hours on
    // both sides. Entries that give neither are dropped one by one, without spoiling the rest.
    void windows_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QString>("expected");
        // 18:00 and 23:00 at +02:00 are 16:00 and 21:00 in UTC. A given span is taken as it is,
        // without the two hours.
        QTest::newRow("start and end, with offset")
            << QByteArray("\"relevantDates\": [{\"startDate\": \"2026-05-01T18:00:00+02:00\", "
                          "\"endDate\": \"2026-05-01T23:00:00+02:00\"}]")
            << u"2026-05-01T16:00:00Z/2026-05-01T21:00:00Z"_s;
        QTest::newRow("single date: two hours either side")
            << QByteArray("\"relevantDates\": [{\"date\": \"2026-05-01T20:00:00Z\"}]")
            << u"2026-05-01T18:00:00Z/2026-05-01T22:00:00Z"_s;
        QTest::newRow("relevantDate inside an entry")
            << QByteArray("\"relevantDates\": [{\"relevantDate\": \"2026-05-01T20:00:00Z\"}]")
            << u"2026-05-01T18:00:00Z/2026-05-01T22:00:00Z"_s;
        // 20:00 at +01:00 is 19:00 UTC, and two hours either side give 17:00 to 21:00.
        QTest::newRow("top-level relevantDate as fallback")
            << QByteArray("\"relevantDate\": \"2026-05-01T20:00:00+01:00\"")
            << u"2026-05-01T17:00:00Z/2026-05-01T21:00:00Z"_s;
        // The date in 2030 must leave no trace: the top-level date is not added to the list, it is
        // replaced by it.
        QTest::newRow("relevantDates win over relevantDate")
            << QByteArray("\"relevantDate\": \"2030-01-01T00:00:00Z\", "
                          "\"relevantDates\": [{\"date\": \"2026-05-01T20:00:00Z\"}]")
            << u"2026-05-01T18:00:00Z/2026-05-01T22:00:00Z"_s;
        // A reversed span is dropped as a whole. Its ends are not swapped, and neither of them is
        // used as a single date.
        QTest::newRow("end before start skipped")
            << QByteArray("\"relevantDates\": [{\"startDate\": \"2026-05-02T00:00:00Z\", "
                          "\"endDate\": \"2026-05-01T00:00:00Z\"}, {\"date\": \"2026-05-03T12:00:00Z\"}]")
            << u"2026-05-03T10:00:00Z/2026-05-03T14:00:00Z"_s;
        // In turn: an empty object, a number, a bare string, a numeric date, a start without an
        // end and a start that cannot be parsed. Just the last entry yields a window.
        QTest::newRow("broken entries skipped, no fallback needed")
            << QByteArray("\"relevantDates\": [{}, 7, \"2026-05-01\", {\"date\": 1777000000}, "
                          "{\"startDate\": \"2026-05-01T10:00:00Z\"}, {\"startDate\": \"yesterday\", "
                          "\"endDate\": \"2026-05-01T10:00:00Z\"}, {\"date\": \"2026-05-03T12:00:00Z\"}]")
            << u"2026-05-03T10:00:00Z/2026-05-03T14:00:00Z"_s;
        // What counts for the fallback is whether the list yields a window, not whether it is
        // present.
        QTest::newRow("only broken entries: relevantDate stands in")
            << QByteArray("\"relevantDate\": \"2026-05-01T20:00:00Z\", \"relevantDates\": [{\"date\": true}]")
            << u"2026-05-01T18:00:00Z/2026-05-01T22:00:00Z"_s;
        // An object is not read as a list of one entry, and as there is no top-level date to fall
        // back on, no window results.
        QTest::newRow("relevantDates not an array")
            << QByteArray("\"relevantDates\": {\"date\": \"2026-05-01T20:00:00Z\"}") << QString();
        // Sorted by start, 10:00 to 12:00 swallows 10:30 to 10:45, is extended by 11:00 to 13:00
        // and then by 13:00 to 14:00, which merely touches it. One window from 10:00 to 14:00
        // remains.
        QTest::newRow("overlapping and touching windows joined")
            << QByteArray("\"relevantDates\": [{\"startDate\": \"2026-05-01T11:00:00Z\", "
                          "\"endDate\": \"2026-05-01T13:00:00Z\"}, {\"startDate\": \"2026-05-01T10:00:00Z\", "
                          "\"endDate\": \"2026-05-01T12:00:00Z\"}, {\"startDate\": \"2026-05-01T13:00:00Z\", "
                          "\"endDate\": \"2026-05-01T14:00:00Z\"}, {\"startDate\": \"2026-05-01T10:30:00Z\", "
                          "\"endDate\": \"2026-05-01T10:45:00Z\"}]")
            << u"2026-05-01T10:00:00Z/2026-05-01T14:00:00Z"_s;
        // 13:00 at +06:00 is 07:00 UTC and so comes first, although it is written second and has
        // the later clock time. The windows end at 09:00 and start at 10:00, so the gap keeps them
        // apart.
        QTest::newRow("sorted by instant across zones")
            << QByteArray("\"relevantDates\": [{\"date\": \"2026-05-01T12:00:00Z\"}, "
                          "{\"date\": \"2026-05-01T13:00:00+06:00\"}]")
            << u"2026-05-01T05:00:00Z/2026-05-01T09:00:00Z; 2026-05-01T10:00:00Z/2026-05-01T14:00:00Z"_s;
        QTest::newRow("nothing") << QByteArray() << QString();
    }

    void windows()
    {
        QFETCH(QByteArray, members);
        QFETCH(QString, expected);
        const auto pass = passWith(members);
        QVERIFY(pass);
        QCOMPARE(describe(Relevance::of(pass.get()).windows()), expected);
    }

    // Both ends belong to a window, and the next time is the start of a window strictly later than
    // the moment asked about.
    void relevantAt_data()
    {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<bool>("relevant");
        QTest::addColumn<QDateTime>("next");
        const QDateTime second = at(u"2026-05-01T14:00:00Z"_s);
        QTest::newRow("before all") << at(u"2026-05-01T09:00:00Z"_s) << false << at(u"2026-05-01T10:00:00Z"_s);
        // At exactly 10:00 the window that has just begun is not its own successor, so the next
        // start is 14:00.
        QTest::newRow("at a start") << at(u"2026-05-01T10:00:00Z"_s) << true << second;
        // 12:30 at +02:00 is 10:30 UTC, inside the first window. Read as UTC, it would fall into
        // the gap.
        QTest::newRow("inside, other zone") << at(u"2026-05-01T12:30:00+02:00"_s) << true << second;
        QTest::newRow("at an end") << at(u"2026-05-01T12:00:00Z"_s) << true << second;
        QTest::newRow("between") << at(u"2026-05-01T13:00:00Z"_s) << false << second;
        // An invalid QDateTime stands for no further window, even while the last one is still
        // running.
        QTest::newRow("in the last") << at(u"2026-05-01T14:30:00Z"_s) << true << QDateTime();
        QTest::newRow("after all") << at(u"2026-05-01T16:00:00Z"_s) << false << QDateTime();
        QTest::newRow("invalid time") << QDateTime() << false << QDateTime();
    }

    void relevantAt()
    {
        QFETCH(QDateTime, t);
        QFETCH(bool, relevant);
        QFETCH(QDateTime, next);
        const auto pass = passWith(twoWindows);
        // The JSON lists the later window first, so the right next start depends on the windows
        // having been sorted.
        const Relevance relevance = Relevance::of(pass.get());
        QCOMPARE(relevance.isRelevantAt(t), relevant);
        QCOMPARE(relevance.nextRelevantAfter(t), next);
    }

    // All rows are judged at 12:00 UTC on 1 May 2026, the moment fixed in expired().
    void expired_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<bool>("expired");
        QTest::newRow("no expiration date") << QByteArray("\"voided\": false") << false;
        QTest::newRow("expires later") << QByteArray("\"expirationDate\": \"2026-05-01T12:00:01Z\"") << false;
        // 14:00 at +02:00 is exactly the moment tested. The pass is expired from that instant on,
        // while the row above, one second later, is still good.
        QTest::newRow("expires at that instant")
            << QByteArray("\"expirationDate\": \"2026-05-01T14:00:00+02:00\"") << true;
        // A date without a time is accepted too.
        QTest::newRow("expired before") << QByteArray("\"expirationDate\": \"2026-04-30\"") << true;
        // Voided overrules the date, which lies years ahead here.
        QTest::newRow("voided") << QByteArray("\"voided\": true, \"expirationDate\": \"2030-01-01T00:00:00Z\"") << true;
        // The text "true" counts like the boolean, whereas a date of the wrong type, as in the
        // next row, is ignored. A zero read as a timestamp would have made that pass long expired.
        QTest::newRow("voided as text") << QByteArray("\"voided\": \"true\"") << true;
        QTest::newRow("expiration of the wrong type") << QByteArray("\"expirationDate\": 0") << false;
    }

    void expired()
    {
        QFETCH(QByteArray, members);
        QFETCH(bool, expired);
        const auto pass = passWith(members);
        QCOMPARE(Relevance::of(pass.get()).isExpiredAt(at(u"2026-05-01T12:00:00Z"_s)), expired);
    }

    // The date the issuer wrote stays beside the window made around it, and a pass without
    // relevant dates is dated by its semantic tags.
    void datesOfTheIssuer_data()
    {
        // windowDates has one entry per window, while date belongs to the pass as a whole.
        // fromSemantics tells whether the windows themselves were made from semantic tags, not
        // whether a tag merely supplied a date.
        QTest::addColumn<QByteArray>("style");
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("windowDates");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("fromSemantics");
        QTest::newRow("cinema at 19:30: window from 17:30, date 19:30")
            << QByteArray("eventTicket") << QByteArray("\"relevantDate\": \"2026-05-01T21:30:00+02:00\"")
            << u"2026-05-01T17:30:00Z/2026-05-01T21:30:00Z"_s << u"2026-05-01T19:30:00Z"_s << u"2026-05-01T19:30:00Z"_s
            << false;
        // The entries are written in reverse, so the first date means the earliest after sorting,
        // 1 May and not 8 May.
        QTest::newRow("single dates keep theirs, the pass takes the first")
            << QByteArray("generic")
            << QByteArray("\"relevantDates\": [{\"date\": \"2026-05-08T20:00:00Z\"}, "
                          "{\"relevantDate\": \"2026-05-01T20:00:00Z\"}]")
            << u"2026-05-01T18:00:00Z/2026-05-01T22:00:00Z; 2026-05-08T18:00:00Z/2026-05-08T22:00:00Z"_s
            << u"2026-05-01T20:00:00Z; 2026-05-08T20:00:00Z"_s << u"2026-05-01T20:00:00Z"_s << false;
        // 21:00 widens to 19:00 to 23:00 and overlaps the span that ends at 19:30. The joined
        // window starts with the span, which has no date, and still keeps 21:00 from the other
        // part.
        QTest::newRow("joined windows keep the first date")
            << QByteArray("generic")
            << QByteArray("\"relevantDates\": [{\"date\": \"2026-05-01T21:00:00Z\"}, "
                          "{\"startDate\": \"2026-05-01T17:00:00Z\", \"endDate\": \"2026-05-01T19:30:00Z\"}]")
            << u"2026-05-01T17:00:00Z/2026-05-01T23:00:00Z"_s << u"2026-05-01T21:00:00Z"_s << u"2026-05-01T21:00:00Z"_s
            << false;
        QTest::newRow("a span has no date; the pass is dated by its start")
            << QByteArray("generic")
            << QByteArray("\"relevantDates\": [{\"startDate\": \"2026-05-01T18:00:00Z\", "
                          "\"endDate\": \"2026-05-01T23:00:00Z\"}]")
            << u"2026-05-01T18:00:00Z/2026-05-01T23:00:00Z"_s << u"-"_s << u"2026-05-01T18:00:00Z"_s << false;
        // The event start lies within the May span and becomes its date, while the April span has
        // none. The pass then takes that date over the earlier start in April. The spans were
        // given explicitly, so fromSemantics stays false.
        QTest::newRow("spans dated by the event's start inside them")
            << QByteArray("eventTicket")
            << QByteArray("\"relevantDates\": [{\"startDate\": \"2026-05-01T17:00:00Z\", "
                          "\"endDate\": \"2026-05-01T23:00:00Z\"}, {\"startDate\": \"2026-04-01T17:00:00Z\", "
                          "\"endDate\": \"2026-04-01T23:00:00Z\"}], "
                          "\"semantics\": {\"eventStartDate\": \"2026-05-01T19:30:00Z\"}")
            << u"2026-04-01T17:00:00Z/2026-04-01T23:00:00Z; 2026-05-01T17:00:00Z/2026-05-01T23:00:00Z"_s
            << u"-; 2026-05-01T19:30:00Z"_s << u"2026-05-01T19:30:00Z"_s << false;
        // 09:40 at +02:00 is 07:40 UTC, between 06:10 and 11:05.
        QTest::newRow("a span dated by the departure inside it")
            << QByteArray("boardingPass")
            << QByteArray("\"relevantDates\": [{\"startDate\": \"2026-08-03T06:10:00Z\", "
                          "\"endDate\": \"2026-08-03T11:05:00Z\"}], "
                          "\"semantics\": {\"originalDepartureDate\": \"2026-08-03T09:40:00+02:00\"}")
            << u"2026-08-03T06:10:00Z/2026-08-03T11:05:00Z"_s << u"2026-08-03T07:40:00Z"_s << u"2026-08-03T07:40:00Z"_s
            << false;
        // Boarding at 09:00 less two hours gives the start at 07:00, and departure closes the
        // window. The date shown is the departure, not the boarding.
        QTest::newRow("flight: two hours before boarding until departure")
            << QByteArray("boardingPass")
            << QByteArray("\"semantics\": {\"originalBoardingDate\": \"2026-08-03T09:00:00Z\", "
                          "\"originalDepartureDate\": \"2026-08-03T09:40:00Z\"}")
            << u"2026-08-03T07:00:00Z/2026-08-03T09:40:00Z"_s << u"2026-08-03T09:40:00Z"_s << u"2026-08-03T09:40:00Z"_s
            << true;
        // Boarding now at 12:20 +02:00, or 10:20 UTC, moves the start to 08:20, and departure at
        // 11:00 UTC sets the end and the date. The original times have no part in it.
        QTest::newRow("delayed flight: current times win")
            << QByteArray("boardingPass")
            << QByteArray("\"semantics\": {\"originalBoardingDate\": \"2026-08-03T09:00:00Z\", "
                          "\"originalDepartureDate\": \"2026-08-03T09:40:00Z\", "
                          "\"currentBoardingDate\": \"2026-08-03T12:20:00+02:00\", "
                          "\"currentDepartureDate\": \"2026-08-03T13:00:00+02:00\"}")
            << u"2026-08-03T08:20:00Z/2026-08-03T11:00:00Z"_s << u"2026-08-03T11:00:00Z"_s << u"2026-08-03T11:00:00Z"_s
            << true;
        // Without a boarding time the two hours are counted back from departure, 09:40 to 07:40,
        // and the window still closes at departure.
        QTest::newRow("departure alone") << QByteArray(
            "boardingPass") << QByteArray("\"semantics\": {\"originalDepartureDate\": \"2026-08-03T09:40:00Z\"}")
                                         << u"2026-08-03T07:40:00Z/2026-08-03T09:40:00Z"_s << u"2026-08-03T09:40:00Z"_s
                                         << u"2026-08-03T09:40:00Z"_s << true;
        // With no departure to close the window it ends two hours after boarding, at 11:00, and
        // the boarding time serves as the date.
        QTest::newRow("boarding alone") << QByteArray(
            "boardingPass") << QByteArray("\"semantics\": {\"originalBoardingDate\": \"2026-08-03T09:00:00Z\"}")
                                        << u"2026-08-03T07:00:00Z/2026-08-03T11:00:00Z"_s << u"2026-08-03T09:00:00Z"_s
                                        << u"2026-08-03T09:00:00Z"_s << true;
        QTest::newRow("event: two hours before its start until its end")
            << QByteArray("eventTicket")
            << QByteArray("\"semantics\": {\"eventStartDate\": \"2026-05-01T19:30:00Z\", "
                          "\"eventEndDate\": \"2026-05-02T01:00:00Z\"}")
            << u"2026-05-01T17:30:00Z/2026-05-02T01:00:00Z"_s << u"2026-05-01T19:30:00Z"_s << u"2026-05-01T19:30:00Z"_s
            << true;
        // The impossible end is ignored and the start is kept, so 19:30 plus two hours closes the
        // window at 21:30. An explicit reversed span in relevantDates, by contrast, is dropped
        // altogether.
        QTest::newRow("event ending before it starts: two hours after its start")
            << QByteArray("eventTicket")
            << QByteArray("\"semantics\": {\"eventStartDate\": \"2026-05-01T19:30:00Z\", "
                          "\"eventEndDate\": \"2026-05-01T10:00:00Z\"}")
            << u"2026-05-01T17:30:00Z/2026-05-01T21:30:00Z"_s << u"2026-05-01T19:30:00Z"_s << u"2026-05-01T19:30:00Z"_s
            << true;
        QTest::newRow("relevant date wins over semantics")
            << QByteArray("eventTicket")
            << QByteArray("\"relevantDate\": \"2026-05-01T18:00:00Z\", "
                          "\"semantics\": {\"eventStartDate\": \"2026-05-01T19:30:00Z\"}")
            << u"2026-05-01T16:00:00Z/2026-05-01T20:00:00Z"_s << u"2026-05-01T18:00:00Z"_s << u"2026-05-01T18:00:00Z"_s
            << false;
        // A number is not taken as a timestamp, so nothing is left to date the pass by, and
        // windows, dates and the flag all stay empty.
        QTest::newRow("semantics without dates, or dates of the wrong type")
            << QByteArray("eventTicket")
            << QByteArray("\"semantics\": {\"eventName\": \"Gala\", \"eventStartDate\": 1777660200}") << QString()
            << QString() << QString() << false;
    }

    void datesOfTheIssuer()
    {
        QFETCH(QByteArray, style);
        QFETCH(QByteArray, members);
        QFETCH(QString, windows);
        QFETCH(QString, windowDates);
        QFETCH(QString, date);
        QFETCH(bool, fromSemantics);
        // The style matters because boarding passes are dated by boarding and departure, event
        // tickets by the start and end of the event.
        const auto pass = passOfStyle(style, members);
        QVERIFY(pass);
        const Relevance relevance = Relevance::of(pass.get());
        QCOMPARE(describe(relevance.windows()), windows);
        QCOMPARE(describeDates(relevance.windows()), windowDates);
        // An invalid date turns into an empty string, which is how rows without any date state
        // their expectation.
        QCOMPARE(relevance.date().toUTC().toString(Qt::ISODate), date);
        QCOMPARE(relevance.isFromSemantics(), fromSemantics);
    }

    // The radius is the style's default, which maxDistance may shrink and never widen; the pass
    // still tells an explicit 500 from none.
    void maximumDistance_data()
    {
        // The pass and Relevance answer differently: the pass gives an integer with 500 for lack
        // of a usable one, while Relevance gives the radius in effect as a double.
        QTest::addColumn<QByteArray>("style");
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<bool>("hasMaximumDistance");
        QTest::addColumn<int>("passMaximumDistance");
        QTest::addColumn<double>("radius");
        // Boarding passes and event tickets reach 1000 metres. The store card, coupon and generic
        // rows reach 100.
        QTest::newRow("boarding pass, none") << QByteArray("boardingPass") << QByteArray() << false << 500 << 1000.0;
        QTest::newRow("event ticket, none") << QByteArray("eventTicket") << QByteArray() << false << 500 << 1000.0;
        QTest::newRow("store card, none") << QByteArray("storeCard") << QByteArray() << false << 500 << 100.0;
        QTest::newRow("coupon, none") << QByteArray("coupon") << QByteArray() << false << 500 << 100.0;
        // The smaller of 100 and 500 counts, so the explicit value changes nothing, whereas for
        // the event ticket below it halves 1000.
        QTest::newRow("generic, explicit 500 cannot widen")
            << QByteArray("generic") << QByteArray("\"maxDistance\": 500") << true << 500 << 100.0;
        QTest::newRow("event ticket, explicit 500 shrinks")
            << QByteArray("eventTicket") << QByteArray("\"maxDistance\": 500") << true << 500 << 500.0;
        // The pass's integer getter does not round the fraction but reports its default of 500.
        // The radius keeps the exact 40.5, so it cannot be derived from that getter.
        QTest::newRow("store card, 40.5 shrinks")
            << QByteArray("storeCard") << QByteArray("\"maxDistance\": 40.5") << true << 500 << 40.5;
        // The pass passes on the zero as written, but a radius of zero would switch off its
        // places, so the style's 100 metres stay in force.
        QTest::newRow("zero is ignored") << QByteArray("coupon") << QByteArray("\"maxDistance\": 0") << true << 0
                                         << 100.0;
        QTest::newRow("text is no distance")
            << QByteArray("boardingPass") << QByteArray("\"maxDistance\": \"50\"") << false << 500 << 1000.0;
    }

    void maximumDistance()
    {
        QFETCH(QByteArray, style);
        QFETCH(QByteArray, members);
        QFETCH(bool, hasMaximumDistance);
        QFETCH(int, passMaximumDistance);
        QFETCH(double, radius);
        const auto pass = passOfStyle(style, members);
        QVERIFY(pass);
        QCOMPARE(pass->hasMaximumDistance(), hasMaximumDistance);
        QCOMPARE(pass->maximumDistance(), passMaximumDistance);
        QCOMPARE(Relevance::of(pass.get()).maximumDistance(), radius);
    }

    // Whether a pass matters at a place and a moment.
    void relevantNear_data()
    {
        QTest::addColumn<QByteArray>("style");
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QGeoCoordinate>("position");
        QTest::addColumn<bool>("relevant");
        // Noon lies outside the evening window used below, so a positive answer at this time has
        // to come from the place.
        const QDateTime day = at(u"2026-05-01T12:00:00Z"_s);
        // The window around 19:30 runs from 17:30 to 21:30.
        const QByteArray evening = venue + ", \"relevantDate\": \"2026-05-01T19:30:00Z\"";
        // Two hours before boarding until departure make the window 07:00 to 09:40 on 3 August.
        const QByteArray flight = "\"semantics\": {\"originalBoardingDate\": \"2026-08-03T09:00:00Z\", "
                                  "\"originalDepartureDate\": \"2026-08-03T09:40:00Z\"}, "
            + venue;

        QTest::newRow("store card at 60 m") << QByteArray("storeCard") << venue << day << north(60) << true;
        QTest::newRow("store card at 150 m") << QByteArray("storeCard") << venue << day << north(150) << false;
        // A pass without any dates depends on place alone, so a night years later is as good as
        // any other time.
        QTest::newRow("generic at 60 m, anytime")
            << QByteArray("generic") << venue << at(u"2031-01-01T03:00:00Z"_s) << north(60) << true;
        QTest::newRow("event ticket at 900 m") << QByteArray("eventTicket") << venue << day << north(900) << true;
        QTest::newRow("event ticket at 1100 m") << QByteArray("eventTicket") << venue << day << north(1100) << false;
        // The smaller of 1000 and 200 applies, so 900 metres is too far here, though it was near
        // enough for the event ticket above.
        QTest::newRow("boarding pass at 900 m, maxDistance 200")
            << QByteArray("boardingPass") << venue + ", \"maxDistance\": 200" << day << north(900) << false;
        QTest::newRow("boarding pass at 150 m, maxDistance 200")
            << QByteArray("boardingPass") << venue + ", \"maxDistance\": 200" << day << north(150) << true;
        QTest::newRow("coupon at 300 m, maxDistance 5000 cannot widen")
            << QByteArray("coupon") << venue + ", \"maxDistance\": 5000" << day << north(300) << false;
        // The first place is hundreds of kilometres away and the second lacks a latitude. Neither
        // may hide the third, which is 60 metres off.
        QTest::newRow("nearest of several places decides")
            << QByteArray("storeCard")
            << QByteArray("\"locations\": [{\"latitude\": 48.1, \"longitude\": 11.5}, {\"longitude\": 13.4132}, "
                          "{\"latitude\": 52.5219, \"longitude\": 13.4132}]")
            << day << north(60) << true;
        // A latitude written as text is not converted, so the place is left out even for someone
        // standing on the spot.
        QTest::newRow("places without coordinates are nowhere")
            << QByteArray("storeCard")
            << QByteArray("\"locations\": [{\"latitude\": \"52.5219\", \"longitude\": 13.4132}]") << day << north(0)
            << false;
        // An expired or voided pass is not relevant anywhere, not even at zero distance.
        QTest::newRow("expired store card at the store")
            << QByteArray("storeCard") << venue + ", \"expirationDate\": \"2026-04-30T00:00:00Z\"" << day << north(0)
            << false;
        QTest::newRow("voided coupon at the store")
            << QByteArray("coupon") << venue + ", \"voided\": true" << day << north(0) << false;
        // At noon the window is still five and a half hours away. Being at the venue on the same
        // day makes up for that, while a month before, as a row below shows, it does not.
        QTest::newRow("concert: at the venue in the morning")
            << QByteArray("eventTicket") << evening << day << north(0) << true;
        // Inside its window a pass matters wherever the holder is: neither 50 kilometres nor, in
        // the next row, an unknown position changes that.
        QTest::newRow("concert: far away in its window")
            << QByteArray("eventTicket") << evening << at(u"2026-05-01T19:00:00Z"_s) << north(50'000) << true;
        QTest::newRow("concert: no position in its window")
            << QByteArray("eventTicket") << evening << at(u"2026-05-01T19:00:00Z"_s) << QGeoCoordinate() << true;
        QTest::newRow("concert: at the venue a month before")
            << QByteArray("eventTicket") << evening << at(u"2026-04-01T19:00:00Z"_s) << north(0) << false;
        // The window closed at 21:30. Being at the venue helps before a window, but not once the
        // last one is over.
        QTest::newRow("concert: at the venue after it")
            << QByteArray("eventTicket") << evening << at(u"2026-05-01T22:00:00Z"_s) << north(0) << false;
        // Without dates the place is all there is to go by, and an unknown position cannot be near
        // it.
        QTest::newRow("store card without position")
            << QByteArray("storeCard") << venue << day << QGeoCoordinate() << false;
        QTest::newRow("semantic flight: in its window, elsewhere")
            << QByteArray("boardingPass") << flight << at(u"2026-08-03T08:00:00Z"_s) << north(30'000) << true;
        // 18:00 is 13 hours before the window opens, and 800 metres is within the 1000 of a
        // boarding pass. The next row changes the distance alone and the answer becomes false.
        QTest::newRow("semantic flight: at the airport the evening before")
            << QByteArray("boardingPass") << flight << at(u"2026-08-02T18:00:00Z"_s) << north(800) << true;
        QTest::newRow("semantic flight: elsewhere the evening before")
            << QByteArray("boardingPass") << flight << at(u"2026-08-02T18:00:00Z"_s) << north(30'000) << false;
        QTest::newRow("semantic flight: after departure")
            << QByteArray("boardingPass") << flight << at(u"2026-08-03T10:00:00Z"_s) << north(0) << false;
        // The pass has no places at all, so the window made from the tags, 17:30 to 21:30, carries
        // the answer by itself.
        QTest::newRow("semantic event: at its start, elsewhere")
            << QByteArray("eventTicket") << QByteArray("\"semantics\": {\"eventStartDate\": \"2026-05-01T19:30:00Z\"}")
            << at(u"2026-05-01T19:30:00Z"_s) << QGeoCoordinate() << true;
        // Place and style would be enough, as for the store card at 60 metres, but without a valid
        // time the answer is false.
        QTest::newRow("invalid moment") << QByteArray("storeCard") << venue << QDateTime() << north(0) << false;
    }

    void relevantNear()
    {
        QFETCH(QByteArray, style);
        QFETCH(QByteArray, members);
        QFETCH(QDateTime, t);
        QFETCH(QGeoCoordinate, position);
        QFETCH(bool, relevant);
        const auto pass = passOfStyle(style, members);
        QVERIFY(pass);
        QCOMPARE(Relevance::of(pass.get()).isRelevantNear(position, t), relevant);
    }

    void nearestLocation()
    {
        const auto pass
            = passWith("\"locations\": [{\"latitude\": 48.1372, \"longitude\": 11.5756, \"relevantText\": \"Munich\"}, "
                       "{\"relevantText\": \"Nowhere\"}, {\"latitude\": 52.5219, \"longitude\": 13.4132, "
                       "\"relevantText\": \"Berlin\"}]");
        Relevance relevance = Relevance::of(pass.get());
        // The entry that has just a text is left out, so the later lookups cannot return it.
        QCOMPARE(relevance.locations().size(), 2);
        QCOMPARE(relevance.nearestLocation(north(250)).relevantText(), u"Berlin"_s);
        // north() converts with a rounded length per degree, so the measured distance differs
        // slightly from 250, well within the two metres allowed.
        QVERIFY(qAbs(relevance.distanceTo(north(250)) - 250) < 2);
        // The nearest place is returned no matter how far it is, here more than 100 kilometres.
        // Whether it is near enough is left to isNear().
        QCOMPARE(relevance.nearestLocation(QGeoCoordinate(47.0, 11.0)).relevantText(), u"Munich"_s);
        // Berlin is the nearest place at 250 metres, but that is beyond the radius of this pass.
        QVERIFY(!relevance.isNear(north(250)));

        // NaN marks a distance that cannot be told, as zero would mean standing at the place. It
        // needs qIsNaN() because NaN does not equal itself.
        QVERIFY(qIsNaN(relevance.distanceTo(QGeoCoordinate())));
        QVERIFY(relevance.nearestLocation(QGeoCoordinate()).relevantText().isEmpty());
        // The temporary pass lives until the end of the full expression, so its pointer is good
        // for the whole chain of calls.
        QVERIFY(qIsNaN(Relevance::of(passWith(QByteArray()).get()).distanceTo(north(0))));
    }

    void beacons_data()
    {
        QTest::addColumn<QUuid>("uuid");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("matched");
        const QUuid door(u"E2C56DB5-DFFB-48D2-B060-D0F5A71096E0"_s);
        // Upper case here and lower case in the pass: identifiers are compared as values, so the
        // spelling does not matter.
        const QUuid till(u"5A4BCFCE-174E-4BAC-A814-092E77F6B7E5"_s);
        QTest::newRow("same numbers") << door << 1 << 7 << u"Door"_s;
        QTest::newRow("other minor") << door << 1 << 8 << QString();
        QTest::newRow("other major") << door << 2 << 7 << QString();
        // The beacon in the pass names neither major nor minor, so 9 and 99 match as any other
        // numbers would.
        QTest::newRow("no numbers stand for all, lower case") << till << 9 << 99 << u"Till"_s;
        QTest::newRow("unknown beacon") << QUuid(u"00000000-0000-0000-0000-000000000001"_s) << 1 << 7 << QString();
        // Text that is no identifier parses to a null QUuid, so the broken entry in the pass could
        // match a null one. It must not.
        QTest::newRow("null uuid") << QUuid() << 1 << 7 << QString();
    }

    void beacons()
    {
        QFETCH(QUuid, uuid);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, matched);
        const auto pass
            = passWith("\"beacons\": [{\"proximityUUID\": \"E2C56DB5-DFFB-48D2-B060-D0F5A71096E0\", "
                       "\"major\": 1, \"minor\": 7, \"relevantText\": \"Door\"}, "
                       "{\"proximityUUID\": \"not a uuid\", \"relevantText\": \"Broken\"}, "
                       "{\"proximityUUID\": \"5a4bcfce-174e-4bac-a814-092e77f6b7e5\", \"relevantText\": \"Till\"}]");
        // Without a match the returned beacon is an empty one, whose text equals the QString() of
        // the rows that expect nothing.
        QCOMPARE(Relevance::of(pass.get()).matchingBeacon(uuid, major, minor).relevantText(), matched);
    }

    void outlivesItsPassAndNullIsEmpty()
    {
        // Declared outside the inner block so that the pass is destroyed before the first check.
        // What is read afterwards has to be held by the Relevance itself.
        Relevance relevance;
        {
            const auto pass = passWith(twoWindows + ", \"voided\": true, " + venue);
            relevance = Relevance::of(pass.get());
        }
        // Being voided does not empty the windows. It is a separate state, and both are still
        // there after the pass is gone.
        QCOMPARE(relevance.windows().size(), 2);
        QVERIFY(relevance.isVoided());
        // Both windows are spans without a date of their own, so the earliest start dates the
        // pass, although it is written second in the JSON.
        QCOMPARE(relevance.date(), at(u"2026-05-01T10:00:00Z"_s));
        QCOMPARE(relevance.nearestLocation(north(0)).relevantText(), u"At the venue"_s);

        // A null pass behaves like one with nothing in it: no windows, no places, no date and not
        // expired either.
        const Relevance none = Relevance::of(nullptr);
        QVERIFY(none.windows().isEmpty());
        QVERIFY(!none.isExpiredAt(QDateTime::currentDateTimeUtc()));
        QVERIFY(!none.isNear(north(0)));
        QVERIFY(!none.date().isValid());
        // Moving comes last because it empties the source, which the earlier checks still read.
        // The windows must turn up in the target, and the voided flag has to be reset in the
        // source as well.
        Relevance moved = std::move(relevance);
        QVERIFY(relevance.windows().isEmpty()); // NOLINT(bugprone-use-after-move): moved-from reads as empty
        QVERIFY(!relevance.isVoided()); // NOLINT(bugprone-use-after-move)
        QCOMPARE(moved.windows().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRelevance)
#include "tst_relevance.moc"
