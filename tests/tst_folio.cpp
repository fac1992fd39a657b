// SPDX-License-Identifier: MIT
#include "folio_p.h"
#include "testzip.h"

#include <QBuffer>
#include <QTest>

class TestFolio : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void smoke() { }
};

QTEST_GUILESS_MAIN(TestFolio)
#include "tst_folio.moc"
