// SPDX-License-Identifier: MIT
#pragma once

// Reads everything a viewer would read of a pass, so that a fuzzer reaches every accessor.

#include <Ticova/boardingpass.h>
#include <Ticova/pass.h>

#include <QImage>

// Calls the getters of a parsed pass and throws the results away, so the only outcome that matters
// is whether a call crashes or trips a sanitizer. exercisePass is the entry point: it reads the
// plain properties, hands each list of fields to exerciseFields and passes the images on to
// exerciseImages. That one asks for several densities per image and sends the differing results to
// exerciseScaling. Nothing is kept between passes but the constant list of image names.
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

// Scales an image as displays do, smoothly, down and up: Qt crashed on some formats it decodes.
inline void exerciseScaling(const QImage &image)
{
    const QSize size = image.size();
    // The cap at 256 before doubling keeps enlarged copies to 512 pixels a side: 1000x100 becomes
    // 256x100, then 512x200.
    for (const QSize &to : {QSize(1, 1), QSize(37, 23), size / 2, size.boundedTo(QSize(256, 256)) * 2}) {
        if (to.isEmpty())
            continue;
        const QImage scaled = image.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        Q_UNUSED(scaled)
    }
}

inline void exerciseImages(const Ticova::Pass &pass)
{
    static const QString baseNames[]
        = {QStringLiteral("icon"),          QStringLiteral("logo"),   QStringLiteral("primaryLogo"),
           QStringLiteral("secondaryLogo"), QStringLiteral("strip"),  QStringLiteral("background"),
           QStringLiteral("artwork"),       QStringLiteral("footer"), QStringLiteral("thumbnail")};
    for (const QString &baseName : baseNames) {
        if (!pass.hasImage(baseName))
            continue;
        // A null QImage has cache key 0, so starting from 0 also skips requests that return no
        // image.
        qint64 scaled = 0;
        // Zero and the largest 32-bit value test the density lookup at its extremes.
        for (unsigned int ratio : {0u, 1u, 2u, 3u, 4294967295u}) {
            const QImage image = pass.image(baseName, ratio);
            // Requests answered by an image already scaled share its pixels.
            if (image.cacheKey() != scaled) {
                exerciseScaling(image);
                scaled = image.cacheKey();
            }
        }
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
    // The range ignores auxiliaryFieldsRowCount(), so -1 and rows the pass lacks are requested
    // too.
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
    exerciseImages(pass);
    pass.rawData();
}
