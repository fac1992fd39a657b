// SPDX-License-Identifier: MIT
// The passes the model loads and hands out, and the versions their holders have.
#include "walletmodel_p.h"
#include <Ticova/passsharing_p.h>

#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

/*!
    Drops from the cache the passes that left the rows or were stored anew, so that they are
    loaded again when asked for, and tells the holders of an older version that a new one came.
*/
void WalletModelPrivate::checkVersions()
{
    for (auto it = issued.begin(); it != issued.end();) {
        it->removeIf([](const Issued &handed) { return handed.pass.isNull(); });
        it = it->isEmpty() ? issued.erase(it) : std::next(it);
    }
    if (passes.isEmpty() && issued.isEmpty())
        return;
    // Both sources are needed: trimCache() can drop a pass that a holder still keeps, so issued
    // may know ids that passes does not.
    QSet<QString> ids(issued.keyBegin(), issued.keyEnd());
    for (auto it = passes.cbegin(); it != passes.cend(); ++it)
        ids.insert(it.key());
    QHash<QString, QDateTime> stored;
    const QList<Entry> current = wallet ? wallet->entriesOf(QStringList(ids.cbegin(), ids.cend()), moment, position) : QList<Entry>();
    for (const Entry &entry : current)
        stored.insert(entry.id(), entry.modifiedDate);
    const QHash<QString, int> &shown = rowIndex();
    for (auto it = passes.begin(); it != passes.end();) {
        // An id the wallet did not return yields an invalid date, which matches no valid one. A
        // pass cached with 10:00 and stored again at 10:05 fails here too.
        if (shown.contains(it.key()) && stored.value(it.key()) == it->stored) {
            ++it;
            continue;
        }
        // recent must list the same ids as passes, or trimCache() would count one that is no
        // longer cached.
        recent.removeOne(it.key());
        it = passes.erase(it);
    }
    QStringList replaced;
    for (auto it = issued.begin(); it != issued.end(); ++it) {
        const auto found = stored.constFind(it.key());
        if (found == stored.cend())
            continue;
        bool older = false;
        // Goes on past the first old record, since each one needs the new date, or the next call
        // would report the same change again.
        for (Issued &handed : *it) {
            older = older || handed.stored != *found;
            handed.stored = *found; // told once
        }
        if (older)
            replaced.append(it.key());
    }
    // Emitted after the loops, because a slot that led back to load() would change issued beneath
    // a live iterator.
    for (const QString &id : std::as_const(replaced))
        Q_EMIT q->passReplaced(id);
}

std::shared_ptr<Pass> WalletModelPrivate::load(const QString &id) const
{
    auto cached = passes.constFind(id);
    if (cached != passes.cend()) {
        recent.removeOne(id);
        recent.append(id);
        issue(id, cached->pass, cached->stored);
        return cached->pass;
    }
    QString type;
    QString serial;
    if (!identityOf(id, &type, &serial))
        return nullptr;
    const auto known = entries.constFind(id);
    // The date is read before the package: if a new version arrives in between, the older date
    // makes checkVersions() drop this pass instead of keeping it as current.
    const QDateTime stored = known != entries.cend() ? known->modifiedDate : wallet->entry(type, serial).modifiedDate;
    std::shared_ptr<Pass> pass = PassSharing::share(wallet->loadPass(type, serial));
    if (!pass)
        return nullptr;
    passes.insert(id, {pass, stored});
    recent.append(id);
    issue(id, pass, stored);
    trimCache();
    return pass;
}

void WalletModelPrivate::issue(const QString &id, const std::shared_ptr<Pass> &pass, const QDateTime &stored) const
{
    QList<Issued> &handed = issued[id];
    const bool known = std::any_of(handed.cbegin(), handed.cend(), [&pass](const Issued &other) { return other.pass == pass.get(); });
    if (!known)
        handed.append({pass.get(), stored});
}

void WalletModelPrivate::trimCache() const
{
    // The front is the least recently used id, as load() moves each hit to the end. With a
    // cacheSize of 2 and a, b, c in recent, a goes.
    while (recent.size() > cacheSize)
        passes.remove(recent.takeFirst());
}

}
