// SPDX-License-Identifier: MIT
#pragma once

#include "pass.h"

namespace Ticova {

//! A pass for a journey: a flight, a train, a ferry or a bus ride.
//! Thread safety: as Pass.
class TICOVA_EXPORT BoardingPass : public Pass
{
    Q_OBJECT
    Q_PROPERTY(TransitType transitType READ transitType CONSTANT)

public:
    enum TransitType {
        Air,
        Boat,
        Bus,
        Train,
        Generic,
    };
    Q_ENUM(TransitType)

    explicit BoardingPass(QObject *parent = nullptr);
    ~BoardingPass() override;

    TransitType transitType() const;
};

}
