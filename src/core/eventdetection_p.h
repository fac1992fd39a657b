// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include "textlink.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace Ticova {

//! What an event found in a text needs besides the text: how dates are written there, the zone
//! its times are in, and what to call it.
struct EventContext
{
    QLocale locale;
    QTimeZone timeZone;
    QString summary;
};

//! Appends to \a found the dates of events in \a text, each with its time and end when written
//! beside it, as links to a calendar entry.
void addCalendarEvents(const QString &text, const EventContext &context, QList<TextLink> &found);

}
