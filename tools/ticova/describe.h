// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace Ticova {
class Pass;
}

//! The base names of the images a pass may hold, in the order ticova lists them.
QStringList imageNames();

//! Everything ticova shows of \a pass, in the shape that the README documents.
QJsonObject passDocument(const Ticova::Pass &pass);
//! The pass's style in words, with the transit type of a boarding pass: "boarding pass (air)".
QString passStyle(const Ticova::Pass &pass);
//! One line naming \a pass: style, organisation, description and serial number.
QString passSummary(const Ticova::Pass &pass);
//! \a pass as readable text, section by section.
QString passText(const Ticova::Pass &pass);
