// SPDX-License-Identifier: MIT
#include "semantictags.h"
#include "colorparser_p.h"
#include "field_p.h"
#include "pass.h"
#include "semanticobject_p.h"

#include <QTimeZone>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

using namespace Semantic;

namespace {

std::shared_ptr<const SemanticObjectPrivate> dataOf(const QJsonObject &obj, const Pass *pass)
{
    return std::make_shared<const SemanticObjectPrivate>(SemanticObjectPrivate{pass, obj});
}

}

// ---- SemanticSeat ----

/*!
    \class Ticova::SemanticSeat
    \brief One seat from the `"seats"` of the semantic tags, with every seat tag.

    Where Seat (from Pass::seats()) reads section, row, number, aisle and level, this value reads
    also the seat's identifier, type, description and the colour of its section. Texts are
    translated through the pass; identifiers are not. A missing text, or one that is not a string,
    reads as empty.

    \valuelifetime

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `seatSection` | QString | seatSection() |
    | `seatRow` | QString | seatRow() |
    | `seatNumber` | QString | seatNumber() |
    | `seatIdentifier` | QString | seatIdentifier() |
    | `seatType` | QString | seatType() |
    | `seatDescription` | QString | seatDescription() |
    | `seatAisle` | QString | seatAisle() |
    | `seatLevel` | QString | seatLevel() |
    | `seatSectionColor` | QColor | seatSectionColor() |

    asAirplaneSeat() is invokable. In QML the type is called `semanticSeat`.
*/

/*!
    Creates an empty seat without a Pass.
*/
SemanticSeat::SemanticSeat() = default;

/*!
    Creates a seat over a copy of the seat dictionary \a obj that translates its texts through
    \a pass.
*/
SemanticSeat::SemanticSeat(const QJsonObject &obj, const Pass *pass)
    : d(dataOf(obj, pass))
{
}

/*!
    Returns the section (`"seatSection"`), translated.
*/
QString SemanticSeat::seatSection() const
{
    return text(d.get(), "seatSection"_L1);
}

/*!
    Returns the row (`"seatRow"`), translated.
*/
QString SemanticSeat::seatRow() const
{
    return text(d.get(), "seatRow"_L1);
}

/*!
    Returns the seat number (`"seatNumber"`), translated.
*/
QString SemanticSeat::seatNumber() const
{
    return text(d.get(), "seatNumber"_L1);
}

/*!
    Returns the issuer's identifier of the seat (`"seatIdentifier"`), untranslated.
*/
QString SemanticSeat::seatIdentifier() const
{
    return identifier(d.get(), "seatIdentifier"_L1);
}

/*!
    Returns the kind of seat, such as "Window" (`"seatType"`), translated.
*/
QString SemanticSeat::seatType() const
{
    return text(d.get(), "seatType"_L1);
}

/*!
    Returns a description of the seat (`"seatDescription"`), translated.
*/
QString SemanticSeat::seatDescription() const
{
    return text(d.get(), "seatDescription"_L1);
}

/*!
    Returns the aisle (`"seatAisle"`), translated.
*/
QString SemanticSeat::seatAisle() const
{
    return text(d.get(), "seatAisle"_L1);
}

/*!
    Returns the level or deck (`"seatLevel"`), translated.
*/
QString SemanticSeat::seatLevel() const
{
    return text(d.get(), "seatLevel"_L1);
}

/*!
    Returns the colour of the seat's section (`"seatSectionColor"`, written as pass colours are:
    `"#FFD700"` or `"rgb(255, 215, 0)"`); an invalid QColor when missing or unreadable.
*/
QColor SemanticSeat::seatSectionColor() const
{
    return parseColor(identifier(d.get(), "seatSectionColor"_L1));
}

/*!
    Returns the row and the number run together, as airlines print seats: row `"23"` and number
    `"C"` give `"23C"`.
*/
QString SemanticSeat::asAirplaneSeat() const
{
    return seatRow() + seatNumber();
}

// ---- PersonName ----

/*!
    \class Ticova::PersonName
    \brief A person's name by its parts, such as the passenger's name of a boarding pass.

    Each part is translated through the pass and empty when missing or not a string.

    \valuelifetime

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `namePrefix` | QString | namePrefix() |
    | `givenName` | QString | givenName() |
    | `middleName` | QString | middleName() |
    | `familyName` | QString | familyName() |
    | `nameSuffix` | QString | nameSuffix() |
    | `nickname` | QString | nickname() |
    | `fullName` | QString | fullName() |
    | `phoneticRepresentation` | Ticova::PersonName | phoneticRepresentation() |

    In QML the type is called `personName`.
*/

/*!
    Creates an empty name without a Pass.
*/
PersonName::PersonName() = default;

/*!
    Creates a name over a copy of the name dictionary \a obj that translates its texts through
    \a pass.
*/
PersonName::PersonName(const QJsonObject &obj, const Pass *pass)
    : d(dataOf(obj, pass))
{
}

/*!
    Returns the prefix, such as "Dr." (`"namePrefix"`).
*/
QString PersonName::namePrefix() const
{
    return text(d.get(), "namePrefix"_L1);
}

/*!
    Returns the given name (`"givenName"`).
*/
QString PersonName::givenName() const
{
    return text(d.get(), "givenName"_L1);
}

/*!
    Returns the middle name (`"middleName"`).
*/
QString PersonName::middleName() const
{
    return text(d.get(), "middleName"_L1);
}

/*!
    Returns the family name (`"familyName"`).
*/
QString PersonName::familyName() const
{
    return text(d.get(), "familyName"_L1);
}

/*!
    Returns the suffix, such as "Jr." (`"nameSuffix"`).
*/
QString PersonName::nameSuffix() const
{
    return text(d.get(), "nameSuffix"_L1);
}

/*!
    Returns the nickname (`"nickname"`).
*/
QString PersonName::nickname() const
{
    return text(d.get(), "nickname"_L1);
}

/*!
    Returns prefix, given name, middle name, family name and suffix, those that are not empty,
    separated by single spaces; empty when all are.
*/
QString PersonName::fullName() const
{
    QStringList parts{namePrefix(), givenName(), middleName(), familyName(), nameSuffix()};
    parts.removeAll(QString());
    return parts.join(u' ');
}

/*!
    Returns the name as it is pronounced (`"phoneticRepresentation"`), by the same parts, such as
    the reading of a name written in Kanji; all parts empty when missing or not an object.
*/
PersonName PersonName::phoneticRepresentation() const
{
    return PersonName(object(d.get(), "phoneticRepresentation"_L1), passOf(d.get()));
}

// ---- CurrencyAmount ----

/*!
    \class Ticova::CurrencyAmount
    \brief An amount of money with its ISO 4217 currency code, such as a card's balance.

    The amount is written as a decimal text (`"12.50"`), as the semantic tags define it; a JSON
    number is read as well. The value holds its own data and stays valid after its Pass is gone.

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `hasAmount` | bool | hasAmount() |
    | `amount` | double | amount() |
    | `currencyCode` | QString | currencyCode() |

    In QML the type is called `currencyAmount`.
*/

/*!
    Creates a value without an amount.
*/
CurrencyAmount::CurrencyAmount() = default;

/*!
    Creates a value over a copy of the dictionary \a obj; \a pass is not needed to read it.
*/
CurrencyAmount::CurrencyAmount(const QJsonObject &obj, const Pass *pass)
    : d(dataOf(obj, pass))
{
}

/*!
    Returns \c true when amount() is a number.
*/
bool CurrencyAmount::hasAmount() const
{
    return !std::isnan(amount());
}

/*!
    Returns the amount (`"amount"`), read from a decimal text or a JSON number; NaN when missing
    or unreadable.
*/
double CurrencyAmount::amount() const
{
    const QJsonValue raw = value(d.get(), "amount"_L1);
    if (raw.isDouble())
        return raw.toDouble();
    bool ok = false;
    const double amount = raw.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(amount) ? amount : std::numeric_limits<double>::quiet_NaN();
}

/*!
    Returns the ISO 4217 currency code (`"currencyCode"`, such as `"EUR"`), untranslated.
*/
QString CurrencyAmount::currencyCode() const
{
    return identifier(d.get(), "currencyCode"_L1);
}

// ---- WifiNetwork ----

/*!
    \class Ticova::WifiNetwork
    \brief A Wi-Fi network the pass gives access to: its name and password.

    The value holds its own data and stays valid after its Pass is gone.

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `ssid` | QString | ssid() |
    | `password` | QString | password() |

    In QML the type is called `wifiNetwork`.
*/

/*!
    Creates a network without name or password.
*/
WifiNetwork::WifiNetwork() = default;

/*!
    Creates a network over a copy of the dictionary \a obj; \a pass is not needed to read it.
*/
WifiNetwork::WifiNetwork(const QJsonObject &obj, const Pass *pass)
    : d(dataOf(obj, pass))
{
}

/*!
    Returns the network's name (`"ssid"`); empty when missing or not a string.
*/
QString WifiNetwork::ssid() const
{
    return identifier(d.get(), "ssid"_L1);
}

/*!
    Returns the network's password (`"password"`); empty when missing or not a string.
*/
QString WifiNetwork::password() const
{
    return identifier(d.get(), "password"_L1);
}

// ---- EventDateInfo ----

/*!
    \class Ticova::EventDateInfo
    \brief How well a date is known: the date, its zone, and whether it is announced or settled.

    SemanticTags::eventStartDateInfo() and UpcomingPassInformation::dateInformation() give it.
    The flags are read under both spellings that passes use (`"unannounced"` and
    `"isUnannounced"`, and so on); a flag that is not a JSON boolean reads as \c false. The value
    holds its own data and stays valid after its Pass is gone.

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `date` | QDateTime | date() |
    | `timeZone` | QString | timeZone() |
    | `ignoreTimeComponents` | bool | ignoreTimeComponents() |
    | `isAllDay` | bool | isAllDay() |
    | `isUnannounced` | bool | isUnannounced() |
    | `isUndetermined` | bool | isUndetermined() |

    In QML the type is called `eventDateInfo`.
*/

namespace {

bool eitherFlag(const SemanticObjectPrivate *d, QLatin1String key, QLatin1String alternative)
{
    return flag(d, key) || flag(d, alternative);
}

}

/*!
    Creates a value without a date.
*/
EventDateInfo::EventDateInfo() = default;

/*!
    Creates a value over a copy of the dictionary \a obj; \a pass is not needed to read it.
*/
EventDateInfo::EventDateInfo(const QJsonObject &obj, const Pass *pass)
    : d(dataOf(obj, pass))
{
}

/*!
    Returns the date (`"date"`); an invalid QDateTime when missing or not an ISO 8601 text.
*/
QDateTime EventDateInfo::date() const
{
    return Semantic::date(d.get(), "date"_L1);
}

/*!
    Returns the IANA zone the date is meant in (`"timeZone"`); empty when missing.
*/
QString EventDateInfo::timeZone() const
{
    return identifier(d.get(), "timeZone"_L1);
}

/*!
    Returns \c true when only the day of date() counts (`"ignoreTimeComponents"`).
*/
bool EventDateInfo::ignoreTimeComponents() const
{
    return flag(d.get(), "ignoreTimeComponents"_L1);
}

/*!
    Returns \c true when the event lasts all day (`"isAllDay"` or `"allDay"`).
*/
bool EventDateInfo::isAllDay() const
{
    return eitherFlag(d.get(), "isAllDay"_L1, "allDay"_L1);
}

/*!
    Returns \c true when the date has not been announced yet (`"unannounced"` or
    `"isUnannounced"`).
*/
bool EventDateInfo::isUnannounced() const
{
    return eitherFlag(d.get(), "unannounced"_L1, "isUnannounced"_L1);
}

/*!
    Returns \c true when the date has not been settled yet (`"undetermined"` or
    `"isUndetermined"`).
*/
bool EventDateInfo::isUndetermined() const
{
    return eitherFlag(d.get(), "undetermined"_L1, "isUndetermined"_L1);
}

// ---- SemanticTags ----

/*!
    \class Ticova::SemanticTags
    \brief The semantic tags of a pass, or of one field: what the pass means, as typed values.

    SemanticTags::of() reads the pass's top-level `"semantics"`, SemanticTags::ofField() a
    field's own. Each documented tag is a property named exactly as the tag:

    - texts meant for the user are QString, translated through the pass;
    - codes, identifiers, phone numbers and zone names are QString, never translated;
    - dates are QDateTime, read from ISO 8601 texts and keeping the pass's offset;
    - numbers are \c int or \c double, flags \c bool;
    - places are Location, seats SemanticSeat, money CurrencyAmount, names PersonName, networks
      WifiNetwork, and the start information of an event EventDateInfo.

    A tag that is missing, or whose JSON value is of the wrong type (a number where a text
    belongs, a text where a date or a flag belongs), reads as absent: an empty text or list, an
    invalid date, \c false, 0, or an empty value. Tags this class does not know stay reachable
    through raw(). The zone tags (departureLocationTimeZone(), destinationLocationTimeZone())
    name IANA zones of the system's zone database; inTimeZone() shows a date in one of them.

    \valuelifetime

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `isEmpty` | bool | isEmpty() |
    | `eventName` | QString | eventName() |
    | `eventType` | QString | eventType() |
    | `eventStartDate` | QDateTime | eventStartDate() |
    | `eventEndDate` | QDateTime | eventEndDate() |
    | `eventStartDateInfo` | Ticova::EventDateInfo | eventStartDateInfo() |
    | `genre` | QString | genre() |
    | `performerNames` | QStringList | performerNames() |
    | `admissionLevel` | QString | admissionLevel() |
    | `admissionLevelAbbreviation` | QString | admissionLevelAbbreviation() |
    | `attendeeName` | QString | attendeeName() |
    | `entranceDescription` | QString | entranceDescription() |
    | `eventLiveMessage` | QString | eventLiveMessage() |
    | `additionalTicketAttributes` | QString | additionalTicketAttributes() |
    | `tailgatingAllowed` | bool | tailgatingAllowed() |
    | `silenceRequested` | bool | silenceRequested() |
    | `venueName` | QString | venueName() |
    | `venueLocation` | Ticova::Location | venueLocation() |
    | `venueRoom` | QString | venueRoom() |
    | `venueRegionName` | QString | venueRegionName() |
    | `venueEntrance` | QString | venueEntrance() |
    | `venueEntranceGate` | QString | venueEntranceGate() |
    | `venueEntranceDoor` | QString | venueEntranceDoor() |
    | `venueEntrancePortal` | QString | venueEntrancePortal() |
    | `venuePhoneNumber` | QString | venuePhoneNumber() |
    | `venuePlaceID` | QString | venuePlaceID() |
    | `venueOpenDate` | QDateTime | venueOpenDate() |
    | `venueCloseDate` | QDateTime | venueCloseDate() |
    | `venueDoorsOpenDate` | QDateTime | venueDoorsOpenDate() |
    | `venueGatesOpenDate` | QDateTime | venueGatesOpenDate() |
    | `venueParkingLotsOpenDate` | QDateTime | venueParkingLotsOpenDate() |
    | `venueBoxOfficeOpenDate` | QDateTime | venueBoxOfficeOpenDate() |
    | `venueFanZoneOpenDate` | QDateTime | venueFanZoneOpenDate() |
    | `sportName` | QString | sportName() |
    | `leagueName` | QString | leagueName() |
    | `leagueAbbreviation` | QString | leagueAbbreviation() |
    | `homeTeamName` | QString | homeTeamName() |
    | `homeTeamLocation` | QString | homeTeamLocation() |
    | `homeTeamAbbreviation` | QString | homeTeamAbbreviation() |
    | `awayTeamName` | QString | awayTeamName() |
    | `awayTeamLocation` | QString | awayTeamLocation() |
    | `awayTeamAbbreviation` | QString | awayTeamAbbreviation() |
    | `artistIDs` | QStringList | artistIDs() |
    | `albumIDs` | QStringList | albumIDs() |
    | `playlistIDs` | QStringList | playlistIDs() |
    | `transitProvider` | QString | transitProvider() |
    | `transitStatus` | QString | transitStatus() |
    | `transitStatusReason` | QString | transitStatusReason() |
    | `vehicleName` | QString | vehicleName() |
    | `vehicleNumber` | QString | vehicleNumber() |
    | `vehicleType` | QString | vehicleType() |
    | `originalDepartureDate` | QDateTime | originalDepartureDate() |
    | `currentDepartureDate` | QDateTime | currentDepartureDate() |
    | `originalArrivalDate` | QDateTime | originalArrivalDate() |
    | `currentArrivalDate` | QDateTime | currentArrivalDate() |
    | `originalBoardingDate` | QDateTime | originalBoardingDate() |
    | `currentBoardingDate` | QDateTime | currentBoardingDate() |
    | `departureLocation` | Ticova::Location | departureLocation() |
    | `departureLocationDescription` | QString | departureLocationDescription() |
    | `departureStationName` | QString | departureStationName() |
    | `departurePlatform` | QString | departurePlatform() |
    | `departureCityName` | QString | departureCityName() |
    | `departureLocationTimeZone` | QString | departureLocationTimeZone() |
    | `departureAirportCode` | QString | departureAirportCode() |
    | `departureAirportName` | QString | departureAirportName() |
    | `departureTerminal` | QString | departureTerminal() |
    | `departureGate` | QString | departureGate() |
    | `destinationLocation` | Ticova::Location | destinationLocation() |
    | `destinationLocationDescription` | QString | destinationLocationDescription() |
    | `destinationStationName` | QString | destinationStationName() |
    | `destinationPlatform` | QString | destinationPlatform() |
    | `destinationCityName` | QString | destinationCityName() |
    | `destinationLocationTimeZone` | QString | destinationLocationTimeZone() |
    | `destinationAirportCode` | QString | destinationAirportCode() |
    | `destinationAirportName` | QString | destinationAirportName() |
    | `destinationTerminal` | QString | destinationTerminal() |
    | `destinationGate` | QString | destinationGate() |
    | `airlineCode` | QString | airlineCode() |
    | `flightCode` | QString | flightCode() |
    | `flightNumber` | int | flightNumber() |
    | `boardingGroup` | QString | boardingGroup() |
    | `boardingSequenceNumber` | QString | boardingSequenceNumber() |
    | `boardingZone` | QString | boardingZone() |
    | `confirmationNumber` | QString | confirmationNumber() |
    | `passengerName` | Ticova::PersonName | passengerName() |
    | `priorityStatus` | QString | priorityStatus() |
    | `securityScreening` | QString | securityScreening() |
    | `membershipProgramName` | QString | membershipProgramName() |
    | `membershipProgramNumber` | QString | membershipProgramNumber() |
    | `membershipProgramStatus` | QString | membershipProgramStatus() |
    | `ticketFareClass` | QString | ticketFareClass() |
    | `carNumber` | QString | carNumber() |
    | `internationalDocumentsAreVerified` | bool | internationalDocumentsAreVerified() |
    | `internationalDocumentsVerifiedDeclarationName` | QString | internationalDocumentsVerifiedDeclarationName() |
    | `loungePlaceIDs` | QStringList | loungePlaceIDs() |
    | `passengerCapabilities` | QStringList | passengerCapabilities() |
    | `passengerEligibleSecurityPrograms` | QStringList | passengerEligibleSecurityPrograms() |
    | `departureLocationSecurityPrograms` | QStringList | departureLocationSecurityPrograms() |
    | `destinationLocationSecurityPrograms` | QStringList | destinationLocationSecurityPrograms() |
    | `passengerServiceSSRs` | QStringList | passengerServiceSSRs() |
    | `passengerInformationSSRs` | QStringList | passengerInformationSSRs() |
    | `passengerAirlineSSRs` | QStringList | passengerAirlineSSRs() |
    | `seats` | QList<Ticova::SemanticSeat> | seats() |
    | `balance` | Ticova::CurrencyAmount | balance() |
    | `totalPrice` | Ticova::CurrencyAmount | totalPrice() |
    | `duration` | double | duration() |
    | `wifiAccess` | QList<Ticova::WifiNetwork> | wifiAccess() |

    tagNames(), raw(), inTimeZone() and timeZoneOf() are invokable. In QML the type is called
    `semanticTags`; the card module's `PassInfo.semantics(pass)` and `PassInfo.fieldSemantics(field)`
    give it.
*/

/*!
    Creates empty tags without a Pass.
*/
SemanticTags::SemanticTags() = default;

/*!
    Creates the tags over a copy of \a semantics that translate their texts through \a pass.
*/
SemanticTags::SemanticTags(const QJsonObject &semantics, const Pass *pass)
    : d(dataOf(semantics, pass))
{
}

/*!
    Returns the tags of \a pass, from its top-level `"semantics"` object; empty tags when \a pass
    is null or has none.
*/
SemanticTags SemanticTags::of(const Pass *pass)
{
    if (!pass)
        return {};
    return SemanticTags(pass->semanticTags(), pass);
}

/*!
    Returns the tags of \a field, from its own `"semantics"` object, read through the field's Pass;
    empty tags when it has none.
*/
SemanticTags SemanticTags::ofField(const Field &field)
{
    const FieldPrivate *data = FieldPrivate::get(field);
    if (!data)
        return {};
    return SemanticTags(data->obj.value("semantics"_L1).toObject(), data->pass.data());
}

/*!
    Returns \c true when there are no tags at all.
*/
bool SemanticTags::isEmpty() const
{
    return !d || d->obj.isEmpty();
}

/*!
    Returns the names of the tags present, those this class knows and those it does not, in
    alphabetical order.
*/
QStringList SemanticTags::tagNames() const
{
    return d ? d->obj.keys() : QStringList();
}

/*!
    Returns the tag \a tag as the pass writes it, neither converted nor translated; an undefined
    QJsonValue when it is missing. It reaches tags this class does not know.
*/
QJsonValue SemanticTags::raw(const QString &tag) const
{
    return d ? d->obj.value(tag) : QJsonValue(QJsonValue::Undefined);
}

/*!
    Returns \a t as a date-time in the IANA zone \a timeZone (such as `"Europe/Berlin"`), the same
    instant shown in that zone's local time; \a t unchanged when the system's zone database does
    not know \a timeZone.
*/
QDateTime SemanticTags::inTimeZone(const QDateTime &t, const QString &timeZone)
{
    if (timeZone.isEmpty() || !t.isValid())
        return t;
    const QTimeZone zone(timeZone.toUtf8());
    return zone.isValid() ? t.toTimeZone(zone) : t;
}

namespace {

// The date tags that belong to a place, and the tag naming that place's zone. The event's dates
// follow the zone of its start information.
struct ZonedDate
{
    QLatin1String dateTag;
    QLatin1String zoneTag;
};

constexpr ZonedDate zonedDates[] = {
    {"originalDepartureDate"_L1, "departureLocationTimeZone"_L1  },
    {"currentDepartureDate"_L1,  "departureLocationTimeZone"_L1  },
    {"originalBoardingDate"_L1,  "departureLocationTimeZone"_L1  },
    {"currentBoardingDate"_L1,   "departureLocationTimeZone"_L1  },
    {"originalArrivalDate"_L1,   "destinationLocationTimeZone"_L1},
    {"currentArrivalDate"_L1,    "destinationLocationTimeZone"_L1},
};

constexpr QLatin1String eventDates[] = {
    "eventStartDate"_L1,           "eventEndDate"_L1,           "venueOpenDate"_L1,
    "venueCloseDate"_L1,           "venueDoorsOpenDate"_L1,     "venueGatesOpenDate"_L1,
    "venueParkingLotsOpenDate"_L1, "venueBoxOfficeOpenDate"_L1, "venueFanZoneOpenDate"_L1,
};

}

/*!
    Returns the IANA zone that the tags name for the date tag \a dateTag, or an empty text:

    - departure and boarding dates: departureLocationTimeZone();
    - arrival dates: destinationLocationTimeZone();
    - the event's and the venue's dates: the zone of eventStartDateInfo().

    A card or a listing shows such a date in that zone (see inTimeZone()), so that a departure
    reads in the departure airport's local time wherever the reader is.
*/
QString SemanticTags::timeZoneOf(const QString &dateTag) const
{
    for (const ZonedDate &zoned : zonedDates) {
        if (dateTag == zoned.dateTag)
            return identifier(d.get(), zoned.zoneTag);
    }
    for (const QLatin1String eventDate : eventDates) {
        if (dateTag == eventDate)
            return eventStartDateInfo().timeZone();
    }
    return {};
}

/*!
    Returns the name of the event (`"eventName"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::eventName() const
{
    return text(d.get(), "eventName"_L1);
}

/*!
    Returns the kind of event, such as `PKEventTypeLivePerformance` (`"eventType"`). Not translated; empty when
    missing or not a string.
*/
QString SemanticTags::eventType() const
{
    return identifier(d.get(), "eventType"_L1);
}

/*!
    Returns when the event starts (`"eventStartDate"`). An invalid QDateTime when missing or not an ISO 8601 text.
*/
QDateTime SemanticTags::eventStartDate() const
{
    return date(d.get(), "eventStartDate"_L1);
}

/*!
    Returns when the event ends (`"eventEndDate"`). An invalid QDateTime when missing or not an ISO 8601 text.
*/
QDateTime SemanticTags::eventEndDate() const
{
    return date(d.get(), "eventEndDate"_L1);
}

/*!
    Returns how the event's start is known: its date, whether it is unannounced or undetermined
    (`"eventStartDateInfo"`). Invalid date and no flags when missing.
*/
EventDateInfo SemanticTags::eventStartDateInfo() const
{
    return EventDateInfo(object(d.get(), "eventStartDateInfo"_L1), passOf(d.get()));
}

/*!
    Returns the genre of the event (`"genre"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::genre() const
{
    return text(d.get(), "genre"_L1);
}

/*!
    Returns the names of the performers (`"performerNames"`). Each text translated; elements that are not strings
    are left out.
*/
QStringList SemanticTags::performerNames() const
{
    return texts(d.get(), "performerNames"_L1, Translated);
}

/*!
    Returns the admission level, such as "VIP Access" (`"admissionLevel"`). Translated; empty when missing or not a
    string.
*/
QString SemanticTags::admissionLevel() const
{
    return text(d.get(), "admissionLevel"_L1);
}

/*!
    Returns the short form of the admission level (`"admissionLevelAbbreviation"`). Translated; empty when missing
    or not a string.
*/
QString SemanticTags::admissionLevelAbbreviation() const
{
    return text(d.get(), "admissionLevelAbbreviation"_L1);
}

/*!
    Returns the name of the person the ticket admits (`"attendeeName"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::attendeeName() const
{
    return text(d.get(), "attendeeName"_L1);
}

/*!
    Returns a description of the entrance to use (`"entranceDescription"`). Translated; empty when missing or not a
    string.
*/
QString SemanticTags::entranceDescription() const
{
    return text(d.get(), "entranceDescription"_L1);
}

/*!
    Returns a message the issuer shows while the event runs (`"eventLiveMessage"`). Translated; empty when missing
    or not a string.
*/
QString SemanticTags::eventLiveMessage() const
{
    return text(d.get(), "eventLiveMessage"_L1);
}

/*!
    Returns further attributes of the ticket, as the issuer writes them (`"additionalTicketAttributes"`).
    Translated; empty when missing or not a string.
*/
QString SemanticTags::additionalTicketAttributes() const
{
    return text(d.get(), "additionalTicketAttributes"_L1);
}

/*!
    Returns whether tailgating is allowed (`"tailgatingAllowed"`). \c false when missing or not a JSON boolean.
*/
bool SemanticTags::tailgatingAllowed() const
{
    return flag(d.get(), "tailgatingAllowed"_L1);
}

/*!
    Returns whether the event asks for silence (the device goes quiet) (`"silenceRequested"`). \c false when missing
    or not a JSON boolean.
*/
bool SemanticTags::silenceRequested() const
{
    return flag(d.get(), "silenceRequested"_L1);
}

/*!
    Returns the name of the venue (`"venueName"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::venueName() const
{
    return text(d.get(), "venueName"_L1);
}

/*!
    Returns the place of the venue (`"venueLocation"`). Latitude and longitude are NaN when missing.
*/
Location SemanticTags::venueLocation() const
{
    return Location(object(d.get(), "venueLocation"_L1));
}

/*!
    Returns the room of the venue (`"venueRoom"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::venueRoom() const
{
    return text(d.get(), "venueRoom"_L1);
}

/*!
    Returns the region the venue lies in (`"venueRegionName"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::venueRegionName() const
{
    return text(d.get(), "venueRegionName"_L1);
}

/*!
    Returns the entrance of the venue (`"venueEntrance"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::venueEntrance() const
{
    return text(d.get(), "venueEntrance"_L1);
}

/*!
    Returns the gate to enter by (`"venueEntranceGate"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::venueEntranceGate() const
{
    return text(d.get(), "venueEntranceGate"_L1);
}

/*!
    Returns the door to enter by (`"venueEntranceDoor"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::venueEntranceDoor() const
{
    return text(d.get(), "venueEntranceDoor"_L1);
}

/*!
    Returns the portal to enter by (`"venueEntrancePortal"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::venueEntrancePortal() const
{
    return text(d.get(), "venueEntrancePortal"_L1);
}

/*!
    Returns the venue's phone number (`"venuePhoneNumber"`). Not translated; empty when missing or not a string.
*/
QString SemanticTags::venuePhoneNumber() const
{
    return identifier(d.get(), "venuePhoneNumber"_L1);
}

/*!
    Returns the venue's place identifier in the maps service (`"venuePlaceID"`). Not translated; empty when missing
    or not a string.
*/
QString SemanticTags::venuePlaceID() const
{
    return identifier(d.get(), "venuePlaceID"_L1);
}

/*!
    Returns when the venue opens (`"venueOpenDate"`). An invalid QDateTime when missing or not an ISO 8601 text.
*/
QDateTime SemanticTags::venueOpenDate() const
{
    return date(d.get(), "venueOpenDate"_L1);
}

/*!
    Returns when the venue closes (`"venueCloseDate"`). An invalid QDateTime when missing or not an ISO 8601 text.
*/
QDateTime SemanticTags::venueCloseDate() const
{
    return date(d.get(), "venueCloseDate"_L1);
}

/*!
    Returns when the doors open (`"venueDoorsOpenDate"`). An invalid QDateTime when missing or not an ISO 8601 text.
*/
QDateTime SemanticTags::venueDoorsOpenDate() const
{
    return date(d.get(), "venueDoorsOpenDate"_L1);
}

/*!
    Returns when the gates open (`"venueGatesOpenDate"`). An invalid QDateTime when missing or not an ISO 8601 text.
*/
QDateTime SemanticTags::venueGatesOpenDate() const
{
    return date(d.get(), "venueGatesOpenDate"_L1);
}

/*!
    Returns when the parking lots open (`"venueParkingLotsOpenDate"`). An invalid QDateTime when missing or not an
    ISO 8601 text.
*/
QDateTime SemanticTags::venueParkingLotsOpenDate() const
{
    return date(d.get(), "venueParkingLotsOpenDate"_L1);
}

/*!
    Returns when the box office opens (`"venueBoxOfficeOpenDate"`). An invalid QDateTime when missing or not an ISO
    8601 text.
*/
QDateTime SemanticTags::venueBoxOfficeOpenDate() const
{
    return date(d.get(), "venueBoxOfficeOpenDate"_L1);
}

/*!
    Returns when the fan zone opens (`"venueFanZoneOpenDate"`). An invalid QDateTime when missing or not an ISO 8601
    text.
*/
QDateTime SemanticTags::venueFanZoneOpenDate() const
{
    return date(d.get(), "venueFanZoneOpenDate"_L1);
}

/*!
    Returns the sport played (`"sportName"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::sportName() const
{
    return text(d.get(), "sportName"_L1);
}

/*!
    Returns the league (`"leagueName"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::leagueName() const
{
    return text(d.get(), "leagueName"_L1);
}

/*!
    Returns the short form of the league (`"leagueAbbreviation"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::leagueAbbreviation() const
{
    return text(d.get(), "leagueAbbreviation"_L1);
}

/*!
    Returns the home team (`"homeTeamName"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::homeTeamName() const
{
    return text(d.get(), "homeTeamName"_L1);
}

/*!
    Returns the home team's town (`"homeTeamLocation"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::homeTeamLocation() const
{
    return text(d.get(), "homeTeamLocation"_L1);
}

/*!
    Returns the short form of the home team (`"homeTeamAbbreviation"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::homeTeamAbbreviation() const
{
    return text(d.get(), "homeTeamAbbreviation"_L1);
}

/*!
    Returns the away team (`"awayTeamName"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::awayTeamName() const
{
    return text(d.get(), "awayTeamName"_L1);
}

/*!
    Returns the away team's town (`"awayTeamLocation"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::awayTeamLocation() const
{
    return text(d.get(), "awayTeamLocation"_L1);
}

/*!
    Returns the short form of the away team (`"awayTeamAbbreviation"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::awayTeamAbbreviation() const
{
    return text(d.get(), "awayTeamAbbreviation"_L1);
}

/*!
    Returns the music catalogue identifiers of the artists (`"artistIDs"`). Not translated; elements that are not
    strings are left out.
*/
QStringList SemanticTags::artistIDs() const
{
    return texts(d.get(), "artistIDs"_L1, Untranslated);
}

/*!
    Returns the music catalogue identifiers of albums (`"albumIDs"`). Not translated; elements that are not strings
    are left out.
*/
QStringList SemanticTags::albumIDs() const
{
    return texts(d.get(), "albumIDs"_L1, Untranslated);
}

/*!
    Returns the music catalogue identifiers of playlists (`"playlistIDs"`). Not translated; elements that are not
    strings are left out.
*/
QStringList SemanticTags::playlistIDs() const
{
    return texts(d.get(), "playlistIDs"_L1, Untranslated);
}

/*!
    Returns the company that runs the trip (`"transitProvider"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::transitProvider() const
{
    return text(d.get(), "transitProvider"_L1);
}

/*!
    Returns the status of the trip, such as a delay (`"transitStatus"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::transitStatus() const
{
    return text(d.get(), "transitStatus"_L1);
}

/*!
    Returns the reason for the status (`"transitStatusReason"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::transitStatusReason() const
{
    return text(d.get(), "transitStatusReason"_L1);
}

/*!
    Returns the name of the vehicle (`"vehicleName"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::vehicleName() const
{
    return text(d.get(), "vehicleName"_L1);
}

/*!
    Returns the number of the vehicle (`"vehicleNumber"`). Not translated; empty when missing or not a string.
*/
QString SemanticTags::vehicleNumber() const
{
    return identifier(d.get(), "vehicleNumber"_L1);
}

/*!
    Returns the kind of vehicle (`"vehicleType"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::vehicleType() const
{
    return text(d.get(), "vehicleType"_L1);
}

/*!
    Returns the departure as first scheduled (`"originalDepartureDate"`). An invalid QDateTime when missing or not
    an ISO 8601 text.
*/
QDateTime SemanticTags::originalDepartureDate() const
{
    return date(d.get(), "originalDepartureDate"_L1);
}

/*!
    Returns the departure as now expected (`"currentDepartureDate"`). An invalid QDateTime when missing or not an
    ISO 8601 text.
*/
QDateTime SemanticTags::currentDepartureDate() const
{
    return date(d.get(), "currentDepartureDate"_L1);
}

/*!
    Returns the arrival as first scheduled (`"originalArrivalDate"`). An invalid QDateTime when missing or not an
    ISO 8601 text.
*/
QDateTime SemanticTags::originalArrivalDate() const
{
    return date(d.get(), "originalArrivalDate"_L1);
}

/*!
    Returns the arrival as now expected (`"currentArrivalDate"`). An invalid QDateTime when missing or not an ISO
    8601 text.
*/
QDateTime SemanticTags::currentArrivalDate() const
{
    return date(d.get(), "currentArrivalDate"_L1);
}

/*!
    Returns the boarding time as first scheduled (`"originalBoardingDate"`). An invalid QDateTime when missing or
    not an ISO 8601 text.
*/
QDateTime SemanticTags::originalBoardingDate() const
{
    return date(d.get(), "originalBoardingDate"_L1);
}

/*!
    Returns the boarding time as now expected (`"currentBoardingDate"`). An invalid QDateTime when missing or not an
    ISO 8601 text.
*/
QDateTime SemanticTags::currentBoardingDate() const
{
    return date(d.get(), "currentBoardingDate"_L1);
}

/*!
    Returns the place of departure (`"departureLocation"`). Latitude and longitude are NaN when missing.
*/
Location SemanticTags::departureLocation() const
{
    return Location(object(d.get(), "departureLocation"_L1));
}

/*!
    Returns a description of the place of departure (`"departureLocationDescription"`). Translated; empty when
    missing or not a string.
*/
QString SemanticTags::departureLocationDescription() const
{
    return text(d.get(), "departureLocationDescription"_L1);
}

/*!
    Returns the station of departure (`"departureStationName"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::departureStationName() const
{
    return text(d.get(), "departureStationName"_L1);
}

/*!
    Returns the platform of departure (`"departurePlatform"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::departurePlatform() const
{
    return text(d.get(), "departurePlatform"_L1);
}

/*!
    Returns the city of departure (`"departureCityName"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::departureCityName() const
{
    return text(d.get(), "departureCityName"_L1);
}

/*!
    Returns the IANA time zone of the place of departure, such as `Europe/Berlin` (`"departureLocationTimeZone"`).
    Not translated; empty when missing or not a string.
*/
QString SemanticTags::departureLocationTimeZone() const
{
    return identifier(d.get(), "departureLocationTimeZone"_L1);
}

/*!
    Returns the IATA code of the airport of departure (`"departureAirportCode"`). Not translated; empty when missing
    or not a string.
*/
QString SemanticTags::departureAirportCode() const
{
    return identifier(d.get(), "departureAirportCode"_L1);
}

/*!
    Returns the name of the airport of departure (`"departureAirportName"`). Translated; empty when missing or not a
    string.
*/
QString SemanticTags::departureAirportName() const
{
    return text(d.get(), "departureAirportName"_L1);
}

/*!
    Returns the terminal of departure (`"departureTerminal"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::departureTerminal() const
{
    return text(d.get(), "departureTerminal"_L1);
}

/*!
    Returns the gate of departure (`"departureGate"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::departureGate() const
{
    return text(d.get(), "departureGate"_L1);
}

/*!
    Returns the place of destination (`"destinationLocation"`). Latitude and longitude are NaN when missing.
*/
Location SemanticTags::destinationLocation() const
{
    return Location(object(d.get(), "destinationLocation"_L1));
}

/*!
    Returns a description of the place of destination (`"destinationLocationDescription"`). Translated; empty when
    missing or not a string.
*/
QString SemanticTags::destinationLocationDescription() const
{
    return text(d.get(), "destinationLocationDescription"_L1);
}

/*!
    Returns the station of destination (`"destinationStationName"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::destinationStationName() const
{
    return text(d.get(), "destinationStationName"_L1);
}

/*!
    Returns the platform of arrival (`"destinationPlatform"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::destinationPlatform() const
{
    return text(d.get(), "destinationPlatform"_L1);
}

/*!
    Returns the city of destination (`"destinationCityName"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::destinationCityName() const
{
    return text(d.get(), "destinationCityName"_L1);
}

/*!
    Returns the IANA time zone of the place of destination, such as `Atlantic/Reykjavik`
    (`"destinationLocationTimeZone"`). Not translated; empty when missing or not a string.
*/
QString SemanticTags::destinationLocationTimeZone() const
{
    return identifier(d.get(), "destinationLocationTimeZone"_L1);
}

/*!
    Returns the IATA code of the airport of destination (`"destinationAirportCode"`). Not translated; empty when
    missing or not a string.
*/
QString SemanticTags::destinationAirportCode() const
{
    return identifier(d.get(), "destinationAirportCode"_L1);
}

/*!
    Returns the name of the airport of destination (`"destinationAirportName"`). Translated; empty when missing or
    not a string.
*/
QString SemanticTags::destinationAirportName() const
{
    return text(d.get(), "destinationAirportName"_L1);
}

/*!
    Returns the terminal of arrival (`"destinationTerminal"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::destinationTerminal() const
{
    return text(d.get(), "destinationTerminal"_L1);
}

/*!
    Returns the gate of arrival (`"destinationGate"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::destinationGate() const
{
    return text(d.get(), "destinationGate"_L1);
}

/*!
    Returns the IATA code of the airline, such as `LH` (`"airlineCode"`). Not translated; empty when missing or not
    a string.
*/
QString SemanticTags::airlineCode() const
{
    return identifier(d.get(), "airlineCode"_L1);
}

/*!
    Returns the airline code and flight number together, such as `LH 123` (`"flightCode"`). Not translated; empty
    when missing or not a string.
*/
QString SemanticTags::flightCode() const
{
    return identifier(d.get(), "flightCode"_L1);
}

/*!
    Returns the number of the flight (`"flightNumber"`). 0 when missing or not a whole JSON number.
*/
int SemanticTags::flightNumber() const
{
    return integer(d.get(), "flightNumber"_L1);
}

/*!
    Returns the boarding group (`"boardingGroup"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::boardingGroup() const
{
    return text(d.get(), "boardingGroup"_L1);
}

/*!
    Returns the boarding sequence number (`"boardingSequenceNumber"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::boardingSequenceNumber() const
{
    return text(d.get(), "boardingSequenceNumber"_L1);
}

/*!
    Returns the boarding zone (`"boardingZone"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::boardingZone() const
{
    return text(d.get(), "boardingZone"_L1);
}

/*!
    Returns the booking or confirmation number (`"confirmationNumber"`). Not translated; empty when missing or not a
    string.
*/
QString SemanticTags::confirmationNumber() const
{
    return identifier(d.get(), "confirmationNumber"_L1);
}

/*!
    Returns the passenger's name, by its components (`"passengerName"`). All parts empty when missing.
*/
PersonName SemanticTags::passengerName() const
{
    return PersonName(object(d.get(), "passengerName"_L1), passOf(d.get()));
}

/*!
    Returns the passenger's priority status (`"priorityStatus"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::priorityStatus() const
{
    return text(d.get(), "priorityStatus"_L1);
}

/*!
    Returns the security screening the passenger goes through (`"securityScreening"`). Translated; empty when
    missing or not a string.
*/
QString SemanticTags::securityScreening() const
{
    return text(d.get(), "securityScreening"_L1);
}

/*!
    Returns the name of the passenger's loyalty programme (`"membershipProgramName"`). Translated; empty when
    missing or not a string.
*/
QString SemanticTags::membershipProgramName() const
{
    return text(d.get(), "membershipProgramName"_L1);
}

/*!
    Returns the passenger's number in the loyalty programme (`"membershipProgramNumber"`). Not translated; empty
    when missing or not a string.
*/
QString SemanticTags::membershipProgramNumber() const
{
    return identifier(d.get(), "membershipProgramNumber"_L1);
}

/*!
    Returns the passenger's status in the loyalty programme (`"membershipProgramStatus"`). Translated; empty when
    missing or not a string.
*/
QString SemanticTags::membershipProgramStatus() const
{
    return text(d.get(), "membershipProgramStatus"_L1);
}

/*!
    Returns the fare class of the ticket (`"ticketFareClass"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::ticketFareClass() const
{
    return text(d.get(), "ticketFareClass"_L1);
}

/*!
    Returns the number of the train car (`"carNumber"`). Translated; empty when missing or not a string.
*/
QString SemanticTags::carNumber() const
{
    return text(d.get(), "carNumber"_L1);
}

/*!
    Returns whether the passenger's travel documents have been checked (`"internationalDocumentsAreVerified"`). \c
    false when missing or not a JSON boolean.
*/
bool SemanticTags::internationalDocumentsAreVerified() const
{
    return flag(d.get(), "internationalDocumentsAreVerified"_L1);
}

/*!
    Returns the name under which the document check is declared (`"internationalDocumentsVerifiedDeclarationName"`).
    Translated; empty when missing or not a string.
*/
QString SemanticTags::internationalDocumentsVerifiedDeclarationName() const
{
    return text(d.get(), "internationalDocumentsVerifiedDeclarationName"_L1);
}

/*!
    Returns the place identifiers of lounges the passenger may use (`"loungePlaceIDs"`). Not translated; elements
    that are not strings are left out.
*/
QStringList SemanticTags::loungePlaceIDs() const
{
    return texts(d.get(), "loungePlaceIDs"_L1, Untranslated);
}

/*!
    Returns what the passenger may do at the airport (`"passengerCapabilities"`), such as
    `"PKPassengerCapabilityPreBoarding"` or `"PKPassengerCapabilityCarryon"`. Not translated;
    elements that are not strings are left out.
*/
QStringList SemanticTags::passengerCapabilities() const
{
    return texts(d.get(), "passengerCapabilities"_L1, Untranslated);
}

/*!
    Returns the security programs the passenger belongs to (`"passengerEligibleSecurityPrograms"`),
    such as `"PKTransitSecurityProgramTSAPreCheck"`. Not translated; elements that are not strings
    are left out.
*/
QStringList SemanticTags::passengerEligibleSecurityPrograms() const
{
    return texts(d.get(), "passengerEligibleSecurityPrograms"_L1, Untranslated);
}

/*!
    Returns the security programs of the departure airport (`"departureLocationSecurityPrograms"`).
    Not translated; elements that are not strings are left out.
*/
QStringList SemanticTags::departureLocationSecurityPrograms() const
{
    return texts(d.get(), "departureLocationSecurityPrograms"_L1, Untranslated);
}

/*!
    Returns the security programs of the destination airport
    (`"destinationLocationSecurityPrograms"`). Not translated; elements that are not strings are
    left out.
*/
QStringList SemanticTags::destinationLocationSecurityPrograms() const
{
    return texts(d.get(), "destinationLocationSecurityPrograms"_L1, Untranslated);
}

/*!
    Returns the passenger's special service request codes (`"passengerServiceSSRs"`), such as
    `"WCHR"`. Not translated; elements that are not strings are left out.
*/
QStringList SemanticTags::passengerServiceSSRs() const
{
    return texts(d.get(), "passengerServiceSSRs"_L1, Untranslated);
}

/*!
    Returns the passenger's information request codes (`"passengerInformationSSRs"`). Not
    translated; elements that are not strings are left out.
*/
QStringList SemanticTags::passengerInformationSSRs() const
{
    return texts(d.get(), "passengerInformationSSRs"_L1, Untranslated);
}

/*!
    Returns the airline's own request codes for the passenger (`"passengerAirlineSSRs"`). Not
    translated; elements that are not strings are left out.
*/
QStringList SemanticTags::passengerAirlineSSRs() const
{
    return texts(d.get(), "passengerAirlineSSRs"_L1, Untranslated);
}

/*!
    Returns the seats of the ticket (`"seats"`). Elements that are not objects are left out.
*/
QList<SemanticSeat> SemanticTags::seats() const
{
    return objects<SemanticSeat>(d.get(), "seats"_L1);
}

/*!
    Returns the balance of a card (`"balance"`). hasAmount() is \c false when missing.
*/
CurrencyAmount SemanticTags::balance() const
{
    return CurrencyAmount(object(d.get(), "balance"_L1), passOf(d.get()));
}

/*!
    Returns the total price paid (`"totalPrice"`). hasAmount() is \c false when missing.
*/
CurrencyAmount SemanticTags::totalPrice() const
{
    return CurrencyAmount(object(d.get(), "totalPrice"_L1), passOf(d.get()));
}

/*!
    Returns the duration in seconds (`"duration"`). 0 when missing or not a JSON number.
*/
double SemanticTags::duration() const
{
    return number(d.get(), "duration"_L1);
}

/*!
    Returns the Wi-Fi networks the pass gives access to (`"wifiAccess"`). Elements that are not objects are left out.
*/
QList<WifiNetwork> SemanticTags::wifiAccess() const
{
    return objects<WifiNetwork>(d.get(), "wifiAccess"_L1);
}

}
