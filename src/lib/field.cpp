// SPDX-License-Identifier: MIT
#include "field.h"
#include "pass.h"

namespace Ticova {

class FieldPrivate
{
public:
    const Pass *pass = nullptr;
    QJsonObject obj;
};

Field::Field()
    : d(std::make_shared<FieldPrivate>())
{
}

Field::Field(const QJsonObject &obj, const Pass *pass)
    : d(std::make_shared<FieldPrivate>(FieldPrivate{pass, obj}))
{
}

Field::~Field() = default;

}

namespace Ticova {

Field::Field(const Field &other) = default;
Field::Field(Field &&other) = default;
Field &Field::operator=(const Field &other) = default;

QString Field::key() const { return {}; }
QString Field::label() const { return {}; }
QVariant Field::value() const { return {}; }
QString Field::valueDisplayString() const { return {}; }
QString Field::currencyCode() const { return {}; }
QString Field::changeMessage() const { return {}; }
Qt::Alignment Field::textAlignment() const { return Qt::AlignLeft; }
int Field::row() const { return 0; }
bool Field::isRichText() const { return false; }

}
