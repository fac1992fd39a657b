// SPDX-License-Identifier: MIT
#include "command.h"
#include "common.h"
#include "describe.h"

#include <Ticova/pass.h>

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

int runShow(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(parser, u"Prints what a pass holds: its attributes, fields, barcodes, locations, seats and images."_s);
    const QCommandLineOption json(u"json"_s, u"Print one JSON document instead of text."_s);
    parser.addOption(json);
    parser.addPositionalArgument(u"pass"_s, u"The .pkpass file to read."_s, u"PASS"_s);
    if (const std::optional<int> exitCode = parseArguments(parser, arguments))
        return *exitCode;
    if (!expectPositionals(parser, 1, 1))
        return Usage;

    const std::unique_ptr<Ticova::Pass> pass = loadPass(parser.positionalArguments().constFirst());
    if (!pass)
        return Unreadable;
    QTextStream out(stdout);
    if (parser.isSet(json))
        out << QJsonDocument(passDocument(*pass)).toJson(QJsonDocument::Indented);
    else
        out << passText(*pass);
    return Success;
}
