// SPDX-License-Identifier: MIT
#include "describe.h"
#include "semantics.h"
#include "verify.h"

#include <Ticova/boardingpass.h>
#include <Ticova/fieldformatter.h>
#include <Ticova/pass.h>
#include <Ticova/passloader.h>

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QLocale>
#include <QMetaEnum>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The words of this command, translated in the context "describe".
struct Words
{
    Q_DECLARE_TR_FUNCTIONS(describe)
};

}

namespace {

// Indexed by Pass::Type: the pass.json keys for JSON, and words for people.
constexpr const char *styleKeys[] = {"boardingPass", "coupon", "eventTicket", "generic", "storeCard"};
// QT_TRANSLATE_NOOP only marks the words for the translators; passStyle() translates them when
// they are shown, so the context here must stay the one that Words uses. The order has to match
// styleKeys.
constexpr const char *styleWords[] = {
    QT_TRANSLATE_NOOP("describe", "boarding pass"), QT_TRANSLATE_NOOP("describe", "coupon"),
    QT_TRANSLATE_NOOP("describe", "event ticket"),  QT_TRANSLATE_NOOP("describe", "generic pass"),
    QT_TRANSLATE_NOOP("describe", "store card"),
};
// Indexed by BoardingPass::TransitType.
constexpr const char *transitKeys[] = {"air", "boat", "bus", "train", "generic"};

// Both the JSON and the text probe a pass for these names alone, so an image under another name is
// not reported. The text lists images in this order.
constexpr const char *imageBaseNames[]
    = {"icon", "logo", "primaryLogo", "secondaryLogo", "strip", "background", "artwork", "footer", "thumbnail"};
// Packages rarely go beyond 3x, and a display asks for no more.
constexpr unsigned int highestProbedDensity = 3;

// Null stands for empty text as well as for missing text; a reader of the JSON cannot tell the two
// apart.
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// ISO 8601 whatever the language, for programs to read; dateText() is the counterpart for people.
QJsonValue dateOrNull(const QDateTime &dateTime)
{
    return dateTime.isValid() ? QJsonValue(dateTime.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

// NaN marks a number that was not given, and JSON has no way to write NaN.
QJsonValue numberOrNull(double number)
{
    return std::isnan(number) ? QJsonValue(QJsonValue::Null) : QJsonValue(number);
}

// Opaque colours give "#rrggbb". Others put the alpha first, as "#aarrggbb": red with an alpha of
// 128 is "#80ff0000".
QString colorName(const QColor &color)
{
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// Null both when the pass sets no colour and when the colour it sets is not valid.
QJsonValue colorOrNull(bool has, const QColor &color)
{
    return has && color.isValid() ? QJsonValue(colorName(color)) : QJsonValue(QJsonValue::Null);
}

// An invalid date gives an empty string, which makes addLine() leave out the whole line. The time
// is shown in the date's own time zone, so the abbreviation is needed to read it correctly.
QString dateText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    const QLocale locale;
    return locale.toString(dateTime.date(), QLocale::LongFormat) + u", "_s
        + locale.toString(dateTime.time(), QLocale::ShortFormat) + u' ' + dateTime.timeZoneAbbreviation();
}

// Words for the JSON, hence not translated. Whatever is neither centred nor right-aligned counts
// as "left".
QString alignmentName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return u"center"_s;
    return alignment & Qt::AlignRight ? u"right"_s : u"left"_s;
}

// Keeps the type of the value, so a number stays a number in the JSON. A variant of another type,
// an empty one included, becomes null.
QJsonValue fieldValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODate);
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    default:
        return QJsonValue::Null;
    }
}

// Gives the value three times: "value" typed for programs, "displayValue" as the field itself
// renders it, and "formattedValue" from the formatter that the text output uses too.
QJsonArray fieldsDocument(const QList<Ticova::Field> &fields, bool withRow)
{
    QJsonArray array;
    const Ticova::FieldFormatter formatter;
    for (const Ticova::Field &field : fields) {
        QJsonObject object{
            {u"key"_s,            field.key()                         },
            {u"label"_s,          textOrNull(field.label())           },
            {u"value"_s,          fieldValue(field.value())           },
            {u"displayValue"_s,   field.valueDisplayString()          },
            {u"formattedValue"_s, formatter.format(field)             },
            {u"changeMessage"_s, textOrNull(field.changeMessage())   },
            {u"currencyCode"_s,  textOrNull(field.currencyCode())    },
            {u"textAlignment"_s, alignmentName(field.textAlignment())},
        };
        // Only passDocument() asks for the row, and only for the auxiliary fields, the one group
        // that passText() prints row by row.
        if (withRow)
            object.insert(u"row"_s, field.row());
        array.append(object);
    }
    return array;
}

// Uses the enumerator's name in the source, so renaming one changes the JSON. A value that the
// enum does not know gives an empty string.
QString barcodeFormatName(Ticova::Barcode::Format format)
{
    return QLatin1String(QMetaEnum::fromType<Ticova::Barcode::Format>().valueToKey(format));
}

// The density the pass serves for each request from 1x up: a density is listed when a request
// for it gets an image of exactly that density.
QList<QImage> imageVariants(const Ticova::Pass &pass, const QString &name)
{
    QList<QImage> variants;
    // An empty result can also mean that the pass has the image but no request gave a match;
    // passText() asks hasImage() again to tell the two cases apart.
    if (!pass.hasImage(name))
        return variants;
    for (unsigned int density = 1; density <= highestProbedDensity; ++density) {
        const QImage image = pass.image(name, density);
        // Compares the density received with the one requested, so one image is not listed several
        // times. If a request for 1x is answered with a 2x image, 2 differs from 1 and it is
        // passed over; the request for 2x then lists it.
        if (!image.isNull() && qRound(image.devicePixelRatio()) == int(density))
            variants.append(image);
    }
    return variants;
}

// Indents the lines after the first one only, as the first follows a label that is already on the
// line.
QString indented(const QString &text, qsizetype indent)
{
    QString result = text;
    return result.replace(u'\n', u'\n' + QString(indent, u' '));
}

// Two spaces and a label padded to 16 put the value in column 18, which is also the indent of its
// further lines; change these numbers together. "Expires:" has 8 characters and gets 8 spaces. A
// longer label is not cut but pushes the value to the right. An empty value adds no line.
void addLine(QString &out, const QString &label, const QString &value)
{
    if (!value.isEmpty())
        out += u"  "_s + QString(label + u':').leftJustified(16) + indented(value, 18) + u'\n';
}

// Adds nothing for an empty list, not even the heading, so callers need no test of their own. The
// newline in front separates the section from what is already in the text.
void addFields(QString &out, const QString &heading, const QList<Ticova::Field> &fields)
{
    if (fields.isEmpty())
        return;
    out += u'\n' + heading + u'\n';
    const Ticova::FieldFormatter formatter;
    for (const Ticova::Field &field : fields) {
        const QString label = field.label().isEmpty() ? QString() : field.label() + u": "_s;
        // Aligns further lines of a value under its first: the label "Gate" becomes "Gate: " with
        // 6 characters, so they are indented by 2 + 6 = 8. Without a label the indent is 2.
        out += u"  "_s + label + indented(formatter.format(field), 2 + label.size()) + u'\n';
    }
}

}

QStringList imageNames()
{
    QStringList names;
    for (const char *name : imageBaseNames)
        names.append(QLatin1String(name));
    return names;
}

// Indexes the tables directly by type, so a new pass type or transit type needs its entry in them
// first, at the matching position. A boarding pass by air reads "boarding pass (air)"; the word in
// brackets is not translated.
QString passStyle(const Ticova::Pass &pass)
{
    QString style = Words::tr(styleWords[pass.type()]);
    if (const auto *boardingPass = qobject_cast<const Ticova::BoardingPass *>(&pass))
        style += u" ("_s + QLatin1String(transitKeys[boardingPass->transitType()]) + u')';
    return style;
}

QString passSummary(const Ticova::Pass &pass)
{
    QStringList parts{passStyle(pass)};
    // Skips empty parts, so that no doubled commas appear: without a description, a coupon of
    // "Shop" with the serial number 42 gives "coupon, Shop, 42".
    for (const QString &part : {pass.organizationName(), pass.description(), pass.serialNumber()}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(u", "_s);
}

// Keeps its own keys in place even when the pass lacks the value, with null or an empty array
// instead, so a reader need not test for them. The exception is "images", which names only those
// that were found.
QJsonObject passDocument(const Ticova::Pass &pass)
{
    // Stays null for passes other than boarding passes, where the cast gives no object.
    QJsonValue transitType = QJsonValue::Null;
    if (const auto *boardingPass = qobject_cast<const Ticova::BoardingPass *>(&pass))
        transitType = QLatin1String(transitKeys[boardingPass->transitType()]);

    QJsonArray barcodes;
    for (const Ticova::Barcode &barcode : pass.barcodes()) {
        barcodes.append(QJsonObject{
            {u"format"_s,          barcodeFormatName(barcode.format())  },
            {u"message"_s,         barcode.message()                    },
            {u"messageEncoding"_s, textOrNull(barcode.messageEncoding())},
            {u"alternativeText"_s, textOrNull(barcode.alternativeText())},
        });
    }
    QJsonArray locations;
    for (const Ticova::Location &location : pass.locations()) {
        locations.append(QJsonObject{
            {u"latitude"_s,     numberOrNull(location.latitude())  },
            {u"longitude"_s,    numberOrNull(location.longitude()) },
            {u"altitude"_s,     numberOrNull(location.altitude())  },
            {u"relevantText"_s, textOrNull(location.relevantText())},
        });
    }
    // Asks the has… methods rather than testing for empty text, so a seat part that is present but
    // empty stays an empty string and only an absent one becomes null.
    QJsonArray seats;
    for (const Ticova::Seat &seat : pass.seats()) {
        seats.append(QJsonObject{
            {u"section"_s, seat.hasSeatSection() ? QJsonValue(seat.seatSection()) : QJsonValue()},
            {u"row"_s,     seat.hasSeatRow() ? QJsonValue(seat.seatRow()) : QJsonValue()        },
            {u"number"_s,  seat.hasSeatNumber() ? QJsonValue(seat.seatNumber()) : QJsonValue()  },
            {u"aisle"_s,   seat.hasSeatAisle() ? QJsonValue(seat.seatAisle()) : QJsonValue()    },
            {u"level"_s,   seat.hasSeatLevel() ? QJsonValue(seat.seatLevel()) : QJsonValue()    },
        });
    }
    QJsonObject images;
    for (const QString &name : imageNames()) {
        QJsonArray variants;
        for (const QImage &image : imageVariants(pass, name)) {
            variants.append(QJsonObject{
                {u"density"_s, qRound(image.devicePixelRatio())},
                {u"width"_s,   image.width()                   },
                {u"height"_s,  image.height()                  },
            });
        }
        // An image without a usable density gets no key here, whereas the text output says that it
        // cannot be decoded.
        if (!variants.isEmpty())
            images.insert(name, variants);
    }

    // The style comes from styleKeys and not from passStyle(), so it does not change with the
    // language.
    QJsonObject document{
        {u"style"_s,              QLatin1String(styleKeys[pass.type()])},
        {u"transitType"_s,        transitType                          },
        {u"description"_s,        textOrNull(pass.description())       },
        {u"organizationName"_s,   textOrNull(pass.organizationName())  },
        {u"passTypeIdentifier"_s, textOrNull(pass.passTypeIdentifier())},
        {u"serialNumber"_s,       textOrNull(pass.serialNumber())      },
        {u"groupingIdentifier"_s, textOrNull(pass.groupingIdentifier())},
        {u"logoText"_s,           textOrNull(pass.logoText())          },
        {u"relevantDate"_s,       dateOrNull(pass.relevantDate())      },
        {u"expirationDate"_s,     dateOrNull(pass.expirationDate())    },
        {u"voided"_s,             pass.isVoided()                      },
        {u"colors"_s,
         QJsonObject{
             {u"background"_s, colorOrNull(pass.hasBackgroundColor(), pass.backgroundColor())},
             {u"foreground"_s, colorOrNull(pass.hasForegroundColor(), pass.foregroundColor())},
             {u"label"_s, colorOrNull(pass.hasLabelColor(), pass.labelColor())},
         }                                                             },
        {u"localization"_s,
         QJsonObject{
             {u"chosen"_s, textOrNull(Ticova::PassLoader::localization(pass))},
             {u"available"_s, QJsonArray::fromStringList(Ticova::PassLoader::localizations(pass))},
         }                                                             },
        {u"fields"_s,
         QJsonObject{
             {u"header"_s, fieldsDocument(pass.headerFields(), false)},
             {u"primary"_s, fieldsDocument(pass.primaryFields(), false)},
             {u"secondary"_s, fieldsDocument(pass.secondaryFields(), false)},
             {u"auxiliary"_s, fieldsDocument(pass.auxiliaryFields(), true)},
             {u"back"_s, fieldsDocument(pass.backFields(), false)},
         }                                                             },
        {u"barcodes"_s,           barcodes                             },
        {u"locations"_s,          locations                            },
        {u"seats"_s,              seats                                },
        {u"images"_s,             images                               },
    };
    // Inserted last, at the top level of the document: a member with the same key as one above
    // would replace it.
    const QJsonObject semantics = semanticsMembers(pass);
    for (auto it = semantics.begin(); it != semantics.end(); ++it)
        document.insert(it.key(), it.value());
    return document;
}

// Builds the report from top to bottom in the user's language. Lines and sections without content
// are left out, which the helpers do for single lines and field groups, and the tests below for
// the rest.
QString passText(const Ticova::Pass &pass)
{
    // Without an organization name the first line is the style alone, with no stray comma.
    QString out
        = pass.organizationName().isEmpty() ? passStyle(pass) : pass.organizationName() + u", "_s + passStyle(pass);
    out += u'\n';
    addLine(out, Words::tr("Description"), pass.description());
    addLine(out, Words::tr("Serial number"), pass.serialNumber());
    addLine(out, Words::tr("Pass type"), pass.passTypeIdentifier());
    addLine(out, Words::tr("Logo text"), pass.logoText());
    addLine(out, Words::tr("Relevant"), dateText(pass.relevantDate()));
    addLine(out, Words::tr("Expires"), dateText(pass.expirationDate()));
    addLine(out, Words::tr("Voided"), pass.isVoided() ? Words::tr("yes") : Words::tr("no"));
    QStringList colors;
    if (pass.hasBackgroundColor())
        colors.append(Words::tr("background %1").arg(colorName(pass.backgroundColor())));
    if (pass.hasForegroundColor())
        colors.append(Words::tr("foreground %1").arg(colorName(pass.foregroundColor())));
    if (pass.hasLabelColor())
        colors.append(Words::tr("label %1").arg(colorName(pass.labelColor())));
    // With no colour set the joined text is empty, and addLine() drops the line.
    addLine(out, Words::tr("Colours"), colors.join(u", "_s));
    const QStringList available = Ticova::PassLoader::localizations(pass);
    const QString chosen = Ticova::PassLoader::localization(pass);
    // Tells two cases apart: "none" when the pass has no localizations, and "none (of de, fr)"
    // when it has some but none was chosen. Both values go into one arg() call, so a "%" in the
    // first is not taken for a placeholder.
    addLine(out, Words::tr("Localization"),
            available.isEmpty()
                ? Words::tr("none")
                : Words::tr("%1 (of %2)").arg(chosen.isEmpty() ? Words::tr("none") : chosen, available.join(u", "_s)));
    addLine(out, Words::tr("Verification"), verificationLine(pass));

    addFields(out, Words::tr("Header fields"), pass.headerFields());
    addFields(out, Words::tr("Primary fields"), pass.primaryFields());
    addFields(out, Words::tr("Secondary fields"), pass.secondaryFields());
    const int rows = pass.auxiliaryFieldsRowCount();
    // Rows count from 0 in the library and from 1 for people. The number is shown only when there
    // are several rows; a row without fields prints nothing.
    for (int row = 0; row < rows; ++row) {
        addFields(out, rows > 1 ? Words::tr("Auxiliary fields, row %1").arg(row + 1) : Words::tr("Auxiliary fields"),
                  pass.auxiliaryFieldsInRow(row));
    }
    addFields(out, Words::tr("Back fields"), pass.backFields());
    out += semanticsText(pass);

    const QList<Ticova::Barcode> barcodes = pass.barcodes();
    if (!barcodes.isEmpty()) {
        out += u'\n' + Words::tr("Barcodes") + u'\n';
        for (const Ticova::Barcode &barcode : barcodes) {
            out += u"  "_s + barcodeFormatName(barcode.format()) + u": "_s + barcode.message();
            if (!barcode.alternativeText().isEmpty())
                out += u' ' + Words::tr("(shown as \"%1\")").arg(barcode.alternativeText());
            out += u'\n';
        }
    }
    const QList<Ticova::Location> locations = pass.locations();
    if (!locations.isEmpty()) {
        out += u'\n' + Words::tr("Locations") + u'\n';
        const QLocale locale;
        for (const Ticova::Location &location : locations) {
            // Four decimals are about 11 metres of latitude. The locale decides on the decimal
            // sign, so the numbers may contain commas themselves.
            out += u"  "_s + locale.toString(location.latitude(), 'f', 4) + u", "_s
                + locale.toString(location.longitude(), 'f', 4);
            // An altitude that was not given is NaN and is left out, while a true 0 is printed as
            // "0 m".
            if (!std::isnan(location.altitude()))
                out += u", "_s + locale.toString(location.altitude()) + u" m"_s;
            if (!location.relevantText().isEmpty())
                out += u": "_s + location.relevantText();
            out += u'\n';
        }
    }
    const QList<Ticova::Seat> seats = pass.seats();
    if (!seats.isEmpty()) {
        out += u'\n' + Words::tr("Seats") + u'\n';
        for (const Ticova::Seat &seat : seats) {
            QStringList parts;
            if (seat.hasSeatSection())
                parts.append(Words::tr("section %1").arg(seat.seatSection()));
            if (seat.hasSeatRow())
                parts.append(Words::tr("row %1").arg(seat.seatRow()));
            if (seat.hasSeatNumber())
                parts.append(Words::tr("seat %1").arg(seat.seatNumber()));
            if (seat.hasSeatAisle())
                parts.append(Words::tr("aisle %1").arg(seat.seatAisle()));
            if (seat.hasSeatLevel())
                parts.append(Words::tr("level %1").arg(seat.seatLevel()));
            out += u"  "_s + parts.join(u", "_s) + u'\n';
        }
    }
    // Collected apart from the report, so that the heading is added only if at least one image has
    // a line.
    QString images;
    for (const QString &name : imageNames()) {
        const QList<QImage> variants = imageVariants(pass, name);
        if (variants.isEmpty()) {
            // Reports an image that the pass has but that gave no variant. A name that the pass
            // lacks is passed over in silence.
            if (pass.hasImage(name))
                images += u"  "_s + QString(name + u':').leftJustified(16) + Words::tr("cannot be decoded") + u'\n';
            continue;
        }
        QStringList densities;
        // Sizes are in pixels, not points: a 2x image of 320 by 100 pixels reads "2x (320×100)".
        for (const QImage &image : variants)
            densities.append(
                u"%1x (%2×%3)"_s.arg(qRound(image.devicePixelRatio())).arg(image.width()).arg(image.height()));
        images += u"  "_s + QString(name + u':').leftJustified(16) + densities.join(u", "_s) + u'\n';
    }
    if (!images.isEmpty())
        out += u'\n' + Words::tr("Images") + u'\n' + images;
    return out;
}

// Opens the local helper to other sources, without the row numbers.
QJsonArray fieldsJson(const QList<Ticova::Field> &fields)
{
    return fieldsDocument(fields, false);
}

// The result begins with an empty line, ready to be appended to a report, and is empty when there
// are no fields.
QString fieldsText(const QString &heading, const QList<Ticova::Field> &fields)
{
    QString out;
    addFields(out, heading, fields);
    return out;
}

// Same form as the dates in passText(), and empty for an invalid date.
QString dateLine(const QDateTime &dateTime)
{
    return dateText(dateTime);
}
