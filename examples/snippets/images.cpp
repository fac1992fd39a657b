// SPDX-License-Identifier: MIT
// The images guide's example: ask for the density of the screen; the image says which it got.
#include <Ticova/pass.h>

#include <QGuiApplication>
#include <QTextStream>

#include <memory>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromFile(QString::fromLocal8Bit(argv[1])));
    if (!pass)
        return 1;
    QTextStream out(stdout);

    //! [density]
    const unsigned int density = unsigned(qMax(1.0, qApp->devicePixelRatio()) + 0.5);
    if (pass->hasLogo()) {
        const QImage logo = pass->logo(density);
        // Drawn at logo.deviceIndependentSize(), whichever file was found.
        out << "logo: " << logo.width() << " pixels at " << logo.devicePixelRatio() << "x\n";
    }
    //! [density]

    //! [fallback]
    const QImage icon = pass->icon(3); // no icon@3x.png in the train pass: icon@2x.png, ratio 2
    out << "icon(3): ratio " << icon.devicePixelRatio() << '\n';
    //! [fallback]

    //! [custom]
    const QImage strip = pass->image(QStringLiteral("strip"), 2); // any base name works
    out << "strip: " << (strip.isNull() ? "none" : "present") << '\n';
    //! [custom]

    return icon.devicePixelRatio() == 2 ? 0 : 1;
}
