// SPDX-License-Identifier: MIT
#include "command.h"
#include "common.h"

using namespace Qt::Literals::StringLiterals;

int runShow(const QStringList &arguments)
{
    Q_UNUSED(arguments);
    printError(u"show is not available yet"_s);
    return Usage;
}
