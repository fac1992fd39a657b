// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include "pass.h"
#include "passes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Ticova {

class PassLoaderPrivate;

//! Loads passes and bundles like Pass::fromFile() and Passes::fromData(), and says why a load failed.
class TICOVA_EXPORT PassLoader
{
    Q_GADGET

public:
    enum Error {
        NoError,
        FileNotFound,
        NotARegularFile,
        ReadError,
        NotAZipArchive,
        NoPassJson,
        UnreadablePassJson,
        BrokenJson,
        UnsupportedFormatVersion,
        NoPassType,
        NotABundle,
    };
    Q_ENUM(Error)

    enum PackageKind {
        NoPackage,
        SinglePass,
        PassBundle,
    };
    Q_ENUM(PackageKind)

    PassLoader();
    PassLoader(const PassLoader &) = delete;
    PassLoader &operator=(const PassLoader &) = delete;
    ~PassLoader();

    std::unique_ptr<Pass> loadFile(const QString &fileName);
    //! \a name stands for the bytes in the error message, such as the address they came from.
    std::unique_ptr<Pass> loadData(const QByteArray &data, const QString &name = QString());
    std::unique_ptr<Pass> loadDevice(QIODevice *device, const QString &name = QString());

    std::unique_ptr<Passes> loadBundleFile(const QString &fileName);
    std::unique_ptr<Passes> loadBundleData(const QByteArray &data, const QString &name = QString());
    std::unique_ptr<Passes> loadBundleDevice(QIODevice *device, const QString &name = QString());

    //! What the last load reported; NoError after a success.
    Error error() const;
    //! Why the last load failed, naming what was loaded; empty after a success.
    QString errorString() const;

    static PackageKind packageKindOfData(const QByteArray &data);
    static PackageKind packageKindOfFile(const QString &fileName);

    //! The language whose catalogue \a pass translates from, such as "de"; empty when none.
    static QString localization(const Pass &pass);
    //! The languages of the catalogues in \a pass's package, sorted.
    static QStringList localizations(const Pass &pass);

private:
    std::unique_ptr<PassLoaderPrivate> d;
};

}
