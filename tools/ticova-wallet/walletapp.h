// SPDX-License-Identifier: MIT
#pragma once

#include "clock.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;
class AppSettings;
class NoticeMemory;
class Notifier;
class PassActions;
class PassImporter;
class PlaceWatch;
class ReminderService;
class ShelfModel;
class UpdateScheduler;

namespace Ticova {
class Wallet;
class WalletModel;
}

//! The wallet application: the services that remind and update, and the window, made when it is
//! first wanted.
class WalletApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)

public:
    struct Options
    {
        Clock clock;
        bool plainHttpAllowed = false;
        //! Minutes between runs of updates.
        int updateInterval = 4 * 60;
    };

    //! Runs on \a wallet, which must be open and outlive the application.
    WalletApp(Ticova::Wallet *wallet, const Options &options, QObject *parent = nullptr);
    ~WalletApp() override;

    //! Starts reminders, updates and, when there is a position source, places.
    void startServices();
    //! Shows the window, making it when needed; null when its scene could not be made.
    QQuickWindow *showWindow();
    QQuickWindow *window() const { return m_window; }
    //! Adds \a fileNames and shows what became of them.
    void openFiles(const QStringList &fileNames);
    //! Shows the window with the pass \a passId open.
    void showPass(const QString &passId);
    QDateTime now() const { return m_options.clock.now(); }

    AppSettings *settings() const { return m_settings; }
    Notifier *notifier() const { return m_notifier; }

Q_SIGNALS:
    void nowChanged();
    //! The window was made, the first time it was wanted.
    void windowCreated(QQuickWindow *window);

private:
    void present(const QVariantList &results);
    //! Says in the log which pass the window shows, for the person's records and for tests.
    void logShown(const QString &passId);

    Ticova::Wallet *m_wallet;
    Options m_options;
    std::unique_ptr<NoticeMemory> m_memory;
    Notifier *m_notifier;
    ReminderService *m_reminders;
    UpdateScheduler *m_updates;
    PlaceWatch *m_places = nullptr;
    AppSettings *m_settings;
    PassImporter *m_importer;
    PassActions *m_actions;
    Ticova::WalletModel *m_model;
    ShelfModel *m_shelves;
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    QTimer m_minute;
};
