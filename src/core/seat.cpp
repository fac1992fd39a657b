// SPDX-License-Identifier: MIT
#include "seat.h"
#include "pass.h"
#include "passref_p.h"

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

class SeatPrivate
{
public:
    PassRef pass;
    QJsonObject obj;
};

namespace {

// A seat without a Pass (default-constructed, moved from, or outliving its pass) reads as empty.
QString seatText(const SeatPrivate *d, QLatin1String key)
{
    const Pass *pass = d ? d->pass.data() : nullptr;
    if (!pass)
        return {};
    return pass->lookupMessage(d->obj.value(key).toString());
}

}

/*!
    \class Ticova::Seat
    \brief One seat of the pass holder: section, row, number, aisle and level.

    Pass::seats() returns them, from the `"seats"` of the pass's semantic tags. Every text is
    translated; each has a presence test that is \c true when the text is not empty.

    \snippet snippets/gettingstarted.cpp seat

    \valuelifetime

    <b>Properties</b> (read-only, without change signal):

    | Property | Type | Accessor |
    |---|---|---|
    | `hasSeatAisle` | bool | hasSeatAisle() |
    | `hasSeatLevel` | bool | hasSeatLevel() |
    | `hasSeatNumber` | bool | hasSeatNumber() |
    | `hasSeatRow` | bool | hasSeatRow() |
    | `hasSeatSection` | bool | hasSeatSection() |
    | `seatAisle` | QString | seatAisle() |
    | `seatLevel` | QString | seatLevel() |
    | `seatNumber` | QString | seatNumber() |
    | `seatRow` | QString | seatRow() |
    | `seatSection` | QString | seatSection() |

    asAirplaneSeat() is invokable. In QML the type is called `seat`.
*/

/*!
    Creates an empty seat without a Pass: all texts are empty and all presence tests \c false.
*/
Seat::Seat()
    : d(new SeatPrivate)
{
}

/*!
    Creates a seat over a copy of the seat dictionary \a obj that translates its texts through
    \a pass (see \ref value-lifetime). Pass::seats() creates seats this way.
*/
Seat::Seat(const QJsonObject &obj, const Pass *pass)
    : d(new SeatPrivate{pass, obj})
{
}

/*!
    Creates a copy of \a other that shares its data.
*/
Seat::Seat(const Seat &other) = default;
/*!
    Moves \a other into a new seat; \a other is left without data and reads like an empty seat
    until it is assigned to.
*/
Seat::Seat(Seat &&other) noexcept = default;
/*!
    Makes this seat a copy of \a other, sharing its data, and returns it.
*/
Seat &Seat::operator=(const Seat &other) = default;
/*!
    Moves \a other into this seat and returns it; \a other is left without data.
*/
Seat &Seat::operator=(Seat &&other) noexcept = default;
/*!
    Destroys the seat.
*/
Seat::~Seat() = default;

/*!
    Returns the section of the venue or vehicle (`"seatSection"`), translated. Empty when missing or
    not a string (a number reads as empty), and for a seat without a Pass.
*/
QString Seat::seatSection() const
{
    return seatText(d.get(), "seatSection"_L1);
}

/*!
    Returns the row (`"seatRow"`), translated. Empty when missing or not a string (a number
    reads as empty), and for a seat without a Pass.
*/
QString Seat::seatRow() const
{
    return seatText(d.get(), "seatRow"_L1);
}

/*!
    Returns the seat number (`"seatNumber"`), translated. Empty when missing or not a string (a
    number reads as empty), and for a seat without a Pass.
*/
QString Seat::seatNumber() const
{
    return seatText(d.get(), "seatNumber"_L1);
}

/*!
    Returns the aisle (`"seatAisle"`), translated. Empty when missing or not a string (a number
    reads as empty), and for a seat without a Pass.
*/
QString Seat::seatAisle() const
{
    return seatText(d.get(), "seatAisle"_L1);
}

/*!
    Returns the level or deck (`"seatLevel"`), translated. Empty when missing or not a string (a
    number reads as empty), and for a seat without a Pass.
*/
QString Seat::seatLevel() const
{
    return seatText(d.get(), "seatLevel"_L1);
}

/*!
    Returns \c true when seatSection() is not empty.
*/
// Presence means a non-empty text, so an empty string or a number counts as absent.
bool Seat::hasSeatSection() const
{
    return !seatSection().isEmpty();
}

/*!
    Returns \c true when seatRow() is not empty.
*/
bool Seat::hasSeatRow() const
{
    return !seatRow().isEmpty();
}

/*!
    Returns \c true when seatNumber() is not empty.
*/
bool Seat::hasSeatNumber() const
{
    return !seatNumber().isEmpty();
}

/*!
    Returns \c true when seatAisle() is not empty.
*/
bool Seat::hasSeatAisle() const
{
    return !seatAisle().isEmpty();
}

/*!
    Returns \c true when seatLevel() is not empty.
*/
bool Seat::hasSeatLevel() const
{
    return !seatLevel().isEmpty();
}

/*!
    Returns the row and the number run together, as airlines print seats: row `"23"` and number
    `"C"` give `"23C"`. Either alone gives that one; empty when both are empty.
*/
QString Seat::asAirplaneSeat() const
{
    return seatRow() + seatNumber();
}

}
