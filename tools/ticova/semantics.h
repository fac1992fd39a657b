// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QString>

namespace Ticova {
class Pass;
}

//! The members that show --json adds for the semantic tags, relevance, additional info fields,
//! upcoming events and further details of \a pass; the README documents them.
QJsonObject semanticsMembers(const Ticova::Pass &pass);
//! The text sections for the same, each after an empty line; empty when the pass has none of it.
QString semanticsText(const Ticova::Pass &pass);
