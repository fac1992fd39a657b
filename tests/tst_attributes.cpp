// SPDX-License-Identifier: MIT
#include "testpass.h"

#include <Ticova/pass.h>

#include <QJsonArray>
#include <QLocale>
#include <QTest>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// A "webServiceURL" member to follow others.
QByteArray service(const char *url)
{
    // Begins with a comma, so some member has to come before it, or the JSON is broken. The
    // address is put in unescaped.
    return QByteArray(", \"webServiceURL\": \"") + url + '"';
}

// The content is in the "key" = "value"; form of a strings file. The folder name de.lproj ties it
// to German, the language initTestCase() sets.
TestZip::Entry germanCatalogue(const QByteArray &content)
{
    return {u"de.lproj/pass.strings"_s, content, TestZip::Deflated, {}, 0, {}};
}

}

// Checks how a pass reads its top-level members. Each test hands passWith() a piece of raw JSON,
// makes sure that a pass came back, and compares what the accessors return. Odd values must never
// stop a pass from loading: they give an empty or default value instead. The _data methods supply
// JSON text and not C++ values, so that a row can also hold a wrong type.
class TestAttributes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before the other tests. Otherwise the locale of the machine would decide whether the
    // German catalogue applies.
    void initTestCase() { QLocale::setDefault(QLocale(u"de_DE"_s)); }

    void texts()
    {
        // Every text key holds the same catalogue key: only the texts meant for the user translate.
        const QByteArray members = R"("description": "Concert", "organizationName": "Concert", )"
                                   R"("logoText": "Concert", "passTypeIdentifier": "Concert", )"
                                   R"("serialNumber": "Concert", "groupingIdentifier": "Concert", )"
                                   R"("authenticationToken": "Concert")";
        const auto pass = passWith(members, {germanCatalogue(R"("Concert" = "Konzert";)")});
        QVERIFY(pass);
        QCOMPARE(pass->description(), u"Konzert"_s);
        QCOMPARE(pass->organizationName(), u"Konzert"_s);
        QCOMPARE(pass->logoText(), u"Konzert"_s);
        // From here on the values are identifiers and a token, which a server or the wallet
        // compares, so a catalogue entry that happens to match must not change them.
        QCOMPARE(pass->passTypeIdentifier(), u"Concert"_s);
        QCOMPARE(pass->serialNumber(), u"Concert"_s);
        QCOMPARE(pass->groupingIdentifier(), u"Concert"_s);
        QCOMPARE(pass->authenticationToken(), u"Concert"_s);
    }

    void defaults_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::newRow("keys missing") << QByteArray();
        // No value is converted: the number 42 does not become the serial "42", 1366815600 is not
        // taken for a timestamp, and a lone string does not become a list of one.
        QTest::newRow("wrong JSON types")
            << QByteArray(R"("description": 1, "organizationName": true, "logoText": [], )"
                          R"("passTypeIdentifier": null, "serialNumber": 42, "groupingIdentifier": {}, )"
                          R"("authenticationToken": 7, "expirationDate": 1366815600, "relevantDate": null, )"
                          R"("preferredStyleSchemes": "posterEventTicket", "webServiceURL": 5, "semantics": [1, 2])");
    }

    void defaults()
    {
        QFETCH(QByteArray, members);
        const auto pass = passWith(members);
        QVERIFY(pass);
        // QString counts null and empty as equal, so these lines do not tell the two apart.
        QCOMPARE(pass->description(), QString());
        QCOMPARE(pass->organizationName(), QString());
        QCOMPARE(pass->logoText(), QString());
        QCOMPARE(pass->passTypeIdentifier(), QString());
        QCOMPARE(pass->serialNumber(), QString());
        QCOMPARE(pass->groupingIdentifier(), QString());
        QCOMPARE(pass->authenticationToken(), QString());
        QVERIFY(!pass->expirationDate().isValid());
        QVERIFY(!pass->relevantDate().isValid());
        QVERIFY(!pass->isVoided());
        QCOMPARE(pass->preferredStyleSchemes(), QStringList());
        QVERIFY(pass->webServiceUrl().isEmpty());
        // Without a web service there is nothing to build the address on, so it is empty too.
        QVERIFY(pass->passUpdateUrl().isEmpty());
        QCOMPARE(pass->semanticTags(), QJsonObject());
    }

    void voided_data()
    {
        // The value is JSON source, so the quotes matter: true is a boolean, "true" a string.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("voided");
        QTest::newRow("boolean true") << QByteArray("true") << true;
        // The string is accepted beside the boolean, but only in exactly this spelling; the rows
        // below differ by case, a trailing blank or type and count as not voided.
        QTest::newRow("string true") << QByteArray(R"("true")") << true;
        QTest::newRow("boolean false") << QByteArray("false") << false;
        QTest::newRow("string True") << QByteArray(R"("True")") << false;
        QTest::newRow("string with blank") << QByteArray(R"("true ")") << false;
        QTest::newRow("string yes") << QByteArray(R"("yes")") << false;
        QTest::newRow("number 1") << QByteArray("1") << false;
    }

    void voided()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, voided);
        const auto pass = passWith(R"("voided": )" + value);
        QVERIFY(pass);
        QCOMPARE(pass->isVoided(), voided);
    }

    void dates_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<Qt::TimeSpec>("timeSpec");
        QTest::addColumn<int>("offset");
        const QDate day(2024, 5, 1);
        // Two hours ahead of UTC are 2 * 3600 = 7200 seconds.
        QTest::newRow("offset ahead") << QByteArray(R"("2024-05-01T18:30:00+02:00")")
                                      << QDateTime(day, QTime(18, 30), Qt::OffsetFromUTC, 7200) << Qt::OffsetFromUTC
                                      << 7200;
        // Five hours behind are -18000 seconds. The time may leave out its seconds, which then are
        // zero.
        QTest::newRow("offset behind, no seconds")
            << QByteArray(R"("2013-04-24T10:00-05:00")")
            << QDateTime(QDate(2013, 4, 24), QTime(10, 0), Qt::OffsetFromUTC, -18000) << Qt::OffsetFromUTC << -18000;
        QTest::newRow("UTC") << QByteArray(R"("2024-05-01T18:30:00Z")") << QDateTime(day, QTime(18, 30), Qt::UTC)
                             << Qt::UTC << 0;
        // QTime holds milliseconds, so of .1234 seconds 123 remain.
        QTest::newRow("fraction") << QByteArray(R"("2024-05-01T18:30:00.1234+02:00")")
                                  << QDateTime(day, QTime(18, 30, 0, 123), Qt::OffsetFromUTC, 7200) << Qt::OffsetFromUTC
                                  << 7200;
        // Without a zone the time is local. The zone of the machine decides the offset, so it is
        // asked for and not written down.
        const QDateTime local(day, QTime(18, 30));
        QTest::newRow("no zone") << QByteArray(R"("2024-05-01T18:30:00")") << local << Qt::LocalTime
                                 << local.offsetFromUtc();
        // startOfDay() gives the first moment of the day, which is not 00:00 where the clocks
        // change at midnight.
        const QDateTime midnight = day.startOfDay();
        QTest::newRow("date alone") << QByteArray(R"("2024-05-01")") << midnight << Qt::LocalTime
                                    << midnight.offsetFromUtc();
        // An invalid expected date makes dates() skip the last two columns, so their values do not
        // matter here or in the next row.
        QTest::newRow("not ISO") << QByteArray(R"("24.04.2013")") << QDateTime() << Qt::LocalTime << 0;
        QTest::newRow("empty") << QByteArray(R"("")") << QDateTime() << Qt::LocalTime << 0;
    }

    // Both dates read alike; the offset must survive, not be converted to local time.
    void dates()
    {
        QFETCH(QByteArray, value);
        QFETCH(QDateTime, expected);
        QFETCH(Qt::TimeSpec, timeSpec);
        QFETCH(int, offset);
        // Puts the same text under both keys, so that one row covers both accessors.
        const auto pass = passWith(R"("expirationDate": )" + value + R"(, "relevantDate": )" + value);
        QVERIFY(pass);
        for (const QDateTime &date : {pass->expirationDate(), pass->relevantDate()}) {
            QCOMPARE(date.isValid(), expected.isValid());
            // An invalid date has no zone or offset worth comparing.
            if (!expected.isValid())
                continue;
            // Two QDateTime values are equal when they mean the same moment: 18:30+02:00 equals
            // 16:30Z. A date converted to another zone would pass this line, so the next two check
            // the zone and offset themselves.
            QCOMPARE(date, expected);
            QCOMPARE(date.timeSpec(), timeSpec);
            QCOMPARE(date.offsetFromUtc(), offset);
        }
    }

    void preferredStyleSchemes_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("strings, in order, duplicates kept")
            << QByteArray(R"(["posterEventTicket", "eventTicket", "eventTicket"])")
            << QStringList{u"posterEventTicket"_s, u"eventTicket"_s, u"eventTicket"_s};
        // The number becomes an empty string and is not dropped, so "b" stays at index 2.
        QTest::newRow("number keeps its place")
            << QByteArray(R"(["a", 2, "b"])") << QStringList{u"a"_s, QString(), u"b"_s};
        QTest::newRow("string, not array") << QByteArray(R"("a")") << QStringList();
    }

    void preferredStyleSchemes()
    {
        QFETCH(QByteArray, value);
        QFETCH(QStringList, expected);
        const auto pass = passWith(R"("preferredStyleSchemes": )" + value);
        QVERIFY(pass);
        QCOMPARE(pass->preferredStyleSchemes(), expected);
    }

    void passUpdateUrl_data()
    {
        // decodedPath is the path as read by people, encoded the whole address as sent. An empty
        // encoded means that no address is expected.
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QString>("decodedPath");
        QTest::addColumn<QString>("encoded");
        // Ends without a comma, since service() brings its own.
        const QByteArray ids = R"("passTypeIdentifier": "pass.demo.ticket", "serialNumber": "A 1")";
        QTest::newRow("blank in serial") << ids + service("https://example.com/passes")
                                         << u"/passes/v1/passes/pass.demo.ticket/A 1"_s
                                         << u"https://example.com/passes/v1/passes/pass.demo.ticket/A%201"_s;
        // The service's path is taken as it stands and "/v1/passes/" is put after it, so
        // "/passes/" gives "/passes//v1".
        QTest::newRow("trailing slash doubles")
            << ids + service("https://example.com/passes/") << u"/passes//v1/passes/pass.demo.ticket/A 1"_s
            << u"https://example.com/passes//v1/passes/pass.demo.ticket/A%201"_s;
        QTest::newRow("empty path") << ids + service("https://example.com") << u"/v1/passes/pass.demo.ticket/A 1"_s
                                    << u"https://example.com/v1/passes/pass.demo.ticket/A%201"_s;
        // The new part goes to the end of the path, before the query and the fragment; appending
        // it to the address as text would put it after "#top".
        QTest::newRow("query, fragment, port and user kept")
            << ids + service("https://me@example.com:8443/ws?v=2#top") << u"/ws/v1/passes/pass.demo.ticket/A 1"_s
            << u"https://me@example.com:8443/ws/v1/passes/pass.demo.ticket/A%201?v=2#top"_s;
        // The %20 is an escape already and must not be escaped again to %2520.
        QTest::newRow("escaped service path")
            << ids + service("https://example.com/my%20service") << u"/my service/v1/passes/pass.demo.ticket/A 1"_s
            << u"https://example.com/my%20service/v1/passes/pass.demo.ticket/A%201"_s;
        // A percent sign in the serial is plain text and becomes %25, so that "%c" is not taken
        // for the start of an escape.
        QTest::newRow("slash and percent in serial")
            << R"("passTypeIdentifier": "p", "serialNumber": "a/b%c")" + service("https://example.com")
            << u"/v1/passes/p/a/b%c"_s << u"https://example.com/v1/passes/p/a/b%25c"_s;
        // Both identifiers are empty, which leaves the two slashes at the end. The null serial is
        // there to give service() a member to follow.
        QTest::newRow("identifiers missing") << R"("serialNumber": null)" + service("https://example.com/ws")
                                             << u"/ws/v1/passes//"_s << u"https://example.com/ws/v1/passes//"_s;
        QTest::newRow("no web service") << ids << QString() << QString();
        QTest::newRow("empty web service") << ids + service("") << QString() << QString();
        QTest::newRow("web service not a string") << ids + R"(, "webServiceURL": 1)" << QString() << QString();
    }

    void passUpdateUrl()
    {
        QFETCH(QByteArray, members);
        QFETCH(QString, decodedPath);
        QFETCH(QString, encoded);
        const auto pass = passWith(members);
        QVERIFY(pass);
        const QUrl url = pass->passUpdateUrl();
        // An empty address is not valid, so this covers the rows without a usable web service as
        // well.
        QCOMPARE(url.isValid(), !encoded.isEmpty());
        QCOMPARE(url.path(QUrl::FullyDecoded), decodedPath);
        QCOMPARE(url.toString(QUrl::FullyEncoded), encoded);
    }

    void webServiceUrlIsTolerant()
    {
        // A bare blank is not allowed in a URL, yet the address is accepted and the blank escaped.
        const auto pass = passWith(R"("serialNumber": "1")" + service("https://example.com/my service"));
        QVERIFY(pass);
        QCOMPARE(pass->webServiceUrl().toString(QUrl::FullyEncoded), u"https://example.com/my%20service"_s);
    }

    void semanticTags()
    {
        // The catalogue would translate "Concert", but the tags are data for programs and must
        // keep the text of the pass. The nested array has to come through as JSON too.
        const auto pass = passWith(R"("semantics": {"eventName": "Concert", "seats": [{"seatRow": "3"}]})",
                                   {germanCatalogue(R"("Concert" = "Konzert";)")});
        QVERIFY(pass);
        const QJsonObject tags = pass->semanticTags();
        QCOMPARE(tags.size(), 2);
        QCOMPARE(tags.value("eventName"_L1).toString(), u"Concert"_s);
        QCOMPARE(tags.value("seats"_L1).toArray().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAttributes)
#include "tst_attributes.moc"
