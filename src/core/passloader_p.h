// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include "filegate_p.h"
#include "passloader.h"

#include <QString>

class FolioDirectory;

namespace Ticova {

class PassLoaderPrivate
{
public:
    //! Why a load failed, filled in along the loading path; the factories pass null instead.
    struct Status
    {
        PassLoader::Error error = PassLoader::NoError;
        //! The underlying reason in the words of the file system, libzip or the JSON parser.
        QString detail;
    };

    static void fail(Status *status, PassLoader::Error error, const QString &detail = QString())
    {
        if (status)
            *status = {error, detail};
    }

    //! A folder is the likeliest name that is not a regular file, and the message says so.
    static void failNotRegularFile(Status *status, bool isFolder)
    {
        fail(status, PassLoader::NotARegularFile, isFolder ? QStringLiteral("it is a folder") : QString());
    }

    //! Tells \a status why the file gate refused a file.
    static void failRefused(Status *status, const FileGate::Check &check)
    {
        switch (check.refusal) {
        case FileGate::Accepted:
            break;
        case FileGate::Missing:
            fail(status, PassLoader::FileNotFound);
            break;
        case FileGate::Folder:
        case FileGate::NotARegularFile:
            fail(status, PassLoader::NotARegularFile, check.detail);
            break;
        case FileGate::TooLarge:
        case FileGate::Unreadable:
            fail(status, PassLoader::ReadError, check.detail);
            break;
        }
    }

    //! Pass::fromFile() with its failure told to \a status; defined in loading.cpp.
    static Pass *loadPassFile(const QString &fileName, QObject *parent, Status *status);
    //! Pass::fromData() with its failure told to \a status; defined in loading.cpp.
    static Pass *loadPassData(const QByteArray &data, QObject *parent, Status *status);
    //! Passes::fromData() that also refuses what is not a bundle when \a status is given; defined beside it.
    static Passes *openBundle(const QByteArray &data, Status *status);
    //! Reads a whole regular file of at most FileGate::MaximumBundleSize bytes, for a bundle.
    static bool readFile(const QString &fileName, QByteArray *data, Status *status);
    //! A package holding pass.json is a pass; one listing .pkpass entries without it is a bundle.
    static PassLoader::PackageKind kindOf(const FolioDirectory *root);

    //! Records the outcome of loading \a name, or of loading bytes when it is empty.
    void finish(const Status &status, const QString &name);
    std::unique_ptr<Pass> loadPass(const QByteArray &data, const QString &name, Status &status);
    std::unique_ptr<Passes> loadBundle(const QByteArray &data, const QString &name, Status &status);

    PassLoader::Error error = PassLoader::NoError;
    QString errorString;
};

}
