// SPDX-License-Identifier: MIT
#include "boardingpass.h"
#include "pass_p.h"

namespace Ticova {

BoardingPass::BoardingPass(QObject *parent)
    : Pass(Pass::BoardingPass, parent)
{
}

BoardingPass::~BoardingPass() = default;

BoardingPass::TransitType BoardingPass::transitType() const
{
    return Generic;
}

}
