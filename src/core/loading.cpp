// SPDX-License-Identifier: MIT
// The loading path: from the bytes or the file of a package to a Pass, or to the reason why not.
// Loading opens the archive, reads and repairs pass.json, decides the type and chooses the
// catalogue; everything else waits for the accessor that needs it.
#include "boardingpass.h"
#include "catalogue_p.h"
#include "folio_p.h"
#include "logging_p.h"
#include "pass_p.h"
#include "passloader_p.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>

#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

using Status = PassLoaderPrivate::Status;

// Indexed by Pass::Type; also the order in which loading looks for the keys.
constexpr QLatin1String passTypeKeys[] = {
    "boardingPass"_L1, "coupon"_L1, "eventTicket"_L1, "generic"_L1, "storeCard"_L1,
};

// ---- pass.json ----

bool openArchive(FolioZip &archive, Status *status)
{
    if (archive.open(QIODevice::ReadOnly))
        return true;
    qCWarning(lcTicova) << "Failed to open ZIP file" << archive.errorString();
    PassLoaderPrivate::fail(status, PassLoader::NotAZipArchive, archive.errorString());
    return false;
}

bool readPassJson(const FolioZip &archive, QByteArray *json, Status *status)
{
    if (archive.readFile({"pass.json"}, json))
        return true;
    const bool present = archive.contains({"pass.json"});
    qCWarning(lcTicova) << (present ? "Cannot read pass.json file" : "Cannot find pass.json file");
    PassLoaderPrivate::fail(status, present ? PassLoader::UnreadablePassJson : PassLoader::NoPassJson);
    return false;
}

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

// The failure names what is wrong with the document as written, not with its repair.
bool parsePassJson(const QByteArray &json, QJsonObject *object, Status *status)
{
    QJsonParseError error;
    *object = QJsonDocument::fromJson(json, &error).object();
    if (error.error == QJsonParseError::NoError)
        return true;
    const QJsonParseError fault = error;
    qCWarning(lcTicova) << "Error parsing pass.json:" << error.errorString() << error.offset;
    *object = QJsonDocument::fromJson(withTrailingCommasRemoved(json), &error).object();
    if (error.error == QJsonParseError::NoError)
        return true;
    qCWarning(lcTicova) << "JSON syntax workarounds didn't help either:" << error.errorString() << error.offset;
    PassLoaderPrivate::fail(status, PassLoader::BrokenJson,
                            fault.errorString() + " at offset "_L1 + QString::number(fault.offset));
    return false;
}

bool isSupportedFormat(const QJsonObject &object, Status *status)
{
    const QJsonValue formatVersion = object.value("formatVersion"_L1);
    if (formatVersion.toInt(0) <= 1)
        return true;
    qCWarning(lcTicova) << "pass.json has unsupported format version!";
    PassLoaderPrivate::fail(status, PassLoader::UnsupportedFormatVersion,
                            "version "_L1 + QString::number(formatVersion.toDouble()));
    return false;
}

// The first type key present decides, whatever it holds; -1 when there is none.
int passTypeIndex(const QJsonObject &object, Status *status)
{
    for (int i = 0; i < int(std::size(passTypeKeys)); ++i) {
        if (object.contains(passTypeKeys[i]))
            return i;
    }
    qCWarning(lcTicova) << "pkpass file has no pass data structure!";
    PassLoaderPrivate::fail(status, PassLoader::NoPassType);
    return -1;
}

// ---- The catalogue ----

//! A language loading may choose, such as "de", and the folder of its catalogue, "de.lproj".
struct CatalogueLanguage
{
    QString language;
    QByteArray folder;
};

// Only the language part of each interface language counts: "de-CH" reads "de.lproj". English
// comes last, for users none of whose languages the package speaks. A language is tried once.
QList<CatalogueLanguage> catalogueLanguagesOf(const QLocale &locale)
{
    QStringList languages;
    const QStringList tags = locale.uiLanguages();
    for (const QString &tag : tags) {
        const qsizetype dash = tag.indexOf(QLatin1Char('-'));
        languages.append(dash > 0 ? tag.left(dash) : tag);
    }
    languages.append(u"en"_s);
    languages.removeDuplicates();
    QList<CatalogueLanguage> result;
    result.reserve(languages.size());
    for (const QString &language : std::as_const(languages))
        result.append({language, (language + ".lproj"_L1).toUtf8()});
    return result;
}

// Asking the system for the interface languages costs more than the rest of loading a small
// package, so the list is worked out again only when the default locale is another one. The
// system locale stays the same object when the user picks another language, so its name is
// part of the key.
struct LanguageCache
{
    std::mutex mutex;
    QLocale locale = QLocale::c();
    QString name;
    QList<CatalogueLanguage> languages;
};

QList<CatalogueLanguage> catalogueLanguages()
{
    // Never destroyed, so that a pass loaded while the program exits still finds it.
    static LanguageCache *const cache = new LanguageCache;
    const QLocale locale;
    const QString name = locale.name();
    const std::lock_guard<std::mutex> lock(cache->mutex);
    if (cache->languages.isEmpty() || cache->locale != locale || cache->name != name) {
        cache->languages = catalogueLanguagesOf(locale);
        cache->locale = locale;
        cache->name = name;
    }
    return cache->languages;
}

// A catalogue without a single message is passed over, as if the folder were missing.
bool readCatalogueIn(const FolioZip *archive, QByteArrayView folder, QByteArray *data)
{
    return archive && archive->readFile({folder, "pass.strings"}, data) && data->size() >= 4
        && catalogueHasMessages(*data);
}

// ---- The pass ----

Pass *createPass(Pass::Type type, QObject *parent)
{
    return type == Pass::BoardingPass ? new BoardingPass(parent) : new Pass(type, parent);
}

// Reads as much as loading needs and no more: images, fields and the catalogue's entries wait
// for the accessors that read them.
Pass *loadPackage(std::unique_ptr<FolioZip> archive, QObject *parent, Status *status)
{
    QByteArray json;
    QJsonObject object;
    if (!openArchive(*archive, status) || !readPassJson(*archive, &json, status)
        || !parsePassJson(json, &object, status) || !isSupportedFormat(object, status))
        return nullptr;
    const int typeIndex = passTypeIndex(object, status);
    if (typeIndex < 0)
        return nullptr;

    Pass *pass = createPass(Pass::Type(typeIndex), parent);
    PassPrivate *d = PassPrivate::get(pass);
    d->archive = std::move(archive);
    d->passObj = std::move(object);
    d->loadMessages();
    return pass;
}

}

// The file is open only while loading reads it: a wallet keeps thousands of passes, far more
// than a process may hold descriptors. Images and rawData() open it again for each read.
Pass *PassLoaderPrivate::loadPassFile(const QString &fileName, QObject *parent, Status *status)
{
    auto file = std::make_unique<FolioFileDevice>(fileName);
    if (!file->open(QIODevice::ReadOnly)) {
        qCWarning(lcTicova) << "Failed to open" << fileName << ":" << file->errorString();
        if (status) {
            const FileGate::Check check = FileGate::inspect(fileName, FileGate::MaximumPackageSize);
            if (check.isAccepted())
                fail(status, PassLoader::ReadError, file->errorString());
            else
                failRefused(status, check);
        }
        return nullptr;
    }
    // Judged by the size the opened file claims, so that a huge sparse file costs no read.
    if (file->size() > FileGate::MaximumPackageSize) {
        const QString detail = FileGate::tooLargeText(file->size(), FileGate::MaximumPackageSize);
        qCWarning(lcTicova) << "Failed to open" << fileName << ":" << detail;
        fail(status, PassLoader::ReadError, detail);
        return nullptr;
    }
    Pass *pass = loadPackage(std::make_unique<FolioZip>(file.get()), parent, status);
    if (!pass)
        return nullptr;
    file->release();
    PassPrivate::get(pass)->device = std::move(file);
    return pass;
}

// The archive reads the caller's bytes where they are, sharing them.
Pass *PassLoaderPrivate::loadPassData(const QByteArray &data, QObject *parent, Status *status)
{
    return loadPackage(std::make_unique<FolioZip>(data), parent, status);
}

QLatin1String PassPrivate::typeKey(Pass::Type type)
{
    return passTypeKeys[type];
}

void PassPrivate::loadMessages()
{
    const QList<CatalogueLanguage> languages = catalogueLanguages();
    for (const CatalogueLanguage &candidate : languages) {
        QByteArray data;
        if (readCatalogueIn(archive.get(), candidate.folder, &data)) {
            catalogue = std::move(data);
            localization = candidate.language;
            return;
        }
    }
}

bool PassPrivate::readCatalogueOf(const QString &language, QByteArray *data) const
{
    return readCatalogueIn(archive.get(), (language + ".lproj"_L1).toUtf8(), data);
}

}
