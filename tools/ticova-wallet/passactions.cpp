// SPDX-License-Identifier: MIT
#include "passactions.h"

#include <QCoreApplication>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

// Changes passes in the wallet and keeps what it takes to reverse the last change. Each action
// copies the pass's entry into m_before, calls the wallet and ends in done(), which records the
// kind of action and the text for the person. undo() works from that record and then clears it.
// There is one step only: a new successful action takes the place of the one before. The wallet is
// not owned and must outlive this object.
PassActions::PassActions(Ticova::Wallet *wallet, QObject *parent)
    : QObject(parent)
    , m_wallet(wallet)
{
}

bool PassActions::setPinned(const QString &passId, bool pinned)
{
    // Must be read before the wallet changes the entry. value(0) gives a default entry when the
    // wallet knows no such pass.
    m_before = m_wallet->entriesOf({passId}).value(0);
    const QString text = pinned ? QCoreApplication::translate("PassActions", "Pinned %1")
                                : QCoreApplication::translate("PassActions", "Unpinned %1");
    return done(m_wallet->setPinned(passId, pinned), Pin, passId, text);
}

bool PassActions::setArchived(const QString &passId, bool archived)
{
    m_before = m_wallet->entriesOf({passId}).value(0);
    const QString text = archived ? QCoreApplication::translate("PassActions", "Archived %1")
                                  : QCoreApplication::translate("PassActions", "Restored %1");
    return done(m_wallet->setArchived(passId, archived), Archive, passId, text);
}

bool PassActions::remove(const QString &passId)
{
    m_before = m_wallet->entriesOf({passId}).value(0);
    // Fetched while the wallet still holds the pass, since undo() imports these bytes again.
    m_package = m_wallet->packageData(m_before.passTypeIdentifier, m_before.serialNumber);
    // Without the package's bytes there would be nothing to bring back.
    if (m_package.isEmpty())
        return done(false, Remove, passId, {});
    return done(m_wallet->remove(passId), Remove, passId, QCoreApplication::translate("PassActions", "Removed %1"));
}

// Shared end of the three actions: a failure is only announced, a success becomes what undo()
// takes back. With "Pinned %1" and no description, the organization's name fills the gap. The
// revision grows before the signal, so that bindings read the new number.
bool PassActions::done(bool ok, Kind kind, const QString &passId, const QString &text)
{
    if (!ok) {
        Q_EMIT failed(m_wallet->errorString().isEmpty()
                          ? QCoreApplication::translate("PassActions", "The wallet holds no such pass.")
                          : m_wallet->errorString());
        return false;
    }
    m_kind = kind;
    m_passId = passId;
    ++m_revision;
    m_undoText = text.arg(m_before.description.isEmpty() ? m_before.organizationName : m_before.description);
    Q_EMIT undoTextChanged();
    return true;
}

bool PassActions::undo()
{
    bool ok = false;
    switch (m_kind) {
    case None:
        return false;
    case Pin:
        // Restores the former flag instead of flipping it: pinning a pass that was already pinned
        // and undoing that leaves it pinned.
        ok = m_wallet->setPinned(m_passId, m_before.pinned);
        break;
    case Archive:
        ok = m_wallet->setArchived(m_passId, m_before.archived);
        break;
    case Remove: {
        const QList<Ticova::Wallet::ImportResult> results = m_wallet->importData(m_package);
        // The order matters: the pass must be back in the wallet before its flags can be set, and
        // a refused import skips them.
        ok = !results.isEmpty() && results.constFirst().outcome != Ticova::Wallet::Refused
            && m_wallet->setPinned(m_passId, m_before.pinned) && m_wallet->setArchived(m_passId, m_before.archived);
        break;
    }
    }
    // Cleared whether or not it worked, so a failed undo cannot be tried again.
    m_kind = None;
    m_package.clear();
    m_undoText.clear();
    ++m_revision;
    Q_EMIT undoTextChanged();
    if (!ok)
        Q_EMIT failed(m_wallet->errorString());
    return ok;
}

QVariantMap PassActions::flags(const QString &passId, int) const
{
    const Ticova::Wallet::Entry entry = m_wallet->entriesOf({passId}).value(0);
    return {{u"pinned"_s, entry.pinned}, {u"archived"_s, entry.archived}};
}
