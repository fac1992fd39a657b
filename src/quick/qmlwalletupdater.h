// SPDX-License-Identifier: MIT
#pragma once

#include <Ticova/wallet.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <memory>

namespace Ticova {
class WalletUpdater;
}

//! WalletUpdater in QML: brings the passes of a wallet up to date, with progress and results QML reads.
class QmlWalletUpdater : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WalletUpdater)
    Q_PROPERTY(Ticova::Wallet *wallet READ wallet WRITE setWallet NOTIFY walletChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(int total READ total NOTIFY progressChanged)
    Q_PROPERTY(int done READ done NOTIFY progressChanged)
    Q_PROPERTY(qreal progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QVariantList results READ results NOTIFY progressChanged)
    Q_PROPERTY(bool plainHttpAllowed READ isPlainHttpAllowed WRITE setPlainHttpAllowed NOTIFY settingsChanged)
    Q_PROPERTY(QList<QUrl> tlsCaCertificates READ tlsCaCertificates WRITE setTlsCaCertificates NOTIFY settingsChanged)
    Q_PROPERTY(int deadline READ deadline WRITE setDeadline NOTIFY settingsChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY runningChanged)

public:
    explicit QmlWalletUpdater(QObject *parent = nullptr);
    ~QmlWalletUpdater() override;

    Ticova::Wallet *wallet() const;
    void setWallet(Ticova::Wallet *wallet);
    bool isRunning() const;
    int total() const;
    int done() const;
    qreal progress() const;
    QVariantList results() const;
    bool isPlainHttpAllowed() const;
    void setPlainHttpAllowed(bool allowed);
    QList<QUrl> tlsCaCertificates() const;
    void setTlsCaCertificates(const QList<QUrl> &files);
    int deadline() const;
    void setDeadline(int milliseconds);
    QString errorString() const;

    //! Starts a run; false, with errorString(), when there is no wallet or a certificate cannot be read.
    Q_INVOKABLE bool start();
    Q_INVOKABLE void abort();

Q_SIGNALS:
    void walletChanged();
    void runningChanged();
    void progressChanged();
    void settingsChanged();
    //! One pass's result, as an entry of results() holds it.
    void passFinished(const QVariantMap &result);
    void finished();

private:
    void onPassFinished(const QVariantMap &result);
    void onFinished();
    void dropUpdater();

    QPointer<Ticova::Wallet> m_wallet;
    std::unique_ptr<Ticova::WalletUpdater> m_updater;
    QVariantList m_results;
    QList<QUrl> m_tlsCaCertificates;
    QString m_errorString;
    //! Ticova::WalletUpdater's default.
    int m_deadline = 10 * 60 * 1000;
    bool m_plainHttpAllowed = false;
    bool m_starting = false;
};
