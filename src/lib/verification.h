// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ticova {

class Pass;
class VerificationPrivate;

//! Whether a pass package is intact and signed by someone the caller trusts, and if not, why.
class TICOVA_EXPORT Verification
{
    Q_GADGET
    Q_PROPERTY(Ticova::Verification::Status status READ status CONSTANT)
    Q_PROPERTY(bool isVerified READ isVerified CONSTANT)
    Q_PROPERTY(QStringList findings READ findings CONSTANT)

public:
    //! From best to worst; a result holds the worst status of its findings.
    enum Status {
        Verified,
        NotTrusted,
        Unsigned,
        Altered,
        Malformed,
    };
    Q_ENUM(Status)

    //! The certificate that signed the manifest, and how it relates to pass.json.
    struct Signer
    {
        QString passTypeIdentifier; //!< The certificate's user ID (UID).
        QString teamIdentifier; //!< The certificate's organizational unit (OU).
        QString organization; //!< The certificate's organization (O).
        QString commonName; //!< The certificate's common name (CN).
        QDateTime validFrom; //!< Start of the certificate's validity, in UTC.
        QDateTime validUntil; //!< End of the certificate's validity, in UTC.
        QDateTime signingTime; //!< When the signature says it was made; invalid when it does not say.
        bool passTypeIdentifierMatches = false; //!< The UID equals pass.json's passTypeIdentifier.
        bool teamIdentifierMatches = false; //!< The OU equals pass.json's teamIdentifier.
    };

    Verification();
    Verification(const Verification &other);
    Verification(Verification &&other) noexcept;
    Verification &operator=(const Verification &other);
    Verification &operator=(Verification &&other) noexcept;
    ~Verification();

    static Verification verify(const QByteArray &package, const QList<QByteArray> &trustAnchors);
    static Verification verify(const Pass &pass, const QList<QByteArray> &trustAnchors);

    Status status() const;
    bool isVerified() const;
    QStringList findings() const;
    bool hasSigner() const;
    Signer signer() const;

private:
    explicit Verification(std::shared_ptr<const VerificationPrivate> &&dd);
    std::shared_ptr<const VerificationPrivate> d;
};

}
