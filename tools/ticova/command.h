// SPDX-License-Identifier: MIT
#pragma once

#include <QLatin1String>
#include <QStringList>

//! One sub-command of ticova; main() walks a table of these.
struct Command
{
    QLatin1String name;
    QLatin1String summary;
    //! Whether the command needs a QGuiApplication rather than a QCoreApplication.
    bool needsGui;
    //! Runs the command; \a arguments start with the program and the command name.
    int (*run)(const QStringList &arguments);
};

int runShow(const QStringList &arguments);
int runBundle(const QStringList &arguments);
int runImage(const QStringList &arguments);
int runRender(const QStringList &arguments);
int runView(const QStringList &arguments);
int runVerify(const QStringList &arguments);
