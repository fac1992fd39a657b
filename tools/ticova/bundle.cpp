// SPDX-License-Identifier: MIT
#include "command.h"
#include "common.h"

using namespace Qt::Literals::StringLiterals;

int runBundle(const QStringList &arguments)
{
    Q_UNUSED(arguments);
    printError(u"bundle is not available yet"_s);
    return Usage;
}
