// SPDX-License-Identifier: MIT
#pragma once

#include "ticova_export.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace Ticova {

class BarcodePrivate;
class Pass;

//! What a barcode of a pass encodes; once its Pass is gone it reads as a barcode without one.
//! Thread safety: an immutable value; copies and const members may be used from any thread.
class TICOVA_EXPORT Barcode
{
    Q_GADGET
    Q_PROPERTY(QString alternativeText READ alternativeText CONSTANT)
    Q_PROPERTY(Format format READ format CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString messageEncoding READ messageEncoding CONSTANT)

public:
    enum Format {
        Invalid,
        QR,
        PDF417,
        Aztec,
        Code128,
        Code39,
        Codabar,
        EAN13,
        I2of5,
    };
    Q_ENUM(Format)

    Barcode();
    Barcode(const QJsonObject &obj, const Pass *pass);
    ~Barcode();

    QString alternativeText() const;
    Format format() const;
    QString message() const;
    //! The name of the text encoding of message(), as the pass gives it.
    QString messageEncoding() const;

private:
    std::shared_ptr<BarcodePrivate> d;
};

}
