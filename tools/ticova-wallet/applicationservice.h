// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

//! The running wallet as the desktop reaches it: org.freedesktop.Application on the session bus,
//! so that file managers, the launcher and a second launch hand it their files.
class ApplicationService : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationService(QObject *parent);

public Q_SLOTS:
    void Activate(const QVariantMap &platformData);
    void Open(const QStringList &uris, const QVariantMap &platformData);
    void ActivateAction(const QString &actionName, const QVariantList &parameter, const QVariantMap &platformData);

Q_SIGNALS:
    void activated();
    void filesOpened(const QStringList &fileNames);
    //! An action of the desktop entry or of a notification, such as "open-pass" with a pass's id.
    void actionActivated(const QString &name, const QVariantList &parameter);
};
