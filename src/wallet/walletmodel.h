// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include "importreport.h"
#include "wallet.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QGeoCoordinate>
#include <QPointer>
#include <QUrl>

namespace Ticova {

class Pass;
class WalletModelPrivate;

//! The passes of a Wallet as a list for views: what a list shows comes from the index, and a
//! row's Pass is loaded only when a view asks for it.
class TICOVA_EXPORT WalletModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(Ticova::Wallet* wallet READ wallet WRITE setWallet NOTIFY walletChanged)
    Q_PROPERTY(QString directory READ directory WRITE setDirectory NOTIFY walletChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY nowChanged)
    Q_PROPERTY(QGeoCoordinate position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(int passCacheSize READ passCacheSize WRITE setPassCacheSize NOTIFY passCacheSizeChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY walletChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(int passCount READ passCount NOTIFY passCountChanged)

public:
    enum Role {
        PassTypeIdentifierRole = Qt::UserRole + 1,
        SerialNumberRole,
        PassIdRole,
        TypeRole,
        OrganizationNameRole,
        DescriptionRole,
        LogoTextRole,
        BackgroundColorRole,
        ForegroundColorRole,
        LabelColorRole,
        NextRelevantDateRole,
        ExpirationDateRole,
        GroupingIdentifierRole,
        StateRole,
        ArchivedRole,
        PinnedRole,
        AddedDateRole,
        PassRole,
        NextDateRole,
    };
    Q_ENUM(Role)

    //! Where the wallet shown stands: being opened on a worker thread, shown, or in error.
    enum Status {
        Null, //!< no wallet
        Loading,
        Ready,
        Error,
    };
    Q_ENUM(Status)

    enum SortOrder {
        WalletOrder, //!< relevance first, as Wallet::entries() orders
        OrganizationOrder,
        AddedOrder, //!< newest first
    };
    Q_ENUM(SortOrder)

    explicit WalletModel(QObject *parent = nullptr);
    ~WalletModel() override;

    Wallet *wallet() const;
    //! Shows \a wallet, which the caller keeps; it must be open.
    void setWallet(Wallet *wallet);
    QString directory() const;
    //! Opens a wallet of the model's own in \a directory; "" for the application's default.
    void setDirectory(const QString &directory);
    QString errorString() const;
    Status status() const;
    //! How many passes the wallet shown holds, whatever the filter and the rows read so far.
    int passCount() const;

    QString filter() const;
    void setFilter(const QString &filter);
    SortOrder sortOrder() const;
    void setSortOrder(SortOrder order);
    //! The moment the order is worked out for; invalid (the default) means the current time.
    QDateTime now() const;
    void setNow(const QDateTime &now);
    //! Where the order is worked out for; invalid (the default) leaves places out of it.
    QGeoCoordinate position() const;
    void setPosition(const QGeoCoordinate &position);
    //! How many loaded passes the model keeps; the least recently shown beyond are released.
    int passCacheSize() const;
    void setPassCacheSize(int size);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

    //! The row's pass, loaded on first use; it stays valid while QML, or the model's cache, holds it.
    Q_INVOKABLE Ticova::Pass *pass(int row) const;
    //! The pass of that identity, loaded on first use, whether or not a row shows it.
    Q_INVOKABLE Ticova::Pass *pass(const QString &passId) const;
    //! The row's pass, shared: valid for as long as the caller holds it.
    std::shared_ptr<Ticova::Pass> sharedPass(int row) const;
    std::shared_ptr<Ticova::Pass> sharedPass(const QString &passId) const;
    Q_INVOKABLE QString passId(int row) const;
    //! The row that shows the pass \a passId; -1 when none of the rows read so far does.
    Q_INVOKABLE int rowOf(const QString &passId) const;
    //! Reads the index again, after another process changed the wallet.
    Q_INVOKABLE void refresh();
    //! Imports the pass or bundle at \a url (a local file); one line per pass saying what became of it.
    Q_INVOKABLE QStringList importUrl(const QUrl &url);
    //! Imports the pass or bundle at \a url (a local file); one report per pass.
    Q_INVOKABLE QList<Ticova::ImportReport> importFromUrl(const QUrl &url);
    Q_INVOKABLE bool remove(int row);
    Q_INVOKABLE bool remove(const QString &passId);
    Q_INVOKABLE bool setArchived(int row, bool archived);
    Q_INVOKABLE bool setArchived(const QString &passId, bool archived);
    Q_INVOKABLE bool setPinned(int row, bool pinned);
    Q_INVOKABLE bool setPinned(const QString &passId, bool pinned);

    //! How many passes are loaded now; for tests and diagnostics.
    int loadedPassCount() const;

Q_SIGNALS:
    void walletChanged();
    void filterChanged();
    void sortOrderChanged();
    void nowChanged();
    void positionChanged();
    void passCacheSizeChanged();
    void countChanged();
    void statusChanged();
    //! The wallet stored a new version of a pass that the model handed out and someone holds.
    void passReplaced(const QString &passId);
    void passCountChanged();

private:
    friend class WalletModelPrivate;
    std::unique_ptr<WalletModelPrivate> d;
};

}
