// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

//! Posts notices through the desktop's notification service, each with an action that opens its
//! pass, and tells when the person chose it.
class Notifier : public QObject
{
    Q_OBJECT

public:
    explicit Notifier(QObject *parent = nullptr);

    //! Posts \a summary and \a body about the pass \a passId; the answer arrives later.
    void notify(const QString &passId, const QString &summary, const QString &body);

Q_SIGNALS:
    //! The person chose to see the pass \a passId.
    void passRequested(const QString &passId);
    //! The service refused a notice, or is missing.
    void failed(const QString &error);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QHash<uint, QString> m_passes;
};
