// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

#include "pass.h"
#include "passref_p.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace Ticova {

//! One JSON object of a pass's semantic tags, read through the pass that holds it (for
//! translations); every value type of the semantic tags shares this form of data.
class SemanticObjectPrivate
{
public:
    PassRef pass;
    QJsonObject obj;
};

namespace Semantic {

enum Translation { Translated, Untranslated };

const Pass *passOf(const SemanticObjectPrivate *d);
QJsonValue value(const SemanticObjectPrivate *d, QLatin1String key);
//! A text meant for the user, translated; empty without a pass.
QString text(const SemanticObjectPrivate *d, QLatin1String key);
//! A code, identifier or zone name, never translated.
QString identifier(const SemanticObjectPrivate *d, QLatin1String key);
QDateTime date(const SemanticObjectPrivate *d, QLatin1String key);
bool flag(const SemanticObjectPrivate *d, QLatin1String key);
int integer(const SemanticObjectPrivate *d, QLatin1String key);
double number(const SemanticObjectPrivate *d, QLatin1String key);
QStringList texts(const SemanticObjectPrivate *d, QLatin1String key, Translation translation);
QJsonObject object(const SemanticObjectPrivate *d, QLatin1String key);

//! One \a T for each object of the array under \a key; other elements are left out.
template <typename T> QList<T> objects(const SemanticObjectPrivate *d, QLatin1String key)
{
    QList<T> result;
    const QJsonArray array = value(d, key).toArray();
    for (const QJsonValue element : array) {
        if (element.isObject())
            result.append(T(element.toObject(), passOf(d)));
    }
    return result;
}

}

}
