// SPDX-License-Identifier: MIT
#include "passloader.h"
#include "folio_p.h"
#include "logging_p.h"
#include "pass_p.h"
#include "passloader_p.h"

#include <QBuffer>
#include <QFile>
#include <QFileDevice>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

// Indexed by PassLoader::Error; each follows the name of what was loaded.
constexpr QLatin1String errorTexts[] = {
    ""_L1,
    " does not exist"_L1,
    " is not a regular file"_L1,
    " cannot be read"_L1,
    " is not a ZIP archive"_L1,
    " holds no pass.json"_L1,
    " holds a pass.json that cannot be read"_L1,
    " holds a pass.json that is not valid JSON"_L1,
    " holds a pass.json of an unsupported format"_L1,
    " holds a pass.json that names no pass type"_L1,
    " is not a bundle of passes"_L1,
};
static_assert(std::size(errorTexts) == PassLoader::NotABundle + 1);

// Reads everything from the current position; a device that is not open yet is opened for reading.
bool readDevice(QIODevice *device, const QString &name, QByteArray *data, PassLoaderPrivate::Status *status, bool warn)
{
    if (!device) {
        PassLoaderPrivate::fail(status, PassLoader::ReadError, u"there is no device"_s);
        return false;
    }
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly)) {
        if (warn)
            qCWarning(lcTicova) << "Failed to open" << name << ":" << device->errorString();
        PassLoaderPrivate::fail(status, PassLoader::ReadError, device->errorString());
        return false;
    }
    if (!device->isReadable()) {
        PassLoaderPrivate::fail(status, PassLoader::ReadError, u"the device is not open for reading"_s);
        return false;
    }
    *data = device->readAll();
    return true;
}

// The most likely mistake behind a missing pass.json deserves a word of its own.
void explainMissingPassJson(PassLoaderPrivate::Status &status, PassLoader::PackageKind kind)
{
    if (kind == PassLoader::PassBundle)
        status.detail = u"it is a bundle of passes"_s;
}

// A file device names its file; any other device is named by the caller or not at all.
QString deviceName(const QIODevice *device, const QString &name)
{
    if (!name.isEmpty())
        return name;
    const auto *file = qobject_cast<const QFileDevice *>(device);
    return file ? file->fileName() : QString();
}

}

void PassLoaderPrivate::finish(const Status &status, const QString &name)
{
    error = status.error;
    if (error == PassLoader::NoError) {
        errorString.clear();
        return;
    }
    const QString subject = name.isEmpty() ? u"The data"_s : u'"' + name + u'"';
    errorString = subject + errorTexts[error];
    if (!status.detail.isEmpty())
        errorString += ": "_L1 + status.detail;
}

std::unique_ptr<Pass> PassLoaderPrivate::loadPass(const QByteArray &data, const QString &name, Status &status)
{
    std::unique_ptr<Pass> pass(loadPassData(data, nullptr, &status));
    if (status.error == PassLoader::NoPassJson)
        explainMissingPassJson(status, PassLoader::packageKindOfData(data));
    finish(status, name);
    return pass;
}

std::unique_ptr<Passes> PassLoaderPrivate::loadBundle(const QByteArray &data, const QString &name, Status &status)
{
    std::unique_ptr<Passes> passes(openBundle(data, &status));
    finish(status, name);
    return passes;
}

// Pipes, devices and files past the cap are refused before a byte is read.
bool PassLoaderPrivate::readFile(const QString &fileName, QByteArray *data, Status *status)
{
    const FileGate::Check check = FileGate::read(fileName, FileGate::MaximumBundleSize, data);
    failRefused(status, check);
    return check.isAccepted();
}

PassLoader::PackageKind PassLoaderPrivate::kindOf(const FolioDirectory *root)
{
    if (root->file(u"pass.json"_s))
        return PassLoader::SinglePass;
    const QStringList names = root->entries();
    const bool listsPasses = std::any_of(names.cbegin(), names.cend(), [root](const QString &name) {
        return name.endsWith(".pkpass"_L1, Qt::CaseInsensitive) && root->file(name);
    });
    return listsPasses ? PassLoader::PassBundle : PassLoader::NoPackage;
}

/*!
    \class Ticova::PassLoader
    \brief Loads passes and bundles of passes, and says why a load failed.

    Pass::fromFile() and Pass::fromData() give null for any package they cannot load and explain
    why only in the log. A PassLoader loads the same way, emitting the same warnings, and keeps
    the reason of its last load as an error() code and an errorString() that names the file:

    \code
    Ticova::PassLoader loader;
    const std::unique_ptr<Ticova::Pass> pass = loader.loadFile(fileName);
    if (!pass)
        showError(loader.errorString()); // "ticket.pkpass" holds no pass.json
    \endcode

    The loaded pass or bundle belongs to the caller; a pass has no parent. A loader is not tied
    to what it loaded and can be used again or destroyed at once.

    packageKindOfData() and packageKindOfFile() tell a single pass from a bundle of passes without
    loading either. localization() and localizations() tell which translation a loaded pass
    reads its texts from, and which others its package offers.
*/

/*!
    \enum PassLoader::Error
    \brief Why the last load failed.
*/
/*! \var PassLoader::NoError
    The last load succeeded, or nothing was loaded yet. */
/*! \var PassLoader::FileNotFound
    There is no file of the given name. */
/*! \var PassLoader::NotARegularFile
    The name is that of a folder, a pipe or a device; errorString() says so when it is a folder. */
/*! \var PassLoader::ReadError
    The file or device could not be opened or read. */
/*! \var PassLoader::NotAZipArchive
    The bytes are not a ZIP archive that can be opened. */
/*! \var PassLoader::NoPassJson
    The archive has no `pass.json` at its root; errorString() says so when it is a bundle of
    passes instead. */
/*! \var PassLoader::UnreadablePassJson
    The archive's `pass.json` cannot be read, for instance because its checksum does not match. */
/*! \var PassLoader::BrokenJson
    `pass.json` is not valid JSON, even after the usual repair of stray commas. */
/*! \var PassLoader::UnsupportedFormatVersion
    `pass.json` has a `"formatVersion"` above 1. */
/*! \var PassLoader::NoPassType
    `pass.json` has none of the keys that name a pass type (`"boardingPass"`, `"coupon"`,
    `"eventTicket"`, `"generic"`, `"storeCard"`). */
/*! \var PassLoader::NotABundle
    The archive is a single pass, or lists no `.pkpass` entries: it is not a bundle of passes. */

/*!
    \enum PassLoader::PackageKind
    \brief What a package holds, by the names at the root of its archive.
*/
/*! \var PassLoader::NoPackage
    Not a ZIP archive, or one that holds neither a pass nor a bundle of passes. */
/*! \var PassLoader::SinglePass
    A pass package: `pass.json` at the archive's root. */
/*! \var PassLoader::PassBundle
    A bundle of passes: `.pkpass` entries at the archive's root and no `pass.json`. */

/*!
    Constructs a loader that has loaded nothing yet.
*/
PassLoader::PassLoader()
    : d(std::make_unique<PassLoaderPrivate>())
{
}

/*!
    \fn PassLoader::PassLoader(const PassLoader &)
    Loaders are not copied: each keeps the outcome of its own last load.
*/

/*!
    \fn PassLoader &PassLoader::operator=(const PassLoader &)
    Loaders are not assigned: each keeps the outcome of its own last load.
*/

/*!
    Destroys the loader; what it loaded stays with its owners.
*/
PassLoader::~PassLoader() = default;

/*!
    Loads the pass package in the file \a fileName exactly as Pass::fromFile() does, and with the
    same warnings; the pass has no parent. Returns null on failure; error() and errorString() say
    why. A folder, a pipe or a device is refused at once (NotARegularFile), and so is a file larger
    than 64 MiB (ReadError) (\ref file-caps).
*/
std::unique_ptr<Pass> PassLoader::loadFile(const QString &fileName)
{
    PassLoaderPrivate::Status status;
    std::unique_ptr<Pass> pass(PassLoaderPrivate::loadPassFile(fileName, nullptr, &status));
    if (status.error == NoPassJson)
        explainMissingPassJson(status, packageKindOfFile(fileName));
    d->finish(status, fileName);
    return pass;
}

/*!
    Loads the pass package held in \a data, as Pass::fromData() does. Returns null on failure,
    after the same warnings; errorString() names the bytes \a name, such as the address they were
    downloaded from, or "The data" when \a name is empty.
*/
std::unique_ptr<Pass> PassLoader::loadData(const QByteArray &data, const QString &name)
{
    PassLoaderPrivate::Status status;
    return d->loadPass(data, name, status);
}

/*!
    Loads the pass package that \a device holds from its current position to its end. A device
    that is not open is opened for reading; a network reply should have finished. errorString()
    names \a name, or the file of a file device when \a name is empty. The device stays with the
    caller and is not needed once this returns.
*/
std::unique_ptr<Pass> PassLoader::loadDevice(QIODevice *device, const QString &name)
{
    const QString deviceNamed = deviceName(device, name);
    PassLoaderPrivate::Status status;
    QByteArray data;
    if (!readDevice(device, deviceNamed, &data, &status, true)) {
        d->finish(status, deviceNamed);
        return nullptr;
    }
    return d->loadPass(data, deviceNamed, status);
}

/*!
    Opens the bundle of passes in the file \a fileName. Unlike Passes::fromFile(), this refuses an
    archive that is not a bundle (NotABundle), such as a single pass. Returns null on failure;
    error() and errorString() say why. Like Passes, it warns about nothing. Folders, pipes, devices
    and files larger than 512 MiB are refused before they are read (\ref file-caps).
*/
std::unique_ptr<Passes> PassLoader::loadBundleFile(const QString &fileName)
{
    PassLoaderPrivate::Status status;
    QByteArray data;
    if (!PassLoaderPrivate::readFile(fileName, &data, &status)) {
        d->finish(status, fileName);
        return nullptr;
    }
    return d->loadBundle(data, fileName, status);
}

/*!
    Opens the bundle of passes held in \a data, refusing an archive that is not a bundle; \a name
    stands for the bytes in errorString(), as in loadData().
*/
std::unique_ptr<Passes> PassLoader::loadBundleData(const QByteArray &data, const QString &name)
{
    PassLoaderPrivate::Status status;
    return d->loadBundle(data, name, status);
}

/*!
    Opens the bundle of passes that \a device holds from its current position to its end,
    refusing an archive that is not a bundle; the device is read as in loadDevice().
*/
std::unique_ptr<Passes> PassLoader::loadBundleDevice(QIODevice *device, const QString &name)
{
    const QString deviceNamed = deviceName(device, name);
    PassLoaderPrivate::Status status;
    QByteArray data;
    if (!readDevice(device, deviceNamed, &data, &status, false)) {
        d->finish(status, deviceNamed);
        return nullptr;
    }
    return d->loadBundle(data, deviceNamed, status);
}

/*!
    Returns why the last load failed, or NoError after a success.
*/
PassLoader::Error PassLoader::error() const
{
    return d->error;
}

/*!
    Returns a sentence in English that says why the last load failed and names what was loaded,
    such as `"ticket.pkpass" holds a pass.json that names no pass type`;
    empty after a success.
*/
QString PassLoader::errorString() const
{
    return d->errorString;
}

/*!
    Returns whether \a data holds a single pass, a bundle of passes, or neither. Nothing is
    loaded and nothing is logged.
*/
PassLoader::PackageKind PassLoader::packageKindOfData(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    FolioZip archive(&buffer);
    return archive.open(QIODevice::ReadOnly) ? PassLoaderPrivate::kindOf(archive.directory()) : NoPackage;
}

/*!
    Returns whether the file \a fileName holds a single pass, a bundle of passes, or neither; a
    missing or unreadable file, a folder or any other file that is not a regular one holds
    neither. Only the archive's directory is read, and nothing is logged.
*/
PassLoader::PackageKind PassLoader::packageKindOfFile(const QString &fileName)
{
    if (!FileGate::inspect(fileName, FileGate::MaximumBundleSize).isAccepted())
        return NoPackage;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return NoPackage;
    FolioZip archive(&file);
    return archive.open(QIODevice::ReadOnly) ? PassLoaderPrivate::kindOf(archive.directory()) : NoPackage;
}

/*!
    Returns the language whose catalogue \a pass translates its texts from: the name of the
    localization folder without `.lproj`, such as `de`, that loading chose (\ref choice).
    Returns an empty string when the pass translates nothing, because its package holds no
    catalogue for the user's languages nor an English one.

    Whether \a pass was loaded by a PassLoader, by Pass::fromFile() or by Pass::fromData() makes
    no difference.

    \sa localizations()
*/
QString PassLoader::localization(const Pass &pass)
{
    return PassPrivate::get(&pass)->localization;
}

/*!
    Returns the languages that \a pass's package offers, sorted: the names without `.lproj` of
    the folders at the root of the package whose `pass.strings` holds at least one message, the
    catalogues that loading could have chosen. Each catalogue is read anew on every call.

    \sa localization()
*/
QStringList PassLoader::localizations(const Pass &pass)
{
    const PassPrivate *d = PassPrivate::get(&pass);
    QStringList languages;
    const FolioDirectory *root = d->archive ? d->archive->directory() : nullptr;
    if (!root)
        return languages;
    const QStringList names = root->entries();
    for (const QString &name : names) {
        if (!name.endsWith(".lproj"_L1))
            continue;
        const QString language = name.chopped(6);
        QByteArray catalogue;
        if (!language.isEmpty() && d->readCatalogueOf(language, &catalogue))
            languages.append(language);
    }
    languages.sort();
    return languages;
}

}
