// SPDX-License-Identifier: MIT
// The model's rows: the wallet's order read a page at a time, and changes shown row by row.
#include "walletmodel_p.h"

#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

void WalletModelPrivate::restart()
{
    moment = now.isValid() ? now : QDateTime::currentDateTimeUtc();
    cursor = Cursor();
}

/*!
    The wallet's own order is read from the index a page at a time, as ids alone, so that a list
    of thousands of passes reads what a view shows; a group comes whole where its first pass
    comes. The other orders need every entry, and read them all at once.
*/
WalletModelPrivate::Reading WalletModelPrivate::readMore(Cursor &from, const QHash<QString, int> &shown, int wanted)
{
    Reading reading;
    if (!wallet || from.atEnd) {
        from.atEnd = true;
        return reading;
    }
    if (sortOrder != WalletModel::WalletOrder || position.isValid()) {
        from.atEnd = true;
        if (sortOrder == WalletModel::WalletOrder) {
            // The distance to a pass's places is measured in C++, not in SQL: the wallet's order
            // at a position is read whole.
            reading.ids = wallet->orderedIds(moment, filter, position);
            reading.failed = wallet->error() != Wallet::NoError;
            return reading;
        }
        QList<Entry> all =
            filter.trimmed().isEmpty() ? wallet->entries(moment, position) : wallet->search(filter, moment, position);
        if (sortOrder == WalletModel::OrganizationOrder) {
            std::stable_sort(all.begin(), all.end(), [](const Entry &a, const Entry &b) {
                return QString::localeAwareCompare(a.organizationName, b.organizationName) < 0;
            });
        } else {
            std::stable_sort(all.begin(), all.end(), [](const Entry &a, const Entry &b) { return a.addedDate > b.addedDate; });
        }
        for (const Entry &entry : std::as_const(all)) {
            reading.ids.append(entry.id());
            reading.entries.insert(reading.ids.constLast(), entry);
        }
        return reading;
    }
    QSet<QString> taken;
    while (reading.ids.size() < wanted && !from.atEnd) {
        const int limit = int(std::clamp<qsizetype>(wanted - reading.ids.size(), entryPage, 10 * entryPage));
        bool read = false;
        const QList<QStringList> page = wallet->orderedPage(moment, filter, from.offset, limit, &read);
        if (!read) {
            reading.failed = true;
            return reading;
        }
        from.offset += int(page.size());
        from.atEnd = page.size() < limit;
        for (const QStringList &group : page) {
            // A group stands where its first pass comes; its later passes are in it already.
            if (shown.contains(group.constFirst()) || taken.contains(group.constFirst()))
                continue;
            for (const QString &id : group) {
                if (!shown.contains(id) && !taken.contains(id)) {
                    taken.insert(id);
                    reading.ids.append(id);
                }
            }
        }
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
    // A read that failed keeps the rows shown, as Qt's SQL models do, and says why; rows of
    // another wallet are never kept.
    if (failed(fresh) && rowsOf == wallet)
        return;
    rowsOf = wallet;
    const int before = int(rows.size());
    entries = std::move(fresh.entries);
    if (!rowByRow || !applyRowByRow(fresh.ids)) {
        q->beginResetModel();
        rows = std::move(fresh.ids);
        rowOfIdStale = true;
        q->endResetModel();
    } else if (!rows.isEmpty()) {
        Q_EMIT q->dataChanged(q->index(0), q->index(int(rows.size()) - 1));
    }
    checkVersions();
    if (before != rows.size())
        Q_EMIT q->countChanged();
}

bool WalletModelPrivate::applyRowByRow(const QStringList &fresh)
{
    const QSet<QString> freshIds(fresh.cbegin(), fresh.cend());
    const auto gone = std::count_if(rows.cbegin(), rows.cend(), [&freshIds](const QString &id) { return !freshIds.contains(id); });
    if (gone > maximumMoves)
        return false;
    rowOfIdStale = true;
    // Removed and inserted rows go in blocks, one signal per run of neighbours.
    for (int last = int(rows.size()) - 1; last >= 0; --last) {
        if (freshIds.contains(rows.at(last)))
            continue;
        int first = last;
        while (first > 0 && !freshIds.contains(rows.at(first - 1)))
            --first;
        q->beginRemoveRows(QModelIndex(), first, last);
        rows.remove(first, last - first + 1);
        q->endRemoveRows();
        last = first;
    }
    QSet<QString> current(rows.cbegin(), rows.cend());
    int moves = 0;
    for (int row = 0; row < fresh.size(); ++row) {
        const QString &id = fresh.at(row);
        if (row < rows.size() && rows.at(row) == id)
            continue;
        if (!current.contains(id)) {
            int last = row;
            while (last + 1 < fresh.size() && !current.contains(fresh.at(last + 1)))
                ++last;
            q->beginInsertRows(QModelIndex(), row, last);
            for (int i = row; i <= last; ++i) {
                rows.insert(i, fresh.at(i));
                current.insert(fresh.at(i));
            }
            q->endInsertRows();
            row = last;
            continue;
        }
        if (++moves > maximumMoves)
            return false;
        const qsizetype from = rows.indexOf(id, row + 1);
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
const WalletModelPrivate::Entry *WalletModelPrivate::entryAt(int row) const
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
    const QList<Entry> read = wallet->entriesOf(page, moment, position);
    for (const Entry &entry : read)
        entries.insert(entry.id(), entry);
    found = entries.constFind(id);
    return found != entries.cend() ? &*found : nullptr;
}

// Rebuilt after rows moved, at the first question; a view asks many between two changes.
const QHash<QString, int> &WalletModelPrivate::rowIndex() const
{
    if (rowOfIdStale) {
        rowOfId.clear();
        rowOfId.reserve(rows.size());
        for (int row = 0; row < rows.size(); ++row)
            rowOfId.insert(rows.at(row), row);
        rowOfIdStale = false;
    }
    return rowOfId;
}

/*!
    A read that failed is not an empty wallet: as Qt's SQL models keep their rows and lastError(),
    the model keeps what it shows and turns to Error until a read succeeds again.
*/
bool WalletModelPrivate::failed(const Reading &reading)
{
    if (reading.failed || (wallet && wallet->error() != Wallet::NoError)) {
        error = wallet ? wallet->errorString() : QString();
        setStatus(WalletModel::Error);
        Q_EMIT q->walletChanged();
        return true;
    }
    if (status == WalletModel::Error && wallet) {
        error.clear();
        setStatus(WalletModel::Ready);
        Q_EMIT q->walletChanged();
    }
    return false;
}

}
