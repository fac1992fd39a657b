// SPDX-License-Identifier: MIT
// Shows a pass with the installed card module and prints what the scene reports, and whether the
// drawn card carries the pass's background colour.
#include <Ticova/pass.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <cstdio>
#include <memory>

// Loads the pass named by the third argument, creates the QML file named by the second with that
// pass as an initial property, and runs events until its summary stops being "loading" or 20
// seconds pass. It then grabs the window and compares one pixel. Exit code 2 means a wrong
// argument count and 1 a failed load; a missing background changes only the printed line.
int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromFile(QString::fromLocal8Bit(argv[3])));
    if (!pass)
        return 1;

    QQmlEngine engine;
    engine.addImportPath(QString::fromLocal8Bit(argv[1]));
    QQmlComponent component(&engine, QUrl::fromLocalFile(QString::fromLocal8Bit(argv[2])));
    if (!component.isReady()) {
        std::fprintf(stderr, "%s", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    // Declared after the pass, engine and window, so the scene is destroyed before them.
    const std::unique_ptr<QQuickItem> scene(qobject_cast<QQuickItem *>(component.createWithInitialProperties({
        {QStringLiteral("pass"), QVariant::fromValue<QObject *>(pass.get())}
    })));
    if (!scene) {
        std::fprintf(stderr, "%s", qPrintable(component.errorString()));
        return 1;
    }
    scene->setParentItem(window.contentItem());
    window.resize(int(scene->width()), int(scene->height()));
    const QDeadlineTimer deadline(20000);
    while (scene->property("summary").toString() == QLatin1String("loading") && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    const QImage card = window.grabWindow();
    // Samples near the left edge at mid-height: a 320 by 420 grab is read at (6, 210). rgb()
    // leaves alpha out of the comparison.
    const bool background
        = card.pixelColor(card.width() / 50, card.height() / 2).rgb() == pass->backgroundColor().rgb();
    std::printf("%s %s\n", qPrintable(scene->property("summary").toString()),
                background ? "background" : "no background");
    return 0;
}
