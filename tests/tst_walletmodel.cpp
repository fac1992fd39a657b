// SPDX-License-Identifier: MIT
#include "testpass.h"

#include <Ticova/wallet.h>
#include <Ticova/walletmodel.h>

#include <QAbstractItemModelTester>
#include <QGeoCoordinate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString passType = u"pass.org.example.model"_s;
const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

//! A store card of \a serial from \a organization, relevant \a hours from now (none when 0), with
//! the top-level members \a extra.
QByteArray package(const QString &serial, const QString &organization, int hours = 0, const QJsonObject &extra = {})
{
    QJsonObject json;
    json.insert(u"formatVersion"_s, 1);
    json.insert(u"passTypeIdentifier"_s, passType);
    json.insert(u"serialNumber"_s, serial);
    json.insert(u"teamIdentifier"_s, u"TEAM"_s);
    json.insert(u"organizationName"_s, organization);
    json.insert(u"description"_s, QString(u"Card "_s + serial));
    json.insert(u"backgroundColor"_s, u"rgb(10, 20, 30)"_s);
    if (hours != 0)
        json.insert(u"relevantDate"_s, now.addSecs(hours * 3600).toString(Qt::ISODate));
    json.insert(u"storeCard"_s, QJsonObject());
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return passPackage(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

QStringList column(const QAbstractItemModel &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.index(row, 0).data(role).toString());
    return values;
}

}

class TestWalletModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_wallet = std::make_unique<Wallet>(m_dir->path());
        QVERIFY(m_wallet->open());
        m_wallet->importData(package(u"a"_s, u"Alpha"_s, 30));
        m_wallet->importData(package(u"b"_s, u"Bravo"_s, 5));
        m_wallet->importData(package(u"c"_s, u"Charlie"_s));
        m_model = std::make_unique<WalletModel>();
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_model->setNow(now);
        m_model->setWallet(m_wallet.get());
    }

    void cleanup()
    {
        m_tester.reset();
        m_model.reset();
        m_wallet.reset();
        m_dir.reset();
    }

    void rolesComeFromTheIndex()
    {
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
        const QModelIndex first = m_model->index(0);
        QCOMPARE(first.data(WalletModel::OrganizationNameRole).toString(), u"Bravo"_s);
        QCOMPARE(first.data(WalletModel::BackgroundColorRole).value<QColor>(), QColor(10, 20, 30));
        QCOMPARE(first.data(WalletModel::StateRole).toInt(), int(Wallet::Upcoming));
        QCOMPARE(first.data(WalletModel::NextRelevantDateRole).toDateTime(), now.addSecs(3 * 3600));
        QCOMPARE(first.data(WalletModel::TypeRole).toInt(), int(Pass::StoreCard));
        QCOMPARE(m_model->loadedPassCount(), 0);
    }

    // A pass dated by its event's start alone is listed by it, with the issuer's own time beside
    // the window's start; at the pass's place it comes first.
    void issuersDateAndPosition()
    {
        const QGeoCoordinate stadium(48.2188, 11.6247);
        const QJsonObject extra{
            {u"semantics"_s, QJsonObject{{u"eventStartDate"_s, now.addSecs(20 * 3600).toString(Qt::ISODate)}}   },
            {u"locations"_s,
             QJsonArray{QJsonObject{{u"latitude"_s, stadium.latitude()}, {u"longitude"_s, stadium.longitude()}}}},
        };
        QCOMPARE(m_wallet->importData(package(u"d"_s, u"Delta"_s, 0, extra)).constFirst().outcome, Wallet::Added);
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), (QStringList{u"b"_s, u"d"_s, u"a"_s, u"c"_s}));
        QCOMPARE(m_model->roleNames().value(WalletModel::NextDateRole), QByteArray("nextDate"));
        const QModelIndex b = m_model->index(0);
        QCOMPARE(b.data(WalletModel::NextRelevantDateRole).toDateTime(), now.addSecs(3 * 3600));
        QCOMPARE(b.data(WalletModel::NextDateRole).toDateTime(), now.addSecs(5 * 3600));
        const QModelIndex d = m_model->index(1);
        QCOMPARE(d.data(WalletModel::StateRole).toInt(), int(Wallet::Upcoming));
        QCOMPARE(d.data(WalletModel::NextRelevantDateRole).toDateTime(), now.addSecs(18 * 3600));
        QCOMPARE(d.data(WalletModel::NextDateRole).toDateTime(), now.addSecs(20 * 3600));
        QVERIFY(!m_model->index(3).data(WalletModel::NextDateRole).toDateTime().isValid());

        QSignalSpy changed(m_model.get(), &WalletModel::positionChanged);
        m_model->setPosition(QGeoCoordinate(stadium.latitude() + 0.0004, stadium.longitude()));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), (QStringList{u"d"_s, u"b"_s, u"a"_s, u"c"_s}));
        QCOMPARE(m_model->index(0).data(WalletModel::StateRole).toInt(), int(Wallet::Relevant));
        m_model->setPosition(QGeoCoordinate(stadium.latitude() + 0.01, stadium.longitude()));
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), (QStringList{u"b"_s, u"d"_s, u"a"_s, u"c"_s}));
        QCOMPARE(changed.size(), 2);
    }

    void passesLoadLazilyAndAreReleased()
    {
        m_model->setPassCacheSize(2);
        Pass *first = m_model->index(0).data(WalletModel::PassRole).value<Pass *>();
        QVERIFY(first);
        QCOMPARE(first->serialNumber(), u"b"_s);
        QCOMPARE(m_model->pass(0), first);
        QCOMPARE(m_model->loadedPassCount(), 1);
        QPointer<Pass> guard(first);
        m_model->pass(1);
        m_model->pass(2);
        QCOMPARE(m_model->loadedPassCount(), 2);
        QTRY_VERIFY(guard.isNull());
        // A replaced pass is loaded again in its new version.
        Pass *third = m_model->pass(2);
        QCOMPARE(third->organizationName(), u"Charlie"_s);
        guard = third;
        m_wallet->importData(package(u"c"_s, u"Charlie II"_s));
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(m_model->pass(2)->organizationName(), u"Charlie II"_s);
    }

    void followsTheWalletRowByRow()
    {
        QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(m_model.get(), &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);

        m_wallet->importData(package(u"d"_s, u"Delta"_s, 10));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.constFirst().at(1).toInt(), 1);
        QVERIFY(m_model->setArchived(0, true));
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), (QStringList{u"d"_s, u"a"_s, u"c"_s, u"b"_s}));
        QVERIFY(!moved.isEmpty());
        QVERIFY(m_model->remove(1));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), (QStringList{u"d"_s, u"c"_s, u"b"_s}));
        QCOMPARE(reset.size(), 0);
        QCOMPARE(m_model->rowCount(), 3);
    }

    void readsEntriesAsViewsAskForThem()
    {
        // More passes than the model reads at a time, relevant in turn, hour after hour.
        TestZip bundle;
        for (int i = 0; i < 130; ++i)
            bundle.addFile(u"%1.pkpass"_s.arg(i), package(u"n%1"_s.arg(i), u"Org %1"_s.arg(i), 100 + i), TestZip::Stored);
        m_wallet->importData(bundle.data());
        QCOMPARE(m_model->rowCount(), 133);
        // Row 120 lies beyond the first page; a single date stands for a window two hours either side.
        const QModelIndex far = m_model->index(120);
        QCOMPARE(far.data(WalletModel::SerialNumberRole).toString(), u"n118"_s);
        QCOMPARE(far.data(WalletModel::NextRelevantDateRole).toDateTime(), now.addSecs((100 + 118 - 2) * 3600));
        QCOMPARE(far.data(WalletModel::StateRole).toInt(), int(Wallet::Upcoming));

        QVERIFY(m_model->setPinned(120, true));
        QCOMPARE(m_model->index(0).data(WalletModel::SerialNumberRole).toString(), u"n118"_s);
        QVERIFY(m_model->index(0).data(WalletModel::PinnedRole).toBool());
        QCOMPARE(m_model->pass(0)->serialNumber(), u"n118"_s);
        QStringList ids;
        for (int row = 0; row < m_model->rowCount(); ++row)
            ids.append(m_model->passId(row));
        QCOMPARE(ids, m_wallet->orderedIds(now));
    }

    void filterAndSort()
    {
        m_model->setFilter(u"char"_s);
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), QStringList{u"c"_s});
        m_model->setFilter(QString());
        m_model->setSortOrder(WalletModel::OrganizationOrder);
        QCOMPARE(column(*m_model, WalletModel::OrganizationNameRole),
                 (QStringList{u"Alpha"_s, u"Bravo"_s, u"Charlie"_s}));
        m_model->setSortOrder(WalletModel::AddedOrder);
        QCOMPARE(m_model->rowCount(), 3);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Wallet> m_wallet;
    std::unique_ptr<WalletModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

QTEST_GUILESS_MAIN(TestWalletModel)

#include "tst_walletmodel.moc"
