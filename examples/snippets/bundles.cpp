// SPDX-License-Identifier: MIT
// The bundles guide's example: list a .pkpasses bundle and load each pass in it.
#include <Ticova/pass.h>
#include <Ticova/passes.h>

#include <QGuiApplication>
#include <QTextStream>

#include <memory>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QTextStream out(stdout);
    int loaded = 0;

    //! [bundle]
    std::unique_ptr<Ticova::Passes> bundle(Ticova::Passes::fromFile(QString::fromLocal8Bit(argv[1])));
    if (!bundle)
        return 1; // not readable, or not a ZIP archive
    for (const QString &name : bundle->entries()) {
        std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromData(bundle->passData(name)));
        if (!pass)
            continue; // a folder, or an entry that is not a pass: a warning says why
        out << name << ": " << pass->description() << '\n';
        ++loaded;
    }
    //! [bundle]

    return loaded > 0 ? 0 : 1;
}
