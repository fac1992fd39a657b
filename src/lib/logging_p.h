// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTicova)
