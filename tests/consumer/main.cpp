// SPDX-License-Identifier: MIT
#include <Ticova/passloader.h>

#include <QCoreApplication>

#include <cstdio>
#include <memory>

// Prints the type of the pass file given as sole argument as a number; a wrong argument count
// exits with 2, a failed load with 1.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    Ticova::PassLoader loader;
    const std::unique_ptr<Ticova::Pass> pass = loader.loadFile(QString::fromLocal8Bit(argv[1]));
    if (!pass) {
        std::fprintf(stderr, "%s\n", qPrintable(loader.errorString()));
        return 1;
    }
    std::printf("%d\n", int(pass->type()));
    return 0;
}
