// SPDX-License-Identifier: MIT
#pragma once

#include <Ticova/wallet.h>

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

//! Adds passes and bundles to the wallet and says for each pass what became of it, with the
//! changes a new version brings.
class PassImporter : public QObject
{
    Q_OBJECT

public:
    //! One pass of an import.
    struct Result
    {
        Ticova::Wallet::Outcome outcome = Ticova::Wallet::Refused;
        QString passId;
        QString source;
        QString reason;
        //! For a new version: one line per change.
        QStringList changes;
    };

    explicit PassImporter(Ticova::Wallet *wallet, QObject *parent = nullptr);

    QList<Result> importFile(const QString &fileName);
    //! For QML: one map per pass with "outcome", "passId", "source", "reason" and "changes".
    Q_INVOKABLE QVariantList importUrls(const QList<QUrl> &urls);
    static QVariantMap toMap(const Result &result);

private:
    Ticova::Wallet *m_wallet;
};
