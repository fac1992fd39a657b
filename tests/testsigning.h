// SPDX-License-Identifier: MIT
#pragma once

// Throw-away certificates and signatures for signing tests: keys are made when a test runs and
// never leave it.

#include "testzip.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <optional>
#include <utility>

//! A key and the certificate that names it.
struct TestIdentity
{
    std::shared_ptr<EVP_PKEY> key;
    std::shared_ptr<X509> certificate;

    QByteArray der() const
    {
        unsigned char *out = nullptr;
        const int length = i2d_X509(certificate.get(), &out);
        QByteArray bytes(reinterpret_cast<const char *>(out), length);
        OPENSSL_free(out);
        return bytes;
    }
    QByteArray pem() const
    {
        BIO *bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, certificate.get());
        char *data = nullptr;
        const long length = BIO_get_mem_data(bio, &data);
        QByteArray bytes(data, int(length));
        BIO_free(bio);
        return bytes;
    }
    QByteArray keyPem() const
    {
        BIO *bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        char *data = nullptr;
        const long length = BIO_get_mem_data(bio, &data);
        QByteArray bytes(data, int(length));
        BIO_free(bio);
        return bytes;
    }
};

struct TestSubject
{
    QString commonName;
    QString userId; //!< the pass type identifier of pass certificates
    QString organizationalUnit; //!< the team identifier of pass certificates
    QString organization;
};

//! Issues a certificate for \a key, or a fresh one; self-signed when \a issuer is null. A server's
//! certificate names its addresses in \a subjectAltName, such as "IP:127.0.0.1".
inline TestIdentity issueIdentity(const TestSubject &subject, const TestIdentity *issuer, bool isAuthority,
                                  const QDateTime &notBefore, const QDateTime &notAfter,
                                  std::shared_ptr<EVP_PKEY> key = {}, const char *subjectAltName = nullptr)
{
    static long serial = 1;
    TestIdentity identity;
    identity.key = key ? std::move(key) : std::shared_ptr<EVP_PKEY>(EVP_EC_gen("P-256"), EVP_PKEY_free);
    identity.certificate.reset(X509_new(), X509_free);
    X509 *certificate = identity.certificate.get();
    X509_set_version(certificate, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial++);
    ASN1_TIME_set(X509_getm_notBefore(certificate), time_t(notBefore.toSecsSinceEpoch()));
    ASN1_TIME_set(X509_getm_notAfter(certificate), time_t(notAfter.toSecsSinceEpoch()));
    X509_set_pubkey(certificate, identity.key.get());

    X509_NAME *name = X509_get_subject_name(certificate);
    const auto addEntry = [name](int nid, const QString &value) {
        if (value.isEmpty())
            return;
        const QByteArray utf8 = value.toUtf8();
        X509_NAME_add_entry_by_NID(name, nid, MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(utf8.constData()),
                                   int(utf8.size()), -1, 0);
    };
    addEntry(NID_userId, subject.userId);
    addEntry(NID_commonName, subject.commonName);
    addEntry(NID_organizationalUnitName, subject.organizationalUnit);
    addEntry(NID_organizationName, subject.organization);

    const TestIdentity &signer = issuer ? *issuer : identity;
    X509_set_issuer_name(certificate, X509_get_subject_name(signer.certificate.get()));
    X509V3_CTX context;
    X509V3_set_ctx(&context, signer.certificate.get(), certificate, nullptr, nullptr, 0);
    const auto addExtension = [&](int nid, const char *value) {
        X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    };
    addExtension(NID_basic_constraints, isAuthority ? "critical,CA:TRUE" : "critical,CA:FALSE");
    addExtension(NID_key_usage, isAuthority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
    if (subjectAltName)
        addExtension(NID_subject_alt_name, subjectAltName);
    X509_sign(certificate, signer.key.get(), EVP_sha256());
    return identity;
}

//! A detached CMS signature of \a content in DER, holding \a chain besides the signer's certificate;
//! with no \a signingTime it holds no signed attributes at all.
inline QByteArray signDetached(const QByteArray &content, const TestIdentity &signer, const QList<TestIdentity> &chain,
                               const std::optional<QDateTime> &signingTime)
{
    const int flags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL | (signingTime ? 0 : CMS_NOATTR);
    STACK_OF(X509) *certificates = sk_X509_new_null();
    for (const TestIdentity &identity : chain)
        sk_X509_push(certificates, identity.certificate.get());
    CMS_ContentInfo *cms = CMS_sign(nullptr, nullptr, certificates, nullptr, flags);
    sk_X509_free(certificates);
    CMS_SignerInfo *info = CMS_add1_signer(cms, signer.certificate.get(), signer.key.get(), EVP_sha256(), flags);
    if (signingTime) {
        ASN1_TIME *time = ASN1_TIME_set(nullptr, time_t(signingTime->toSecsSinceEpoch()));
        CMS_signed_add1_attr_by_NID(info, NID_pkcs9_signingTime, time->type, time, -1);
        ASN1_TIME_free(time);
    }
    BIO *input = BIO_new_mem_buf(content.constData(), int(content.size()));
    CMS_final(cms, input, nullptr, flags);
    BIO_free(input);

    unsigned char *out = nullptr;
    const int length = i2d_CMS_ContentInfo(cms, &out);
    QByteArray bytes(reinterpret_cast<const char *>(out), length);
    OPENSSL_free(out);
    CMS_ContentInfo_free(cms);
    return bytes;
}

//! A package's files besides its manifest and signature, and those two; a null manifest or
//! signature leaves the file out.
struct TestPackage
{
    QList<std::pair<QString, QByteArray>> files;
    QByteArray manifest;
    QByteArray signature;

    //! A manifest of \a files, with digests of \a algorithm in lower-case hex.
    static QByteArray manifestOf(const QList<std::pair<QString, QByteArray>> &files,
                                 QCryptographicHash::Algorithm algorithm = QCryptographicHash::Sha1)
    {
        QJsonObject manifest;
        for (const auto &[name, content] : files)
            manifest.insert(name, QString::fromLatin1(QCryptographicHash::hash(content, algorithm).toHex()));
        return QJsonDocument(manifest).toJson(QJsonDocument::Compact);
    }

    QByteArray data() const
    {
        TestZip zip;
        for (const auto &[name, content] : files)
            zip.addFile(name, content);
        if (!manifest.isNull())
            zip.addFile(QStringLiteral("manifest.json"), manifest);
        if (!signature.isNull())
            zip.addFile(QStringLiteral("signature"), signature);
        return zip.data();
    }
};
