// SPDX-License-Identifier: MIT
// Rows of the wallet's index read through SQLite's own statements and through Qt SQL alike: the
// same values, the same failures.
#include "indexrows_p.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Ticova::IndexRows;

Q_DECLARE_METATYPE(IndexRows::Reading)

class TestIndexRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"rows"_s);
        db.setDatabaseName(m_dir.filePath(u"index.sqlite"_s));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(u"CREATE TABLE samples (t TEXT, i INTEGER, r REAL, j TEXT)"_s));
        QVERIFY(query.exec(u"INSERT INTO samples VALUES ('Zürich 東京 🎫', 9007199254740993, 0.5, '[1]'),"
                           " ('', -1, NULL, 'not JSON'), (NULL, NULL, NULL, NULL)"_s));
    }

    void cleanupTestCase()
    {
        QSqlDatabase::database(u"rows"_s).close();
        QSqlDatabase::removeDatabase(u"rows"_s);
    }

    void readings_data()
    {
        QTest::addColumn<IndexRows::Reading>("reading");
        QTest::newRow("natively") << IndexRows::Fastest;
        QTest::newRow("through Qt SQL") << IndexRows::ThroughQtSql;
    }

    void readsEveryValueAlike_data() { readings_data(); }
    void readsEveryValueAlike()
    {
        QFETCH(IndexRows::Reading, reading);
        IndexRows rows(QSqlDatabase::database(u"rows"_s), reading);
        if (reading == IndexRows::Fastest && !rows.readsNatively())
            QSKIP(driverHasItsOwnSqlite);
        QVERIFY(rows.exec(u"SELECT t, i, r FROM samples ORDER BY rowid"_s));

        QVERIFY(rows.next());
        QCOMPARE(rows.text(0), u"Zürich 東京 🎫"_s);
        QCOMPARE(rows.integer(1), Q_INT64_C(9007199254740993));
        QCOMPARE(rows.real(2), 0.5);
        QVERIFY(!rows.isNull(0));

        QVERIFY(rows.next());
        QVERIFY(!rows.isNull(0));
        QVERIFY(rows.text(0).isEmpty());
        QCOMPARE(rows.integer(1), -1);
        QVERIFY(rows.isNull(2));

        QVERIFY(rows.next());
        for (int column = 0; column < 3; ++column)
            QVERIFY(rows.isNull(column));
        QVERIFY(rows.text(0).isNull());
        QCOMPARE(rows.integer(1), 0);

        QVERIFY(!rows.next());
        QVERIFY(!rows.lastError().isValid());

        // Bound text reaches SQLite whole, whatever its script.
        QVERIFY(rows.exec(u"SELECT i FROM samples WHERE t = ? OR t = ?"_s, {u"Zürich 東京 🎫"_s, u"none"_s}));
        QVERIFY(rows.next());
        QCOMPARE(rows.integer(0), Q_INT64_C(9007199254740993));
        QVERIFY(!rows.next());
    }

    // A statement SQLite refuses, and a row that fails in the middle of a read, are errors with
    // SQLite's own code, never the end of the rows.
    void reportsFailures_data() { readings_data(); }
    void reportsFailures()
    {
        QFETCH(IndexRows::Reading, reading);
        IndexRows rows(QSqlDatabase::database(u"rows"_s), reading);
        if (reading == IndexRows::Fastest && !rows.readsNatively())
            QSKIP(driverHasItsOwnSqlite);
        QVERIFY(!rows.exec(u"SELECT nothing FROM samples"_s));
        QCOMPARE(rows.lastError().nativeErrorCode(), u"1"_s);
        QVERIFY(rows.lastError().text().contains(u"nothing"_s));

        QVERIFY(rows.exec(u"SELECT json_extract(j, '$[0]') FROM samples ORDER BY rowid"_s));
        QVERIFY(!rows.lastError().isValid());
        QVERIFY(rows.next());
        QCOMPARE(rows.integer(0), 1);
        QVERIFY(!rows.next());
        QVERIFY(rows.lastError().isValid());
        QCOMPARE(rows.lastError().nativeErrorCode(), u"1"_s);
    }

private:
    static constexpr const char *driverHasItsOwnSqlite
        = "Qt's SQLite driver runs on a SQLite of its own here: rows are read through Qt SQL alone";

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestIndexRows)
#include "tst_indexrows.moc"
