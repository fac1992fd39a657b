// SPDX-License-Identifier: MIT
#include "location.h"

#include <QJsonValue>

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

// Holds no Pass, so that locations stay usable after their pass is gone.
class LocationPrivate
{
public:
    QJsonObject obj;
};

Location::Location()
    : d(new LocationPrivate)
{
}

Location::Location(const QJsonObject &obj)
    : d(new LocationPrivate{obj})
{
}

Location::~Location() = default;

// Only JSON numbers count; a coordinate written as a string is treated as missing.
double Location::altitude() const
{
    return d->obj.value("altitude"_L1).toDouble(qQNaN());
}

double Location::latitude() const
{
    return d->obj.value("latitude"_L1).toDouble(qQNaN());
}

double Location::longitude() const
{
    return d->obj.value("longitude"_L1).toDouble(qQNaN());
}

QString Location::relevantText() const
{
    return d->obj.value("relevantText"_L1).toString();
}

}
