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

/*!
    \class Ticova::Location
    \brief A place where a pass is relevant, such as a station or a store.

    Pass::locations() returns them; Pass::maximumDistance() says how near the place counts. A
    Location holds a copy of its data and no reference to its Pass: it stays valid after the Pass
    is destroyed. Its text is not translated.

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `altitude` | double | altitude() |
    | `latitude` | double | latitude() |
    | `longitude` | double | longitude() |
    | `relevantText` | QString | relevantText() |

    The QML module gives Location no name of its own; QML reads a pass's `locations` as a list of
    values with these properties.
*/

/*!
    Creates a location without data: all coordinates are NaN and relevantText() is empty.
*/
Location::Location()
    : d(new LocationPrivate)
{
}

/*!
    Creates a location over a copy of the location dictionary \a obj.
*/
Location::Location(const QJsonObject &obj)
    : d(new LocationPrivate{obj})
{
}

/*!
    Destroys the location.
*/
Location::~Location() = default;

/*!
    Returns the altitude in metres (`"altitude"`), or NaN when it is missing or not a JSON number
    (a number written as a string counts as missing). No range check is made.
*/
// Only JSON numbers count; a coordinate written as a string is treated as missing.
double Location::altitude() const
{
    return d->obj.value("altitude"_L1).toDouble(qQNaN());
}

/*!
    Returns the latitude in degrees (`"latitude"`), or NaN when it is missing or not a JSON
    number. No range check is made.
*/
double Location::latitude() const
{
    return d->obj.value("latitude"_L1).toDouble(qQNaN());
}

/*!
    Returns the longitude in degrees (`"longitude"`), or NaN when it is missing or not a JSON
    number. No range check is made.
*/
double Location::longitude() const
{
    return d->obj.value("longitude"_L1).toDouble(qQNaN());
}

/*!
    Returns the text to show when the user is near this place (`"relevantText"`), untranslated;
    empty when missing.
*/
QString Location::relevantText() const
{
    return d->obj.value("relevantText"_L1).toString();
}

}
