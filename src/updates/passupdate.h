// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include <Ticova/verification.h>

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <memory>

namespace Ticova {

class Pass;
class PassUpdatePrivate;

//! What one request for the latest version of a pass gave: the new version, or why there is none.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT PassUpdate
{
    Q_GADGET
    Q_PROPERTY(Ticova::PassUpdate::Status status READ status CONSTANT)
    Q_PROPERTY(bool isUpdated READ isUpdated CONSTANT)
    Q_PROPERTY(QString errorString READ errorString CONSTANT)
    Q_PROPERTY(int httpStatus READ httpStatus CONSTANT)
    Q_PROPERTY(QByteArray lastModified READ lastModified CONSTANT)
    Q_PROPERTY(QString passTypeIdentifier READ passTypeIdentifier CONSTANT)
    Q_PROPERTY(QString serialNumber READ serialNumber CONSTANT)

public:
    enum Status {
        Updated,
        NotModified,
        NotUpdatable,
        Unauthorized,
        Gone,
        ServerError,
        NetworkError,
        TimedOut,
        TooLarge,
        NotAPass,
        DifferentPass,
        NotVerified,
        RedirectRefused,
    };
    Q_ENUM(Status)

    PassUpdate();
    PassUpdate(const PassUpdate &other);
    PassUpdate(PassUpdate &&other) noexcept;
    PassUpdate &operator=(const PassUpdate &other);
    PassUpdate &operator=(PassUpdate &&other) noexcept;
    ~PassUpdate();

    Status status() const;
    bool isUpdated() const;
    //! Why there is no new version, in one line; empty when updated or not modified.
    QString errorString() const;
    //! The status code of the last response; 0 when none arrived.
    int httpStatus() const;
    //! The value to hand to the next request of the same pass; empty when the server sent none.
    QByteArray lastModified() const;
    QString passTypeIdentifier() const;
    QString serialNumber() const;
    //! The address asked.
    QUrl url() const;

    //! The new package, whole; empty unless updated.
    QByteArray data() const;
    //! The new version, loaded from data(); null unless updated. It lives as long as its last owner.
    std::shared_ptr<Pass> pass() const;
    //! The check of the new version against the updater's trust anchors; empty without anchors.
    Verification verification() const;

private:
    friend class PassUpdatePrivate;
    explicit PassUpdate(std::shared_ptr<const PassUpdatePrivate> &&dd);
    std::shared_ptr<const PassUpdatePrivate> d;
};

}
