// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include <QHash>
#include <QImage>
#include <QString>

#include <mutex>
#include <unordered_map>

class FolioFile;
class FolioZip;

namespace Ticova {

//! Cache key of a decoded image: base name and density.
struct ImageKey
{
    QString name;
    unsigned int density;

    bool operator==(const ImageKey &other) const { return density == other.density && name == other.name; }
};

struct ImageKeyHash
{
    size_t operator()(const ImageKey &key) const noexcept { return qHash(QStringView(key.name), 0) ^ key.density; }
};

//! The images of one package: the density search and the cache of what it decoded. Safe to use
//! from several threads at once; decoding runs outside the lock.
class PassImages
{
public:
    //! Whether \a archive holds any image of \a baseName.
    static bool contains(const FolioZip *archive, const QString &baseName);
    //! The image of \a baseName for \a requested density, or the best one of lower density.
    QImage image(const FolioZip *archive, const QString &baseName, unsigned int requested);

private:
    unsigned int highestCachedDensity(const QString &baseName, unsigned int requested) const;
    QImage load(const FolioFile *file, const QString &baseName, unsigned int ratio, unsigned int density,
                unsigned int requested);
    QImage scan(const FolioZip *archive, const QString &baseName, unsigned int requested);

    std::mutex m_mutex;
    std::unordered_map<ImageKey, QImage, ImageKeyHash> m_cache;
};

}
