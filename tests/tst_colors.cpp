// SPDX-License-Identifier: MIT
#include "testpass.h"

#include <Ticova/pass.h>

#include <QTest>

using namespace Ticova;
using namespace Qt::Literals::StringLiterals;

namespace {

// Invalid colours compare by validity alone.
bool sameColor(const QColor &actual, const QColor &expected)
{
    // Rows that expect an invalid colour need not care which components the parser left in it.
    // Valid colours must match exactly, alpha included.
    return actual.isValid() == expected.isValid() && (!expected.isValid() || actual == expected);
}

}

// Writes colour strings into small passes and reads them back through the colour getters. One pair
// of functions tests the parser, the other which colours count as present and when the label
// borrows the foreground.
class TestColors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QColor>("expected");
        const QColor invalid;

        // The function name is matched without regard to case, and blanks or tabs around a
        // component are dropped.
        QTest::newRow("rgb") << QByteArray("rgb(23, 187, 82)") << QColor(23, 187, 82);
        QTest::newRow("RGB, no blanks") << QByteArray("RGB(23,187,82)") << QColor(23, 187, 82);
        QTest::newRow("blanks around components") << QByteArray("rgb( 1 ,\t2 , 3 )") << QColor(1, 2, 3);
        QTest::newRow("signed component") << QByteArray("rgb(+1, 2, 3)") << QColor(1, 2, 3);
        // A component outside 0 to 255 makes the whole colour invalid; it is not clamped.
        QTest::newRow("component 256") << QByteArray("rgb(255, 255, 256)") << invalid;
        QTest::newRow("component -1") << QByteArray("rgb(-1, 0, 0)") << invalid;
        QTest::newRow("two parts") << QByteArray("rgb(1, 2)") << invalid;
        QTest::newRow("four parts") << QByteArray("rgb(1, 2, 3, 4)") << invalid;
        // There must be exactly three parts, but a part that is no integer counts as 0:
        // "rgb(1,,3)" gives 1, 0, 3.
        QTest::newRow("empty part") << QByteArray("rgb(1,,3)") << QColor(1, 0, 3);
        QTest::newRow("word reads as 0") << QByteArray("rgb(10, x, 30)") << QColor(10, 0, 30);
        QTest::newRow("fraction reads as 0") << QByteArray("rgb(10, 20.5, 30)") << QColor(10, 0, 30);
        QTest::newRow("beyond int reads as 0") << QByteArray("rgb(99999999999, 20, 30)") << QColor(0, 20, 30);
        // The last character is dropped whatever it is. Without the parenthesis "30" shrinks to
        // "3"; with a blank after it, "30)" remains, which is no number and reads as 0.
        QTest::newRow("no closing parenthesis") << QByteArray("rgb(10, 20, 30") << QColor(10, 20, 3);
        QTest::newRow("blank after parenthesis") << QByteArray("rgb(10, 20, 30) ") << QColor(10, 20, 0);
        QTest::newRow("rgb( alone") << QByteArray("rgb(") << invalid;
        // The prefix must stand at the very start and include the parenthesis. Otherwise the text
        // is treated as a Qt colour name, and Qt knows none like it.
        QTest::newRow("leading blank goes to Qt") << QByteArray(" rgb(1,2,3)") << invalid;
        QTest::newRow("blank before parenthesis") << QByteArray("rgb (1,2,3)") << invalid;

        // Alpha is multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and so 127, 0.999 gives
        // 254.745 and so 254.
        QTest::newRow("rgba half") << QByteArray("rgba(255, 0, 0, 0.5)") << QColor(255, 0, 0, 127);
        QTest::newRow("rgba opaque") << QByteArray("rgba(255, 0, 0, 1)") << QColor(255, 0, 0, 255);
        QTest::newRow("rgba truncates") << QByteArray("RGBA(1, 2, 3, 0.999)") << QColor(1, 2, 3, 254);
        // -0.001 scales to -0.255, which cuts to 0 and is in range, while -0.5 below scales to
        // -127.5 and is refused.
        QTest::newRow("rgba small negative truncates to 0")
            << QByteArray("rgba(1, 2, 3, -0.001)") << QColor(1, 2, 3, 0);
        QTest::newRow("rgba percent reads as 0") << QByteArray("rgba(255, 0, 0, 50%)") << QColor(255, 0, 0, 0);
        // 1.5 scales to 382.5, beyond 255. Alpha written on a byte scale fails in the same way.
        QTest::newRow("rgba alpha above 1") << QByteArray("rgba(255, 0, 0, 1.5)") << invalid;
        QTest::newRow("rgba alpha on byte scale") << QByteArray("rgba(0, 0, 0, 128)") << invalid;
        QTest::newRow("rgba alpha negative") << QByteArray("rgba(0, 0, 0, -0.5)") << invalid;
        // Neither a huge number, infinity nor NaN fits an int, and C++ leaves such a conversion
        // undefined, so the range has to be checked on the floating-point value.
        QTest::newRow("rgba alpha huge") << QByteArray("rgba(0, 0, 0, 1e300)") << invalid;
        QTest::newRow("rgba alpha infinite") << QByteArray("rgba(0, 0, 0, inf)") << invalid;
        QTest::newRow("rgba alpha NaN") << QByteArray("rgba(0, 0, 0, nan)") << invalid;
        QTest::newRow("rgba component 300") << QByteArray("rgba(300, 0, 0, 1)") << invalid;
        QTest::newRow("rgba three parts") << QByteArray("rgba(1, 2, 3)") << invalid;
        QTest::newRow("rgba( alone") << QByteArray("rgba(") << invalid;

        QTest::newRow("hex") << QByteArray("#ff0000") << QColor(255, 0, 0);
        // Eight digits are read as alpha, red, green, blue: 80 is 128 and comes first.
        QTest::newRow("hex with alpha first") << QByteArray("#80ff0000") << QColor(255, 0, 0, 128);
        QTest::newRow("keyword") << QByteArray("red") << QColor(255, 0, 0);
        QTest::newRow("unknown word") << QByteArray("nonsense") << invalid;
        QTest::newRow("empty") << QByteArray("") << invalid;
    }

    // The three colours share one parser; the foreground and label keys must give the same result.
    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(QColor, expected);
        // The text goes between the quotes unescaped, so a row must not contain a quote or
        // backslash.
        const QByteArray value = '"' + text + '"';
        const auto pass = passWith(R"("backgroundColor": )" + value + R"(, "foregroundColor": )" + value);
        QVERIFY(pass);
        QVERIFY2(sameColor(pass->backgroundColor(), expected),
                 qPrintable(pass->backgroundColor().name(QColor::HexArgb)));
        QVERIFY(sameColor(pass->foregroundColor(), expected));
        // Holds for the invalid rows too: a string under the key makes the colour present, whether
        // or not it parses.
        QVERIFY(pass->hasBackgroundColor());
        QVERIFY(pass->hasForegroundColor());

        // Needs a pass without a foreground. labelColor() falls back to the foreground, and with
        // the same text there a label that failed to parse would go unnoticed.
        const auto label = passWith(R"("labelColor": )" + value);
        QVERIFY(label);
        QVERIFY(sameColor(label->labelColor(), expected));
    }

    void presenceAndFallback_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<bool>("hasBackground");
        QTest::addColumn<bool>("hasForeground");
        QTest::addColumn<bool>("hasLabel");
        QTest::addColumn<QColor>("label");
        const QColor invalid;
        const QColor blue(0, 0, 255);

        QTest::newRow("nothing") << QByteArray() << false << false << false << invalid;
        // hasLabel is true without a labelColor key, because a foreground string is enough for it.
        // The label colour itself is still invalid.
        QTest::newRow("empty strings are present")
            << QByteArray(R"("backgroundColor": "", "foregroundColor": "")") << true << true << true << invalid;
        // A value that is not a string counts as if the key were missing, so the foreground 0
        // gives the label nothing to fall back to.
        QTest::newRow("numbers are absent")
            << QByteArray(R"("backgroundColor": 255, "foregroundColor": 0, "labelColor": 1)") << false << false << false
            << invalid;
        QTest::newRow("label from foreground")
            << QByteArray(R"("foregroundColor": "blue")") << false << true << true << blue;
        // The fallback depends on the label's result, not on its key: text that does not parse
        // gives way to the foreground.
        QTest::newRow("unparsable label falls back")
            << QByteArray(R"("foregroundColor": "blue", "labelColor": "nonsense")") << false << true << true << blue;
        QTest::newRow("label number falls back")
            << QByteArray(R"("foregroundColor": "blue", "labelColor": 5)") << false << true << true << blue;
        // Written with escapes because the )" after the rgb components would end a raw string
        // early.
        QTest::newRow("label of its own")
            << QByteArray("\"foregroundColor\": \"#0000ff\", \"labelColor\": \"rgb(1, 2, 3)\"") << false << true << true
            << QColor(1, 2, 3);
        // Present yet invalid: the label string exists, and there is no foreground to replace it.
        QTest::newRow("unparsable label, no foreground")
            << QByteArray(R"("labelColor": "nonsense")") << false << false << true << invalid;
    }

    void presenceAndFallback()
    {
        QFETCH(QByteArray, members);
        QFETCH(bool, hasBackground);
        QFETCH(bool, hasForeground);
        QFETCH(bool, hasLabel);
        QFETCH(QColor, label);
        const auto pass = passWith(members);
        QVERIFY(pass);
        QCOMPARE(pass->hasBackgroundColor(), hasBackground);
        QCOMPARE(pass->hasForegroundColor(), hasForeground);
        QCOMPARE(pass->hasLabelColor(), hasLabel);
        QVERIFY(sameColor(pass->labelColor(), label));
        // An absent background must read as invalid, not as some default colour.
        if (!hasBackground)
            QVERIFY(!pass->backgroundColor().isValid());
    }
};

QTEST_GUILESS_MAIN(TestColors)
#include "tst_colors.moc"
