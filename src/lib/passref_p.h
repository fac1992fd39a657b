// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include "pass.h"

#include <QPointer>

namespace Ticova {

//! How a Field, Barcode or Seat refers to the Pass that made it, without owning it. A QML
//! delegate can hold a value after its model dropped the pass; the reference turns null when the
//! pass is destroyed, so such a value reads like one made without a pass instead of reading freed
//! memory. While the pass lives, reading it costs one load and compare.
using PassRef = QPointer<const Pass>;

}
