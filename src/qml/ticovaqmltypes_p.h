// SPDX-License-Identifier: MIT
#pragma once

// This header is not part of Ticova's public API and may change at any time.

// QML names of the library's types, declared here so that the library itself needs no QML.

#include <Ticova/barcode.h>
#include <Ticova/boardingpass.h>
#include <Ticova/field.h>
#include <Ticova/pass.h>
#include <Ticova/seat.h>

#include <QtQml/qqml.h>

struct PassForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(Pass)
    QML_UNCREATABLE("")
    QML_FOREIGN(Ticova::Pass)
};

struct BoardingPassForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(BoardingPass)
    QML_UNCREATABLE("")
    QML_FOREIGN(Ticova::BoardingPass)
};

struct FieldForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(field)
    QML_FOREIGN(Ticova::Field)
};

struct BarcodeForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(barcode)
    QML_FOREIGN(Ticova::Barcode)
};

struct SeatForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(seat)
    QML_FOREIGN(Ticova::Seat)
};

// A value type's QML name must start in lower case, yet QML code spells enumeration keys after an
// upper-case name (Barcode.QR). This gadget carries the barcode formats to the upper-case name.
class BarcodeDerived : public Ticova::Barcode
{
    Q_GADGET
};

namespace BarcodeDerivedForeign {
Q_NAMESPACE
QML_NAMED_ELEMENT(Barcode)
QML_FOREIGN_NAMESPACE(BarcodeDerived)
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
// Later Qt versions add this entry through the macro above.
Q_CLASSINFO("QML.ForeignIsNamespace", "true")
#endif
}
