// SPDX-License-Identifier: MIT
#include "command.h"
#include "common.h"
#include "describe.h"

#include <Ticova/pass.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QImage>

using namespace Qt::Literals::StringLiterals;

namespace {

// The words of this command, translated in the context "image".
struct Words
{
    Q_DECLARE_TR_FUNCTIONS(image)
};

}

int runImage(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(parser, Words::tr("Writes one image of a pass as PNG, as the pass serves it at a screen density."));
    const QCommandLineOption scale(u"scale"_s, Words::tr("The screen density to ask for: 1, 2 or 3 (default 1)."),
                                   u"N"_s, u"1"_s);
    const QCommandLineOption output({u"o"_s, u"output"_s}, Words::tr("The PNG file to write."), u"FILE"_s);
    parser.addOption(scale);
    parser.addOption(output);
    parser.addPositionalArgument(u"pass"_s, Words::tr("The .pkpass file to read."), u"PASS"_s);
    parser.addPositionalArgument(u"name"_s, Words::tr("The image: %1.").arg(imageNames().join(u", "_s)), u"NAME"_s);
    if (const std::optional<int> exitCode = parseArguments(parser, arguments))
        return *exitCode;
    if (!expectPositionals(parser, 2, 2))
        return Usage;
    // The name is checked against the known list before the file is read, so a misspelt name is a
    // usage error even when the pass is unreadable too.
    const QString name = parser.positionalArguments().at(1);
    if (!imageNames().contains(name)) {
        printError(Words::tr("unknown image name \"%1\" (one of %2)").arg(name, imageNames().join(u", "_s)));
        return Usage;
    }
    bool ok = false;
    // The default "1" is parsed here as well when the option is absent. Text such as "1.5" or "-1"
    // clears ok, while "0" converts and is refused by the lower bound.
    const uint density = parser.value(scale).toUInt(&ok);
    if (!ok || density < 1 || density > 10) {
        printError(Words::tr("--scale takes a whole number from 1 to 10"));
        return Usage;
    }
    // The parser does not enforce that the option is given, so its absence is caught here, before
    // any loading or decoding.
    if (!parser.isSet(output)) {
        printError(Words::tr("missing -o FILE (see ticova image --help)"));
        return Usage;
    }

    const QString path = parser.positionalArguments().constFirst();
    const std::unique_ptr<Ticova::Pass> pass = loadPass(path);
    if (!pass)
        return Unreadable;
    // Asking first whether the pass has the image keeps two failures apart: one that is absent,
    // told here, and one that is present but yields a null image below.
    if (!pass->hasImage(name)) {
        printError(Words::tr("%1 has no %2 image").arg(path, name));
        return Unreadable;
    }
    const QImage image = pass->image(name, density);
    if (image.isNull()) {
        printError(Words::tr("the %1 image of %2 cannot be decoded").arg(name, path));
        return Unreadable;
    }
    // A failed write ends with the same exit code as an unreadable pass.
    return writePng(parser.value(output), image) ? Success : Unreadable;
}
