// SPDX-License-Identifier: MIT
#include "notifier.h"

#include "singleinstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {

// Posts notices over the session bus and leads the person's answer back to a pass. notify() does
// not wait: when the reply brings the notice's number, that number is stored with the pass id in
// m_passes. onActionInvoked() looks the number up there, and the entry goes once the service
// reports the notice closed. The service name also serves as the interface name.
const QString service = u"org.freedesktop.Notifications"_s;
const QString path = u"/org/freedesktop/Notifications"_s;

}

Notifier::Notifier(QObject *parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Slots given as text are looked up at run time: a renamed slot or changed parameter still
    // compiles, but its signal no longer arrives.
    bus.connect(service, path, service, u"ActionInvoked"_s, this, SLOT(onActionInvoked(uint,QString)));
    bus.connect(service, path, service, u"NotificationClosed"_s, this, SLOT(onNotificationClosed(uint,uint)));
}

void Notifier::notify(const QString &passId, const QString &summary, const QString &body)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, u"Notify"_s);
    // "default" is what a click on the notice itself does.
    const QStringList actions{u"default"_s, QCoreApplication::translate("Notifier", "Show pass"),
                              u"open-pass"_s, QCoreApplication::translate("Notifier", "Show pass")};
    const QVariantMap hints{{u"desktop-entry"_s, SingleInstance::serviceName()}, {u"category"_s, u"x-ticova.pass"_s}};
    // Notify fixes the order and the exact types of these arguments, hence the casts. The 0 asks
    // for a new notice instead of replacing one, and -1 leaves the display time to the service.
    call << QCoreApplication::translate("Notifier", "Wallet") << uint(0) << u"org.lumbra.ticova"_s << summary << body
         << actions << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, passId] {
        const QDBusPendingReply<uint> reply = *watcher;
        watcher->deleteLater();
        if (reply.isError())
            Q_EMIT failed(reply.error().message());
        else
            m_passes.insert(reply.value(), passId);
    });
}

void Notifier::onActionInvoked(uint id, const QString &actionKey)
{
    // Numbers of other programs' notices can arrive here too; they give an empty id and are
    // ignored.
    const QString passId = m_passes.value(id);
    if (!passId.isEmpty() && (actionKey == u"default"_s || actionKey == u"open-pass"_s))
        Q_EMIT passRequested(passId);
}

void Notifier::onNotificationClosed(uint id, uint)
{
    m_passes.remove(id);
}
