// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include <Ticova/pass.h>
#include "passupdate.h"

namespace Ticova {

class PassUpdatePrivate
{
public:
    static PassUpdate make(PassUpdatePrivate &&data)
    {
        return PassUpdate(std::make_shared<const PassUpdatePrivate>(std::move(data)));
    }

    PassUpdate::Status status = PassUpdate::NotUpdatable;
    QString errorString;
    int httpStatus = 0;
    QByteArray lastModified;
    QString passTypeIdentifier;
    QString serialNumber;
    QUrl url;
    QByteArray data;
    std::shared_ptr<Pass> pass;
    Verification verification;
};

}
