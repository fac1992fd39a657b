// SPDX-License-Identifier: MIT
#pragma once

// Reads everything a viewer would read of a pass, so that a fuzzer reaches every accessor.

#include <Ticova/boardingpass.h>
#include <Ticova/pass.h>

inline void exerciseFields(const QList<Ticova::Field> &fields)
{
    for (const Ticova::Field &field : fields) {
        field.key();
        field.label();
        field.valueDisplayString();
        field.changeMessage();
        field.textAlignment();
        field.row();
        field.isRichText();
    }
}

inline void exercisePass(const Ticova::Pass &pass)
{
    pass.description();
    pass.organizationName();
    pass.expirationDate();
    pass.relevantDate();
    pass.isVoided();
    pass.logoText();
    pass.preferredStyleSchemes();
    pass.passUpdateUrl();
    pass.backgroundColor();
    pass.foregroundColor();
    pass.labelColor();
    exerciseFields(pass.fields());
    for (int row = -1; row < 3; ++row)
        exerciseFields(pass.auxiliaryFieldsInRow(row));
    pass.auxiliaryFieldsRowCount();
    pass.fieldsVariantMap();
    for (const Ticova::Barcode &barcode : pass.barcodes()) {
        barcode.format();
        barcode.message();
        barcode.alternativeText();
    }
    for (const Ticova::Location &location : pass.locations()) {
        location.latitude();
        location.relevantText();
    }
    pass.maximumDistance();
    for (const Ticova::Seat &seat : pass.seats())
        seat.asAirplaneSeat();
    if (auto *boardingPass = qobject_cast<const Ticova::BoardingPass *>(&pass))
        boardingPass->transitType();
    for (unsigned int ratio : {0u, 1u, 2u, 3u, 4294967295u}) {
        pass.icon(ratio);
        pass.logo(ratio);
        pass.strip(ratio);
    }
    pass.hasThumbnail();
    pass.rawData();
}
