// SPDX-License-Identifier: MIT
// The getting-started guide's example: load a pass and print what a viewer shows.
// Run with the path of a pass package.
//! [includes]
#include <Ticova/boardingpass.h>
#include <Ticova/fieldformatter.h>
#include <Ticova/pass.h>
#include <Ticova/passloader.h>
//! [includes]

#include <QGuiApplication>
#include <QTextStream>

#include <memory>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString fileName = QString::fromLocal8Bit(argv[1]);
    QTextStream out(stdout);

    //! [load]
    Ticova::PassLoader loader;
    std::unique_ptr<Ticova::Pass> pass = loader.loadFile(fileName);
    if (!pass) {
        QTextStream(stderr) << loader.errorString() << '\n'; // "ticket.pkpass" holds no pass.json
        return 1;
    }
    out << pass->organizationName() << ": " << pass->description() << '\n';
    //! [load]

    //! [fields]
    for (const Ticova::Field &field : pass->primaryFields())
        out << field.label() << ' ' << field.valueDisplayString() << '\n';
    for (int row = 0; row < pass->auxiliaryFieldsRowCount(); ++row) {
        for (const Ticova::Field &field : pass->auxiliaryFieldsInRow(row))
            out << field.label() << ' ' << field.valueDisplayString() << "  ";
        out << '\n';
    }
    const Ticova::Field platform = pass->field(QStringLiteral("platform"));
    out << platform.label() << ' ' << platform.valueDisplayString() << '\n';
    //! [fields]

    //! [formatter]
    // As the issuer asked: "€37.50", "25%", "in 3 days", times in the reader's own zone.
    const Ticova::FieldFormatter formatter(QLocale(), QTimeZone::systemTimeZone());
    for (const Ticova::Field &field : pass->backFields()) {
        out << field.label() << ' ' << formatter.format(field) << '\n';
        for (const Ticova::TextLink &link : formatter.links(field))
            out << "  " << link.text() << " -> " << link.url().toString() << '\n';
    }
    //! [formatter]

    //! [barcode]
    const QList<Ticova::Barcode> barcodes = pass->barcodes();
    if (!barcodes.isEmpty() && barcodes.first().format() == Ticova::Barcode::QR)
        out << "QR code: " << barcodes.first().message() << " (" << barcodes.first().alternativeText() << ")\n";
    //! [barcode]

    //! [seat]
    for (const Ticova::Seat &seat : pass->seats()) {
        out << "Seat " << seat.asAirplaneSeat(); // row and number: "12" and "45" give "1245"
        if (seat.hasSeatSection())
            out << " in section " << seat.seatSection();
        out << '\n';
    }
    //! [seat]

    //! [boarding]
    if (auto *boardingPass = qobject_cast<Ticova::BoardingPass *>(pass.get())) {
        if (boardingPass->transitType() == Ticova::BoardingPass::Train)
            out << "A train ride\n";
    }
    //! [boarding]

    //! [logo]
    const QImage logo = pass->logo(2); // logo@2x.png, or the best lower density
    out << "Logo at " << logo.devicePixelRatio() << "x: " << logo.width() << 'x' << logo.height() << " pixels\n";
    //! [logo]

    return barcodes.isEmpty() || logo.isNull() ? 1 : 0;
}
