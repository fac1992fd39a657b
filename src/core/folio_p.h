// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <QByteArray>
#include <QByteArrayView>

#include <sys/types.h>

#include <ctime>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

struct zip;
struct zip_error;
struct zip_source;

// docs/limits.md tells users of this bound; change both together.
//! Largest uncompressed entry handed out. Pass packages hold a JSON document, catalogues and
//! PNG images of a few hundred kilobytes; anything near this size is a decompression bomb.
constexpr qint64 FolioMaximumEntrySize = qint64(64) * 1024 * 1024;

class FolioDirectory;
class FolioFile;
class FolioZip;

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
    //! Makes room for \a count entries, as many as the archive lists.
    void reserve(qsizetype count);

    std::vector<std::unique_ptr<FolioEntry>> m_children;
    QHash<QString, FolioEntry *> m_byName;
};

//! A file of a ZIP archive.
class FolioFile : public FolioEntry
{
public:
    FolioFile(const QString &name, const FolioZip *archive, quint64 index);
    ~FolioFile() override;

    bool isDirectory() const override { return false; }

    //! A device over the complete, checksum-verified content, or null when it cannot be read.
    std::unique_ptr<QIODevice> createDevice() const;
    //! The complete, checksum-verified content; false when it cannot be read. Thread-safe.
    bool read(QByteArray *content) const;

private:
    const FolioZip *m_archive;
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
    virtual const FolioDirectory *directory() const { return m_root.get(); }
    //! Why open() failed.
    QString errorString() const { return m_errorString; }

protected:
    Folio() = default;

    mutable std::unique_ptr<FolioDirectory> m_root;
    QString m_errorString;
};

//! A ZIP archive read on demand from a seekable device that the caller keeps open and owns, or
//! from bytes in memory that it shares. Once open, its entries may be read from several threads
//! at once: reads take turns.
class FolioZip : public Folio
{
public:
    explicit FolioZip(QIODevice *device);
    explicit FolioZip(const QByteArray &bytes);
    ~FolioZip() override;

    bool open(QIODevice::OpenMode mode) override;
    //! The tree, built at the first call, from any thread.
    const FolioDirectory *directory() const override;
    //! The bytes of the whole archive; false when the device cannot give them. Thread-safe.
    bool readArchive(QByteArray *bytes) const;

    //! Finds the file that directory() would find at \a path (folder names, then the file's), and
    //! reads it, without building the tree. False when there is none or it cannot be read.
    bool readFile(std::initializer_list<QByteArrayView> path, QByteArray *content) const;
    //! Whether directory() would find a file at \a path, readable or not.
    bool contains(std::initializer_list<QByteArrayView> path) const;

private:
    friend class FolioFile;
    zip_source *createDeviceSource(zip_error *error);
    bool locate(std::initializer_list<QByteArrayView> path, quint64 *index) const;
    bool readEntry(quint64 index, QByteArray *content) const;
    void buildTree() const;

    //! Null for an archive in memory.
    QIODevice *m_device = nullptr;
    //! The bytes of an archive in memory or of a QBuffer device, shared, which libzip reads directly.
    QByteArray m_bytes;
    bool m_inMemory = false;
    zip *m_zip = nullptr;
    //! libzip's handle and the device serve one read at a time.
    mutable std::mutex m_readMutex;
    mutable std::once_flag m_treeBuilt;
};

//! A read-only file that holds a descriptor only while it is read. After open(), which keeps the
//! file open until release(), every read opens it anew and fails once the path no longer leads
//! to the very file first opened, unchanged (same device, inode, size and modification time):
//! a package replaced or truncated on disk then reads like a damaged one.
class FolioFileDevice : public QIODevice
{
public:
    explicit FolioFileDevice(const QString &fileName);
    ~FolioFileDevice() override;

    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    //! Closes the descriptor that open() left open; reads go on, each opening the file anew.
    void release();

    //! Keeps one descriptor for the reads until the matching endReads(), so that reading an entry
    //! opens the file once; false when the file has changed.
    bool beginReads();
    //! Ends what beginReads() began; false when the file changed meanwhile.
    bool endReads();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    int openUnchanged();
    bool isUnchanged(int descriptor) const;
    //! Serves a small read from the bytes read ahead, filling them first when they miss it.
    qint64 readAhead(int descriptor, char *data, qint64 maxSize);
    qint64 readAt(int descriptor, char *data, qint64 size, qint64 offset) const;
    void dropReadAhead();

    struct ReadAhead;

    QByteArray m_path;
    int m_descriptor = -1;
    //! Bytes read ahead, kept only while a descriptor is held; null otherwise, so that an idle
    //! device is no larger for it.
    std::unique_ptr<ReadAhead> m_ahead;
    int m_readers = 0;
    bool m_released = false;
    dev_t m_deviceId = 0;
    ino_t m_inode = 0;
    qint64 m_size = 0;
    timespec m_modified = {};
};
