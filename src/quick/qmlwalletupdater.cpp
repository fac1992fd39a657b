// SPDX-License-Identifier: MIT
#include "qmlwalletupdater.h"

#include <Ticova/changenotice.h>
#include <Ticova/filegate_p.h>
#include <Ticova/passupdater.h>
#include <Ticova/walletupdater.h>

#include <QMetaEnum>
#include <QQmlEngine>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

QVariantMap resultMap(const Ticova::WalletUpdater::Result &result)
{
    QVariantList notices;
    for (const Ticova::ChangeNotice &notice : result.notices)
        notices.append(QVariant::fromValue(notice));
    return {
        {u"passId"_s,             QString(result.passTypeIdentifier + u'/' + result.serialNumber)                                },
        {u"passTypeIdentifier"_s, result.passTypeIdentifier                                                                      },
        {u"serialNumber"_s,       result.serialNumber                                                                            },
        {u"status"_s,             int(result.status)                                                                             },
        {u"statusName"_s,         QString::fromLatin1(QMetaEnum::fromType<Ticova::PassUpdate::Status>().valueToKey(result.status))},
        {u"updated"_s,            result.status == Ticova::PassUpdate::Updated                                                   },
        {u"errorString"_s,        result.errorString                                                                             },
        {u"notices"_s,            notices                                                                                        },
    };
}

}

/*!
    \qmltype WalletUpdater
    Brings the passes of a wallet up to date from their issuers, as Ticova::WalletUpdater does,
    through the engine's network access manager:

    \code
    WalletModel { id: passes; directory: "/home/me/passes" }
    WalletUpdater { id: updater; wallet: passes.wallet }
    Button { text: updater.running ? "Updating…" : "Update all"; onClicked: updater.start() }
    ProgressBar { value: updater.progress }
    \endcode

    Each entry of \c results is an object with \c passId, \c passTypeIdentifier, \c serialNumber,
    \c status (a PassUpdate.Status value), \c statusName, \c updated, \c errorString and
    \c notices, the list of the pass's change notices (with \c message, \c label, \c oldValue,
    \c newValue, ...).
*/
QmlWalletUpdater::QmlWalletUpdater(QObject *parent)
    : QObject(parent)
{
}

QmlWalletUpdater::~QmlWalletUpdater() = default;

Ticova::Wallet *QmlWalletUpdater::wallet() const
{
    return m_wallet;
}

void QmlWalletUpdater::setWallet(Ticova::Wallet *wallet)
{
    if (m_wallet == wallet)
        return;
    abort();
    dropUpdater();
    m_wallet = wallet;
    Q_EMIT walletChanged();
}

bool QmlWalletUpdater::isRunning() const
{
    return m_updater && m_updater->isRunning();
}

int QmlWalletUpdater::total() const
{
    return m_updater ? m_updater->passCount() : 0;
}

int QmlWalletUpdater::done() const
{
    return int(m_results.size());
}

qreal QmlWalletUpdater::progress() const
{
    return total() > 0 ? qreal(done()) / total() : (isRunning() ? 0 : 1);
}

QVariantList QmlWalletUpdater::results() const
{
    return m_results;
}

bool QmlWalletUpdater::isPlainHttpAllowed() const
{
    return m_plainHttpAllowed;
}

void QmlWalletUpdater::setPlainHttpAllowed(bool allowed)
{
    if (m_plainHttpAllowed == allowed)
        return;
    m_plainHttpAllowed = allowed;
    Q_EMIT settingsChanged();
}

QList<QUrl> QmlWalletUpdater::tlsCaCertificates() const
{
    return m_tlsCaCertificates;
}

void QmlWalletUpdater::setTlsCaCertificates(const QList<QUrl> &files)
{
    if (m_tlsCaCertificates == files)
        return;
    m_tlsCaCertificates = files;
    Q_EMIT settingsChanged();
}

int QmlWalletUpdater::deadline() const
{
    return m_deadline;
}

void QmlWalletUpdater::setDeadline(int milliseconds)
{
    if (m_deadline == milliseconds)
        return;
    m_deadline = milliseconds;
    Q_EMIT settingsChanged();
}

QString QmlWalletUpdater::errorString() const
{
    return m_errorString;
}

bool QmlWalletUpdater::start()
{
    if (isRunning())
        return false;
    m_errorString.clear();
    if (!m_wallet) {
        m_errorString = u"there is no wallet to update"_s;
        Q_EMIT runningChanged();
        return false;
    }
    // The authorities are read at start, so that a file fixed meanwhile counts.
    QList<QSslCertificate> authorities;
    for (const QUrl &url : std::as_const(m_tlsCaCertificates)) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
        QByteArray data;
        const Ticova::FileGate::Check check = Ticova::FileGate::read(path, Ticova::FileGate::MaximumCertificateSize, &data);
        QList<QSslCertificate> found;
        if (check.isAccepted()) {
            found = QSslCertificate::fromData(data, QSsl::Pem);
            if (found.isEmpty())
                found = QSslCertificate::fromData(data, QSsl::Der);
        }
        if (found.isEmpty()) {
            m_errorString = check.isAccepted() ? u'"' + path + u"\" holds no certificate in PEM or DER"_s : check.message(path);
            Q_EMIT runningChanged();
            return false;
        }
        authorities += found;
    }
    // A new updater for each run: its pass updaters take this run's settings.
    dropUpdater();
    QQmlEngine *engine = qmlEngine(this);
    m_updater = std::make_unique<Ticova::WalletUpdater>(m_wallet, engine ? engine->networkAccessManager() : nullptr);
    connect(m_updater.get(), &Ticova::WalletUpdater::passFinished, this,
            [this](const Ticova::WalletUpdater::Result &result) { onPassFinished(resultMap(result)); });
    connect(m_updater.get(), &Ticova::WalletUpdater::finished, this, &QmlWalletUpdater::onFinished);
    const bool plainHttp = m_plainHttpAllowed;
    std::optional<QSslConfiguration> tls;
    if (!authorities.isEmpty()) {
        tls = QSslConfiguration::defaultConfiguration();
        tls->addCaCertificates(authorities);
    }
    m_updater->setUpdaterSetup([plainHttp, tls](Ticova::PassUpdater &updater) {
        updater.setPlainHttpAllowed(plainHttp);
        if (tls)
            updater.setSslConfiguration(*tls);
    });
    m_updater->setDeadline(m_deadline);
    m_results.clear();
    m_starting = true;
    m_updater->start();
    m_starting = false;
    Q_EMIT runningChanged();
    Q_EMIT progressChanged();
    if (!m_updater->isRunning())
        Q_EMIT finished();
    return true;
}

void QmlWalletUpdater::abort()
{
    if (m_updater)
        m_updater->abort();
}

void QmlWalletUpdater::onPassFinished(const QVariantMap &result)
{
    m_results.append(result);
    Q_EMIT progressChanged();
    Q_EMIT passFinished(result);
}

void QmlWalletUpdater::onFinished()
{
    // A run that ends inside start() is reported by start() itself, once the properties hold.
    if (m_starting)
        return;
    Q_EMIT runningChanged();
    Q_EMIT progressChanged();
    Q_EMIT finished();
}

// The updater may be the sender of the signal being handled, as when QML starts again on finished.
void QmlWalletUpdater::dropUpdater()
{
    if (m_updater)
        m_updater.release()->deleteLater();
}
