// SPDX-License-Identifier: MIT
#include "testzip.h"

#include <Ticova/boardingpass.h>
#include <Ticova/pass.h>

#include <QTest>

using namespace Ticova;

class TestLoading : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void smoke()
    {
        std::unique_ptr<Pass> pass(Pass::fromData(passPackage(R"({"boardingPass": {}})")));
        QVERIFY(pass);
        QCOMPARE(pass->type(), Pass::BoardingPass);
    }
};

QTEST_GUILESS_MAIN(TestLoading)
#include "tst_loading.moc"
