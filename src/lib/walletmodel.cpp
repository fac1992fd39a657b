// SPDX-License-Identifier: MIT
#include "walletmodel.h"
#include "pass.h"

#include <QColor>
#include <QHash>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

// Beyond this many moves a change is shown as a new list rather than row by row.
constexpr int maximumMoves = 200;
// Entries read from the index at a time: a screen or two of a list.
constexpr int entryPage = 50;

QString outcomeText(Wallet::Outcome outcome)
{
    constexpr QLatin1String texts[] = {"added"_L1, "replaced"_L1, "unchanged"_L1, "refused"_L1};
    return texts[outcome];
}

}

class WalletModelPrivate
{
public:
    explicit WalletModelPrivate(WalletModel *model)
        : q(model)
    {
    }

    //! The rows of one reading of the index, and the entries it read on the way.
    struct Reading
    {
        QStringList ids;
        QHash<QString, Wallet::Entry> entries;
    };

    Reading read();
    void apply(Reading fresh, bool rowByRow);
    bool applyRowByRow(const QStringList &fresh);
    void releaseStalePasses();
    const Wallet::Entry *entryAt(int row) const;
    //! Splits the id of \a row; false for a row out of range or without a wallet.
    bool identityAt(int row, QString *passTypeIdentifier, QString *serialNumber) const;
    void release(const QString &id);
    void trimCache();

    WalletModel *q;
    QPointer<Wallet> wallet;
    std::unique_ptr<Wallet> ownWallet;
    QString error;
    QString filter;
    WalletModel::SortOrder sortOrder = WalletModel::WalletOrder;
    QDateTime now;
    QGeoCoordinate position;
    int cacheSize = 50;
    //! The ids of the rows, and the moment for which they were read.
    QStringList rows;
    QDateTime moment;
    //! Entries of the rows, read a page at a time as views ask for them.
    mutable QHash<QString, Wallet::Entry> entries;
    //! Loaded passes by id, and the ids from the least to the most recently shown.
    struct Loaded
    {
        Pass *pass = nullptr;
        QDateTime stored; //!< when the loaded version was stored
    };
    mutable QHash<QString, Loaded> passes;
    mutable QStringList recent;
};

/*!
    The wallet's own order comes from the index as ids alone, so that a list of thousands of
    passes reads the entries of the rows a view shows; the other orders need every entry.
*/
WalletModelPrivate::Reading WalletModelPrivate::read()
{
    moment = now.isValid() ? now : QDateTime::currentDateTimeUtc();
    Reading reading;
    if (!wallet)
        return reading;
    if (sortOrder == WalletModel::WalletOrder) {
        reading.ids = wallet->orderedIds(moment, filter, position);
        return reading;
    }
    QList<Wallet::Entry> all =
        filter.trimmed().isEmpty() ? wallet->entries(moment, position) : wallet->search(filter, moment, position);
    if (sortOrder == WalletModel::OrganizationOrder) {
        std::stable_sort(all.begin(), all.end(), [](const Wallet::Entry &a, const Wallet::Entry &b) {
            return QString::localeAwareCompare(a.organizationName, b.organizationName) < 0;
        });
    } else {
        std::stable_sort(all.begin(), all.end(),
                         [](const Wallet::Entry &a, const Wallet::Entry &b) { return a.addedDate > b.addedDate; });
    }
    for (const Wallet::Entry &entry : std::as_const(all)) {
        reading.ids.append(entry.id());
        reading.entries.insert(reading.ids.constLast(), entry);
    }
    return reading;
}

/*!
    Shows \a fresh as removals, moves and insertions of rows, so that a view keeps its place and
    its delegates; a change too large for that resets the model. The rows that stay are told
    that their data changed, since their entries are read anew.
*/
void WalletModelPrivate::apply(Reading fresh, bool rowByRow)
{
    const int before = int(rows.size());
    entries = std::move(fresh.entries);
    if (!rowByRow || !applyRowByRow(fresh.ids)) {
        q->beginResetModel();
        rows = std::move(fresh.ids);
        q->endResetModel();
    } else if (!rows.isEmpty()) {
        Q_EMIT q->dataChanged(q->index(0), q->index(int(rows.size()) - 1));
    }
    releaseStalePasses();
    if (before != rows.size())
        Q_EMIT q->countChanged();
}

// A new version of a pass, or one that left the list, is loaded again when asked for.
void WalletModelPrivate::releaseStalePasses()
{
    if (passes.isEmpty())
        return;
    const QSet<QString> shown(rows.cbegin(), rows.cend());
    QStringList kept;
    const QStringList loaded = passes.keys();
    for (const QString &id : loaded) {
        if (shown.contains(id))
            kept.append(id);
        else
            release(id);
    }
    QHash<QString, QDateTime> stored;
    const QList<Wallet::Entry> current = wallet ? wallet->entriesOf(kept, moment, position) : QList<Wallet::Entry>();
    for (const Wallet::Entry &entry : current)
        stored.insert(entry.id(), entry.modifiedDate);
    for (const QString &id : std::as_const(kept)) {
        if (stored.value(id) != passes.value(id).stored)
            release(id);
    }
}

bool WalletModelPrivate::applyRowByRow(const QStringList &fresh)
{
    const QSet<QString> freshIds(fresh.cbegin(), fresh.cend());
    const auto gone = std::count_if(rows.cbegin(), rows.cend(), [&freshIds](const QString &id) { return !freshIds.contains(id); });
    if (gone > maximumMoves)
        return false;
    for (int row = int(rows.size()) - 1; row >= 0; --row) {
        if (freshIds.contains(rows.at(row)))
            continue;
        q->beginRemoveRows(QModelIndex(), row, row);
        rows.removeAt(row);
        q->endRemoveRows();
    }
    int moves = 0;
    for (int row = 0; row < fresh.size(); ++row) {
        const QString &id = fresh.at(row);
        if (row < rows.size() && rows.at(row) == id)
            continue;
        const qsizetype from = rows.indexOf(id, row + 1);
        if (from < 0) {
            q->beginInsertRows(QModelIndex(), row, row);
            rows.insert(row, id);
            q->endInsertRows();
            continue;
        }
        if (++moves > maximumMoves)
            return false;
        q->beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), row);
        rows.move(from, row);
        q->endMoveRows();
    }
    return true;
}

/*!
    The entry of \a row, reading it and those of the rows after it that are not read yet in one
    go; null when the pass left the wallet since the rows were read.
*/
const Wallet::Entry *WalletModelPrivate::entryAt(int row) const
{
    const QString &id = rows.at(row);
    auto found = entries.constFind(id);
    if (found != entries.cend())
        return &*found;
    if (!wallet)
        return nullptr;
    QStringList page;
    for (int next = row; next < rows.size() && page.size() < entryPage; ++next) {
        if (!entries.contains(rows.at(next)))
            page.append(rows.at(next));
    }
    const QList<Wallet::Entry> read = wallet->entriesOf(page, moment, position);
    for (const Wallet::Entry &entry : read)
        entries.insert(entry.id(), entry);
    found = entries.constFind(id);
    return found != entries.cend() ? &*found : nullptr;
}

bool WalletModelPrivate::identityAt(int row, QString *passTypeIdentifier, QString *serialNumber) const
{
    return row >= 0 && row < rows.size() && wallet && Wallet::splitId(rows.at(row), passTypeIdentifier, serialNumber);
}

void WalletModelPrivate::release(const QString &id)
{
    if (Pass *pass = passes.take(id).pass)
        pass->deleteLater();
    recent.removeOne(id);
}

void WalletModelPrivate::trimCache()
{
    while (recent.size() > cacheSize)
        release(recent.constFirst());
}

/*!
    \class Ticova::WalletModel
    \brief The passes of a Wallet as a list model for views.

    The roles come from the wallet's index, so that a list of thousands of passes opens without
    reading a package. In the wallet's own order the model reads the ordered ids of all rows
    (Wallet::orderedIds()) and the entries of the rows a view asks for, 50 at a time
    (Wallet::entriesOf()); the other orders read every entry. The "pass" role loads a row's Pass
    when a view first asks for it; the model keeps the passCacheSize most recently asked for and
    releases the others. The rows follow the wallet: an import, removal or flag change shows at
    once, row by row.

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

    `wallet`, `directory` and `errorString` notify with walletChanged(), `count` with
    countChanged(), and each other property with its own signal. The invokable methods, callable
    from QML, are pass(), passId(), refresh(), importUrl(), remove(), setArchived() and
    setPinned().

    The model does not follow the clock by itself: with the default now(), the states and the
    order are worked out for the moment of each reading of the index (a change of the wallet,
    refresh(), or a change of a property). Use it in the thread of its wallet.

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
    Creates an empty model, the child of \a parent; setWallet() or setDirectory() gives it passes.
*/
WalletModel::WalletModel(QObject *parent)
    : QAbstractListModel(parent)
    , d(std::make_unique<WalletModelPrivate>(this))
{
}

/*!
    Destroys the model, the passes it loaded, and the wallet it opened with setDirectory(); a
    wallet given to setWallet() stays.
*/
WalletModel::~WalletModel()
{
    for (const auto &loaded : std::as_const(d->passes))
        delete loaded.pass;
}

/*!
    Returns the wallet the model shows: the one given to setWallet(), or the one setDirectory()
    opened; null when there is none or it was destroyed.
*/
Wallet *WalletModel::wallet() const
{
    return d->wallet;
}

/*!
    Shows the passes of \a wallet, which must be open and which the caller keeps; null shows none.
    The rows follow the wallet's changed() signal from then on. The model is reset, and
    walletChanged() emitted, when \a wallet is not the wallet shown already.
*/
void WalletModel::setWallet(Wallet *wallet)
{
    if (d->wallet == wallet)
        return;
    if (d->wallet)
        disconnect(d->wallet, nullptr, this, nullptr);
    d->wallet = wallet;
    if (wallet)
        connect(wallet, &Wallet::changed, this, &WalletModel::refresh);
    d->apply(d->read(), false);
    Q_EMIT walletChanged();
}

/*!
    Returns the folder of the wallet shown; empty when there is none.
*/
QString WalletModel::directory() const
{
    return d->wallet ? d->wallet->directory() : QString();
}

/*!
    Opens a wallet of the model's own in \a directory, or in Wallet::defaultDirectory() when
    \a directory is empty, and shows it; the model owns that wallet. Nothing happens when the
    wallet shown is in that folder already. When the wallet cannot be opened, the model shows no
    wallet and errorString() says why; walletChanged() is emitted either way.
*/
void WalletModel::setDirectory(const QString &directory)
{
    auto wallet = directory.isEmpty() ? std::make_unique<Wallet>() : std::make_unique<Wallet>(directory);
    if (d->wallet && d->wallet->directory() == wallet->directory())
        return;
    setWallet(nullptr);
    d->error.clear();
    if (!wallet->open()) {
        d->error = wallet->errorString();
        d->ownWallet.reset();
        Q_EMIT walletChanged();
        return;
    }
    d->ownWallet = std::move(wallet);
    setWallet(d->ownWallet.get());
}

/*!
    Returns why the last setDirectory() could not open its wallet; empty when it could.
*/
QString WalletModel::errorString() const
{
    return d->error;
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
    a filter of blanks alone shows every pass. The model is reset.
*/
void WalletModel::setFilter(const QString &filter)
{
    if (d->filter == filter)
        return;
    d->filter = filter;
    d->apply(d->read(), false);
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
    d->apply(d->read(), false);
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
    d->apply(d->read(), false);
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
    d->apply(d->read(), true);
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
    Keeps at most \a size loaded passes, at least one; beyond that, the passes least recently
    asked for through pass() or the \c pass role are destroyed (later, with
    QObject::deleteLater()) and loaded again when asked for.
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
    Returns the number of passes shown; 0 for a valid \a parent, since the model is a list.
*/
int WalletModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(d->rows.size());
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
    Returns the pass of \a row, loaded from its package on first use and owned by the model, and
    makes it the most recently used of the cache. Returns null for a row out of range, when there
    is no wallet, or when the package does not load.

    Do not keep the pointer: the model destroys the pass (later, with QObject::deleteLater()) when
    it falls out of the cache (see passCacheSize()), when its row leaves the model, or when a new
    version of the pass is stored; the next call loads it again.
*/
Pass *WalletModel::pass(int row) const
{
    if (row < 0 || row >= d->rows.size() || !d->wallet)
        return nullptr;
    const QString id = d->rows.at(row);
    if (Pass *pass = d->passes.value(id).pass) {
        d->recent.removeOne(id);
        d->recent.append(id);
        return pass;
    }
    const Wallet::Entry *found = d->entryAt(row);
    if (!found)
        return nullptr;
    const Wallet::Entry entry = *found;
    d->recent.removeOne(id);
    d->recent.append(id);
    std::unique_ptr<Pass> loaded = d->wallet->loadPass(entry.passTypeIdentifier, entry.serialNumber);
    if (!loaded) {
        d->recent.removeLast();
        return nullptr;
    }
    Pass *pass = loaded.release();
    // The model owns it, so QML never collects it while the model may hand it out again.
    pass->setParent(const_cast<WalletModel *>(this));
    d->passes.insert(id, {pass, entry.modifiedDate});
    d->trimCache();
    return pass;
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
    Reads the index again and shows the difference as removed, moved and inserted rows, so that
    views keep their place, and dataChanged() for all rows, whose entries are read anew; a change
    that removes or moves more than 200 rows resets the model instead. The model calls it on each changed() of its wallet; call it after another
    process changed the wallet, or to bring the states up to the current time.
*/
void WalletModel::refresh()
{
    d->apply(d->read(), true);
}

/*!
    Imports the pass package or bundle at \a url, a local file (a URL without a scheme is taken
    as a path), with Wallet::importFile(). Returns one line per pass for the user:
    "passTypeIdentifier/serialNumber: added", "replaced" or "unchanged", or the reason a pass was
    refused; a single line when there is no wallet. The rows follow through the wallet's changed().
*/
QStringList WalletModel::importUrl(const QUrl &url)
{
    if (!d->wallet)
        return {u"There is no open wallet"_s};
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    QStringList lines;
    const QList<Wallet::ImportResult> results = d->wallet->importFile(path);
    for (const Wallet::ImportResult &result : results) {
        lines.append(result.outcome == Wallet::Refused
                         ? result.reason
                         : result.passTypeIdentifier + u'/' + result.serialNumber + u": "_s + outcomeText(result.outcome));
    }
    return lines;
}

/*!
    Removes the pass of \a row from the wallet with Wallet::remove(). Returns false for a row out
    of range, without a wallet, or when the wallet could not remove it.
*/
bool WalletModel::remove(int row)
{
    QString type;
    QString serial;
    return d->identityAt(row, &type, &serial) && d->wallet->remove(type, serial);
}

/*!
    Puts the pass of \a row away when \a archived is true, or back, with Wallet::setArchived();
    the row then moves to its new place. Returns false for a row out of range, without a wallet,
    or when the wallet could not change it.
*/
bool WalletModel::setArchived(int row, bool archived)
{
    QString type;
    QString serial;
    return d->identityAt(row, &type, &serial) && d->wallet->setArchived(type, serial, archived);
}

/*!
    Pins the pass of \a row when \a pinned is true, or unpins it, with Wallet::setPinned(); the
    row then moves to its new place. Returns false for a row out of range, without a wallet, or
    when the wallet could not change it.
*/
bool WalletModel::setPinned(int row, bool pinned)
{
    QString type;
    QString serial;
    return d->identityAt(row, &type, &serial) && d->wallet->setPinned(type, serial, pinned);
}

/*!
    Returns how many passes the model holds loaded now, for tests and diagnostics; passes being
    destroyed later are not counted.
*/
int WalletModel::loadedPassCount() const
{
    return int(d->passes.size());
}

}
