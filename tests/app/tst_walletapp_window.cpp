// SPDX-License-Identifier: MIT
// The wallet's window driven from the keyboard alone, as a person without a mouse or with a screen
// reader uses it; its picture becomes the AppStream screenshot.
#include "walletapp.h"

#include <Ticova/wallet.h>

#include <QAccessible>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the whole application in this process around a wallet of example passes, sends key events
// to its window and checks the focus, the properties of the scene and the wallet behind it.
// Wallet, application and window are made once in initTestCase and shared, so tests take back what
// they change: a card is closed, an action undone, the search emptied. The ids are kept in import
// order, where index 3 is the store card, the one that is pinned. The last test pictures the stack
// the others leave.
QString examplePackage(const QString &name)
{
    return QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR) + u'/' + name;
}

//! The pass of the card that has the keyboard, or an empty string.
QString focusedPassId(QQuickWindow *window)
{
    // The focus may sit on an item inside the card, so the search climbs through the parents to
    // the first one with a passId; a property that does not exist reads as invalid.
    for (QQuickItem *item = window->activeFocusItem(); item; item = item->parentItem()) {
        const QVariant id = item->property("passId");
        if (id.isValid())
            return id.toString();
    }
    return {};
}

// The name a screen reader would be given. An object without an accessible interface, or no
// object, gives an empty string, which the checks treat as a failure.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(object);
    return interface ? interface->text(QAccessible::Name) : QString();
}

}

class tst_WalletAppWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after the folder and before the application, so on destruction the application goes
    // first, then the wallet it points to, then the files.
    std::unique_ptr<Ticova::Wallet> m_wallet;
    std::unique_ptr<WalletApp> m_app;
    QStringList m_ids;

    //! Any error of the window's own scenes fails the test.
    static void failOnSceneWarnings() { QTest::failOnWarning(QRegularExpression(u"qrc:/ticova-wallet/"_s)); }

private Q_SLOTS:
    // Qt Test forgets such a rule at the end of each test function, so it is set again before
    // every one.
    void init() { failOnSceneWarnings(); }

    void initTestCase()
    {
        // init() does not run ahead of initTestCase, and loading the scenes is where many warnings
        // would appear.
        failOnSceneWarnings();
        // Software rendering works without a graphics card. The choice must come before the first
        // window is made.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        m_wallet = std::make_unique<Ticova::Wallet>(m_dir.filePath(u"wallet"_s));
        QVERIFY(m_wallet->open());
        for (const QString &name : {u"flight.pkpass"_s, u"train.pkpass"_s, u"concert.pkpass"_s,
                                    u"storecard.pkpass"_s, u"coupon.pkpass"_s, u"membership.pkpass"_s}) {
            const QList<Ticova::Wallet::ImportResult> results = m_wallet->importFile(examplePackage(name));
            QCOMPARE(results.size(), 1);
            QCOMPARE(results.constFirst().outcome, Ticova::Wallet::Added);
            // The same form of id that the cards carry in passId, so the two can be compared
            // directly.
            m_ids.append(results.constFirst().passTypeIdentifier + u'/' + results.constFirst().serialNumber);
        }
        m_wallet->setPinned(m_ids.at(3), true);
        WalletApp::Options options;
        // A fixed time keeps whatever depends on the date the same from run to run.
        options.clock = Clock(QDateTime(QDate(2026, 12, 18), QTime(8, 0), Qt::UTC));
        m_app = std::make_unique<WalletApp>(m_wallet.get(), options);
        QQuickWindow *window = m_app->showWindow();
        QVERIFY(window);
        // Key events and the focus need a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void keyboardReachesEveryCard()
    {
        QQuickWindow *window = m_app->window();
        auto *list = window->findChild<QQuickItem *>(u"cardList"_s);
        QVERIFY(list);
        // From the search field, Tab leads into the stack.
        QTRY_VERIFY(window->activeFocusItem());
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Tab);
        QSet<QString> reached;
        QStringList names;
        // Two rounds more than there are cards, eight for six: pressing Down past the last one
        // must still leave the focus on a card.
        for (int step = 0; step < m_ids.size() + 2; ++step) {
            QTRY_VERIFY(!focusedPassId(window).isEmpty());
            reached.insert(focusedPassId(window));
            names.append(accessibleName(window->activeFocusItem()));
            QTest::keyClick(window, Qt::Key_Down);
        }
        // Compared as sets, so neither the order nor a card met twice matters.
        QCOMPARE(reached, QSet<QString>(m_ids.cbegin(), m_ids.cend()));
        // A screen reader names each card by what it is.
        for (const QString &name : std::as_const(names))
            QVERIFY2(!name.isEmpty(), qPrintable(names.join(u" | "_s)));
    }

    void enterOpensTheCardAndEscapeComesBack()
    {
        QQuickWindow *window = m_app->window();
        QTest::keyClick(window, Qt::Key_Home);
        QTRY_VERIFY(!focusedPassId(window).isEmpty());
        // Noted before opening, to compare with the card that has the focus after Escape.
        const QString passId = focusedPassId(window);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(window->property("openPassId").toString(), passId);
        // The card has the keyboard now; Space turns it over.
        auto *card = window->activeFocusItem();
        QVERIFY(card);
        QVERIFY(!card->property("flipped").toBool());
        QTest::keyClick(window, Qt::Key_Space);
        // Read without waiting: the card must have turned by the time the key event returns.
        QVERIFY(card->property("flipped").toBool());
        // Tab walks through its fields, each named for a screen reader.
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Tab);
        const QString fieldName = accessibleName(window->activeFocusItem());
        QVERIFY2(fieldName.contains(u':'), qPrintable(fieldName));
        // One Escape closes the card even though it is turned over and the focus is on an item
        // within it.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(window->property("openPassId").toString(), QString());
        QTRY_COMPARE(focusedPassId(window), passId);
    }

    void keyActionsAreUndone_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("change");
        QTest::newRow("Delete removes") << int(Qt::Key_Delete) << u"removed"_s;
        QTest::newRow("P pins") << int(Qt::Key_P) << u"pinned"_s;
        QTest::newRow("A archives") << int(Qt::Key_A) << u"archived"_s;
    }

    // The row's key acts on the last card and Ctrl+Z takes it back, so the wallet is whole again
    // for the next row.
    void keyActionsAreUndone()
    {
        QFETCH(int, key);
        QFETCH(QString, change);
        QQuickWindow *window = m_app->window();
        QTest::keyClick(window, Qt::Key_End);
        QTRY_VERIFY(!focusedPassId(window).isEmpty());
        QString type, serial;
        // The id is split before the key is pressed, because after a removal the focus is no
        // longer on that card.
        QVERIFY(Ticova::Wallet::splitId(focusedPassId(window), &type, &serial));
        // What the change touches, read from the wallet itself.
        const auto state = [&] {
            // Fetched anew on each call, since an entry held from before would not show the
            // change. An invalid entry means the pass is gone.
            const Ticova::Wallet::Entry entry = m_wallet->entry(type, serial);
            return change == u"removed"_s ? !entry.isValid() : change == u"pinned"_s ? entry.pinned : entry.archived;
        };
        // The card must start without the change, or the check after the key would prove nothing;
        // the store card, already pinned, would fail here in the row for P.
        QVERIFY(!state());
        QTest::keyClick(window, Qt::Key(key));
        QVERIFY(state());
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!state());
    }

    void searchNarrowsTheStack()
    {
        QQuickWindow *window = m_app->window();
        auto *list = window->findChild<QQuickItem *>(u"cardList"_s);
        QTRY_COMPARE(list->property("count").toInt(), m_ids.size());
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        // The word is typed letter by letter, as a person would, and leaves only the store card.
        for (const char letter : {'f', 'e', 'n', 'n', 'e', 'l'})
            QTest::keyClick(window, letter);
        QTRY_COMPARE(list->property("count").toInt(), 1);
        QTest::keyClick(window, Qt::Key_Down);
        QTRY_COMPARE(focusedPassId(window), m_ids.at(3));
        // Emptying the field brings the full stack back for the tests that follow.
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Backspace);
        QTRY_COMPARE(list->property("count").toInt(), m_ids.size());
    }

    void fileDialogOpensFromTheKeyboard()
    {
        // Errors of the dialog's own scenes too.
        QTest::failOnWarning(QRegularExpression(u"qrc:|file:"_s));
        QQuickWindow *window = m_app->window();
        QObject *dialog = window->findChild<QObject *>(u"fileDialog"_s);
        QVERIFY(dialog);
        QVERIFY(!dialog->property("visible").toBool());
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(dialog->property("visible").toBool());
        // Called by name, since the dialog is known here only as a QObject. It closes without a
        // file being chosen.
        QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

    void screenshot()
    {
        QQuickWindow *window = m_app->window();
        window->resize(460, 780);
        QTest::keyClick(window, Qt::Key_Home);
        // Long enough for the cards to lay out and draw their images.
        QTest::qWait(1500);
        const QImage image = window->grabWindow();
        QVERIFY(!image.isNull());
        // The grabbed image is in device pixels: at a ratio of 2 it measures 920 by 1560.
        QCOMPARE(image.size(), QSize(460, 780) * window->devicePixelRatio());
        const QString fileName = QStringLiteral(TICOVA_WALLET_SCREENSHOT);
        // Saving does not create folders; mkpath also succeeds when the folder is already there.
        QVERIFY(QDir().mkpath(QFileInfo(fileName).path()));
        QVERIFY(image.save(fileName, "PNG"));
    }
};

// The window and its key events need a GUI application, which the guiless main would not create.
QTEST_MAIN(tst_WalletAppWindow)
#include "tst_walletapp_window.moc"
