// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace Ticova {

class LocationPrivate;

//! A place where a pass is relevant; independent of the Pass it came from.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT Location
{
    Q_GADGET
    Q_PROPERTY(double altitude READ altitude CONSTANT)
    Q_PROPERTY(double latitude READ latitude CONSTANT)
    Q_PROPERTY(double longitude READ longitude CONSTANT)
    Q_PROPERTY(QString relevantText READ relevantText CONSTANT)

public:
    Location();
    explicit Location(const QJsonObject &obj);
    ~Location();

    //! Metres; NaN when the pass gives none.
    double altitude() const;
    //! Degrees; NaN when the pass gives none.
    double latitude() const;
    //! Degrees; NaN when the pass gives none.
    double longitude() const;
    QString relevantText() const;

private:
    std::shared_ptr<LocationPrivate> d;
};

}
