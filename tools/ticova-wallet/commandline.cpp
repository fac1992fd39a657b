// SPDX-License-Identifier: MIT
#include "commandline.h"

#include "clock.h"

#include <Ticova/wallet.h>

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

// Turns the arguments into a CommandLine or ends the program on the spot. Help, the version and
// arguments that cannot be used do not return to the caller, so a returned value has an update
// interval of at least 1, and a moment that is invalid only when --now was absent. The translators
// must be installed before this runs, or the messages come untranslated. Options that exclude each
// other are not weighed here; the caller decides which one wins.
CommandLine CommandLine::parse(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(tr("Keeps your passes, reminds you of them and keeps them up to date."));
    parser.addHelpOption();
    // The application is named "ticova" for its folders; the version line names the program.
    const QCommandLineOption version(u"version"_s, tr("Displays version information."));
    const QCommandLineOption dir(u"dir"_s, tr("The wallet folder (default: %1).").arg(Ticova::Wallet::defaultDirectory()),
                                 u"DIR"_s);
    const QCommandLineOption background(u"background"_s, tr("Run without a window: remind and update only."));
    const QCommandLineOption service(u"service"_s, tr("Wait for the desktop's calls on the session bus, without a window until one is asked for."));
    const QCommandLineOption now(u"now"_s, tr("Act as if it were DATETIME (ISO 8601)."), u"DATETIME"_s);
    const QCommandLineOption allowHttp(u"allow-http"_s, tr("Allow updates over plain HTTP, for a server on this machine."));
    const QCommandLineOption interval(u"update-interval"_s, tr("Minutes between updates (default: 240)."), u"MINUTES"_s);
    const QCommandLineOption screenshot(u"screenshot"_s, tr("Write a picture of the window to FILE and quit."), u"FILE"_s);
    parser.addOptions({version, dir, background, service, now, allowHttp, interval, screenshot});
    parser.addPositionalArgument(u"files"_s, tr("Passes and bundles to add."), u"[FILE...]"_s);
    // Ends the program itself on --help, an unknown option or a missing value, so the lines below
    // see only arguments that parsed.
    parser.process(app);
    // Comes before any value is read, so --version succeeds even beside an unreadable --now.
    if (parser.isSet(version)) {
        std::printf("ticova-wallet %s\n", TICOVA_VERSION);
        ::exit(0);
    }

    CommandLine line;
    line.directory = parser.isSet(dir) ? parser.value(dir) : Ticova::Wallet::defaultDirectory();
    line.background = parser.isSet(background);
    line.service = parser.isSet(service);
    line.plainHttpAllowed = parser.isSet(allowHttp);
    // Stays empty without the option, which main() takes as no picture wanted.
    line.screenshot = parser.value(screenshot);
    line.files = parser.positionalArguments();
    if (parser.isSet(now)) {
        line.now = Clock::parse(parser.value(now));
        // Clock takes an invalid moment as the real time, so a mistyped date that got past here
        // would silently run at the wrong time.
        if (!line.now.isValid()) {
            qCritical("%s", qPrintable(tr("ticova-wallet: \"%1\" is no date and time: write it as 2026-12-24T18:30:00+01:00")
                                           .arg(parser.value(now))));
            ::exit(2);
        }
    }
    if (parser.isSet(interval)) {
        bool ok = false;
        line.updateInterval = parser.value(interval).toInt(&ok);
        // "4h" fails to parse and "0" parses but is below 1, so both end here. Without the option
        // the default of 4 * 60 stays, which the help text repeats as 240.
        if (!ok || line.updateInterval < 1) {
            qCritical("%s", qPrintable(tr("ticova-wallet: the update interval must be a number of minutes")));
            ::exit(2);
        }
    }
    return line;
}
