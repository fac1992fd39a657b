// SPDX-License-Identifier: MIT
#include "command.h"
#include "common.h"

#include <Ticova/changenotice.h>
#include <Ticova/passupdater.h>
#include <Ticova/wallet.h>
#include <Ticova/walletupdater.h>

#include <QCommandLineParser>
#include <QEventLoop>
#include <QGeoCoordinate>
#include <QMap>
#include <QMetaEnum>
#include <QSet>
#include <QSslConfiguration>
#include <QTextStream>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Indexed by Wallet::State and Wallet::Outcome.
constexpr QLatin1String stateNames[] = {"relevant"_L1, "upcoming"_L1, "undated"_L1, "past"_L1,
                                        "expired"_L1,  "voided"_L1,   "archived"_L1};
constexpr QLatin1String outcomeNames[] = {"added"_L1, "replaced"_L1, "unchanged"_L1, "refused"_L1};

QString typeName(Ticova::Pass::Type type)
{
    return QString::fromLatin1(QMetaEnum::fromType<Ticova::Pass::Type>().valueToKey(type));
}

//! The state, then the user's flags it does not say already: "upcoming,pinned".
QString stateColumn(const Ticova::Wallet::Entry &entry)
{
    QStringList words{stateNames[entry.state]};
    if (entry.archived && entry.state != Ticova::Wallet::Archived)
        words.append(u"archived"_s);
    if (entry.pinned)
        words.append(u"pinned"_s);
    return words.join(u',');
}

//! One line per pass, tab-separated: id, type, organisation, description, the pass's next date (the
//! issuer's own time in its coming window), state and flags; a failed read of the index is an error, never an empty wallet.
int printEntries(const Ticova::Wallet &wallet, const QList<Ticova::Wallet::Entry> &entries)
{
    if (wallet.error() != Ticova::Wallet::NoError) {
        printError(u"cannot read the wallet: "_s + wallet.errorString());
        return Unreadable;
    }
    QTextStream out(stdout);
    for (const Ticova::Wallet::Entry &entry : entries) {
        const QString date = entry.nextDate.isValid() ? entry.nextDate.toString(Qt::ISODate) : u"-"_s;
        out << entry.id() << '\t' << typeName(entry.type) << '\t' << entry.organizationName << '\t'
            << entry.description << '\t' << date << '\t' << stateColumn(entry) << '\n';
    }
    return Success;
}

//! Splits \a id; false after a usage error.
bool splitIdArgument(const QString &id, QString *type, QString *serial)
{
    if (Ticova::Wallet::splitId(id, type, serial))
        return true;
    printError(u"\""_s + id + u"\" is not a pass id: write PASSTYPEIDENTIFIER/SERIALNUMBER, as list shows"_s);
    return false;
}

//! Tells why a change to the pass \a id did not happen: the wallet failed, or it does not hold the pass.
int changeFailed(const Ticova::Wallet &wallet, const QString &id)
{
    if (wallet.error() != Ticova::Wallet::NoError)
        printError(u"cannot change \""_s + id + u"\": "_s + wallet.errorString());
    else
        printError(u"the wallet holds no pass \""_s + id + u'"');
    return Unreadable;
}

// The flag commands, by name: which flag, and what it becomes.
struct FlagAction
{
    QLatin1String name;
    bool pinned; //!< the pinned flag, else the archived one
    bool value;
};
constexpr FlagAction flagActions[] = {
    {"pin"_L1, true, true},
    {"unpin"_L1, true, false},
    {"archive"_L1, false, true},
    {"unarchive"_L1, false, false},
};

const FlagAction *flagAction(const QString &name)
{
    for (const FlagAction &action : flagActions) {
        if (name == action.name)
            return &action;
    }
    return nullptr;
}

int setFlag(Ticova::Wallet &wallet, const FlagAction &action, const QString &id)
{
    QString type;
    QString serial;
    if (!splitIdArgument(id, &type, &serial))
        return Usage;
    const bool done = action.pinned ? wallet.setPinned(type, serial, action.value)
                                    : wallet.setArchived(type, serial, action.value);
    return done ? Success : changeFailed(wallet, id);
}

// "LAT,LON" in degrees; an invalid coordinate for anything else.
QGeoCoordinate coordinateOf(const QString &text)
{
    const QStringList parts = text.split(u',');
    bool latitudeOk = false;
    bool longitudeOk = false;
    const QGeoCoordinate position = parts.size() == 2
        ? QGeoCoordinate(parts.at(0).trimmed().toDouble(&latitudeOk), parts.at(1).trimmed().toDouble(&longitudeOk))
        : QGeoCoordinate();
    return latitudeOk && longitudeOk ? position : QGeoCoordinate();
}

int add(Ticova::Wallet &wallet, const QStringList &files)
{
    QTextStream out(stdout);
    bool refusedAny = false;
    // All at once, so that the wallet imports many files in shared batches.
    const QList<Ticova::Wallet::ImportResult> results = wallet.importFiles(files);
    for (const Ticova::Wallet::ImportResult &result : results) {
        if (result.outcome == Ticova::Wallet::Refused) {
            refusedAny = true;
            printError(result.reason);
            continue;
        }
        out << result.source << ": " << result.passTypeIdentifier << '/' << result.serialNumber << ' '
            << outcomeNames[result.outcome] << '\n';
    }
    return refusedAny ? Unreadable : Success;
}

int remove(Ticova::Wallet &wallet, const QString &id)
{
    QString type;
    QString serial;
    if (!splitIdArgument(id, &type, &serial))
        return Usage;
    return wallet.remove(type, serial) ? Success : changeFailed(wallet, id);
}

int exportBundle(Ticova::Wallet &wallet, const QString &fileName, const QStringList &ids)
{
    for (const QString &id : ids) {
        QString type;
        QString serial;
        if (!Ticova::Wallet::splitId(id, &type, &serial) || !wallet.entry(type, serial).isValid()) {
            printError(u"the wallet holds no pass \""_s + id + u'"');
            return Unreadable;
        }
    }
    QMap<QString, QString> leftOut;
    const bool written = wallet.exportBundle(fileName, ids, &leftOut);
    for (auto it = leftOut.cbegin(); it != leftOut.cend(); ++it)
        printError(u"left out \""_s + it.key() + u"\": "_s + it.value());
    if (!written) {
        printError(wallet.errorString());
        return Unreadable;
    }
    const qsizetype chosen = ids.isEmpty() ? wallet.count() : QSet<QString>(ids.cbegin(), ids.cend()).size();
    QTextStream(stdout) << "wrote " << chosen - leftOut.size() << " passes to " << fileName << '\n';
    return leftOut.isEmpty() ? Success : Unreadable;
}

// Asks each pass's web service for its latest version; prints what changed as each answer comes.
int update(Ticova::Wallet &wallet, const QCommandLineParser &parser)
{
    QSslConfiguration tls;
    const bool ownAuthorities = parser.isSet(u"tls-ca"_s);
    if (ownAuthorities && !readTlsConfiguration(parser, &tls))
        return Usage;
    Ticova::WalletUpdater updater(&wallet);
    updater.setUpdaterSetup([&parser, &tls, ownAuthorities](Ticova::PassUpdater &passUpdater) {
        passUpdater.setPlainHttpAllowed(parser.isSet(u"allow-http"_s));
        if (ownAuthorities)
            passUpdater.setSslConfiguration(tls);
    });
    QEventLoop loop;
    bool failed = false;
    QObject::connect(&updater, &Ticova::WalletUpdater::passFinished, &loop, [&failed](const Ticova::WalletUpdater::Result &result) {
        QTextStream out(stdout);
        const QString id = result.passTypeIdentifier + u'/' + result.serialNumber;
        if (result.status == Ticova::PassUpdate::Updated) {
            out << id << ": updated\n";
            for (const Ticova::ChangeNotice &notice : result.notices)
                out << "  " << notice.message() << '\n';
        } else if (result.status == Ticova::PassUpdate::NotModified) {
            out << id << ": not modified\n";
        } else {
            failed = true;
            out.flush();
            printError(id + u": "_s + result.errorString);
        }
        // Each result shows as it comes, also through a pipe.
        out.flush();
        std::fflush(stdout);
    });
    QObject::connect(&updater, &Ticova::WalletUpdater::finished, &loop, &QEventLoop::quit);
    updater.start();
    if (updater.isRunning())
        loop.exec();
    return failed ? Unreadable : Success;
}

}

int runWallet(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(parser, u"Keeps passes in a wallet folder.\n\n"
                        "Actions:\n"
                        "  list             one line per pass in the wallet's order: id, type, organisation,\n"
                        "                   description, next date (the issuer's own time in the pass's\n"
                        "                   coming window), state and flags (upcoming,pinned);\n"
                        "                   with --at and --near, as the wallet would be then and there\n"
                        "  add FILE...      add passes and bundles; says what became of each pass\n"
                        "  remove ID        remove the pass ID (PASSTYPEIDENTIFIER/SERIALNUMBER)\n"
                        "  pin ID, unpin ID          put the pass ID first in the list, or no longer\n"
                        "  archive ID, unarchive ID  put the pass ID away, or back\n"
                        "  search TEXT      list the passes whose texts hold every word of TEXT\n"
                        "  export -o FILE [ID...]  write the passes (all by default) to one .pkpasses bundle\n"
                        "  update           fetch the latest version of every pass that has a web service,\n"
                        "                   and print what changed"_s);
    const QCommandLineOption dir(u"dir"_s, u"The wallet folder (default: "_s + Ticova::Wallet::defaultDirectory() + u")."_s,
                                 u"DIR"_s);
    const QCommandLineOption output({u"o"_s, u"output"_s}, u"The bundle that export writes."_s, u"FILE"_s);
    const QCommandLineOption at(u"at"_s, u"list and search: the moment to order for, in ISO 8601 (default: now)."_s,
                                u"DATETIME"_s);
    const QCommandLineOption near(u"near"_s,
                                  u"list and search: the position to order for, in degrees; a pass near one of its "
                                  "places is relevant there."_s,
                                  u"LAT,LON"_s);
    parser.addOption(dir);
    parser.addOption(output);
    parser.addOption(at);
    parser.addOption(near);
    addConnectionOptions(parser);
    parser.addPositionalArgument(u"action"_s,
                                 u"list, add, remove, pin, unpin, archive, unarchive, search, export or update."_s,
                                 u"ACTION [ARGUMENTS]"_s);
    if (const std::optional<int> exitCode = parseArguments(parser, arguments))
        return *exitCode;
    QStringList positionals = parser.positionalArguments();
    const QString action = positionals.isEmpty() ? QString() : positionals.takeFirst();
    const FlagAction *const flag = flagAction(action);
    const bool known = action == "list"_L1 || action == "add"_L1 || action == "remove"_L1 || action == "search"_L1
        || action == "export"_L1 || action == "update"_L1 || flag;
    if (!known) {
        printError((action.isEmpty() ? u"no action given"_s : u"unknown action \"%1\""_s.arg(action))
                   + u" (see ticova wallet --help)"_s);
        return Usage;
    }
    const bool countOk = (action == "list"_L1 && positionals.isEmpty()) || (action == "add"_L1 && !positionals.isEmpty())
        || ((action == "remove"_L1 || flag) && positionals.size() == 1) || (action == "search"_L1 && !positionals.isEmpty())
        || action == "export"_L1 || (action == "update"_L1 && positionals.isEmpty());
    if (!countOk || (action == "export"_L1 && !parser.isSet(output))) {
        printError(u"wrong arguments for %1 (see ticova wallet --help)"_s.arg(action));
        return Usage;
    }

    // An empty folder name would make a wallet in the current folder.
    if (parser.isSet(dir) && parser.value(dir).isEmpty()) {
        printError(u"--dir needs a folder; leave the option out for the default wallet (see ticova wallet --help)"_s);
        return Usage;
    }

    const QDateTime moment =
        parser.isSet(at) ? QDateTime::fromString(parser.value(at), Qt::ISODate) : QDateTime::currentDateTimeUtc();
    const QGeoCoordinate position = parser.isSet(near) ? coordinateOf(parser.value(near)) : QGeoCoordinate();
    if (!moment.isValid() || (parser.isSet(near) && !position.isValid())) {
        printError(!moment.isValid() ? u"\"%1\" is no ISO 8601 date and time"_s.arg(parser.value(at))
                                     : u"\"%1\" is no position: write LATITUDE,LONGITUDE in degrees"_s.arg(parser.value(near)));
        return Usage;
    }
    Ticova::Wallet wallet(parser.isSet(dir) ? parser.value(dir) : Ticova::Wallet::defaultDirectory());
    if (!wallet.open()) {
        printError(u"cannot open the wallet: "_s + wallet.errorString());
        return Unreadable;
    }
    if (action == "list"_L1)
        return printEntries(wallet, wallet.entries(moment, position));
    else if (action == "search"_L1)
        return printEntries(wallet, wallet.search(positionals.join(u' '), moment, position));
    else if (flag)
        return setFlag(wallet, *flag, positionals.constFirst());
    else if (action == "add"_L1)
        return add(wallet, positionals);
    else if (action == "remove"_L1)
        return remove(wallet, positionals.constFirst());
    else if (action == "update"_L1)
        return update(wallet, parser);
    else
        return exportBundle(wallet, parser.value(output), positionals);
    return Success;
}
