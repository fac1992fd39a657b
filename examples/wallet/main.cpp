// SPDX-License-Identifier: MIT
// A wallet application: the passes of a wallet folder as cards, grouped and searchable; passes and
// bundles are added by dropping them on the window or by naming them on the command line.
#include <Ticova/wallet.h>
#include <Ticova/walletmodel.h>

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"ticova-wallet"_s);
    // English is the language of the sources; its catalogue holds the plural forms ("1 pass",
    // "2 passes").
    QTranslator english;
    if (english.load(u":/i18n/wallet_en.qm"_s))
        QCoreApplication::installTranslator(&english);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Shows the passes of a wallet folder as cards."_s);
    parser.addHelpOption();
    const QCommandLineOption dir(u"dir"_s, u"The wallet folder (default: the application's data location)."_s, u"DIR"_s);
    const QCommandLineOption grab(u"grab"_s, u"Write the window as PNG to FILE once it shows, print the number of passes and the title, and quit."_s, u"FILE"_s);
    parser.addOption(dir);
    parser.addOption(grab);
    parser.addPositionalArgument(u"files"_s, u"Passes and bundles to add to the wallet."_s, u"[FILE...]"_s);
    parser.process(app);
    // A picture of the window comes out the same with or without a graphics driver.
    if (parser.isSet(grab))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    Ticova::Wallet wallet(parser.isSet(dir) ? parser.value(dir) : Ticova::Wallet::defaultDirectory());
    if (!wallet.open()) {
        QTextStream(stderr) << "ticova-wallet: cannot open the wallet: " << wallet.errorString() << '\n';
        return 1;
    }
    const QStringList files = parser.positionalArguments();
    for (const QString &file : files) {
        const QList<Ticova::Wallet::ImportResult> results = wallet.importFile(file);
        for (const Ticova::Wallet::ImportResult &result : results) {
            if (result.outcome == Ticova::Wallet::Refused)
                QTextStream(stderr) << "ticova-wallet: " << result.reason << '\n';
        }
    }

    QQmlApplicationEngine engine;
    // Built in the source tree, the example finds the modules in the build tree; an installed
    // application finds them in Qt's import path or QML_IMPORT_PATH.
    engine.addImportPath(QStringLiteral(TICOVA_QML_BUILD_DIR));
    engine.setInitialProperties({{u"wallet"_s, QVariant::fromValue(&wallet)}});
    engine.load(QUrl(u"qrc:/wallet/Main.qml"_s));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (parser.isSet(grab) && window) {
        const QString path = parser.value(grab);
        // Long enough for the first cards to lay out and draw their images.
        QTimer::singleShot(1500, window, [window, path, &wallet] {
            const bool saved = window->grabWindow().save(path, "PNG");
            QTextStream(stdout) << wallet.count() << " passes\n" << window->title() << '\n';
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
