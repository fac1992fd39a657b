// SPDX-License-Identifier: MIT
#include "command.h"
#include "common.h"

using namespace Qt::Literals::StringLiterals;

int runImage(const QStringList &arguments)
{
    Q_UNUSED(arguments);
    printError(u"image is not available yet"_s);
    return Usage;
}
