// SPDX-License-Identifier: MIT
// ticova: shows, exports and draws Wallet passes through Ticova's public API.
#include "command.h"
#include "common.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr Command commands[] = {
    {QLatin1String("show"),   QLatin1String("Print what a pass holds, as text or as JSON"), false, runShow  },
    {QLatin1String("bundle"), QLatin1String("List the passes of a .pkpasses bundle"),       false, runBundle},
    {QLatin1String("image"),  QLatin1String("Write one image of a pass as PNG"),            false, runImage },
    {QLatin1String("render"), QLatin1String("Draw a pass as a wallet card into a PNG"),     true,  runRender},
    {QLatin1String("view"),   QLatin1String("Show passes and bundles as wallet cards in a window"), true, runView},
    {QLatin1String("verify"), QLatin1String("Check that a pass is intact and signed"),      false, runVerify},
    {QLatin1String("update"), QLatin1String("Fetch the latest version of a pass from its issuer"), false, runUpdate},
    {QLatin1String("diff"),   QLatin1String("Print what changed between two versions of a pass"), false, runDiff},
    {QLatin1String("thumbnail"), QLatin1String("Draw a small card of a pass or bundle into a PNG"), true, runThumbnail},
    {QLatin1String("wallet"), QLatin1String("Keep passes in a wallet folder: list, add, remove, search, export"), false, runWallet},
};

QtMessageHandler qtHandler = nullptr;

// Qt's own warnings (a missing XDG_RUNTIME_DIR, a read on a closed network reply) are not the
// user's business: the tool says what went wrong in its own lines. QT_LOGGING_RULES shows them all.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    if (qtHandler)
        qtHandler(type, context, message);
    else
        QTextStream(stderr) << qFormatLogMessage(type, context, message) << '\n';
}

const Command *findCommand(const char *name)
{
    for (const Command &command : commands) {
        if (command.name == QLatin1String(name))
            return &command;
    }
    return nullptr;
}

QString usage()
{
    QString text = u"Usage: ticova COMMAND [options] ARGUMENTS\n\n"
                   "Shows, exports and draws Wallet passes (.pkpass) and bundles (.pkpasses).\n\n"
                   "Commands:\n"_s;
    for (const Command &command : commands)
        text += u"  "_s + QString(command.name).leftJustified(11) + command.summary + u'\n';
    text += u"\nEvery command takes --help and --language TAG.\n\n"
            "Exit codes:\n"
            "  0  success\n"
            "  1  the input is not a readable pass or bundle, or the output cannot be written\n"
            "  2  usage error: unknown command, missing or bad argument, unknown image name\n"
            "  3  the pass is readable but not verified\n"_s;
    return text;
}

}

int main(int argc, char *argv[])
{
    // The command decides which application object to make, so it is read before there is one.
    const char *name = argc > 1 ? argv[1] : nullptr;
    if (name && (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 || std::strcmp(name, "help") == 0)) {
        QTextStream(stdout) << usage();
        return Success;
    }
    if (name && std::strcmp(name, "--version") == 0) {
        QTextStream(stdout) << "ticova " << TICOVA_VERSION << '\n';
        return Success;
    }
    if (!name) {
        QTextStream(stderr) << usage();
        return Usage;
    }
    const Command *command = findCommand(name);
    if (!command) {
        QTextStream(stderr) << "ticova: unknown command \"" << name << "\" (see ticova --help)\n";
        return Usage;
    }

    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qtHandler = qInstallMessageHandler(quietMessages);

    // Drawing needs no display; for render an explicit platform choice still wins. Thumbnails are
    // drawn for file managers, whose session may name a display the thumbnailer cannot reach.
    if (command->run == runThumbnail
        || (command->run == runRender && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (command->run == runRender)
        prepareRender(argc, argv);
    if (command->run == runThumbnail)
        prepareThumbnail(argc, argv);
    if (command->run == runView && !prepareView(argc, argv))
        return Unreadable;
    std::unique_ptr<QCoreApplication> app;
    if (command->needsGui)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(u"ticova"_s);
    // Docks match a window to its launcher by the desktop file's name.
    if (command->needsGui)
        QGuiApplication::setDesktopFileName(u"org.lumbra.ticova"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(TICOVA_VERSION));
    // A failed load is told in one line from PassLoader; the library's own warnings would repeat it
    // in other words. QT_LOGGING_RULES="org.lumbra.pkpass.warning=true" brings them back.
    QLoggingCategory::setFilterRules(u"org.lumbra.pkpass.warning=false"_s);
    const int exitCode = command->run(QCoreApplication::arguments());
    // What a command printed is its result too: a full disk or a closed pipe behind stdout fails it.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        printError(u"cannot write to the standard output"_s + (error ? u": "_s + qt_error_string(error) : QString()));
        return exitCode == Success ? Unreadable : exitCode;
    }
    return exitCode;
}
