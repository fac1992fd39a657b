// SPDX-License-Identifier: MIT
#include "testpass.h"

#include <Ticova/relevance.h>

#include <QTest>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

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
    return parts.join(u"; "_s);
}

// Two windows on 1 May 2026: 10:00 to 12:00 and 14:00 to 15:00 UTC.
const QByteArray twoWindows = "\"relevantDates\": [{\"startDate\": \"2026-05-01T16:00:00+02:00\", "
                              "\"endDate\": \"2026-05-01T17:00:00+02:00\"}, "
                              "{\"startDate\": \"2026-05-01T10:00:00Z\", \"endDate\": \"2026-05-01T12:00:00Z\"}]";

}

class TestRelevance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windows_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QString>("expected");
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
        QTest::newRow("top-level relevantDate as fallback")
            << QByteArray("\"relevantDate\": \"2026-05-01T20:00:00+01:00\"")
            << u"2026-05-01T17:00:00Z/2026-05-01T21:00:00Z"_s;
        QTest::newRow("relevantDates win over relevantDate")
            << QByteArray("\"relevantDate\": \"2030-01-01T00:00:00Z\", "
                          "\"relevantDates\": [{\"date\": \"2026-05-01T20:00:00Z\"}]")
            << u"2026-05-01T18:00:00Z/2026-05-01T22:00:00Z"_s;
        QTest::newRow("end before start skipped")
            << QByteArray("\"relevantDates\": [{\"startDate\": \"2026-05-02T00:00:00Z\", "
                          "\"endDate\": \"2026-05-01T00:00:00Z\"}, {\"date\": \"2026-05-03T12:00:00Z\"}]")
            << u"2026-05-03T10:00:00Z/2026-05-03T14:00:00Z"_s;
        QTest::newRow("broken entries skipped, no fallback needed")
            << QByteArray("\"relevantDates\": [{}, 7, \"2026-05-01\", {\"date\": 1777000000}, "
                          "{\"startDate\": \"2026-05-01T10:00:00Z\"}, {\"startDate\": \"yesterday\", "
                          "\"endDate\": \"2026-05-01T10:00:00Z\"}, {\"date\": \"2026-05-03T12:00:00Z\"}]")
            << u"2026-05-03T10:00:00Z/2026-05-03T14:00:00Z"_s;
        QTest::newRow("only broken entries: relevantDate stands in")
            << QByteArray("\"relevantDate\": \"2026-05-01T20:00:00Z\", \"relevantDates\": [{\"date\": true}]")
            << u"2026-05-01T18:00:00Z/2026-05-01T22:00:00Z"_s;
        QTest::newRow("relevantDates not an array")
            << QByteArray("\"relevantDates\": {\"date\": \"2026-05-01T20:00:00Z\"}") << QString();
        QTest::newRow("overlapping and touching windows joined")
            << QByteArray("\"relevantDates\": [{\"startDate\": \"2026-05-01T11:00:00Z\", "
                          "\"endDate\": \"2026-05-01T13:00:00Z\"}, {\"startDate\": \"2026-05-01T10:00:00Z\", "
                          "\"endDate\": \"2026-05-01T12:00:00Z\"}, {\"startDate\": \"2026-05-01T13:00:00Z\", "
                          "\"endDate\": \"2026-05-01T14:00:00Z\"}, {\"startDate\": \"2026-05-01T10:30:00Z\", "
                          "\"endDate\": \"2026-05-01T10:45:00Z\"}]")
            << u"2026-05-01T10:00:00Z/2026-05-01T14:00:00Z"_s;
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

    void relevantAt_data()
    {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<bool>("relevant");
        QTest::addColumn<QDateTime>("next");
        const QDateTime second = at(u"2026-05-01T14:00:00Z"_s);
        QTest::newRow("before all") << at(u"2026-05-01T09:00:00Z"_s) << false << at(u"2026-05-01T10:00:00Z"_s);
        QTest::newRow("at a start") << at(u"2026-05-01T10:00:00Z"_s) << true << second;
        QTest::newRow("inside, other zone") << at(u"2026-05-01T12:30:00+02:00"_s) << true << second;
        QTest::newRow("at an end") << at(u"2026-05-01T12:00:00Z"_s) << true << second;
        QTest::newRow("between") << at(u"2026-05-01T13:00:00Z"_s) << false << second;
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
        const Relevance relevance = Relevance::of(pass.get());
        QCOMPARE(relevance.isRelevantAt(t), relevant);
        QCOMPARE(relevance.nextRelevantAfter(t), next);
    }

    void expired_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<bool>("expired");
        QTest::newRow("no expiration date") << QByteArray("\"voided\": false") << false;
        QTest::newRow("expires later") << QByteArray("\"expirationDate\": \"2026-05-01T12:00:01Z\"") << false;
        QTest::newRow("expires at that instant")
            << QByteArray("\"expirationDate\": \"2026-05-01T14:00:00+02:00\"") << true;
        QTest::newRow("expired before") << QByteArray("\"expirationDate\": \"2026-04-30\"") << true;
        QTest::newRow("voided") << QByteArray("\"voided\": true, \"expirationDate\": \"2030-01-01T00:00:00Z\"")
                                << true;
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

    void outlivesItsPassAndNullIsEmpty()
    {
        Relevance relevance;
        {
            const auto pass = passWith(twoWindows + ", \"voided\": true");
            relevance = Relevance::of(pass.get());
        }
        QCOMPARE(relevance.windows().size(), 2);
        QVERIFY(relevance.isVoided());

        const Relevance none = Relevance::of(nullptr);
        QVERIFY(none.windows().isEmpty());
        QVERIFY(!none.isExpiredAt(QDateTime::currentDateTimeUtc()));
        Relevance moved = std::move(relevance);
        QVERIFY(relevance.windows().isEmpty()); // NOLINT(bugprone-use-after-move): moved-from reads as empty
        QVERIFY(!relevance.isVoided()); // NOLINT(bugprone-use-after-move)
        QCOMPARE(moved.windows().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRelevance)
#include "tst_relevance.moc"
