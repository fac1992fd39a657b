// SPDX-License-Identifier: MIT
// Files named by a user may be anything: a folder, /dev/zero, a named pipe nobody writes to, a
// sparse file of terabytes. They are judged by what fstat() says before a byte is read, so that a
// refusal costs milliseconds; and what is written is not reported done before it arrived.
#include "filegate_p.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

FileGate::Check judge(const struct stat &status, qint64 maximumSize)
{
    FileGate::Check check;
    if (S_ISDIR(status.st_mode)) {
        check.refusal = FileGate::Folder;
        check.detail = u"it is a folder"_s;
    } else if (S_ISFIFO(status.st_mode)) {
        check.refusal = FileGate::NotARegularFile;
        check.detail = u"it is a named pipe"_s;
    } else if (S_ISSOCK(status.st_mode)) {
        check.refusal = FileGate::NotARegularFile;
        check.detail = u"it is a socket"_s;
    } else if (!S_ISREG(status.st_mode)) {
        check.refusal = FileGate::NotARegularFile;
        check.detail = u"it is a device"_s;
    } else if (status.st_size > maximumSize) {
        // The size a file claims, not the blocks it uses: a sparse file is refused as quickly.
        check.refusal = FileGate::TooLarge;
        check.detail = FileGate::tooLargeText(status.st_size, maximumSize);
    }
    check.size = status.st_size;
    return check;
}

FileGate::Check failure(int error)
{
    FileGate::Check check;
    check.refusal = error == ENOENT || error == ENOTDIR ? FileGate::Missing : FileGate::Unreadable;
    check.detail = qt_error_string(error);
    return check;
}

bool writeAll(int descriptor, const QByteArray &data, int *error)
{
    const char *next = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            *error = written < 0 ? errno : EIO;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

// A device or a pipe cannot be replaced by a new file: it is written in place, and every write()
// is checked, which a buffered stream would not tell.
bool writeInPlace(const QByteArray &name, const QByteArray &data, QString *reason)
{
    // O_NONBLOCK for the open only: a named pipe that nobody reads fails at once with ENXIO.
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        *reason = errno == ENXIO ? u"no program reads from the pipe"_s : qt_error_string(errno);
        return false;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    int error = 0;
    bool ok = flags >= 0 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
    if (!ok)
        error = errno;
    ok = ok && writeAll(descriptor, data, &error);
    if (::close(descriptor) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok)
        *reason = qt_error_string(error);
    return ok;
}

}

/*!
    Returns the sentence that tells a user why \a path was refused, worded as PassLoader words
    its errors.
*/
QString FileGate::Check::message(const QString &path) const
{
    const QString subject = u'"' + path + u'"';
    switch (refusal) {
    case Accepted:
        return QString();
    case Missing:
        return subject + u" does not exist"_s;
    case Folder:
    case NotARegularFile:
        return subject + u" is not a regular file: "_s + detail;
    case TooLarge:
    case Unreadable:
        break;
    }
    return subject + u" cannot be read: "_s + detail;
}

QString FileGate::tooLargeText(qint64 size, qint64 maximumSize)
{
    const QLocale c = QLocale::c();
    return u"it is %1, more than the %2 that is read at most"_s.arg(
        c.formattedDataSize(size, 0, QLocale::DataSizeIecFormat),
        c.formattedDataSize(maximumSize, 0, QLocale::DataSizeIecFormat));
}

FileGate::Check FileGate::inspect(const QString &path, qint64 maximumSize)
{
    struct stat status = {};
    if (path.isEmpty())
        return failure(ENOENT);
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return failure(errno);
    return judge(status, maximumSize);
}

FileGate::Check FileGate::read(const QString &path, qint64 maximumSize, QByteArray *data)
{
    data->clear();
    if (path.isEmpty())
        return failure(ENOENT);
    // Without O_NONBLOCK, opening a named pipe would wait for a writer; a regular file reads the same.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        return failure(errno);
    struct stat status = {};
    Check check = ::fstat(descriptor, &status) == 0 ? judge(status, maximumSize) : failure(errno);
    if (check.isAccepted()) {
        // One byte more than the file claims tells a file that grew past its cap meanwhile.
        QByteArray buffer(qsizetype(std::min<qint64>(status.st_size, maximumSize) + 1), Qt::Uninitialized);
        qint64 filled = 0;
        while (filled < buffer.size()) {
            const ssize_t count = ::read(descriptor, buffer.data() + filled, size_t(buffer.size() - filled));
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                check = failure(errno);
                break;
            }
            if (count == 0)
                break;
            filled += count;
        }
        if (check.isAccepted() && filled > maximumSize) {
            check.refusal = TooLarge;
            check.detail = u"it grew past the %1 that is read at most"_s.arg(
                QLocale::c().formattedDataSize(maximumSize, 0, QLocale::DataSizeIecFormat));
        } else if (check.isAccepted()) {
            buffer.truncate(filled);
            check.size = filled;
            *data = std::move(buffer);
        }
    }
    ::close(descriptor);
    return check;
}

bool FileGate::write(const QString &path, const QByteArray &data, QString *reason)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (!path.isEmpty() && ::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        if (S_ISDIR(status.st_mode)) {
            *reason = u"it is a folder"_s;
            return false;
        }
        return writeInPlace(name, data, reason);
    }
    // A regular file is replaced whole or not at all.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

}
