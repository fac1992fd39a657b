// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace Ticova {
class Field;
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

//! \a fields as show --json lists them.
QJsonArray fieldsJson(const QList<Ticova::Field> &fields);
//! \a fields as show lists them under \a heading, after an empty line; empty without fields.
QString fieldsText(const QString &heading, const QList<Ticova::Field> &fields);
//! \a dateTime as show prints dates: long date, short time and zone, in the zone it carries.
QString dateLine(const QDateTime &dateTime);
