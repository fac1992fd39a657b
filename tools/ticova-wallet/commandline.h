// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>

//! What the command line asks of the wallet.
struct CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    QString directory;
    bool background = false;
    //! Started by the session bus for a call: no window until the call asks for one.
    bool service = false;
    QDateTime now;
    bool plainHttpAllowed = false;
    int updateInterval = 4 * 60;
    //! Where to write a picture of the window once it shows; then the program ends.
    QString screenshot;
    QStringList files;

    //! Reads the arguments of \a app; exits with a message on a usage error.
    static CommandLine parse(const QCoreApplication &app);
};
