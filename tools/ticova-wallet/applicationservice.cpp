// SPDX-License-Identifier: MIT
#include "applicationservice.h"

#include <QUrl>

// Turns the desktop's calls on the session bus into signals. The slots drop the platform data and
// decide nothing: whoever connects chooses what a call leads to.
ApplicationService::ApplicationService(QObject *parent)
    : QDBusAbstractAdaptor(parent)
{
}

void ApplicationService::Activate(const QVariantMap &)
{
    Q_EMIT activated();
}

void ApplicationService::Open(const QStringList &uris, const QVariantMap &)
{
    QStringList fileNames;
    for (const QString &uri : uris) {
        const QUrl url(uri);
        // Only local files: the wallet never downloads what another program names.
        if (url.isLocalFile())
            fileNames.append(url.toLocalFile());
    }
    // Sent even when no URI was local, so a receiver must accept an empty list.
    Q_EMIT filesOpened(fileNames);
}

void ApplicationService::ActivateAction(const QString &actionName, const QVariantList &parameter, const QVariantMap &)
{
    Q_EMIT actionActivated(actionName, parameter);
}
