// SPDX-License-Identifier: MIT
// Hands a pass to QML code that imports the installed module, and prints what the QML code read.
#include <Ticova/pass.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromFile(QString::fromLocal8Bit(argv[2])));
    if (!pass)
        return 1;

    QQmlEngine engine;
    // The import directory comes from the installed CMake package, as an application gets it.
    engine.addImportPath(QStringLiteral(TICOVA_QML_IMPORT_DIR));
    QQmlComponent component(&engine, QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    if (!component.isReady()) {
        std::fprintf(stderr, "%s", qPrintable(component.errorString()));
        return 1;
    }
    const std::unique_ptr<QObject> object(component.createWithInitialProperties({
        {QStringLiteral("pass"), QVariant::fromValue<QObject *>(pass.get())}
    }));
    if (!object) {
        std::fprintf(stderr, "%s", qPrintable(component.errorString()));
        return 1;
    }
    std::printf("%s\n", qPrintable(object->property("summary").toString()));
    return 0;
}
