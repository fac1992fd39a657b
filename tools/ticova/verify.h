// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace Ticova {
class Pass;
}

//! The verification status of \a pass without trust anchors, in a few words for `ticova show`.
QString verificationLine(const Ticova::Pass &pass);
