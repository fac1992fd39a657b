// SPDX-License-Identifier: MIT
#include "command.h"
#include "common.h"

#include <Ticova/changenotice.h>
#include <Ticova/filegate_p.h>
#include <Ticova/pass.h>
#include <Ticova/passloader.h>
#include <Ticova/passupdater.h>

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QSslConfiguration>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

Ticova::PassUpdate fetch(const Ticova::Pass &pass, const QList<QByteArray> &anchors, const QByteArray &lastModified,
                         bool allowHttp, const std::optional<QSslConfiguration> &tls)
{
    Ticova::PassUpdater updater;
    updater.setTrustAnchors(anchors);
    updater.setPlainHttpAllowed(allowHttp);
    if (tls)
        updater.setSslConfiguration(*tls);
    Ticova::PassUpdate result;
    QEventLoop loop;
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
    setUpParser(parser,
                u"Asks the issuer's web service of a pass for its latest version and writes it to FILE (which may "
                "be PASS itself), then prints one line per change and the new Last-Modified value.\n"
                "Exit codes: 0 updated or not modified, 1 unreadable pass or failed update, 2 usage error."_s);
    parser.addOption({{u"o"_s, u"output"_s}, u"Write the new version to FILE."_s, u"FILE"_s});
    parser.addOption(
        {u"ca"_s, u"Accept only a new version signed for the certificate (PEM or DER) in FILE; may be given several times."_s,
         u"FILE"_s});
    parser.addOption({u"if-modified-since"_s,
                      u"Send VALUE, the Last-Modified of the previous update, to skip an unchanged pass."_s, u"VALUE"_s});
    addConnectionOptions(parser);
    parser.addPositionalArgument(u"PASS"_s, u"The .pkpass file to update."_s);
    if (const std::optional<int> exit = parseArguments(parser, arguments))
        return *exit;
    if (!expectPositionals(parser, 1, 1))
        return Usage;
    if (!parser.isSet(u"output"_s)) {
        printError(u"missing -o FILE (see ticova update --help)"_s);
        return Usage;
    }

    QList<QByteArray> anchors;
    if (!readTrustAnchors(parser, &anchors))
        return Usage;
    std::optional<QSslConfiguration> tls;
    if (parser.isSet(u"tls-ca"_s)) {
        tls.emplace();
        if (!readTlsConfiguration(parser, &*tls))
            return Usage;
    }

    // Read whole before anything is written, so that -o may name the input itself.
    const QString path = parser.positionalArguments().constFirst();
    QByteArray data;
    if (!readInputFile(path, Ticova::FileGate::MaximumPackageSize, &data))
        return Unreadable;
    Ticova::PassLoader loader;
    const std::unique_ptr<Ticova::Pass> pass = loader.loadData(data, path);
    if (!pass) {
        printError(loader.errorString());
        return Unreadable;
    }

    const Ticova::PassUpdate update = fetch(*pass, anchors, parser.value(u"if-modified-since"_s).toLocal8Bit(),
                                            parser.isSet(u"allow-http"_s), tls);
    QTextStream out(stdout);
    if (update.status() == Ticova::PassUpdate::NotModified) {
        out << "Not modified\n";
    } else if (update.isUpdated()) {
        const QString output = parser.value(u"output"_s);
        const QList<Ticova::ChangeNotice> notices = Ticova::ChangeNotice::between(*pass, *update.pass());
        if (!writeOutputFile(output, update.data()))
            return Unreadable;
        out << "Updated: wrote " << QDir::toNativeSeparators(output) << '\n';
        for (const Ticova::ChangeNotice &notice : notices)
            out << notice.message() << '\n';
    } else {
        printError(u"update failed: "_s + update.errorString());
        return Unreadable;
    }
    if (!update.lastModified().isEmpty())
        out << "Last-Modified: " << QString::fromLocal8Bit(update.lastModified()) << '\n';
    return Success;
}
