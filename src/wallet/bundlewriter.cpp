// SPDX-License-Identifier: MIT
#include "bundlewriter_p.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zip.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

struct SourceFree
{
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

QString zipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// Reads back what libzip wrote into the in-memory source once the archive is closed.
QByteArray readSource(zip_source_t *source, QString *error)
{
    zip_stat_t stat;
    if (zip_source_open(source) != 0) {
        *error = zipErrorText(zip_source_error(source));
        return {};
    }
    QByteArray bytes;
    if (zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        bytes.resize(qsizetype(stat.size));
        if (zip_source_read(source, bytes.data(), stat.size) != zip_int64_t(stat.size)) {
            *error = zipErrorText(zip_source_error(source));
            bytes.clear();
        }
    }
    zip_source_close(source);
    return bytes;
}

}

void BundleWriter::add(const QString &name, const QByteArray &package)
{
    m_entries.append({name, package});
}

/*!
    Packages are stored, not compressed: they are ZIP archives already, and an entry read back
    from the bundle must be the very bytes that went in.
*/
QByteArray BundleWriter::data(QString *error) const
{
    QString ignored;
    QString &message = error ? *error : ignored;
    zip_error_t zipError;
    zip_error_init(&zipError);
    Source buffer(zip_source_buffer_create(nullptr, 0, 0, &zipError));
    zip_t *archive = buffer ? zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &zipError) : nullptr;
    if (!archive) {
        message = zipErrorText(&zipError);
        zip_error_fini(&zipError);
        return {};
    }
    zip_error_fini(&zipError);
    // The archive takes the buffer over on success; keep it for reading the result back.
    zip_source_keep(buffer.get());
    for (const auto &[name, package] : m_entries) {
        zip_source_t *content = zip_source_buffer(archive, package.constData(), zip_uint64_t(package.size()), 0);
        const zip_int64_t index = content ? zip_file_add(archive, name.toUtf8().constData(), content, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(content);
            message = zipErrorText(zip_get_error(archive));
            zip_discard(archive);
            return {};
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) {
        message = zipErrorText(zip_get_error(archive));
        zip_discard(archive);
        return {};
    }
    return readSource(buffer.get(), &message);
}

/*!
    libzip writes the archive to a temporary file beside \a fileName and renames it into place
    when it closes, reading each package file from disk only then, a block at a time.
*/
namespace {

// Copies \a from to \a to a block at a time, every write checked, so that a full device says so.
bool copyChecked(QFile &from, const QString &to, QString *error)
{
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = target.errorString();
        return false;
    }
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 read = from.read(block.data(), block.size());
        if (read < 0) {
            *error = from.errorString();
            return false;
        }
        if (read == 0)
            break;
        if (target.write(block.constData(), read) != read) {
            *error = target.errorString();
            return false;
        }
    }
    target.close();
    if (target.error() != QFileDevice::NoError) {
        *error = target.errorString();
        return false;
    }
    return true;
}

}

bool BundleWriter::writeFiles(const QString &fileName, const QString &folder, const QStringList &names, QString *error)
{
    // libzip writes beside its target and renames into place, which a device or a pipe cannot
    // take: the bundle is made in a temporary file, then streamed there.
    const QFileInfo target(fileName);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        QTemporaryFile staged;
        if (!staged.open()) {
            *error = staged.errorString();
            return false;
        }
        staged.close();
        if (!writeFiles(staged.fileName(), folder, names, error))
            return false;
        QFile made(staged.fileName());
        if (!made.open(QIODevice::ReadOnly)) {
            *error = made.errorString();
            return false;
        }
        return copyChecked(made, fileName, error);
    }
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        *error = zipErrorText(&zipError);
        zip_error_fini(&zipError);
        return false;
    }
    // libzip keeps its own copy of each path until it closes; none is kept here.
    for (const QString &name : names) {
        zip_source_t *content = zip_source_file(archive, QFile::encodeName(folder + u'/' + name).constData(), 0, -1);
        const zip_int64_t index = content ? zip_file_add(archive, name.toUtf8().constData(), content, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0) {
            if (index < 0)
                zip_source_free(content);
            *error = zipErrorText(zip_get_error(archive));
            zip_discard(archive);
            return false;
        }
    }
    if (zip_close(archive) != 0) {
        *error = zipErrorText(zip_get_error(archive));
        zip_discard(archive);
        return false;
    }
    return true;
}

}
