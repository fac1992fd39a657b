// SPDX-License-Identifier: MIT
#include "passes.h"
#include "folio_p.h"

#include <QBuffer>

namespace Ticova {

class PassesPrivate
{
public:
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<FolioZip> archive;
};

Passes *Passes::fromData(const QByteArray &data)
{
    auto dd = std::make_unique<PassesPrivate>();
    dd->buffer = std::make_unique<QBuffer>();
    dd->buffer->setData(data);
    dd->buffer->open(QIODevice::ReadOnly);
    dd->archive = std::make_unique<FolioZip>(dd->buffer.get());
    if (!dd->archive->open(QIODevice::ReadOnly))
        return nullptr;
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
