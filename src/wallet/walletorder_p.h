// SPDX-License-Identifier: MIT
#pragma once
// This header is not part of Ticova's public API and may change at any time.

#include "wallet.h"

#include <QHash>
#include <QList>
#include <QString>

namespace Ticova {

//! Sets the entry's state at \a now (and \a position, when valid) and the date that orders it
//! within that state.
void evaluate(Wallet::Entry &entry, const QDateTime &now, const QGeoCoordinate &position = QGeoCoordinate());

/*!
    Moves the members of each group to the place of the first of them, keeping their own order;
    \a groupOf gives an item's group key, empty for an item in no group.
*/
template<typename T, typename GroupOf>
void bringGroupsTogether(QList<T> &items, GroupOf groupOf)
{
    QHash<QString, QList<qsizetype>> members;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString key = groupOf(items.at(i));
        if (!key.isEmpty())
            members[key].append(i);
    }
    if (members.isEmpty())
        return;
    QList<T> arranged;
    arranged.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString key = groupOf(items.at(i));
        if (key.isEmpty()) {
            arranged.append(items.at(i));
            continue;
        }
        const auto group = members.find(key);
        if (group == members.end())
            continue; // placed with the first of its group
        for (const qsizetype member : std::as_const(*group))
            arranged.append(items.at(member));
        members.erase(group);
    }
    items = std::move(arranged);
}

}
