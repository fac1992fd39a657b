// SPDX-License-Identifier: MIT
#include "folio_p.h"
#include "passimages_p.h"

#include <QBuffer>
#include <QImageReader>
#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

// The name the density search looks for: "logo.png" at density 1, "logo@2x.png" above.
QString imageFileName(const QString &baseName, unsigned int density)
{
    if (density == 1)
        return baseName + ".png"_L1;
    return baseName + u'@' + QString::number(density) + "x.png"_L1;
}

// Any PNG of the base name counts, "logo.old.png" and "logo@hd.png" too, but not "logoText.png".
bool isImageName(const QString &name, const QString &baseName)
{
    if (name.size() <= baseName.size() || !name.startsWith(baseName) || !name.endsWith(".png"_L1))
        return false;
    const QChar next = name.at(baseName.size());
    return next == u'@' || next == u'.';
}

// The first name in the listing that isImageName() accepts, or an empty string: entry names
// are never empty.
QString firstImageName(const FolioDirectory *root, const QString &baseName)
{
    const QStringList names = root->entries();
    const auto found = std::find_if(names.cbegin(), names.cend(),
                                    [&baseName](const QString &name) { return isImageName(name, baseName); });
    return found == names.cend() ? QString() : *found;
}

// The density a file name stands for, 0 when it is not one of the names the search builds:
// "logo@02x.png" and "logo@1x.png" stand for none.
unsigned int variantDensity(const QString &name, const QString &baseName)
{
    const qsizetype middleSize = name.size() - baseName.size() - 4;
    if (middleSize < 0 || !name.startsWith(baseName) || !name.endsWith(".png"_L1))
        return 0;
    if (middleSize == 0)
        return 1;
    if (middleSize < 3)
        return 0;
    const unsigned int density = QStringView(name).sliced(baseName.size() + 1, middleSize - 2).toUInt();
    return density >= 2 && imageFileName(baseName, density) == name ? density : 0;
}

// The search walks from the requested density down to 1 and stops at the first density that is
// cached or has a file. Instead of probing every density, which a request like logo(4294967295)
// would make endless, the stop is worked out from the few cache keys and root entries there are.
// The file of the highest density above \a floor and not above \a requested, or null.
const FolioFile *highestVariant(const FolioDirectory *root, const QString &baseName, unsigned int floor,
                                unsigned int requested, unsigned int *density)
{
    if (floor >= requested)
        return nullptr;
    const FolioFile *found = nullptr;
    const QStringList names = root->entries();
    for (const QString &name : names) {
        const unsigned int k = variantDensity(name, baseName);
        if (k <= floor || k > requested)
            continue;
        if (const FolioFile *file = root->file(name)) {
            found = file;
            floor = *density = k;
        }
    }
    return found;
}

// Whether an image of \a size, at 32 bits a pixel, stays within the allocation limit that Qt's
// readers apply to what they decode. A palette or 1-bit file may decode within the limit and still
// grow many times over when converted; such a file is refused like one beyond the limit.
bool fitsAllocationLimit(const QSize &size)
{
    const qsizetype limitInBytes = qsizetype(QImageReader::allocationLimit()) * 1024 * 1024;
    return limitInBytes == 0 || qsizetype(size.width()) * size.height() * 4 <= limitInBytes;
}

// Decodes whatever format the bytes hold into one of the two formats that Qt draws, scales and
// converts safely and fast: ARGB32_Premultiplied when the file can carry transparency (an alpha
// channel, a tRNS chunk), RGB32 otherwise. Palette and grey images have to be converted: Qt 6.4
// crashes when it smooth-scales a palette image of a device pixel ratio other than 1.
QImage decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!fitsAllocationLimit(reader.size()))
        return {};
    const QImage image = reader.read();
    if (image.isNull() || !fitsAllocationLimit(image.size()))
        return {};
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

}

bool PassImages::contains(const FolioZip *archive, const QString &baseName)
{
    return archive && !firstImageName(archive->directory(), baseName).isEmpty();
}

// A cached null image, left by undecodable content, sends the request on to the scan. The
// archive's listing never changes, so only the cache needs the lock; two threads that miss it
// at once both decode, and both store the same result.
QImage PassImages::image(const FolioZip *archive, const QString &baseName, unsigned int requested)
{
    if (!archive)
        return {};
    unsigned int cached = 0;
    QImage cachedImage;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        cached = highestCachedDensity(baseName, requested);
        if (cached != 0)
            cachedImage = m_cache.at({baseName, cached});
    }
    unsigned int density = 0;
    if (const FolioFile *file = highestVariant(archive->directory(), baseName, cached, requested, &density))
        return load(file, baseName, density, density, requested);
    if (!cachedImage.isNull())
        return cachedImage;
    return scan(archive, baseName, requested);
}

// The search walks from the requested density down to 1 and stops at the first density that is
// cached or has a file. Instead of probing every density, which a request like logo(4294967295)
// would make endless, the stop is worked out from the few cache keys and root entries there are.
unsigned int PassImages::highestCachedDensity(const QString &baseName, unsigned int requested) const
{
    if (requested == 0)
        return 0;
    if (m_cache.count({baseName, requested}))
        return requested;
    unsigned int highest = 0;
    for (const auto &entry : m_cache) {
        const ImageKey &key = entry.first;
        if (key.density > highest && key.density < requested && key.name == baseName)
            highest = key.density;
    }
    return highest;
}

// Decodes the bytes (decode()) and caches the result, even a null one, under the
// file's own density (when its name has one) and under the requested density. A file that the
// archive cannot read is not cached, so that a later request tries it again.
QImage PassImages::load(const FolioFile *file, const QString &baseName, unsigned int ratio, unsigned int density,
                        unsigned int requested)
{
    QByteArray bytes;
    if (!file->read(&bytes))
        return {};
    QImage image = decode(bytes);
    image.setDevicePixelRatio(ratio);
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (density != 0 && density != requested)
        m_cache.insert_or_assign({baseName, density}, image);
    m_cache.insert_or_assign({baseName, requested}, image);
    return image;
}

// The last resort: the first PNG of the base name in the listing, whatever density it has.
// A display sizes an image by its ratio, so a scanned file keeps the density its name carries
// ("logo@3x.png" is 3), or 1 when it carries none. Besides the requested density it is cached
// only under that density, and only when its name is the very name the search builds for it:
// "logo.old.png" cached as density 1 would hide a "logo.png" from later requests.
QImage PassImages::scan(const FolioZip *archive, const QString &baseName, unsigned int requested)
{
    const FolioDirectory *root = archive->directory();
    const QString name = firstImageName(root, baseName);
    if (name.isEmpty())
        return {};
    const FolioFile *file = root->file(name);
    if (!file)
        return {};
    const unsigned int density = variantDensity(name, baseName);
    return load(file, baseName, std::max(density, 1u), density, requested);
}

}
