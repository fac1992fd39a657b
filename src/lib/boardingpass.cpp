// SPDX-License-Identifier: MIT
#include "boardingpass.h"
#include "pass_p.h"

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

// Finds a boarding pass's transit type by comparing the "transitType" text of the pass object with
// a fixed table that pairs each known string with its enum value.
struct TransitName
{
    QLatin1String text;
    BoardingPass::TransitType type;
};

constexpr TransitName transitNames[] = {
    {"PKTransitTypeAir"_L1,   BoardingPass::Air  },
    {"PKTransitTypeBoat"_L1,  BoardingPass::Boat },
    {"PKTransitTypeBus"_L1,   BoardingPass::Bus  },
    {"PKTransitTypeTrain"_L1, BoardingPass::Train},
};

}

BoardingPass::BoardingPass(QObject *parent)
    : Pass(Pass::BoardingPass, parent)
{
}

BoardingPass::~BoardingPass() = default;

// Anything not named exactly, a missing value included, is a generic journey.
BoardingPass::TransitType BoardingPass::transitType() const
{
    // A value that is not a string, such as a number, turns into empty text here and so matches no
    // entry.
    const QString text = PassPrivate::get(this)->passObject().value("transitType"_L1).toString();
    for (const TransitName &entry : transitNames) {
        if (text == entry.text)
            return entry.type;
    }
    return Generic;
}

}
