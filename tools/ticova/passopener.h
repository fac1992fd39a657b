// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <memory>
#include <vector>

namespace Ticova {
class Pass;
}

//! Loads the passes the viewer shows and keeps them for as long as the viewer lives.
class PassOpener : public QObject
{
    Q_OBJECT

public:
    explicit PassOpener(QObject *parent = nullptr);
    ~PassOpener() override;

    //! The passes of the packages and bundles \a paths, in their order; what cannot be read is
    //! said in a line on stderr and left out.
    QVariantList open(const QStringList &paths);
    //! open() for the files a file dialog chose.
    Q_INVOKABLE QVariantList openFiles(const QList<QUrl> &files);

private:
    std::vector<std::unique_ptr<Ticova::Pass>> m_passes;
};
