// SPDX-License-Identifier: MIT
#pragma once
// This header is not part of Ticova's public API and may change at any time.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Ticova {

//! Writes a .pkpasses bundle: a ZIP archive whose entries are pass packages, stored unchanged.
class BundleWriter
{
public:
    void add(const QString &name, const QByteArray &package);
    //! The archive's bytes; empty, with \a error set, when libzip fails.
    QByteArray data(QString *error = nullptr) const;

    //! Writes a bundle of the package files \a names in \a folder, each an entry of its own name, to \a fileName, reading each
    //! as it is written, so that memory does not grow with the bundle; false, with \a error set,
    //! when libzip fails. The file appears whole or not at all.
    static bool writeFiles(const QString &fileName, const QString &folder, const QStringList &names, QString *error);

private:
    QList<std::pair<QString, QByteArray>> m_entries;
};

}
