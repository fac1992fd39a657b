// SPDX-License-Identifier: MIT
#include "command.h"
#include "common.h"

#include <Ticova/changenotice.h>
#include <Ticova/pass.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

// The words of this command, translated in the context "diff".
struct Words
{
    Q_DECLARE_TR_FUNCTIONS(diff)
};

}

int runDiff(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(
        parser,
        Words::tr("Prints what changed from OLD to NEW, two versions of one pass, one line per change, as a user "
                  "would be told.\nExit codes: 0 compared, 1 unreadable or not versions of one pass, 2 usage error."));
    parser.addPositionalArgument(u"OLD"_s, Words::tr("The earlier version, a .pkpass file."));
    parser.addPositionalArgument(u"NEW"_s, Words::tr("The later version, a .pkpass file."));
    // A value here is an exit code that ends the command before either file is opened; an empty
    // optional lets it go on.
    if (const std::optional<int> exit = parseArguments(parser, arguments))
        return *exit;
    if (!expectPositionals(parser, 2, 2))
        return Usage;

    // The two indexes below rely on the count check above having let exactly two positionals
    // through.
    const QStringList paths = parser.positionalArguments();
    const std::unique_ptr<Ticova::Pass> before = loadPass(paths.at(0));
    if (!before)
        return Unreadable;
    const std::unique_ptr<Ticova::Pass> after = loadPass(paths.at(1));
    if (!after)
        return Unreadable;
    // Type identifier and serial number count as one pair: serial 42 under two different type
    // identifiers is two passes, and comparing those would report differences that no update made.
    // Both pairs go into the message so that the user sees which half differs.
    if (before->passTypeIdentifier() != after->passTypeIdentifier() || before->serialNumber() != after->serialNumber()) {
        printError(Words::tr("%1 and %2 are not versions of one pass (%3, %4)")
                       .arg(paths.at(0), paths.at(1), before->passTypeIdentifier() + u' ' + before->serialNumber(),
                            after->passTypeIdentifier() + u' ' + after->serialNumber()));
        return Unreadable;
    }
    QTextStream out(stdout);
    // The older pass is the one asked and the newer its argument, matching OLD and NEW. Without
    // notices the loop prints nothing and the command still succeeds, so silence means no change
    // to tell.
    const QList<Ticova::ChangeNotice> notices = Ticova::ChangeNotice::between(*before, *after);
    for (const Ticova::ChangeNotice &notice : notices)
        out << notice.message() << '\n';
    return Success;
}
