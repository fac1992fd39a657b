// SPDX-License-Identifier: MIT
// ticova view in a real window on an X server (Xvfb under CTest): the test reads the window's pixels
// back from the server and clicks and types into it through the XTEST extension (xdotool), as a user.
#include "../testbarcode.h"

#include <Ticova/pass.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The card's size in points and its place in the scene of ticova view: centred, raised by 12 points.
constexpr int cardWidth = 320;
constexpr int cardHeight = 420;
constexpr int cardRaise = 12;

QString examplePackage(const QString &fileName)
{
    return QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR) + u'/' + fileName;
}

//! An environment whose wallet, the default one "ticova wallet" keeps, lies in \a dataHome.
QProcessEnvironment withDataHome(const QString &dataHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_DATA_HOME"_s, dataHome);
    return environment;
}

std::unique_ptr<Ticova::Pass> examplePass(const QString &name)
{
    return std::unique_ptr<Ticova::Pass>(Ticova::Pass::fromFile(examplePackage(name + u".pkpass"_s)));
}

QByteArray xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(u"xdotool"_s, arguments);
    process.waitForFinished(10000);
    return process.readAllStandardOutput().trimmed();
}

//! A running "ticova view" and its window.
class Viewer
{
public:
    explicit Viewer(const QStringList &files, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(TICOVA_PROGRAM), QStringList{u"view"_s} + files);
    }
    ~Viewer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    Viewer(const Viewer &) = delete;
    Viewer &operator=(const Viewer &) = delete;

    //! Whether the window is on the screen; finds its place the first time.
    bool isShown()
    {
        if (m_window)
            return true;
        const QByteArray found
            = xdotool({u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(m_process.processId())});
        m_window = found.split('\n').constFirst().toULongLong();
        if (!m_window)
            return false;
        for (const QByteArray &line : xdotool({u"getwindowgeometry"_s, u"--shell"_s, id()}).split('\n')) {
            if (line.startsWith("WIDTH="))
                m_size.setWidth(line.mid(6).toInt());
            else if (line.startsWith("HEIGHT="))
                m_size.setHeight(line.mid(7).toInt());
        }
        return m_size.isValid();
    }

    WId window() const { return m_window; }

    QImage grab() const { return QGuiApplication::primaryScreen()->grabWindow(m_window).toImage(); }

    QRect card() const
    {
        return {(m_size.width() - cardWidth) / 2, (m_size.height() - cardHeight) / 2 - cardRaise, cardWidth,
                cardHeight};
    }

    void click(const QPoint &point) const
    {
        xdotool({u"mousemove"_s, u"--window"_s, id(), QString::number(point.x()), QString::number(point.y()),
                 u"click"_s, u"1"_s});
    }

    void press(const QString &key) const { xdotool({u"key"_s, u"--window"_s, id(), key}); }

    //! Whether the viewer ended by itself with exit code 0.
    bool endedWell() { return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0; }

    //! The windows whose WM_CLASS is \a windowClass, as docks on X11 look for a launcher's window.
    QByteArray windowsOfClass(const QString &windowClass) const
    {
        return xdotool({u"search"_s, u"--onlyvisible"_s, u"--class"_s, windowClass});
    }

    //! Whether the front of \a pass is shown: its colour beside the fields, its barcode scanning.
    bool showsFront(const Ticova::Pass &pass, ZXing::BarcodeFormat format) const
    {
        const QImage image = grab();
        return showsColour(image, pass) && TestBarcode::decode(image, format) == pass.barcodes().constFirst().message();
    }

    //! Whether the back of a card is shown: the card covers the ground beside the fields, without a
    //! barcode. True for a while only once the card has turned.
    bool showsBack(ZXing::BarcodeFormat format) const
    {
        const QImage image = grab();
        const QPoint margin = card().topLeft() + QPoint(6, cardHeight / 2);
        return image.pixel(margin) != image.pixel(2, 2) && TestBarcode::decode(image, format).isEmpty();
    }

private:
    QString id() const { return QString::number(m_window); }

    bool showsColour(const QImage &image, const Ticova::Pass &pass) const
    {
        const QPoint margin = card().topLeft() + QPoint(6, cardHeight / 2);
        return image.pixel(margin) == pass.backgroundColor().rgb();
    }

    QProcess m_process;
    WId m_window = 0;
    QSize m_size;
};

}

class TestView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb"_s)
            QSKIP("needs an X server (CTest starts one with xvfb-run)");
        if (QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
            QSKIP("needs xdotool to click into the window");
    }

    void passTurnsOverOnClick()
    {
        const std::unique_ptr<Ticova::Pass> flight = examplePass(u"flight"_s);
        QVERIFY(flight);
        Viewer viewer({examplePackage(u"flight.pkpass"_s)});
        QTRY_VERIFY_WITH_TIMEOUT(viewer.isShown(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(viewer.showsFront(*flight, ZXing::BarcodeFormat::QRCode), 10000);

        viewer.click(viewer.card().center());
        QTRY_VERIFY_WITH_TIMEOUT(viewer.showsBack(ZXing::BarcodeFormat::QRCode), 10000);
        // Not a moment of the turn: the back stays.
        QTest::qWait(600);
        QVERIFY(viewer.showsBack(ZXing::BarcodeFormat::QRCode));
        viewer.press(u"space"_s);
        QTRY_VERIFY_WITH_TIMEOUT(viewer.showsFront(*flight, ZXing::BarcodeFormat::QRCode), 10000);
    }

    void bundleShowsItsPassesOneAfterAnother()
    {
        const std::unique_ptr<Ticova::Pass> flight = examplePass(u"flight"_s);
        const std::unique_ptr<Ticova::Pass> train = examplePass(u"train"_s);
        QVERIFY(flight && train);
        Viewer viewer({examplePackage(u"trip.pkpasses"_s)});
        QTRY_VERIFY_WITH_TIMEOUT(viewer.isShown(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(viewer.showsFront(*flight, ZXing::BarcodeFormat::QRCode), 10000);

        // The arrow right of the card moves on; the next pass is first seen from the front.
        viewer.click(viewer.card().center());
        QTRY_VERIFY_WITH_TIMEOUT(viewer.showsBack(ZXing::BarcodeFormat::QRCode), 10000);
        const QRect card = viewer.card();
        viewer.click(QPoint(card.right() + 32, card.center().y()));
        QTRY_VERIFY_WITH_TIMEOUT(viewer.showsFront(*train, ZXing::BarcodeFormat::PDF417), 10000);

        viewer.press(u"Left"_s);
        QTRY_VERIFY_WITH_TIMEOUT(viewer.showsFront(*flight, ZXing::BarcodeFormat::QRCode), 10000);
        // Before the first pass there is none; the first stays.
        viewer.press(u"Left"_s);
        QTest::qWait(600);
        QVERIFY(viewer.showsFront(*flight, ZXing::BarcodeFormat::QRCode));
    }

    // The launcher starts the viewer without files: it lists the wallet's passes to open one.
    void withoutFilesListsTheWallet()
    {
        const std::unique_ptr<Ticova::Pass> flight = examplePass(u"flight"_s);
        QVERIFY(flight);
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QProcess add;
        add.setProcessEnvironment(withDataHome(dataHome.path()));
        add.start(QStringLiteral(TICOVA_PROGRAM), {u"wallet"_s, u"add"_s, examplePackage(u"flight.pkpass"_s)});
        QVERIFY(add.waitForFinished(20000));
        QCOMPARE(add.exitCode(), 0);

        Viewer viewer({}, withDataHome(dataHome.path()));
        QTRY_VERIFY_WITH_TIMEOUT(viewer.isShown(), 20000);
        // The first row of the list lies under its heading, at the top left of the window.
        QTRY_VERIFY_WITH_TIMEOUT(viewer.grab().pixel(40, 70) == qRgb(255, 255, 255), 10000);
        viewer.click(QPoint(120, 70));
        QTRY_VERIFY_WITH_TIMEOUT(viewer.showsFront(*flight, ZXing::BarcodeFormat::QRCode), 10000);

        // Docks on X11 find the launcher of a window by the class its desktop file names.
        const QSettings desktopFile(QStringLiteral(TICOVA_DESKTOP_FILE), QSettings::IniFormat);
        const QString windowClass = desktopFile.value(u"Desktop Entry/StartupWMClass"_s).toString();
        QVERIFY(!windowClass.isEmpty());
        QVERIFY(viewer.windowsOfClass(windowClass).split('\n').contains(QByteArray::number(viewer.window())));
    }

    // With nothing to list it asks for files; given none, it ends. It never makes a wallet.
    void withoutFilesOrPassesAsksForFiles_data()
    {
        QTest::addColumn<bool>("walletExists");
        QTest::newRow("no wallet") << false;
        QTest::newRow("an empty wallet") << true;
    }

    void withoutFilesOrPassesAsksForFiles()
    {
#ifdef TICOVA_SANITIZED
        // Under the sanitizers Qt Quick's file dialog does not end the viewer on Escape, although
        // the window shows; the build without them checks the whole path.
        QSKIP("the file dialog does not take Escape under the sanitizers");
#endif
        QFETCH(bool, walletExists);
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        const QString walletDirectory = dataHome.filePath(u"ticova/wallet"_s);
        if (walletExists) {
            QProcess list;
            list.setProcessEnvironment(withDataHome(dataHome.path()));
            list.start(QStringLiteral(TICOVA_PROGRAM), {u"wallet"_s, u"list"_s});
            QVERIFY(list.waitForFinished(20000));
            QCOMPARE(list.exitCode(), 0);
            QVERIFY(QFileInfo(walletDirectory).isDir());
        }

        Viewer viewer({}, withDataHome(dataHome.path()));
        QTRY_VERIFY_WITH_TIMEOUT(viewer.isShown(), 20000);
        // Only the file dialog ends the viewer when it is cancelled.
        QTest::qWait(1000);
        QVERIFY(!viewer.endedWell());
        viewer.press(u"Escape"_s);
        QTRY_VERIFY_WITH_TIMEOUT(viewer.endedWell(), 10000);
        QCOMPARE(QFileInfo(walletDirectory).isDir(), walletExists);
    }
};

QTEST_MAIN(TestView)
#include "tst_view.moc"
