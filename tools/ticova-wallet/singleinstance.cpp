// SPDX-License-Identifier: MIT
#include "singleinstance.h"

#include "applicationservice.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QUrl>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

// Decides over the session bus whether this process is the wallet or should pass its files on. A
// launch calls claim() first; when that gives Taken, handOver() sends the files to the process
// holding the name. Both sides use the same service name and object path, so these must change
// together.
QString SingleInstance::serviceName()
{
    return u"org.lumbra.ticova.Wallet"_s;
}

QString SingleInstance::objectPath()
{
    return u"/org/lumbra/ticova/Wallet"_s;
}

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
    , m_service(new ApplicationService(this))
{
}

SingleInstance::Claim SingleInstance::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return NoBus;
    // The object first, so that a call arriving right after the name is taken finds it.
    if (!bus.registerObject(objectPath(), this, QDBusConnection::ExportAdaptors))
        return NoBus;
    // Without queueing, a name already held is refused at once, and this process does not inherit
    // it later when the holder quits.
    const auto reply = bus.interface()->registerService(serviceName(), QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return Claimed;
    // The object was exported before the name was known to be free, so it is withdrawn again.
    bus.unregisterObject(objectPath());
    return Taken;
}

// Needs a non-null error, which is written on failure alone.
bool SingleInstance::handOver(const QStringList &fileNames, QString *error)
{
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), objectPath(), u"org.freedesktop.Application"_s,
                                                       fileNames.isEmpty() ? u"Activate"_s : u"Open"_s);
    if (fileNames.isEmpty()) {
        call << QVariantMap();
    } else {
        QStringList uris;
        for (const QString &fileName : fileNames)
            uris.append(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toString());
        call << uris << QVariantMap();
    }
    // Blocks the caller for up to 30 seconds, time for the wallet to take in the files.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 30000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        *error = reply.errorMessage();
        return false;
    }
    return true;
}
