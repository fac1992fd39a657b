// SPDX-License-Identifier: MIT
// ticova show on passes that keep their meaning in semantic tags: the two newer examples, and
// the packages of that kind among the real ones when they are at hand.
#include "../testzip.h"
#include "toolrun.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A failed run gives an empty object. Lookups in it yield undefined values, so the caller's
// comparisons fail instead of crashing, and corpusSemantics() passes over a package that cannot be
// shown.
QJsonObject showJson(const QString &path)
{
    const ToolRun run = runTicova({u"show"_s, u"--json"_s, path});
    return run.exitCode == 0 ? QJsonDocument::fromJson(run.out).object() : QJsonObject();
}

QString example(const QString &name)
{
    // Adds the suffix itself, so callers give the bare name, such as "poster".
    return QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR) + u'/' + name + u".pkpass"_s;
}

// The semantic tags that show --json reports for each real package that has any.
const QList<QJsonObject> &corpusSemantics()
{
    // The lambda runs once, on the first call, and the result stays for the life of the process.
    // Each package costs a run of the program, and all rows of realPackages() share that one
    // sweep.
    static const QList<QJsonObject> all = [] {
        QList<QJsonObject> found;
        // The folder is found relative to the source directory fixed at compile time. If it does
        // not exist, the listing is empty and so is the result, which makes realPackages() skip.
        const QDir dir(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../../shared/corpus"));
        for (const QString &name : dir.entryList({u"*.pkpass"_s}, QDir::Files)) {
            // A report without this key gives an undefined value, which toObject() turns into an
            // empty object, so the test below covers both missing and empty tags.
            const QJsonObject tags = showJson(dir.filePath(name))[u"semantics"_s].toObject();
            if (!tags.isEmpty())
                found.append(tags);
        }
        return found;
    }();
    return all;
}

}

// The tests read the same pass in both forms of show: the JSON for exact values and types, the
// text for what a person sees. Packages are either shipped examples or small ones written by the
// test itself.
class TestToolSemantics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Departure and boarding in Hamburg's summer time, arrival in Reykjavík's.
    void boardingPassJourney()
    {
        const QJsonObject document = showJson(example(u"semanticflight"_s));
        const QJsonObject tags = document[u"semantics"_s].toObject();
        // The dates are compared as strings so that the offset counts too, not just the instant.
        // Departure at 09:40+02:00 is 07:40 UTC and arrival at 11:05+00:00 is 11:05 UTC, a flight
        // of 3 h 25 min, though the clock times alone suggest 1 h 25 min.
        QCOMPARE(tags[u"originalDepartureDate"_s].toString(), u"2027-06-18T09:40:00+02:00"_s);
        QCOMPARE(tags[u"originalBoardingDate"_s].toString(), u"2027-06-18T09:10:00+02:00"_s);
        QCOMPARE(tags[u"originalArrivalDate"_s].toString(), u"2027-06-18T11:05:00+00:00"_s);
        QCOMPARE(tags[u"departureAirportCode"_s].toString(), u"HAM"_s);
        // toInt() gives 0 for a string, so this also requires the number to be a JSON number.
        QCOMPARE(tags[u"flightNumber"_s].toInt(), 731);
        QCOMPARE(tags[u"passengerName"_s][u"fullName"_s].toString(), u"Jonas Ebner"_s);
        // A missing key or index anywhere in such a chain gives an undefined value and then an
        // empty string, so the comparison fails cleanly.
        QCOMPARE(tags[u"seats"_s][0][u"seatType"_s].toString(), u"Window"_s);
        QCOMPARE(tags[u"departureLocation"_s][u"latitude"_s].toDouble(), 53.6304);
        QCOMPARE(document[u"relevance"_s][u"windows"_s].toArray().size(), 1);
        QCOMPARE(document[u"details"_s][u"links"_s][u"transitProviderEmail"_s].toString(),
                 u"mailto:help@air.lumbra.example.org"_s);
        // Asks for the key to be present and null. A key left out would read as undefined, which
        // is not equal to null.
        QCOMPARE(document[u"details"_s][u"nfc"_s], QJsonValue(QJsonValue::Null));

        const ToolRun text = runTicova({u"show"_s, example(u"semanticflight"_s)});
        QCOMPARE(text.exitCode, 0);
        // The text form shows each time on the clock of its own place: 09:40 for departure and
        // 11:05 for arrival, the same digits as in the JSON.
        QVERIFY2(text.out.contains("originalDepartureDate: Friday, 18 June 2027, 09:40"), text.out.constData());
        QVERIFY(text.out.contains("originalArrivalDate: Friday, 18 June 2027, 11:05"));
        QVERIFY(text.out.contains("passengerName: Jonas Ebner"));
    }

    void posterTicket()
    {
        const QJsonObject document = showJson(example(u"poster"_s));
        const QJsonObject tags = document[u"semantics"_s].toObject();
        QCOMPARE(tags[u"eventName"_s].toString(), u"Nordlys Orchestra – Midsummer Night"_s);
        QCOMPARE(tags[u"eventStartDate"_s].toString(), u"2027-07-09T20:00:00+02:00"_s);
        QCOMPARE(tags[u"seats"_s][0][u"seatSectionColor"_s].toString(), u"#ff6f59"_s);
        QCOMPARE(tags[u"totalPrice"_s][u"amount"_s].toDouble(), 64.0);
        QCOMPARE(tags[u"performerNames"_s].toArray().size(), 2);

        // The single date of 8 July stands for the hours around it, and sorts first.
        const QJsonArray windows = document[u"relevance"_s][u"windows"_s].toArray();
        QCOMPARE(windows.size(), 2);
        // The window opens two hours before the single date: 12:00 becomes a start of 10:00, in
        // the same offset.
        QCOMPARE(windows[0][u"start"_s].toString(), u"2027-07-08T10:00:00+02:00"_s);
        QCOMPARE(windows[1][u"end"_s].toString(), u"2027-07-09T23:30:00+02:00"_s);
        // Beside each window the date the issuer wrote: the single date, and the concert's start
        // inside the evening's span, which also dates the pass.
        QCOMPARE(windows[0][u"date"_s].toString(), u"2027-07-08T12:00:00+02:00"_s);
        QCOMPARE(windows[1][u"date"_s].toString(), u"2027-07-09T20:00:00+02:00"_s);
        // The pass takes its date from the second window, although the other one sorts first, so
        // the order of the windows must not decide it.
        QCOMPARE(document[u"relevance"_s][u"date"_s].toString(), u"2027-07-09T20:00:00+02:00"_s);
        const ToolRun text = runTicova({u"show"_s, example(u"poster"_s)});
        // The text form has to mark the same moment that the JSON gives as the date of the pass.
        QVERIFY2(text.out.contains("(the pass's time: Friday, 9 July 2027, 20:00"), text.out.constData());

        QCOMPARE(document[u"additionalInfoFields"_s][1][u"label"_s].toString(), u"Shuttle"_s);
        // An upcoming event carries its own date, tags and images, kept apart from those of the
        // pass: its venue is checked in its own semantics object, not in the tags above.
        const QJsonObject upcoming = document[u"upcomingPassInformation"_s][0].toObject();
        QCOMPARE(upcoming[u"name"_s].toString(), u"Afterglow: harbour session"_s);
        QCOMPARE(upcoming[u"dateInformation"_s][u"date"_s].toString(), u"2027-07-09T23:15:00+02:00"_s);
        QCOMPARE(upcoming[u"semantics"_s][u"venueName"_s].toString(), u"Hafenbar Seelicht"_s);
        // A SHA-256 digest is 32 bytes, thus 64 hexadecimal digits. Only the length is checked, so
        // a changed example image does not break the test.
        QCOMPARE(upcoming[u"images"_s][0][u"sha256"_s].toString().size(), 64);
        QCOMPARE(document[u"details"_s][u"eventLogoText"_s].toString(), u"Seelicht Open Air"_s);
        QCOMPARE(document[u"details"_s][u"links"_s][u"contactVenuePhoneNumber"_s].toString(), u"tel:+4975315550199"_s);
    }

    // The NFC payload's key and flag sit in its object; a name's phonetic form is written once, and
    // a disabled sharing method reads as such.
    void nfcSharingAndPhoneticName()
    {
        // No shipped example is used here; the pass is written by hand, so that each input value
        // can be compared with what show makes of it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(u"newer.pkpass"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(passPackage("{\"boardingPass\": {}, \"nfc\": {\"message\": \"m\", \"encryptionPublicKey\": \"S0VZ\", "
                               "\"requiresAuthentication\": true}, \"sharing\": {\"method\": \"PKPassSharingMethodDisabled\"}, "
                               "\"semantics\": {\"passengerName\": {\"givenName\": \"Mara\", "
                               "\"phoneticRepresentation\": {\"givenName\": \"MAH-rah\"}}}}"));
        // Closing writes out what QFile still buffers. The program is another process and would
        // otherwise find an incomplete archive.
        file.close();
        const QJsonObject document = showJson(file.fileName());
        const QJsonObject details = document[u"details"_s].toObject();
        // Comparing the whole object also catches a surplus key. The parentheses around the
        // expected value are needed because the preprocessor would split the macro's arguments at
        // the commas inside the braces.
        QCOMPARE(details[u"nfc"_s].toObject(),
                 (QJsonObject{{u"message"_s, u"m"_s}, {u"encryptionPublicKey"_s, u"S0VZ"_s}, {u"requiresAuthentication"_s, true}}));
        QVERIFY(!details.contains(u"nfcEncryptionPublicKey"_s));
        // Compared as a JSON value on purpose: toBool() would turn a missing key into false and
        // the check would pass without it.
        QCOMPARE(details[u"isSharingAllowed"_s], QJsonValue(false));
        const QJsonObject name = document[u"semantics"_s][u"passengerName"_s].toObject();
        QCOMPARE(name[u"phoneticRepresentation"_s][u"givenName"_s].toString(), u"MAH-rah"_s);
        // The phonetic form is itself a name, so a writer that treats both alike could nest it
        // once more. Undefined means that the inner key is not there at all, not even as null.
        QCOMPARE(name[u"phoneticRepresentation"_s][u"phoneticRepresentation"_s], QJsonValue(QJsonValue::Undefined));

        const ToolRun text = runTicova({u"show"_s, file.fileName()});
        QCOMPARE(text.exitCode, 0);
        QVERIFY2(text.out.contains("Sharing: disabled"), text.out.constData());
    }

    // A tag of the wrong JSON type is null, not a made-up 0 or false; an unknown tag is copied.
    void unreadableAndUnknownTags()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(u"odd.pkpass"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Three tags are unreadable in different ways: a number and a flag given as strings, and a
        // date that is a string as it should be but holds no date. "533" is not converted, even
        // though its digits would allow it.
        file.write(passPackage("{\"boardingPass\": {}, \"semantics\": {\"flightNumber\": \"533\", "
                               "\"tailgatingAllowed\": \"yes\", \"eventStartDate\": \"soon\", "
                               "\"gateColour\": [1, 2]}}"));
        file.close();
        const QJsonObject tags = showJson(file.fileName())[u"semantics"_s].toObject();
        // All four tags stay in the report, so an unreadable one can be told from one the pass
        // never had.
        QCOMPARE(tags.size(), 4);
        QCOMPARE(tags[u"flightNumber"_s], QJsonValue(QJsonValue::Null));
        QCOMPARE(tags[u"tailgatingAllowed"_s], QJsonValue(QJsonValue::Null));
        QCOMPARE(tags[u"eventStartDate"_s], QJsonValue(QJsonValue::Null));
        QCOMPARE(tags[u"gateColour"_s], QJsonValue(QJsonArray{1, 2}));

        // In the text form the tag keeps its line too, with a note in place of the value.
        const ToolRun text = runTicova({u"show"_s, file.fileName()});
        QVERIFY2(text.out.contains("flightNumber: (unreadable)"), text.out.constData());
    }

    // Real packages are told apart by what they hold, not by their file names.
    void realPackages_data()
    {
        // Each row is one tag and its value as a string. Tags that are numbers, lists or objects
        // cannot be used here, because realPackages() compares with toString(), which is empty for
        // them.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("expected");
        QTest::newRow("semantic boarding pass, departure in Munich's time")
            << u"originalDepartureDate"_s << u"2025-09-30T16:00:00+02:00"_s;
        QTest::newRow("semantic boarding pass, airline") << u"airlineCode"_s << u"FI"_s;
        QTest::newRow("poster with admission level") << u"admissionLevel"_s << u"VIP Access"_s;
        QTest::newRow("poster with new seats") << u"eventName"_s << u"South Bay Jazz Festival"_s;
        QTest::newRow("poster with upcoming events") << u"venueName"_s << u"The Stadium"_s;
    }

    void realPackages()
    {
        QFETCH(QString, tag);
        QFETCH(QString, expected);
        const QList<QJsonObject> &packages = corpusSemantics();
        // Skipped rather than failed, so the suite can run without the folder. The list is also
        // empty when none of the packages there yields tags.
        if (packages.isEmpty())
            QSKIP("The collection of real packages is not at hand");
        // One matching package is enough, and different rows may be satisfied by different
        // packages. The position in the list plays no part.
        const bool reported = std::any_of(packages.cbegin(), packages.cend(), [&](const QJsonObject &tags) {
            return tags[tag].toString() == expected;
        });
        QVERIFY2(reported, qPrintable(tag + u" = "_s + expected));
    }
};

QTEST_GUILESS_MAIN(TestToolSemantics)
#include "tst_tool_semantics.moc"
