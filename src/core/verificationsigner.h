// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace Ticova {

//! The certificate that signed a package's manifest, and how it relates to pass.json.
//! Thread safety: a plain value.
struct TICOVA_EXPORT VerificationSigner
{
    Q_GADGET
    Q_PROPERTY(QString passTypeIdentifier MEMBER passTypeIdentifier CONSTANT)
    Q_PROPERTY(QString teamIdentifier MEMBER teamIdentifier CONSTANT)
    Q_PROPERTY(QString organization MEMBER organization CONSTANT)
    Q_PROPERTY(QString commonName MEMBER commonName CONSTANT)
    Q_PROPERTY(QDateTime validFrom MEMBER validFrom CONSTANT)
    Q_PROPERTY(QDateTime validUntil MEMBER validUntil CONSTANT)
    Q_PROPERTY(QDateTime signingTime MEMBER signingTime CONSTANT)
    Q_PROPERTY(bool passTypeIdentifierMatches MEMBER passTypeIdentifierMatches CONSTANT)
    Q_PROPERTY(bool teamIdentifierMatches MEMBER teamIdentifierMatches CONSTANT)

public:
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

}
