// SPDX-License-Identifier: MIT
// thumbnail: the card of a pass, or of a bundle's first pass, as a small PNG for file managers.
#include "card.h"
#include "command.h"
#include "common.h"

#include <Ticova/pass.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// The words of this command, translated in the context "thumbnail".
struct Words
{
    Q_DECLARE_TR_FUNCTIONS(thumbnail)
};

}

namespace {

constexpr int defaultSize = 256;
constexpr int minimumSize = 16;
constexpr int maximumSize = 4096;
// The longer side of the card, in points; the card is drawn at the smallest whole density that
// gives at least the asked size, then scaled down, so small thumbnails cost no more than one card.
constexpr double cardHeight = 420;
constexpr int maximumDensity = 10;

//! The size asked by --size N or --size=N in \a argv, or 0 when it is missing or not a number.
int sizeArgument(int argc, char *argv[])
{
    int size = 0;
    for (int i = 2; i < argc; ++i) {
        const char *value = nullptr;
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            value = argv[i + 1];
        else if (std::strncmp(argv[i], "--size=", 7) == 0)
            value = argv[i] + 7;
        if (value)
            size = QByteArray(value).toInt();
    }
    return size;
}

int densityFor(int size)
{
    return std::clamp(int(std::ceil(size / cardHeight)), 1, maximumDensity);
}

}

void prepareThumbnail(int argc, char *argv[])
{
    const int size = sizeArgument(argc, argv);
    prepareOffscreenCard(QByteArray::number(densityFor(size > 0 ? size : defaultSize)));
}

int runThumbnail(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(parser,
                Words::tr("Draws the card of a pass, or of a bundle's first pass, into a PNG file whose longer side "
                          "is at most N pixels, for file managers' previews."));
    parser.addPositionalArgument(u"PASS"_s, Words::tr("The pass package (.pkpass) or bundle (.pkpasses)."));
    parser.addPositionalArgument(u"OUTPUT"_s, Words::tr("The PNG file to write."));
    parser.addOption({u"size"_s, Words::tr("The longest side in pixels, from 16 to 4096 (default 256)."), u"N"_s,
                      QString::number(defaultSize)});
    if (const std::optional<int> exit = parseArguments(parser, arguments))
        return *exit;
    if (!expectPositionals(parser, 2, 2))
        return Usage;
    bool ok = false;
    const int size = parser.value(u"size"_s).toInt(&ok);
    if (!ok || size < minimumSize || size > maximumSize) {
        printError(Words::tr("--size takes a whole number from 16 to 4096, not \"%1\"").arg(parser.value(u"size"_s)));
        return Usage;
    }

    const auto passes = loadPassOrBundle(parser.positionalArguments().at(0), 1);
    if (passes.empty())
        return Unreadable;
    QImage image = drawCard(passes.front().get());
    if (image.isNull())
        return Unreadable;
    if (image.width() > size || image.height() > size)
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return writePng(parser.positionalArguments().at(1), image) ? Success : Unreadable;
}
