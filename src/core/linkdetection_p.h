// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include "eventdetection_p.h"
#include "textlink.h"

#include <QList>
#include <QString>

namespace Ticova {

//! The links of the kinds \a types in \a text, in the order they appear, none overlapping another;
//! \a events says how to read and name the calendar events among them.
QList<TextLink> detectLinks(const QString &text, TextLink::Types types, const EventContext &events);

}
