// SPDX-License-Identifier: MIT
#pragma once

#include <Ticova/wallet.h>

#include <QObject>

//! Pins, archives and removes passes, the last of these undoable: a removed pass comes back with
//! its flags.
class PassActions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString undoText READ undoText NOTIFY undoTextChanged)
    //! Grows with every change that this object makes, for bindings that read flags().
    Q_PROPERTY(int revision READ revision NOTIFY undoTextChanged)

public:
    explicit PassActions(Ticova::Wallet *wallet, QObject *parent = nullptr);

    Q_INVOKABLE bool setPinned(const QString &passId, bool pinned);
    Q_INVOKABLE bool setArchived(const QString &passId, bool archived);
    Q_INVOKABLE bool remove(const QString &passId);
    //! Takes back the last action; false when there is none or it failed.
    Q_INVOKABLE bool undo();
    //! Says what undo() would take back; empty when nothing.
    QString undoText() const { return m_undoText; }
    int revision() const { return m_revision; }
    //! The user's flags of a pass: "pinned" and "archived"; \a revision only makes bindings read it again.
    Q_INVOKABLE QVariantMap flags(const QString &passId, int revision = 0) const;

Q_SIGNALS:
    void undoTextChanged();
    //! An action failed; the wallet's words.
    void failed(const QString &message);

private:
    enum Kind { None, Pin, Archive, Remove };
    bool done(bool ok, Kind kind, const QString &passId, const QString &text);

    Ticova::Wallet *m_wallet;
    Kind m_kind = None;
    QString m_passId;
    Ticova::Wallet::Entry m_before;
    QByteArray m_package;
    QString m_undoText;
    int m_revision = 0;
};
