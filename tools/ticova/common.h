// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

class QCommandLineParser;
class QImage;
class QSslConfiguration;

namespace Ticova {
class Pass;
class Passes;
}

//! What ticova returns to the shell; --help lists these.
enum ExitCode {
    Success = 0,
    Unreadable = 1, //!< the input is not a readable pass or bundle, or the output cannot be written
    Usage = 2, //!< unknown command, missing or bad argument, unknown image name
    NotVerified = 3, //!< the pass is readable but its signature does not hold
};

//! Installs ticova's words, and Qt's, for the language that --language in \a arguments names, else for
//! the environment's; to be called once the application object exists, before anything is said.
void useLanguageOfArguments(const QStringList &arguments);

//! Writes "ticova: <message>" as one line on stderr.
void printError(const QString &message);

//! Adds --help and --language to  parser, with the command's  description.
void setUpParser(QCommandLineParser &parser, const QString &description);
//! Parses a command's  arguments (program, command name, then its own) and applies --language;
//! an exit code means stop and return it (after --help or a usage error on stderr).
std::optional<int> parseArguments(QCommandLineParser &parser, const QStringList &arguments);
//! False, after a usage error, unless the command got between  min and  max positional arguments.
bool expectPositionals(const QCommandLineParser &parser, qsizetype min, qsizetype max);

//! Reads the whole file \a path, a regular file of at most \a maximumSize bytes; on failure prints
//! why in one line and returns false.
bool readInputFile(const QString &path, qint64 maximumSize, QByteArray *data);
//! Reads the certificates named by the --ca options of \a parser into \a anchors; false after
//! one line when a file cannot be read.
bool readTrustAnchors(const QCommandLineParser &parser, QList<QByteArray> *anchors);
//! Adds --allow-http and --tls-ca to \a parser, for the commands that ask issuers for updates.
void addConnectionOptions(QCommandLineParser &parser);
//! The TLS settings that --tls-ca of \a parser asks for, in \a configuration (untouched without
//! the option); false after one line when a file cannot be read or holds no certificate.
bool readTlsConfiguration(const QCommandLineParser &parser, QSslConfiguration *configuration);
//! Loads the pass package \a path; null after the library's reason, in one line on stderr.
std::unique_ptr<Ticova::Pass> loadPass(const QString &path);
//! Opens the bundle \a path; null after the library's reason, in one line on stderr.
std::unique_ptr<Ticova::Passes> loadBundle(const QString &path);
//! Loads the entry \a name of \a bundle; null with the library's reason in \a reason.
std::unique_ptr<Ticova::Pass> loadBundleEntry(const Ticova::Passes &bundle, const QString &name, QString *reason);

//! The pass \a path, or the passes of the bundle \a path in their order, at most \a limit of them;
//! a bundle's entries that are not passes are skipped with a line each. Empty after one line saying why.
std::vector<std::unique_ptr<Ticova::Pass>> loadPassOrBundle(const QString &path, int limit = -1);

//! Writes \a data to \a path all at once (a device or pipe is written in place, every byte
//! checked); a failure leaves no file behind and prints why.
bool writeOutputFile(const QString &path, const QByteArray &data);
//! Writes \a image as PNG to \a path like writeOutputFile.
bool writePng(const QString &path, const QImage &image);
//! Where to say what went to \a path: standard output, or standard error when \a path is standard
//! output itself ("-o /dev/stdout"), whose bytes the words must not join.
FILE *reportStreamFor(const QString &path);
