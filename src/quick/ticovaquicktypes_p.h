// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

// QML names of the library's value types that PassInfo hands out. The module
// "org.lumbra.pkpass" names the classic ones (field, seat, barcode); these are the newer ones.

#include <Ticova/fieldformatter.h>
#include <Ticova/location.h>
#include <Ticova/passdetails.h>
#include <Ticova/relevance.h>
#include <Ticova/semantictags.h>
#include <Ticova/textlink.h>
#include <Ticova/verification.h>

#include <QtQml/qqml.h>

// Gives the library's value types names in QML, while the macros stay out of the library's own
// headers. Each struct is an empty carrier: QML_FOREIGN points the registration at a Ticova type
// and QML_NAMED_ELEMENT names it. The names start in lower case because QML reserves upper-case
// ones for object types.
struct SemanticTagsForeign
{
    // Makes moc process the struct; without it the class information from the two QML macros is
    // not recorded and the type stays unregistered.
    Q_GADGET
    QML_NAMED_ELEMENT(semanticTags)
    QML_FOREIGN(Ticova::SemanticTags)
};

// The longer name keeps this type apart from the classic seat, so QML importing both modules can
// name either.
struct SemanticSeatForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(semanticSeat)
    QML_FOREIGN(Ticova::SemanticSeat)
};

struct PersonNameForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(personName)
    QML_FOREIGN(Ticova::PersonName)
};

struct CurrencyAmountForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(currencyAmount)
    QML_FOREIGN(Ticova::CurrencyAmount)
};

struct WifiNetworkForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(wifiNetwork)
    QML_FOREIGN(Ticova::WifiNetwork)
};

struct EventDateInfoForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(eventDateInfo)
    QML_FOREIGN(Ticova::EventDateInfo)
};

struct LocationForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(location)
    QML_FOREIGN(Ticova::Location)
};

// PassInfo.relevance() returns this type; the shared word does not clash, since the method is
// reached through the singleton.
struct RelevanceForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(relevance)
    QML_FOREIGN(Ticova::Relevance)
};

struct RelevanceWindowForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(relevanceWindow)
    QML_FOREIGN(Ticova::RelevanceWindow)
};

struct PassDetailsForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(passDetails)
    QML_FOREIGN(Ticova::PassDetails)
};

struct UpcomingPassInformationForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(upcomingPassInformation)
    QML_FOREIGN(Ticova::UpcomingPassInformation)
};

struct RemoteImageForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(remoteImage)
    QML_FOREIGN(Ticova::RemoteImage)
};

struct BeaconForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(beacon)
    QML_FOREIGN(Ticova::Beacon)
};

struct FieldFormatterForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(fieldFormatter)
    QML_FOREIGN(Ticova::FieldFormatter)
};

struct TextLinkForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(textLink)
    QML_FOREIGN(Ticova::TextLink)
};

struct VerificationForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(verification)
    QML_FOREIGN(Ticova::Verification)
};

// Needs its own entry: registering verification covers just the type named there, not other types
// its properties may hold.
struct VerificationSignerForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(verificationSigner)
    QML_FOREIGN(Ticova::VerificationSigner)
};
