// SPDX-License-Identifier: MIT
// Placeholder until the card scene lands.
#include "command.h"
#include "common.h"

using namespace Qt::Literals::StringLiterals;

int runRender(const QStringList &arguments)
{
    Q_UNUSED(arguments);
    printError(u"render is not available yet"_s);
    return Usage;
}

int runView(const QStringList &arguments)
{
    Q_UNUSED(arguments);
    printError(u"view is not available yet"_s);
    return Usage;
}
