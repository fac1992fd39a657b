// SPDX-License-Identifier: MIT
// ticova view in a real window on an X server (Xvfb under CTest): the test reads the window's pixels
// back from the server and clicks and types into it through the XTEST extension (xdotool), as a user.
#include "../testbarcode.h"

#include <Ticova/pass.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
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
    explicit Viewer(const QStringList &files)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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
};

QTEST_MAIN(TestView)
#include "tst_view.moc"
