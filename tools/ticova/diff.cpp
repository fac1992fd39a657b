// SPDX-License-Identifier: MIT
#include "command.h"
#include "common.h"

#include <Ticova/changenotice.h>
#include <Ticova/pass.h>

#include <QCommandLineParser>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

int runDiff(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(parser,
                u"Prints what changed from OLD to NEW, two versions of one pass, one line per change, as a user "
                "would be told.\nExit codes: 0 compared, 1 unreadable or not versions of one pass, 2 usage error."_s);
    parser.addPositionalArgument(u"OLD"_s, u"The earlier version, a .pkpass file."_s);
    parser.addPositionalArgument(u"NEW"_s, u"The later version, a .pkpass file."_s);
    if (const std::optional<int> exit = parseArguments(parser, arguments))
        return *exit;
    if (!expectPositionals(parser, 2, 2))
        return Usage;

    const QStringList paths = parser.positionalArguments();
    const std::unique_ptr<Ticova::Pass> before = loadPass(paths.at(0));
    if (!before)
        return Unreadable;
    const std::unique_ptr<Ticova::Pass> after = loadPass(paths.at(1));
    if (!after)
        return Unreadable;
    if (before->passTypeIdentifier() != after->passTypeIdentifier() || before->serialNumber() != after->serialNumber()) {
        printError(paths.at(0) + u" and "_s + paths.at(1) + u" are not versions of one pass ("_s
                   + before->passTypeIdentifier() + u' ' + before->serialNumber() + u", "_s
                   + after->passTypeIdentifier() + u' ' + after->serialNumber() + u')');
        return Unreadable;
    }
    QTextStream out(stdout);
    const QList<Ticova::ChangeNotice> notices = Ticova::ChangeNotice::between(*before, *after);
    for (const Ticova::ChangeNotice &notice : notices)
        out << notice.message() << '\n';
    return Success;
}
