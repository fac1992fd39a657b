// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include <QByteArray>
#include <QHash>
#include <QString>

namespace Ticova {

//! Reads the entries of a pass.strings catalogue (UTF-8 or UTF-16BE) into \a messages.
void readCatalogue(const QByteArray &data, QHash<QString, QString> &messages);
//! Whether readCatalogue() would find at least one message in \a data; decodes little of it.
bool catalogueHasMessages(const QByteArray &data);

}
