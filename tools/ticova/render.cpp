// SPDX-License-Identifier: MIT
// render and view: the pass as a wallet card, drawn by the card module "org.lumbra.pkpass.ui".
#include "card.h"
#include "command.h"
#include "common.h"
#include "passopener.h"
#include "qmlimportdir.h"

#include <Ticova/pass.h>
#include <Ticova/wallet.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The words of this command, translated in the context "render".
struct Words
{
    Q_DECLARE_TR_FUNCTIONS(render)
};

}

namespace {

constexpr double maximumScale = 10;

QString scaleOptionName()
{
    return u"scale"_s;
}


//! Creates the scene \a name from ticova's resources for \a pass; null after a one-line error.
std::unique_ptr<QQuickItem> createScene(QQmlEngine *engine, const QString &name, Ticova::Pass *pass)
{
    const QString importDir = TicovaTools::cardModuleImportDir();
    if (!importDir.isEmpty())
        engine->addImportPath(importDir);
    QQmlComponent component(engine, QUrl(u"qrc:/ticova/"_s + name));
    if (!component.isReady()) {
        printError(Words::tr("cannot load the card module org.lumbra.pkpass.ui: %1")
                       .arg(component.errorString().simplified()));
        return nullptr;
    }
    std::unique_ptr<QObject> object(component.createWithInitialProperties({
        {u"pass"_s, QVariant::fromValue<QObject *>(pass)}
    }));
    auto *item = qobject_cast<QQuickItem *>(object.get());
    if (!item) {
        printError(Words::tr("cannot draw the card: %1").arg(component.errorString().simplified()));
        return nullptr;
    }
    object.release();
    return std::unique_ptr<QQuickItem>(item);
}

//! The window's content with its transparency, so that the card's rounded corners stay clear.
QImage grabWithAlpha(QQuickWindow *window)
{
    // The software renderer grabs opaque images; the same scene on black and on white tells how
    // much of the ground shows through each pixel.
    window->setColor(Qt::black);
    const QImage onBlack = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    window->setColor(Qt::white);
    const QImage onWhite = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    if (onBlack.isNull() || onBlack.size() != onWhite.size())
        return {};
    QImage image(onBlack.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *black = reinterpret_cast<const QRgb *>(onBlack.constScanLine(y));
        const auto *white = reinterpret_cast<const QRgb *>(onWhite.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = std::clamp(255 - (qGreen(white[x]) - qGreen(black[x])), 0, 255);
            const auto unblend = [alpha](int value) { return alpha ? std::min(255, value * 255 / alpha) : 0; };
            out[x] = qRgba(unblend(qRed(black[x])), unblend(qGreen(black[x])), unblend(qBlue(black[x])), alpha);
        }
    }
    return image;
}

}

bool prepareView(int argc, char *argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // Without a display Qt would abort while starting; say so in one line instead. Help needs none.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return true;
        }
    }
    // There is no application yet; one that lives for this line says it in the user's language.
    QCoreApplication app(argc, argv);
    useLanguageOfArguments(QCoreApplication::arguments());
    printError(
        Words::tr("view needs a display (DISPLAY or WAYLAND_DISPLAY); ticova render draws the card into a file"));
    return false;
#else
    Q_UNUSED(argc)
    Q_UNUSED(argv)
#endif
    return true;
}

void prepareOffscreenCard(const QByteArray &scale)
{
    // The card is drawn at the scale of a screen of that density, so that every picture of the pass
    // comes at the density it was made for and text is laid out for it. Qt reads the density from
    // the environment when the application starts, so it is set here, whatever the environment says.
    qputenv("QT_SCALE_FACTOR", scale);
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    // The software renderer draws the same pixels on every machine, with or without a graphics driver.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

QImage drawCard(Ticova::Pass *pass, bool back)
{
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> card = createScene(&engine, back ? u"renderback.qml"_s : u"render.qml"_s, pass);
    if (!card)
        return {};
    card->setParentItem(window.contentItem());
    window.resize(qCeil(card->width()), qCeil(card->height()));

    // Pictures arrive from the image provider through the event loop.
    const QDeadlineTimer deadline(10000);
    while (!card->property("ready").toBool() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    const QImage image = grabWithAlpha(&window);
    if (image.isNull())
        printError(Words::tr("cannot draw the card"));
    // The window's render context frees a picture's texture only at a frame after the picture went,
    // never when it is torn down: the card goes first, with its pictures (render.qml keeps them out
    // of Qt Quick's image cache), and one more frame lets their textures go.
    card.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.grabWindow();
    return image;
}

void prepareRender(int argc, char *argv[])
{
    // A bad value is refused later by the parser.
    QByteArray scale = "1";
    for (int i = 2; i < argc; ++i) {
        const char *value = nullptr;
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            value = argv[i + 1];
        else if (std::strncmp(argv[i], "--scale=", 8) == 0)
            value = argv[i] + 8;
        bool ok = false;
        const double number = value ? QByteArray(value).toDouble(&ok) : 0;
        if (ok && number > 0 && number <= maximumScale)
            scale = value;
    }
    prepareOffscreenCard(scale);
}

int runRender(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(
        parser,
        Words::tr("Draws the front (or the back) of a pass as a wallet card into a PNG file, without a display."));
    parser.addPositionalArgument(u"PASS"_s, Words::tr("The pass package (.pkpass)."));
    parser.addOption({scaleOptionName(),
                      Words::tr("Pixels per point, from 1 to 10 (default 1); the card is 320 by 420 points."), u"N"_s,
                      u"1"_s});
    parser.addOption({
        {u"o"_s, u"output"_s},
        Words::tr("The PNG file to write."), u"FILE"_s
    });
    parser.addOption({u"back"_s, Words::tr("Draw the back of the card instead of its front.")});
    if (const std::optional<int> exit = parseArguments(parser, arguments))
        return *exit;
    if (!expectPositionals(parser, 1, 1))
        return Usage;
    if (!parser.isSet(u"output"_s)) {
        printError(Words::tr("missing -o FILE (see ticova render --help)"));
        return Usage;
    }
    bool ok = false;
    const double scale = parser.value(scaleOptionName()).toDouble(&ok);
    if (!ok || scale < 1 || scale > maximumScale) {
        printError(Words::tr("--scale takes a number from 1 to 10, not \"%1\"").arg(parser.value(scaleOptionName())));
        return Usage;
    }

    const std::unique_ptr<Ticova::Pass> pass = loadPass(parser.positionalArguments().constFirst());
    if (!pass)
        return Unreadable;

    const QImage image = drawCard(pass.get(), parser.isSet(u"back"_s));
    if (image.isNull())
        return Unreadable;
    return writePng(parser.value(u"output"_s), image) ? Success : Unreadable;
}

int runView(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(parser,
                Words::tr("Shows passes as wallet cards in a window, one after another: a click or the space bar "
                          "turns a card over, the arrows beside it or the arrow keys move through the passes.\n\n"
                          "Without files it lists the passes of the wallet that ticova wallet keeps by default, to "
                          "open one; when that wallet is empty or missing it asks for files to open."));
    parser.addPositionalArgument(u"PASS"_s, Words::tr("Pass packages (.pkpass) or bundles (.pkpasses)."), u"[PASS...]"_s);
    if (const std::optional<int> exit = parseArguments(parser, arguments))
        return *exit;
    // What cannot be read is said and left out; the window opens for what can.
    PassOpener opener;
    const QStringList files = parser.positionalArguments();
    const QVariantList passes = opener.open(files);
    if (!files.isEmpty() && passes.isEmpty())
        return Unreadable;
    // Viewing makes no wallet: a folder that is not there yet is left so.
    const QString walletDirectory = Ticova::Wallet::defaultDirectory();
    const bool hasWallet = files.isEmpty() && QFileInfo(walletDirectory).isDir();

    QQuickView view;
    const QString importDir = TicovaTools::cardModuleImportDir();
    if (!importDir.isEmpty())
        view.engine()->addImportPath(importDir);
    view.setInitialProperties({
        {u"passes"_s,          passes                                           },
        {u"opener"_s,          QVariant::fromValue<QObject *>(&opener)          },
        {u"walletDirectory"_s, hasWallet ? walletDirectory : QString()          },
    });
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    // A file dialog cancelled with nothing else to show ends the viewer.
    QObject::connect(view.engine(), &QQmlEngine::quit, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    view.setSource(QUrl(u"qrc:/ticova/view.qml"_s));
    if (view.status() != QQuickView::Ready || !view.rootObject()) {
        QString errors;
        for (const QQmlError &error : view.errors())
            errors += error.toString() + u' ';
        printError(Words::tr("cannot load the card module org.lumbra.pkpass.ui: %1").arg(errors.simplified()));
        return Unreadable;
    }
    const auto *first = passes.isEmpty() ? nullptr : qobject_cast<const Ticova::Pass *>(passes.constFirst().value<QObject *>());
    view.setTitle(!first                          ? u"Ticova"_s
                      : first->description().isEmpty() ? first->organizationName()
                                                       : first->description());
    view.show();
    return QGuiApplication::exec();
}
