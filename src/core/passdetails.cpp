// SPDX-License-Identifier: MIT
#include "passdetails.h"
#include "colorparser_p.h"
#include "pass.h"
#include "semanticobject_p.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

using namespace Semantic;

class PassDetailsPrivate
{
public:
    PassRef pass;
    //! The top-level object of pass.json.
    QJsonObject obj;
    //! The object under the key of the pass's own type, such as "eventTicket".
    QJsonObject style;
};

namespace {

// Indexed by Pass::Type.
constexpr QLatin1String styleKeys[] = {"boardingPass"_L1, "coupon"_L1, "eventTicket"_L1, "generic"_L1, "storeCard"_L1};

enum class LinkKind { Web, Email, Phone };

struct LinkKey
{
    QLatin1String key;
    LinkKind kind;
};

// The event guide's and the transit provider's links and contacts.
constexpr LinkKey linkKeys[] = {
    {"accessibilityURL"_L1,             LinkKind::Web  },
    {"addOnURL"_L1,                     LinkKind::Web  },
    {"bagPolicyURL"_L1,                 LinkKind::Web  },
    {"changeSeatURL"_L1,                LinkKind::Web  },
    {"contactVenueEmail"_L1,            LinkKind::Email},
    {"contactVenuePhoneNumber"_L1,      LinkKind::Phone},
    {"contactVenueWebsite"_L1,          LinkKind::Web  },
    {"directionsInformationURL"_L1,     LinkKind::Web  },
    {"entertainmentURL"_L1,             LinkKind::Web  },
    {"managementURL"_L1,                LinkKind::Web  },
    {"merchandiseURL"_L1,               LinkKind::Web  },
    {"orderFoodURL"_L1,                 LinkKind::Web  },
    {"parkingInformationURL"_L1,        LinkKind::Web  },
    {"purchaseAdditionalBaggageURL"_L1, LinkKind::Web  },
    {"purchaseLoungeAccessURL"_L1,      LinkKind::Web  },
    {"purchaseParkingURL"_L1,           LinkKind::Web  },
    {"purchaseWifiURL"_L1,              LinkKind::Web  },
    {"registerServiceAnimalURL"_L1,     LinkKind::Web  },
    {"reportLostBagURL"_L1,             LinkKind::Web  },
    {"requestWheelchairURL"_L1,         LinkKind::Web  },
    {"sellURL"_L1,                      LinkKind::Web  },
    {"transferURL"_L1,                  LinkKind::Web  },
    {"transitInformationURL"_L1,        LinkKind::Web  },
    {"transitProviderEmail"_L1,         LinkKind::Email},
    {"transitProviderPhoneNumber"_L1,   LinkKind::Phone},
    {"transitProviderWebsiteURL"_L1,    LinkKind::Web  },
    {"upgradeURL"_L1,                   LinkKind::Web  },
};

// A link the user may follow leads to a web page: other schemes (file:, javascript:, an app's own)
// are dropped, so that a pass cannot make a click open something else.
QUrl webUrl(const QJsonValue &value)
{
    const QUrl url(value.toString().trimmed(), QUrl::StrictMode);
    const bool web = url.scheme() == "https"_L1 || url.scheme() == "http"_L1;
    return url.isValid() && web && !url.host().isEmpty() ? url : QUrl();
}

QUrl emailUrl(const QJsonValue &value)
{
    static const QRegularExpression address(uR"(^[^\s@:/?#]+@[^\s@:/?#]+$)"_s);
    const QString text = value.toString().trimmed();
    if (!address.match(text).hasMatch())
        return {};
    return QUrl(u"mailto:"_s + text);
}

// Keeps the digits and a leading plus; spaces, dashes and brackets are how people write numbers.
QUrl phoneUrl(const QJsonValue &value)
{
    const QString text = value.toString().trimmed();
    QString number;
    for (const QChar c : text) {
        if (c.isDigit() || (c == u'+' && number.isEmpty()))
            number.append(c);
        else if (!QStringView(u" -./()").contains(c))
            return {};
    }
    return number.count(QRegularExpression(u"\\d"_s)) >= 3 ? QUrl(u"tel:"_s + number) : QUrl();
}

QUrl linkOf(const QJsonValue &value, LinkKind kind)
{
    switch (kind) {
    case LinkKind::Email:
        return emailUrl(value);
    case LinkKind::Phone:
        return phoneUrl(value);
    case LinkKind::Web:
        break;
    }
    return webUrl(value);
}

// Keys the pass does not list are web addresses.
LinkKind kindOf(const QString &key)
{
    for (const LinkKey &link : linkKeys) {
        if (key == link.key)
            return link.kind;
    }
    return LinkKind::Web;
}

// App store identifiers are positive whole numbers; other elements are left out.
QList<qint64> storeIdentifiers(const QJsonValue &value)
{
    QList<qint64> result;
    const QJsonArray ids = value.toArray();
    for (const QJsonValue id : ids) {
        const double n = id.toDouble(-1);
        if (n > 0 && n == std::trunc(n) && n < 9.0e15)
            result.append(static_cast<qint64>(n));
    }
    return result;
}

QList<Field> fieldsOf(const QJsonValue &array, const Pass *pass)
{
    QList<Field> fields;
    for (const QJsonValue element : array.toArray()) {
        if (element.isObject())
            fields.append(Field(element.toObject(), pass));
    }
    return fields;
}

}

// ---- RemoteImage ----

/*!
    \class Ticova::RemoteImage
    \brief An image the issuer serves from the web, named by its URL and its SHA-256 digest.

    UpcomingPassInformation::images() lists them. Ticova never downloads anything: an
    application that fetches the image should compare its digest with sha256() before showing it.
    Only http and https addresses are kept.

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `name` | QString | name() |
    | `url` | QUrl | url() |
    | `sha256` | QString | sha256() |
    | `scale` | int | scale() |
    | `reuseExisting` | bool | reuseExisting() |

    In QML the type is called `remoteImage`.
*/

/*!
    \fn Ticova::RemoteImage::RemoteImage()
    Creates an image without name or address.
*/

/*!
    Creates the image \a name from one source dictionary \a source (`"URL"`, `"SHA256"`,
    `"scale"`); \a reuseExisting says that the pass's own image of that name may serve instead.
*/
RemoteImage::RemoteImage(const QString &name, const QJsonObject &source, bool reuseExisting)
    : m_name(name)
    , m_url(webUrl(source.value("URL"_L1)))
    , m_reuseExisting(reuseExisting)
{
    static const QRegularExpression digest(u"^[0-9a-fA-F]{64}$"_s);
    const QString sha = source.value("SHA256"_L1).toString();
    if (digest.match(sha).hasMatch())
        m_sha256 = sha.toLower();
    const int scale = source.value("scale"_L1).toInt(1);
    m_scale = scale >= 1 ? scale : 1;
}

/*!
    Returns what the image shows, the key it stands under, such as `"headerImage"`.
*/
QString RemoteImage::name() const
{
    return m_name;
}

/*!
    Returns the image's address; empty when the pass gives none, or no http or https address.
*/
QUrl RemoteImage::url() const
{
    return m_url;
}

/*!
    Returns the SHA-256 digest the image must have, in lower-case hex digits; empty when the pass
    gives no well-formed one.
*/
QString RemoteImage::sha256() const
{
    return m_sha256;
}

/*!
    Returns the pixel density the image is made for (`"scale"`), 1 when the pass gives none.
*/
int RemoteImage::scale() const
{
    return m_scale;
}

/*!
    Returns \c true when the pass's own image of this name serves instead (`"reuseExisting"`).
*/
bool RemoteImage::reuseExisting() const
{
    return m_reuseExisting;
}

// ---- Beacon ----

/*!
    \class Ticova::Beacon
    \brief A Bluetooth beacon near which the pass is relevant.

    Pass details list them from `"beacons"`. The value holds its own data and stays valid after
    its Pass is gone; like Location's, its relevant text is not translated.

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `proximityUUID` | QString | proximityUUID() |
    | `major` | int | major() |
    | `minor` | int | minor() |
    | `relevantText` | QString | relevantText() |

    In QML the type is called `beacon`.
*/

/*!
    \fn Ticova::Beacon::Beacon()
    Creates a beacon without data.
*/

/*!
    Creates a beacon over a copy of the beacon dictionary \a obj.
*/
Beacon::Beacon(const QJsonObject &obj)
    : m_obj(obj)
{
}

/*!
    Returns the beacon's UUID (`"proximityUUID"`); empty when missing.
*/
QString Beacon::proximityUUID() const
{
    return m_obj.value("proximityUUID"_L1).toString();
}

namespace {

// Major and minor numbers are 16 bits wide; anything else is absent.
int beaconNumber(const QJsonObject &obj, QLatin1String key)
{
    const double n = obj.value(key).toDouble(-1);
    return n >= 0 && n <= 65535 && n == std::trunc(n) ? static_cast<int>(n) : -1;
}

}

/*!
    Returns the major number (`"major"`, 0 to 65535); -1 when missing or out of range.
*/
int Beacon::major() const
{
    return beaconNumber(m_obj, "major"_L1);
}

/*!
    Returns the minor number (`"minor"`, 0 to 65535); -1 when missing or out of range.
*/
int Beacon::minor() const
{
    return beaconNumber(m_obj, "minor"_L1);
}

/*!
    Returns the text shown near the beacon (`"relevantText"`), untranslated.
*/
QString Beacon::relevantText() const
{
    return m_obj.value("relevantText"_L1).toString();
}

// ---- UpcomingPassInformation ----

/*!
    \class Ticova::UpcomingPassInformation
    \brief One further event or trip that a pass lists beside its own (`"upcomingPassInformation"`).

    Each entry has its own identifier, name and type, its date information, semantic tags, fields,
    web links and images (by address and digest; Ticova downloads nothing). Texts are translated
    through the pass.

    \valuelifetime

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `identifier` | QString | identifier() |
    | `name` | QString | name() |
    | `type` | QString | type() |
    | `isActive` | bool | isActive() |
    | `dateInformation` | Ticova::EventDateInfo | dateInformation() |
    | `semantics` | Ticova::SemanticTags | semantics() |
    | `additionalInfoFields` | QList<Ticova::Field> | additionalInfoFields() |
    | `backFields` | QList<Ticova::Field> | backFields() |
    | `urls` | QVariantMap | urls() |
    | `images` | QList<Ticova::RemoteImage> | images() |
    | `auxiliaryStoreIdentifiers` | QList<qint64> | auxiliaryStoreIdentifiers() |

    In QML the type is called `upcomingPassInformation`.
*/

/*!
    Creates an empty entry without a Pass.
*/
UpcomingPassInformation::UpcomingPassInformation() = default;

/*!
    Creates an entry over a copy of the dictionary \a obj that translates its texts through \a pass.
*/
UpcomingPassInformation::UpcomingPassInformation(const QJsonObject &obj, const Pass *pass)
    : d(std::make_shared<const SemanticObjectPrivate>(SemanticObjectPrivate{pass, obj}))
{
}

/*!
    Returns the entry's identifier (`"identifier"`), untranslated.
*/
QString UpcomingPassInformation::identifier() const
{
    return Semantic::identifier(d.get(), "identifier"_L1);
}

/*!
    Returns the entry's name (`"name"`), translated.
*/
QString UpcomingPassInformation::name() const
{
    return text(d.get(), "name"_L1);
}

/*!
    Returns the kind of entry (`"type"`, such as `"event"`), untranslated.
*/
QString UpcomingPassInformation::type() const
{
    return Semantic::identifier(d.get(), "type"_L1);
}

/*!
    Returns \c true when the entry is current (`"isActive"`, a JSON boolean).
*/
bool UpcomingPassInformation::isActive() const
{
    return flag(d.get(), "isActive"_L1);
}

/*!
    Returns when the entry takes place (`"dateInformation"`).
*/
EventDateInfo UpcomingPassInformation::dateInformation() const
{
    return EventDateInfo(object(d.get(), "dateInformation"_L1), passOf(d.get()));
}

/*!
    Returns the entry's own semantic tags (`"semantics"`).
*/
SemanticTags UpcomingPassInformation::semantics() const
{
    return SemanticTags(object(d.get(), "semantics"_L1), passOf(d.get()));
}

/*!
    Returns the entry's additional information fields (`"additionalInfoFields"`); elements that
    are not objects are left out.
*/
QList<Field> UpcomingPassInformation::additionalInfoFields() const
{
    return fieldsOf(value(d.get(), "additionalInfoFields"_L1), passOf(d.get()));
}

/*!
    Returns the entry's back fields (`"backFields"`); elements that are not objects are left out.
*/
QList<Field> UpcomingPassInformation::backFields() const
{
    return fieldsOf(value(d.get(), "backFields"_L1), passOf(d.get()));
}

/*!
    Returns the entry's links (`"URLs"`) by their key, such as `"parkingInformationURL"`, as QUrl
    values: the venue's and transit provider's e-mail addresses (`"contactVenueEmail"`,
    `"transitProviderEmail"`) as `mailto:` and their phone numbers (`"contactVenuePhoneNumber"`,
    `"transitProviderPhoneNumber"`) as `tel:` URLs, as at the top level of the pass, and every other
    key when it is an http or https address. Links that are none of these are left out.
*/
QVariantMap UpcomingPassInformation::urls() const
{
    QVariantMap result;
    const QJsonObject urls = object(d.get(), "URLs"_L1);
    for (auto it = urls.begin(); it != urls.end(); ++it) {
        const QUrl url = linkOf(it.value(), kindOf(it.key()));
        if (!url.isEmpty())
            result.insert(it.key(), url);
    }
    return result;
}

/*!
    Returns the entry's images (`"images"`): one RemoteImage for each source of each image, and one
    without an address for an image that only reuses the pass's own (`"reuseExisting"`).
*/
QList<RemoteImage> UpcomingPassInformation::images() const
{
    QList<RemoteImage> result;
    const QJsonObject images = object(d.get(), "images"_L1);
    for (auto it = images.begin(); it != images.end(); ++it) {
        const QJsonObject image = it.value().toObject();
        const bool reuse = image.value("reuseExisting"_L1).toBool();
        const QJsonArray sources = image.value("URLs"_L1).toArray();
        for (const QJsonValue source : sources) {
            if (source.isObject())
                result.append(RemoteImage(it.key(), source.toObject(), reuse));
        }
        if (sources.isEmpty() && reuse)
            result.append(RemoteImage(it.key(), {}, reuse));
    }
    return result;
}

/*!
    Returns the app store identifiers of apps that go with this entry
    (`"auxiliaryStoreIdentifiers"`); elements that are not positive whole numbers are left out.
*/
QList<qint64> UpcomingPassInformation::auxiliaryStoreIdentifiers() const
{
    return storeIdentifiers(value(d.get(), "auxiliaryStoreIdentifiers"_L1));
}

// ---- PassDetails ----

/*!
    \class Ticova::PassDetails
    \brief The keys of a pass beyond its fields, barcodes and images.

    PassDetails::of() gathers what newer passes write beside the classic keys: the additional
    information fields and upcoming events of event tickets, the event guide's and transit
    provider's links and contacts, NFC and beacons, presentation hints (`"eventLogoText"`,
    `"footerBackgroundColor"`, `"suppressHeaderDarkening"`, `"useAutomaticColors"`), the app to
    launch, sharing and the issuer's own `"userInfo"`. A value of the wrong JSON type reads as
    absent. Texts are translated through the pass, like other user texts.

    Links are returned as QUrl values that a user may safely follow: web addresses only when they
    are http or https, e-mail addresses as `mailto:` and phone numbers as `tel:` URLs.

    \valuelifetime

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `additionalInfoFields` | QList<Ticova::Field> | additionalInfoFields() |
    | `upcomingPassInformation` | QList<Ticova::UpcomingPassInformation> | upcomingPassInformation() |
    | `eventLogoText` | QString | eventLogoText() |
    | `hasFooterBackgroundColor` | bool | hasFooterBackgroundColor() |
    | `footerBackgroundColor` | QColor | footerBackgroundColor() |
    | `suppressHeaderDarkening` | bool | suppressHeaderDarkening() |
    | `useAutomaticColors` | bool | useAutomaticColors() |
    | `links` | QVariantMap | links() |
    | `hasNfc` | bool | hasNfc() |
    | `nfcMessage` | QString | nfcMessage() |
    | `nfcEncryptionPublicKey` | QString | nfcEncryptionPublicKey() |
    | `nfcRequiresAuthentication` | bool | nfcRequiresAuthentication() |
    | `appLaunchUrl` | QUrl | appLaunchUrl() |
    | `associatedStoreIdentifiers` | QList<qint64> | associatedStoreIdentifiers() |
    | `auxiliaryStoreIdentifiers` | QList<qint64> | auxiliaryStoreIdentifiers() |
    | `sharingProhibited` | bool | sharingProhibited() |
    | `sharingMethod` | QString | sharingMethod() |
    | `sharingUrl` | QUrl | sharingUrl() |
    | `sharingText` | QString | sharingText() |
    | `isSharingAllowed` | bool | isSharingAllowed() |
    | `hasStripColor` | bool | hasStripColor() |
    | `stripColor` | QColor | stripColor() |
    | `suppressStripShine` | bool | suppressStripShine() |
    | `userInfo` | QJsonObject | userInfo() |
    | `beacons` | QList<Ticova::Beacon> | beacons() |

    link() is invokable. In QML the type is called `passDetails`; the card module's
    `PassInfo.details(pass)` gives it.
*/

/*!
    Creates empty details without a Pass.
*/
PassDetails::PassDetails() = default;

/*!
    Returns the details of \a pass; empty details for a null \a pass.
*/
PassDetails PassDetails::of(const Pass *pass)
{
    PassDetails result;
    if (!pass)
        return result;
    auto data = std::make_shared<PassDetailsPrivate>();
    data->pass = pass;
    const auto type = static_cast<size_t>(pass->type());
    if (type < std::size(styleKeys))
        data->style = pass->rawValue(styleKeys[type]).toObject();
    for (const QLatin1String key :
         {"upcomingPassInformation"_L1, "eventLogoText"_L1, "footerBackgroundColor"_L1, "suppressHeaderDarkening"_L1,
          "useAutomaticColors"_L1, "nfc"_L1, "appLaunchURL"_L1, "associatedStoreIdentifiers"_L1, "sharingProhibited"_L1,
          "userInfo"_L1, "beacons"_L1, "additionalInfoFields"_L1, "auxiliaryStoreIdentifiers"_L1, "sharing"_L1,
          "stripColor"_L1, "suppressStripShine"_L1}) {
        data->obj.insert(key, pass->rawValue(key));
    }
    for (const LinkKey &link : linkKeys)
        data->obj.insert(link.key, pass->rawValue(link.key));
    result.d = std::move(data);
    return result;
}

namespace {

const Pass *passOf(const PassDetailsPrivate *d)
{
    return d ? d->pass.data() : nullptr;
}

QJsonValue topLevel(const PassDetailsPrivate *d, QLatin1String key)
{
    return d ? d->obj.value(key) : QJsonValue(QJsonValue::Undefined);
}

}

/*!
    Returns the additional information fields, shown on the back of event tickets
    (`"additionalInfoFields"` of the type-specific object, such as `"eventTicket"`; a top-level
    array serves when that object has none). Elements that are not objects are left out.
*/
QList<Field> PassDetails::additionalInfoFields() const
{
    if (!d)
        return {};
    const QJsonValue own = d->style.value("additionalInfoFields"_L1);
    return fieldsOf(own.isArray() ? own : topLevel(d.get(), "additionalInfoFields"_L1), passOf(d.get()));
}

/*!
    Returns the further events or trips the pass lists (`"upcomingPassInformation"`), in the order
    of the pass; elements that are not objects are left out.
*/
QList<UpcomingPassInformation> PassDetails::upcomingPassInformation() const
{
    QList<UpcomingPassInformation> result;
    const QJsonArray entries = topLevel(d.get(), "upcomingPassInformation"_L1).toArray();
    for (const QJsonValue entry : entries) {
        if (entry.isObject())
            result.append(UpcomingPassInformation(entry.toObject(), passOf(d.get())));
    }
    return result;
}

/*!
    Returns the text an event ticket shows in place of the logo text (`"eventLogoText"`),
    translated; empty when missing or not a string.
*/
QString PassDetails::eventLogoText() const
{
    const Pass *pass = passOf(d.get());
    return pass ? pass->lookupMessage(topLevel(d.get(), "eventLogoText"_L1).toString()) : QString();
}

/*!
    Returns \c true when footerBackgroundColor() is valid.
*/
bool PassDetails::hasFooterBackgroundColor() const
{
    return footerBackgroundColor().isValid();
}

/*!
    Returns the colour behind the footer (`"footerBackgroundColor"`, written as the other pass
    colours); an invalid QColor when missing or unreadable.
*/
QColor PassDetails::footerBackgroundColor() const
{
    return parseColor(topLevel(d.get(), "footerBackgroundColor"_L1).toString());
}

/*!
    Returns \c true when the header should not be darkened over the artwork
    (`"suppressHeaderDarkening"`, a JSON boolean).
*/
bool PassDetails::suppressHeaderDarkening() const
{
    return topLevel(d.get(), "suppressHeaderDarkening"_L1).toBool();
}

/*!
    Returns \c true when the wallet should pick the colours from the artwork
    (`"useAutomaticColors"`, a JSON boolean).
*/
bool PassDetails::useAutomaticColors() const
{
    return topLevel(d.get(), "useAutomaticColors"_L1).toBool();
}

/*!
    Returns the event guide's and transit provider's links and contacts by their key, as QUrl
    values: the web addresses (`"bagPolicyURL"`, `"directionsInformationURL"`, `"contactVenueWebsite"`,
    `"transitProviderWebsiteURL"` and the others) when they are http or https, the e-mail
    addresses (`"contactVenueEmail"`, `"transitProviderEmail"`) as `mailto:` and the phone numbers
    (`"contactVenuePhoneNumber"`, `"transitProviderPhoneNumber"`) as `tel:` URLs. Keys without a
    usable link are left out.
*/
QVariantMap PassDetails::links() const
{
    QVariantMap result;
    for (const LinkKey &key : linkKeys) {
        const QUrl url = linkOf(topLevel(d.get(), key.key), key.kind);
        if (!url.isEmpty())
            result.insert(key.key, url);
    }
    return result;
}

/*!
    Returns the link under \a key, as links() gives it; an empty QUrl when there is none.
*/
QUrl PassDetails::link(const QString &key) const
{
    return links().value(key).toUrl();
}

/*!
    Returns \c true when the pass carries an NFC payload (`"nfc"` is an object).
*/
bool PassDetails::hasNfc() const
{
    return topLevel(d.get(), "nfc"_L1).isObject();
}

/*!
    Returns the message the pass sends over NFC (`"message"` of `"nfc"`), untranslated.
*/
QString PassDetails::nfcMessage() const
{
    return topLevel(d.get(), "nfc"_L1).toObject().value("message"_L1).toString();
}

/*!
    Returns the public key with which the NFC payload is encrypted (`"encryptionPublicKey"` of
    `"nfc"`), Base64 as the pass writes it; empty when missing or not a string.
*/
QString PassDetails::nfcEncryptionPublicKey() const
{
    return topLevel(d.get(), "nfc"_L1).toObject().value("encryptionPublicKey"_L1).toString();
}

/*!
    Returns \c true when the NFC payload is given only after the user authenticates
    (`"requiresAuthentication"` of `"nfc"`, a JSON boolean).
*/
bool PassDetails::nfcRequiresAuthentication() const
{
    return topLevel(d.get(), "nfc"_L1).toObject().value("requiresAuthentication"_L1).toBool();
}

/*!
    Returns the address handed to the issuer's app when it is launched from the pass
    (`"appLaunchURL"`), of any scheme; empty when missing or not a valid URL.
*/
QUrl PassDetails::appLaunchUrl() const
{
    const QUrl url(topLevel(d.get(), "appLaunchURL"_L1).toString(), QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() ? url : QUrl();
}

/*!
    Returns the app store identifiers of the issuer's apps (`"associatedStoreIdentifiers"`);
    elements that are not positive whole numbers are left out.
*/
QList<qint64> PassDetails::associatedStoreIdentifiers() const
{
    return storeIdentifiers(topLevel(d.get(), "associatedStoreIdentifiers"_L1));
}

/*!
    Returns the app store identifiers of further apps that go with the pass
    (`"auxiliaryStoreIdentifiers"`); elements that are not positive whole numbers are left out.
*/
QList<qint64> PassDetails::auxiliaryStoreIdentifiers() const
{
    return storeIdentifiers(topLevel(d.get(), "auxiliaryStoreIdentifiers"_L1));
}

/*!
    Returns \c true when the issuer asks that the pass not be shared (`"sharingProhibited"`, a
    JSON boolean).
*/
bool PassDetails::sharingProhibited() const
{
    return topLevel(d.get(), "sharingProhibited"_L1).toBool();
}

namespace {

QJsonObject sharingOf(const PassDetailsPrivate *d)
{
    return topLevel(d, "sharing"_L1).toObject();
}

}

/*!
    Returns how the pass may be shared (`"method"` of `"sharing"`), such as
    `"PKPassSharingMethodDisabled"`; empty when missing or not a string.
*/
QString PassDetails::sharingMethod() const
{
    return sharingOf(d.get()).value("method"_L1).toString();
}

/*!
    Returns the address that sharing hands on (`"url"` of `"sharing"`); empty when missing or not
    an http or https address.
*/
QUrl PassDetails::sharingUrl() const
{
    return webUrl(sharingOf(d.get()).value("url"_L1));
}

/*!
    Returns the text that goes with a shared pass (`"text"` of `"sharing"`), translated; empty when
    missing or not a string.
*/
QString PassDetails::sharingText() const
{
    const Pass *pass = passOf(d.get());
    return pass ? pass->lookupMessage(sharingOf(d.get()).value("text"_L1).toString()) : QString();
}

/*!
    Returns \c true when the pass may be shared: neither sharingProhibited() nor a sharingMethod()
    of `"PKPassSharingMethodDisabled"`, which both say it may not.
*/
bool PassDetails::isSharingAllowed() const
{
    return !sharingProhibited() && sharingMethod() != "PKPassSharingMethodDisabled"_L1;
}

/*!
    Returns \c true when stripColor() is valid.
*/
bool PassDetails::hasStripColor() const
{
    return stripColor().isValid();
}

/*!
    Returns the colour of the strip behind the primary fields (`"stripColor"`, written as the other
    pass colours); an invalid QColor when missing or unreadable.
*/
QColor PassDetails::stripColor() const
{
    return parseColor(topLevel(d.get(), "stripColor"_L1).toString());
}

/*!
    Returns \c true when the strip image is to be shown without its shine (`"suppressStripShine"`,
    a JSON boolean).
*/
bool PassDetails::suppressStripShine() const
{
    return topLevel(d.get(), "suppressStripShine"_L1).toBool();
}

/*!
    Returns the issuer's own data (`"userInfo"`) as the pass writes it; empty when it is not an
    object.
*/
QJsonObject PassDetails::userInfo() const
{
    return topLevel(d.get(), "userInfo"_L1).toObject();
}

/*!
    Returns the beacons near which the pass is relevant (`"beacons"`); elements that are not
    objects are left out.
*/
QList<Beacon> PassDetails::beacons() const
{
    QList<Beacon> result;
    const QJsonArray beacons = topLevel(d.get(), "beacons"_L1).toArray();
    for (const QJsonValue beacon : beacons) {
        if (beacon.isObject())
            result.append(Beacon(beacon.toObject()));
    }
    return result;
}

}
