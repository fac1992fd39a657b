// SPDX-License-Identifier: MIT
#include "seat.h"
#include "pass.h"

namespace Ticova {

class SeatPrivate
{
public:
    const Pass *pass = nullptr;
    QJsonObject obj;
};

Seat::Seat()
    : d(std::make_shared<SeatPrivate>())
{
}

Seat::Seat(const QJsonObject &obj, const Pass *pass)
    : d(std::make_shared<SeatPrivate>(SeatPrivate{pass, obj}))
{
}

Seat::~Seat() = default;

}

namespace Ticova {

Seat::Seat(const Seat &other) = default;
Seat::Seat(Seat &&other) = default;
Seat &Seat::operator=(const Seat &other) = default;
Seat &Seat::operator=(Seat &&other) = default;

QString Seat::seatSection() const { return {}; }
QString Seat::seatRow() const { return {}; }
QString Seat::seatNumber() const { return {}; }
QString Seat::seatAisle() const { return {}; }
QString Seat::seatLevel() const { return {}; }
bool Seat::hasSeatSection() const { return false; }
bool Seat::hasSeatRow() const { return false; }
bool Seat::hasSeatNumber() const { return false; }
bool Seat::hasSeatAisle() const { return false; }
bool Seat::hasSeatLevel() const { return false; }
QString Seat::asAirplaneSeat() const { return {}; }

}
