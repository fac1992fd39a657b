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

// The summaries are translated where --help lists them.
constexpr Command commands[] = {
    {QLatin1String("show"),   QT_TRANSLATE_NOOP("ticova", "Print what a pass holds, as text or as JSON"), false, runShow  },
    {QLatin1String("bundle"), QT_TRANSLATE_NOOP("ticova", "List the passes of a .pkpasses bundle"),       false, runBundle},
    {QLatin1String("image"),  QT_TRANSLATE_NOOP("ticova", "Write one image of a pass as PNG"),            false, runImage },
    {QLatin1String("render"), QT_TRANSLATE_NOOP("ticova", "Draw a pass as a wallet card into a PNG"),     true,  runRender},
    {QLatin1String("view"),   QT_TRANSLATE_NOOP("ticova", "Show passes and bundles as wallet cards in a window"), true, runView},
    {QLatin1String("verify"), QT_TRANSLATE_NOOP("ticova", "Check that a pass is intact and signed"),      false, runVerify},
    {QLatin1String("update"), QT_TRANSLATE_NOOP("ticova", "Fetch the latest version of a pass from its issuer"), false, runUpdate},
    {QLatin1String("diff"),   QT_TRANSLATE_NOOP("ticova", "Print what changed between two versions of a pass"), false, runDiff},
    {QLatin1String("thumbnail"), QT_TRANSLATE_NOOP("ticova", "Draw a small card of a pass or bundle into a PNG"), true, runThumbnail},
    {QLatin1String("wallet"), QT_TRANSLATE_NOOP("ticova", "Keep passes in a wallet folder: list, add, remove, search, export"), false, runWallet},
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

// The words of this command, translated in the context "ticova".
struct Words
{
    Q_DECLARE_TR_FUNCTIONS(ticova)
};

QString usage()
{
    QString usage = Words::tr("Usage: ticova COMMAND [options] ARGUMENTS\n\n"
                              "Shows, exports and draws Wallet passes (.pkpass) and bundles (.pkpasses).\n\n"
                              "Commands:\n");
    for (const Command &command : commands)
        usage += u"  "_s + QString(command.name).leftJustified(11) + Words::tr(command.summary) + u'\n';
    usage += Words::tr("\nEvery command takes --help and --language TAG.\n\n"
                       "Exit codes:\n"
                       "  0  success\n"
                       "  1  the input is not a readable pass or bundle, or the output cannot be written\n"
                       "  2  usage error: unknown command, missing or bad argument, unknown image name\n"
                       "  3  the pass is readable but not verified\n");
    return usage;
}

//! What ticova says when no command runs: its help, its version, or why it cannot start one.
int runWithoutCommand(int argc, char *argv[], const char *name)
{
    QCoreApplication app(argc, argv);
    useLanguageOfArguments(QCoreApplication::arguments());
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
    printError(Words::tr("unknown command \"%1\" (see ticova --help)").arg(QString::fromLocal8Bit(name)));
    return Usage;
}

}

int main(int argc, char *argv[])
{
    // The command decides which application object to make, so it is read before there is one.
    const char *name = argc > 1 ? argv[1] : nullptr;
    const Command *command = name ? findCommand(name) : nullptr;
    if (!command)
        return runWithoutCommand(argc, argv, name);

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
    useLanguageOfArguments(QCoreApplication::arguments());
    const int exitCode = command->run(QCoreApplication::arguments());
    // What a command printed is its result too: a full disk or a closed pipe behind stdout fails it.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        printError(error ? Words::tr("cannot write to the standard output: %1").arg(qt_error_string(error))
                         : Words::tr("cannot write to the standard output"));
        return exitCode == Success ? Unreadable : exitCode;
    }
    return exitCode;
}
