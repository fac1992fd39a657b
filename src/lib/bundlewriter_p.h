// SPDX-License-Identifier: MIT
#pragma once
// This header is not part of Ticova's public API and may change at any time.

#include <QByteArray>
#include <QList>
#include <QString>

namespace Ticova {

//! Writes a .pkpasses bundle: a ZIP archive whose entries are pass packages, stored unchanged.
class BundleWriter
{
public:
    void add(const QString &name, const QByteArray &package);
    //! The archive's bytes; empty, with \a error set, when libzip fails.
    QByteArray data(QString *error = nullptr) const;

private:
    QList<std::pair<QString, QByteArray>> m_entries;
};

}
