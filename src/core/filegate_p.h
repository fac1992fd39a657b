// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include "ticova_export.h"

#include <QByteArray>
#include <QString>

namespace Ticova {

//! The one door through which the library and the ticova program read the files a user names and
//! write the files they make. Exported for the program only.
class TICOVA_EXPORT FileGate
{
public:
    // docs/limits.md tells users of these caps; change both together.
    //! Largest pass package file read; packages hold a JSON document, catalogues and small images.
    static constexpr qint64 MaximumPackageSize = qint64(64) * 1024 * 1024;
    //! Largest bundle file read; a bundle is read into memory whole.
    static constexpr qint64 MaximumBundleSize = qint64(512) * 1024 * 1024;
    //! Largest certificate file read, enough for a system's whole list of authorities.
    static constexpr qint64 MaximumCertificateSize = qint64(4) * 1024 * 1024;

    enum Refusal {
        Accepted,
        Missing,
        Folder,
        NotARegularFile, //!< a device, a named pipe or a socket
        TooLarge,
        Unreadable,
    };

    //! What a look at a file found; reason() words a refusal as a phrase such as "it is a folder".
    struct Check
    {
        Refusal refusal = Accepted;
        QString detail;
        qint64 size = 0;

        bool isAccepted() const { return refusal == Accepted; }
        //! "\"PATH\" is not a regular file: it is a device", in the words PassLoader uses.
        QString message(const QString &path) const;
    };

    //! Checks \a path without opening it: a regular file of at most \a maximumSize bytes.
    static Check inspect(const QString &path, qint64 maximumSize);
    //! Reads all of \a path after the same checks, made on the opened file; never waits on a pipe.
    static Check read(const QString &path, qint64 maximumSize, QByteArray *data);
    //! Writes \a data to \a path and makes sure every byte arrived; false with \a reason otherwise.
    static bool write(const QString &path, const QByteArray &data, QString *reason);
    //! "it is 2 GiB, more than the 64 MiB that is read at most": why a file of \a size was refused.
    static QString tooLargeText(qint64 size, qint64 maximumSize);
};

}
