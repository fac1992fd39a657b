// SPDX-License-Identifier: MIT
#include "folio_p.h"

#include <QBuffer>

#include <zip.h>

namespace {

// libzip reads the archive through this source, which keeps its own offset and seeks the
// device before every read: whoever else reads the device may move its position meanwhile.
struct DeviceSource
{
    // Borrowed: freeing the source leaves the device alone, so it must stay open for as long as
    // the archive.
    QIODevice *device;
    qint64 offset = 0;
    // Keeps the latest failure until libzip fetches it with ZIP_SOURCE_ERROR.
    zip_error_t error;
};

// libzip drives this with one command per call. A failing command stores its reason in the state's
// error and returns -1; what other return values mean depends on the command, such as a byte count
// for a read.
zip_int64_t deviceSourceCallback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *source = static_cast<DeviceSource *>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        if (!source->device->seek(source->offset)) {
            zip_error_set(&source->error, ZIP_ER_SEEK, 0);
            return -1;
        }
        // Fewer bytes than asked for are fine, since the offset advances by what was really read;
        // 0 tells libzip that the data has ended.
        const qint64 read
            = source->device->read(static_cast<char *>(data), qint64(qMin<zip_uint64_t>(length, INT32_MAX)));
        if (read < 0) {
            zip_error_set(&source->error, ZIP_ER_READ, 0);
            return -1;
        }
        source->offset += read;
        return read;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->size = zip_uint64_t(source->device->size());
        // libzip trusts only the fields flagged as valid, so the size needs its bit.
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source->error);
        // The state ends here, together with the source, so no other code may delete it once a
        // source has been created.
        delete source;
        return 0;
    case ZIP_SOURCE_SEEK: {
        // Resolves the request against the start, the current offset or the end, and rejects
        // results outside the data: 22 bytes before the end of 1000 bytes gives 978. The device
        // itself moves only at the next read.
        const zip_int64_t offset = zip_source_seek_compute_offset(
            zip_uint64_t(source->offset), zip_uint64_t(source->device->size()), data, length, &source->error);
        if (offset < 0)
            return -1;
        source->offset = offset;
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return source->offset;
    case ZIP_SOURCE_SUPPORTS:
        // Must name the commands handled above; the -1 ends the argument list.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The text belongs to the error, so it is copied here, and callers must do this before
// zip_error_fini().
QString errorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

}

FolioEntry::FolioEntry(const QString &name)
    : m_name(name)
{
}

FolioEntry::~FolioEntry() = default;

FolioDirectory::FolioDirectory(const QString &name)
    : FolioEntry(name)
{
}

FolioDirectory::~FolioDirectory() = default;

const FolioEntry *FolioDirectory::entry(const QString &name) const
{
    return m_byName.value(name);
}

const FolioFile *FolioDirectory::file(const QString &name) const
{
    const FolioEntry *found = entry(name);
    // The cast relies on FolioFile being the kind of entry that is not a directory.
    return found && !found->isDirectory() ? static_cast<const FolioFile *>(found) : nullptr;
}

QStringList FolioDirectory::entries() const
{
    QStringList names;
    names.reserve(qsizetype(m_children.size()));
    for (const auto &child : m_children)
        names.append(child->name());
    return names;
}

FolioDirectory *FolioDirectory::ensureDirectory(const QString &name)
{
    if (FolioEntry *existing = m_byName.value(name))
        return existing->isDirectory() ? static_cast<FolioDirectory *>(existing) : nullptr;
    return static_cast<FolioDirectory *>(addEntry(std::make_unique<FolioDirectory>(name)));
}

FolioEntry *FolioDirectory::addEntry(std::unique_ptr<FolioEntry> child)
{
    // The first entry of a name wins; a later duplicate is destroyed on return and changes
    // nothing.
    if (m_byName.contains(child->name()))
        return nullptr;
    FolioEntry *added = child.get();
    // The index holds plain pointers. They stay good when the vector grows, because that moves the
    // owning pointers and not the entries.
    m_byName.insert(added->name(), added);
    m_children.push_back(std::move(child));
    return added;
}

FolioFile::FolioFile(const QString &name, zip *archive, quint64 index)
    : FolioEntry(name)
    , m_archive(archive)
    , m_index(index)
{
}

FolioFile::~FolioFile() = default;

// The content is inflated completely before the device is handed out: libzip verifies the
// CRC only once it has delivered the last byte, and a device must never expose data that
// later turns out to be corrupt.
std::unique_ptr<QIODevice> FolioFile::createDevice() const
{
    // The claimed size is checked before anything is inflated, so an entry claiming more than the
    // cap costs no memory.
    zip_stat_t stat;
    if (zip_stat_index(m_archive, m_index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || stat.size > zip_uint64_t(FolioMaximumEntrySize))
        return nullptr;

    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(m_archive, m_index, 0));
    if (!file)
        return nullptr;

    QByteArray content;
    char chunk[64 * 1024];
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), chunk, sizeof chunk);
        // A checksum mismatch also shows up here, as a failed read at the end of the data.
        if (read < 0)
            return nullptr;
        if (read == 0)
            break;
        // libzip verifies the checksum but lets a stream that inflates to another size than
        // the header claims pass; the claim is at most the cap, so this bounds memory too.
        if (zip_uint64_t(content.size() + read) > stat.size)
            return nullptr;
        content.append(chunk, qsizetype(read));
    }
    // Catches the opposite case, a stream that ends before the claimed size.
    if (zip_uint64_t(content.size()) != stat.size)
        return nullptr;

    auto buffer = std::make_unique<QBuffer>();
    // The buffer has its own hold on the bytes, so the device remains usable after the archive is
    // gone.
    buffer->setData(content);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

Folio::~Folio() = default;

FolioZip::FolioZip(QIODevice *device)
    : m_device(device)
{
}

FolioZip::~FolioZip()
{
    // Entries refer to the zip handle, so they go first.
    m_root.reset();
    // Closes without writing anything and releases the source, which in turn frees the
    // DeviceSource.
    if (m_zip)
        zip_discard(m_zip);
}

bool FolioZip::open(QIODevice::OpenMode mode)
{
    if (m_zip) {
        m_errorString = QStringLiteral("The archive is open already");
        return false;
    }
    // The comparison is exact, so ReadOnly combined with another flag such as Text is refused too.
    if (mode != QIODevice::ReadOnly) {
        m_errorString = QStringLiteral("ZIP archives can only be opened for reading");
        return false;
    }
    if (!m_device || !m_device->isReadable() || m_device->isSequential()) {
        m_errorString = QStringLiteral("The device is not open for random-access reading");
        return false;
    }
    // libzip takes an empty file for an empty archive; an empty download is no pass package.
    if (m_device->size() == 0) {
        m_errorString = QStringLiteral("The data is empty");
        return false;
    }

    auto *state = new DeviceSource{m_device, 0, {}};
    zip_error_init(&state->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_function_create(deviceSourceCallback, state, &error);
    // Without a source there is nothing to send ZIP_SOURCE_FREE, so the state is cleaned up by
    // hand.
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
        m_errorString = errorText(&error);
        zip_error_fini(&error);
        return false;
    }
    m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_zip) {
        // A failed open leaves the source with the caller. Freeing it runs ZIP_SOURCE_FREE, which
        // deletes the state, so deleting that here as well would free it twice.
        zip_source_free(source);
        m_errorString = errorText(&error);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    return buildTree();
}

// Folders need not be stored as entries of their own: "de.lproj/pass.strings" alone implies
// the folder "de.lproj".
bool FolioZip::buildTree()
{
    m_root = std::make_unique<FolioDirectory>(QString());
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char *rawName = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
        if (!rawName)
            continue;
        const QString name = QString::fromUtf8(rawName);
        // Empty parts are dropped, so "/a//b.png" and "a/b.png" lead to the same place.
        QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        const bool isDirectory = name.endsWith(QLatin1Char('/'));
        // "de.lproj/pass.strings" leaves the folder "de.lproj" in parts and "pass.strings" as
        // leaf; "de.lproj/" has no leaf and only creates its folder.
        const QString leaf = isDirectory ? QString() : parts.takeLast();

        FolioDirectory *parent = m_root.get();
        for (const QString &part : std::as_const(parts)) {
            parent = parent->ensureDirectory(part);
            // A file already holds this folder's name, so the entry is skipped: after a file "a",
            // "a/b" has nowhere to go.
            if (!parent)
                break;
        }
        if (parent && !leaf.isEmpty())
            parent->addEntry(std::make_unique<FolioFile>(leaf, m_zip, zip_uint64_t(index)));
    }
    return true;
}
