// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include <Ticova/changenotice.h>
#include <Ticova/passupdate.h>

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QNetworkAccessManager;
QT_END_NAMESPACE

namespace Ticova {

class PassUpdater;
class Wallet;
class WalletUpdaterPrivate;

//! Brings every pass of a Wallet that has a web service up to date, a few at a time.
class TICOVA_EXPORT WalletUpdater : public QObject
{
    Q_OBJECT

public:
    //! What the update of one pass came to.
    struct Result
    {
        QString passTypeIdentifier;
        QString serialNumber;
        PassUpdate::Status status = PassUpdate::NotUpdatable;
        QString errorString;
        //! What changed, for a pass that was updated.
        QList<ChangeNotice> notices;
    };

    //! Updates the passes of \a wallet, which must stay open while it runs.
    explicit WalletUpdater(Wallet *wallet, QObject *parent = nullptr);
    //! Sends its requests through \a manager, which must outlive the updater.
    WalletUpdater(Wallet *wallet, QNetworkAccessManager *manager, QObject *parent = nullptr);
    ~WalletUpdater() override;

    //! How many passes are asked for at once; 4 by default.
    void setConcurrency(int count);
    int concurrency() const;
    QNetworkAccessManager *networkAccessManager() const;
    //! Milliseconds a whole run may last; 10 minutes by default.
    void setDeadline(int milliseconds);
    int deadline() const;
    //! Called on each PassUpdater before its first use, to set trust anchors, time-outs and the like.
    void setUpdaterSetup(const std::function<void(PassUpdater &)> &setup);

    //! Updates every pass that names a web service, neither archived nor voided.
    void start();
    void abort();
    bool isRunning() const;
    //! How many passes the current or last run asks for.
    int passCount() const;

Q_SIGNALS:
    void passFinished(const Ticova::WalletUpdater::Result &result);
    //! Every pass has been asked for; one result per pass.
    void finished(const QList<Ticova::WalletUpdater::Result> &results);

private:
    std::unique_ptr<WalletUpdaterPrivate> d;
};

}
