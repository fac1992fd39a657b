// SPDX-License-Identifier: MIT
#include <Ticova/pass.h>

#include <QCoreApplication>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromFile(QString::fromLocal8Bit(argv[1])));
    if (!pass)
        return 1;
    std::printf("%d\n", int(pass->type()));
    return 0;
}
