// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include "passloader.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QObject;
QT_END_NAMESPACE

class FolioDirectory;

namespace Ticova {

//! Why a load failed, filled in along the loading path for PassLoader; the factories pass null.
struct LoadStatus
{
    PassLoader::Error error = PassLoader::NoError;
    //! The underlying reason in the words of the file system, libzip or the JSON parser.
    QString detail;
};

inline void setLoadError(LoadStatus *status, PassLoader::Error error, const QString &detail = QString())
{
    if (status)
        *status = {error, detail};
}

//! Pass::fromData() with its failure reported to \a status.
Pass *loadPassData(const QByteArray &data, QObject *parent, LoadStatus *status);
//! Passes::fromData() with its failure reported to \a status.
Passes *openBundle(const QByteArray &data, LoadStatus *status);
//! Reads a whole regular file; warns as Pass::fromFile() does when \a warn is set.
bool readPackageFile(const QString &fileName, QByteArray *data, LoadStatus *status, bool warn);
//! A package holding pass.json is a pass; one listing .pkpass entries without it is a bundle.
PassLoader::PackageKind packageKindOf(const FolioDirectory *root);

}
