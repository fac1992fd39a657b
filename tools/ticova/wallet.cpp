// SPDX-License-Identifier: MIT
#include "command.h"
#include "common.h"

#include <Ticova/changenotice.h>
#include <Ticova/passupdater.h>
#include <Ticova/wallet.h>
#include <Ticova/walletupdater.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGeoCoordinate>
#include <QHash>
#include <QMap>
#include <QMetaEnum>
#include <QSet>
#include <QSslConfiguration>
#include <QTextStream>

#include <cstdio>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

// The words of this command, translated in the context "wallet".
struct Words
{
    // The macro gives the struct a static tr(), plural form included, so the free functions below
    // can translate text without being QObjects, and no Words object is ever made.
    Q_DECLARE_TR_FUNCTIONS(wallet)
};

}

namespace {

// Indexed by Wallet::State and Wallet::Outcome.
constexpr QLatin1String stateNames[] = {"relevant"_L1, "upcoming"_L1, "undated"_L1, "past"_L1,
                                        "expired"_L1,  "voided"_L1,   "archived"_L1};
// A word's position is its enumerator's value, so a change to the order or number of enumerators
// needs the same change here. "refused" keeps its place for that reason, though add() reports
// refused passes before it reaches this lookup.
constexpr QLatin1String outcomeNames[] = {"added"_L1, "replaced"_L1, "unchanged"_L1, "refused"_L1};

QString typeName(Ticova::Pass::Type type)
{
    // The printed name is the enumerator's own spelling, so renaming an enumerator changes the
    // output. For a value outside the enum valueToKey() gives null, which becomes an empty string
    // here.
    return QString::fromLatin1(QMetaEnum::fromType<Ticova::Pass::Type>().valueToKey(type));
}

//! The state, then the user's flags it does not say already: "upcoming,pinned".
void appendStateColumn(QString &line, const Ticova::Wallet::Entry &entry)
{
    // The words are joined by commas without spaces, so they stay one column of the tab-separated
    // line.
    line += stateNames[entry.state];
    // An archived entry whose state is Expired reads "expired,archived"; one whose state is
    // Archived reads just "archived".
    if (entry.archived && entry.state != Ticova::Wallet::Archived)
        line += ",archived"_L1;
    if (entry.pinned)
        line += ",pinned"_L1;
}

/*!
    \a date as QDateTime::toString(Qt::ISODate) writes it ("2027-06-18T07:40:00Z"), at a tenth of its
    cost for the UTC times of the index, one per line of a list of tens of thousands; any other
    date is left to Qt.
*/
QString isoDateTime(const QDateTime &date)
{
    const QDate day = date.date();
    // Only years 1 to 9999 fit the four digits written below. An invalid date has the year 0 and
    // so also goes to Qt, as does any time with an offset or zone, whose suffix is not a plain
    // "Z".
    if (date.timeSpec() != Qt::UTC || day.year() < 1 || day.year() > 9999)
        return date.toString(Qt::ISODate);
    const QTime time = date.time();
    // 20 is the sum of the widths below, 14 digits and 6 marks. The loop writes through a bare
    // pointer with no bounds check, so this length and the table must change together.
    QString text(20, u'Z');
    QChar *out = text.data();
    // Each number, its width and the mark after it; the last mark is the "Z" of UTC.
    const std::tuple<int, int, char16_t> parts[] = {
        {day.year(),    4, u'-'},
        {day.month(),   2, u'-'},
        {day.day(),     2, u'T'},
        {time.hour(),   2, u':'},
        {time.minute(), 2, u':'},
        {time.second(), 2, u'Z'}
    };
    for (const auto &[value, count, after] : parts) {
        // The digits are filled in from the right, which pads with zeros: for the month 6 with
        // width 2, out[1] gets '6', rest becomes 0 and out[0] gets '0'.
        for (int i = count - 1, rest = value; i >= 0; --i, rest /= 10)
            out[i] = QChar(u'0' + rest % 10);
        // Steps over the number just written, then puts its mark and moves to where the next
        // number starts.
        out += count;
        *out++ = after;
    }
    return text;
}

//! One line per pass, tab-separated: id, type, organisation, description, the pass's next date (the
//! issuer's own time in its coming window), state and flags; a failed read of the index is an error, never an empty wallet.
int printEntries(const Ticova::Wallet &wallet, const QList<Ticova::Wallet::Entry> &entries)
{
    // The caller's entries() or search() has run by now, since its result is an argument of this
    // call, so error() tells how that read went. An empty list alone could not show the
    // difference.
    if (wallet.error() != Ticova::Wallet::NoError) {
        printError(Words::tr("cannot read the wallet: %1").arg(wallet.errorString()));
        return Unreadable;
    }
    // Each line is put together in one string, whose room the next line reuses, and each type's
    // name is looked up once: a list of tens of thousands of passes is mostly this loop.
    QHash<Ticova::Pass::Type, QString> typeNames;
    QString line;
    QTextStream out(stdout);
    for (const Ticova::Wallet::Entry &entry : entries) {
        auto type = typeNames.find(entry.type);
        if (type == typeNames.end())
            type = typeNames.insert(entry.type, typeName(entry.type));
        // Unlike clear(), resize(0) keeps the allocated memory, which is what lets the next line
        // reuse it.
        line.resize(0);
        // A pass without a next date gets "-", so the number of columns stays the same and the
        // state is still the last one.
        line += entry.id() + u'\t' + *type + u'\t' + entry.organizationName + u'\t' + entry.description + u'\t'
            + (entry.nextDate.isValid() ? isoDateTime(entry.nextDate) : u"-"_s) + u'\t';
        appendStateColumn(line, entry);
        line += u'\n';
        out << line;
    }
    return Success;
}

//! Splits \a id; false after a usage error.
bool splitIdArgument(const QString &id, QString *type, QString *serial)
{
    // The caller may use type and serial only after true.
    if (Ticova::Wallet::splitId(id, type, serial))
        return true;
    printError(Words::tr("\"%1\" is not a pass id: write PASSTYPEIDENTIFIER/SERIALNUMBER, as list shows").arg(id));
    return false;
}

//! Tells why a change to the pass \a id did not happen: the wallet failed, or it does not hold the pass.
int changeFailed(const Ticova::Wallet &wallet, const QString &id)
{
    // Call this straight after the failed change, while error() still speaks of it. With no error
    // set, the only reason left is that the id is not in the wallet. Both cases return the same
    // exit code, so just the message tells them apart.
    if (wallet.error() != Ticova::Wallet::NoError)
        printError(Words::tr("cannot change \"%1\": %2").arg(id, wallet.errorString()));
    else
        printError(Words::tr("the wallet holds no pass \"%1\"").arg(id));
    return Unreadable;
}

// The flag commands, by name: which flag, and what it becomes.
struct FlagAction
{
    QLatin1String name;
    bool pinned; //!< the pinned flag, else the archived one
    // The value is set, not toggled, so repeating "pin" asks for pinned again and does not undo
    // it.
    bool value;
};
// For example, "unarchive" has pinned false and value false, so setFlag() calls setArchived() with
// false.
constexpr FlagAction flagActions[] = {
    {"pin"_L1, true, true},
    {"unpin"_L1, true, false},
    {"archive"_L1, false, true},
    {"unarchive"_L1, false, false},
};

// The pointer leads into the constant table and stays valid for the whole run. Null means that the
// name is no flag command, which runWallet() uses to tell these actions from the others.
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
    // A malformed id is a usage error and never reaches the wallet; a well-formed one that the
    // wallet lacks is left to changeFailed().
    if (!splitIdArgument(id, &type, &serial))
        return Usage;
    const bool done = action.pinned ? wallet.setPinned(type, serial, action.value)
                                    : wallet.setArchived(type, serial, action.value);
    return done ? Success : changeFailed(wallet, id);
}

// "LAT,LON" in degrees; an invalid coordinate for anything else.
QGeoCoordinate coordinateOf(const QString &text)
{
    // "52.5,13.4" gives two parts. A decimal comma, as in "52,5,13,4", gives four and is turned
    // down below.
    const QStringList parts = text.split(u',');
    bool latitudeOk = false;
    bool longitudeOk = false;
    const QGeoCoordinate position = parts.size() == 2
        ? QGeoCoordinate(parts.at(0).trimmed().toDouble(&latitudeOk), parts.at(1).trimmed().toDouble(&longitudeOk))
        : QGeoCoordinate();
    // Both numbers must parse, so "52.5," fails on its empty second part. A latitude such as 95
    // parses, but QGeoCoordinate itself is then invalid, and runWallet() checks for that.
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
            // A refusal does not stop the loop: the other results are still printed, and only the
            // exit code at the end tells that something was refused.
            refusedAny = true;
            printError(result.reason);
            continue;
        }
        // The pass is named as TYPE/SERIAL, the form that remove, pin and the other actions take
        // as their ID.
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
    // All ids are checked before anything is written, so one wrong id means no bundle. A malformed
    // id gets the same message as an absent one here. An empty list passes, as it stands for the
    // whole wallet.
    for (const QString &id : ids) {
        QString type;
        QString serial;
        if (!Ticova::Wallet::splitId(id, &type, &serial) || !wallet.entry(type, serial).isValid()) {
            printError(Words::tr("the wallet holds no pass \"%1\"").arg(id));
            return Unreadable;
        }
    }
    QMap<QString, QString> leftOut;
    const bool written = wallet.exportBundle(fileName, ids, &leftOut);
    // The passes left out are reported before the result is looked at, so their reasons show even
    // when the export as a whole failed.
    for (auto it = leftOut.cbegin(); it != leftOut.cend(); ++it)
        printError(Words::tr("left out \"%1\": %2").arg(it.key(), it.value()));
    if (!written) {
        printError(wallet.errorString());
        return Unreadable;
    }
    // An id given twice counts once: for A, A and B with B left out, the set holds 2 and the
    // message says 1. Without ids the whole wallet was chosen.
    const qsizetype chosen = ids.isEmpty() ? wallet.count() : QSet<QString>(ids.cbegin(), ids.cend()).size();
    QTextStream(reportStreamFor(fileName))
        << Words::tr("wrote %n passes to %1", nullptr, int(chosen - leftOut.size())).arg(fileName) << '\n';
    // A bundle that was written but lacks some of the chosen passes still ends in a failure code.
    return leftOut.isEmpty() ? Success : Unreadable;
}

// Asks each pass's web service for its latest version; prints what changed as each answer comes.
int update(Ticova::Wallet &wallet, const QCommandLineParser &parser)
{
    QSslConfiguration tls;
    // Without --tls-ca the updater's TLS settings are left untouched; tls is filled and applied
    // only when the option is given.
    const bool ownAuthorities = parser.isSet(u"tls-ca"_s);
    if (ownAuthorities && !readTlsConfiguration(parser, &tls))
        return Usage;
    Ticova::WalletUpdater updater(&wallet);
    // The lambda holds references to parser and tls, so both must outlive the updates. They do,
    // because this function stays in the event loop until the updater has finished.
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
            out << Words::tr("%1: updated").arg(id) << '\n';
            for (const Ticova::ChangeNotice &notice : result.notices)
                out << "  " << notice.message() << '\n';
        } else if (result.status == Ticova::PassUpdate::NotModified) {
            out << Words::tr("%1: not modified").arg(id) << '\n';
        } else {
            // Any status other than Updated and NotModified counts as a failure. The remaining
            // passes still get their turn, and the exit code reports it at the end.
            failed = true;
            out.flush();
            printError(id + u": "_s + result.errorString);
        }
        // Each result shows as it comes, also through a pipe.
        out.flush();
        std::fflush(stdout);
    });
    // Both connections are made before start(), so that no signal sent during that call is missed.
    QObject::connect(&updater, &Ticova::WalletUpdater::finished, &loop, &QEventLoop::quit);
    updater.start();
    // If start() leaves nothing running, finished() will not come later, and a quit() sent before
    // exec() has no effect, so entering the loop would wait forever.
    if (updater.isRunning())
        loop.exec();
    return failed ? Unreadable : Success;
}

}

int runWallet(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpParser(parser,
                Words::tr("Keeps passes in a wallet folder.\n\n"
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
                          "                   and print what changed"));
    const QCommandLineOption dir(
        u"dir"_s, Words::tr("The wallet folder (default: %1).").arg(Ticova::Wallet::defaultDirectory()), u"DIR"_s);
    const QCommandLineOption output({u"o"_s, u"output"_s}, Words::tr("The bundle that export writes."), u"FILE"_s);
    const QCommandLineOption at(
        u"at"_s, Words::tr("list and search: the moment to order for, in ISO 8601 (default: now)."), u"DATETIME"_s);
    const QCommandLineOption near(
        u"near"_s,
        Words::tr("list and search: the position to order for, in degrees; a pass near one of "
                  "its places is relevant there."),
        u"LAT,LON"_s);
    parser.addOption(dir);
    parser.addOption(output);
    parser.addOption(at);
    parser.addOption(near);
    addConnectionOptions(parser);
    parser.addPositionalArgument(
        u"action"_s, Words::tr("list, add, remove, pin, unpin, archive, unarchive, search, export or update."),
        u"ACTION [ARGUMENTS]"_s);
    // A value means that the run ends here with that exit code; an empty optional means carry on.
    if (const std::optional<int> exitCode = parseArguments(parser, arguments))
        return *exitCode;
    QStringList positionals = parser.positionalArguments();
    // takeFirst() removes the action, so from here on positionals holds just its own arguments.
    const QString action = positionals.isEmpty() ? QString() : positionals.takeFirst();
    const FlagAction *const flag = flagAction(action);
    const bool known = action == "list"_L1 || action == "add"_L1 || action == "remove"_L1 || action == "search"_L1
        || action == "export"_L1 || action == "update"_L1 || flag;
    if (!known) {
        printError(action.isEmpty() ? Words::tr("no action given (see ticova wallet --help)")
                                    : Words::tr("unknown action \"%1\" (see ticova wallet --help)").arg(action));
        return Usage;
    }
    // export takes any number of ids, none included; what it cannot do without is -o, checked
    // next. "pin" with two ids fails here.
    const bool countOk = (action == "list"_L1 && positionals.isEmpty()) || (action == "add"_L1 && !positionals.isEmpty())
        || ((action == "remove"_L1 || flag) && positionals.size() == 1) || (action == "search"_L1 && !positionals.isEmpty())
        || action == "export"_L1 || (action == "update"_L1 && positionals.isEmpty());
    if (!countOk || (action == "export"_L1 && !parser.isSet(output))) {
        printError(Words::tr("wrong arguments for %1 (see ticova wallet --help)").arg(action));
        return Usage;
    }

    // An empty folder name would make a wallet in the current folder.
    if (parser.isSet(dir) && parser.value(dir).isEmpty()) {
        printError(
            Words::tr("--dir needs a folder; leave the option out for the default wallet (see ticova wallet --help)"));
        return Usage;
    }

    // Without --at the moment is the current time and valid, so an invalid one can only come from
    // the option's text. Both options are checked for every action, even those that make no use of
    // them.
    const QDateTime moment =
        parser.isSet(at) ? QDateTime::fromString(parser.value(at), Qt::ISODate) : QDateTime::currentDateTimeUtc();
    const QGeoCoordinate position = parser.isSet(near) ? coordinateOf(parser.value(near)) : QGeoCoordinate();
    // An invalid position is also how "no position" is passed on, so only a given --near makes it
    // an error.
    if (!moment.isValid() || (parser.isSet(near) && !position.isValid())) {
        printError(
            !moment.isValid()
                ? Words::tr("\"%1\" is no ISO 8601 date and time").arg(parser.value(at))
                : Words::tr("\"%1\" is no position: write LATITUDE,LONGITUDE in degrees").arg(parser.value(near)));
        return Usage;
    }
    // The wallet is opened only after the whole command line has passed its checks, so a usage
    // error found above leaves the folder alone.
    Ticova::Wallet wallet(parser.isSet(dir) ? parser.value(dir) : Ticova::Wallet::defaultDirectory());
    if (!wallet.open()) {
        printError(Words::tr("cannot open the wallet: %1").arg(wallet.errorString()));
        return Unreadable;
    }
    // The checks above ensure a known action with the right number of arguments: constFirst() has
    // an element to return, and the last branch can only be export. The words of a search are
    // joined with spaces, so quoting them makes no difference.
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
