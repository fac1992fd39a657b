// SPDX-License-Identifier: MIT
// Prints what a pass package holds.
#include <Ticova/pass.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMetaEnum>
#include <QTextStream>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Loads the single package named on the command line and writes its type and description to
// standard output. It ends with 1 when the argument count is not one or the package cannot be
// loaded.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Shows the content of a Wallet pass package."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"file"_s, u"The .pkpass file to read."_s);
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);

    // The pointer from fromFile() is owned here, and null means that the file gave no pass.
    const std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromFile(parser.positionalArguments().constFirst()));
    if (!pass)
        return 1;

    QTextStream out(stdout);
    // The type is written as its enum key, so it stays the same in any language.
    out << "Type: " << QMetaEnum::fromType<Ticova::Pass::Type>().valueToKey(pass->type()) << '\n';
    out << "Description: " << pass->description() << '\n';
    return 0;
}
