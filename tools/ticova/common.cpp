// SPDX-License-Identifier: MIT
#include "common.h"

#include <Ticova/pass.h>
#include <Ticova/passes.h>
#include <Ticova/passloader.h>

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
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

bool readTrustAnchors(const QCommandLineParser &parser, QList<QByteArray> *anchors)
{
    const QStringList files = parser.values(u"ca"_s);
    for (const QString &file : files) {
        QByteArray anchor;
        if (!readInputFile(file, &anchor))
            return false;
        anchors->append(anchor);
    }
    return true;
}

std::unique_ptr<Ticova::Pass> loadPass(const QString &path)
{
    Ticova::PassLoader loader;
    std::unique_ptr<Ticova::Pass> pass = loader.loadFile(path);
    if (!pass)
        printError(loader.errorString());
    return pass;
}

std::unique_ptr<Ticova::Passes> loadBundle(const QString &path)
{
    Ticova::PassLoader loader;
    std::unique_ptr<Ticova::Passes> bundle = loader.loadBundleFile(path);
    if (!bundle)
        printError(loader.errorString());
    return bundle;
}

std::unique_ptr<Ticova::Pass> loadBundleEntry(const Ticova::Passes &bundle, const QString &name, QString *reason)
{
    // Passes gives no bytes for an entry it cannot unpack; loading none would wrongly say "not a ZIP archive".
    const QByteArray data = bundle.passData(name);
    if (data.isEmpty()) {
        *reason = u'"' + name + u"\" cannot be unpacked"_s;
        return nullptr;
    }
    Ticova::PassLoader loader;
    std::unique_ptr<Ticova::Pass> pass = loader.loadData(data, name);
    if (!pass)
        *reason = loader.errorString();
    return pass;
}

std::vector<std::unique_ptr<Ticova::Pass>> loadPassOrBundle(const QString &path, int limit)
{
    std::vector<std::unique_ptr<Ticova::Pass>> passes;
    if (Ticova::PassLoader::packageKindOfFile(path) != Ticova::PassLoader::PassBundle) {
        if (std::unique_ptr<Ticova::Pass> pass = loadPass(path))
            passes.push_back(std::move(pass));
        return passes;
    }
    const std::unique_ptr<Ticova::Passes> bundle = loadBundle(path);
    if (!bundle)
        return passes;
    for (const QString &name : bundle->entries()) {
        if (limit >= 0 && int(passes.size()) >= limit)
            break;
        QString reason;
        if (std::unique_ptr<Ticova::Pass> pass = loadBundleEntry(*bundle, name, &reason))
            passes.push_back(std::move(pass));
        else
            printError(path + u": skipping "_s + name + u": "_s + reason);
    }
    if (passes.empty())
        printError(u'"' + path + u"\" is not a readable bundle: it holds no pass"_s);
    return passes;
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
    if (!writeOutputFile(path, png))
        return false;
    // Say where the picture went: the file is the command's result.
    QTextStream(stdout) << "Wrote " << QDir::toNativeSeparators(path) << " (" << image.width() << QChar(0x00d7)
                        << image.height() << " pixels)\n";
    return true;
}
