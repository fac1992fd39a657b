// SPDX-License-Identifier: MIT
#include "logging_p.h"

// Defines the shared log category; debug messages stay off unless logging rules enable them.
Q_LOGGING_CATEGORY(lcTicova, "org.lumbra.pkpass", QtInfoMsg)
