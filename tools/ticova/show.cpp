// SPDX-License-Identifier: MIT
#include "command.h"
#include "common.h"
#include "describe.h"

#include <Ticova/pass.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

// The words of this command, translated in the context "show".
struct Words
{
    Q_DECLARE_TR_FUNCTIONS(show)
};

}

// Runs in three steps, each able to end the command early: read the arguments, load the pass,
// print it. A wrong number of positionals returns Usage before the pass is loaded.
int runShow(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(parser,
                Words::tr("Prints what a pass holds: its attributes, fields, barcodes, locations, seats and images."));
    const QCommandLineOption json(u"json"_s, Words::tr("Print one JSON document instead of text."));
    parser.addOption(json);
    parser.addPositionalArgument(u"pass"_s, Words::tr("The .pkpass file to read."), u"PASS"_s);
    // The test is whether the optional holds a value, not whether that value is nonzero, so an
    // exit code of 0 also ends the command here.
    if (const std::optional<int> exitCode = parseArguments(parser, arguments))
        return *exitCode;
    if (!expectPositionals(parser, 1, 1))
        return Usage;

    const std::unique_ptr<Ticova::Pass> pass = loadPass(parser.positionalArguments().constFirst());
    if (!pass)
        return Unreadable;
    // Created only once the pass has loaded, so the Unreadable path above writes nothing through
    // it.
    QTextStream out(stdout);
    if (parser.isSet(json))
        out << QJsonDocument(passDocument(*pass)).toJson(QJsonDocument::Indented);
    else
        out << passText(*pass);
    return Success;
}
