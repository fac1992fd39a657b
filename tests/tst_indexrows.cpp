// SPDX-License-Identifier: MIT
// Rows of the wallet's index read through SQLite's own statements and through Qt SQL alike: the
// same values, the same failures.
#include "indexrows_p.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using Ticova::IndexRows;

namespace {

//! The rows of the test's index, read one of the ways the wallet reads them.
std::unique_ptr<IndexRows> rowsReading(const QString &way)
{
    const QSqlDatabase db = QSqlDatabase::database(u"rows"_s);
    if (way == "own connection"_L1)
        return std::make_unique<IndexRows>(QFile::encodeName(db.databaseName()));
    return std::make_unique<IndexRows>(db, way == "through Qt SQL"_L1 ? IndexRows::ThroughQtSql : IndexRows::Fastest);
}

}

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

    // A connection of its own to a file that is not there reads nothing and says why.
    void ownConnectionToNoFile()
    {
        IndexRows rows(QFile::encodeName(m_dir.filePath(u"none.sqlite"_s)));
        QVERIFY(!rows.readsNatively());
        QVERIFY(!rows.exec(u"SELECT 1"_s));
        QVERIFY(rows.lastError().isValid());
        QVERIFY(!rows.next());
    }

    void cleanupTestCase()
    {
        QSqlDatabase::database(u"rows"_s).close();
        QSqlDatabase::removeDatabase(u"rows"_s);
    }

    // Each test of a reading gets its rows read that way, named by the row of its data.
    void init()
    {
        m_rows.reset();
        const QString way = QString::fromLatin1(QTest::currentDataTag());
        if (way.isEmpty())
            return;
        m_rows = rowsReading(way);
        if (way == "natively"_L1 && !m_rows->readsNatively())
            QSKIP(driverHasItsOwnSqlite);
        QCOMPARE(m_rows->readsNatively(), way != "through Qt SQL"_L1);
    }

    void readings_data()
    {
        QTest::addColumn<QString>("way");
        for (const char *way : {"natively", "through Qt SQL", "own connection"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }

    void readsEveryValueAlike_data() { readings_data(); }
    void readsEveryValueAlike()
    {
        IndexRows &rows = *m_rows;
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
        IndexRows &rows = *m_rows;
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
    std::unique_ptr<IndexRows> m_rows;
};

QTEST_GUILESS_MAIN(TestIndexRows)
#include "tst_indexrows.moc"
