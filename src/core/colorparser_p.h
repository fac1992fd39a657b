// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include <QColor>
#include <QStringView>

namespace Ticova {

//! A pass colour: CSS "rgb(…)"/"rgba(…)" notation, else whatever QColor::fromString() reads.
QColor parseColor(QStringView text);

}
