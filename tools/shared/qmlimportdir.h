// SPDX-License-Identifier: MIT
#pragma once
// The import directory that holds the card module, for the programs that show cards: beside the
// installed program, or in the build tree. Each program defines TICOVA_QML_DIR_FROM_INSTALLED_PROGRAM
// and TICOVA_QML_DIR_FROM_BUILT_PROGRAM, relative to its own folder.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace TicovaTools {

//! The folder to add to a QML engine's import path, or empty when the engine's own path must do.
inline QString cardModuleImportDir()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const char *relative : {TICOVA_QML_DIR_FROM_INSTALLED_PROGRAM, TICOVA_QML_DIR_FROM_BUILT_PROGRAM}) {
        const QString dir = QDir::cleanPath(programDir.filePath(QString::fromUtf8(relative)));
        if (QFileInfo::exists(dir + QStringLiteral("/org/lumbra/pkpass/ui/qmldir")))
            return dir;
    }
    return {};
}

}
