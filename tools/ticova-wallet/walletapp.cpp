// SPDX-License-Identifier: MIT
#include "walletapp.h"

#include "appsettings.h"
#include "noticememory.h"
#include "notifier.h"
#include "passactions.h"
#include "passimporter.h"
#include "qmlimportdir.h"
#include "placewatch.h"
#include "reminderservice.h"
#include "shelfmodel.h"
#include "updatescheduler.h"

#include <Ticova/wallet.h>
#include <Ticova/walletmodel.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;

// Builds the wallet's services and models, and loads the QML window when it is first wanted.
// Reminders, updates and places share one clock and one notice memory, both held by the
// application. They stay idle until startServices(), though a change of the wallet sets off
// reminders before that. Files and notification clicks take the same path: showWindow() makes or
// raises the window, then a function of the QML root is called by name and answers with the id of
// the pass it shows.
Q_LOGGING_CATEGORY(lcWalletApp, "ticova.wallet")

WalletApp::WalletApp(Ticova::Wallet *wallet, const Options &options, QObject *parent)
    : QObject(parent)
    , m_wallet(wallet)
    , m_options(options)
    , m_memory(std::make_unique<NoticeMemory>(NoticeMemory::fileNameIn(wallet->directory())))
    , m_notifier(new Notifier(this))
    , m_reminders(new ReminderService(wallet, &m_options.clock, m_memory.get(), m_notifier, this))
    , m_updates(new UpdateScheduler(wallet, &m_options.clock, m_memory.get(), m_notifier, this))
    , m_settings(new AppSettings(&m_reminders->planner(), this))
    , m_importer(new PassImporter(wallet, this))
    , m_actions(new PassActions(wallet, this))
    , m_model(new Ticova::WalletModel(this))
    , m_shelves(new ShelfModel(this))
{
    m_updates->setPlainHttpAllowed(options.plainHttpAllowed);
    m_updates->setInterval(options.updateInterval);
    // The model gets its wallet and time before the shelves sit on top of it, so the proxy starts
    // from filled rows.
    m_model->setWallet(wallet);
    m_model->setNow(now());
    m_shelves->setSourceModel(m_model);
    connect(m_notifier, &Notifier::passRequested, this, &WalletApp::showPass);
    connect(m_notifier, &Notifier::failed, this,
            [](const QString &error) { qCWarning(lcWalletApp) << "notification not shown:" << error; });
    // The order of the wallet moves with the time of day.
    m_minute.setInterval(60 * 1000);
    connect(&m_minute, &QTimer::timeout, this, [this] {
        // The model is moved on before the signal, so bindings that read the time again find the
        // rows already up to date.
        m_model->setNow(now());
        Q_EMIT nowChanged();
    });
    m_minute.start();
}

WalletApp::~WalletApp()
{
    // The engine has no parent and is deleted here by hand, while the models and services its
    // scene refers to still exist; as children of this object they go later. Null is fine when no
    // window was wanted.
    delete m_engine;
}

void WalletApp::startServices()
{
    // Passes left over from before the last run may hold reminders that are due.
    m_memory->forgetBefore(now().addDays(-60));
    // The first look also sets the reminder timer, which the constructor leaves unset.
    m_reminders->check();
    m_updates->resume();
    // Guards against a second watch, with its own position updates, when services are started
    // again.
    if (!m_places) {
        m_places = new PlaceWatch(m_wallet, &m_options.clock, m_memory.get(), m_notifier, this);
        if (!m_places->isActive())
            qCInfo(lcWalletApp) << "no position source: reminders by place are off";
    }
}

QQuickWindow *WalletApp::showWindow()
{
    if (!m_window) {
        m_engine = new QQmlApplicationEngine;
        const QString importDir = TicovaTools::cardModuleImportDir();
        if (!importDir.isEmpty())
            m_engine->addImportPath(importDir);
        // Must come before load(), since initial properties are applied while the root object is
        // created.
        m_engine->setInitialProperties({
            {u"app"_s, QVariant::fromValue<QObject *>(this)},
            {u"passes"_s, QVariant::fromValue<QObject *>(m_model)},
            {u"shelves"_s, QVariant::fromValue<QObject *>(m_shelves)},
            {u"importer"_s, QVariant::fromValue<QObject *>(m_importer)},
            {u"actions"_s, QVariant::fromValue<QObject *>(m_actions)},
            {u"settings"_s, QVariant::fromValue<QObject *>(m_settings)},
        });
        m_engine->load(QUrl(u"qrc:/ticova-wallet/qml/Main.qml"_s));
        // A scene that fails to load leaves no root object, and taking the first of an empty list
        // would be invalid.
        if (m_engine->rootObjects().isEmpty())
            return nullptr;
        // Gives null when the root is not a window; the steps below are then skipped and the
        // caller gets null.
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        if (m_window)
            Q_EMIT windowCreated(m_window);
    }
    if (m_window) {
        m_window->show();
        m_window->raise();
        m_window->requestActivate();
    }
    return m_window;
}

// Imports the files before the window is touched, so passes are added even when no scene can be
// made. One file may yield several results, as a bundle does; they are gathered into a single list
// and presented together.
void WalletApp::openFiles(const QStringList &fileNames)
{
    QVariantList results;
    for (const QString &fileName : fileNames) {
        const QList<PassImporter::Result> fileResults = m_importer->importFile(fileName);
        for (const PassImporter::Result &result : fileResults) {
            qCInfo(lcWalletApp).noquote() << "opened" << result.passId << "from" << fileName << "outcome"
                                         << int(result.outcome);
            results.append(PassImporter::toMap(result));
        }
    }
    // Without a window there is nothing to call present() on.
    if (showWindow())
        present(results);
}

void WalletApp::present(const QVariantList &results)
{
    QVariant shown;
    // Functions written in QML without types take and return QVariant, so the list is wrapped as
    // one QVariant argument; passed as a QVariantList it would not match the signature.
    QMetaObject::invokeMethod(m_window, "present", Q_RETURN_ARG(QVariant, shown), Q_ARG(QVariant, QVariant(results)));
    logShown(shown.toString());
}

void WalletApp::showPass(const QString &passId)
{
    if (!showWindow())
        return;
    QVariant shown;
    QMetaObject::invokeMethod(m_window, "showPass", Q_RETURN_ARG(QVariant, shown), Q_ARG(QVariant, QVariant(passId)));
    // The window answers with the id it really shows, so another answer means the pass was not
    // found, such as one removed after its notice was posted.
    if (shown.toString() != passId)
        qCWarning(lcWalletApp).noquote() << "the wallet holds no pass" << passId;
    logShown(shown.toString());
}

void WalletApp::logShown(const QString &passId)
{
    // An empty id means that no single pass is open, and nothing is logged.
    if (!passId.isEmpty())
        qCInfo(lcWalletApp).noquote() << "showing" << passId;
}
