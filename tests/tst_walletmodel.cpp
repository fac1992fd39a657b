// SPDX-License-Identifier: MIT
#include "testpass.h"

#include <Ticova/wallet.h>
#include <Ticova/walletmodel.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QGeoCoordinate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// Tests the list model that shows a wallet's passes, against real wallets in temporary folders.
// init() gives each test three small cards, a model and a checker that watches its signals; a card
// is built as JSON, packed, imported, and then read back through roles, rows and ids. Time is
// mostly fixed through setNow(), so that order and state follow from the hours given to each card.
// The tests cover ordering, paging, the lifetime of loaded passes, changes from elsewhere and
// failed reads. Those that count pages or signals of a fresh start create a model of their own.
const QString passType = u"pass.org.example.model"_s;
// The present for the models that get it through setNow(), and the base of the cards' dates. It is
// in UTC, so results do not depend on the time zone of the machine.
const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

//! A store card of \a serial from \a organization, relevant \a hours from now (none when 0), in
//! the group \a group when one is given, with the top-level members \a extra.
QByteArray package(const QString &serial, const QString &organization, int hours = 0, const QString &group = QString(),
                   const QJsonObject &extra = {})
{
    // Starts with the members the cards have in common; the dates and the group follow only when
    // asked for.
    QJsonObject json;
    json.insert(u"formatVersion"_s, 1);
    json.insert(u"passTypeIdentifier"_s, passType);
    json.insert(u"serialNumber"_s, serial);
    json.insert(u"teamIdentifier"_s, u"TEAM"_s);
    json.insert(u"organizationName"_s, organization);
    json.insert(u"description"_s, QString(u"Card "_s + serial));
    json.insert(u"backgroundColor"_s, u"rgb(10, 20, 30)"_s);
    // Zero stands for no date, so a card relevant exactly at now cannot be made this way. Negative
    // hours give a date in the past.
    if (hours != 0)
        json.insert(u"relevantDate"_s, now.addSecs(hours * 3600).toString(Qt::ISODate));
    if (!group.isEmpty())
        json.insert(u"groupingIdentifier"_s, group);
    // The key alone makes it a store card; the object may be empty.
    json.insert(u"storeCard"_s, QJsonObject());
    // Comes last, so a member in extra replaces one of the same name set above.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return passPackage(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// The form in which the wallet names a pass, so serial b becomes "pass.org.example.model/b".
QString idOf(const QString &serial)
{
    return passType + u'/' + serial;
}

//! A bundle of \a count cards "n0", "n1", ..., relevant an hour apart from \a firstHour on.
QByteArray manyCards(int count, int firstHour = 100)
{
    // Card n7 belongs to "Org 7" and with the default first hour is relevant 107 hours from now,
    // so ordering by date gives n0, n1, n2 and so on. The packages are compressed already and are
    // therefore stored as they are.
    TestZip bundle;
    for (int i = 0; i < count; ++i)
        bundle.addFile(u"%1.pkpass"_s.arg(i), package(u"n%1"_s.arg(i), u"Org %1"_s.arg(i), firstHour + i), TestZip::Stored);
    return bundle.data();
}

//! Reads every page of \a model, as a view scrolling to the end does.
void fetchAll(QAbstractItemModel &model)
{
    // Ends when the model reports nothing more to fetch, so it relies on each fetch making
    // progress.
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
}

// Destroys what deleteLater() and QML's collector left to the event loop.
void collect(QJSEngine *engine = nullptr)
{
    // The collector goes first, since it may leave objects to deleteLater(), which the next step
    // then destroys.
    if (engine)
        engine->collectGarbage();
    // Sent by hand because a test function does not return to the event loop between its checks.
    // The null receiver means the objects of this thread, whichever they are.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Reads the rows the model has at the moment and does not fetch further pages itself.
QStringList column(const QAbstractItemModel &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.index(row, 0).data(role).toString());
    return values;
}

}

// Each test gets a fresh folder, wallet and model, so none sees what another imported, pinned or
// removed.
class TestWalletModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Called by Qt Test before each test function and each of its data rows.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_wallet = std::make_unique<Wallet>(m_dir->path());
        QVERIFY(m_wallet->open());
        // Relevant in 30 hours, in 5 hours and without a date. The order by relevance is therefore
        // b, a, c, which the tests below take as their start.
        m_wallet->importData(package(u"a"_s, u"Alpha"_s, 30));
        m_wallet->importData(package(u"b"_s, u"Bravo"_s, 5));
        m_wallet->importData(package(u"c"_s, u"Charlie"_s));
        m_model = std::make_unique<WalletModel>();
        // Attached before the wallet is set, so it also checks the signals of the first rows
        // arriving. Violations are reported as failures of the running test.
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Set before the wallet, so that the first read already orders by the fixed time and not
        // by the clock.
        m_model->setNow(now);
        m_model->setWallet(m_wallet.get());
    }

    void cleanup()
    {
        // Taken down in reverse: the checker refers to the model, the model to the wallet, and the
        // wallet to files in the folder.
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
        // The card's date is 5 hours ahead, and its window opens two hours earlier, so 3 hours
        // from now.
        QCOMPARE(first.data(WalletModel::NextRelevantDateRole).toDateTime(), now.addSecs(3 * 3600));
        QCOMPARE(first.data(WalletModel::TypeRole).toInt(), int(Pass::StoreCard));
        // Reading all these roles must not have opened a single package, or a long list would load
        // each pass it scrolls by.
        QCOMPARE(m_model->loadedPassCount(), 0);
    }

    // A pass dated by its event's start alone is listed by it, with the issuer's own time beside
    // the window's start; at the pass's place it comes first.
    void issuersDateAndPosition()
    {
        const QGeoCoordinate stadium(48.2188, 11.6247);
        // The extra members give an event start 20 hours ahead and a place, but no relevant date,
        // as the 0 hours below leave it out.
        const QJsonObject extra{
            {u"semantics"_s, QJsonObject{{u"eventStartDate"_s, now.addSecs(20 * 3600).toString(Qt::ISODate)}}   },
            {u"locations"_s,
             QJsonArray{QJsonObject{{u"latitude"_s, stadium.latitude()}, {u"longitude"_s, stadium.longitude()}}}},
        };
        QCOMPARE(m_wallet->importData(package(u"d"_s, u"Delta"_s, 0, QString(), extra)).constFirst().outcome, Wallet::Added);
        // By their own dates b comes at 5 hours, d at 20 and a at 30, with the undated c last.
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), (QStringList{u"b"_s, u"d"_s, u"a"_s, u"c"_s}));
        QCOMPARE(m_model->roleNames().value(WalletModel::NextDateRole), QByteArray("nextDate"));
        const QModelIndex b = m_model->index(0);
        // The two roles differ on purpose: b's window opens after 3 hours while the issuer's date
        // is 5 hours away. For d the pair is 18 and 20.
        QCOMPARE(b.data(WalletModel::NextRelevantDateRole).toDateTime(), now.addSecs(3 * 3600));
        QCOMPARE(b.data(WalletModel::NextDateRole).toDateTime(), now.addSecs(5 * 3600));
        const QModelIndex d = m_model->index(1);
        QCOMPARE(d.data(WalletModel::StateRole).toInt(), int(Wallet::Upcoming));
        QCOMPARE(d.data(WalletModel::NextRelevantDateRole).toDateTime(), now.addSecs(18 * 3600));
        QCOMPARE(d.data(WalletModel::NextDateRole).toDateTime(), now.addSecs(20 * 3600));
        // Row 3 is the undated c, which has to answer with an invalid date.
        QVERIFY(!m_model->index(3).data(WalletModel::NextDateRole).toDateTime().isValid());

        QSignalSpy changed(m_model.get(), &WalletModel::positionChanged);
        // 0.0004 degrees of latitude are about 44 metres, near enough to make d relevant and bring
        // it to the top. The 0.01 degrees further down are about 1.1 kilometres, and d falls back
        // to its place by date.
        m_model->setPosition(QGeoCoordinate(stadium.latitude() + 0.0004, stadium.longitude()));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), (QStringList{u"d"_s, u"b"_s, u"a"_s, u"c"_s}));
        QCOMPARE(m_model->index(0).data(WalletModel::StateRole).toInt(), int(Wallet::Relevant));
        m_model->setPosition(QGeoCoordinate(stadium.latitude() + 0.01, stadium.longitude()));
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), (QStringList{u"b"_s, u"d"_s, u"a"_s, u"c"_s}));
        // One signal for each of the two moves.
        QCOMPARE(changed.size(), 2);
    }

    void passesLoadLazilyAndAreReleased()
    {
        // Room for two passes, so that a third pushes one out.
        m_model->setPassCacheSize(2);
        Pass *first = m_model->index(0).data(WalletModel::PassRole).value<Pass *>();
        QVERIFY(first);
        QCOMPARE(first->serialNumber(), u"b"_s);
        // Asking by role and by row gives the same object, so the pass is loaded once.
        QCOMPARE(m_model->pass(0), first);
        QCOMPARE(m_model->loadedPassCount(), 1);
        // The guard turns null when the pass is destroyed; the bare pointer would not tell.
        QPointer<Pass> guard(first);
        // Loading rows 1 and 2 fills the cache with them and drops the pass of row 0.
        m_model->pass(1);
        m_model->pass(2);
        QCOMPARE(m_model->loadedPassCount(), 2);
        // Waits, as the destruction may be left to the event loop.
        QTRY_VERIFY(guard.isNull());
        // A replaced pass is loaded again in its new version.
        Pass *third = m_model->pass(2);
        QCOMPARE(third->organizationName(), u"Charlie"_s);
        guard = third;
        // The same serial with other content replaces the stored card. It still has no date, so it
        // stays in row 2, where pass() must now load the new version.
        m_wallet->importData(package(u"c"_s, u"Charlie II"_s));
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(m_model->pass(2)->organizationName(), u"Charlie II"_s);
    }

    void followsTheWalletRowByRow()
    {
        // The spies stand for a view, which keeps its selection and scroll position only if
        // changes come as single steps and not as a reset.
        QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(m_model.get(), &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);

        m_wallet->importData(package(u"d"_s, u"Delta"_s, 10));
        QCOMPARE(inserted.size(), 1);
        // Argument 1 of rowsInserted is the first new row: d at 10 hours falls between b at 5 and
        // a at 30, so row 1.
        QCOMPARE(inserted.constFirst().at(1).toInt(), 1);
        // Row 0 is b; archived passes go to the end, which moves the row instead of removing and
        // inserting it.
        QVERIFY(m_model->setArchived(0, true));
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), (QStringList{u"d"_s, u"a"_s, u"c"_s, u"b"_s}));
        QVERIFY(!moved.isEmpty());
        // Row 1 is a by now, since archiving b moved the others up. Rows have to be counted anew
        // after each change.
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
        // The 130 cards are relevant from 100 hours on, after b and a and before the undated c.
        // With those three the wallet holds 133.
        for (int i = 0; i < 130; ++i)
            bundle.addFile(u"%1.pkpass"_s.arg(i), package(u"n%1"_s.arg(i), u"Org %1"_s.arg(i), 100 + i), TestZip::Stored);
        m_wallet->importData(bundle.data());
        QCOMPARE(m_model->rowCount(), 133);
        // Row 120 lies beyond the first page; a single date stands for a window two hours either side.
        const QModelIndex far = m_model->index(120);
        // Rows 0 and 1 are b and a, so row 120 is n118. It is relevant at 218 hours and its window
        // opens at 216.
        QCOMPARE(far.data(WalletModel::SerialNumberRole).toString(), u"n118"_s);
        QCOMPARE(far.data(WalletModel::NextRelevantDateRole).toDateTime(), now.addSecs((100 + 118 - 2) * 3600));
        QCOMPARE(far.data(WalletModel::StateRole).toInt(), int(Wallet::Upcoming));

        // A pinned pass goes to the top, so what was row 120 is row 0 from here on, for its roles
        // and for the loaded pass alike.
        QVERIFY(m_model->setPinned(120, true));
        QCOMPARE(m_model->index(0).data(WalletModel::SerialNumberRole).toString(), u"n118"_s);
        QVERIFY(m_model->index(0).data(WalletModel::PinnedRole).toBool());
        QCOMPARE(m_model->pass(0)->serialNumber(), u"n118"_s);
        QStringList ids;
        // The model's order has to be the one the wallet computes for the same moment.
        for (int row = 0; row < m_model->rowCount(); ++row)
            ids.append(m_model->passId(row));
        QCOMPARE(ids, m_wallet->orderedIds(now));
    }

    void filterAndSort()
    {
        // Matches "Charlie" regardless of case.
        m_model->setFilter(u"char"_s);
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), QStringList{u"c"_s});
        m_model->setFilter(QString());
        // By name Alpha comes before Bravo, while by relevance it is the other way round, so the
        // result shows that the order changed.
        m_model->setSortOrder(WalletModel::OrganizationOrder);
        QCOMPARE(column(*m_model, WalletModel::OrganizationNameRole),
                 (QStringList{u"Alpha"_s, u"Bravo"_s, u"Charlie"_s}));
        m_model->setSortOrder(WalletModel::AddedOrder);
        QCOMPARE(m_model->rowCount(), 3);
    }

    // A pass handed out stays whole while it is held, through a new version, a removal and a
    // view that scrolls hundreds of rows past the cache; a pass nobody holds is destroyed.
    void heldPassOutlivesReplacementAndScrolling()
    {
        m_wallet->importData(manyCards(300));
        m_model->setPassCacheSize(10);
        // The shared pointer keeps the pass alive independently of the model's cache. pass() below
        // returns a bare pointer, which does not.
        std::shared_ptr<Pass> held = m_model->sharedPass(m_model->rowOf(idOf(u"b"_s)));
        QVERIFY(held);
        // Watches the object without holding it, so that its end can be observed after held lets
        // go.
        QPointer<Pass> heldGuard(held.get());
        QPointer<Pass> unheld(m_model->pass(idOf(u"c"_s)));
        QVERIFY(unheld);
        QSignalSpy replaced(m_model.get(), &WalletModel::passReplaced);

        // Stores a new version under the same id. The object held remains the old one, and
        // passReplaced names the id so that holders can ask again.
        m_wallet->importData(package(u"b"_s, u"Bravo II"_s, 5));
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(replaced.constFirst().constFirst().toString(), idOf(u"b"_s));
        // Reads the rest of the pages first, since the loop is to pass through all 303 rows.
        fetchAll(*m_model);
        QCOMPARE(m_model->rowCount(), 303);
        for (int row = 0; row < m_model->rowCount(); ++row)
            QVERIFY(m_model->index(row).data(WalletModel::PassRole).value<Pass *>());
        // Each of the 303 rows gave a pass, yet no more than the cache size may still count as
        // loaded.
        QVERIFY(m_model->loadedPassCount() <= 10);
        QVERIFY(m_wallet->remove(passType, u"b"_s));
        collect();

        // By now the pass was replaced, pushed out of the cache and removed from the wallet. The
        // held object still answers with its old contents.
        QVERIFY(heldGuard);
        QCOMPARE(held->organizationName(), u"Bravo"_s);
        QCOMPARE(held->serialNumber(), u"b"_s);
        QCOMPARE(held->backgroundColor(), QColor(10, 20, 30));
        // Nobody held this one, so scrolling past it was enough to have it destroyed.
        QVERIFY(unheld.isNull());
        // The wallet no longer has b, so a new request gives null even though an old object still
        // exists.
        QVERIFY(!m_model->pass(idOf(u"b"_s)));
        // Gives up the last share, after which the pass has to go.
        held.reset();
        collect();
        QVERIFY(heldGuard.isNull());
    }

    // The same in QML: a card's pass kept in a property while the wallet stores a new version
    // and the list scrolls through every row, with the collector run.
    void qmlHeldPassOutlivesReplacementAndScrolling()
    {
        m_wallet->importData(manyCards(300));
        QQmlEngine engine;
        // The path to the QML modules is set by the build, as the test runs without them being
        // installed.
        engine.addImportPath(QStringLiteral(TICOVA_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        // A view 100 high with delegates of 20 shows five rows at a time. The property held keeps
        // one pass as QML code would, and each delegate refers to its own. The URL given at the
        // end only names the source in messages; the code comes from this text.
        component.setData("import QtQuick\n"
                          "import org.lumbra.pkpass\n"
                          "import org.lumbra.pkpass.ui\n"
                          "ListView {\n"
                          "    id: view\n"
                          "    width: 200; height: 100\n"
                          "    property var held: null\n"
                          "    property string replacedId\n"
                          "    model: WalletModel { id: passes; passCacheSize: 10 }\n"
                          "    delegate: Item {\n"
                          "        required property var pass\n"
                          "        width: 200; height: 20\n"
                          "        property string serial: pass ? pass.serialNumber : ''\n"
                          "    }\n"
                          "    Connections {\n"
                          "        target: passes\n"
                          "        function onPassReplaced(id) { view.replacedId = id }\n"
                          "    }\n"
                          "    function hold(id) { held = passes.pass(passes.rowOf(id)) }\n"
                          "    function scrollThrough() {\n"
                          "        for (let row = 0; row < count; row += 3)\n"
                          "            positionViewAtIndex(row, ListView.Beginning)\n"
                          "    }\n"
                          "}\n",
                          QUrl(u"file:///held.qml"_s));
        // Prints the QML error when the component fails to compile, or the null view below would
        // leave no clue.
        QVERIFY2(component.status() == QQmlComponent::Ready, qPrintable(component.errorString()));
        std::unique_ptr<QObject> view(component.create());
        QVERIFY(view);
        auto *model = view->property("model").value<WalletModel *>();
        QVERIFY(model);
        // The model was created by QML without a time or a wallet, so it gets both here, the time
        // first.
        model->setNow(now);
        model->setWallet(m_wallet.get());
        // Parameters of an untyped QML function are passed as QVariant.
        QVERIFY(QMetaObject::invokeMethod(view.get(), "hold", Q_ARG(QVariant, idOf(u"b"_s))));
        // A guard that does not hold the pass itself, so only the QML property and the delegates
        // can keep it alive.
        QPointer<QObject> held = view->property("held").value<QObject *>();
        QVERIFY(held);

        m_wallet->importData(package(u"b"_s, u"Bravo II"_s, 5));
        // Compared at once, without waiting: the signal reaches QML during the import.
        QCOMPARE(view->property("replacedId").toString(), idOf(u"b"_s));
        fetchAll(*model);
        // Steps by three rows while five are visible, so no row is skipped.
        QVERIFY(QMetaObject::invokeMethod(view.get(), "scrollThrough"));
        collect(&engine);
        // The collector has run, and the pass survives because the property still refers to it.
        QVERIFY(held);
        QCOMPARE(held->property("organizationName").toString(), u"Bravo"_s);
        // Both versions exist side by side: the one held is the old, the one asked for anew is the
        // current.
        QCOMPARE(model->pass(idOf(u"b"_s))->organizationName(), u"Bravo II"_s);

        // Once neither the property nor a delegate holds it, the collector destroys it.
        view->setProperty("held", QVariant());
        // Without a wallet the list has no rows, and the view lets go of its delegates.
        model->setWallet(nullptr);
        collect(&engine); // the delegates
        collect(&engine); // what they held
        QVERIFY(held.isNull());
    }

    // Actions by id reach the pass wherever its row went; rowOf() follows.
    void identityActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("order");

        // The start is b, a, c. Pinning brings c to the front, archiving sends b to the end.
        QTest::newRow("pin the last") << u"pin"_s << idOf(u"c"_s) << true << QStringList{u"c"_s, u"b"_s, u"a"_s};
        QTest::newRow("archive the first") << u"archive"_s << idOf(u"b"_s) << true << QStringList{u"a"_s, u"c"_s, u"b"_s};
        QTest::newRow("remove the middle") << u"remove"_s << idOf(u"a"_s) << true << QStringList{u"b"_s, u"c"_s};
        // Well formed, but no such pass is stored, while the row below lacks the pass type and the
        // slash. Both have to return false and leave the order alone.
        QTest::newRow("unknown pass") << u"pin"_s << idOf(u"x"_s) << false << QStringList{u"b"_s, u"a"_s, u"c"_s};
        QTest::newRow("malformed id") << u"remove"_s << u"c"_s << false << QStringList{u"b"_s, u"a"_s, u"c"_s};
    }

    void identityActions()
    {
        QFETCH(QString, action);
        QFETCH(QString, id);
        QFETCH(bool, done);
        QFETCH(QStringList, order);

        // Called as QML calls them, by name, so that the overloads by id are the ones chosen.
        bool result = false;
        // The argument types select the overload: an id is a QString, a row would be an int.
        // QVERIFY only says that a method was found and called; what it returned is in result.
        if (action == u"remove"_s)
            QVERIFY(QMetaObject::invokeMethod(m_model.get(), "remove", Q_RETURN_ARG(bool, result), Q_ARG(QString, id)));
        else
            QVERIFY(QMetaObject::invokeMethod(m_model.get(), action == u"pin"_s ? "setPinned" : "setArchived",
                                              Q_RETURN_ARG(bool, result), Q_ARG(QString, id), Q_ARG(bool, true)));
        QCOMPARE(result, done);
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), order);
        // Each pass still listed has to be found in the row where the order puts it.
        for (int row = 0; row < order.size(); ++row)
            QCOMPARE(m_model->rowOf(idOf(order.at(row))), row);
        // Takes the serial, the part after the first slash, and looks it up. A removed or unknown
        // pass gives -1, and so does "c", which has no slash and yields an empty serial.
        QCOMPARE(m_model->rowOf(id), int(order.indexOf(id.section(u'/', 1))));
    }

    // Pages come as the view scrolls, each announced as one range, and together they are the
    // wallet's order, groups brought together across pages.
    void fetchesPagesInTheWalletsOrder_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("all") << QString();
        QTest::newRow("filtered") << u"org"_s;
        QTest::newRow("a few") << u"org 1"_s;
    }

    void fetchesPagesInTheWalletsOrder()
    {
        QFETCH(QString, filter);
        // These are relevant from 100 to 239 hours ahead, so they fill more than two pages.
        m_wallet->importData(manyCards(140));
        // Members of one group whose own dates lie pages apart.
        for (const int hours : {102, 180, 236})
            m_wallet->importData(package(u"g%1"_s.arg(hours), u"Org group"_s, hours, u"tour"_s));
        // A model of its own, because QAbstractItemModelTester calls fetchMore() on the one it
        // watches and would read pages before the test does.
        WalletModel model;
        model.setNow(now);
        model.setFilter(filter);
        model.setWallet(m_wallet.get());
        const QStringList expected = m_wallet->orderedIds(now, filter);
        // Guards against a filter that matches next to nothing, with which the checks below would
        // mean little.
        QVERIFY(expected.size() > 2);
        // A page of 50, and the rest of a group it reaches.
        QVERIFY(model.rowCount() >= std::min(int(expected.size()), 50));
        // The group has three members: if the page ends with the first of them, the other two are
        // added.
        QVERIFY(model.rowCount() <= std::min(int(expected.size()), 50 + 2));
        // Created after the first page, so it counts only the pages fetched in the loop.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        int pages = 0;
        while (model.canFetchMore()) {
            const int before = model.rowCount();
            model.fetchMore();
            QCOMPARE(inserted.size(), ++pages);
            // The new range begins where the old rows ended and runs to the new last row, so rows
            // already shown do not move.
            QCOMPARE(inserted.constLast().at(1).toInt(), before);
            QCOMPARE(inserted.constLast().at(2).toInt(), model.rowCount() - 1);
        }
        QStringList ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.append(model.passId(row));
        QCOMPARE(ids, expected);
        // rowOf() has to be right for the last page too, not just for the first.
        QCOMPARE(model.rowOf(ids.constLast()), int(ids.size()) - 1);
    }

    // A refresh keeps the rows read so far, and shows an import among them as one range.
    void refreshKeepsThePagesRead()
    {
        m_wallet->importData(manyCards(140));
        // Shown anew, a model reads the first page; then one more.
        WalletModel model;
        model.setNow(now);
        model.setWallet(m_wallet.get());
        model.fetchMore();
        const int read = model.rowCount();
        // Two pages of 50 out of the 143 passes stored.
        QCOMPARE(read, 100);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Three passes that come first, relevant before all others.
        TestZip bundle;
        // Dated 1 to 3 hours ahead, before b at 5 hours, so they take rows 0 to 2 and push the
        // rest down.
        for (int i = 0; i < 3; ++i)
            bundle.addFile(u"%1.pkpass"_s.arg(i), package(u"early%1"_s.arg(i), u"Early"_s, 1 + i), TestZip::Stored);
        m_wallet->importData(bundle.data());
        QCOMPARE(reset.size(), 0);
        // One signal for rows 0 to 2 together, not one for each pass.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.constFirst().at(1).toInt(), 0);
        QCOMPARE(inserted.constFirst().at(2).toInt(), 2);
        // The count stays at 100 although three rows came in at the top, so the last three read
        // before drop out again and are left to a later fetch.
        QCOMPARE(model.rowCount(), read);
        QCOMPARE(model.passId(0), idOf(u"early0"_s));
        QVERIFY(model.canFetchMore());
    }

    // The wallet's own count, which a title shows, whatever the filter and the pages read so far.
    void passCountIsTheWallets()
    {
        m_wallet->importData(manyCards(60));
        WalletModel model;
        // Created before the wallet is set, so that the change from none to 63 is counted.
        QSignalSpy counted(&model, &WalletModel::passCountChanged);
        model.setWallet(m_wallet.get());
        // Only the first page is read, while passCount() already gives the 60 imported and the 3
        // from init().
        QCOMPARE(model.rowCount(), 50);
        QCOMPARE(model.passCount(), 63);
        // Of "Org 0" to "Org 59", eleven contain this text: "Org 1" and "Org 10" to "Org 19". The
        // rows shrink, but the count stays and is not announced again.
        model.setFilter(u"org 1"_s);
        QVERIFY(model.rowCount() < 20);
        QCOMPARE(model.passCount(), 63);
        QCOMPARE(counted.size(), 1);
        // A removal does change the count, so this is the second signal.
        QVERIFY(m_wallet->remove(idOf(u"n0"_s)));
        QCOMPARE(model.passCount(), 62);
        QCOMPARE(counted.size(), 2);
        model.setWallet(nullptr);
        QCOMPARE(model.passCount(), 0);
    }

    // The open runs on a worker thread; QML binds to the status, and learns why one failed.
    void opensOnAWorkerThread_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("a wallet") << false;
        QTest::newRow("a file in the way") << true;
    }

    void opensOnAWorkerThread()
    {
        QFETCH(bool, blocked);
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"wallet"_s);
        // A plain file takes the place of the folder, so no wallet can be opened there. Otherwise
        // a wallet with one card is prepared, and closed at the end of its block before the model
        // opens the folder.
        if (blocked) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            Wallet other(folder);
            QVERIFY(other.open());
            other.importData(package(u"z"_s, u"Zulu"_s));
        }
        WalletModel model;
        // Has to exist before setDirectory(), which changes the status to Loading before it
        // returns.
        QSignalSpy status(&model, &WalletModel::statusChanged);
        model.setDirectory(folder);
        QCOMPARE(model.status(), WalletModel::Loading);
        // No rows yet while loading; the caller is not blocked until the wallet is read.
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.directory(), folder);
        QTRY_VERIFY(model.status() != WalletModel::Loading);
        // Exactly two changes: to Loading, then to the outcome.
        QCOMPARE(status.size(), 2);
        if (blocked) {
            QCOMPARE(model.status(), WalletModel::Error);
            QVERIFY(!model.errorString().isEmpty());
            // A failed open leaves the model without a wallet, rather than with one that cannot be
            // read.
            QVERIFY(!model.wallet());
            return;
        }
        QCOMPARE(model.status(), WalletModel::Ready);
        QVERIFY(model.errorString().isEmpty());
        QCOMPARE(model.passId(0), idOf(u"z"_s));
    }

    // Another Wallet on the same folder, as another process would, changes the wallet shown;
    // the model shows it without being told, also after another model of the same wallet, which
    // shares its watch on the files, came and went.
    void showsWhatAnotherWalletChanged_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("siblingCameAndWent");
        QTest::addColumn<QStringList>("order");
        // Neither d nor c has a date; d was imported later and is expected before c.
        const QStringList imported{u"b"_s, u"a"_s, u"d"_s, u"c"_s};
        QTest::newRow("import") << u"import"_s << false << imported;
        QTest::newRow("remove") << u"remove"_s << false << QStringList{u"b"_s, u"c"_s};
        QTest::newRow("pin") << u"pin"_s << false << QStringList{u"c"_s, u"b"_s, u"a"_s};
        QTest::newRow("import after a sibling") << u"import"_s << true << imported;
    }

    void showsWhatAnotherWalletChanged()
    {
        QFETCH(QString, action);
        QFETCH(bool, siblingCameAndWent);
        QFETCH(QStringList, order);
        // The sibling is destroyed at the end of this block. Its going must not end the watch that
        // m_model still needs.
        if (siblingCameAndWent) {
            WalletModel sibling;
            sibling.setWallet(m_wallet.get());
            QCOMPARE(sibling.rowCount(), 3);
        }
        // A second object on the same folder has no connection to m_wallet, so the change can be
        // noticed only through the files.
        Wallet other(m_dir->path());
        QVERIFY(other.open());
        if (action == u"import"_s)
            QCOMPARE(other.importData(package(u"d"_s, u"Delta"_s)).constFirst().outcome, Wallet::Added);
        else if (action == u"remove"_s)
            QVERIFY(other.remove(idOf(u"a"_s)));
        else
            QVERIFY(other.setPinned(idOf(u"c"_s), true));
        // Tries again until the order is right, since the news arrives through the event loop and
        // not during the call.
        QTRY_COMPARE(column(*m_model, WalletModel::SerialNumberRole), order);
    }

    // The moment the model's clock waits for: the first edge of a window or an expiration ahead.
    void nextStateChange_data()
    {
        QTest::addColumn<QJsonObject>("members");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<QDateTime>("expected");

        // Hours from the fixed present as the text that pass.json uses; negative ones lie in the
        // past.
        const auto at = [](int hours) { return now.addSecs(hours * 3600).toString(Qt::ISODate); };
        const auto window = [&at](int from, int to) {
            return QJsonObject{{u"startDate"_s, at(from)}, {u"endDate"_s, at(to)}};
        };
        // The date at 10 hours has a window from 8 to 12, so the next change is its opening at 8.
        QTest::newRow("a window opens") << QJsonObject{{u"relevantDate"_s, at(10)}} << false << now.addSecs(8 * 3600);
        QTest::newRow("it expires first")
            << QJsonObject{{u"relevantDate"_s, at(10)}, {u"expirationDate"_s, at(5)}} << false << now.addSecs(5 * 3600);
        // The window runs from 1 hour ago to 3 hours ahead. Its last moment still belongs to it,
        // so the state changes one millisecond later.
        QTest::newRow("just after the window it is in")
            << QJsonObject{{u"relevantDate"_s, at(1)}} << false << now.addSecs(3 * 3600).addMSecs(1);
        // The first window is over, so only the opening of the second counts.
        QTest::newRow("between two windows")
            << QJsonObject{{u"relevantDates"_s, QJsonArray{window(-3, -2), window(4, 5)}}} << false << now.addSecs(4 * 3600);
        // Now lies in the first window, so its end at 1 hour comes before the second opens at 4.
        QTest::newRow("inside the first of two")
            << QJsonObject{{u"relevantDates"_s, QJsonArray{window(-1, 1), window(4, 5)}}} << false
            << now.addSecs(3600).addMSecs(1);
        // Nothing lies ahead, so there is nothing to wait for, which an invalid date expresses.
        // The archived pass below gives the same, although its window is still to come.
        QTest::newRow("all behind") << QJsonObject{{u"relevantDate"_s, at(-10)}} << false << QDateTime();
        QTest::newRow("put away") << QJsonObject{{u"relevantDate"_s, at(10)}} << true << QDateTime();
    }

    void nextStateChange()
    {
        QFETCH(QJsonObject, members);
        QFETCH(bool, archived);
        QFETCH(QDateTime, expected);
        // A wallet of its own, as those of init() have dates too: b's window opening at 3 hours
        // would come before most of the times expected here.
        QTemporaryDir dir;
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        QJsonObject json = members;
        json.insert(u"formatVersion"_s, 1);
        json.insert(u"passTypeIdentifier"_s, passType);
        json.insert(u"serialNumber"_s, u"x"_s);
        json.insert(u"teamIdentifier"_s, u"TEAM"_s);
        json.insert(u"organizationName"_s, u"X"_s);
        json.insert(u"description"_s, u"X"_s);
        json.insert(u"eventTicket"_s, QJsonObject());
        QCOMPARE(wallet.importData(passPackage(QJsonDocument(json).toJson())).constFirst().outcome, Wallet::Added);
        // Called with false as well, and has to report success then too.
        QVERIFY(wallet.setArchived(idOf(u"x"_s), archived));
        QCOMPARE(wallet.nextStateChange(now), expected);
    }

    // Following the clock, a pass moves on when its window opens, without a refresh.
    void followsTheClock()
    {
        QTemporaryDir dir;
        Wallet wallet(dir.path());
        QVERIFY(wallet.open());
        // A single date stands for a window that opens two hours before it.
        const QDateTime opens = QDateTime::currentDateTimeUtc().addMSecs(1500);
        QJsonObject json;
        json.insert(u"formatVersion"_s, 1);
        json.insert(u"passTypeIdentifier"_s, passType);
        json.insert(u"serialNumber"_s, u"soon"_s);
        json.insert(u"teamIdentifier"_s, u"TEAM"_s);
        json.insert(u"organizationName"_s, u"Soon"_s);
        json.insert(u"description"_s, u"Soon"_s);
        // Written with milliseconds: cut to whole seconds the window could open almost a second
        // early.
        json.insert(u"relevantDate"_s, opens.addSecs(2 * 3600).toString(Qt::ISODateWithMs));
        json.insert(u"eventTicket"_s, QJsonObject());
        wallet.importData(passPackage(QJsonDocument(json).toJson(QJsonDocument::Compact)));
        // Gets no setNow(), so it goes by the real clock.
        WalletModel model;
        model.setWallet(&wallet);
        QCOMPARE(model.index(0).data(WalletModel::StateRole).toInt(), int(Wallet::Upcoming));
        // Nothing is called on the model in between; its own timer has to bring the change.
        // QTRY_COMPARE waits up to five seconds by default, and the window opens within 1.5.
        QTRY_COMPARE(model.index(0).data(WalletModel::StateRole).toInt(), int(Wallet::Relevant));
    }

    // A read of the index that fails is no empty wallet: the rows stay, the error shows, and the
    // next read that succeeds brings the model back.
    void keepsItsRowsWhenAReadFails()
    {
        const QStringList shown = column(*m_model, WalletModel::SerialNumberRole);
        {
            // A connection of its own to the wallet's index file. Renaming the table makes the
            // next read fail without touching the data, so it can be undone below.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"breaker"_s);
            db.setDatabaseName(m_dir->filePath(u"index.sqlite"_s));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(u"ALTER TABLE passes RENAME TO hidden"_s));
        }
        // Has to follow the block: the connection may be removed only when no database or query
        // object uses it any more.
        QSqlDatabase::removeDatabase(u"breaker"_s);
        QSignalSpy countChanged(m_model.get(), &WalletModel::countChanged);
        m_model->refresh();
        QCOMPARE(m_model->status(), WalletModel::Error);
        // The message should name the table that could not be read.
        QVERIFY2(m_model->errorString().contains(u"passes"_s), qPrintable(m_model->errorString()));
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), shown);
        // The rows stayed, so no change of the count may be announced either.
        QCOMPARE(countChanged.size(), 0);
        {
            // Gives the table its name back, under a different connection name.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"mender"_s);
            db.setDatabaseName(m_dir->filePath(u"index.sqlite"_s));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(u"ALTER TABLE hidden RENAME TO passes"_s));
        }
        QSqlDatabase::removeDatabase(u"mender"_s);
        // One good read is enough to clear the error; the model need not be set up again.
        m_model->refresh();
        QCOMPARE(m_model->status(), WalletModel::Ready);
        QVERIFY(m_model->errorString().isEmpty());
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), shown);
    }

    // What an import did, as values QML tells apart.
    void importReportsAreValues()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"drop.pkpasses"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One package that is new, one identical to the card c from init(), and one that is no
        // archive, so a single import yields three different outcomes.
        file.write(TestZip()
                       .addFile(u"new.pkpass"_s, package(u"d"_s, u"Delta"_s), TestZip::Stored)
                       .addFile(u"same.pkpass"_s, package(u"c"_s, u"Charlie"_s), TestZip::Stored)
                       .addFile(u"broken.pkpass"_s, "not a zip", TestZip::Stored)
                       .data());
        // Writes out what is still buffered before the import reads the file by its path.
        file.close();

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TICOVA_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        // Turns each report into a line of outcome, id and whether a reason is given. The
        // comparison with Wallet.Added and the others happens in QML, so it shows that the enum
        // values reach it.
        component.setData("import QtQml\n"
                          "import org.lumbra.pkpass\n"
                          "import org.lumbra.pkpass.ui\n"
                          "QtObject {\n"
                          "    property WalletModel model\n"
                          "    function importAll(url) {\n"
                          "        return model.importFromUrl(url).map(r => [r.outcome === Wallet.Added ? 'added'\n"
                          "            : r.outcome === Wallet.Unchanged ? 'unchanged' : r.outcome === Wallet.Refused ? 'refused' : '?',\n"
                          "            r.passId, r.reason.length > 0].join(' '))\n"
                          "    }\n"
                          "}\n",
                          QUrl(u"file:///import.qml"_s));
        QVERIFY2(component.status() == QQmlComponent::Ready, qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.create());
        object->setProperty("model", QVariant::fromValue(m_model.get()));
        QVariant lines;
        QVERIFY(QMetaObject::invokeMethod(object.get(), "importAll", Q_RETURN_ARG(QVariant, lines),
                                          Q_ARG(QVariant, QUrl::fromLocalFile(path))));
        // The lines follow the order of the files in the bundle. The refused one has no id, hence
        // the two spaces before "true".
        QCOMPARE(lines.toStringList(), (QStringList{u"added "_s + idOf(u"d"_s) + u" false"_s,
                                                    u"unchanged "_s + idOf(u"c"_s) + u" false"_s, u"refused  true"_s}));
        // The broken file does not keep the new pass out: d stands after b and a, and before c.
        QCOMPARE(m_model->rowOf(idOf(u"d"_s)), 2);
    }

private:
    // Declared in the order of dependence, so that destruction without cleanup() also goes from
    // the checker back to the folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Wallet> m_wallet;
    std::unique_ptr<WalletModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    // A read that fails is no empty wallet: the rows stay, and errorString() says why.
    void failedReadKeepsRows()
    {
        const QStringList shown{u"b"_s, u"a"_s, u"c"_s};
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), shown);
        QSignalSpy walletChanged(m_model.get(), &WalletModel::walletChanged);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"breaker"_s);
            db.setDatabaseName(m_dir->filePath(u"index.sqlite"_s));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(u"ALTER TABLE passes RENAME TO elsewhere"_s));
            db.close();
        }
        QSqlDatabase::removeDatabase(u"breaker"_s);
        m_model->refresh();
        QCOMPARE(m_wallet->error(), Wallet::ReadError);
        QCOMPARE(m_model->rowCount(), 3);
        QCOMPARE(column(*m_model, WalletModel::SerialNumberRole), shown);
        QVERIFY(!m_model->errorString().isEmpty());
        QCOMPARE(walletChanged.size(), 1);
    }
};

// The QML test creates a ListView, which needs a GUI application and not just a core one.
QTEST_MAIN(TestWalletModel)

#include "tst_walletmodel.moc"
