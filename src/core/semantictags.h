// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include "location.h"

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ticova {

// Forward declarations are enough here, since Field and Pass appear only as references and
// pointers in the signatures. Location is different: it is returned by value and used as a
// property type, so its full header is included.
class Field;
class Pass;
// One private type backs all six value classes of this header, so a change to it reaches every one
// of them. It can stay incomplete here because a shared_ptr picks its deleter when it is created,
// which lets the implicit destructors and copies compile in any file that includes this header. A
// unique_ptr with its default deleter would not allow that.
class SemanticObjectPrivate;

//! A seat as the semantic tags describe it, with the tags that Seat does not cover.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT SemanticSeat
{
    // Q_GADGET gives a plain value type a static meta-object without making it a QObject, so QML
    // and QMetaProperty::readOnGadget() can read the properties. A gadget has no signals, so
    // nothing could announce a change, and CONSTANT on the properties matches that.
    Q_GADGET
    Q_PROPERTY(QString seatSection READ seatSection CONSTANT)
    Q_PROPERTY(QString seatRow READ seatRow CONSTANT)
    Q_PROPERTY(QString seatNumber READ seatNumber CONSTANT)
    Q_PROPERTY(QString seatIdentifier READ seatIdentifier CONSTANT)
    Q_PROPERTY(QString seatType READ seatType CONSTANT)
    Q_PROPERTY(QString seatDescription READ seatDescription CONSTANT)
    Q_PROPERTY(QString seatAisle READ seatAisle CONSTANT)
    Q_PROPERTY(QString seatLevel READ seatLevel CONSTANT)
    Q_PROPERTY(QColor seatSectionColor READ seatSectionColor CONSTANT)

public:
    // Qt's meta-type system needs a default constructor to create a value of this type, for
    // instance inside a QVariant. It has to stay public even if no C++ caller uses it.
    SemanticSeat();
    // With two required arguments, a bare QJsonObject never turns into a seat by implicit
    // conversion. The class has no member for the pass, so whatever has to be remembered of it
    // must live behind d.
    SemanticSeat(const QJsonObject &obj, const Pass *pass);

    // The getters return by value, so a string obtained here stays valid after the seat itself is
    // destroyed.
    QString seatSection() const;
    QString seatRow() const;
    QString seatNumber() const;
    QString seatIdentifier() const;
    QString seatType() const;
    QString seatDescription() const;
    QString seatAisle() const;
    QString seatLevel() const;
    // QColor belongs to Qt GUI, so code that includes this header needs that module and not just
    // Qt Core. An invalid QColor still reports black components, so test isValid() before painting
    // with it.
    QColor seatSectionColor() const;
    //! Row and number run together, as airlines print them ("23C").
    Q_INVOKABLE QString asAirplaneSeat() const;

private:
    // Copies share one private object: copying a list of three seats raises three reference counts
    // and duplicates no strings. The const pointee keeps members from changing data that other
    // copies see, and the thread promise above depends on it. A mutable cache added behind d would
    // need its own locking. New data can also be added there without changing the size of the
    // exported class.
    std::shared_ptr<const SemanticObjectPrivate> d;
};

//! A person's name by its parts, such as a passenger's.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT PersonName
{
    // The phonetic property names its type with the namespace because moc handles property types
    // as text, and the meta-type lookup needs the full name.
    Q_GADGET
    Q_PROPERTY(QString namePrefix READ namePrefix CONSTANT)
    Q_PROPERTY(QString givenName READ givenName CONSTANT)
    Q_PROPERTY(QString middleName READ middleName CONSTANT)
    Q_PROPERTY(QString familyName READ familyName CONSTANT)
    Q_PROPERTY(QString nameSuffix READ nameSuffix CONSTANT)
    Q_PROPERTY(QString nickname READ nickname CONSTANT)
    Q_PROPERTY(QString fullName READ fullName CONSTANT)
    Q_PROPERTY(Ticova::PersonName phoneticRepresentation READ phoneticRepresentation CONSTANT)

public:
    PersonName();
    // The same constructor signature is used by all the value types here: the JSON object that
    // describes the value, then the pass it belongs to.
    PersonName(const QJsonObject &obj, const Pass *pass);

    QString namePrefix() const;
    QString givenName() const;
    QString middleName() const;
    QString familyName() const;
    QString nameSuffix() const;
    // The nickname is not among the parts that fullName() joins, so a caller that wants to show it
    // has to add it.
    QString nickname() const;
    //! Prefix, given, middle and family name and suffix, separated by spaces.
    QString fullName() const;
    //! The name as it is pronounced, by the same parts.
    PersonName phoneticRepresentation() const;

private:
    // A class cannot contain a direct member of its own type, so the nested phonetic name cannot
    // be stored beside this pointer as a PersonName. It has to be reached or built through the
    // private object.
    std::shared_ptr<const SemanticObjectPrivate> d;
};

//! An amount of money in a currency.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT CurrencyAmount
{
    Q_GADGET
    Q_PROPERTY(bool hasAmount READ hasAmount CONSTANT)
    Q_PROPERTY(double amount READ amount CONSTANT)
    Q_PROPERTY(QString currencyCode READ currencyCode CONSTANT)

public:
    CurrencyAmount();
    CurrencyAmount(const QJsonObject &obj, const Pass *pass);

    // Ask this before doing arithmetic. Zero is a real amount, so it cannot stand for a missing
    // one, and NaN spreads silently: NaN + 5 is NaN, and both NaN < 5 and NaN == NaN are false.
    bool hasAmount() const;
    //! NaN when the pass gives none.
    double amount() const;
    // The code travels apart from the number, so the amount alone does not say how many decimals
    // to print. Since the amount is a double, sums such as 0.1 + 0.2 are not exact and need
    // rounding for display.
    QString currencyCode() const;

private:
    std::shared_ptr<const SemanticObjectPrivate> d;
};

//! A Wi-Fi network the pass gives access to.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT WifiNetwork
{
    // The password is a readable property like the others, so generic code that walks the
    // meta-object, such as a debug dump, will print it too.
    Q_GADGET
    Q_PROPERTY(QString ssid READ ssid CONSTANT)
    Q_PROPERTY(QString password READ password CONSTANT)

public:
    WifiNetwork();
    WifiNetwork(const QJsonObject &obj, const Pass *pass);

    QString ssid() const;
    QString password() const;

private:
    std::shared_ptr<const SemanticObjectPrivate> d;
};

//! How well a date is known: the date, its zone, and whether it is announced yet.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT EventDateInfo
{
    Q_GADGET
    Q_PROPERTY(QDateTime date READ date CONSTANT)
    Q_PROPERTY(QString timeZone READ timeZone CONSTANT)
    Q_PROPERTY(bool ignoreTimeComponents READ ignoreTimeComponents CONSTANT)
    Q_PROPERTY(bool isAllDay READ isAllDay CONSTANT)
    Q_PROPERTY(bool isUnannounced READ isUnannounced CONSTANT)
    Q_PROPERTY(bool isUndetermined READ isUndetermined CONSTANT)

public:
    EventDateInfo();
    EventDateInfo(const QJsonObject &obj, const Pass *pass);

    // The date comes without its qualifications: the flags below are separate calls, and a caller
    // that reads only this one misses them.
    QDateTime date() const;
    //! An IANA zone name, such as "Europe/Berlin".
    QString timeZone() const;
    // A bool has no third state, so false from any of these four flags does not show whether the
    // pass said so or left it out.
    bool ignoreTimeComponents() const;
    bool isAllDay() const;
    bool isUnannounced() const;
    bool isUndetermined() const;

private:
    std::shared_ptr<const SemanticObjectPrivate> d;
};

//! The semantic tags of a pass or of one of its fields: what the pass means, in typed values.
//! Once its Pass is gone it reads as tags without one.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT SemanticTags
{
    // Each tag appears twice, as a property here and as a getter below. A new tag needs both, with
    // matching types, or the code that moc generates will not compile or QML will not see the tag.
    // As the properties never notify, a changed pass calls for a new SemanticTags value.
    Q_GADGET
    Q_PROPERTY(bool isEmpty READ isEmpty CONSTANT)
    Q_PROPERTY(QString eventName READ eventName CONSTANT)
    Q_PROPERTY(QString eventType READ eventType CONSTANT)
    Q_PROPERTY(QDateTime eventStartDate READ eventStartDate CONSTANT)
    Q_PROPERTY(QDateTime eventEndDate READ eventEndDate CONSTANT)
    Q_PROPERTY(Ticova::EventDateInfo eventStartDateInfo READ eventStartDateInfo CONSTANT)
    Q_PROPERTY(QString genre READ genre CONSTANT)
    Q_PROPERTY(QStringList performerNames READ performerNames CONSTANT)
    Q_PROPERTY(QString admissionLevel READ admissionLevel CONSTANT)
    Q_PROPERTY(QString admissionLevelAbbreviation READ admissionLevelAbbreviation CONSTANT)
    Q_PROPERTY(QString attendeeName READ attendeeName CONSTANT)
    Q_PROPERTY(QString entranceDescription READ entranceDescription CONSTANT)
    Q_PROPERTY(QString eventLiveMessage READ eventLiveMessage CONSTANT)
    Q_PROPERTY(QString additionalTicketAttributes READ additionalTicketAttributes CONSTANT)
    Q_PROPERTY(bool tailgatingAllowed READ tailgatingAllowed CONSTANT)
    Q_PROPERTY(bool silenceRequested READ silenceRequested CONSTANT)
    Q_PROPERTY(QString venueName READ venueName CONSTANT)
    Q_PROPERTY(Ticova::Location venueLocation READ venueLocation CONSTANT)
    Q_PROPERTY(QString venueRoom READ venueRoom CONSTANT)
    Q_PROPERTY(QString venueRegionName READ venueRegionName CONSTANT)
    Q_PROPERTY(QString venueEntrance READ venueEntrance CONSTANT)
    Q_PROPERTY(QString venueEntranceGate READ venueEntranceGate CONSTANT)
    Q_PROPERTY(QString venueEntranceDoor READ venueEntranceDoor CONSTANT)
    Q_PROPERTY(QString venueEntrancePortal READ venueEntrancePortal CONSTANT)
    Q_PROPERTY(QString venuePhoneNumber READ venuePhoneNumber CONSTANT)
    Q_PROPERTY(QString venuePlaceID READ venuePlaceID CONSTANT)
    Q_PROPERTY(QDateTime venueOpenDate READ venueOpenDate CONSTANT)
    Q_PROPERTY(QDateTime venueCloseDate READ venueCloseDate CONSTANT)
    Q_PROPERTY(QDateTime venueDoorsOpenDate READ venueDoorsOpenDate CONSTANT)
    Q_PROPERTY(QDateTime venueGatesOpenDate READ venueGatesOpenDate CONSTANT)
    Q_PROPERTY(QDateTime venueParkingLotsOpenDate READ venueParkingLotsOpenDate CONSTANT)
    Q_PROPERTY(QDateTime venueBoxOfficeOpenDate READ venueBoxOfficeOpenDate CONSTANT)
    Q_PROPERTY(QDateTime venueFanZoneOpenDate READ venueFanZoneOpenDate CONSTANT)
    Q_PROPERTY(QString sportName READ sportName CONSTANT)
    Q_PROPERTY(QString leagueName READ leagueName CONSTANT)
    Q_PROPERTY(QString leagueAbbreviation READ leagueAbbreviation CONSTANT)
    Q_PROPERTY(QString homeTeamName READ homeTeamName CONSTANT)
    Q_PROPERTY(QString homeTeamLocation READ homeTeamLocation CONSTANT)
    Q_PROPERTY(QString homeTeamAbbreviation READ homeTeamAbbreviation CONSTANT)
    Q_PROPERTY(QString awayTeamName READ awayTeamName CONSTANT)
    Q_PROPERTY(QString awayTeamLocation READ awayTeamLocation CONSTANT)
    Q_PROPERTY(QString awayTeamAbbreviation READ awayTeamAbbreviation CONSTANT)
    Q_PROPERTY(QStringList artistIDs READ artistIDs CONSTANT)
    Q_PROPERTY(QStringList albumIDs READ albumIDs CONSTANT)
    Q_PROPERTY(QStringList playlistIDs READ playlistIDs CONSTANT)
    Q_PROPERTY(QString transitProvider READ transitProvider CONSTANT)
    Q_PROPERTY(QString transitStatus READ transitStatus CONSTANT)
    Q_PROPERTY(QString transitStatusReason READ transitStatusReason CONSTANT)
    Q_PROPERTY(QString vehicleName READ vehicleName CONSTANT)
    Q_PROPERTY(QString vehicleNumber READ vehicleNumber CONSTANT)
    Q_PROPERTY(QString vehicleType READ vehicleType CONSTANT)
    Q_PROPERTY(QDateTime originalDepartureDate READ originalDepartureDate CONSTANT)
    Q_PROPERTY(QDateTime currentDepartureDate READ currentDepartureDate CONSTANT)
    Q_PROPERTY(QDateTime originalArrivalDate READ originalArrivalDate CONSTANT)
    Q_PROPERTY(QDateTime currentArrivalDate READ currentArrivalDate CONSTANT)
    Q_PROPERTY(QDateTime originalBoardingDate READ originalBoardingDate CONSTANT)
    Q_PROPERTY(QDateTime currentBoardingDate READ currentBoardingDate CONSTANT)
    Q_PROPERTY(Ticova::Location departureLocation READ departureLocation CONSTANT)
    Q_PROPERTY(QString departureLocationDescription READ departureLocationDescription CONSTANT)
    Q_PROPERTY(QString departureStationName READ departureStationName CONSTANT)
    Q_PROPERTY(QString departurePlatform READ departurePlatform CONSTANT)
    Q_PROPERTY(QString departureCityName READ departureCityName CONSTANT)
    Q_PROPERTY(QString departureLocationTimeZone READ departureLocationTimeZone CONSTANT)
    Q_PROPERTY(QString departureAirportCode READ departureAirportCode CONSTANT)
    Q_PROPERTY(QString departureAirportName READ departureAirportName CONSTANT)
    Q_PROPERTY(QString departureTerminal READ departureTerminal CONSTANT)
    Q_PROPERTY(QString departureGate READ departureGate CONSTANT)
    Q_PROPERTY(Ticova::Location destinationLocation READ destinationLocation CONSTANT)
    Q_PROPERTY(QString destinationLocationDescription READ destinationLocationDescription CONSTANT)
    Q_PROPERTY(QString destinationStationName READ destinationStationName CONSTANT)
    Q_PROPERTY(QString destinationPlatform READ destinationPlatform CONSTANT)
    Q_PROPERTY(QString destinationCityName READ destinationCityName CONSTANT)
    Q_PROPERTY(QString destinationLocationTimeZone READ destinationLocationTimeZone CONSTANT)
    Q_PROPERTY(QString destinationAirportCode READ destinationAirportCode CONSTANT)
    Q_PROPERTY(QString destinationAirportName READ destinationAirportName CONSTANT)
    Q_PROPERTY(QString destinationTerminal READ destinationTerminal CONSTANT)
    Q_PROPERTY(QString destinationGate READ destinationGate CONSTANT)
    Q_PROPERTY(QString airlineCode READ airlineCode CONSTANT)
    Q_PROPERTY(QString flightCode READ flightCode CONSTANT)
    Q_PROPERTY(int flightNumber READ flightNumber CONSTANT)
    Q_PROPERTY(QString boardingGroup READ boardingGroup CONSTANT)
    Q_PROPERTY(QString boardingSequenceNumber READ boardingSequenceNumber CONSTANT)
    Q_PROPERTY(QString boardingZone READ boardingZone CONSTANT)
    Q_PROPERTY(QString confirmationNumber READ confirmationNumber CONSTANT)
    Q_PROPERTY(Ticova::PersonName passengerName READ passengerName CONSTANT)
    Q_PROPERTY(QString priorityStatus READ priorityStatus CONSTANT)
    Q_PROPERTY(QString securityScreening READ securityScreening CONSTANT)
    Q_PROPERTY(QString membershipProgramName READ membershipProgramName CONSTANT)
    Q_PROPERTY(QString membershipProgramNumber READ membershipProgramNumber CONSTANT)
    Q_PROPERTY(QString membershipProgramStatus READ membershipProgramStatus CONSTANT)
    Q_PROPERTY(QString ticketFareClass READ ticketFareClass CONSTANT)
    Q_PROPERTY(QString carNumber READ carNumber CONSTANT)
    Q_PROPERTY(bool internationalDocumentsAreVerified READ internationalDocumentsAreVerified CONSTANT)
    Q_PROPERTY(QString internationalDocumentsVerifiedDeclarationName READ internationalDocumentsVerifiedDeclarationName
                   CONSTANT)
    Q_PROPERTY(QStringList loungePlaceIDs READ loungePlaceIDs CONSTANT)
    Q_PROPERTY(QStringList passengerCapabilities READ passengerCapabilities CONSTANT)
    Q_PROPERTY(QStringList passengerEligibleSecurityPrograms READ passengerEligibleSecurityPrograms CONSTANT)
    Q_PROPERTY(QStringList departureLocationSecurityPrograms READ departureLocationSecurityPrograms CONSTANT)
    Q_PROPERTY(QStringList destinationLocationSecurityPrograms READ destinationLocationSecurityPrograms CONSTANT)
    Q_PROPERTY(QStringList passengerServiceSSRs READ passengerServiceSSRs CONSTANT)
    Q_PROPERTY(QStringList passengerInformationSSRs READ passengerInformationSSRs CONSTANT)
    Q_PROPERTY(QStringList passengerAirlineSSRs READ passengerAirlineSSRs CONSTANT)
    Q_PROPERTY(QList<Ticova::SemanticSeat> seats READ seats CONSTANT)
    Q_PROPERTY(Ticova::CurrencyAmount balance READ balance CONSTANT)
    Q_PROPERTY(Ticova::CurrencyAmount totalPrice READ totalPrice CONSTANT)
    Q_PROPERTY(double duration READ duration CONSTANT)
    Q_PROPERTY(QList<Ticova::WifiNetwork> wifiAccess READ wifiAccess CONSTANT)

public:
    SemanticTags();
    // The first argument is the "semantics" object itself, not the whole JSON of the pass. of()
    // and ofField() name the two places it comes from. They are not invokable, so QML has to
    // receive a finished value from C++.
    SemanticTags(const QJsonObject &semantics, const Pass *pass);

    //! The tags of \a pass (its top-level "semantics"); empty for a null pass.
    static SemanticTags of(const Pass *pass);
    //! The tags of one field (its own "semantics").
    static SemanticTags ofField(const Field &field);

    //! Whether there are no tags at all.
    bool isEmpty() const;
    //! The names of the tags present, known or not, in alphabetical order.
    Q_INVOKABLE QStringList tagNames() const;
    //! Any tag as the pass writes it, neither converted nor translated.
    Q_INVOKABLE QJsonValue raw(const QString &tag) const;
    //! \a t in the IANA zone \a timeZone, or \a t unchanged when the zone is unknown.
    Q_INVOKABLE static QDateTime inTimeZone(const QDateTime &t, const QString &timeZone);
    //! The IANA zone that the tags name for the date tag \a dateTag, such as the departure
    //! airport's for "originalDepartureDate"; empty when they name none.
    Q_INVOKABLE QString timeZoneOf(const QString &dateTag) const;

    // The typed getters start here. When the exact text of the pass matters, for example in a
    // comparison, use raw(), because a typed value may have been converted or translated.
    QString eventName() const;
    QString eventType() const;
    // To show a date on the local clock, pass the tag name to timeZoneOf() and its result to
    // inTimeZone(). With "Europe/Berlin", a July start at 10:00 UTC reads 12:00. The instant stays
    // the same and only its presentation changes.
    QDateTime eventStartDate() const;
    QDateTime eventEndDate() const;
    // This value carries a date of its own beside eventStartDate(). Nothing in the interface
    // promises that the two agree, so code that shows a start time should choose one deliberately.
    EventDateInfo eventStartDateInfo() const;
    QString genre() const;
    QStringList performerNames() const;
    QString admissionLevel() const;
    QString admissionLevelAbbreviation() const;
    QString attendeeName() const;
    QString entranceDescription() const;
    QString eventLiveMessage() const;
    QString additionalTicketAttributes() const;
    // False can also be all there is to return for a tag the pass lacks. Look for the name in
    // tagNames() when "not allowed" and "not stated" must be told apart; the same goes for
    // silenceRequested().
    bool tailgatingAllowed() const;
    bool silenceRequested() const;
    QString venueName() const;
    Location venueLocation() const;
    QString venueRoom() const;
    QString venueRegionName() const;
    QString venueEntrance() const;
    QString venueEntranceGate() const;
    QString venueEntranceDoor() const;
    QString venueEntrancePortal() const;
    // Kept as text, so a leading plus sign or zero survives.
    QString venuePhoneNumber() const;
    QString venuePlaceID() const;
    // The opening and closing times are independent of each other, and any of them can be missing.
    // Check isValid() before picking the earliest, because invalid values do not sort
    // chronologically.
    QDateTime venueOpenDate() const;
    QDateTime venueCloseDate() const;
    QDateTime venueDoorsOpenDate() const;
    QDateTime venueGatesOpenDate() const;
    QDateTime venueParkingLotsOpenDate() const;
    QDateTime venueBoxOfficeOpenDate() const;
    QDateTime venueFanZoneOpenDate() const;
    QString sportName() const;
    QString leagueName() const;
    QString leagueAbbreviation() const;
    QString homeTeamName() const;
    QString homeTeamLocation() const;
    QString homeTeamAbbreviation() const;
    QString awayTeamName() const;
    QString awayTeamLocation() const;
    QString awayTeamAbbreviation() const;
    QStringList artistIDs() const;
    QStringList albumIDs() const;
    QStringList playlistIDs() const;
    QString transitProvider() const;
    QString transitStatus() const;
    QString transitStatusReason() const;
    QString vehicleName() const;
    QString vehicleNumber() const;
    QString vehicleType() const;
    // Dates come in original and current pairs, so a delay is original.secsTo(current): 10:00 and
    // 10:25 give 1500 seconds. secsTo() returns 0 when either date is invalid, so check both first
    // or a missing current date will look like being on time.
    QDateTime originalDepartureDate() const;
    QDateTime currentDepartureDate() const;
    QDateTime originalArrivalDate() const;
    QDateTime currentArrivalDate() const;
    QDateTime originalBoardingDate() const;
    QDateTime currentBoardingDate() const;
    // The departure getters are mirrored by the destination ones below, so a change to one group
    // usually belongs in the other as well.
    Location departureLocation() const;
    QString departureLocationDescription() const;
    QString departureStationName() const;
    QString departurePlatform() const;
    QString departureCityName() const;
    QString departureLocationTimeZone() const;
    QString departureAirportCode() const;
    QString departureAirportName() const;
    QString departureTerminal() const;
    QString departureGate() const;
    Location destinationLocation() const;
    QString destinationLocationDescription() const;
    QString destinationStationName() const;
    QString destinationPlatform() const;
    QString destinationCityName() const;
    // Origin and destination can lie in different zones, so never subtract clock readings. Leaving
    // Berlin at 10:00 UTC in July and reaching New York at 18:00 UTC reads 12:00 and 14:00
    // locally, yet the trip takes eight hours. secsTo() on the QDateTime values compares instants
    // and gets this right.
    QString destinationLocationTimeZone() const;
    QString destinationAirportCode() const;
    QString destinationAirportName() const;
    QString destinationTerminal() const;
    QString destinationGate() const;
    QString airlineCode() const;
    QString flightCode() const;
    // An int cannot hold leading zeros or a letter suffix: "0123" could only come back as 123. For
    // display, flightCode() keeps the text form.
    int flightNumber() const;
    QString boardingGroup() const;
    // This is a string despite its name. Sorted as text, "10" comes before "9", so convert it
    // before ordering passengers by it.
    QString boardingSequenceNumber() const;
    QString boardingZone() const;
    QString confirmationNumber() const;
    // Unlike attendeeName(), which is one plain string, this gives the name in parts; call
    // fullName() on it for a single line.
    PersonName passengerName() const;
    QString priorityStatus() const;
    QString securityScreening() const;
    QString membershipProgramName() const;
    QString membershipProgramNumber() const;
    QString membershipProgramStatus() const;
    QString ticketFareClass() const;
    QString carNumber() const;
    bool internationalDocumentsAreVerified() const;
    QString internationalDocumentsVerifiedDeclarationName() const;
    QStringList loungePlaceIDs() const;
    //! Such as "PKPassengerCapabilityPreBoarding".
    QStringList passengerCapabilities() const;
    //! Such as "PKTransitSecurityProgramTSAPreCheck".
    QStringList passengerEligibleSecurityPrograms() const;
    // These two lists describe the places, while passengerEligibleSecurityPrograms() describes the
    // traveller. No member here intersects them, so finding a program that applies to both is left
    // to the caller.
    QStringList departureLocationSecurityPrograms() const;
    QStringList destinationLocationSecurityPrograms() const;
    //! Special service request codes, such as "WCHR".
    QStringList passengerServiceSSRs() const;
    // The request codes are split over three lists, so a search for one particular code has to
    // look through all of them.
    QStringList passengerInformationSSRs() const;
    QStringList passengerAirlineSSRs() const;
    // The list is returned by value. Keep it in a local variable before holding a reference to an
    // element, since a reference taken from seats().first() dangles once the temporary list is
    // gone.
    QList<SemanticSeat> seats() const;
    CurrencyAmount balance() const;
    // Balance and price each carry their own currency code. Compare the codes, and check
    // hasAmount() on both, before subtracting one from the other.
    CurrencyAmount totalPrice() const;
    // Unlike CurrencyAmount, this number has no companion call that tells whether it was given;
    // tagNames() answers that.
    double duration() const;
    QList<WifiNetwork> wifiAccess() const;

private:
    // The tags and the smaller values they return each hold their own shared pointer, so a seat or
    // name taken from here can be kept after this object is destroyed.
    std::shared_ptr<const SemanticObjectPrivate> d;
};

}
