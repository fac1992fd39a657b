// SPDX-License-Identifier: MIT
#include "passes.h"
#include "folio_p.h"
#include "passloader_p.h"

#include <QBuffer>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

class PassesPrivate
{
public:
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<FolioZip> archive;
};

/*!
    \class Ticova::Passes
    \brief A bundle of several pass packages in one ZIP archive (`.pkpasses`).

    A bundle's root entries are pass packages. Passes lists them and hands out the bytes of each;
    it does not look inside: load each entry you want with Pass::fromData(), which tells whether
    the bytes are a pass.

    \snippet snippets/bundles.cpp bundle

    Passes is not a QObject and has no meta-object; it is move-only and owned by whoever holds it.
    It keeps an implicitly shared copy of the bundle's bytes. Each entry is read with the same
    bounds as a pass's files (\ref limits).

    \threadsafety

    \sa \ref bundles
*/

/*!
    Opens the bundle held in \a data and returns a new Passes owned by the caller, or null when
    \a data is not a readable ZIP archive (empty bytes included). Nothing is logged.

    Any ZIP archive opens: whether its entries are passes shows when they are loaded.
*/
Passes *Passes::fromData(const QByteArray &data)
{
    return PassLoaderPrivate::openBundle(data, nullptr);
}

/*!
    Opens the bundle in the file \a fileName, which it reads into memory, so the file stays free
    once this returns. A folder, a pipe, a device or a file larger than 512 MiB is refused before it
    is read (\ref file-caps). Returns null when the file cannot be read or does not hold a ZIP archive; the
    caller owns the result.

    Like fromData(), this opens any ZIP archive; PassLoader::packageKindOfFile() tells a bundle from
    a single pass, and PassLoader::loadBundleFile() refuses what is not a bundle, saying why.
*/
Passes *Passes::fromFile(const QString &fileName)
{
    QByteArray data;
    if (!PassLoaderPrivate::readFile(fileName, &data, nullptr))
        return nullptr;
    return fromData(data);
}

// When \a status is given, an archive that is not a bundle of passes is refused too.
Passes *PassLoaderPrivate::openBundle(const QByteArray &data, Status *status)
{
    auto dd = std::make_unique<PassesPrivate>();
    dd->buffer = std::make_unique<QBuffer>();
    dd->buffer->setData(data);
    dd->buffer->open(QIODevice::ReadOnly);
    dd->archive = std::make_unique<FolioZip>(dd->buffer.get());
    if (!dd->archive->open(QIODevice::ReadOnly)) {
        fail(status, PassLoader::NotAZipArchive, dd->archive->errorString());
        return nullptr;
    }
    if (status) {
        const PassLoader::PackageKind kind = kindOf(dd->archive->directory());
        if (kind != PassLoader::PassBundle) {
            fail(status, PassLoader::NotABundle,
                 kind == PassLoader::SinglePass ? u"it is a single pass"_s : u"it lists no .pkpass entries"_s);
            return nullptr;
        }
    }
    return new Passes(std::move(dd));
}

/*!
    Creates a bundle over the opened archive \a dd; fromData() uses it. Applications open bundles
    with fromData().
*/
Passes::Passes(std::unique_ptr<PassesPrivate> &&dd)
    : d(std::move(dd))
{
}

/*!
    Moves the bundle of \a other into a new object; \a other is left empty: entries() and
    passData() give nothing until it is assigned to.
*/
Passes::Passes(Passes &&other) noexcept = default;

/*!
    Moves the bundle of \a other into this object, releasing the bundle it held before, and returns
    it; \a other is left empty.
*/
Passes &Passes::operator=(Passes &&other) noexcept
{
    if (this != &other)
        d = std::move(other.d);
    return *this;
}

/*!
    Destroys the object and releases the bundle.
*/
Passes::~Passes() = default;

/*!
    Returns the names of all entries in the bundle's root, files and folders alike, unfiltered, in
    the order of the archive. Empty for a moved-from object.
*/
// A moved-from bundle has no private data; reading it gives nothing rather than a crash.
QStringList Passes::entries() const
{
    if (!d)
        return {};
    return d->archive->directory()->entries();
}

/*!
    Returns the complete, uncompressed bytes of the root entry \a name, for Pass::fromData(). The
    entry is read anew on every call.

    Returns an empty array when there is no file of that name (a folder gives none either), when
    the entry cannot be read (a damaged or oversized entry, \ref limits) and for a moved-from
    object. Handed to Pass::fromData(), empty bytes fail with "Failed to open ZIP file".
*/
QByteArray Passes::passData(const QString &name) const
{
    if (!d)
        return {};
    const FolioFile *file = d->archive->directory()->file(name);
    if (!file)
        return {};
    const std::unique_ptr<QIODevice> device = file->createDevice();
    return device ? device->readAll() : QByteArray();
}

}
