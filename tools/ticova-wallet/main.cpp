// SPDX-License-Identifier: MIT
// ticova-wallet: the person's wallet in a window, and in the background the reminders and updates.
#include "applicationservice.h"
#include "commandline.h"
#include "singleinstance.h"
#include "walletapp.h"

#include <Ticova/wallet.h>

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQuickWindow>
#include <QTimer>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace {

void installTranslations(QCoreApplication &app)
{
    auto *own = new QTranslator(&app);
    if (own->load(QLocale(), u"ticova-wallet"_s, u"_"_s, u":/ticova-wallet/i18n"_s))
        QCoreApplication::installTranslator(own);
    // The controls' own words, such as those of the file dialog.
    auto *qt = new QTranslator(&app);
    if (qt->load(QLocale(), u"qt"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
}

//! Writes the window to \a fileName once its cards have drawn, then ends the program.
void takeScreenshot(QQuickWindow *window, const QString &fileName)
{
    QTimer::singleShot(2500, window, [window, fileName] {
        const bool saved = window->grabWindow().save(fileName, "PNG");
        if (!saved)
            qCritical("%s", qPrintable(QCoreApplication::translate("main", "ticova-wallet: cannot write %1").arg(fileName)));
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

//! Whether the arguments ask only for help, which needs no display.
bool asksForHelp(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--help" || argument == "-h" || argument == "--help-all")
            return true;
    }
    return false;
}

void nameApplication(QCoreApplication &app)
{
    // The same data location, and so the same wallet, as the ticova program.
    QCoreApplication::setApplicationName(u"ticova"_s);
    installTranslations(app);
}

void connectService(ApplicationService *service, WalletApp *app)
{
    QObject::connect(service, &ApplicationService::activated, app, [app] { app->showWindow(); });
    QObject::connect(service, &ApplicationService::filesOpened, app, &WalletApp::openFiles);
    QObject::connect(service, &ApplicationService::actionActivated, app,
                     [app](const QString &name, const QVariantList &parameter) {
                         if (name == u"open-pass"_s && !parameter.isEmpty())
                             app->showPass(parameter.constFirst().toString());
                         else
                             app->showWindow();
                     });
}

}

int main(int argc, char *argv[])
{
    if (asksForHelp(argc, argv)) {
        QCoreApplication app(argc, argv);
        nameApplication(app);
        CommandLine::parse(app); // prints the help and ends the program
        return 0;
    }
    QGuiApplication app(argc, argv);
    nameApplication(app);
    QGuiApplication::setApplicationDisplayName(QCoreApplication::translate("main", "Wallet"));
    QGuiApplication::setDesktopFileName(SingleInstance::serviceName());
    // In the background nothing but a notice's action opens a window: closing it must not end the run.
    app.setQuitOnLastWindowClosed(false);
    const CommandLine line = CommandLine::parse(app);

    SingleInstance instance;
    if (instance.claim() == SingleInstance::Taken) {
        // A second background run has nothing to add; any other hands over its files.
        if (line.background)
            return 0;
        QString error;
        if (SingleInstance::handOver(line.files, &error))
            return 0;
        qCritical("%s", qPrintable(QCoreApplication::translate("main", "ticova-wallet: the running wallet did not answer: %1")
                                       .arg(error)));
        return 1;
    }

    Ticova::Wallet wallet(line.directory);
    if (!wallet.open()) {
        qCritical("%s", qPrintable(QCoreApplication::translate("main", "ticova-wallet: cannot open the wallet: %1")
                                       .arg(wallet.errorString())));
        return 1;
    }
    if (!line.screenshot.isEmpty())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    WalletApp::Options options;
    options.clock = Clock(line.now);
    options.plainHttpAllowed = line.plainHttpAllowed;
    options.updateInterval = line.updateInterval;
    WalletApp walletApp(&wallet, options);
    connectService(instance.service(), &walletApp);
    // Closing the window ends any run but one in the background, which goes on reminding.
    if (!line.background) {
        QObject::connect(&walletApp, &WalletApp::windowCreated, &app, [](QQuickWindow *window) {
            QObject::connect(window, &QWindow::visibleChanged, window, [window] {
                if (!window->isVisible())
                    QCoreApplication::quit();
            });
        });
    }
    if (line.screenshot.isEmpty())
        walletApp.startServices();
    if (line.background || line.service)
        return app.exec();

    if (!line.files.isEmpty())
        walletApp.openFiles(line.files);
    QQuickWindow *window = walletApp.showWindow();
    if (!window)
        return 1;
    if (!line.screenshot.isEmpty())
        takeScreenshot(window, line.screenshot);
    return app.exec();
}
