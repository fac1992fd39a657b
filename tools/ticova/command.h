// SPDX-License-Identifier: MIT
#pragma once

#include <QLatin1String>
#include <QStringList>

//! One sub-command of ticova; main() walks a table of these.
struct Command
{
    QLatin1String name;
    //! One line for ticova --help, in English; translated where it is shown.
    const char *summary;
    //! Whether the command needs a QGuiApplication rather than a QCoreApplication.
    bool needsGui;
    //! Runs the command; \a arguments start with the program and the command name.
    int (*run)(const QStringList &arguments);
};

int runShow(const QStringList &arguments);
int runBundle(const QStringList &arguments);
int runImage(const QStringList &arguments);
//! Sets up what render needs before the application object exists (its scale, its renderer).
void prepareRender(int argc, char *argv[]);
int runRender(const QStringList &arguments);
//! False, after a one-line error, when view cannot open a window.
bool prepareView(int argc, char *argv[]);
int runView(const QStringList &arguments);
int runVerify(const QStringList &arguments);
int runUpdate(const QStringList &arguments);
int runDiff(const QStringList &arguments);
//! Sets up what thumbnail needs before the application object exists (its density, its renderer).
void prepareThumbnail(int argc, char *argv[]);
int runThumbnail(const QStringList &arguments);
int runWallet(const QStringList &arguments);
