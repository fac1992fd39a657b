// SPDX-License-Identifier: MIT
#include "semanticobject_p.h"

#include <cmath>
#include <limits>

namespace Ticova::Semantic {

// Reads typed values out of one JSON object of a pass. The typed readers fetch through value(),
// which yields Undefined for null data, so Qt's conversions turn a missing or mistyped entry into
// an empty, zero, false or invalid result. Translated texts also need the pass from passOf(); the
// other readers use the stored object alone.
const Pass *passOf(const SemanticObjectPrivate *d)
{
    return d ? d->pass.data() : nullptr;
}

QJsonValue value(const SemanticObjectPrivate *d, QLatin1String key)
{
    return d ? d->obj.value(key) : QJsonValue(QJsonValue::Undefined);
}

QString text(const SemanticObjectPrivate *d, QLatin1String key)
{
    const Pass *pass = passOf(d);
    return pass ? pass->lookupMessage(value(d, key).toString()) : QString();
}

QString identifier(const SemanticObjectPrivate *d, QLatin1String key)
{
    return value(d, key).toString();
}

QDateTime date(const SemanticObjectPrivate *d, QLatin1String key)
{
    return QDateTime::fromString(value(d, key).toString(), Qt::ISODate);
}

bool flag(const SemanticObjectPrivate *d, QLatin1String key)
{
    return value(d, key).toBool(false);
}

// A fractional or out-of-range number is no whole number, and reads as absent.
int integer(const SemanticObjectPrivate *d, QLatin1String key)
{
    const double n = value(d, key).toDouble(0.0);
    // Must precede the cast, since converting an out-of-range double to int is undefined
    // behaviour: 3e9 gives 0 here, as does 3.5.
    if (n != std::trunc(n) || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(n);
}

double number(const SemanticObjectPrivate *d, QLatin1String key)
{
    return value(d, key).toDouble(0.0);
}

QStringList texts(const SemanticObjectPrivate *d, QLatin1String key, Translation translation)
{
    const Pass *pass = passOf(d);
    if (translation == Translated && !pass)
        return {};
    QStringList result;
    const QJsonArray array = value(d, key).toArray();
    for (const QJsonValue element : array) {
        // toString() makes a number an empty string, so without this test ["A", 5] would yield two
        // entries instead of one.
        if (element.isString())
            result.append(translation == Translated ? pass->lookupMessage(element.toString()) : element.toString());
    }
    return result;
}

QJsonObject object(const SemanticObjectPrivate *d, QLatin1String key)
{
    return value(d, key).toObject();
}

}
