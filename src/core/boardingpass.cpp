// SPDX-License-Identifier: MIT
#include "boardingpass.h"
#include "pass_p.h"

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

namespace {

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

/*!
    \class Ticova::BoardingPass
    \brief A pass for a journey: a flight, a train, a ferry or a bus ride.

    Pass::fromFile() and Pass::fromData() return a BoardingPass for every package whose
    `pass.json` has the key `"boardingPass"`; test with qobject_cast(). To the properties of Pass it
    adds one, read-only and constant:

    | Property | Type | Accessor |
    |---|---|---|
    | `transitType` | TransitType | transitType() |

    \snippet snippets/gettingstarted.cpp boarding

    \threadsafety
*/

/*!
    \enum BoardingPass::TransitType
    \brief The mode of transport, from the `"transitType"` of the `"boardingPass"` object.
*/
/*! \var BoardingPass::Air
    `"PKTransitTypeAir"`: a flight. */
/*! \var BoardingPass::Boat
    `"PKTransitTypeBoat"`: a ferry or boat. */
/*! \var BoardingPass::Bus
    `"PKTransitTypeBus"`: a bus ride. */
/*! \var BoardingPass::Train
    `"PKTransitTypeTrain"`: a train ride. */
/*! \var BoardingPass::Generic
    Any other journey: every other text, another letter case, or no transit type at all. */

/*!
    Creates an empty boarding pass with the QObject parent \a parent: type() is Pass::BoardingPass,
    transitType() is Generic and every other accessor gives its default. Loading creates boarding
    passes; the constructor serves the meta-type system.
*/
BoardingPass::BoardingPass(QObject *parent)
    : Pass(Pass::BoardingPass, parent)
{
}

/*!
    Destroys the boarding pass.
*/
BoardingPass::~BoardingPass() = default;

/*!
    Returns the mode of transport of the journey; Generic when the pass names none, or one that is
    not exactly one of the four known identifiers.
*/
// Anything not named exactly, a missing value included, is a generic journey.
BoardingPass::TransitType BoardingPass::transitType() const
{
    const QString text = PassPrivate::get(this)->passObject().value("transitType"_L1).toString();
    for (const TransitName &entry : transitNames) {
        if (text == entry.text)
            return entry.type;
    }
    return Generic;
}

}
