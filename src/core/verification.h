// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include "verificationsigner.h"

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
    Q_PROPERTY(QString statusText READ statusText CONSTANT)
    Q_PROPERTY(bool hasSigner READ hasSigner CONSTANT)
    Q_PROPERTY(Ticova::VerificationSigner signer READ signer CONSTANT)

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
    using Signer = VerificationSigner;

    Verification();
    Verification(const Verification &other);
    Verification(Verification &&other) noexcept;
    Verification &operator=(const Verification &other);
    Verification &operator=(Verification &&other) noexcept;
    ~Verification();

    static Verification verify(const QByteArray &package, const QList<QByteArray> &trustAnchors);
    static Verification verify(const Pass &pass, const QList<QByteArray> &trustAnchors);

    Status status() const;
    //! The status in words for people, translated: "Verified", "Not trusted", ...
    QString statusText() const;
    bool isVerified() const;
    QStringList findings() const;
    bool hasSigner() const;
    Signer signer() const;

private:
    explicit Verification(std::shared_ptr<const VerificationPrivate> &&dd);
    std::shared_ptr<const VerificationPrivate> d;
};

}
