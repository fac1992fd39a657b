// SPDX-License-Identifier: MIT
#include "common.h"

#include <Ticova/filegate_p.h>
#include <Ticova/pass.h>
#include <Ticova/passes.h>
#include <Ticova/passloader.h>

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The command being run, for messages that point at its --help.
QString currentCommand;

// Shared by the early scan in languageTag() and by the parser, so that both look for the same
// option.
QString languageOptionName()
{
    return u"language"_s;
}

// The words of this command, translated in the context "ticova".
struct Words
{
    Q_DECLARE_TR_FUNCTIONS(ticova)
};

//! The tag that --language gives in \a arguments, as the parser will read it; empty without one.
QString languageTag(const QStringList &arguments)
{
    const QString option = u"--"_s + languageOptionName();
    // Starts at 1 to leave out the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // After a bare "--" the parser takes the rest as positional arguments, so the scan has to
        // stop there too.
        if (argument == u"--"_s)
            break;
        if (argument == option && i + 1 < arguments.size())
            return arguments.at(i + 1);
        // The "=" is part of the test, so a longer option that merely begins with the same letters
        // does not match. For "--language=de" the option has 10 characters, and mid(11) gives
        // "de".
        if (argument.startsWith(option + u'='))
            return argument.mid(option.size() + 1);
    }
    return {};
}

// Loads the catalogue for the default locale, which therefore has to be set before this is called.
// The application object must exist as well, as it becomes the translator's parent and so its
// owner.
void installCatalogue(const QString &name, const QString &directory)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // A missing catalogue is no error: the translator is dropped and the texts stay as they are in
    // the source.
    if (!translator->load(QLocale(), name, u"_"_s, directory) || !QCoreApplication::installTranslator(translator))
        delete translator;
}

}

void printError(const QString &message)
{
    // The stream flushes when it goes out of scope, so the line is out before the function
    // returns.
    QTextStream err(stderr);
    err << "ticova: " << message << '\n';
}

// To be called before parseArguments(), which asks the parser for both options added here.
void setUpParser(QCommandLineParser &parser, const QString &description)
{
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    parser.addOption(
        {languageOptionName(),
         Words::tr("Use the language and formatting of TAG (for example de or fr-CA) instead of the environment's."),
         u"TAG"_s});
}

std::optional<int> parseArguments(QCommandLineParser &parser, const QStringList &arguments)
{
    // The parser sees "ticova ARGS…"; the command name only shows in the messages.
    currentCommand = arguments.value(1);
    QStringList ownArguments = arguments;
    // Without a command name there is nothing to take out; removing index 1 needs at least two
    // arguments.
    if (ownArguments.size() > 1)
        ownArguments.removeAt(1);
    // parse() only reports failure, where process() would end the program itself; this way the
    // exit code goes back through the caller.
    if (!parser.parse(ownArguments)) {
        printError(Words::tr("%1 (see ticova %2 --help)").arg(parser.errorText(), currentCommand));
        return Usage;
    }
    // Help comes before the check of the language tag, so --help still answers when the tag is
    // unknown.
    if (parser.isSet(u"help"_s) || parser.isSet(u"help-all"_s)) {
        // The parser's usage line names only the program; put the command after it.
        QString help = parser.helpText();
        const char *const parserContext = "QCommandLineParser";
        // Looks for the word in Qt's own translation context, because the help text was built from
        // the same translation. The match begins at the space before it, which stays in place:
        // "Usage: /usr/bin/ticova [options] BUNDLE" becomes "Usage: ticova bundle [options]
        // BUNDLE".
        const qsizetype options = help.indexOf(u' ' + QCoreApplication::translate(parserContext, "[options]"));
        const qsizetype lineEnd = help.indexOf(u'\n');
        // Replaces only within the first line. If the word is not there, the help is printed as Qt
        // made it.
        if (options >= 0 && options < lineEnd)
            help.replace(0, options, Words::tr("Usage: ticova %1").arg(currentCommand));
        QTextStream(stdout) << help;
        return Success;
    }
    if (parser.isSet(languageOptionName())) {
        const QString tag = parser.value(languageOptionName());
        const QLocale locale(tag);
        // QLocale falls back to C for a tag it does not know, so C counts as an error unless the
        // user asked for it by that name.
        if (locale.language() == QLocale::C && tag != u"C"_s) {
            printError(Words::tr("unknown language \"%1\"").arg(tag));
            return Usage;
        }
        // Affects the QLocale objects default-constructed from now on; the catalogues are
        // installed separately, by useLanguageOfArguments().
        QLocale::setDefault(locale);
    }
    return std::nullopt;
}

// Both bounds are inclusive. The messages name currentCommand, so parseArguments() has to run
// first.
bool expectPositionals(const QCommandLineParser &parser, qsizetype min, qsizetype max)
{
    const qsizetype count = parser.positionalArguments().size();
    if (count >= min && count <= max)
        return true;
    printError((count < min ? Words::tr("missing argument (see ticova %1 --help)")
                            : Words::tr("too many arguments (see ticova %1 --help)"))
                   .arg(currentCommand));
    return false;
}

bool readInputFile(const QString &path, qint64 maximumSize, QByteArray *data)
{
    const Ticova::FileGate::Check check = Ticova::FileGate::read(path, maximumSize, data);
    if (!check.isAccepted())
        printError(check.message(path));
    return check.isAccepted();
}

// Stops at the first file that fails; anchors read before it stay in the list, so a caller should
// not use the list after false. The bytes are appended as read, without being decoded here.
bool readTrustAnchors(const QCommandLineParser &parser, QList<QByteArray> *anchors)
{
    const QStringList files = parser.values(u"ca"_s);
    for (const QString &file : files) {
        QByteArray anchor;
        if (!readInputFile(file, Ticova::FileGate::MaximumCertificateSize, &anchor))
            return false;
        anchors->append(anchor);
    }
    return true;
}

void addConnectionOptions(QCommandLineParser &parser)
{
    parser.addOption(
        {u"allow-http"_s, Words::tr("Also ask web services on plain HTTP (local servers and tests only).")});
    parser.addOption(
        {u"tls-ca"_s,
         Words::tr("Also trust the TLS certificate authorities (PEM or DER) in FILE, such as a company's own; "
                   "may be given several times."),
         u"FILE"_s});
}

// Collects the certificates of all files first and assigns the configuration last, so a failure
// halfway leaves the caller's settings as they were.
bool readTlsConfiguration(const QCommandLineParser &parser, QSslConfiguration *configuration)
{
    const QStringList files = parser.values(u"tls-ca"_s);
    if (files.isEmpty())
        return true;
    QList<QSslCertificate> authorities;
    for (const QString &file : files) {
        QByteArray data;
        if (!readInputFile(file, Ticova::FileGate::MaximumCertificateSize, &data))
            return false;
        // One PEM file may hold several certificates, and all of them are taken. DER is tried only
        // when no PEM certificate was found.
        QList<QSslCertificate> found = QSslCertificate::fromData(data, QSsl::Pem);
        if (found.isEmpty())
            found = QSslCertificate::fromData(data, QSsl::Der);
        if (found.isEmpty()) {
            printError(Words::tr("\"%1\" holds no certificate in PEM or DER").arg(file));
            return false;
        }
        authorities += found;
    }
    *configuration = QSslConfiguration::defaultConfiguration();
    // Adds to the authorities of the default configuration rather than replacing them, so servers
    // trusted before remain trusted.
    configuration->addCaCertificates(authorities);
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

// Hands the reason back instead of printing it, since callers place it differently: runBundle() in
// its listing, loadPassOrBundle() in a line about the skipped entry.
std::unique_ptr<Ticova::Pass> loadBundleEntry(const Ticova::Passes &bundle, const QString &name, QString *reason)
{
    // Passes gives no bytes for an entry it cannot unpack; loading none would wrongly say "not a ZIP archive".
    const QByteArray data = bundle.passData(name);
    if (data.isEmpty()) {
        *reason = Words::tr("\"%1\" cannot be unpacked").arg(name);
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
    // Whatever is not recognised as a bundle is tried as a single pass, so that loadPass() prints
    // the reason when it is neither.
    if (Ticova::PassLoader::packageKindOfFile(path) != Ticova::PassLoader::PassBundle) {
        if (std::unique_ptr<Ticova::Pass> pass = loadPass(path))
            passes.push_back(std::move(pass));
        return passes;
    }
    const std::unique_ptr<Ticova::Passes> bundle = loadBundle(path);
    if (!bundle)
        return passes;
    for (const QString &name : bundle->entries()) {
        // Counts loaded passes, not entries: with a limit of 1 and an unreadable first entry, the
        // second is still tried. A negative limit means no limit.
        if (limit >= 0 && int(passes.size()) >= limit)
            break;
        QString reason;
        if (std::unique_ptr<Ticova::Pass> pass = loadBundleEntry(*bundle, name, &reason))
            passes.push_back(std::move(pass));
        else
            printError(Words::tr("%1: skipping %2: %3").arg(path, name, reason));
    }
    if (passes.empty())
        printError(Words::tr("\"%1\" is not a readable bundle: it holds no pass").arg(path));
    return passes;
}

bool writeOutputFile(const QString &path, const QByteArray &data)
{
    QString reason;
    if (!Ticova::FileGate::write(path, data, &reason)) {
        printError(Words::tr("cannot write %1: %2").arg(path, reason));
        return false;
    }
    return true;
}

// Encodes into memory first, so an image that cannot be encoded does not touch the file at the
// path.
bool writePng(const QString &path, const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        printError(Words::tr("cannot encode the image for %1").arg(path));
        return false;
    }
    if (!writeOutputFile(path, png))
        return false;
    // Say where the picture went: the file is the command's result.
    QTextStream(reportStreamFor(path)) << Words::tr("Wrote %1 (%2×%3 pixels)")
                                              .arg(QDir::toNativeSeparators(path), QLocale::c().toString(image.width()),
                                                   QLocale::c().toString(image.height()))
                                       << '\n';
    return true;
}

// Compares device and inode instead of names, so another path to the same file or pipe is
// recognised as well. The path has to exist by then, which is why writePng() asks after writing;
// if either lookup fails, the answer is stdout.
FILE *reportStreamFor(const QString &path)
{
    struct stat output = {};
    struct stat written = {};
    const bool same = fstat(STDOUT_FILENO, &output) == 0 && stat(QFile::encodeName(path).constData(), &written) == 0
        && output.st_dev == written.st_dev && output.st_ino == written.st_ino;
    return same ? stderr : stdout;
}

void useLanguageOfArguments(const QStringList &arguments)
{
    // The command's parser does not exist yet at this point, hence the scan by hand.
    const QString tag = languageTag(arguments);
    const QLocale locale(tag);
    // An unknown tag is refused by the command's parser, in the environment's language.
    if (!tag.isEmpty() && (locale.language() != QLocale::C || tag == u"C"_s))
        QLocale::setDefault(locale);
    // Comes after the default locale is set, because installCatalogue() picks the language from
    // it. The ":/" path lies in the resources built into the program.
    installCatalogue(u"ticova"_s, u":/ticova/i18n"_s);
    // The parser's own words (its headings and errors) come from Qt's catalogue, where it is installed.
    installCatalogue(u"qtbase"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
