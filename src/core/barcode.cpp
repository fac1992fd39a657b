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

/*!
    \class Ticova::Barcode
    \brief What a barcode of a pass encodes: its format(), message() and alternativeText().

    Pass::barcodes() returns them. Ticova describes barcodes and does not draw them; hand message()
    to a barcode generator of the format(), encoded in messageEncoding().

    \snippet snippets/gettingstarted.cpp barcode

    \valuelifetime

    <b>Properties</b> (read-only, constant):

    | Property | Type | Accessor |
    |---|---|---|
    | `alternativeText` | QString | alternativeText() |
    | `format` | Format | format() |
    | `message` | QString | message() |
    | `messageEncoding` | QString | messageEncoding() |

    In QML the type is called `barcode` and its formats are `Barcode.QR` and so on.
*/

/*!
    \enum Barcode::Format
    \brief The symbology of a barcode, from its `"format"` text.

    Texts are compared exactly; any other text, another letter case or a missing format gives
    Invalid.
*/
/*! \var Barcode::Invalid
    No format, or one Ticova does not know. */
/*! \var Barcode::QR
    `"PKBarcodeFormatQR"`: a QR code. */
/*! \var Barcode::PDF417
    `"PKBarcodeFormatPDF417"`: a PDF417 symbol. */
/*! \var Barcode::Aztec
    `"PKBarcodeFormatAztec"`: an Aztec code. */
/*! \var Barcode::Code128
    `"PKBarcodeFormatCode128"`: a Code 128 linear barcode. */
/*! \var Barcode::Code39
    `"PKBarcodeFormatCode39"`: a Code 39 linear barcode. */
/*! \var Barcode::Codabar
    `"PKBarcodeFormatCodabar"`: a Codabar linear barcode. */
/*! \var Barcode::EAN13
    `"PKBarcodeFormatEAN13"`: an EAN-13 linear barcode. */
/*! \var Barcode::I2of5
    `"PKBarcodeFormatI2of5"`: an Interleaved 2 of 5 linear barcode. */

/*!
    Creates an empty barcode without a Pass: format() is Invalid and all texts are empty.
*/
Barcode::Barcode()
    : d(new BarcodePrivate)
{
}

/*!
    Creates a barcode over a copy of the barcode dictionary \a obj that translates its alternative
    text through \a pass (see \ref value-lifetime). Pass::barcodes() creates
    barcodes this way.
*/
Barcode::Barcode(const QJsonObject &obj, const Pass *pass)
    : d(new BarcodePrivate{pass, obj})
{
}

/*!
    Destroys the barcode.
*/
Barcode::~Barcode() = default;

/*!
    Returns the text to show near the barcode (`"altText"`), translated; empty when missing, for a
    barcode without a Pass, and once its Pass has been destroyed.
*/
// Without a Pass, or once it is gone, there is no catalogue to translate through.
QString Barcode::alternativeText() const
{
    const Pass *pass = d->pass;
    if (!pass)
        return {};
    return pass->lookupMessage(d->obj.value("altText"_L1).toString());
}

/*!
    Returns the symbology of the barcode, or Invalid when its `"format"` is missing or unknown.
*/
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

/*!
    Returns the content to encode in the barcode (`"message"`), never translated; empty when
    missing.
*/
// The message is what the scanner reads, so it is never translated.
QString Barcode::message() const
{
    return d->obj.value("message"_L1).toString();
}

/*!
    Returns the name of the text encoding in which message() is to be encoded (`"messageEncoding"`,
    usually `"iso-8859-1"`), as the pass gives it; empty when missing.
*/
QString Barcode::messageEncoding() const
{
    return d->obj.value("messageEncoding"_L1).toString();
}

}
