// SPDX-License-Identifier: MIT
#include "seat.h"
#include "pass.h"
#include "passref_p.h"

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

// Reads a seat's texts on demand from its JSON object: each text getter hands its key to
// seatText(), which has the pass look the raw string up as a message. The presence checks and
// asAirplaneSeat() build on those getters, so they too need the pass to be alive.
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
    // A missing key or a value that is no string becomes an empty string before the lookup; the
    // JSON number 12 is not turned into "12".
    return pass->lookupMessage(d->obj.value(key).toString());
}

}

Seat::Seat()
    : d(new SeatPrivate)
{
}

Seat::Seat(const QJsonObject &obj, const Pass *pass)
    : d(new SeatPrivate{pass, obj})
{
}

// Copies share one SeatPrivate, which no method here changes after construction.
Seat::Seat(const Seat &other) = default;
Seat::Seat(Seat &&other) noexcept = default;
Seat &Seat::operator=(const Seat &other) = default;
Seat &Seat::operator=(Seat &&other) noexcept = default;
Seat::~Seat() = default;

QString Seat::seatSection() const
{
    return seatText(d.get(), "seatSection"_L1);
}

QString Seat::seatRow() const
{
    return seatText(d.get(), "seatRow"_L1);
}

QString Seat::seatNumber() const
{
    return seatText(d.get(), "seatNumber"_L1);
}

QString Seat::seatAisle() const
{
    return seatText(d.get(), "seatAisle"_L1);
}

QString Seat::seatLevel() const
{
    return seatText(d.get(), "seatLevel"_L1);
}

// Presence means a non-empty text, so an empty string or a number counts as absent.
bool Seat::hasSeatSection() const
{
    return !seatSection().isEmpty();
}

bool Seat::hasSeatRow() const
{
    return !seatRow().isEmpty();
}

bool Seat::hasSeatNumber() const
{
    return !seatNumber().isEmpty();
}

bool Seat::hasSeatAisle() const
{
    return !seatAisle().isEmpty();
}

bool Seat::hasSeatLevel() const
{
    return !seatLevel().isEmpty();
}

QString Seat::asAirplaneSeat() const
{
    // Row "12" and number "A" give "12A"; when one is absent, the other stands alone.
    return seatRow() + seatNumber();
}

}
