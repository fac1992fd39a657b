// SPDX-License-Identifier: MIT
#include "shelfmodel.h"

#include <Ticova/wallet.h>
#include <Ticova/walletmodel.h>

using namespace Qt::Literals::StringLiterals;

// Adds one computed role to the wallet model's rows and passes the other roles through unchanged.
// The shelf is derived on request from the state and pinned roles of the source model, so nothing
// is stored here that could go stale. The order of the tests decides: archived, expired and voided
// come before pinned, and pinned before the shelves by time.
QVariant ShelfModel::data(const QModelIndex &index, int role) const
{
    if (role != ShelfRole)
        return QIdentityProxyModel::data(index, role);
    const auto state = Ticova::Wallet::State(QIdentityProxyModel::data(index, Ticova::WalletModel::StateRole).toInt());
    switch (state) {
    case Ticova::Wallet::Archived:
        return u"archived"_s;
    case Ticova::Wallet::Expired:
    case Ticova::Wallet::Voided:
        return u"expired"_s;
    default:
        break;
    }
    // Pinned passes lead the wallet while they are alive.
    if (QIdentityProxyModel::data(index, Ticova::WalletModel::PinnedRole).toBool())
        return u"pinned"_s;
    switch (state) {
    case Ticova::Wallet::Relevant:
    case Ticova::Wallet::Upcoming:
        return u"upcoming"_s;
    case Ticova::Wallet::Past:
        return u"past"_s;
    default:
        return u"cards"_s;
    }
}

QHash<int, QByteArray> ShelfModel::roleNames() const
{
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    // Added to the source's names, not in place of them, so a view can use "shelf" beside the
    // wallet model's own roles.
    names.insert(ShelfRole, "shelf");
    return names;
}

QString ShelfModel::passIdAt(int row) const
{
    return data(index(row, 0), Ticova::WalletModel::PassIdRole).toString();
}
