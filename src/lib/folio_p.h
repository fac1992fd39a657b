// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct zip;

// docs/limits.md tells users of this bound; change both together.
//! Largest uncompressed entry handed out. Pass packages hold a JSON document, catalogues and
//! PNG images of a few hundred kilobytes; anything near this size is a decompression bomb.
constexpr qint64 FolioMaximumEntrySize = qint64(64) * 1024 * 1024;

class FolioDirectory;
class FolioFile;

//! A named node of an archive's tree; owned by the archive.
class FolioEntry
{
public:
    virtual ~FolioEntry();
    FolioEntry(const FolioEntry &) = delete;
    FolioEntry &operator=(const FolioEntry &) = delete;

    QString name() const { return m_name; }
    virtual bool isDirectory() const = 0;

protected:
    explicit FolioEntry(const QString &name);

private:
    QString m_name;
};

//! A folder of an archive, either stored as an entry or implied by the names of its files.
class FolioDirectory : public FolioEntry
{
public:
    explicit FolioDirectory(const QString &name);
    ~FolioDirectory() override;

    bool isDirectory() const override { return true; }

    //! The entry named exactly \a name directly in this directory, or null.
    const FolioEntry *entry(const QString &name) const;
    //! The file named exactly \a name directly in this directory; null for a directory or nothing.
    const FolioFile *file(const QString &name) const;
    //! Names of all entries directly in this directory, in archive order.
    QStringList entries() const;

private:
    friend class FolioZip;
    //! The subdirectory \a name, created when missing; null when a file holds that name.
    FolioDirectory *ensureDirectory(const QString &name);
    //! Adds \a child unless an entry of its name exists already; returns it, or null when not added.
    FolioEntry *addEntry(std::unique_ptr<FolioEntry> child);

    std::vector<std::unique_ptr<FolioEntry>> m_children;
    QHash<QString, FolioEntry *> m_byName;
};

//! A file of a ZIP archive.
class FolioFile : public FolioEntry
{
public:
    FolioFile(const QString &name, zip *archive, quint64 index);
    ~FolioFile() override;

    bool isDirectory() const override { return false; }

    //! A device over the complete, checksum-verified content, or null when it cannot be read.
    std::unique_ptr<QIODevice> createDevice() const;

private:
    zip *m_archive;
    quint64 m_index;
};

//! Read-only access to an archive.
class Folio
{
public:
    virtual ~Folio();
    Folio(const Folio &) = delete;
    Folio &operator=(const Folio &) = delete;

    virtual bool open(QIODevice::OpenMode mode) = 0;
    //! The root directory; null until open() succeeded.
    const FolioDirectory *directory() const { return m_root.get(); }
    //! Why open() failed.
    QString errorString() const { return m_errorString; }

protected:
    Folio() = default;

    std::unique_ptr<FolioDirectory> m_root;
    QString m_errorString;
};

//! A ZIP archive read on demand from a seekable device that the caller keeps open and owns.
class FolioZip : public Folio
{
public:
    explicit FolioZip(QIODevice *device);
    ~FolioZip() override;

    bool open(QIODevice::OpenMode mode) override;

private:
    bool buildTree();

    QIODevice *m_device;
    zip *m_zip = nullptr;
};
