// SPDX-License-Identifier: MIT
#include "barcode.h"
#include "pass.h"

namespace Ticova {

class BarcodePrivate
{
public:
    const Pass *pass = nullptr;
    QJsonObject obj;
};

Barcode::Barcode()
    : d(std::make_shared<BarcodePrivate>())
{
}

Barcode::Barcode(const QJsonObject &obj, const Pass *pass)
    : d(std::make_shared<BarcodePrivate>(BarcodePrivate{pass, obj}))
{
}

Barcode::~Barcode() = default;

}

namespace Ticova {

QString Barcode::alternativeText() const { return {}; }
Barcode::Format Barcode::format() const { return Invalid; }
QString Barcode::message() const { return {}; }
QString Barcode::messageEncoding() const { return {}; }

}
