// SPDX-License-Identifier: MIT
#pragma once
// Runs the real ticova program, as the tests of its commands do.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

//! What one run of the program printed, and how it ended.
struct ToolRun
{
    //! -1 when the program did not start, crashed or did not finish in time.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

/*!
    Runs ticova with \a arguments in \a workingDirectory (the test's own when empty). The locale is
    C, so that a run without --language is predictable, unless \a locale names the variables of
    another ("LANG=de_DE.UTF-8"; all others of the locale are then unset). The test's event loop
    runs meanwhile, so that a server the test runs can answer the program.
*/
inline ToolRun runTicova(const QStringList &arguments, const QString &workingDirectory = QString(),
                         const QStringList &locale = {QStringLiteral("LC_ALL=C")})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QString::fromLatin1(name));
    for (const QString &variable : locale)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(TICOVA_PROGRAM), arguments);
    if (!process.waitForStarted())
        return {};
    const bool ended = !finished.isEmpty() || finished.wait(120000);
    const bool normal = ended && process.exitStatus() == QProcess::NormalExit;
    return {normal ? process.exitCode() : -1, process.readAllStandardOutput(), process.readAllStandardError()};
}
