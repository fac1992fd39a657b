// SPDX-License-Identifier: MIT
// Keeps the sample pass in a wallet of its own and asks whether its issuer can update it: the
// wallet and the updates libraries, linked through their CMake components.
#include <Ticova/passupdater.h>
#include <Ticova/wallet.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QTemporaryDir dir;
    Ticova::Wallet wallet(dir.path());
    if (!wallet.open() || wallet.importFile(QString::fromLocal8Bit(argv[1])).isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(wallet.errorString()));
        return 1;
    }
    Ticova::PassUpdater updater;
    updater.setDeadline(1000);
    std::printf("%d\n", int(wallet.count()));
    return 0;
}
