// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

//! What the wallet has already told the person, so that no reminder or change is told twice, also
//! across restarts: a small file of its own in the wallet folder, written whole each time.
class NoticeMemory
{
public:
    //! The memory kept in \a fileName; read at once when the file exists.
    explicit NoticeMemory(const QString &fileName);

    static QString fileNameIn(const QString &walletDirectory);

    bool contains(const QString &key) const;
    //! Remembers \a key as told at \a when and writes the file; false when it could not be written.
    bool remember(const QString &key, const QDateTime &when);
    //! Forgets what was told before \a cutoff, so that the file does not grow without end.
    void forgetBefore(const QDateTime &cutoff);
    QString errorString() const { return m_errorString; }

private:
    bool save();

    QString m_fileName;
    QHash<QString, QDateTime> m_told;
    QString m_errorString;
};
