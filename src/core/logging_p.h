// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include "ticova_export.h"

#include <QLoggingCategory>

// What Q_DECLARE_LOGGING_CATEGORY declares, exported: the updates and wallet libraries log under
// the same category.
TICOVA_EXPORT const QLoggingCategory &lcTicova();
