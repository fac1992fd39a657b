// SPDX-License-Identifier: MIT
#include "common.h"

#include <Ticova/pass.h>

#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// The command being run, for messages that point at its --help.
QString currentCommand;

QString languageOptionName()
{
    return u"language"_s;
}

// The library explains a failed load in its log category; while a load runs, its warnings are
// collected here instead of printed, so that the user reads one plain line.
QStringList *loadWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

void collectLoadWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (loadWarnings && type != QtDebugMsg && type != QtInfoMsg && context.category
        && qstrcmp(context.category, "org.lumbra.pkpass") == 0) {
        loadWarnings->append(message);
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

class LoadWarningScope
{
public:
    explicit LoadWarningScope(QStringList *warnings)
    {
        loadWarnings = warnings;
        previousHandler = qInstallMessageHandler(collectLoadWarnings);
    }
    ~LoadWarningScope()
    {
        qInstallMessageHandler(previousHandler);
        loadWarnings = nullptr;
    }
    LoadWarningScope(const LoadWarningScope &) = delete;
    LoadWarningScope &operator=(const LoadWarningScope &) = delete;
};

// The library's warnings, in the words a person who handed us a file understands. The last
// warning of a failed load says why it failed; a warning not listed here is shown as it is.
struct PlainReason
{
    const char *warning;
    const char *reason;
};
constexpr PlainReason plainReasons[] = {
    {"Failed to open ZIP file",    "it is not a ZIP archive"                                         },
    {"Cannot find pass.json",      "the package holds no pass.json"                                  },
    {"Cannot read pass.json",      "its pass.json cannot be unpacked"                                },
    {"JSON syntax workarounds",    "its pass.json is not valid JSON"                                 },
    {"Error parsing pass.json",    "its pass.json is not valid JSON"                                 },
    {"unsupported format version", "its pass.json has a format version newer than this reader knows" },
    {"no pass data structure",
     "its pass.json names no pass style (boarding pass, coupon, event ticket, generic or store card)"},
};

QString plainReason(const QStringList &warnings)
{
    if (warnings.isEmpty())
        return u"it is not a pass package"_s;
    const QString &last = warnings.constLast();
    for (const PlainReason &entry : plainReasons) {
        if (last.contains(QLatin1String(entry.warning)))
            return QLatin1String(entry.reason);
    }
    QString text = last;
    return text.remove(u'"').simplified();
}

}

void printError(const QString &message)
{
    QTextStream err(stderr);
    err << "ticova: " << message << '\n';
}

void setUpParser(QCommandLineParser &parser, const QString &description)
{
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    parser.addOption(
        {languageOptionName(),
         u"Use the language and formatting of TAG (for example de or fr-CA) instead of the environment's."_s,
         u"TAG"_s});
}

std::optional<int> parseArguments(QCommandLineParser &parser, const QStringList &arguments)
{
    // The parser sees "ticova ARGS…"; the command name only shows in the messages.
    currentCommand = arguments.value(1);
    QStringList ownArguments = arguments;
    if (ownArguments.size() > 1)
        ownArguments.removeAt(1);
    if (!parser.parse(ownArguments)) {
        printError(parser.errorText() + u" (see ticova "_s + currentCommand + u" --help)"_s);
        return Usage;
    }
    if (parser.isSet(u"help"_s) || parser.isSet(u"help-all"_s)) {
        // The parser's usage line names only the program; put the command after it.
        QString help = parser.helpText();
        const qsizetype options = help.indexOf(u" [options]"_s);
        const qsizetype lineEnd = help.indexOf(u'\n');
        if (options >= 0 && options < lineEnd)
            help.replace(0, options, u"Usage: ticova "_s + currentCommand);
        QTextStream(stdout) << help;
        return Success;
    }
    if (parser.isSet(languageOptionName())) {
        const QString tag = parser.value(languageOptionName());
        const QLocale locale(tag);
        if (locale.language() == QLocale::C && tag != u"C"_s) {
            printError(u"unknown language \""_s + tag + u'"');
            return Usage;
        }
        QLocale::setDefault(locale);
    }
    return std::nullopt;
}

bool expectPositionals(const QCommandLineParser &parser, qsizetype min, qsizetype max)
{
    const qsizetype count = parser.positionalArguments().size();
    if (count >= min && count <= max)
        return true;
    printError((count < min ? u"missing argument"_s : u"too many arguments"_s) + u" (see ticova "_s + currentCommand
               + u" --help)"_s);
    return false;
}

bool readInputFile(const QString &path, QByteArray *data)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        printError(path + u": no such file"_s);
        return false;
    }
    if (info.isDir()) {
        printError(path + u" is a folder, not a file"_s);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(u"cannot read "_s + path + u": "_s + file.errorString());
        return false;
    }
    *data = file.readAll();
    return true;
}

std::unique_ptr<Ticova::Pass> loadPassData(const QByteArray &data, QString *reason)
{
    QStringList warnings;
    std::unique_ptr<Ticova::Pass> pass;
    {
        const LoadWarningScope scope(&warnings);
        pass.reset(Ticova::Pass::fromData(data));
    }
    if (!pass && reason)
        *reason = plainReason(warnings);
    return pass;
}

std::unique_ptr<Ticova::Pass> loadPass(const QString &path)
{
    QByteArray data;
    if (!readInputFile(path, &data))
        return nullptr;
    QString reason;
    std::unique_ptr<Ticova::Pass> pass = loadPassData(data, &reason);
    if (!pass)
        printError(path + u" is not a readable pass: "_s + reason);
    return pass;
}

bool writeOutputFile(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        printError(u"cannot write "_s + path + u": "_s + file.errorString());
        return false;
    }
    return true;
}

bool writePng(const QString &path, const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        printError(u"cannot encode the image for "_s + path);
        return false;
    }
    return writeOutputFile(path, png);
}
