// SPDX-License-Identifier: MIT
#include "command.h"
#include "common.h"
#include "describe.h"

#include <Ticova/pass.h>
#include <Ticova/passes.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

// The words of this command, translated in the context "bundle".
struct Words
{
    Q_DECLARE_TR_FUNCTIONS(bundle)
};

}

// Builds the text and the JSON side by side in one pass over the entries, and prints only after
// the loop, once it is known whether the bundle held a pass at all.
int runBundle(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(
        parser,
        Words::tr("Lists the passes of a .pkpasses bundle, one line each, and says why an entry is not a pass."));
    const QCommandLineOption json(u"json"_s, Words::tr("Print one JSON document instead of text."));
    parser.addOption(json);
    parser.addPositionalArgument(u"bundle"_s, Words::tr("The .pkpasses file to read."), u"BUNDLE"_s);
    // A value here ends the command: Success after --help, Usage after a bad argument. An empty
    // optional means go on.
    if (const std::optional<int> exitCode = parseArguments(parser, arguments))
        return *exitCode;
    if (!expectPositionals(parser, 1, 1))
        return Usage;

    const QString path = parser.positionalArguments().constFirst();
    const std::unique_ptr<Ticova::Passes> bundle = loadBundle(path);
    if (!bundle)
        return Unreadable;
    const QStringList entries = bundle->entries();

    QString text;
    QJsonArray documents;
    int passCount = 0;
    for (const QString &name : entries) {
        QString reason;
        // An entry that fails does not fail the command; its reason becomes part of the listing
        // and the loop goes on.
        const std::unique_ptr<Ticova::Pass> pass = loadBundleEntry(*bundle, name, &reason);
        if (pass)
            ++passCount;
        text += name + u": "_s + (pass ? passSummary(*pass) : Words::tr("not a pass: %1").arg(reason)) + u'\n';
        // The three keys are present for each entry, and either "pass" or "error" is null, since a
        // default QJsonValue is null.
        documents.append(QJsonObject{
            {u"name"_s,  name                                                 },
            {u"pass"_s,  pass ? QJsonValue(passDocument(*pass)) : QJsonValue()},
            {u"error"_s, pass ? QJsonValue() : QJsonValue(reason)             },
        });
    }
    // Nothing has gone to stdout yet, so it stays empty on this error. A bundle without entries
    // ends here too, while one pass among several bad entries is enough for Success.
    if (passCount == 0) {
        printError(Words::tr("\"%1\" is not a readable bundle: it holds no pass").arg(path));
        return Unreadable;
    }
    QTextStream out(stdout);
    if (parser.isSet(json))
        out << QJsonDocument(QJsonObject{
                                 {u"entries"_s, documents}
        })
                   .toJson(QJsonDocument::Indented);
    else
        out << text;
    return Success;
}
