// SPDX-License-Identifier: MIT
#include "walletmodel.h"
#include "walletmodel_p.h"
#include <Ticova/pass.h>

#include <QColor>
#include <QDir>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

QString outcomeText(Wallet::Outcome outcome)
{
    constexpr QLatin1String texts[] = {"added"_L1, "replaced"_L1, "unchanged"_L1, "refused"_L1};
    return texts[outcome];
}

}

bool WalletModelPrivate::identityOf(const QString &id, QString *passTypeIdentifier, QString *serialNumber) const
{
    return wallet && Wallet::splitId(id, passTypeIdentifier, serialNumber);
}

/*!
    \class Ticova::WalletModel
    \brief The passes of a Wallet as a list model for views.

    The roles come from the wallet's index, so that a list of thousands of passes opens without
    reading a package. In the wallet's own order the index orders the passes and the model reads
    them a page of 50 rows at a time (Wallet::orderedPage()): the first page when it shows a
    wallet or a filter, the next ones as a view scrolls (canFetchMore(), fetchMore()); it reads
    the entries of the rows a view asks for, 50 at a time (Wallet::entriesOf()). The other orders
    read every entry at once. rowOf() finds the row of a pass by a hash of the rows' ids.

    The "pass" role loads a row's Pass when a view first asks for it; the model keeps the
    passCacheSize most recently asked for and lets go of the others. A pass the model handed out
    stays valid for as long as the application holds it, in C++ through sharedPass() and in QML
    through any property or variable, whatever the wallet does meanwhile; pass() says how.
    passReplaced() tells that a newer version of a held pass was stored. The rows follow the
    wallet: an import, removal or flag change shows at once, row by row, new rows as one range per
    block.

    The actions take a row or a pass's id, "passTypeIdentifier/serialNumber": rows move as passes
    are imported, archived and pinned, an id stays. importFromUrl() answers with ImportReport
    values that QML reads.

    setDirectory() opens its wallet on a worker thread; status() tells QML whether the wallet is
    loading, ready or in error.

    <b>Properties</b>:

    | Property | Type | Accessor |
    |---|---|---|
    | `wallet` | Ticova::Wallet * | wallet(), setWallet() |
    | `directory` | QString | directory(), setDirectory() |
    | `filter` | QString | filter(), setFilter() |
    | `sortOrder` | SortOrder | sortOrder(), setSortOrder() |
    | `now` | QDateTime | now(), setNow() |
    | `position` | QGeoCoordinate | position(), setPosition() |
    | `passCacheSize` | int | passCacheSize(), setPassCacheSize() |
    | `count` | int | rowCount() |
    | `errorString` | QString | errorString() |
    | `status` | Status | status() |
    | `passCount` | int | passCount() |

    `wallet`, `directory` and `errorString` notify with walletChanged(), `count` with
    countChanged(), `passCount` with passCountChanged(), and each other property with its own
    signal. The invokable methods, callable from QML, are pass(), passId(), rowOf(), refresh(),
    importUrl(), importFromUrl(), remove(), setArchived() and setPinned(), the actions by row or
    by id.

    The model is live. With the default now() it follows the clock: a timer set to the next
    moment a pass changes state (Wallet::nextStateChange()) reads the index again then, so passes
    move from upcoming to relevant to past on their own. It also watches the wallet's files, so
    that what another process (or another Wallet object) added, removed or changed shows within a
    fraction of a second, as the model's own changes show at once. Use it in the thread of its
    wallet.

    \sa Wallet
*/

/*!
    \enum WalletModel::Role
    The roles of the model, beyond Qt::DisplayRole (the \c display role, which gives the
    description). Each takes its value from the Wallet::Entry of the row; the name in brackets is
    the role's name in QML.

    \var Ticova::WalletModel::PassTypeIdentifierRole
    (\c passTypeIdentifier) The pass type identifier, a QString.
    \var Ticova::WalletModel::SerialNumberRole
    (\c serialNumber) The serial number, a QString.
    \var Ticova::WalletModel::PassIdRole
    (\c passId) "passTypeIdentifier/serialNumber", as Wallet::Entry::id() makes it.
    \var Ticova::WalletModel::TypeRole
    (\c type) The kind of pass, a Pass::Type as an int.
    \var Ticova::WalletModel::OrganizationNameRole
    (\c organizationName) The issuer's name, translated.
    \var Ticova::WalletModel::DescriptionRole
    (\c description) The pass's description, translated; the same as Qt::DisplayRole.
    \var Ticova::WalletModel::LogoTextRole
    (\c logoText) The text beside the logo; empty when there is none.
    \var Ticova::WalletModel::BackgroundColorRole
    (\c backgroundColor) The background colour, a QColor; invalid when the pass names none.
    \var Ticova::WalletModel::ForegroundColorRole
    (\c foregroundColor) The colour of the values, a QColor; invalid when the pass names none.
    \var Ticova::WalletModel::LabelColorRole
    (\c labelColor) The colour of the labels, a QColor; invalid when the pass names none.
    \var Ticova::WalletModel::NextRelevantDateRole
    (\c nextRelevantDate) The date that places the pass among its state, a QDateTime in UTC (see
    Wallet::Entry::nextRelevantDate); invalid for a pass without dates.
    \var Ticova::WalletModel::ExpirationDateRole
    (\c expirationDate) When the pass expires, a QDateTime in UTC; invalid when it does not.
    \var Ticova::WalletModel::GroupingIdentifierRole
    (\c groupingIdentifier) The identifier that groups passes of one pass type; empty when none.
    \var Ticova::WalletModel::StateRole
    (\c state) Where the pass stands at now(), a Wallet::State as an int.
    \var Ticova::WalletModel::ArchivedRole
    (\c archived) Whether the user has put the pass away, a bool.
    \var Ticova::WalletModel::PinnedRole
    (\c pinned) Whether the user has pinned the pass, a bool.
    \var Ticova::WalletModel::AddedDateRole
    (\c addedDate) When the pass first entered the wallet, a QDateTime in UTC.
    \var Ticova::WalletModel::PassRole
    (\c pass) The row's loaded Pass, as pass() gives it; the only role that reads the package.
    \var Ticova::WalletModel::NextDateRole
    (\c nextDate) The issuer's own date in the window of \c nextRelevantDate, a QDateTime in UTC
    (see Wallet::Entry::nextDate): the 19:30 of a cinema ticket whose window starts at 17:30, a
    flight's departure. The window's start where the issuer gave a span alone; invalid for a pass
    without dates.
*/

/*!
    \enum WalletModel::SortOrder
    The order of the rows. Every order starts from the wallet's, so that passes that compare equal
    keep it.

    \var Ticova::WalletModel::WalletOrder
    The wallet's order at now(): pinned and relevant passes first, as Wallet::entries() gives it.
    The default.
    \var Ticova::WalletModel::OrganizationOrder
    By the issuer's name, compared as the user's locale sorts text.
    \var Ticova::WalletModel::AddedOrder
    By the date each pass first entered the wallet, the newest first.
*/

/*!
    \fn void Ticova::WalletModel::walletChanged()
    Emitted when the model shows another wallet, or none, and when setDirectory() failed; wallet(),
    directory() and errorString() may have changed.
*/

/*!
    \fn void Ticova::WalletModel::filterChanged()
    Emitted when filter() changed.
*/

/*!
    \fn void Ticova::WalletModel::sortOrderChanged()
    Emitted when sortOrder() changed.
*/

/*!
    \fn void Ticova::WalletModel::nowChanged()
    Emitted when now() changed.
*/

/*!
    \fn void Ticova::WalletModel::positionChanged()
    Emitted when position() changed.
*/

/*!
    \fn void Ticova::WalletModel::passCacheSizeChanged()
    Emitted when passCacheSize() changed.
*/

/*!
    \fn void Ticova::WalletModel::countChanged()
    Emitted after the number of rows changed.
*/

/*!
    \fn void Ticova::WalletModel::passCountChanged()
    Emitted when passCount() changed.
*/

/*!
    \fn void Ticova::WalletModel::statusChanged()
    Emitted when status() changed.
*/

/*!
    \fn void Ticova::WalletModel::passReplaced(const QString &passId)
    Emitted when the wallet stored a new version of the pass \a passId while a Pass the model
    handed out for it is still alive, in the model's cache or with whoever holds it. The held Pass
    stays as it is, the old version; pass(const QString &) gives the new one, so that an open card
    can move to it. Emitted once per new version.
*/

/*!
    \enum WalletModel::Status
    Where the wallet shown stands, for QML to bind to.

    \var Ticova::WalletModel::Null
    The model shows no wallet.
    \var Ticova::WalletModel::Loading
    setDirectory() is opening the wallet on a worker thread; the model shows no rows meanwhile.
    \var Ticova::WalletModel::Ready
    The model shows an open wallet.
    \var Ticova::WalletModel::Error
    The wallet could not be opened, or its index could not be read; errorString() says why. After
    a failed read the model keeps the rows it shows, and becomes Ready at the next read that
    succeeds.
*/

/*!
    Creates an empty model, the child of \a parent; setWallet() or setDirectory() gives it passes.
*/
WalletModel::WalletModel(QObject *parent)
    : QAbstractListModel(parent)
    , d(std::make_unique<WalletModelPrivate>(this))
{
    d->clock.setSingleShot(true);
    d->clock.setTimerType(Qt::PreciseTimer);
    connect(&d->clock, &QTimer::timeout, this, &WalletModel::refresh);
    d->settle.setSingleShot(true);
    d->settle.setInterval(WalletModelPrivate::settleMs);
    connect(&d->settle, &QTimer::timeout, this, &WalletModel::refresh);
}

/*!
    Destroys the model and the wallet it opened with setDirectory(); a wallet given to setWallet()
    stays. A pass handed out stays alive with whoever holds it; the model destroys the others.
    Waits for an open that is still running on its worker thread.
*/
WalletModel::~WalletModel()
{
    if (d->opener) {
        disconnect(d->opener, nullptr, this, nullptr);
        d->opener->wait();
    }
    d->unwatch();
    d->passes.clear();
}

/*!
    Returns the wallet the model shows: the one given to setWallet(), or the one setDirectory()
    opened; null when there is none, while it is being opened, or when it was destroyed.
*/
Wallet *WalletModel::wallet() const
{
    return d->wallet;
}

/*!
    Shows the passes of \a wallet, which must be open and which the caller keeps; null shows none.
    The rows follow the wallet's changed() signal from then on. The model is reset, and
    walletChanged() emitted, when \a wallet is not the wallet shown already; status() becomes
    Ready, or Null for a null \a wallet. An open that setDirectory() started is abandoned.
*/
void WalletModel::setWallet(Wallet *wallet)
{
    if (d->wallet == wallet)
        return;
    if (d->wallet)
        disconnect(d->wallet, nullptr, this, nullptr);
    if (wallet != d->ownWallet.get()) {
        ++d->attempt;
        d->opening.clear();
    }
    d->wallet = wallet;
    d->unwatch();
    if (wallet)
        connect(wallet, &Wallet::changed, this, &WalletModel::refresh);
    d->watch();
    d->error.clear();
    d->setStatus(wallet ? Ready : Null);
    d->restart();
    d->apply(d->readMore(d->cursor, {}, WalletModelPrivate::entryPage), false);
    d->recount();
    d->followClock();
    Q_EMIT walletChanged();
}

/*!
    Returns the folder of the wallet shown, or of the one being opened; empty when there is none.
*/
QString WalletModel::directory() const
{
    if (!d->opening.isEmpty())
        return d->opening;
    return d->wallet ? d->wallet->directory() : QString();
}

/*!
    Opens a wallet of the model's own in \a directory, or in Wallet::defaultDirectory() when
    \a directory is empty, and shows it; the model owns that wallet. Nothing happens when the
    wallet shown, or being opened, is in that folder already.

    The open runs on a worker thread, since making the folder and mending what a crash left may
    read many packages: status() is Loading meanwhile, and the model shows no rows. Then the model
    opens the wallet in its own thread, which reads the index alone, shows it and becomes Ready;
    when the wallet cannot be opened, status() is Error and errorString() says why.
    walletChanged() is emitted when the open starts and when it ends.
*/
void WalletModel::setDirectory(const QString &directory)
{
    // As the wallet's constructor resolves it.
    const QString path = QDir(directory.isEmpty() ? Wallet::defaultDirectory() : directory).absolutePath();
    if (this->directory() == path && d->status != Error)
        return;
    setWallet(nullptr);
    d->ownWallet.reset();
    d->error.clear();
    d->open(path);
    Q_EMIT walletChanged();
}

/*!
    Returns why the last setDirectory() could not open its wallet, or why the last reading of the
    index failed, in which case the model keeps the rows it showed; empty when status() is not Error.
*/
QString WalletModel::errorString() const
{
    return d->error;
}

/*!
    Returns where the wallet shown stands: Null without a wallet, Loading while setDirectory()
    opens it, Ready once it is shown, Error when it could not be opened.
*/
WalletModel::Status WalletModel::status() const
{
    return d->status;
}

/*!
    Returns how many passes the wallet shown holds, as Wallet::count() tells, whatever filter()
    selects and however many rows were read so far (see rowCount()): what a title counts. 0
    without a wallet; a count that fails keeps the last one. passCountChanged() is emitted when
    it changed, after the model read the wallet again.
*/
int WalletModel::passCount() const
{
    return d->passCount;
}

/*!
    Returns the text that selects the rows; empty, the default, shows every pass.
*/
QString WalletModel::filter() const
{
    return d->filter;
}

/*!
    Shows only the passes that match every word of \a filter, as Wallet::search() matches them;
    a filter of blanks alone shows every pass. The model is reset, and reads the first page of
    rows anew.
*/
void WalletModel::setFilter(const QString &filter)
{
    if (d->filter == filter)
        return;
    d->filter = filter;
    d->restart();
    d->apply(d->readMore(d->cursor, {}, WalletModelPrivate::entryPage), false);
    Q_EMIT filterChanged();
}

/*!
    Returns the order of the rows; WalletOrder by default.
*/
WalletModel::SortOrder WalletModel::sortOrder() const
{
    return d->sortOrder;
}

/*!
    Orders the rows by \a order. The model is reset.
*/
void WalletModel::setSortOrder(SortOrder order)
{
    if (d->sortOrder == order)
        return;
    d->sortOrder = order;
    d->restart();
    d->apply(d->readMore(d->cursor, {}, WalletModelPrivate::entryPage), false);
    Q_EMIT sortOrderChanged();
}

/*!
    Returns the moment for which the states and the wallet's order are worked out; invalid, the
    default, means the current time at each reading of the index.
*/
QDateTime WalletModel::now() const
{
    return d->now;
}

/*!
    Works the states and the order out for \a now from then on, for example to show the wallet
    as it will stand tomorrow; an invalid \a now goes back to the current time. The model is
    reset.
*/
void WalletModel::setNow(const QDateTime &now)
{
    if (d->now == now)
        return;
    d->now = now;
    d->restart();
    d->apply(d->readMore(d->cursor, {}, WalletModelPrivate::entryPage), false);
    d->followClock();
    Q_EMIT nowChanged();
}

/*!
    Returns the position for which the states and the order are worked out; invalid, the
    default, when the application gave none.
*/
QGeoCoordinate WalletModel::position() const
{
    return d->position;
}

/*!
    Works the states and the order out for \a position from then on, as Wallet::entries() does:
    a pass near one of its places counts as relevant there (see Relevance::isRelevantNear()). The
    application hands in the device's position, for example from a QGeoPositionInfoSource, as it
    changes; an invalid \a position leaves places out again. The rows move as the states change.
*/
void WalletModel::setPosition(const QGeoCoordinate &position)
{
    if (d->position == position)
        return;
    d->position = position;
    refresh();
    Q_EMIT positionChanged();
}

/*!
    Returns how many loaded passes the model keeps; 50 by default.
*/
int WalletModel::passCacheSize() const
{
    return d->cacheSize;
}

/*!
    Keeps at most \a size loaded passes, at least one; beyond that, the model lets go of the
    passes least recently asked for through pass() or the \c pass role, and loads them again when
    asked for. A pass the model lets go of lives on with whoever holds it (see pass()); the others
    are destroyed later, with QObject::deleteLater().
*/
void WalletModel::setPassCacheSize(int size)
{
    size = std::max(size, 1);
    if (d->cacheSize == size)
        return;
    d->cacheSize = size;
    d->trimCache();
    Q_EMIT passCacheSizeChanged();
}

/*!
    Returns the number of rows read so far; 0 for a valid \a parent, since the model is a list.
    In the wallet's order the model reads the rows a page at a time, as views scroll (see
    fetchMore()), so this is not the number of passes in the wallet (Wallet::count()).
*/
int WalletModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(d->rows.size());
}

/*!
    Returns whether the wallet's order holds rows beyond those read so far; false for a valid
    \a parent.
*/
bool WalletModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && d->wallet && !d->cursor.atEnd;
}

/*!
    Reads the next page of rows, 50 of them, and announces them as one range; views call it as
    they scroll towards the end. A group of passes comes whole, so a page may hold more rows.
    Nothing happens for a valid \a parent or when canFetchMore() is false.
*/
void WalletModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    WalletModelPrivate::Reading more = d->readMore(d->cursor, d->rowIndex(), WalletModelPrivate::entryPage);
    if (d->failed(more) || more.ids.isEmpty())
        return;
    const int first = int(d->rows.size());
    beginInsertRows(QModelIndex(), first, first + int(more.ids.size()) - 1);
    d->rows.append(more.ids);
    d->entries.insert(more.entries);
    d->rowOfIdStale = true;
    endInsertRows();
    Q_EMIT countChanged();
}

/*!
    Returns the value of \a role for the pass at \a index, as Role describes; an invalid
    QVariant for an invalid index or an unknown role. Only PassRole loads the pass.
*/
QVariant WalletModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == PassRole)
        return QVariant::fromValue(pass(index.row()));
    const Wallet::Entry *found = d->entryAt(index.row());
    if (!found)
        return {};
    const Wallet::Entry &entry = *found;
    switch (role) {
    case Qt::DisplayRole:
    case DescriptionRole: return entry.description;
    case PassTypeIdentifierRole: return entry.passTypeIdentifier;
    case SerialNumberRole: return entry.serialNumber;
    case PassIdRole: return entry.id();
    case TypeRole: return int(entry.type);
    case OrganizationNameRole: return entry.organizationName;
    case LogoTextRole: return entry.logoText;
    case BackgroundColorRole: return entry.backgroundColor;
    case ForegroundColorRole: return entry.foregroundColor;
    case LabelColorRole: return entry.labelColor;
    case NextRelevantDateRole: return entry.nextRelevantDate;
    case ExpirationDateRole: return entry.expirationDate;
    case GroupingIdentifierRole: return entry.groupingIdentifier;
    case StateRole: return int(entry.state);
    case ArchivedRole: return entry.archived;
    case PinnedRole: return entry.pinned;
    case AddedDateRole: return entry.addedDate;
    case NextDateRole: return entry.nextDate;
    default: return {};
    }
}

/*!
    Returns the names by which QML reads the roles: \c display and the names that Role lists.
*/
QHash<int, QByteArray> WalletModel::roleNames() const
{
    return {
        {Qt::DisplayRole,          "display"           },
        {PassTypeIdentifierRole,   "passTypeIdentifier"},
        {SerialNumberRole,         "serialNumber"      },
        {PassIdRole,               "passId"            },
        {TypeRole,                 "type"              },
        {OrganizationNameRole,     "organizationName"  },
        {DescriptionRole,          "description"       },
        {LogoTextRole,             "logoText"          },
        {BackgroundColorRole,      "backgroundColor"   },
        {ForegroundColorRole,      "foregroundColor"   },
        {LabelColorRole,           "labelColor"        },
        {NextRelevantDateRole,     "nextRelevantDate"  },
        {ExpirationDateRole,       "expirationDate"    },
        {GroupingIdentifierRole,   "groupingIdentifier"},
        {StateRole,                "state"             },
        {ArchivedRole,             "archived"          },
        {PinnedRole,               "pinned"            },
        {AddedDateRole,            "addedDate"         },
        {PassRole,                 "pass"              },
        {NextDateRole,             "nextDate"          },
    };
}

/*!
    Returns the pass of \a row, loaded from its package on first use, and makes it the most
    recently used of the model's cache (see passCacheSize()). Returns null for a row out of range,
    when there is no wallet, or when the package does not load.

    The model shares the pass with whoever holds it; it never destroys a pass someone else holds:
    - In C++, hold it through sharedPass(), which gives a std::shared_ptr; the pass stays valid
      for as long as a copy of it lives, whatever the wallet does meanwhile.
    - In QML, a pass read from the \c pass role or from this method stays valid for as long as
      a QML property or variable holds it, once the engine has imported the module
      \c org.lumbra.pkpass (the card module imports it): when the model lets go of it, the
      engine's garbage collector owns it.
    - The pointer this method returns in C++ is valid while the model's cache holds the pass:
      until passCacheSize() other passes were asked for since, the row leaves the model, or a
      new version of the pass is stored. Do not keep it; keep a sharedPass().

    A new version of the pass is a new Pass; passReplaced() tells the holders of the old one.
*/
Pass *WalletModel::pass(int row) const
{
    return sharedPass(row).get();
}

/*!
    Returns the pass \a passId ("passTypeIdentifier/serialNumber"), loaded on first use as
    pass(int) loads it, whether or not a row of the model shows it; null when the wallet does not
    hold the pass or its package does not load. The pass is shared as pass(int) describes.
*/
Pass *WalletModel::pass(const QString &passId) const
{
    return sharedPass(passId).get();
}

/*!
    Returns the pass of \a row as pass(int) does, shared: it stays valid for as long as the
    caller holds a copy of the pointer, whatever the wallet or the model does meanwhile. Null for
    a row out of range, without a wallet, or when the package does not load.
*/
std::shared_ptr<Pass> WalletModel::sharedPass(int row) const
{
    if (row < 0 || row >= d->rows.size() || !d->wallet)
        return nullptr;
    // The entry of the row, read with its page, tells which version is stored.
    d->entryAt(row);
    return d->load(d->rows.at(row));
}

/*!
    Returns the pass \a passId as pass(const QString &) does, shared as sharedPass(int) is.
*/
std::shared_ptr<Pass> WalletModel::sharedPass(const QString &passId) const
{
    return d->load(passId);
}

/*!
    Returns the id, "passTypeIdentifier/serialNumber", of the pass at \a row; empty for a row out
    of range.
*/
QString WalletModel::passId(int row) const
{
    return row >= 0 && row < d->rows.size() ? d->rows.at(row) : QString();
}

/*!
    Returns the row that shows the pass \a passId ("passTypeIdentifier/serialNumber"); -1 when no
    row read so far shows it: the wallet does not hold it, the filter leaves it out, or its row
    lies beyond those read (see fetchMore()). A hash lookup, so a view may ask at every change.
*/
int WalletModel::rowOf(const QString &passId) const
{
    return d->rowIndex().value(passId, -1);
}

/*!
    Reads the index again and shows the difference as removed, moved and inserted rows, so that
    views keep their place, and dataChanged() for all rows, whose entries are read anew; a change
    that removes or moves more than 200 rows resets the model instead. As many rows are read as
    were read before, at least a page, or the whole order when it was read to its end; rows that
    the change pushed beyond those come with fetchMore(). The model calls it on each changed() of its wallet; call it
    after another process changed the wallet, or to bring the states up to the current time.
*/
void WalletModel::refresh()
{
    // A model that had read the whole order goes on showing it whole.
    const int wanted = d->cursor.atEnd ? std::numeric_limits<int>::max() : std::max(int(d->rows.size()), WalletModelPrivate::entryPage);
    d->restart();
    d->apply(d->readMore(d->cursor, {}, wanted), true);
    d->recount();
    d->followClock();
}

/*!
    Imports the pass package or bundle at \a url, a local file (a URL without a scheme is taken
    as a path), with Wallet::importFile(). Returns one line per pass for the user:
    "passTypeIdentifier/serialNumber: added", "replaced" or "unchanged", or the reason a pass was
    refused; a single line when there is no wallet. The rows follow through the wallet's changed().
    importFromUrl() gives the same as values that code can tell apart.
*/
QStringList WalletModel::importUrl(const QUrl &url)
{
    if (!d->wallet)
        return {u"There is no open wallet"_s};
    QStringList lines;
    const QList<ImportReport> reports = importFromUrl(url);
    for (const ImportReport &report : reports) {
        lines.append(report.outcome() == Wallet::Refused ? report.reason()
                                                          : report.passId() + u": "_s + outcomeText(report.outcome()));
    }
    return lines;
}

/*!
    Imports the pass package or bundle at \a url as importUrl() does, and returns one ImportReport
    per pass: its outcome, its identity and, when it was refused, the reason. Without a wallet,
    returns a single Refused report whose reason says so. In QML:

    \code
    for (const report of passes.importFromUrl(drop.urls[0]))
        if (report.outcome === Wallet.Refused)
            console.warn(report.reason)
    \endcode
*/
QList<ImportReport> WalletModel::importFromUrl(const QUrl &url)
{
    QList<ImportReport> reports;
    if (!d->wallet) {
        Wallet::ImportResult none;
        none.source = url.toString();
        none.reason = u"There is no open wallet"_s;
        reports.append(ImportReport(none));
        return reports;
    }
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    const QList<Wallet::ImportResult> results = d->wallet->importFile(path);
    for (const Wallet::ImportResult &result : results)
        reports.append(ImportReport(result));
    return reports;
}

/*!
    Removes the pass of \a row from the wallet with Wallet::remove(). Returns false for a row out
    of range, without a wallet, or when the wallet could not remove it.
*/
bool WalletModel::remove(int row)
{
    return remove(passId(row));
}

/*!
    Removes the pass \a passId ("passTypeIdentifier/serialNumber") from the wallet with
    Wallet::remove(), wherever its row is, or whether a row shows it at all. Returns false for a
    malformed id, without a wallet, or when the wallet does not hold the pass or could not remove it.
*/
bool WalletModel::remove(const QString &passId)
{
    QString type;
    QString serial;
    return d->identityOf(passId, &type, &serial) && d->wallet->remove(type, serial);
}

/*!
    Puts the pass of \a row away when \a archived is true, or back, with Wallet::setArchived();
    the row then moves to its new place. Returns false for a row out of range, without a wallet,
    or when the wallet could not change it.
*/
bool WalletModel::setArchived(int row, bool archived)
{
    return setArchived(passId(row), archived);
}

/*!
    Puts the pass \a passId away when \a archived is true, or back, as setArchived(int, bool) does
    for a row; rows move meanwhile, the identity stays. Returns false for a malformed id, without a
    wallet, or when the wallet does not hold the pass.
*/
bool WalletModel::setArchived(const QString &passId, bool archived)
{
    QString type;
    QString serial;
    return d->identityOf(passId, &type, &serial) && d->wallet->setArchived(type, serial, archived);
}

/*!
    Pins the pass of \a row when \a pinned is true, or unpins it, with Wallet::setPinned(); the
    row then moves to its new place. Returns false for a row out of range, without a wallet, or
    when the wallet could not change it.
*/
bool WalletModel::setPinned(int row, bool pinned)
{
    return setPinned(passId(row), pinned);
}

/*!
    Pins the pass \a passId when \a pinned is true, or unpins it, as setPinned(int, bool) does for
    a row. Returns false for a malformed id, without a wallet, or when the wallet does not hold
    the pass.
*/
bool WalletModel::setPinned(const QString &passId, bool pinned)
{
    QString type;
    QString serial;
    return d->identityOf(passId, &type, &serial) && d->wallet->setPinned(type, serial, pinned);
}

/*!
    Returns how many passes the model's cache holds loaded now, for tests and diagnostics; passes
    that others hold, or that are being destroyed later, are not counted.
*/
int WalletModel::loadedPassCount() const
{
    return int(d->passes.size());
}

}
