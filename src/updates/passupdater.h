// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include "passupdate.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <memory>

QT_BEGIN_NAMESPACE
class QNetworkAccessManager;
class QSslConfiguration;
QT_END_NAMESPACE

namespace Ticova {

class Pass;
class PassUpdaterPrivate;

//! Asks a pass's issuer for the latest version of the pass, over HTTPS.
class TICOVA_EXPORT PassUpdater : public QObject
{
    Q_OBJECT

public:
    explicit PassUpdater(QObject *parent = nullptr);
    //! Sends its requests through \a manager, which must outlive the updater.
    explicit PassUpdater(QNetworkAccessManager *manager, QObject *parent = nullptr);
    ~PassUpdater() override;

    QNetworkAccessManager *networkAccessManager() const;

    //! Certificates (DER or PEM) that a new version must verify against; none: not verified.
    void setTrustAnchors(const QList<QByteArray> &trustAnchors);
    QList<QByteArray> trustAnchors() const;
    //! Milliseconds without data after which a request fails; 30 000 by default.
    void setTimeout(int milliseconds);
    int timeout() const;
    //! Milliseconds a whole request may last, however slowly data comes; 60 000 by default.
    void setDeadline(int milliseconds);
    int deadline() const;
    //! The largest answer accepted, in bytes; 10 MiB by default.
    void setMaximumSize(qint64 bytes);
    qint64 maximumSize() const;
    //! Whether web services on plain HTTP are asked too; for local servers and tests only.
    void setPlainHttpAllowed(bool allowed);
    bool isPlainHttpAllowed() const;
    //! The TLS settings of every request, such as the certificate authorities to trust.
    void setSslConfiguration(const QSslConfiguration &configuration);
    QSslConfiguration sslConfiguration() const;

    //! Asks for the latest version of \a pass; finished() tells the outcome, always after return.
    void update(const Pass &pass, const QByteArray &lastModified = QByteArray());
    //! Stops every request; none of them reports.
    void abort();

Q_SIGNALS:
    void finished(const Ticova::PassUpdate &update);

private:
    std::unique_ptr<PassUpdaterPrivate> d;
};

}
