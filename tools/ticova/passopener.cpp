// SPDX-License-Identifier: MIT
#include "passopener.h"
#include "common.h"

#include <Ticova/pass.h>

PassOpener::PassOpener(QObject *parent)
    : QObject(parent)
{
}

// Defined here, where Ticova::Pass is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete.
PassOpener::~PassOpener() = default;

QVariantList PassOpener::open(const QStringList &paths)
{
    QVariantList opened;
    for (const QString &path : paths) {
        for (std::unique_ptr<Ticova::Pass> &pass : loadPassOrBundle(path)) {
            // The pointer handed out stays valid after the move below, which transfers ownership
            // without moving the pass.
            opened.append(QVariant::fromValue<QObject *>(pass.get()));
            m_passes.push_back(std::move(pass));
        }
    }
    return opened;
}

QVariantList PassOpener::openFiles(const QList<QUrl> &files)
{
    QStringList paths;
    for (const QUrl &file : files)
        paths.append(file.toLocalFile());
    return open(paths);
}
