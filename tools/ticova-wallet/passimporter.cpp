// SPDX-License-Identifier: MIT
#include "passimporter.h"

#include <Ticova/changenotice.h>
#include <Ticova/pass.h>
#include <Ticova/passes.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

//! The passes in \a data, a pass or a bundle, by their ids.
QHash<QString, QByteArray> packagesIn(const QByteArray &data)
{
    // The keys have the form type/serial, the same as the wallet's ids. If a bundle holds one pass
    // twice, the later package stays.
    QHash<QString, QByteArray> packages;
    const auto add = [&packages](const QByteArray &package) {
        const std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromData(package));
        // A package that does not parse is left out without a word, as this list serves only the
        // comparison; the wallet's import gives its own results.
        if (pass)
            packages.insert(pass->passTypeIdentifier() + u'/' + pass->serialNumber(), package);
    };
    const std::unique_ptr<Ticova::Passes> archive(Ticova::Passes::fromData(data));
    if (!archive)
        return packages;
    const QStringList entries = archive->entries();
    // A pass holds its pass.json at the root; a bundle holds passes.
    if (entries.contains(u"pass.json"_s)) {
        // For a single pass the package is the whole data, not one of its entries.
        add(data);
        return packages;
    }
    for (const QString &entry : entries)
        add(archive->passData(entry));
    return packages;
}

}

PassImporter::PassImporter(Ticova::Wallet *wallet, QObject *parent)
    : QObject(parent)
    , m_wallet(wallet)
{
}

// Notes which passes the file holds, saves the wallet's present versions of them, and only then
// imports. The order is needed because the import can replace the very versions that the change
// messages are made from. Each result of the wallet gives one result here, and a file that cannot
// be opened gives a single one with the reason.
QList<PassImporter::Result> PassImporter::importFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Result failed;
        failed.source = fileName;
        failed.reason = QCoreApplication::translate("PassImporter", "Cannot read %1: %2").arg(fileName, file.errorString());
        return {failed};
    }
    const QByteArray data = file.readAll();
    // The versions held before, to tell what a new one changes.
    QHash<QString, QByteArray> before;
    // Only the ids matter here; the import below reads the data anew.
    const QStringList ids = packagesIn(data).keys();
    for (const QString &id : ids) {
        QString type, serial;
        if (Ticova::Wallet::splitId(id, &type, &serial))
            before.insert(id, m_wallet->packageData(type, serial));
    }

    QList<Result> results;
    const QList<Ticova::Wallet::ImportResult> imported = m_wallet->importData(data, fileName);
    for (const Ticova::Wallet::ImportResult &item : imported) {
        // The id is put together as in packagesIn(), or the lookup in the saved versions would
        // miss.
        Result result{item.outcome, item.passTypeIdentifier + u'/' + item.serialNumber, item.source, item.reason, {}};
        if (item.outcome == Ticova::Wallet::Replaced) {
            const std::unique_ptr<Ticova::Pass> old(Ticova::Pass::fromData(before.value(result.passId)));
            const std::unique_ptr<Ticova::Pass> now = m_wallet->loadPass(item.passTypeIdentifier, item.serialNumber);
            // If either version cannot be loaded, the pass is still reported as replaced, only
            // without a list of changes.
            if (old && now) {
                const QList<Ticova::ChangeNotice> notices = Ticova::ChangeNotice::between(*old, *now);
                for (const Ticova::ChangeNotice &notice : notices)
                    result.changes.append(notice.message());
            }
        }
        results.append(result);
    }
    return results;
}

QVariantList PassImporter::importUrls(const QList<QUrl> &urls)
{
    QVariantList results;
    for (const QUrl &url : urls) {
        // An address that is not local is tried as a file name and not downloaded, so it comes
        // back as a result with a reason instead of vanishing.
        const QList<Result> fileResults = importFile(url.isLocalFile() ? url.toLocalFile() : url.toString());
        for (const Result &result : fileResults)
            results.append(toMap(result));
    }
    return results;
}

QVariantMap PassImporter::toMap(const Result &result)
{
    // The outcome goes out as a plain number, so its values in the enum are part of what readers
    // of this map depend on.
    return {{u"outcome"_s, int(result.outcome)},
            {u"passId"_s, result.passId},
            {u"source"_s, result.source},
            {u"reason"_s, result.reason},
            {u"changes"_s, result.changes}};
}
