// SPDX-License-Identifier: MIT
#include "verification.h"
#include "folio_p.h"
#include "openssl_p.h"
#include "pass.h"
#include "pass_p.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <openssl/crypto.h>
#include <openssl/objects.h>
#include <openssl/pem.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

// Bounds on the work one package can cause. Real packages stay far below them: a manifest of a
// few kilobytes, a signature of a few certificates, a few dozen files of a few megabytes.
constexpr qint64 MaximumManifestSize = qint64(1024) * 1024;
constexpr qint64 MaximumSignatureSize = qint64(256) * 1024;
constexpr qsizetype MaximumEntries = 4096;
constexpr qint64 MaximumContentSize = qint64(256) * 1024 * 1024;
constexpr int MaximumCertificates = 16;
constexpr int MaximumChainDepth = 8;
constexpr qsizetype MaximumChainFindings = 8;

const QString manifestName = u"manifest.json"_s;
const QString signatureName = u"signature"_s;

QString formatTime(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : u"an unknown time"_s;
}

// QJsonDocument keeps only the last of repeated names, silently; a manifest that gives one file
// two digests is broken, so the names are counted in the text itself. Only ever called on text
// that parsed as a JSON object, so the scan need not validate anything.
QStringList repeatedNames(const QByteArray &json)
{
    const qsizetype size = json.size();
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (i < size && (json[i] == ' ' || json[i] == '\t' || json[i] == '\n' || json[i] == '\r'))
            ++i;
    };
    // Starts on the opening quote; ends after the closing one.
    const auto skipString = [&] {
        for (++i; i < size; ++i) {
            if (json[i] == '\\')
                ++i;
            else if (json[i] == '"')
                return ++i <= size;
        }
        return false;
    };

    QStringList repeated;
    skipSpace();
    if (i >= size || json[i] != '{')
        return repeated;
    ++i;
    QSet<QString> seen;
    for (;;) {
        skipSpace();
        if (i >= size || json[i] != '"')
            return repeated;
        const qsizetype start = i;
        if (!skipString())
            return repeated;
        const QByteArray quoted = '[' + json.mid(start, i - start) + ']';
        const QString name = QJsonDocument::fromJson(quoted).array().at(0).toString();
        if (seen.contains(name)) {
            if (!repeated.contains(name))
                repeated.append(name);
        } else {
            seen.insert(name);
        }
        skipSpace();
        if (i >= size || json[i] != ':')
            return repeated;
        ++i;
        int depth = 0;
        while (i < size) {
            const char c = json[i];
            if (c == '"') {
                if (!skipString())
                    return repeated;
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    break;
                --depth;
            } else if (c == ',' && depth == 0) {
                break;
            }
            ++i;
        }
        if (i >= size || json[i] != ',')
            return repeated;
        ++i;
    }
}

// Manifest names are archive paths relative to the package's root; anything that climbs out of
// it or starts at the file system's root is no name a package can hold.
bool isSafeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/'))
        return false;
    const QStringList parts = name.split(u'/');
    return !parts.contains(u".."_s);
}

bool isHex(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

QString nameEntry(const X509_NAME *name, int nid)
{
    const int index = name ? X509_NAME_get_index_by_NID(name, nid, -1) : -1;
    if (index < 0)
        return {};
    const ASN1_STRING *data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char *utf8 = nullptr;
    const int length = data ? ASN1_STRING_to_UTF8(&utf8, data) : -1;
    if (length < 0)
        return {};
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(utf8), length);
    OPENSSL_free(utf8);
    return text;
}

// How a certificate is named in findings: its common name, else its whole subject.
QString certificateName(X509 *certificate)
{
    const X509_NAME *subject = certificate ? X509_get_subject_name(certificate) : nullptr;
    QString commonName = nameEntry(subject, NID_commonName);
    if (!commonName.isEmpty() || !subject)
        return commonName;
    char buffer[256];
    return QString::fromUtf8(X509_NAME_oneline(subject, buffer, sizeof buffer));
}

QDateTime signingTime(CMS_SignerInfo *info)
{
    const int index = CMS_signed_get_attr_by_NID(info, NID_pkcs9_signingTime, -1);
    X509_ATTRIBUTE *attribute = index >= 0 ? CMS_signed_get_attr(info, index) : nullptr;
    ASN1_TYPE *value = attribute ? X509_ATTRIBUTE_get0_type(attribute, 0) : nullptr;
    if (!value || (value->type != V_ASN1_UTCTIME && value->type != V_ASN1_GENERALIZEDTIME))
        return {};
    return OpenSsl::toDateTime(value->value.utctime);
}

// Reads PEM (one or several certificates) or DER; false when nothing in \a data is a certificate.
bool readCertificates(const QByteArray &data, std::vector<OpenSsl::Certificate> &certificates)
{
    if (data.contains("-----BEGIN")) {
        const OpenSsl::Bio bio = OpenSsl::memoryBio(data);
        bool any = false;
        while (X509 *certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
            certificates.emplace_back(certificate);
            any = true;
        }
        ERR_clear_error(); // the end of the text reads as an error
        return any;
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    X509 *certificate = d2i_X509(nullptr, &bytes, long(data.size()));
    ERR_clear_error();
    if (!certificate)
        return false;
    certificates.emplace_back(certificate);
    return true;
}

struct ChainError
{
    int error;
    OpenSsl::Certificate certificate;
};

// Lets the chain check go on past a certificate outside its validity, so that expiry is reported
// on its own and a chain that is both expired and untrusted says both.
int collectChainError(int ok, X509_STORE_CTX *context)
{
    if (ok)
        return ok;
    const int error = X509_STORE_CTX_get_error(context);
    auto *errors = static_cast<std::vector<ChainError> *>(X509_STORE_CTX_get_app_data(context));
    if (errors && qsizetype(errors->size()) < MaximumChainFindings) {
        X509 *certificate = X509_STORE_CTX_get_current_cert(context);
        if (certificate)
            X509_up_ref(certificate);
        errors->push_back({error, OpenSsl::Certificate(certificate)});
    }
    return error == X509_V_ERR_CERT_HAS_EXPIRED || error == X509_V_ERR_CERT_NOT_YET_VALID ? 1 : 0;
}

struct PassIdentifiers
{
    QString passTypeIdentifier;
    QString teamIdentifier;
};

}

class VerificationPrivate
{
public:
    Verification::Status status = Verification::Malformed;
    QStringList findings;
    bool hasSigner = false;
    Verification::Signer signer;
};

namespace {

// Collects the findings of one package; every check adds what it finds and the worst status wins.
class Verifier
{
public:
    explicit Verifier(const QList<QByteArray> &trustAnchors)
        : m_trustAnchors(trustAnchors)
    {
        m_result->status = Verification::Verified;
    }

    void add(Verification::Status status, const QString &subject, const QString &finding)
    {
        m_result->status = std::max(m_result->status, status);
        m_result->findings.append(subject + ": "_L1 + finding);
    }

    void checkPackage(const FolioDirectory *root, const std::optional<PassIdentifiers> &identifiers);

    std::shared_ptr<VerificationPrivate> result() { return std::move(m_result); }

private:
    std::optional<QByteArray> readFile(const FolioFile *file, const QString &path, qint64 limit);
    void checkFiles(const FolioDirectory *root, const QJsonObject &manifest, const QByteArray &manifestText);
    void checkSignature(const QByteArray &manifest, const QByteArray &signature,
                        const std::optional<PassIdentifiers> &identifiers);
    void checkIdentifiers(const PassIdentifiers &identifiers);
    void checkChain(X509 *signer, STACK_OF(X509) * intermediates);

    const QList<QByteArray> &m_trustAnchors;
    std::shared_ptr<VerificationPrivate> m_result = std::make_shared<VerificationPrivate>();
    qint64 m_contentRead = 0;
};

// Nothing, and a finding, when the file cannot be read or is larger than \a limit.
std::optional<QByteArray> Verifier::readFile(const FolioFile *file, const QString &path, qint64 limit)
{
    const std::unique_ptr<QIODevice> device = file->createDevice();
    if (!device) {
        add(Verification::Altered, path, u"cannot be read: its compressed data or checksum is broken"_s);
        return std::nullopt;
    }
    if (device->size() > limit) {
        add(Verification::Malformed, path, u"is larger than the %1 bytes allowed"_s.arg(limit));
        return std::nullopt;
    }
    return device->readAll();
}

void Verifier::checkPackage(const FolioDirectory *root, const std::optional<PassIdentifiers> &identifiers)
{
    const FolioFile *manifestFile = root->file(manifestName);
    if (!manifestFile) {
        add(Verification::Malformed, manifestName, u"missing; nothing can be checked without it"_s);
        return;
    }
    const std::optional<QByteArray> manifest = readFile(manifestFile, manifestName, MaximumManifestSize);
    if (!manifest)
        return;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*manifest, &error);
    if (error.error != QJsonParseError::NoError)
        add(Verification::Malformed, manifestName,
            u"not valid JSON: %1 at byte %2"_s.arg(error.errorString()).arg(error.offset));
    else if (!document.isObject())
        add(Verification::Malformed, manifestName, u"not a JSON object"_s);
    else
        checkFiles(root, document.object(), *manifest);

    const FolioFile *signatureFile = root->file(signatureName);
    if (!signatureFile) {
        add(Verification::Unsigned, signatureName, u"missing; the package is not signed"_s);
        return;
    }
    if (const std::optional<QByteArray> signature = readFile(signatureFile, signatureName, MaximumSignatureSize))
        checkSignature(*manifest, *signature, identifiers);
}

// Folders need no entry, and the manifest and its signature cannot list themselves.
void Verifier::checkFiles(const FolioDirectory *root, const QJsonObject &manifest, const QByteArray &manifestText)
{
    if (manifest.size() > MaximumEntries) {
        add(Verification::Malformed, manifestName, u"lists more than %1 files"_s.arg(MaximumEntries));
        return;
    }
    const QStringList repeated = repeatedNames(manifestText);
    for (const QString &name : repeated)
        add(Verification::Malformed, manifestName, u"lists \"%1\" more than once"_s.arg(name));

    // Every file of the archive, with its path; an explicit stack, since paths can nest deeply.
    std::vector<std::pair<QString, const FolioFile *>> files;
    std::vector<std::pair<QString, const FolioDirectory *>> folders{
        {QString(), root}
    };
    qsizetype visited = 0;
    while (!folders.empty()) {
        const auto [prefix, folder] = folders.back();
        folders.pop_back();
        const QStringList names = folder->entries();
        for (const QString &name : names) {
            if (++visited > MaximumEntries) {
                add(Verification::Malformed, u"package"_s, u"holds more than %1 entries"_s.arg(MaximumEntries));
                return;
            }
            const FolioEntry *entry = folder->entry(name);
            const QString path = prefix + name;
            if (entry->isDirectory())
                folders.emplace_back(path + u'/', static_cast<const FolioDirectory *>(entry));
            else if (!prefix.isEmpty() || (name != manifestName && name != signatureName))
                files.emplace_back(path, static_cast<const FolioFile *>(entry));
        }
    }
    const auto byPath = [](const auto &entry, const QString &path) { return entry.first < path; };
    std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    QSet<QString> listed;
    for (auto it = manifest.constBegin(); it != manifest.constEnd(); ++it) {
        const QString &name = it.key();
        listed.insert(name);
        if (!isSafeName(name)) {
            add(Verification::Malformed, manifestName, u"lists \"%1\", which is no path inside a package"_s.arg(name));
            continue;
        }
        const auto file = std::lower_bound(files.cbegin(), files.cend(), name, byPath);
        if (file == files.cend() || file->first != name) {
            add(Verification::Altered, name, u"listed in manifest.json but missing from the package"_s);
            continue;
        }
        if (!it.value().isString()) {
            add(Verification::Malformed, name, u"its entry in manifest.json is not a text"_s);
            continue;
        }
        const QString digest = it.value().toString();
        const EVP_MD *algorithm = digest.size() == 40 ? EVP_sha1() : digest.size() == 64 ? EVP_sha256() : nullptr;
        if (!algorithm || !isHex(digest)) {
            add(Verification::Malformed, name,
                u"its digest in manifest.json is not 40 (SHA-1) or 64 (SHA-256) hexadecimal digits"_s);
            continue;
        }
        if (m_contentRead > MaximumContentSize) {
            add(Verification::Malformed, name,
                u"not checked: the package's files exceed %1 bytes"_s.arg(MaximumContentSize));
            continue;
        }
        const std::optional<QByteArray> content = readFile(file->second, name, FolioMaximumEntrySize);
        if (!content)
            continue;
        m_contentRead += content->size();
        unsigned char actual[EVP_MAX_MD_SIZE];
        unsigned int actualSize = 0;
        if (!EVP_Digest(content->constData(), size_t(content->size()), actual, &actualSize, algorithm, nullptr)) {
            add(Verification::Malformed, name, u"cannot compute its digest: %1"_s.arg(OpenSsl::takeErrorText()));
            continue;
        }
        // Decoding hex accepts either case; the comparison takes the same time wherever a byte differs.
        const QByteArray expected = QByteArray::fromHex(digest.toLatin1());
        if (qsizetype(actualSize) != expected.size() || CRYPTO_memcmp(actual, expected.constData(), actualSize) != 0) {
            add(Verification::Altered, name,
                u"content does not match its %1 digest in manifest.json"_s.arg(algorithm == EVP_sha1() ? u"SHA-1"_s
                                                                                                       : u"SHA-256"_s));
        }
    }
    for (const auto &file : files) {
        if (!listed.contains(file.first))
            add(Verification::Altered, file.first, u"in the package but not listed in manifest.json"_s);
    }
}

void Verifier::checkSignature(const QByteArray &manifest, const QByteArray &signature,
                              const std::optional<PassIdentifiers> &identifiers)
{
    ERR_clear_error();
    const OpenSsl::Bio input = OpenSsl::memoryBio(signature);
    const OpenSsl::Cms cms(input ? d2i_CMS_bio(input.get(), nullptr) : nullptr);
    if (!cms) {
        add(Verification::Malformed, signatureName, u"not CMS signed data (%1)"_s.arg(OpenSsl::takeErrorText()));
        return;
    }
    if (OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) {
        add(Verification::Malformed, signatureName, u"CMS data of another type than signed data"_s);
        return;
    }
    if (CMS_is_detached(cms.get()) != 1) {
        add(Verification::Malformed, signatureName, u"holds content of its own instead of signing manifest.json"_s);
        return;
    }
    STACK_OF(CMS_SignerInfo) *signerInfos = CMS_get0_SignerInfos(cms.get());
    const int signerCount = signerInfos ? sk_CMS_SignerInfo_num(signerInfos) : 0;
    if (signerCount != 1) {
        add(Verification::Malformed, signatureName, u"holds %1 signers instead of one"_s.arg(signerCount));
        return;
    }
    const OpenSsl::CertificateStack certificates(CMS_get1_certs(cms.get()));
    const int certificateCount = certificates ? sk_X509_num(certificates.get()) : 0;
    if (certificateCount > MaximumCertificates) {
        add(Verification::Malformed, signatureName,
            u"holds %1 certificates, more than the %2 allowed"_s.arg(certificateCount).arg(MaximumCertificates));
        return;
    }
    CMS_SignerInfo *info = sk_CMS_SignerInfo_value(signerInfos, 0);
    X509 *signer = nullptr;
    for (int i = 0; i < certificateCount && !signer; ++i) {
        X509 *certificate = sk_X509_value(certificates.get(), i);
        if (CMS_SignerInfo_cert_cmp(info, certificate) == 0)
            signer = certificate;
    }
    if (!signer) {
        ERR_clear_error();
        add(Verification::NotTrusted, signatureName, u"does not hold the certificate of its signer"_s);
        return;
    }

    Verification::Signer &details = m_result->signer;
    const X509_NAME *subject = X509_get_subject_name(signer);
    details.passTypeIdentifier = nameEntry(subject, NID_userId);
    details.teamIdentifier = nameEntry(subject, NID_organizationalUnitName);
    details.organization = nameEntry(subject, NID_organizationName);
    details.commonName = nameEntry(subject, NID_commonName);
    details.validFrom = OpenSsl::toDateTime(X509_get0_notBefore(signer));
    details.validUntil = OpenSsl::toDateTime(X509_get0_notAfter(signer));
    details.signingTime = signingTime(info);
    m_result->hasSigner = true;

    // The chain is checked below against the caller's anchors, at the signing time.
    const OpenSsl::Bio content = OpenSsl::memoryBio(manifest);
    if (CMS_verify(cms.get(), certificates.get(), nullptr, content.get(), nullptr,
                   CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY)
        != 1) {
        add(Verification::Altered, signatureName,
            u"does not match the bytes of manifest.json (%1)"_s.arg(OpenSsl::takeErrorText()));
    }
    ERR_clear_error();

    if (identifiers)
        checkIdentifiers(*identifiers);
    checkChain(signer, certificates.get());
}

void Verifier::checkIdentifiers(const PassIdentifiers &identifiers)
{
    Verification::Signer &signer = m_result->signer;
    signer.passTypeIdentifierMatches
        = !signer.passTypeIdentifier.isEmpty() && signer.passTypeIdentifier == identifiers.passTypeIdentifier;
    signer.teamIdentifierMatches
        = !signer.teamIdentifier.isEmpty() && signer.teamIdentifier == identifiers.teamIdentifier;
    if (signer.passTypeIdentifier.isEmpty()) {
        add(Verification::NotTrusted, signatureName, u"the signer's certificate names no pass type identifier (UID)"_s);
    } else if (!signer.passTypeIdentifierMatches) {
        add(Verification::NotTrusted, signatureName,
            u"the signer's pass type identifier \"%1\" differs from pass.json's \"%2\""_s.arg(
                signer.passTypeIdentifier, identifiers.passTypeIdentifier));
    }
    if (signer.teamIdentifier.isEmpty()) {
        add(Verification::NotTrusted, signatureName, u"the signer's certificate names no team identifier (OU)"_s);
    } else if (!signer.teamIdentifierMatches) {
        add(Verification::NotTrusted, signatureName,
            u"the signer's team identifier \"%1\" differs from pass.json's \"%2\""_s.arg(signer.teamIdentifier,
                                                                                         identifiers.teamIdentifier));
    }
}

void Verifier::checkChain(X509 *signer, STACK_OF(X509) * intermediates)
{
    if (m_trustAnchors.isEmpty()) {
        add(Verification::NotTrusted, signatureName, u"no trust anchors were given, so the signer cannot be trusted"_s);
        return;
    }
    const OpenSsl::Store store(X509_STORE_new());
    const OpenSsl::StoreContext context(X509_STORE_CTX_new());
    if (!store || !context) {
        add(Verification::NotTrusted, signatureName, u"cannot check the chain: %1"_s.arg(OpenSsl::takeErrorText()));
        return;
    }
    std::vector<OpenSsl::Certificate> anchors;
    for (qsizetype i = 0; i < m_trustAnchors.size(); ++i) {
        if (!readCertificates(m_trustAnchors.at(i), anchors))
            add(Verification::NotTrusted, u"trust anchor %1"_s.arg(i + 1), u"not a PEM or DER certificate"_s);
    }
    for (const OpenSsl::Certificate &anchor : anchors)
        X509_STORE_add_cert(store.get(), anchor.get());
    ERR_clear_error(); // adding a certificate twice is not worth a finding

    if (X509_STORE_CTX_init(context.get(), store.get(), signer, intermediates) != 1) {
        add(Verification::NotTrusted, signatureName, u"cannot check the chain: %1"_s.arg(OpenSsl::takeErrorText()));
        return;
    }
    // Anchors may be intermediates that an application pins, not only self-signed roots.
    X509_VERIFY_PARAM *parameters = X509_STORE_CTX_get0_param(context.get());
    X509_VERIFY_PARAM_set_flags(parameters, X509_V_FLAG_PARTIAL_CHAIN);
    X509_VERIFY_PARAM_set_depth(parameters, MaximumChainDepth);
    const QDateTime signedAt = m_result->signer.signingTime;
    if (signedAt.isValid())
        X509_VERIFY_PARAM_set_time(parameters, time_t(signedAt.toSecsSinceEpoch()));
    const QDateTime checkedAt = signedAt.isValid() ? signedAt : QDateTime::currentDateTimeUtc();
    const QString when = signedAt.isValid() ? u"at the signing time %1"_s.arg(formatTime(checkedAt))
                                            : u"at the time of verification %1"_s.arg(formatTime(checkedAt));

    std::vector<ChainError> errors;
    X509_STORE_CTX_set_app_data(context.get(), &errors);
    X509_STORE_CTX_set_verify_cb(context.get(), collectChainError);
    const int verified = X509_verify_cert(context.get());
    if (verified != 1 && errors.empty())
        errors.push_back({X509_STORE_CTX_get_error(context.get()), nullptr});
    ERR_clear_error();

    for (const ChainError &error : errors) {
        X509 *certificate = error.certificate.get();
        const QString subject
            = certificate ? u"certificate \"%1\""_s.arg(certificateName(certificate)) : u"certificate chain"_s;
        if (error.error == X509_V_ERR_CERT_HAS_EXPIRED) {
            add(Verification::NotTrusted, subject,
                u"expired on %1, before it was checked %2"_s.arg(
                    formatTime(OpenSsl::toDateTime(X509_get0_notAfter(certificate))), when));
        } else if (error.error == X509_V_ERR_CERT_NOT_YET_VALID) {
            add(Verification::NotTrusted, subject,
                u"valid only from %1, after it was checked %2"_s.arg(
                    formatTime(OpenSsl::toDateTime(X509_get0_notBefore(certificate))), when));
        } else {
            add(Verification::NotTrusted, subject,
                u"not trusted: %1"_s.arg(QString::fromUtf8(X509_verify_cert_error_string(error.error))));
        }
    }
}

}

/*!
    \class Ticova::Verification
    \brief Tells whether a pass package is intact and signed by an issuer that the caller trusts.

    A package lists a digest of each of its files in \c manifest.json and carries a detached CMS
    signature of that manifest in \c signature, made with the issuer's pass type certificate.
    Verification checks every file against the manifest, the signature against the manifest's
    bytes, the signer's certificate chain against trust anchors that the caller supplies, and the
    signer's pass type and team identifiers against \c pass.json. It reports a status, one finding
    per problem and, when the signature names one, the signer.

    Loading a pass never verifies it; an application asks for verification when it wants it:

    \snippet snippets/verification.cpp verify

    Trust anchors are DER or PEM certificates. An anchor need not be a self-signed root: an
    application may pin the issuer's intermediate certificate instead. Certificates are checked at
    the signing time when the signature holds one, otherwise at the time of verification.

    Verification is a value: copies share their data, which never changes. The guide page
    \ref verification describes the rules.

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `findings` | QStringList | findings() |
    | `isVerified` | bool | isVerified() |
    | `status` | Status | status() |
    | `statusText` | QString | statusText() |
    | `hasSigner` | bool | hasSigner() |
    | `signer` | Ticova::VerificationSigner | signer() |

    In QML the card module names the types `verification` and `verificationSigner`: a
    Verification that the application hands to QML reads `statusText`, `findings` and
    `signer.organization` like any value type.
*/

/*!
    \typedef Ticova::Verification::Signer
    The signer of a manifest, a Ticova::VerificationSigner; the name code written before the signer
    became a value type of its own uses.
*/

/*!
    \enum Verification::Status
    The outcome of a verification, from best to worst. A result carries the worst status among
    its findings.

    \var Ticova::Verification::Verified
    Every file matches the manifest, the signature matches the manifest, the signer's chain
    reaches a trust anchor and its identifiers equal those of \c pass.json.
    \var Ticova::Verification::NotTrusted
    Signed and intact, but the signer cannot be trusted: no anchors were given, the chain does not
    reach one, a certificate was not valid at the time checked, or the identifiers differ.
    \var Ticova::Verification::Unsigned
    The package has no \c signature.
    \var Ticova::Verification::Altered
    A file does not match its digest, is present but not listed, or is listed but absent, or the
    signature does not match the manifest's bytes.
    \var Ticova::Verification::Malformed
    The package has no readable \c manifest.json, the manifest is not an object of valid entries,
    the signature is not CMS signed data, or the data is no pass package at all.
*/

/*!
    Creates an empty result: Malformed, without findings and without a signer. Useful only as a
    placeholder; real results come from verify().
*/
Verification::Verification() = default;

/*!
    Copies \a other; the copies share their data.
*/
Verification::Verification(const Verification &other) = default;

/*!
    Moves \a other into a new result; \a other becomes an empty result.
*/
Verification::Verification(Verification &&other) noexcept = default;

/*!
    Makes this result a copy of \a other.
*/
Verification &Verification::operator=(const Verification &other) = default;

/*!
    Moves \a other into this result; \a other becomes an empty result.
*/
Verification &Verification::operator=(Verification &&other) noexcept = default;

/*!
    Destroys the result.
*/
Verification::~Verification() = default;

Verification::Verification(std::shared_ptr<const VerificationPrivate> &&dd)
    : d(std::move(dd))
{
}

/*!
    Verifies the pass package held in \a package against \a trustAnchors, a list of DER or PEM
    certificates (one PEM text may hold several).

    The package is loaded as by Pass::fromData(), so loading's warnings may appear in the log.
    Data that does not load as a pass is Malformed; its manifest and signature are checked all the
    same when it is a ZIP archive, but without \c pass.json's identifiers.
*/
Verification Verification::verify(const QByteArray &package, const QList<QByteArray> &trustAnchors)
{
    if (const std::unique_ptr<Pass> pass{Pass::fromData(package)})
        return verify(*pass, trustAnchors);

    Verifier verifier(trustAnchors);
    verifier.add(Malformed, u"package"_s, u"does not load as a pass"_s);
    QBuffer buffer;
    buffer.setData(package);
    buffer.open(QIODevice::ReadOnly);
    FolioZip archive(&buffer);
    if (archive.open(QIODevice::ReadOnly))
        verifier.checkPackage(archive.directory(), std::nullopt);
    else
        verifier.add(Malformed, u"package"_s, u"not a ZIP archive: %1"_s.arg(archive.errorString()));
    return Verification(verifier.result());
}

/*!
    Verifies the package from which \a pass was loaded against \a trustAnchors, a list of DER or
    PEM certificates, reading the files from the pass's own archive.

    A pass that was not loaded from a package has nothing to verify and gives Malformed.
*/
Verification Verification::verify(const Pass &pass, const QList<QByteArray> &trustAnchors)
{
    Verifier verifier(trustAnchors);
    const PassPrivate *passPrivate = PassPrivate::get(&pass);
    if (!passPrivate->archive || !passPrivate->archive->directory()) {
        verifier.add(Malformed, u"package"_s, u"the pass was not loaded from a package"_s);
        return Verification(verifier.result());
    }
    const PassIdentifiers identifiers{pass.passTypeIdentifier(), pass.rawValue("teamIdentifier"_L1).toString()};
    verifier.checkPackage(passPrivate->archive->directory(), identifiers);
    return Verification(verifier.result());
}

/*!
    The outcome: the worst status among the findings, or Verified when there are none.
*/
Verification::Status Verification::status() const
{
    return d ? d->status : Malformed;
}

/*!
    Returns status() in words for people, translated in the context "Ticova::Verification":
    "Verified", "Not trusted", "Unsigned", "Altered" or "Malformed". A program that decides on the
    result reads status(), never this text.
*/
QString Verification::statusText() const
{
    static constexpr const char *texts[] = {
        QT_TRANSLATE_NOOP("Ticova::Verification", "Verified"),
        QT_TRANSLATE_NOOP("Ticova::Verification", "Not trusted"),
        QT_TRANSLATE_NOOP("Ticova::Verification", "Unsigned"),
        QT_TRANSLATE_NOOP("Ticova::Verification", "Altered"),
        QT_TRANSLATE_NOOP("Ticova::Verification", "Malformed"),
    };
    return QCoreApplication::translate("Ticova::Verification", texts[status()]);
}

/*!
    Whether status() is Verified.
*/
bool Verification::isVerified() const
{
    return status() == Verified;
}

/*!
    One readable line per problem found, each starting with the file or the check concerned,
    such as "logo.png: content does not match its SHA-1 digest in manifest.json". Empty when the
    package verified.
*/
QStringList Verification::findings() const
{
    return d ? d->findings : QStringList();
}

/*!
    Whether the signature was readable and held its signer's certificate, so that signer()
    describes it.
*/
bool Verification::hasSigner() const
{
    return d && d->hasSigner;
}

/*!
    The signer of the manifest; all empty when hasSigner() is false.
*/
Verification::Signer Verification::signer() const
{
    return d ? d->signer : Signer();
}

}
