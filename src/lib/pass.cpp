// SPDX-License-Identifier: MIT
#include "pass.h"
#include "boardingpass.h"
#include "catalogue_p.h"
#include "logging_p.h"
#include "pass_p.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>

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
    const FolioFile *passJson = archive->directory()->file(u"pass.json"_s);
    if (!passJson) {
        qCWarning(lcTicova) << "Cannot find pass.json file";
        return nullptr;
    }
    const std::unique_ptr<QIODevice> passJsonDevice = passJson->createDevice();
    if (!passJsonDevice) {
        qCWarning(lcTicova) << "Cannot read pass.json file";
        return nullptr;
    }

    bool parsed = false;
    const QJsonObject object = parsePassJson(passJsonDevice->readAll(), &parsed);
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

Pass *Pass::fromFile(const QString &fileName, QObject *parent)
{
    std::unique_ptr<QIODevice> device = std::make_unique<QFile>(fileName);
    if (!device->open(QIODevice::ReadOnly)) {
        qCWarning(lcTicova) << "Failed to open" << fileName << ":" << device->errorString();
        return nullptr;
    }
    return loadPackage(device, parent);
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

// Restores the read position, since the archive goes on reading images from the same device.
QByteArray Pass::rawData() const
{
    if (!d->device)
        return {};
    const qint64 position = d->device->pos();
    d->device->seek(0);
    const QByteArray data = d->device->readAll();
    d->device->seek(position);
    return data;
}

QJsonObject PassPrivate::passObject() const
{
    return passObj.value(QLatin1String(passTypeKeys[passType])).toObject();
}

QString PassPrivate::message(const QString &text) const
{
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
    const FolioEntry *entry = archive->directory()->entry(folder);
    if (!entry || !entry->isDirectory())
        return false;
    const FolioFile *file = static_cast<const FolioDirectory *>(entry)->file(u"pass.strings"_s);
    if (!file)
        return false;
    const std::unique_ptr<QIODevice> device = file->createDevice();
    if (!device)
        return false;
    const QByteArray data = device->readAll();
    if (data.size() < 4)
        return false;
    readCatalogue(data, messages);
    return !messages.isEmpty();
}

// ---- Attributes ----

QString Pass::description() const { return {}; }
QString Pass::organizationName() const { return {}; }
QString Pass::passTypeIdentifier() const { return {}; }
QString Pass::serialNumber() const { return {}; }
QDateTime Pass::expirationDate() const { return {}; }
bool Pass::isVoided() const { return false; }
QDateTime Pass::relevantDate() const { return {}; }
QString Pass::groupingIdentifier() const { return {}; }
QString Pass::logoText() const { return {}; }
QString Pass::authenticationToken() const { return {}; }
QStringList Pass::preferredStyleSchemes() const { return {}; }
QUrl Pass::webServiceUrl() const { return {}; }
QUrl Pass::passUpdateUrl() const { return {}; }
QJsonObject Pass::semanticTags() const { return {}; }

// ---- Colours ----

bool Pass::hasBackgroundColor() const { return false; }
bool Pass::hasForegroundColor() const { return false; }
bool Pass::hasLabelColor() const { return false; }
QColor Pass::backgroundColor() const { return {}; }
QColor Pass::foregroundColor() const { return {}; }
QColor Pass::labelColor() const { return {}; }

// ---- Barcodes, locations, seats ----

bool Pass::hasBarcode() const { return false; }
QList<Barcode> Pass::barcodes() const { return {}; }
QList<Location> Pass::locations() const { return {}; }
int Pass::maximumDistance() const { return 500; }
QList<Seat> Pass::seats() const { return {}; }

// ---- Field sections ----

namespace {

// Indexed by FieldSection; also the order in which field() searches and fields() concatenates.
constexpr QLatin1String fieldSectionNames[] = {
    "auxiliaryFields"_L1,
    "backFields"_L1,
    "headerFields"_L1,
    "primaryFields"_L1,
    "secondaryFields"_L1,
};
enum FieldSection { AuxiliaryFields, BackFields, HeaderFields, PrimaryFields, SecondaryFields };

}

// Elements that are not objects still take their place in the list, as fields without content.
QList<Field> PassPrivate::fieldsForSection(QLatin1String section, const Pass *pass, int row) const
{
    const QJsonArray array = passObject().value(section).toArray();
    QList<Field> fields;
    fields.reserve(array.size());
    for (const QJsonValue &element : array) {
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
    for (const QJsonValue &field : fields)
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

bool Pass::hasImage(const QString &) const { return false; }
QImage Pass::image(const QString &, unsigned int) const { return {}; }
bool Pass::hasIcon() const { return false; }
bool Pass::hasLogo() const { return false; }
bool Pass::hasPrimaryLogo() const { return false; }
bool Pass::hasSecondaryLogo() const { return false; }
bool Pass::hasStrip() const { return false; }
bool Pass::hasBackground() const { return false; }
bool Pass::hasArtwork() const { return false; }
bool Pass::hasFooter() const { return false; }
bool Pass::hasThumbnail() const { return false; }
QImage Pass::icon(unsigned int) const { return {}; }
QImage Pass::logo(unsigned int) const { return {}; }
QImage Pass::primaryLogo(unsigned int) const { return {}; }
QImage Pass::secondaryLogo(unsigned int) const { return {}; }
QImage Pass::strip(unsigned int) const { return {}; }
QImage Pass::background(unsigned int) const { return {}; }
QImage Pass::artwork(unsigned int) const { return {}; }
QImage Pass::footer(unsigned int) const { return {}; }
QImage Pass::thumbnail(unsigned int) const { return {}; }

}
