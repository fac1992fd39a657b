// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ticova {

class PassesPrivate;

//! A bundle of several pass packages in one ZIP archive.
//! Thread safety: const members may be called from several threads at once.
class TICOVA_EXPORT Passes
{
public:
    //! Opens the bundle in \a data; null when it is not a readable ZIP archive.
    static Passes *fromData(const QByteArray &data);
    //! Opens the bundle in the file \a fileName; null when it cannot be read or is not a ZIP archive.
    static Passes *fromFile(const QString &fileName);

    explicit Passes(std::unique_ptr<PassesPrivate> &&dd);
    Passes(Passes &&other) noexcept;
    Passes &operator=(Passes &&other) noexcept;
    Passes(const Passes &) = delete;
    Passes &operator=(const Passes &) = delete;
    ~Passes();

    //! The names of the bundle's root entries.
    QStringList entries() const;
    //! The bytes of the root entry \a name, for Pass::fromData; empty when unreadable.
    QByteArray passData(const QString &name) const;

private:
    std::unique_ptr<PassesPrivate> d;
};

}
