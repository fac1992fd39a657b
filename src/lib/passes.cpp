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

Passes *Passes::fromData(const QByteArray &data)
{
    return PassLoaderPrivate::openBundle(data, nullptr);
}

/*!
    Opens the bundle in the file \a fileName, which it reads into memory, so the file stays free
    once this returns. Returns null when the file cannot be read or does not hold a ZIP archive; the
    caller owns the result.

    Like fromData(), this opens any ZIP archive; PassLoader::packageKindOfFile() tells a bundle from
    a single pass, and PassLoader::loadBundleFile() refuses what is not a bundle, saying why.
*/
Passes *Passes::fromFile(const QString &fileName)
{
    QByteArray data;
    if (!PassLoaderPrivate::readFile(fileName, &data, nullptr, false))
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

Passes::Passes(std::unique_ptr<PassesPrivate> &&dd)
    : d(std::move(dd))
{
}

Passes::Passes(Passes &&other) noexcept = default;

Passes &Passes::operator=(Passes &&other) noexcept
{
    if (this != &other)
        d = std::move(other.d);
    return *this;
}

Passes::~Passes() = default;

// A moved-from bundle has no private data; reading it gives nothing rather than a crash.
QStringList Passes::entries() const
{
    if (!d)
        return {};
    return d->archive->directory()->entries();
}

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
