// SPDX-License-Identifier: MIT
#include "command.h"
#include "common.h"
#include "describe.h"

#include <Ticova/pass.h>

#include <QCommandLineParser>
#include <QImage>

using namespace Qt::Literals::StringLiterals;

int runImage(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(parser, u"Writes one image of a pass as PNG, as the pass serves it at a screen density."_s);
    const QCommandLineOption scale(u"scale"_s, u"The screen density to ask for: 1, 2 or 3 (default 1)."_s, u"N"_s,
                                   u"1"_s);
    const QCommandLineOption output({u"o"_s, u"output"_s}, u"The PNG file to write."_s, u"FILE"_s);
    parser.addOption(scale);
    parser.addOption(output);
    parser.addPositionalArgument(u"pass"_s, u"The .pkpass file to read."_s, u"PASS"_s);
    parser.addPositionalArgument(u"name"_s, u"The image: "_s + imageNames().join(u", "_s) + u'.', u"NAME"_s);
    if (const std::optional<int> exitCode = parseArguments(parser, arguments))
        return *exitCode;
    if (!expectPositionals(parser, 2, 2))
        return Usage;
    const QString name = parser.positionalArguments().at(1);
    if (!imageNames().contains(name)) {
        printError(u"unknown image name \""_s + name + u"\" (one of "_s + imageNames().join(u", "_s) + u')');
        return Usage;
    }
    bool ok = false;
    const uint density = parser.value(scale).toUInt(&ok);
    if (!ok || density < 1 || density > 10) {
        printError(u"--scale takes a whole number from 1 to 10"_s);
        return Usage;
    }
    if (!parser.isSet(output)) {
        printError(u"missing -o FILE (see ticova image --help)"_s);
        return Usage;
    }

    const QString path = parser.positionalArguments().constFirst();
    const std::unique_ptr<Ticova::Pass> pass = loadPass(path);
    if (!pass)
        return Unreadable;
    if (!pass->hasImage(name)) {
        printError(path + u" has no "_s + name + u" image"_s);
        return Unreadable;
    }
    const QImage image = pass->image(name, density);
    if (image.isNull()) {
        printError(u"the "_s + name + u" image of "_s + path + u" cannot be decoded"_s);
        return Unreadable;
    }
    return writePng(parser.value(output), image) ? Success : Unreadable;
}
