// SPDX-License-Identifier: MIT
// Starts the example wallet application offscreen on the example passes and looks at its window.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestExampleWallet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsThePassesAsCards()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath(u"window.png"_s);
        const QDir examples(QStringLiteral(TICOVA_EXAMPLE_PASSES_DIR));
        QStringList arguments{u"--dir"_s, dir.filePath(u"wallet"_s), u"--grab"_s, png};
        const QStringList packages = examples.entryList({u"*.pkpass"_s, u"*.pkpasses"_s}, QDir::Files, QDir::Name);
        for (const QString &name : packages)
            arguments.append(examples.filePath(name));

        QProcess app;
        app.start(QStringLiteral(TICOVA_WALLET_EXAMPLE), arguments);
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitCode(), 0);
        // The bundle holds some of the single passes again: they add nothing new.
        const qsizetype singles = examples.entryList({u"*.pkpass"_s}, QDir::Files).size();
        // The title counts them in words, as English does.
        QCOMPARE(QString::fromUtf8(app.readAllStandardOutput()),
                 u"%1 passes\nWallet — %1 passes\n"_s.arg(singles));

        const QImage window(png);
        QVERIFY(!window.isNull());
        const QColor ground = window.pixelColor(2, window.height() / 2);
        QCOMPARE(ground, QColor(u"#f2f2f7"_s));
        // The first card fills the middle under the search bar, whichever pass comes first today.
        const QColor card = window.pixelColor(window.width() / 2, 200);
        QVERIFY2(card != ground, qPrintable(card.name()));
    }
};

QTEST_GUILESS_MAIN(TestExampleWallet)

#include "tst_example_wallet.moc"
