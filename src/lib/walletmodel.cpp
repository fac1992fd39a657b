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

bool sameRow(const Wallet::Entry &a, const Wallet::Entry &b)
{
    return a.modifiedDate == b.modifiedDate && a.archived == b.archived && a.pinned == b.pinned
        && a.state == b.state && a.nextRelevantDate == b.nextRelevantDate;
}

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

    QList<Wallet::Entry> read() const;
    void apply(const QList<Wallet::Entry> &fresh, bool rowByRow);
    bool applyRowByRow(const QList<Wallet::Entry> &fresh);
    void release(const QString &id);
    void trimCache();

    WalletModel *q;
    QPointer<Wallet> wallet;
    std::unique_ptr<Wallet> ownWallet;
    QString error;
    QString filter;
    WalletModel::SortOrder sortOrder = WalletModel::WalletOrder;
    QDateTime now;
    int cacheSize = 50;
    QList<Wallet::Entry> rows;
    //! Loaded passes by id, and the ids from the least to the most recently shown.
    struct Loaded
    {
        Pass *pass = nullptr;
        QDateTime stored; //!< when the loaded version was stored
    };
    mutable QHash<QString, Loaded> passes;
    mutable QStringList recent;
};

QList<Wallet::Entry> WalletModelPrivate::read() const
{
    if (!wallet)
        return {};
    const QDateTime moment = now.isValid() ? now : QDateTime::currentDateTimeUtc();
    QList<Wallet::Entry> entries = filter.trimmed().isEmpty() ? wallet->entries(moment) : wallet->search(filter, moment);
    if (sortOrder == WalletModel::OrganizationOrder) {
        std::stable_sort(entries.begin(), entries.end(), [](const Wallet::Entry &a, const Wallet::Entry &b) {
            return QString::localeAwareCompare(a.organizationName, b.organizationName) < 0;
        });
    } else if (sortOrder == WalletModel::AddedOrder) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Wallet::Entry &a, const Wallet::Entry &b) { return a.addedDate > b.addedDate; });
    }
    return entries;
}

/*!
    Shows \a fresh as removals, moves and insertions of rows, so that a view keeps its place and
    its delegates; a change too large for that resets the model.
*/
void WalletModelPrivate::apply(const QList<Wallet::Entry> &fresh, bool rowByRow)
{
    const int before = int(rows.size());
    if (!rowByRow || !applyRowByRow(fresh)) {
        q->beginResetModel();
        rows = fresh;
        q->endResetModel();
    }
    // A new version of a pass, or one that left the list, is loaded again when asked for.
    QHash<QString, const Wallet::Entry *> byId;
    for (const Wallet::Entry &entry : std::as_const(rows))
        byId.insert(entry.id(), &entry);
    const QStringList loaded = passes.keys();
    for (const QString &id : loaded) {
        const Wallet::Entry *entry = byId.value(id);
        if (!entry || entry->modifiedDate != passes.value(id).stored)
            release(id);
    }
    if (before != rows.size())
        Q_EMIT q->countChanged();
}

bool WalletModelPrivate::applyRowByRow(const QList<Wallet::Entry> &fresh)
{
    QSet<QString> freshIds;
    for (const Wallet::Entry &entry : fresh)
        freshIds.insert(entry.id());
    const auto gone = std::count_if(rows.cbegin(), rows.cend(),
                                    [&freshIds](const Wallet::Entry &entry) { return !freshIds.contains(entry.id()); });
    if (gone > maximumMoves)
        return false;
    for (int row = int(rows.size()) - 1; row >= 0; --row) {
        if (freshIds.contains(rows.at(row).id()))
            continue;
        q->beginRemoveRows(QModelIndex(), row, row);
        rows.removeAt(row);
        q->endRemoveRows();
    }
    int moves = 0;
    for (int row = 0; row < fresh.size(); ++row) {
        const Wallet::Entry &entry = fresh.at(row);
        const QString id = entry.id();
        if (row < rows.size() && rows.at(row).id() == id) {
            const bool same = sameRow(rows.at(row), entry);
            rows[row] = entry;
            if (!same)
                Q_EMIT q->dataChanged(q->index(row), q->index(row));
            continue;
        }
        int from = -1;
        for (int other = row + 1; other < rows.size(); ++other) {
            if (rows.at(other).id() == id) {
                from = other;
                break;
            }
        }
        if (from < 0) {
            q->beginInsertRows(QModelIndex(), row, row);
            rows.insert(row, entry);
            q->endInsertRows();
            continue;
        }
        if (++moves > maximumMoves)
            return false;
        q->beginMoveRows(QModelIndex(), from, from, QModelIndex(), row);
        rows.move(from, row);
        q->endMoveRows();
        rows[row] = entry;
        Q_EMIT q->dataChanged(q->index(row), q->index(row));
    }
    return true;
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
    reading a package. The "pass" role loads a row's Pass when a view first asks for it; the
    model keeps the passCacheSize most recently asked for and releases the others. The rows follow
    the wallet: an import, removal or flag change shows at once, row by row.

    <b>Properties</b>:

    | Property | Type | Accessor |
    |---|---|---|
    | `wallet` | Ticova::Wallet * | wallet(), setWallet() |
    | `directory` | QString | directory(), setDirectory() |
    | `filter` | QString | filter(), setFilter() |
    | `sortOrder` | SortOrder | sortOrder(), setSortOrder() |
    | `now` | QDateTime | now(), setNow() |
    | `passCacheSize` | int | passCacheSize(), setPassCacheSize() |
    | `count` | int | rowCount() |
    | `errorString` | QString | errorString() |
*/

WalletModel::WalletModel(QObject *parent)
    : QAbstractListModel(parent)
    , d(std::make_unique<WalletModelPrivate>(this))
{
}

WalletModel::~WalletModel()
{
    for (const auto &loaded : std::as_const(d->passes))
        delete loaded.pass;
}

Wallet *WalletModel::wallet() const
{
    return d->wallet;
}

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

QString WalletModel::directory() const
{
    return d->wallet ? d->wallet->directory() : QString();
}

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

QString WalletModel::errorString() const
{
    return d->error;
}

QString WalletModel::filter() const
{
    return d->filter;
}

void WalletModel::setFilter(const QString &filter)
{
    if (d->filter == filter)
        return;
    d->filter = filter;
    d->apply(d->read(), false);
    Q_EMIT filterChanged();
}

WalletModel::SortOrder WalletModel::sortOrder() const
{
    return d->sortOrder;
}

void WalletModel::setSortOrder(SortOrder order)
{
    if (d->sortOrder == order)
        return;
    d->sortOrder = order;
    d->apply(d->read(), false);
    Q_EMIT sortOrderChanged();
}

QDateTime WalletModel::now() const
{
    return d->now;
}

void WalletModel::setNow(const QDateTime &now)
{
    if (d->now == now)
        return;
    d->now = now;
    d->apply(d->read(), false);
    Q_EMIT nowChanged();
}

int WalletModel::passCacheSize() const
{
    return d->cacheSize;
}

void WalletModel::setPassCacheSize(int size)
{
    size = std::max(size, 1);
    if (d->cacheSize == size)
        return;
    d->cacheSize = size;
    d->trimCache();
    Q_EMIT passCacheSizeChanged();
}

int WalletModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(d->rows.size());
}

QVariant WalletModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Wallet::Entry &entry = d->rows.at(index.row());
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
    case PassRole: return QVariant::fromValue(pass(index.row()));
    default: return {};
    }
}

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
    };
}

Pass *WalletModel::pass(int row) const
{
    if (row < 0 || row >= d->rows.size() || !d->wallet)
        return nullptr;
    const Wallet::Entry &entry = d->rows.at(row);
    const QString id = entry.id();
    d->recent.removeOne(id);
    d->recent.append(id);
    if (Pass *pass = d->passes.value(id).pass)
        return pass;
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

QString WalletModel::passId(int row) const
{
    return row >= 0 && row < d->rows.size() ? d->rows.at(row).id() : QString();
}

void WalletModel::refresh()
{
    d->apply(d->read(), true);
}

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

bool WalletModel::remove(int row)
{
    if (row < 0 || row >= d->rows.size() || !d->wallet)
        return false;
    const Wallet::Entry entry = d->rows.at(row);
    return d->wallet->remove(entry.passTypeIdentifier, entry.serialNumber);
}

bool WalletModel::setArchived(int row, bool archived)
{
    if (row < 0 || row >= d->rows.size() || !d->wallet)
        return false;
    const Wallet::Entry entry = d->rows.at(row);
    return d->wallet->setArchived(entry.passTypeIdentifier, entry.serialNumber, archived);
}

bool WalletModel::setPinned(int row, bool pinned)
{
    if (row < 0 || row >= d->rows.size() || !d->wallet)
        return false;
    const Wallet::Entry entry = d->rows.at(row);
    return d->wallet->setPinned(entry.passTypeIdentifier, entry.serialNumber, pinned);
}

int WalletModel::loadedPassCount() const
{
    return int(d->passes.size());
}

}
