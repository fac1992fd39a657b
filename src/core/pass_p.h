// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include "folio_p.h"
#include "pass.h"
#include "passimages_p.h"

#include <QHash>
#include <QIODevice>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <mutex>

namespace Ticova {

class PassPrivate
{
public:
    static PassPrivate *get(const Pass *pass) { return pass->d.get(); }

    //! The key under which pass.json holds the object of a pass of \a type, such as "boardingPass".
    static QLatin1String typeKey(Pass::Type type);
    //! The object under the key of the pass's own type, such as "boardingPass".
    QJsonObject passObject() const;
    //! The translation of \a text, or \a text itself.
    QString message(const QString &text) const;

    //! Chooses the catalogue of the user's languages, or else the English one; defined with loading.
    void loadMessages();
    //! Whether \a language's catalogue holds a message; its bytes go to \a data.
    bool readCatalogueOf(const QString &language, QByteArray *data) const;

    QList<Field> fieldsForSection(QLatin1String section, const Pass *pass, int row) const;

    std::unique_ptr<QIODevice> device;
    std::unique_ptr<FolioZip> archive;
    QJsonObject passObj;
    //! The chosen catalogue, inflated while loading and read into messages at the first lookup.
    mutable QByteArray catalogue;
    mutable QHash<QString, QString> messages;
    mutable std::once_flag messagesRead;
    //! The language whose catalogue was chosen, such as "de"; empty when none was.
    QString localization;
    Pass::Type passType = Pass::Generic;
    //! Decoded images, filled by const calls from any thread.
    mutable PassImages images;
    //! The pass itself, shared with the fields, barcodes and seats it made; null once it is gone.
    std::shared_ptr<const Pass *> anchor;
};

}
