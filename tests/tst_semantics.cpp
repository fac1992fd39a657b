// SPDX-License-Identifier: MIT
#include "testpass.h"

#include <Ticova/pass.h>
#include <Ticova/semantictags.h>

#include <QLocale>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <QTest>

#include <cmath>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// A pass whose semantics hold \a members, with a German catalogue that translates "Front Lawn"
// and "HAM", so that rows show which tags are translated and which are not.
std::unique_ptr<Pass> passWithSemantics(const QByteArray &members)
{
    // Callers pass the members of the top-level semantics without the outer braces. The primary
    // field carries its own semantics, with values that fieldSemantics() can tell from the
    // top-level ones.
    const QByteArray json = "{\"eventTicket\": {\"primaryFields\": [{\"key\": \"act\", \"value\": \"x\", "
                            "\"semantics\": {\"eventName\": \"Front Lawn\", \"airlineCode\": \"HAM\"}}]}, "
                            "\"semantics\": {"
        + members + "}}";
    // "HAM" is in the catalogue on purpose: a code that wrongly went through translation would
    // come back as "Hamburg".
    const QByteArray catalogue = "\"Front Lawn\" = \"Vorderwiese\";\n\"HAM\" = \"Hamburg\";\n";
    return std::unique_ptr<Pass>(
        Pass::fromData(passPackage(json, {TestZip::file(u"de.lproj/pass.strings"_s, catalogue)})));
}

// Reads a tag through the property of the same name, so data rows can name tags as text. An
// unknown name gives an invalid QVariant, which then fails the type comparison in typedValues().
QVariant read(const SemanticTags &tags, const char *name)
{
    const QMetaObject &meta = SemanticTags::staticMetaObject;
    const int index = meta.indexOfProperty(name);
    return index < 0 ? QVariant() : meta.property(index).readOnGadget(&tags);
}

// Whether \a value is what a property of its type reads when its tag is missing.
bool readsAsAbsent(const QVariant &value)
{
    // Built-in types have constant ids and fit a switch. The library's own types get their ids at
    // run time, so they are compared by QMetaType below.
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::Int:
    case QMetaType::Double:
        return value.toDouble() == 0;
    case QMetaType::QStringList:
        return value.toStringList().isEmpty();
    default:
        break;
    }
    // A missing location has NaN coordinates. NaN is unequal even to itself, so it takes
    // std::isnan() to detect it.
    if (value.metaType() == QMetaType::fromType<Location>())
        return std::isnan(value.value<Location>().latitude());
    if (value.metaType() == QMetaType::fromType<PersonName>())
        return value.value<PersonName>().fullName().isEmpty();
    // Both parts must be missing; an amount without a currency, or a currency without an amount,
    // counts as present.
    if (value.metaType() == QMetaType::fromType<CurrencyAmount>())
        return !value.value<CurrencyAmount>().hasAmount() && value.value<CurrencyAmount>().currencyCode().isEmpty();
    if (value.metaType() == QMetaType::fromType<EventDateInfo>())
        return !value.value<EventDateInfo>().date().isValid() && value.value<EventDateInfo>().timeZone().isEmpty();
    // Catches the remaining list types, such as the seats, without naming each element type.
    if (value.canConvert<QSequentialIterable>())
        return value.value<QSequentialIterable>().size() == 0;
    // A type not handled above counts as present, so adding a property of a new type makes
    // wrongTypes() fail until a case is added here.
    return false;
}

}

class TestSemantics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Selects the de.lproj catalogue that passWithSemantics() packs; the "Vorderwiese" and
    // "Hamburg" expectations depend on it.
    void initTestCase() { QLocale::setDefault(QLocale(u"de_DE"_s)); }

    // Each row holds a property name, the raw JSON for its tag and the expected value. The type
    // inside the QVariant matters too, since typedValues() compares it with the property's type.
    void typedValues_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("text, translated") << "admissionLevel"_ba
                                          << "\"Front Lawn\""_ba << QVariant(u"Vorderwiese"_s);
        QTest::newRow("city name, translated") << "departureCityName"_ba
                                               << "\"HAM\""_ba << QVariant(u"Hamburg"_s);
        QTest::newRow("airport code, not translated") << "departureAirportCode"_ba
                                                      << "\"HAM\""_ba << QVariant(u"HAM"_s);
        QTest::newRow("zone name") << "destinationLocationTimeZone"_ba
                                   << "\"Atlantic/Reykjavik\""_ba << QVariant(u"Atlantic/Reykjavik"_s);
        // The offset +02:00 is 2 * 3600 = 7200 seconds.
        QTest::newRow("date keeps its offset")
            << "eventStartDate"_ba
            << "\"2027-07-09T20:00:00+02:00\""_ba
            << QVariant(QDateTime(QDate(2027, 7, 9), QTime(20, 0), Qt::OffsetFromUTC, 7200));
        QTest::newRow("flag") << "tailgatingAllowed"_ba
                              << "true"_ba << QVariant(true);
        QTest::newRow("whole number") << "flightNumber"_ba
                                      << "731"_ba << QVariant(731);
        // 73.5 is neither rounded nor cut to 73; a number that isn't whole reads as 0, like a
        // missing one.
        QTest::newRow("fractional flight number is none") << "flightNumber"_ba
                                                          << "73.5"_ba << QVariant(0);
        QTest::newRow("seconds") << "duration"_ba
                                 << "5400.5"_ba << QVariant(5400.5);
        // The 3 and the null are skipped and the texts around them kept, so four entries yield two
        // names.
        QTest::newRow("names, translated, non-texts left out")
            << "performerNames"_ba
            << "[\"Front Lawn\", \"Mara\", 3, null]"_ba << QVariant(QStringList{u"Vorderwiese"_s, u"Mara"_s});
        QTest::newRow("identifiers, not translated") << "artistIDs"_ba
                                                     << "[\"HAM\", 42]"_ba << QVariant(QStringList{u"HAM"_s});
        // The boarding pass's passenger and security tags: codes, never translated.
        for (const char *tag : {"passengerCapabilities", "passengerEligibleSecurityPrograms",
                                "departureLocationSecurityPrograms", "destinationLocationSecurityPrograms",
                                "passengerServiceSSRs", "passengerInformationSSRs", "passengerAirlineSSRs"}) {
            QTest::addRow("%s, not translated", tag)
                << QByteArray(tag) << "[\"HAM\", \"WCHR\", 7]"_ba << QVariant(QStringList{u"HAM"_s, u"WCHR"_s});
            // A bare text is not wrapped into a list of one; the property reads as an empty list.
            QTest::addRow("%s as a text", tag) << QByteArray(tag) << "\"WCHR\""_ba << QVariant(QStringList{});
        }
    }

    void typedValues()
    {
        QFETCH(QByteArray, tag);
        QFETCH(QByteArray, json);
        QFETCH(QVariant, expected);
        // Builds one member, for example "flightNumber": 731, with the JSON value left unquoted so
        // that each row controls its type.
        const auto pass = passWithSemantics('"' + tag + "\": " + json);
        QVERIFY(pass);
        const QVariant value = read(SemanticTags::of(pass.get()), tag.constData());
        // Compared first because QVariant equality converts between numeric types: an int 731
        // would equal a double 731.0.
        QCOMPARE(value.metaType(), expected.metaType());
        QCOMPARE(value, expected);
        // QDateTime equality compares instants, so 20:00+02:00 equals 18:00 UTC. The offset needs
        // its own check.
        if (value.typeId() == QMetaType::QDateTime)
            QCOMPARE(value.toDateTime().offsetFromUtc(), expected.toDateTime().offsetFromUtc());
    }

    void nestedValues()
    {
        // One pass carries all the structured tags, with two deliberate misfits: the 7 among the
        // seats and the numeric nickname.
        const auto pass = passWithSemantics(
            "\"seats\": [{\"seatSection\": \"Front Lawn\", \"seatRow\": \"4\", \"seatNumber\": \"12\", "
            "\"seatIdentifier\": \"HAM\", \"seatType\": \"Window\", \"seatDescription\": \"By the lake\", "
            "\"seatAisle\": \"2\", \"seatLevel\": \"1\", \"seatSectionColor\": \"rgb(255, 111, 89)\"}, 7], "
            "\"passengerName\": {\"namePrefix\": \"Dr.\", \"givenName\": \"Mara\", \"familyName\": \"Lindqvist\", "
            "\"nickname\": 5, \"phoneticRepresentation\": {\"givenName\": \"Mara\", \"familyName\": \"Linkvist\"}}, "
            "\"totalPrice\": {\"amount\": \"64.50\", \"currencyCode\": \"EUR\"}, "
            "\"balance\": {\"amount\": 12, \"currencyCode\": \"SEK\"}, "
            "\"wifiAccess\": [{\"ssid\": \"Seelicht\", \"password\": \"lanterns\"}], "
            "\"eventStartDateInfo\": {\"date\": \"2027-07-09T20:00:00+02:00\", \"timeZone\": \"Europe/Berlin\", "
            "\"isUnannounced\": true, \"undetermined\": true}, "
            "\"venueLocation\": {\"latitude\": 47.66, \"longitude\": 9.17}");
        const SemanticTags tags = SemanticTags::of(pass.get());

        // The 7 is dropped here, unlike in Pass::seats(), where an entry that isn't an object
        // stays as an empty seat.
        QCOMPARE(tags.seats().size(), 1);
        const SemanticSeat seat = tags.seats().constFirst();
        // The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments. The section is translated, while the identifier stays "HAM" although the
        // catalogue has an entry for it.
        QCOMPARE(
            (QStringList{seat.seatSection(), seat.seatRow(), seat.seatNumber(), seat.seatIdentifier(), seat.seatType(),
                         seat.seatDescription(), seat.seatAisle(), seat.seatLevel()}),
            (QStringList{u"Vorderwiese"_s, u"4"_s, u"12"_s, u"HAM"_s, u"Window"_s, u"By the lake"_s, u"2"_s, u"1"_s}));
        QCOMPARE(seat.seatSectionColor(), QColor(255, 111, 89));
        // Row "4" and number "12" are joined without a separator.
        QCOMPARE(seat.asAirplaneSeat(), u"412"_s);

        QCOMPARE(tags.passengerName().fullName(), u"Dr. Mara Lindqvist"_s);
        QCOMPARE(tags.passengerName().nickname(), QString());
        QCOMPARE(tags.passengerName().phoneticRepresentation().fullName(), u"Mara Linkvist"_s);
        // The amount is given as the text "64.50" here and as the JSON number 12 in the balance
        // below; both forms are accepted.
        QCOMPARE(tags.totalPrice().amount(), 64.5);
        QCOMPARE(tags.totalPrice().currencyCode(), u"EUR"_s);
        QCOMPARE(tags.balance().amount(), 12.0);
        QCOMPARE(tags.wifiAccess().size(), 1);
        QCOMPARE(tags.wifiAccess().constFirst().password(), u"lanterns"_s);
        const EventDateInfo start = tags.eventStartDateInfo();
        // 20:00 at +02:00 is 18:00 UTC. The comparison is by instant, so it doesn't check which
        // offset the date carries.
        QCOMPARE(start.date(), QDateTime(QDate(2027, 7, 9), QTime(18, 0), Qt::UTC));
        QVERIFY(start.isUnannounced());
        // The JSON key is "undetermined", without the "is" that "isUnannounced" has.
        QVERIFY(start.isUndetermined());
        QVERIFY(!start.isAllDay());
        QCOMPARE(tags.venueLocation().latitude(), 47.66);
    }

    // Every property, for each JSON type that is wrong for it, reads as absent.
    void wrongTypes_data()
    {
        // Each row's value is given to every property at once. Changing "42", "true" or the quoted
        // text here affects the exemptions in wrongTypes(), which match on this very JSON.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("number") << "42"_ba;
        QTest::newRow("boolean") << "true"_ba;
        QTest::newRow("null") << "null"_ba;
        QTest::newRow("array of numbers") << "[7, 8]"_ba;
        QTest::newRow("object") << "{\"x\": 1}"_ba;
        QTest::newRow("text") << "\"soon\""_ba;
    }

    void wrongTypes()
    {
        QFETCH(QByteArray, json);
        const QMetaObject &meta = SemanticTags::staticMetaObject;
        QByteArray members;
        // propertyOffset() skips inherited properties. For "42" the loop builds "a": 42, "b": 42
        // and so on, with the separator also supplying the opening quote of the next name.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            members += (members.isEmpty() ? "\"" : ", \"") + QByteArray(meta.property(i).name()) + "\": " + json;
        const auto pass = passWithSemantics(members);
        QVERIFY(pass);
        const SemanticTags tags = SemanticTags::of(pass.get());
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            const QMetaType type = property.metaType();
            // The JSON type that is right for the property is no row of this test.
            const bool right = (type == QMetaType::fromType<bool>() && json == "true")
                || ((type == QMetaType::fromType<int>() || type == QMetaType::fromType<double>()) && json == "42")
                || (type == QMetaType::fromType<QString>() && json.startsWith('"'))
                || QByteArrayView(property.name()) == "isEmpty";
            // The property name is the failure message, as the row name alone wouldn't show which
            // of them failed.
            if (!right)
                QVERIFY2(readsAsAbsent(property.readOnGadget(&tags)), property.name());
        }
    }

    void fieldSemantics_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("eventName");
        QTest::addColumn<QString>("airlineCode");
        QTest::newRow("field with semantics") << 0 << u"Vorderwiese"_s << u"HAM"_s;
        // Index 1 is the default-constructed field that fieldSemantics() appends, which belongs to
        // no pass.
        QTest::newRow("field without") << 1 << QString() << QString();
    }

    void fieldSemantics()
    {
        QFETCH(int, index);
        QFETCH(QString, eventName);
        QFETCH(QString, airlineCode);
        // The top-level event name differs from the field's, so a mix-up of the two would yield
        // "Top level" where "Vorderwiese" is expected.
        const auto pass = passWithSemantics("\"eventName\": \"Top level\"");
        const QList<Field> fields = pass->primaryFields() + QList<Field>{Field()};
        const SemanticTags tags = SemanticTags::ofField(fields.at(index));
        QCOMPARE(tags.eventName(), eventName);
        QCOMPARE(tags.airlineCode(), airlineCode);
        QCOMPARE(tags.isEmpty(), eventName.isEmpty());
    }

    void rawAndUnknownTags()
    {
        const auto pass = passWithSemantics("\"eventName\": \"Front Lawn\", \"loungeLevel\": {\"floor\": 3}");
        const SemanticTags tags = SemanticTags::of(pass.get());
        // The expected order is both that of the document and alphabetical, so this check doesn't
        // settle which of the two applies.
        QCOMPARE(tags.tagNames(), (QStringList{u"eventName"_s, u"loungeLevel"_s}));
        // raw() bypasses the catalogue: "Front Lawn" stays as written, where eventName() would
        // give "Vorderwiese".
        QCOMPARE(tags.raw(u"eventName"_s).toString(), u"Front Lawn"_s);
        QCOMPARE(tags.raw(u"loungeLevel"_s).toObject().value("floor"_L1).toInt(), 3);
        QVERIFY(tags.raw(u"missing"_s).isUndefined());
        QVERIFY(SemanticTags::of(nullptr).isEmpty());
    }

    void zones_data()
    {
        QTest::addColumn<QString>("dateTag");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QTime>("localTime");
        QTest::newRow("departure in the departure airport's zone")
            << u"originalDepartureDate"_s << u"Europe/Berlin"_s << QTime(9, 40);
        QTest::newRow("boarding too") << u"currentBoardingDate"_s << u"Europe/Berlin"_s << QTime(9, 40);
        QTest::newRow("arrival in the destination's zone")
            << u"originalArrivalDate"_s << u"Atlantic/Reykjavik"_s << QTime(7, 40);
        // In June, New York is at UTC-4, so 07:40 UTC becomes 03:40; Berlin at UTC+2 gives 09:40
        // above.
        QTest::newRow("event dates in the start information's zone")
            << u"venueDoorsOpenDate"_s << u"America/New_York"_s << QTime(3, 40);
        // An empty zone name leaves the time as it was. Reykjavik is at UTC+0 and also shows
        // 07:40, so the check of the zone name is what separates the two rows.
        QTest::newRow("no zone for other tags") << u"eventLiveMessage"_s << QString() << QTime(7, 40);
    }

    void zones()
    {
        QFETCH(QString, dateTag);
        QFETCH(QString, zone);
        QFETCH(QTime, localTime);
        // The pass holds zones but none of the dates: timeZoneOf() goes by the name of the tag and
        // works even if that tag is missing.
        const auto pass = passWithSemantics("\"departureLocationTimeZone\": \"Europe/Berlin\", "
                                            "\"destinationLocationTimeZone\": \"Atlantic/Reykjavik\", "
                                            "\"eventStartDateInfo\": {\"timeZone\": \"America/New_York\"}");
        const SemanticTags tags = SemanticTags::of(pass.get());
        QCOMPARE(tags.timeZoneOf(dateTag), zone);
        const QDateTime instant(QDate(2027, 6, 18), QTime(7, 40), Qt::UTC);
        const QDateTime local = SemanticTags::inTimeZone(instant, zone);
        // The conversion may change the clock time but never the instant, so both are checked.
        QCOMPARE(local, instant);
        QCOMPARE(local.time(), localTime);
    }

    void unknownZoneLeavesTheDate()
    {
        // With a zone that doesn't exist, the date keeps its own clock time and its offset of 7200
        // seconds.
        const QDateTime instant(QDate(2027, 6, 18), QTime(9, 40), Qt::OffsetFromUTC, 7200);
        const QDateTime shown = SemanticTags::inTimeZone(instant, u"Atlantis/Capital"_s);
        QCOMPARE(shown.time(), QTime(9, 40));
        QCOMPARE(shown.offsetFromUtc(), 7200);
    }

    // Like fields, tags read their texts through their pass; codes, dates and numbers stay.
    void outlivingThePass()
    {
        // Declared outside the block so that both outlive the pass, which is destroyed at the
        // closing brace.
        SemanticTags tags;
        SemanticSeat seat;
        {
            const auto pass = passWithSemantics("\"eventName\": \"Front Lawn\", \"airlineCode\": \"LA\", "
                                                "\"flightNumber\": 731, \"seats\": [{\"seatRow\": \"4\"}]");
            tags = SemanticTags::of(pass.get());
            seat = tags.seats().constFirst();
            // Shows that the text was readable while the pass lived, so the empty result after the
            // block is due to the pass being gone.
            QCOMPARE(tags.eventName(), u"Vorderwiese"_s);
        }
        QCOMPARE(tags.eventName(), QString());
        QCOMPARE(seat.seatRow(), QString());
        // The code and the number are still there, so the tags hold their own data and need the
        // pass just for texts that can be translated.
        QCOMPARE(tags.airlineCode(), u"LA"_s);
        QCOMPARE(tags.flightNumber(), 731);
        // A seat taken from the tags after the pass is gone reads as empty too, like the one
        // fetched earlier.
        QVERIFY(tags.seats().constFirst().seatRow().isEmpty());

        // The airline code is used for the check because it survives the loss of the pass;
        // eventName() would be empty in both objects and prove nothing.
        SemanticTags moved = std::move(tags);
        QVERIFY(tags.isEmpty()); // NOLINT(bugprone-use-after-move): moved-from tags read as empty
        QCOMPARE(tags.airlineCode(), QString()); // NOLINT(bugprone-use-after-move)
        QCOMPARE(moved.airlineCode(), u"LA"_s);
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The .moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSemantics)
#include "tst_semantics.moc"
