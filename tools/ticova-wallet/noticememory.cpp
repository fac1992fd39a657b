// SPDX-License-Identifier: MIT
#include "noticememory.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <iterator>

using namespace Qt::Literals::StringLiterals;

// Keeps the told keys with their times in a hash and mirrors them in a JSON object of key to ISO
// time. The constructor loads the file once; after that contains() asks only the hash, while
// remember() and forgetBefore() change the hash first and then rewrite the file. A key whose write
// failed therefore still counts as told for this run, but may be forgotten at the next start.
NoticeMemory::NoticeMemory(const QString &fileName)
    : m_fileName(fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A damaged file loses only the memory: at worst a reminder comes once more.
    const QJsonObject told = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = told.begin(); it != told.end(); ++it)
        m_told.insert(it.key(), QDateTime::fromString(it.value().toString(), Qt::ISODate));
}

QString NoticeMemory::fileNameIn(const QString &walletDirectory)
{
    return walletDirectory + u"/notices.json"_s;
}

bool NoticeMemory::contains(const QString &key) const
{
    return m_told.contains(key);
}

bool NoticeMemory::remember(const QString &key, const QDateTime &when)
{
    // A key told before gets the new time. UTC keeps the saved instant the same if the time zone
    // changes.
    m_told.insert(key, when.toUTC());
    return save();
}

void NoticeMemory::forgetBefore(const QDateTime &cutoff)
{
    bool forgot = false;
    for (auto it = m_told.begin(); it != m_told.end();) {
        const bool old = it.value() < cutoff;
        forgot = forgot || old;
        // Erasing ends the old iterator, so the loop goes on from the one that erase() returns.
        it = old ? m_told.erase(it) : std::next(it);
    }
    if (forgot)
        save();
}

bool NoticeMemory::save()
{
    QJsonObject told;
    for (auto it = m_told.cbegin(); it != m_told.cend(); ++it)
        told.insert(it.key(), it.value().toString(Qt::ISODate));
    // The former file is replaced only by commit(), so a failed write leaves it whole.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(told).toJson(QJsonDocument::Compact)) < 0
        || !file.commit()) {
        m_errorString = file.errorString();
        return false;
    }
    m_errorString.clear();
    return true;
}
