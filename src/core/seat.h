// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace Ticova {

class SeatPrivate;
class Pass;

//! One seat of the pass holder; once its Pass is gone it reads as a seat without one.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT Seat
{
    Q_GADGET
    Q_PROPERTY(bool hasSeatAisle READ hasSeatAisle)
    Q_PROPERTY(bool hasSeatLevel READ hasSeatLevel)
    Q_PROPERTY(bool hasSeatNumber READ hasSeatNumber)
    Q_PROPERTY(bool hasSeatRow READ hasSeatRow)
    Q_PROPERTY(bool hasSeatSection READ hasSeatSection)
    Q_PROPERTY(QString seatAisle READ seatAisle)
    Q_PROPERTY(QString seatLevel READ seatLevel)
    Q_PROPERTY(QString seatNumber READ seatNumber)
    Q_PROPERTY(QString seatRow READ seatRow)
    Q_PROPERTY(QString seatSection READ seatSection)

public:
    Seat();
    Seat(const QJsonObject &obj, const Pass *pass);
    Seat(const Seat &other);
    Seat(Seat &&other) noexcept;
    Seat &operator=(const Seat &other);
    Seat &operator=(Seat &&other) noexcept;
    ~Seat();

    QString seatSection() const;
    QString seatRow() const;
    QString seatNumber() const;
    QString seatAisle() const;
    QString seatLevel() const;
    bool hasSeatSection() const;
    bool hasSeatRow() const;
    bool hasSeatNumber() const;
    bool hasSeatAisle() const;
    bool hasSeatLevel() const;
    //! Row and number run together, as airlines print them ("23C").
    Q_INVOKABLE QString asAirplaneSeat() const;

private:
    std::shared_ptr<SeatPrivate> d;
};

}
