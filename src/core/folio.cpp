// SPDX-License-Identifier: MIT
#include "folio_p.h"

#include <QBuffer>
#include <QFile>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

// libzip reads the archive through this source, which keeps its own offset and seeks the
// device before every read: whoever else reads the device may move its position meanwhile.
struct DeviceSource
{
    QIODevice *device;
    qint64 offset = 0;
    zip_error_t error;
};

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
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source->error);
        delete source;
        return 0;
    case ZIP_SOURCE_SEEK: {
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
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

QString errorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// Keeps a file device's descriptor across the many small reads libzip makes for one entry, and
// tells afterwards whether the file stayed the same throughout. Other devices need nothing.
class ReadSession
{
public:
    explicit ReadSession(QIODevice *device)
        : m_file(dynamic_cast<FolioFileDevice *>(device))
        , m_ok(!m_file || m_file->beginReads())
    {
    }
    ~ReadSession()
    {
        if (m_file)
            m_file->endReads();
    }
    ReadSession(const ReadSession &) = delete;
    ReadSession &operator=(const ReadSession &) = delete;

    bool started() const { return m_ok; }
    //! Ends the session; false when the file changed at any point in it.
    bool finish()
    {
        FolioFileDevice *file = std::exchange(m_file, nullptr);
        return m_ok && (!file || file->endReads());
    }

private:
    FolioFileDevice *m_file;
    bool m_ok;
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

void FolioDirectory::reserve(qsizetype count)
{
    m_children.reserve(size_t(count));
    m_byName.reserve(count);
}

FolioDirectory *FolioDirectory::ensureDirectory(const QString &name)
{
    if (FolioEntry *existing = m_byName.value(name))
        return existing->isDirectory() ? static_cast<FolioDirectory *>(existing) : nullptr;
    return static_cast<FolioDirectory *>(addEntry(std::make_unique<FolioDirectory>(name)));
}

FolioEntry *FolioDirectory::addEntry(std::unique_ptr<FolioEntry> child)
{
    if (m_byName.contains(child->name()))
        return nullptr;
    FolioEntry *added = child.get();
    m_byName.insert(added->name(), added);
    m_children.push_back(std::move(child));
    return added;
}

FolioFile::FolioFile(const QString &name, const FolioZip *archive, quint64 index)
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
    QByteArray content;
    if (!read(&content))
        return nullptr;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(content);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

bool FolioFile::read(QByteArray *content) const
{
    return m_archive->readEntry(m_index, content);
}

Folio::~Folio() = default;

FolioZip::FolioZip(QIODevice *device)
    : m_device(device)
{
}

FolioZip::FolioZip(const QByteArray &bytes)
    : m_bytes(bytes)
    , m_inMemory(true)
{
}

FolioZip::~FolioZip()
{
    // Entries refer to the zip handle, so they go first.
    m_root.reset();
    if (m_zip)
        zip_discard(m_zip);
}

bool FolioZip::open(QIODevice::OpenMode mode)
{
    if (m_zip) {
        m_errorString = QStringLiteral("The archive is open already");
        return false;
    }
    if (mode != QIODevice::ReadOnly) {
        m_errorString = QStringLiteral("ZIP archives can only be opened for reading");
        return false;
    }
    if (!m_inMemory && (!m_device || !m_device->isReadable() || m_device->isSequential())) {
        m_errorString = QStringLiteral("The device is not open for random-access reading");
        return false;
    }
    // libzip takes an empty file for an empty archive; an empty download is no pass package.
    if (m_inMemory ? m_bytes.isEmpty() : m_device->size() == 0) {
        m_errorString = QStringLiteral("The data is empty");
        return false;
    }

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = nullptr;
    // Bytes in memory go to libzip directly; the shared copy keeps them alive and unchanged.
    if (auto *buffer = qobject_cast<QBuffer *>(m_device))
        m_bytes = buffer->data();
    if (!m_bytes.isNull())
        source = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    else
        source = createDeviceSource(&error);
    if (!source) {
        m_errorString = errorText(&error);
        zip_error_fini(&error);
        return false;
    }
    const std::lock_guard<std::mutex> lock(m_readMutex);
    ReadSession session(m_device);
    m_zip = session.started() ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!m_zip) {
        zip_source_free(source);
        m_errorString = errorText(&error);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    return true;
}

// Loading finds pass.json and the catalogue with readFile(); many passes never need the tree.
const FolioDirectory *FolioZip::directory() const
{
    if (!m_zip)
        return nullptr;
    std::call_once(m_treeBuilt, [this] { buildTree(); });
    return m_root.get();
}

bool FolioZip::readEntry(quint64 index, QByteArray *content) const
{
    const std::lock_guard<std::mutex> lock(m_readMutex);
    ReadSession session(m_device);
    if (!session.started())
        return false;
    zip *archive = m_zip;
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || stat.size > zip_uint64_t(FolioMaximumEntrySize))
        return false;

    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
    if (!file)
        return false;

    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    zip_uint64_t done = 0;
    while (done < stat.size) {
        const zip_int64_t read = zip_fread(file.get(), data.data() + done, stat.size - done);
        if (read <= 0)
            return false;
        done += zip_uint64_t(read);
    }
    // The checksum is verified when the stream ends, and libzip lets a stream that inflates to
    // more than the header claims pass: only a last read that finds the end accepts the entry.
    char beyond;
    if (zip_fread(file.get(), &beyond, 1) != 0)
        return false;
    file.reset();
    if (!session.finish())
        return false;
    *content = std::move(data);
    return true;
}

zip_source_t *FolioZip::createDeviceSource(zip_error_t *error)
{
    auto *state = new DeviceSource{m_device, 0, {}};
    zip_error_init(&state->error);
    zip_source_t *source = zip_source_function_create(deviceSourceCallback, state, error);
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}

bool FolioZip::readArchive(QByteArray *bytes) const
{
    if (!m_zip)
        return false;
    if (!m_bytes.isNull()) {
        *bytes = m_bytes;
        return true;
    }
    const std::lock_guard<std::mutex> lock(m_readMutex);
    ReadSession session(m_device);
    if (!session.started())
        return false;
    const qint64 position = m_device->pos();
    QByteArray data;
    if (m_device->seek(0))
        data = m_device->readAll();
    m_device->seek(position);
    if (!session.finish() || data.size() != m_device->size())
        return false;
    *bytes = std::move(data);
    return true;
}

// Folders need not be stored as entries of their own: "de.lproj/pass.strings" alone implies
// the folder "de.lproj".
void FolioZip::buildTree() const
{
    // zip_get_name() caches converted names in the handle, so it takes its turn with the reads.
    const std::lock_guard<std::mutex> lock(m_readMutex);
    m_root = std::make_unique<FolioDirectory>(QString());
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    m_root->reserve(qsizetype(qMin<zip_int64_t>(count, 4096)));
    for (zip_int64_t index = 0; index < count; ++index) {
        const char *rawName = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
        if (!rawName)
            continue;
        const QString name = QString::fromUtf8(rawName);
        if (name.isEmpty())
            continue;
        // Most packages keep their files at the root; only names with a "/" need splitting.
        if (!name.contains(QLatin1Char('/'))) {
            m_root->addEntry(std::make_unique<FolioFile>(name, this, zip_uint64_t(index)));
            continue;
        }
        // Walks the folders of the name without a list of its parts; empty parts are skipped.
        const bool isDirectory = name.endsWith(QLatin1Char('/'));
        const QStringView path(name);
        const qsizetype lastSlash = path.lastIndexOf(QLatin1Char('/'));
        const QStringView folders = isDirectory ? path : path.first(lastSlash);
        const QString leaf = isDirectory ? QString() : path.sliced(lastSlash + 1).toString();

        FolioDirectory *parent = m_root.get();
        for (const QStringView part : folders.tokenize(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            parent = parent->ensureDirectory(part.toString());
            if (!parent)
                break;
        }
        if (parent && !leaf.isEmpty())
            parent->addEntry(std::make_unique<FolioFile>(leaf, this, zip_uint64_t(index)));
    }
}

namespace {

//! The non-empty parts of a name between its slashes: the first few, and how many there are.
struct NameParts
{
    static constexpr qsizetype kept = 4;
    QByteArrayView parts[kept];
    qsizetype count = 0;

    explicit NameParts(QByteArrayView name)
    {
        qsizetype start = 0;
        while (start <= name.size()) {
            qsizetype end = name.indexOf('/', start);
            if (end < 0)
                end = name.size();
            if (end > start) {
                if (count < kept)
                    parts[count] = name.sliced(start, end - start);
                ++count;
            }
            start = end + 1;
        }
    }
};

}

// Follows buildTree(): the first name that reaches a node decides whether it is a file or a
// folder, and a name reaching a file where a folder should be ends the search. Names compare as
// UTF-8 bytes, as libzip hands them out, which is what comparing their decoded text amounts to.
bool FolioZip::locate(std::initializer_list<QByteArrayView> path, quint64 *index) const
{
    const qsizetype depth = qsizetype(path.size());
    if (depth == 0 || depth > NameParts::kept)
        return false;
    const QByteArrayView *wanted = path.begin();
    const std::lock_guard<std::mutex> lock(m_readMutex);
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    qsizetype level = 0; // the folders of the path confirmed so far
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *rawName = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!rawName || !*rawName)
            continue;
        const QByteArrayView name(rawName);
        const NameParts parts(name);
        const bool isDirectory = name.endsWith('/');
        bool reaches = parts.count > level;
        for (qsizetype k = 0; reaches && k < level; ++k)
            reaches = parts.parts[k] == wanted[k];
        while (reaches && parts.count > level && parts.parts[level] == wanted[level]) {
            const bool isFile = parts.count == level + 1 && !isDirectory;
            if (level + 1 == depth) {
                *index = quint64(i);
                return isFile;
            }
            if (isFile)
                return false;
            ++level;
        }
    }
    return false;
}

bool FolioZip::contains(std::initializer_list<QByteArrayView> path) const
{
    quint64 index = 0;
    return m_zip && locate(path, &index);
}

bool FolioZip::readFile(std::initializer_list<QByteArrayView> path, QByteArray *content) const
{
    quint64 index = 0;
    return m_zip && locate(path, &index) && readEntry(index, content);
}

struct FolioFileDevice::ReadAhead
{
    QByteArray bytes;
    qint64 offset = 0;
};

FolioFileDevice::FolioFileDevice(const QString &fileName)
    : m_path(QFile::encodeName(fileName))
{
}

FolioFileDevice::~FolioFileDevice()
{
    close();
}

// Opened unbuffered: every read goes to the file, and an idle device keeps no buffer.
bool FolioFileDevice::open(OpenMode mode)
{
    if (isOpen() || mode != ReadOnly) {
        setErrorString(QStringLiteral("A package file can only be opened once, for reading"));
        return false;
    }
    // Without O_NONBLOCK, opening a named pipe would wait for a writer; a regular file reads the same.
    const int descriptor = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        setErrorString(qt_error_string(errno));
        return false;
    }
    struct stat status = {};
    const bool known = fstat(descriptor, &status) == 0;
    if (!known || !S_ISREG(status.st_mode)) {
        const int error = known ? 0 : errno;
        ::close(descriptor);
        // A folder is worded as QFile words it, which is what the "Failed to open" warning has always said.
        setErrorString(error                         ? qt_error_string(error)
                           : S_ISDIR(status.st_mode) ? QStringLiteral("file to open is a directory")
                                                     : QStringLiteral("Not a regular file"));
        return false;
    }
    m_descriptor = descriptor;
    m_released = false;
    m_deviceId = status.st_dev;
    m_inode = status.st_ino;
    m_size = status.st_size;
    m_modified = status.st_mtim;
    return QIODevice::open(ReadOnly | Unbuffered);
}

void FolioFileDevice::close()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    dropReadAhead();
    m_readers = 0;
    QIODevice::close();
}

void FolioFileDevice::release()
{
    if (m_readers == 0 && m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
        dropReadAhead();
    }
    m_released = true;
}

bool FolioFileDevice::beginReads()
{
    if (m_readers++ > 0 || !m_released)
        return m_descriptor >= 0;
    m_descriptor = openUnchanged();
    return m_descriptor >= 0;
}

bool FolioFileDevice::endReads()
{
    if (m_readers == 0 || --m_readers > 0 || !m_released)
        return m_descriptor >= 0;
    const bool unchanged = m_descriptor >= 0 && isUnchanged(m_descriptor);
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    dropReadAhead();
    return unchanged;
}

// Outside a read session each read opens the file, and checks it again afterwards: a write
// that lands while the bytes are copied must not go unnoticed.
qint64 FolioFileDevice::readData(char *data, qint64 maxSize)
{
    const bool session = m_descriptor >= 0;
    if (session)
        return readAhead(m_descriptor, data, maxSize);
    const int descriptor = openUnchanged();
    if (descriptor < 0)
        return -1;
    qint64 done = readAt(descriptor, data, maxSize, pos());
    if (!isUnchanged(descriptor))
        done = -1;
    ::close(descriptor);
    return done;
}

// libzip reads an entry in small steps (its local header, then its data) and a small package
// whole; on a busy machine each system call costs as much as inflating a kilobyte. So within a
// session a small read takes the next few kilobytes with it, a read of a small package whole is
// kept, and the reads after them are copies.
qint64 FolioFileDevice::readAhead(int descriptor, char *data, qint64 maxSize)
{
    constexpr qint64 aheadSize = 4096;
    // libzip looks for the end of an archive in its last 64 KiB and the 22 bytes of its record:
    // a small package is read whole then, and the reads of its entries become copies.
    constexpr qint64 keptReadSize = 64 * 1024 + 22;
    const qint64 offset = pos();
    const auto inAhead = [this, offset, maxSize] {
        return m_ahead && offset >= m_ahead->offset && offset + maxSize <= m_ahead->offset + m_ahead->bytes.size();
    };
    if (!inAhead()) {
        if (maxSize > keptReadSize)
            return readAt(descriptor, data, maxSize, offset);
        if (!m_ahead)
            m_ahead = std::make_unique<ReadAhead>();
        QByteArray &bytes = m_ahead->bytes;
        bytes.resize(qMin(qMax(aheadSize, maxSize), qMax<qint64>(m_size - offset, 0)));
        const qint64 read = readAt(descriptor, bytes.data(), bytes.size(), offset);
        bytes.resize(qMax<qint64>(read, 0));
        m_ahead->offset = offset;
        if (read < 0)
            return -1;
        if (!inAhead()) {
            // The file ends sooner than it did: give what there is.
            const qint64 available = qMin(qMax<qint64>(read, 0), maxSize);
            std::memcpy(data, bytes.constData(), size_t(available));
            return available;
        }
    }
    std::memcpy(data, m_ahead->bytes.constData() + (offset - m_ahead->offset), size_t(maxSize));
    return maxSize;
}

qint64 FolioFileDevice::readAt(int descriptor, char *data, qint64 size, qint64 offset) const
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t read = pread(descriptor, data + done, size_t(size - done), off_t(offset + done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return -1;
        if (read == 0)
            break;
        done += read;
    }
    return done;
}

void FolioFileDevice::dropReadAhead()
{
    m_ahead.reset();
}

qint64 FolioFileDevice::writeData(const char *, qint64)
{
    return -1;
}

int FolioFileDevice::openUnchanged()
{
    const int descriptor = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        setErrorString(qt_error_string(errno));
        return -1;
    }
    if (!isUnchanged(descriptor)) {
        ::close(descriptor);
        setErrorString(QStringLiteral("The file has changed since the package was loaded"));
        return -1;
    }
    return descriptor;
}

bool FolioFileDevice::isUnchanged(int descriptor) const
{
    struct stat status;
    return fstat(descriptor, &status) == 0 && status.st_dev == m_deviceId && status.st_ino == m_inode
        && status.st_size == m_size && status.st_mtim.tv_sec == m_modified.tv_sec
        && status.st_mtim.tv_nsec == m_modified.tv_nsec;
}
