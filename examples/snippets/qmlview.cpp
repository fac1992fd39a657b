// SPDX-License-Identifier: MIT
// The QML guide's example: hand a pass to QML code that imports org.lumbra.pkpass.
// Run with the QML import directory, the QML file and a pass package.
#include <Ticova/pass.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTextStream>
#include <QUrl>

#include <memory>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString importDir = QString::fromLocal8Bit(argv[1]);
    const QUrl qmlFile = QUrl::fromLocalFile(QString::fromLocal8Bit(argv[2]));
    QTextStream err(stderr);

    //! [hand over]
    std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromFile(QString::fromLocal8Bit(argv[3])));
    if (!pass)
        return 1;
    QQmlEngine engine;
    engine.addImportPath(importDir); // <prefix>/lib/qml once installed
    QQmlComponent component(&engine, qmlFile);
    if (!component.isReady()) {
        err << component.errorString();
        return 1;
    }
    std::unique_ptr<QObject> view(component.createWithInitialProperties({
        {QStringLiteral("pass"), QVariant::fromValue<QObject *>(pass.get())}
    }));
    //! [hand over]
    if (!view) {
        err << component.errorString();
        return 1;
    }
    return 0;
}
