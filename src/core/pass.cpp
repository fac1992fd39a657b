// SPDX-License-Identifier: MIT
#include "pass.h"
#include "catalogue_p.h"
#include "colorparser_p.h"
#include "pass_p.h"
#include "passimages_p.h"
#include "passloader_p.h"

#include <QJsonArray>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

/*!
    \namespace Ticova
    \brief Everything of the Ticova library: passes, their content and bundles of passes.

    Include the classes as `<Ticova/pass.h>`, `<Ticova/boardingpass.h>`, `<Ticova/field.h>`,
    `<Ticova/barcode.h>`, `<Ticova/location.h>`, `<Ticova/seat.h>` and `<Ticova/passes.h>`.
*/

/*!
    \class Ticova::Pass
    \brief One Wallet pass, loaded from a pass package (`.pkpass`).

    A pass package is a ZIP archive that holds a `pass.json` document at its root, optional
    localization folders (`de.lproj/pass.strings`, ...) and PNG images at several pixel densities.
    fromFile() and fromData() open such a package and return a Pass, or a BoardingPass for boarding
    passes, whose accessors read the document as it is: nothing is validated at load time and no
    accessor ever fails. A missing key or a value of the wrong JSON type gives an empty string,
    `false`, 0, an invalid QDateTime, QColor or QUrl, an empty list or a null QImage; each accessor
    below names its default.

    \snippet snippets/gettingstarted.cpp load

    <b>Texts and localization.</b> Texts meant for the user (description(), organizationName(),
    logoText(), field labels and values, barcode alternative texts, seat texts) are translated
    through the catalogue of the localization that loading chose from the user's interface
    languages; identifiers, tokens, URLs, colours, keys and barcode messages never are. See
    \ref localization and lookupMessage().

    <b>Images</b> are read from the package on demand, never at load time, and cached per pass;
    see \ref images and image().

    <b>Ownership.</b> A Pass is owned by its QObject parent, or by the caller when it has none. The
    Field, Barcode and Seat values it returns read their texts through it; see
    \ref value-lifetime. Location values stand on their own.

    \threadsafety

    <b>Failure.</b> Loading either returns a complete pass or returns null after one or two
    warnings in the log category `org.lumbra.pkpass`; \ref warnings lists them. Hostile packages
    are bounded as \ref limits describes.

    <b>Properties.</b> Every property is read-only and constant (it has no change signal); QML and
    QObject::property() read it through the accessor named here.

    | Property | Type | Accessor |
    |---|---|---|
    | `type` | Type | type() |
    | `description` | QString | description() |
    | `organizationName` | QString | organizationName() |
    | `passTypeIdentifier` | QString | passTypeIdentifier() |
    | `serialNumber` | QString | serialNumber() |
    | `expirationDate` | QDateTime | expirationDate() |
    | `isVoided` | bool | isVoided() |
    | `relevantDate` | QDateTime | relevantDate() |
    | `hasBackgroundColor` | bool | hasBackgroundColor() |
    | `hasForegroundColor` | bool | hasForegroundColor() |
    | `hasLabelColor` | bool | hasLabelColor() |
    | `backgroundColor` | QColor | backgroundColor() |
    | `foregroundColor` | QColor | foregroundColor() |
    | `groupingIdentifier` | QString | groupingIdentifier() |
    | `labelColor` | QColor | labelColor() |
    | `logoText` | QString | logoText() |
    | `hasIcon` | bool | hasIcon() |
    | `hasLogo` | bool | hasLogo() |
    | `hasPrimaryLogo` | bool | hasPrimaryLogo() |
    | `hasSecondaryLogo` | bool | hasSecondaryLogo() |
    | `hasStrip` | bool | hasStrip() |
    | `hasBackground` | bool | hasBackground() |
    | `hasArtwork` | bool | hasArtwork() |
    | `hasFooter` | bool | hasFooter() |
    | `hasThumbnail` | bool | hasThumbnail() |
    | `preferredStyleSchemes` | QStringList | preferredStyleSchemes() |
    | `hasBarcode` | bool | hasBarcode() |
    | `barcodes` | QList<Ticova::Barcode> | barcodes() |
    | `auxiliaryFieldsRowCount` | int | auxiliaryFieldsRowCount() |
    | `auxiliaryFields` | QList<Ticova::Field> | auxiliaryFields() |
    | `backFields` | QList<Ticova::Field> | backFields() |
    | `headerFields` | QList<Ticova::Field> | headerFields() |
    | `primaryFields` | QList<Ticova::Field> | primaryFields() |
    | `secondaryFields` | QList<Ticova::Field> | secondaryFields() |
    | `locations` | QList<Ticova::Location> | locations() |
    | `field` | QVariantMap | fieldsVariantMap() |
    | `seats` | QList<Ticova::Seat> | seats() |
    | `semanticTags` | QJsonObject | semanticTags() |

    The invokable methods, callable from QML and through QMetaObject::invokeMethod(), are the nine
    image loaders icon() to thumbnail() (each also without its argument, meaning density 1),
    auxiliaryFieldsInRow(), lookupMessage() and rawValue(const QString &).

    \sa BoardingPass, Passes
*/

/*!
    \enum Pass::Type
    \brief The kind of pass, decided by the first of the five type keys present in `pass.json`.

    Loading tests the keys in the order of the values below; a document with both `"coupon"` and
    `"eventTicket"` is a coupon. A document with none of them does not load.
*/
/*! \var Pass::BoardingPass
    The key `"boardingPass"`: a flight, train, ferry or bus ticket. Loading creates a
    Ticova::BoardingPass. */
/*! \var Pass::Coupon
    The key `"coupon"`. */
/*! \var Pass::EventTicket
    The key `"eventTicket"`. */
/*! \var Pass::Generic
    The key `"generic"`. */
/*! \var Pass::StoreCard
    The key `"storeCard"`: a loyalty or gift card. */

/*!
    Loads the pass package stored in the file \a fileName and returns a new pass whose QObject
    parent is \a parent; with a null \a parent the caller owns it. For a boarding pass the result is
    a BoardingPass (use qobject_cast()).

    Returns null when loading fails, after a warning in the log category `org.lumbra.pkpass`: the
    file cannot be opened ("Failed to open" with the file name and the reason; a folder, a device, a
    named pipe or a file larger than 64 MiB is refused before it is read, \ref file-caps), it is not a ZIP
    archive, it has no `pass.json` at its root, `pass.json` does not parse even after the repair of
    a trailing comma before a closing brace, its `"formatVersion"` is greater than 1, or it names no
    pass type. \ref warnings gives the exact texts. A failed load leaves \a parent untouched.

    The pass keeps no file descriptor open: the file is opened while loading reads it, and again
    for each later read of an image or of the package bytes (rawData()). When the file has changed
    on disk since loading (replaced, rewritten, truncated or removed), such reads fail as for an
    unreadable entry: the image is null and rawData() empty; what was loaded stays.

    \sa fromData()
*/
Pass *Pass::fromFile(const QString &fileName, QObject *parent)
{
    return PassLoaderPrivate::loadPassFile(fileName, parent, nullptr);
}

/*!
    Loads the pass package held in \a data and returns a new pass whose QObject parent is
    \a parent, or null after a warning when \a data is not a loadable package (see fromFile();
    empty bytes and bytes that are not a ZIP archive give "Failed to open ZIP file").

    The pass keeps an implicitly shared copy of \a data; the caller may release its own.

    \sa fromFile(), Passes::passData()
*/
Pass *Pass::fromData(const QByteArray &data, QObject *parent)
{
    return PassLoaderPrivate::loadPassData(data, parent, nullptr);
}

/*!
    Creates an empty pass of type \a type with the QObject parent \a parent.

    Such a pass has no package: its document and catalogue are empty, so every accessor gives its
    default, it has no images and rawData() is empty. Applications get their passes from
    fromFile() and fromData(); the constructor exists for them and for the meta-type system.
*/
Pass::Pass(Type type, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<PassPrivate>())
{
    d->passType = type;
    d->anchor = std::make_shared<const Pass *>(this);
}

/*!
    Destroys the pass and releases its package. \ref value-lifetime says what this means for the
    Field, Barcode and Seat values it returned.
*/
// Values made by this pass may outlive it; from now on they read as values without a pass.
Pass::~Pass()
{
    *d->anchor = nullptr;
}

/*!
    Returns the pass type, decided at load time from the first type key of `pass.json`; always
    Pass::BoardingPass for a BoardingPass.
*/
Pass::Type Pass::type() const
{
    return d->passType;
}

/*!
    Returns the translation of \a msg in the localization that loading chose, or \a msg itself,
    unchanged, when the catalogue has no entry for exactly this text (compared case-sensitively, as
    a whole). A translation that is empty is returned as such. Without a catalogue every text comes
    back unchanged; the empty string always does.

    The accessors that return texts for the user call this themselves; it is public for texts that
    an application reads with rawValue() or from semanticTags(). See \ref localization.
*/
QString Pass::lookupMessage(const QString &msg) const
{
    return d->message(msg);
}

/*!
    Returns the value under \a key in the top-level object of `pass.json`, exactly as parsed:
    neither translated nor converted. A missing key gives an undefined QJsonValue.

    Use it for keys that Ticova has no accessor for, such as `"teamIdentifier"` or `"nfc"`.
*/
QJsonValue Pass::rawValue(const QString &key) const
{
    return d->passObj.value(key);
}

/*!
    \overload
*/
QJsonValue Pass::rawValue(QStringView key) const
{
    return d->passObj.value(key);
}

/*!
    \overload
*/
QJsonValue Pass::rawValue(QLatin1String key) const
{
    return d->passObj.value(key);
}

/*!
    Returns the complete bytes of the package: the whole ZIP archive as stored in the file or as
    given to fromData(), not `pass.json`. A pass loaded from a file reads the file anew on every
    call, and gives an empty array when the file has changed since loading. A pass made by the
    constructor alone gives an empty array.

    \threadsafety
*/
QByteArray Pass::rawData() const
{
    QByteArray data;
    if (!d->archive || !d->archive->readArchive(&data))
        return {};
    return data;
}

QJsonObject PassPrivate::passObject() const
{
    return passObj.value(typeKey(passType)).toObject();
}

// Loading only makes sure that the catalogue holds a message: a large one costs more to read
// than the rest of the package, and many passes are loaded to be listed, not shown.
QString PassPrivate::message(const QString &text) const
{
    std::call_once(messagesRead, [this] {
        if (!catalogue.isEmpty())
            readCatalogue(std::exchange(catalogue, QByteArray()), messages);
    });
    return messages.value(text, text);
}

// ---- Attributes ----

namespace {

QString attributeText(const QJsonObject &passObj, QLatin1String key)
{
    return passObj.value(key).toString();
}

// Offsets stay as the pass gives them; converting to local time is left to the caller.
QDateTime attributeDate(const QJsonObject &passObj, QLatin1String key)
{
    return QDateTime::fromString(attributeText(passObj, key), Qt::ISODate);
}

}

/*!
    Returns the description of the pass (`"description"`), translated; the text that assistive
    technologies read out. Empty when missing or not a string.
*/
QString Pass::description() const
{
    return d->message(attributeText(d->passObj, "description"_L1));
}

/*!
    Returns the name of the organisation that issued the pass (`"organizationName"`), translated;
    empty when missing or not a string.
*/
QString Pass::organizationName() const
{
    return d->message(attributeText(d->passObj, "organizationName"_L1));
}

/*!
    Returns the pass type identifier (`"passTypeIdentifier"`, such as `pass.com.example.ticket`),
    untranslated; empty when missing or not a string. With serialNumber() it identifies the pass.
*/
QString Pass::passTypeIdentifier() const
{
    return attributeText(d->passObj, "passTypeIdentifier"_L1);
}

/*!
    Returns the serial number (`"serialNumber"`), untranslated. Empty when missing or not a
    string; a serial number written as a JSON number reads as empty too.
*/
QString Pass::serialNumber() const
{
    return attributeText(d->passObj, "serialNumber"_L1);
}

/*!
    Returns the date and time after which the pass is no longer valid (`"expirationDate"`), or an
    invalid QDateTime when it is missing or not an ISO 8601 text.

    The value keeps the offset written in the pass (`+02:00`, `Z`); it is not converted to local
    time. A date-time without an offset is local time, a date alone the start of that day.
*/
QDateTime Pass::expirationDate() const
{
    return attributeDate(d->passObj, "expirationDate"_L1);
}

/*!
    Returns \c true when the pass has been voided (`"voided"` is the JSON value `true` or the text
    `"true"`); \c false for any other value and when the key is missing.
*/
// Some issuers write the flag as the string "true" instead of a JSON boolean.
bool Pass::isVoided() const
{
    const QJsonValue voided = d->passObj.value("voided"_L1);
    return voided.toBool() || voided.toString() == "true"_L1;
}

/*!
    Returns the date and time at which the pass is relevant (`"relevantDate"`, for example the
    departure), or an invalid QDateTime; read like expirationDate().
*/
QDateTime Pass::relevantDate() const
{
    return attributeDate(d->passObj, "relevantDate"_L1);
}

/*!
    Returns the identifier that groups related passes, such as the boarding passes of one trip
    (`"groupingIdentifier"`), untranslated; empty when missing.
*/
QString Pass::groupingIdentifier() const
{
    return attributeText(d->passObj, "groupingIdentifier"_L1);
}

/*!
    Returns the text shown next to the logo (`"logoText"`), translated; empty when missing.
*/
QString Pass::logoText() const
{
    return d->message(attributeText(d->passObj, "logoText"_L1));
}

/*!
    Returns the token with which the issuer's web service authenticates requests about this pass
    (`"authenticationToken"`), untranslated; empty when missing.

    \sa webServiceUrl(), passUpdateUrl()
*/
QString Pass::authenticationToken() const
{
    return attributeText(d->passObj, "authenticationToken"_L1);
}

/*!
    Returns the presentation styles the issuer prefers (`"preferredStyleSchemes"`), in the pass's
    order. Elements that are not strings stay in place as empty strings; a missing key or a value
    that is not an array gives an empty list.
*/
// Entries that are not strings stay in place as empty strings.
QStringList Pass::preferredStyleSchemes() const
{
    const QJsonArray schemes = d->passObj.value("preferredStyleSchemes"_L1).toArray();
    QStringList result;
    result.reserve(schemes.size());
    for (const QJsonValue scheme : schemes)
        result.append(scheme.toString());
    return result;
}

/*!
    Returns the address of the issuer's web service for updates (`"webServiceURL"`), parsed in
    tolerant mode; an empty, invalid QUrl when missing. No check is made that it is absolute or
    uses HTTPS.

    \sa passUpdateUrl(), authenticationToken()
*/
QUrl Pass::webServiceUrl() const
{
    return QUrl(attributeText(d->passObj, "webServiceURL"_L1), QUrl::TolerantMode);
}

/*!
    Returns this pass's own address on the issuer's web service: webServiceUrl() with `/v1/passes/`,
    passTypeIdentifier(), `/` and serialNumber() appended to its path (characters that a path cannot
    hold are percent-encoded when the URL is written out). Scheme, host, port, query and
    fragment are those of webServiceUrl(). Returns an empty QUrl when webServiceUrl() is not valid.
*/
// The identifiers are decoded text: characters a path cannot hold are escaped when the URL is
// written out, while a "/" in an identifier stays a separator.
QUrl Pass::passUpdateUrl() const
{
    QUrl url = webServiceUrl();
    if (!url.isValid())
        return {};
    url.setPath(url.path(QUrl::FullyDecoded) + "/v1/passes/"_L1 + passTypeIdentifier() + QLatin1Char('/')
                    + serialNumber(),
                QUrl::DecodedMode);
    return url;
}

/*!
    Returns the machine-readable description of the pass's content (`"semantics"`), whole and
    untranslated; an empty object when missing or not an object. seats() reads its `"seats"`.
*/
QJsonObject Pass::semanticTags() const
{
    return d->passObj.value("semantics"_L1).toObject();
}

// ---- Colours ----

/*!
    Returns \c true when the pass gives a background colour as text (`"backgroundColor"` is a JSON
    string), even one that does not parse; then backgroundColor() is invalid.
*/
bool Pass::hasBackgroundColor() const
{
    return d->passObj.value("backgroundColor"_L1).isString();
}

/*!
    Returns \c true when the pass gives a foreground colour as text (`"foregroundColor"` is a JSON
    string), even one that does not parse; then foregroundColor() is invalid.
*/
bool Pass::hasForegroundColor() const
{
    return d->passObj.value("foregroundColor"_L1).isString();
}

/*!
    Returns \c true when the pass gives a label colour as text, or else when it has a foreground
    colour (hasForegroundColor()), which labels then use.
*/
bool Pass::hasLabelColor() const
{
    return d->passObj.value("labelColor"_L1).isString() || hasForegroundColor();
}

/*!
    Returns the background colour of the pass (`"backgroundColor"`), or an invalid QColor when it
    is missing or does not parse.

    Colours are read in the CSS notations `rgb(r, g, b)` and `rgba(r, g, b, a)` (components 0 to
    255, alpha 0.0 to 1.0; a component out of range makes the colour invalid) and in every form
    that QColor::fromString() accepts (`#rrggbb`, `#aarrggbb`, SVG colour names).
*/
QColor Pass::backgroundColor() const
{
    return parseColor(attributeText(d->passObj, "backgroundColor"_L1));
}

/*!
    Returns the colour of the field values (`"foregroundColor"`), or an invalid QColor; read like
    backgroundColor().
*/
QColor Pass::foregroundColor() const
{
    return parseColor(attributeText(d->passObj, "foregroundColor"_L1));
}

/*!
    Returns the colour of the field labels (`"labelColor"`, read like backgroundColor()), or
    foregroundColor() when the pass gives no label colour that parses. Invalid when neither does.
*/
// Labels without a usable colour of their own are drawn in the foreground colour.
QColor Pass::labelColor() const
{
    const QColor color = parseColor(attributeText(d->passObj, "labelColor"_L1));
    return color.isValid() ? color : foregroundColor();
}

// ---- Barcodes, locations, seats ----

/*!
    Returns \c true when barcodes() is not empty: the pass has a non-empty `"barcodes"` array, or
    else a non-empty single `"barcode"` object.
*/
// A non-empty "barcodes" array replaces the older single "barcode"; the two are never combined.
bool Pass::hasBarcode() const
{
    return !d->passObj.value("barcodes"_L1).toArray().isEmpty() || !d->passObj.value("barcode"_L1).toObject().isEmpty();
}

/*!
    Returns the barcodes of the pass, in the order of its `"barcodes"` array; when that array is
    missing or empty, the single `"barcode"` object of older passes (the two are never combined).
    Elements that are not objects give barcodes of format Barcode::Invalid in their place. An empty
    list when the pass has none.

    The barcodes read their alternative texts through this pass; see \ref value-lifetime.
*/
// Elements that are not objects still count as barcodes (of format Invalid), so the list matches
// the array.
QList<Barcode> Pass::barcodes() const
{
    const QJsonArray array = d->passObj.value("barcodes"_L1).toArray();
    QList<Barcode> result;
    result.reserve(array.size());
    for (const QJsonValue barcode : array)
        result.append(Barcode(barcode.toObject(), this));
    if (result.isEmpty()) {
        const QJsonObject single = d->passObj.value("barcode"_L1).toObject();
        if (!single.isEmpty())
            result.append(Barcode(single, this));
    }
    return result;
}

/*!
    Returns the places where the pass is relevant (`"locations"`), in the pass's order; elements
    that are not objects give locations without coordinates. An empty list when missing or not an
    array. Locations stay valid after the pass is gone.

    \sa maximumDistance()
*/
QList<Location> Pass::locations() const
{
    const QJsonArray array = d->passObj.value("locations"_L1).toArray();
    QList<Location> result;
    result.reserve(array.size());
    for (const QJsonValue location : array)
        result.append(Location(location.toObject()));
    return result;
}

/*!
    Returns the distance from one of the locations(), in metres, within which the pass is relevant
    (`"maxDistance"`), or 500 when it is missing or not a whole number that fits in an \c int.
    The value is returned as written, without a range check.

    hasMaximumDistance() tells a pass without `"maxDistance"` from one that writes 500;
    Relevance::maximumDistance() gives the radius that applies, the style's default that
    `"maxDistance"` can only shrink.
*/
int Pass::maximumDistance() const
{
    return d->passObj.value("maxDistance"_L1).toInt(500);
}

/*!
    Returns \c true when the pass sets `"maxDistance"` as a number, so that an explicit 500 can be
    told apart from the 500 that maximumDistance() answers for a pass without one. Relevance
    works out the radius that applies.
*/
bool Pass::hasMaximumDistance() const
{
    return d->passObj.value("maxDistance"_L1).isDouble();
}

/*!
    Returns the seats of the pass holder, from the `"seats"` array of semanticTags(), in the pass's
    order; elements that are not objects give seats with empty texts. An empty list when there is
    no such array.

    The seats read their texts through this pass; see \ref value-lifetime.
*/
QList<Seat> Pass::seats() const
{
    const QJsonArray array = semanticTags().value("seats"_L1).toArray();
    QList<Seat> result;
    result.reserve(array.size());
    for (const QJsonValue seat : array)
        result.append(Seat(seat.toObject(), this));
    return result;
}

// ---- Field sections ----

namespace {

// Indexed by FieldSection; also the order in which field() searches and fields() concatenates.
constexpr QLatin1String fieldSectionNames[] = {
    "auxiliaryFields"_L1, "backFields"_L1, "headerFields"_L1, "primaryFields"_L1, "secondaryFields"_L1,
};
enum FieldSection { AuxiliaryFields, BackFields, HeaderFields, PrimaryFields, SecondaryFields };

}

// Elements that are not objects still take their place in the list, as fields without content.
QList<Field> PassPrivate::fieldsForSection(QLatin1String section, const Pass *pass, int row) const
{
    const QJsonArray array = passObject().value(section).toArray();
    QList<Field> fields;
    fields.reserve(array.size());
    for (const QJsonValue element : array) {
        Field field(element.toObject(), pass);
        if (row < 0 || field.row() == row)
            fields.append(std::move(field));
    }
    return fields;
}

/*!
    Returns the auxiliary fields, shown below the secondary fields, possibly in several rows (see
    auxiliaryFieldsInRow()), in the order of the `"auxiliaryFields"` array of the type-specific
    object (for example `"boardingPass"`). Elements that are not objects give empty fields in their
    place; a missing section or one that is not an array gives an empty list.

    The fields are built anew on every call and read their texts through this pass; see
    \ref value-lifetime.
*/
QList<Field> Pass::auxiliaryFields() const
{
    return d->fieldsForSection(fieldSectionNames[AuxiliaryFields], this, -1);
}

/*!
    Returns the fields shown on the back of the pass, in the order of the `"backFields"` array of
    the type-specific object (for example `"boardingPass"`). Elements that are not objects give
    empty fields in their place; a missing section or one that is not an array gives an empty list.

    The fields are built anew on every call and read their texts through this pass; see
    \ref value-lifetime.
*/
QList<Field> Pass::backFields() const
{
    return d->fieldsForSection(fieldSectionNames[BackFields], this, -1);
}

/*!
    Returns the header fields, shown at the top of the pass, also when passes are stacked, in the
    order of the `"headerFields"` array of the type-specific object (for example `"boardingPass"`).
    Elements that are not objects give empty fields in their place; a missing section or one that is
    not an array gives an empty list.

    The fields are built anew on every call and read their texts through this pass; see
    \ref value-lifetime.
*/
QList<Field> Pass::headerFields() const
{
    return d->fieldsForSection(fieldSectionNames[HeaderFields], this, -1);
}

/*!
    Returns the primary fields, the most important information, shown largest, in the order of the
    `"primaryFields"` array of the type-specific object (for example `"boardingPass"`). Elements
    that are not objects give empty fields in their place; a missing section or one that is not an
    array gives an empty list.

    The fields are built anew on every call and read their texts through this pass; see
    \ref value-lifetime.
*/
QList<Field> Pass::primaryFields() const
{
    return d->fieldsForSection(fieldSectionNames[PrimaryFields], this, -1);
}

/*!
    Returns the secondary fields, shown below the primary fields, in the order of the
    `"secondaryFields"` array of the type-specific object (for example `"boardingPass"`). Elements
    that are not objects give empty fields in their place; a missing section or one that is not an
    array gives an empty list.

    The fields are built anew on every call and read their texts through this pass; see
    \ref value-lifetime.
*/
QList<Field> Pass::secondaryFields() const
{
    return d->fieldsForSection(fieldSectionNames[SecondaryFields], this, -1);
}

/*!
    Returns the auxiliary fields whose Field::row() equals \a row, in the pass's order; a negative
    \a row gives all auxiliary fields, a row without fields an empty list. Rows 0 to
    auxiliaryFieldsRowCount() - 1 give the auxiliary fields row by row.
*/
QList<Field> Pass::auxiliaryFieldsInRow(int row) const
{
    return d->fieldsForSection(fieldSectionNames[AuxiliaryFields], this, row);
}

/*!
    Returns the number of rows of auxiliary fields: one more than the largest row number among
    them, never less than 1 (also without auxiliary fields). Rows may be empty: a single field in
    row 3 gives 4. Missing and negative row numbers count as row 0.
*/
// Rows may skip numbers; the empty rows in between still count. A row at the very top of the int
// range would push the count past it, so the count stops there.
int Pass::auxiliaryFieldsRowCount() const
{
    int lastRow = 0;
    const QJsonArray fields = d->passObject().value(fieldSectionNames[AuxiliaryFields]).toArray();
    for (const QJsonValue field : fields)
        lastRow = qMax(lastRow, field.toObject().value("row"_L1).toInt(0));
    return lastRow == std::numeric_limits<int>::max() ? lastRow : lastRow + 1;
}

/*!
    Returns all fields of the pass, section after section in the order auxiliary, back, header,
    primary and secondary fields, each in the pass's order.
*/
QList<Field> Pass::fields() const
{
    QList<Field> all;
    for (const QLatin1String section : fieldSectionNames)
        all += d->fieldsForSection(section, this, -1);
    return all;
}

/*!
    Returns the first field whose Field::key() is exactly \a key, searching in the order of
    fields(); an empty Field (no pass, empty texts) when none has it.
*/
// Stops at the first section that has the key, without building the ones after it.
Field Pass::field(const QString &key) const
{
    for (const QLatin1String section : fieldSectionNames) {
        const QList<Field> fields = d->fieldsForSection(section, this, -1);
        for (const Field &field : fields) {
            if (field.key() == key)
                return field;
        }
    }
    return {};
}

/*!
    Returns a map from each field's key to a QVariant holding that Field, for QML (the property
    `field`: `pass.field["gate"].valueDisplayString`). Where several fields share a key, the map
    holds the last one in the order of fields(), while field() returns the first. Fields without a
    key all share the empty key.
*/
// For QML, which looks fields up by key; where keys repeat, the last field wins here.
QVariantMap Pass::fieldsVariantMap() const
{
    QVariantMap map;
    const QList<Field> all = fields();
    for (const Field &field : all)
        map.insert(field.key(), QVariant::fromValue(field));
    return map;
}

// ---- Images ----

/*!
    Returns \c true when the root of the package holds a PNG file for the image base name
    \a baseName (such as `"logo"`): a name that starts with \a baseName, continues with an at sign
    or a dot and ends in `.png`. So `logo.png`, `logo@2x.png` and `logo@3x.png` count, and
    `logoText.png` does not. Names are compared case-sensitively; images inside localization folders
    are not used. It says nothing about whether the file decodes.

    \sa image(), \ref images
*/
bool Pass::hasImage(const QString &baseName) const
{
    return PassImages::contains(d->archive.get(), baseName);
}

/*!
    Returns the image of base name \a baseName for a screen of device pixel ratio
    \a devicePixelRatio, or a null QImage when the package has none or it does not decode.

    The search takes the file of exactly that density (`logo@2x.png` for 2, `logo.png` for 1),
    else the highest lower density, and when the package has no such file any PNG of that base
    name. The returned image's QImage::devicePixelRatio() is the density of the file found, so a
    display draws it at the same size whichever file it was: `logo(3)` on a package with only
    `logo.png` and `logo@2x.png` gives the 2x image with ratio 2. A ratio of 0 behaves like a
    request that found no density variant.

    Whatever the file's colour type and bit depth (palette, grey, 16-bit, interlaced), the image
    comes in one of two formats that Qt draws, scales and converts safely and fast:
    QImage::Format_ARGB32_Premultiplied when the file can carry transparency (an alpha channel or
    a `tRNS` chunk), QImage::Format_RGB32 otherwise. Its pixels are the file's, at 8 bits a
    channel. A file that would take more than QImageReader::allocationLimit() at 32 bits a pixel
    gives a null QImage.

    Images are decoded on first use and cached for the life of the pass, so repeated requests
    copy no pixels. Several threads may ask one pass for images at once, for instance an
    asynchronous image provider's workers while the user interface reads fields. \ref images
    explains the search in full.

    \threadsafety
*/
QImage Pass::image(const QString &baseName, unsigned int devicePixelRatio) const
{
    return d->images.image(d->archive.get(), baseName, devicePixelRatio);
}

/*!
    Returns \c true when the package holds the icon, shown in notifications and on the lock screen:
    hasImage("icon").
*/
bool Pass::hasIcon() const
{
    return hasImage(u"icon"_s);
}
/*!
    Returns \c true when the package holds the logo, shown in the top left corner of the pass:
    hasImage("logo").
*/
bool Pass::hasLogo() const
{
    return hasImage(u"logo"_s);
}
/*!
    Returns \c true when the package holds the primary logo: hasImage("primaryLogo").
*/
bool Pass::hasPrimaryLogo() const
{
    return hasImage(u"primaryLogo"_s);
}
/*!
    Returns \c true when the package holds the secondary logo: hasImage("secondaryLogo").
*/
bool Pass::hasSecondaryLogo() const
{
    return hasImage(u"secondaryLogo"_s);
}
/*!
    Returns \c true when the package holds the strip image, shown behind the primary fields:
    hasImage("strip").
*/
bool Pass::hasStrip() const
{
    return hasImage(u"strip"_s);
}
/*!
    Returns \c true when the package holds the background image of the pass: hasImage("background").
*/
bool Pass::hasBackground() const
{
    return hasImage(u"background"_s);
}
/*!
    Returns \c true when the package holds the artwork image: hasImage("artwork").
*/
bool Pass::hasArtwork() const
{
    return hasImage(u"artwork"_s);
}
/*!
    Returns \c true when the package holds the footer image, shown near the barcode:
    hasImage("footer").
*/
bool Pass::hasFooter() const
{
    return hasImage(u"footer"_s);
}
/*!
    Returns \c true when the package holds the thumbnail image, shown next to the fields:
    hasImage("thumbnail").
*/
bool Pass::hasThumbnail() const
{
    return hasImage(u"thumbnail"_s);
}
/*!
    Returns the icon, shown in notifications and on the lock screen, for a screen of device pixel
    ratio \a devicePixelRatio (1 when omitted, also from QML): image("icon", devicePixelRatio). A
    null QImage when the package has none.
*/
QImage Pass::icon(unsigned int devicePixelRatio) const
{
    return image(u"icon"_s, devicePixelRatio);
}
/*!
    Returns the logo, shown in the top left corner of the pass, for a screen of device pixel ratio
    \a devicePixelRatio (1 when omitted, also from QML): image("logo", devicePixelRatio). A null
    QImage when the package has none.
*/
QImage Pass::logo(unsigned int devicePixelRatio) const
{
    return image(u"logo"_s, devicePixelRatio);
}
/*!
    Returns the primary logo, for a screen of device pixel ratio \a devicePixelRatio (1 when
    omitted, also from QML): image("primaryLogo", devicePixelRatio). A null QImage when the package
    has none.
*/
QImage Pass::primaryLogo(unsigned int devicePixelRatio) const
{
    return image(u"primaryLogo"_s, devicePixelRatio);
}
/*!
    Returns the secondary logo, for a screen of device pixel ratio \a devicePixelRatio (1 when
    omitted, also from QML): image("secondaryLogo", devicePixelRatio). A null QImage when the
    package has none.
*/
QImage Pass::secondaryLogo(unsigned int devicePixelRatio) const
{
    return image(u"secondaryLogo"_s, devicePixelRatio);
}
/*!
    Returns the strip image, shown behind the primary fields, for a screen of device pixel ratio \a
    devicePixelRatio (1 when omitted, also from QML): image("strip", devicePixelRatio). A null
    QImage when the package has none.
*/
QImage Pass::strip(unsigned int devicePixelRatio) const
{
    return image(u"strip"_s, devicePixelRatio);
}
/*!
    Returns the background image of the pass, for a screen of device pixel ratio \a devicePixelRatio
    (1 when omitted, also from QML): image("background", devicePixelRatio). A null QImage when the
    package has none.
*/
QImage Pass::background(unsigned int devicePixelRatio) const
{
    return image(u"background"_s, devicePixelRatio);
}
/*!
    Returns the artwork image, for a screen of device pixel ratio \a devicePixelRatio (1 when
    omitted, also from QML): image("artwork", devicePixelRatio). A null QImage when the package has
    none.
*/
QImage Pass::artwork(unsigned int devicePixelRatio) const
{
    return image(u"artwork"_s, devicePixelRatio);
}
/*!
    Returns the footer image, shown near the barcode, for a screen of device pixel ratio \a
    devicePixelRatio (1 when omitted, also from QML): image("footer", devicePixelRatio). A null
    QImage when the package has none.
*/
QImage Pass::footer(unsigned int devicePixelRatio) const
{
    return image(u"footer"_s, devicePixelRatio);
}
/*!
    Returns the thumbnail image, shown next to the fields, for a screen of device pixel ratio \a
    devicePixelRatio (1 when omitted, also from QML): image("thumbnail", devicePixelRatio). A null
    QImage when the package has none.
*/
QImage Pass::thumbnail(unsigned int devicePixelRatio) const
{
    return image(u"thumbnail"_s, devicePixelRatio);
}

}
