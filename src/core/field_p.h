// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include "field.h"
#include "passref_p.h"

#include <QJsonObject>

namespace Ticova {

class FieldPrivate
{
public:
    //! The data of \a field; null for a field that was moved from.
    static const FieldPrivate *get(const Field &field) { return field.d.get(); }

    PassRef pass;
    QJsonObject obj;
};

}
