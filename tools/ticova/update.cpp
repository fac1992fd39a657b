// SPDX-License-Identifier: MIT
#include "command.h"
#include "common.h"

#include <Ticova/changenotice.h>
#include <Ticova/filegate_p.h>
#include <Ticova/pass.h>
#include <Ticova/passloader.h>
#include <Ticova/passupdater.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QSslConfiguration>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

// The words of this command, translated in the context "update".
struct Words
{
    Q_DECLARE_TR_FUNCTIONS(update)
};

}

namespace {

// Turns the signal-driven updater into a blocking call: it starts the request, spins a local event
// loop until finished arrives, and returns a copy of the result. The updater lives only for this
// call, so each fetch starts from a fresh configuration.
Ticova::PassUpdate fetch(const Ticova::Pass &pass, const QList<QByteArray> &anchors, const QByteArray &lastModified,
                         bool allowHttp, const std::optional<QSslConfiguration> &tls)
{
    Ticova::PassUpdater updater;
    updater.setTrustAnchors(anchors);
    updater.setPlainHttpAllowed(allowHttp);
    // Without a value the updater keeps the TLS configuration it was built with.
    if (tls)
        updater.setSslConfiguration(*tls);
    Ticova::PassUpdate result;
    QEventLoop loop;
    // Connected before update() so that the signal cannot be missed. The lambda holds references
    // to the locals result and loop, which stay alive because exec() keeps this frame open. The
    // result is copied out, as it must outlive the updater. A quit() made before exec() has no
    // effect, so finished has to arrive while the loop is running.
    QObject::connect(&updater, &Ticova::PassUpdater::finished, &loop, [&](const Ticova::PassUpdate &update) {
        result = update;
        loop.quit();
    });
    updater.update(pass, lastModified);
    loop.exec();
    return result;
}

}

int runUpdate(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(
        parser,
        Words::tr("Asks the issuer's web service of a pass for its latest version and writes it to FILE (which may "
                  "be PASS itself), then prints one line per change and the new Last-Modified value.\n"
                  "Exit codes: 0 updated or not modified, 1 unreadable pass or failed update, 2 usage error."));
    parser.addOption({
        {u"o"_s, u"output"_s},
        Words::tr("Write the new version to FILE."), u"FILE"_s
    });
    parser.addOption(
        {u"ca"_s,
         Words::tr(
             "Accept only a new version signed for the certificate (PEM or DER) in FILE; may be given several times."),
         u"FILE"_s});
    parser.addOption({u"if-modified-since"_s,
                      Words::tr("Send VALUE, the Last-Modified of the previous update, to skip an unchanged pass."),
                      u"VALUE"_s});
    addConnectionOptions(parser);
    parser.addPositionalArgument(u"PASS"_s, Words::tr("The .pkpass file to update."), u"PASS"_s);
    if (const std::optional<int> exit = parseArguments(parser, arguments))
        return *exit;
    if (!expectPositionals(parser, 1, 1))
        return Usage;
    // QCommandLineParser has no notion of a required option, so a missing -o is caught by hand,
    // before the pass is read or the web service asked.
    if (!parser.isSet(u"output"_s)) {
        printError(Words::tr("missing -o FILE (see ticova update --help)"));
        return Usage;
    }

    QList<QByteArray> anchors;
    if (!readTrustAnchors(parser, &anchors))
        return Usage;
    // Stays empty unless --tls-ca is given, and fetch() then sets no TLS configuration at all.
    std::optional<QSslConfiguration> tls;
    if (parser.isSet(u"tls-ca"_s)) {
        tls.emplace();
        if (!readTlsConfiguration(parser, &*tls))
            return Usage;
    }

    // Read whole before anything is written, so that -o may name the input itself.
    const QString path = parser.positionalArguments().constFirst();
    // The size limit is passed to the read itself, ahead of any parsing of the package.
    QByteArray data;
    if (!readInputFile(path, Ticova::FileGate::MaximumPackageSize, &data))
        return Unreadable;
    Ticova::PassLoader loader;
    const std::unique_ptr<Ticova::Pass> pass = loader.loadData(data, path);
    if (!pass) {
        printError(loader.errorString());
        return Unreadable;
    }

    // Without --if-modified-since the value is an empty byte array. toLocal8Bit() here mirrors
    // fromLocal8Bit() at the end, so a printed Last-Modified value can be handed back on the next
    // run.
    const Ticova::PassUpdate update = fetch(*pass, anchors, parser.value(u"if-modified-since"_s).toLocal8Bit(),
                                            parser.isSet(u"allow-http"_s), tls);
    QTextStream out(reportStreamFor(parser.value(u"output"_s)));
    // Not modified counts as success, but no file is written: FILE keeps whatever it held, or
    // stays absent.
    if (update.status() == Ticova::PassUpdate::NotModified) {
        out << Words::tr("Not modified") << '\n';
    } else if (update.isUpdated()) {
        const QString output = parser.value(u"output"_s);
        // Compares the two passes held in memory, the old one being the pass loaded above. The
        // notices are printed only after the write succeeds, so a failed write reports no changes.
        const QList<Ticova::ChangeNotice> notices = Ticova::ChangeNotice::between(*pass, *update.pass());
        if (!writeOutputFile(output, update.data()))
            return Unreadable;
        out << Words::tr("Updated: wrote %1").arg(QDir::toNativeSeparators(output)) << '\n';
        for (const Ticova::ChangeNotice &notice : notices)
            out << notice.message() << '\n';
    } else {
        printError(Words::tr("update failed: %1").arg(update.errorString()));
        return Unreadable;
    }
    // Reached after both an update and a not-modified answer, since failures have returned by now.
    // The label is not translated, so it reads the same in every language; the line is left out
    // when there is no value.
    if (!update.lastModified().isEmpty())
        out << "Last-Modified: " << QString::fromLocal8Bit(update.lastModified()) << '\n';
    return Success;
}
