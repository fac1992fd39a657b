// SPDX-License-Identifier: MIT
#include "barcode.h"
#include "pass.h"
#include "passref_p.h"

using namespace Qt::Literals::StringLiterals;

namespace Ticova {

class BarcodePrivate
{
public:
    PassRef pass;
    QJsonObject obj;
};

namespace {

struct FormatName
{
    QLatin1String text;
    Barcode::Format format;
};

constexpr FormatName formatNames[] = {
    {"PKBarcodeFormatQR"_L1,      Barcode::QR     },
    {"PKBarcodeFormatPDF417"_L1,  Barcode::PDF417 },
    {"PKBarcodeFormatAztec"_L1,   Barcode::Aztec  },
    {"PKBarcodeFormatCode128"_L1, Barcode::Code128},
    {"PKBarcodeFormatCode39"_L1,  Barcode::Code39 },
    {"PKBarcodeFormatCodabar"_L1, Barcode::Codabar},
    {"PKBarcodeFormatEAN13"_L1,   Barcode::EAN13  },
    {"PKBarcodeFormatI2of5"_L1,   Barcode::I2of5  },
};

}

Barcode::Barcode()
    : d(new BarcodePrivate)
{
}

Barcode::Barcode(const QJsonObject &obj, const Pass *pass)
    : d(new BarcodePrivate{pass, obj})
{
}

Barcode::~Barcode() = default;

// Without a Pass, or once it is gone, there is no catalogue to translate through.
QString Barcode::alternativeText() const
{
    const Pass *pass = d->pass;
    if (!pass)
        return {};
    return pass->lookupMessage(d->obj.value("altText"_L1).toString());
}

// Names are matched exactly; no entry is empty, so a missing or non-string value matches none.
Barcode::Format Barcode::format() const
{
    const QString text = d->obj.value("format"_L1).toString();
    for (const FormatName &entry : formatNames) {
        if (text == entry.text)
            return entry.format;
    }
    return Invalid;
}

// The message is what the scanner reads, so it is never translated.
QString Barcode::message() const
{
    return d->obj.value("message"_L1).toString();
}

QString Barcode::messageEncoding() const
{
    return d->obj.value("messageEncoding"_L1).toString();
}

}
