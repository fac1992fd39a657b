// SPDX-License-Identifier: MIT
// The German translation of ticova-wallet is whole: Qt Linguist's tools find no text in the sources
// that the catalogue lacks, and none in the catalogue left unfinished.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs lupdate and then lrelease on a copy of the catalogue and reads the counts out of what they
// print. The order matters: lupdate first writes texts new in the sources into the copy, and
// lrelease then counts what is finished there. This helper returns a tool's whole output, with
// "failed: " in front when it timed out or ended with an error, so a failed check can print it.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return u"failed: "_s + QString::fromLocal8Bit(process.readAll()) + process.errorString();
    return QString::fromLocal8Bit(process.readAll());
}

//! The number that \a pattern captures in \a report; -1 when it does not match.
int count(const QString &report, const QString &pattern)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(report);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}

class tst_WalletAppTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void germanIsComplete()
    {
        const QDir sources(QStringLiteral(TICOVA_WALLET_SOURCE_DIR));
        QTemporaryDir dir;
        const QString catalogue = dir.filePath(u"ticova-wallet_de.ts"_s);
        // lupdate rewrites the catalogue it is given, so it works on a copy and the source tree
        // stays as it was.
        QVERIFY(QFile::copy(sources.filePath(u"ticova-wallet_de.ts"_s), catalogue));
        QStringList files;
        for (const QString &name : sources.entryList({u"*.cpp"_s, u"*.h"_s}, QDir::Files))
            files.append(sources.filePath(name));
        for (const QString &name : QDir(sources.filePath(u"qml"_s)).entryList({u"*.qml"_s}, QDir::Files))
            files.append(sources.filePath(u"qml/"_s + name));
        // Guards against a wrong folder, whose empty list would leave nothing to compare.
        QVERIFY(files.size() > 10);

        // Texts that are gone from the sources are dropped, so they do not weigh on the counts of
        // lrelease.
        const QString update = runTool(QStringLiteral(TICOVA_LUPDATE), files + QStringList{u"-no-obsolete"_s, u"-ts"_s, catalogue});
        // A floor, since "no new texts" alone would also be true of a run that read hardly any
        // source.
        QVERIFY2(count(update, u"Found (\\d+) source text"_s) > 50, qPrintable(update));
        // A report without this phrase gives -1 and fails as well.
        QVERIFY2(count(update, u"\\((\\d+) new and"_s) == 0, qPrintable(update));

        const QString release = runTool(QStringLiteral(TICOVA_LRELEASE), {catalogue, u"-qm"_s, dir.filePath(u"de.qm"_s)});
        QVERIFY2(count(release, u"\\((\\d+) finished"_s) > 50, qPrintable(release));
        QVERIFY2(count(release, u"and (\\d+) unfinished\\)"_s) == 0, qPrintable(release));
        QVERIFY2(!release.contains(u"untranslated"_s), qPrintable(release));
    }
};

QTEST_GUILESS_MAIN(tst_WalletAppTranslations)
#include "tst_walletapp_translations.moc"
