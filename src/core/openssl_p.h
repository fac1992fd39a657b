// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <memory>

namespace Ticova::OpenSsl {

//! Frees an OpenSSL object with the library's own function.
template <auto Free> struct Deleter
{
    template <typename T> void operator()(T *object) const noexcept { Free(object); }
};

struct CertificateStackDeleter
{
    void operator()(STACK_OF(X509) * stack) const noexcept { sk_X509_pop_free(stack, X509_free); }
};

using Bio = std::unique_ptr<BIO, Deleter<BIO_free_all>>;
using Cms = std::unique_ptr<CMS_ContentInfo, Deleter<CMS_ContentInfo_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509_free>>;
using CertificateStack = std::unique_ptr<STACK_OF(X509), CertificateStackDeleter>;
using Store = std::unique_ptr<X509_STORE, Deleter<X509_STORE_free>>;
using StoreContext = std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX_free>>;

//! A read-only memory BIO over \a data, which must outlive it.
inline Bio memoryBio(const QByteArray &data)
{
    return Bio(BIO_new_mem_buf(data.constData(), int(data.size())));
}

//! The reason of the most recent error in this thread's queue, which it empties; empty when none.
inline QString takeErrorText()
{
    unsigned long last = 0;
    while (const unsigned long error = ERR_get_error())
        last = error;
    if (!last)
        return {};
    const char *reason = ERR_reason_error_string(last);
    return reason ? QString::fromUtf8(reason) : QStringLiteral("error %1").arg(last, 0, 16);
}

//! \a time as a date-time in UTC; invalid for null or unreadable times.
inline QDateTime toDateTime(const ASN1_TIME *time)
{
    struct tm parts = {};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1)
        return {};
    const QDateTime result(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                           QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
    return result.isValid() ? result : QDateTime();
}

}
