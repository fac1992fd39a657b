// SPDX-License-Identifier: MIT
#pragma once

#include <QIdentityProxyModel>

//! The wallet's rows with the shelf each stands on, for a view's section headings: "pinned",
//! "upcoming", "cards", "past", "expired" or "archived".
class ShelfModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    static constexpr int ShelfRole = Qt::UserRole + 1000;

    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    //! The row's pass id, for keyboard and test code that finds cards by pass.
    Q_INVOKABLE QString passIdAt(int row) const;
};
