// SPDX-License-Identifier: MIT
#include "pass.h"
#include "boardingpass.h"
#include "catalogue_p.h"
#include "colorparser_p.h"
#include "logging_p.h"
#include "pass_p.h"
#include "passimages_p.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

// Indexed by Pass::Type; also the order in which loading looks for the keys.
constexpr const char *passTypeKeys[] = {"boardingPass", "coupon", "eventTicket", "generic", "storeCard"};

// Pass generators often leave a comma after the last member of an object or array.
QByteArray withTrailingCommasRemoved(const QByteArray &json)
{
    static const QRegularExpression afterObject(uR"(\}[\s\n]*,[\s\n]*\})"_s);
    static const QRegularExpression afterArray(uR"(\][\s\n]*,[\s\n]*\})"_s);
    QString text = QString::fromUtf8(json);
    text.replace(afterObject, u"}}"_s);
    text.replace(afterArray, u"]}"_s);
    return text.toUtf8();
}

QJsonObject parsePassJson(const QByteArray &json, bool *ok)
{
    QJsonParseError error;
    QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcTicova) << "Error parsing pass.json:" << error.errorString() << error.offset;
        object = QJsonDocument::fromJson(withTrailingCommasRemoved(json), &error).object();
        if (error.error != QJsonParseError::NoError) {
            qCWarning(lcTicova) << "JSON syntax workarounds didn't help either:" << error.errorString() << error.offset;
            *ok = false;
            return {};
        }
    }
    *ok = true;
    return object;
}

// The first type key present decides, whatever it holds; -1 when there is none.
int passTypeIndex(const QJsonObject &object)
{
    for (int i = 0; i < int(std::size(passTypeKeys)); ++i) {
        if (object.contains(QLatin1String(passTypeKeys[i])))
            return i;
    }
    return -1;
}

// Takes the device only when it returns a pass; on failure the device stays with the caller.
Pass *loadPackage(std::unique_ptr<QIODevice> &device, QObject *parent)
{
    auto archive = std::make_unique<FolioZip>(device.get());
    if (!archive->open(QIODevice::ReadOnly)) {
        qCWarning(lcTicova) << "Failed to open ZIP file" << archive->errorString();
        return nullptr;
    }
    QByteArray passJsonData;
    if (!archive->readFile({"pass.json"}, &passJsonData)) {
        qCWarning(lcTicova) << (archive->contains({"pass.json"}) ? "Cannot read pass.json file"
                                                                 : "Cannot find pass.json file");
        return nullptr;
    }

    bool parsed = false;
    const QJsonObject object = parsePassJson(passJsonData, &parsed);
    if (!parsed)
        return nullptr;
    if (object.value("formatVersion"_L1).toInt(0) > 1) {
        qCWarning(lcTicova) << "pass.json has unsupported format version!";
        return nullptr;
    }
    const int typeIndex = passTypeIndex(object);
    if (typeIndex < 0) {
        qCWarning(lcTicova) << "pkpass file has no pass data structure!";
        return nullptr;
    }

    Pass *pass = typeIndex == Pass::BoardingPass ? new BoardingPass(parent) : new Pass(Pass::Type(typeIndex), parent);
    PassPrivate *d = PassPrivate::get(pass);
    d->device = std::move(device);
    d->archive = std::move(archive);
    d->passObj = object;
    d->loadMessages();
    return pass;
}

}

// The file is open only while loading reads it: a wallet keeps thousands of passes, far more
// than a process may hold descriptors. Images and rawData() open it again for each read.
Pass *Pass::fromFile(const QString &fileName, QObject *parent)
{
    auto file = std::make_unique<FolioFileDevice>(fileName);
    if (!file->open(QIODevice::ReadOnly)) {
        qCWarning(lcTicova) << "Failed to open" << fileName << ":" << file->errorString();
        return nullptr;
    }
    FolioFileDevice *opened = file.get();
    std::unique_ptr<QIODevice> device = std::move(file);
    Pass *pass = loadPackage(device, parent);
    if (pass)
        opened->release();
    return pass;
}

Pass *Pass::fromData(const QByteArray &data, QObject *parent)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    std::unique_ptr<QIODevice> device = std::move(buffer);
    return loadPackage(device, parent);
}

Pass::Pass(Type type, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<PassPrivate>())
{
    d->passType = type;
}

Pass::~Pass() = default;

Pass::Type Pass::type() const
{
    return d->passType;
}

QString Pass::lookupMessage(const QString &msg) const
{
    return d->message(msg);
}

QJsonValue Pass::rawValue(const QString &key) const
{
    return d->passObj.value(key);
}

QJsonValue Pass::rawValue(QStringView key) const
{
    return d->passObj.value(key);
}

QJsonValue Pass::rawValue(QLatin1String key) const
{
    return d->passObj.value(key);
}

// Empty when the package file has changed on disk since loading, as an unreadable image is null.
QByteArray Pass::rawData() const
{
    QByteArray data;
    if (!d->archive || !d->archive->readArchive(&data))
        return {};
    return data;
}

QJsonObject PassPrivate::passObject() const
{
    return passObj.value(QLatin1String(passTypeKeys[passType])).toObject();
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

// Only the language part of each interface language counts: "de-CH" reads "de.lproj".
void PassPrivate::loadMessages()
{
    const QStringList languages = QLocale().uiLanguages();
    for (const QString &tag : languages) {
        const qsizetype dash = tag.indexOf(QLatin1Char('-'));
        const QString language = dash > 0 ? tag.left(dash) : tag;
        if (loadCatalogue(language + ".lproj"_L1))
            return;
    }
    loadCatalogue(u"en.lproj"_s);
}

bool PassPrivate::loadCatalogue(const QString &folder)
{
    if (!archive)
        return false;
    QByteArray data;
    if (!archive->readFile({folder.toUtf8(), "pass.strings"}, &data) || data.size() < 4 || !catalogueHasMessages(data))
        return false;
    catalogue = data;
    return true;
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

QString Pass::description() const
{
    return d->message(attributeText(d->passObj, "description"_L1));
}

QString Pass::organizationName() const
{
    return d->message(attributeText(d->passObj, "organizationName"_L1));
}

QString Pass::passTypeIdentifier() const
{
    return attributeText(d->passObj, "passTypeIdentifier"_L1);
}

QString Pass::serialNumber() const
{
    return attributeText(d->passObj, "serialNumber"_L1);
}

QDateTime Pass::expirationDate() const
{
    return attributeDate(d->passObj, "expirationDate"_L1);
}

// Some issuers write the flag as the string "true" instead of a JSON boolean.
bool Pass::isVoided() const
{
    const QJsonValue voided = d->passObj.value("voided"_L1);
    return voided.toBool() || voided.toString() == "true"_L1;
}

QDateTime Pass::relevantDate() const
{
    return attributeDate(d->passObj, "relevantDate"_L1);
}

QString Pass::groupingIdentifier() const
{
    return attributeText(d->passObj, "groupingIdentifier"_L1);
}

QString Pass::logoText() const
{
    return d->message(attributeText(d->passObj, "logoText"_L1));
}

QString Pass::authenticationToken() const
{
    return attributeText(d->passObj, "authenticationToken"_L1);
}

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

QUrl Pass::webServiceUrl() const
{
    return QUrl(attributeText(d->passObj, "webServiceURL"_L1), QUrl::TolerantMode);
}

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

QJsonObject Pass::semanticTags() const
{
    return d->passObj.value("semantics"_L1).toObject();
}

// ---- Colours ----

bool Pass::hasBackgroundColor() const
{
    return d->passObj.value("backgroundColor"_L1).isString();
}

bool Pass::hasForegroundColor() const
{
    return d->passObj.value("foregroundColor"_L1).isString();
}

bool Pass::hasLabelColor() const
{
    return d->passObj.value("labelColor"_L1).isString() || hasForegroundColor();
}

QColor Pass::backgroundColor() const
{
    return parseColor(attributeText(d->passObj, "backgroundColor"_L1));
}

QColor Pass::foregroundColor() const
{
    return parseColor(attributeText(d->passObj, "foregroundColor"_L1));
}

// Labels without a usable colour of their own are drawn in the foreground colour.
QColor Pass::labelColor() const
{
    const QColor color = parseColor(attributeText(d->passObj, "labelColor"_L1));
    return color.isValid() ? color : foregroundColor();
}

// ---- Barcodes, locations, seats ----

// A non-empty "barcodes" array replaces the older single "barcode"; the two are never combined.
bool Pass::hasBarcode() const
{
    return !d->passObj.value("barcodes"_L1).toArray().isEmpty() || !d->passObj.value("barcode"_L1).toObject().isEmpty();
}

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

QList<Location> Pass::locations() const
{
    const QJsonArray array = d->passObj.value("locations"_L1).toArray();
    QList<Location> result;
    result.reserve(array.size());
    for (const QJsonValue location : array)
        result.append(Location(location.toObject()));
    return result;
}

int Pass::maximumDistance() const
{
    return d->passObj.value("maxDistance"_L1).toInt(500);
}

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

QList<Field> Pass::auxiliaryFields() const
{
    return d->fieldsForSection(fieldSectionNames[AuxiliaryFields], this, -1);
}

QList<Field> Pass::backFields() const
{
    return d->fieldsForSection(fieldSectionNames[BackFields], this, -1);
}

QList<Field> Pass::headerFields() const
{
    return d->fieldsForSection(fieldSectionNames[HeaderFields], this, -1);
}

QList<Field> Pass::primaryFields() const
{
    return d->fieldsForSection(fieldSectionNames[PrimaryFields], this, -1);
}

QList<Field> Pass::secondaryFields() const
{
    return d->fieldsForSection(fieldSectionNames[SecondaryFields], this, -1);
}

QList<Field> Pass::auxiliaryFieldsInRow(int row) const
{
    return d->fieldsForSection(fieldSectionNames[AuxiliaryFields], this, row);
}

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

QList<Field> Pass::fields() const
{
    QList<Field> all;
    for (const QLatin1String section : fieldSectionNames)
        all += d->fieldsForSection(section, this, -1);
    return all;
}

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

bool Pass::hasImage(const QString &baseName) const
{
    return PassImages::contains(d->archive.get(), baseName);
}

/*!
    Returns the image \a baseName for \a devicePixelRatio, or the best one of lower density.
    Safe to call from several threads at once on one pass: worker threads may read images while
    the main thread reads fields. Decoded images are cached for the life of the pass.
*/
QImage Pass::image(const QString &baseName, unsigned int devicePixelRatio) const
{
    return d->images.image(d->archive.get(), baseName, devicePixelRatio);
}

bool Pass::hasIcon() const
{
    return hasImage(u"icon"_s);
}
bool Pass::hasLogo() const
{
    return hasImage(u"logo"_s);
}
bool Pass::hasPrimaryLogo() const
{
    return hasImage(u"primaryLogo"_s);
}
bool Pass::hasSecondaryLogo() const
{
    return hasImage(u"secondaryLogo"_s);
}
bool Pass::hasStrip() const
{
    return hasImage(u"strip"_s);
}
bool Pass::hasBackground() const
{
    return hasImage(u"background"_s);
}
bool Pass::hasArtwork() const
{
    return hasImage(u"artwork"_s);
}
bool Pass::hasFooter() const
{
    return hasImage(u"footer"_s);
}
bool Pass::hasThumbnail() const
{
    return hasImage(u"thumbnail"_s);
}
QImage Pass::icon(unsigned int devicePixelRatio) const
{
    return image(u"icon"_s, devicePixelRatio);
}
QImage Pass::logo(unsigned int devicePixelRatio) const
{
    return image(u"logo"_s, devicePixelRatio);
}
QImage Pass::primaryLogo(unsigned int devicePixelRatio) const
{
    return image(u"primaryLogo"_s, devicePixelRatio);
}
QImage Pass::secondaryLogo(unsigned int devicePixelRatio) const
{
    return image(u"secondaryLogo"_s, devicePixelRatio);
}
QImage Pass::strip(unsigned int devicePixelRatio) const
{
    return image(u"strip"_s, devicePixelRatio);
}
QImage Pass::background(unsigned int devicePixelRatio) const
{
    return image(u"background"_s, devicePixelRatio);
}
QImage Pass::artwork(unsigned int devicePixelRatio) const
{
    return image(u"artwork"_s, devicePixelRatio);
}
QImage Pass::footer(unsigned int devicePixelRatio) const
{
    return image(u"footer"_s, devicePixelRatio);
}
QImage Pass::thumbnail(unsigned int devicePixelRatio) const
{
    return image(u"thumbnail"_s, devicePixelRatio);
}

}
