// SPDX-License-Identifier: MIT
#include "location.h"

namespace Ticova {

class LocationPrivate
{
public:
    QJsonObject obj;
};

Location::Location()
    : d(std::make_shared<LocationPrivate>())
{
}

Location::Location(const QJsonObject &obj)
    : d(std::make_shared<LocationPrivate>(LocationPrivate{obj}))
{
}

Location::~Location() = default;

double Location::altitude() const { return qQNaN(); }
double Location::latitude() const { return qQNaN(); }
double Location::longitude() const { return qQNaN(); }
QString Location::relevantText() const { return {}; }

}
