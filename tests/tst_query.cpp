// The statement helper that every repository runs its SQL through.
#include "TestDatabase.h"
#include "uQuery.h"

#include <QTest>

// Tests for TQuery and TRow against a real test database, most of them using two connections to
// see what is actually committed.
class TestQuery : public QObject
{
    Q_OBJECT

private slots:
    void placeholders_data();
    void placeholders();
    void refusesUnsetParameter();
    void refusesUnknownParameter();
    void writeIsVisibleToAnotherConnectionAtOnce();
    void writeWithReturningAnswersOneRow();
    void repeatedReadSeesNewRows();
    void readsAreIndependent();
    void databaseErrorCarriesTheProcedureMessage();
    void failedStatementLeavesNoTransactionOpen();
    void statementsRepeatedInATransaction();
    void rowReadsByNameInAnyCase();
    void rowRefusesMissingColumnAndBadValue();
    void noConnection();
};

void TestQuery::placeholders_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("named placeholders in order")
        << "SELECT * FROM draws WHERE lottery_id = :lottery_id AND draw_date BETWEEN :period_from "
           "AND :period_to"
        << QStringList{"lottery_id", "period_from", "period_to"};
    QTest::newRow("a name used twice counts once")
        << "SELECT :a, :b, :a FROM rdb$database" << QStringList{"a", "b"};
    QTest::newRow("colons inside quotes are text")
        << "SELECT ':no', \"x:y\" FROM t WHERE a = :yes" << QStringList{"yes"};
    QTest::newRow("colons inside comments are text")
        << "SELECT 1 -- :no\nFROM t /* :neither */ WHERE a = :yes" << QStringList{"yes"};
    QTest::newRow("a time literal has no placeholder")
        << "SELECT TIME '10:30' FROM rdb$database" << QStringList{};
}

void TestQuery::placeholders()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QCOMPARE(TQuery::Placeholders(sql), names);
}

void TestQuery::refusesUnsetParameter()
{
    TTestDatabase db;
    TQuery q(db.ConnectionName());
    q.SetSQL("EXECUTE PROCEDURE update_default_language (:language_id)");
    // A placeholder left without a value makes Execute throw before the procedure runs, so English
    // stays the default.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Execute());
    // The default language is untouched.
    q.SetSQL("SELECT iso_code FROM languages WHERE is_default = TRUE");
    q.Open();
    QCOMPARE(q.Rows().size(), 1);
    QCOMPARE(q.Rows().at(0).Text("iso_code"), QStringLiteral("en"));
}

void TestQuery::refusesUnknownParameter()
{
    TTestDatabase db;
    TQuery q(db.ConnectionName());
    q.SetSQL("SELECT id FROM languages WHERE is_active = :is_active");
    // A name the SQL does not contain is refused. The real name is accepted with or without the
    // leading colon, and then all three active languages are read.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.SetParam("active", true));
    q.SetParam(":is_active", true); // with or without the colon
    q.Open();
    QCOMPARE(q.Rows().size(), 3);
}

void TestQuery::writeIsVisibleToAnotherConnectionAtOnce()
{
    TTestDatabase db;
    // The reader uses a second connection, so it sees only what the writer's statement has
    // committed.
    const QString other = db.OpenAnotherConnection();
    TQuery reader(other);
    reader.SetSQL("SELECT COUNT(*) AS n FROM draws");
    reader.Open();
    QCOMPARE(reader.Rows().at(0).Int("n"), 0);

    TQuery writer(db.ConnectionName());
    writer.SetSQL(
        "EXECUTE PROCEDURE add_draw(:lottery_id, :draw_date, :main_numbers, :extra_numbers)");
    writer.SetParam("lottery_id", 1);
    writer.SetParam("draw_date", QDate(2024, 6, 1));
    writer.SetParam("main_numbers", "1,2,3,4,5,6");
    writer.SetParam("extra_numbers", "7");
    // Open rather than Execute, because the procedure returns a row.
    writer.Open();
    QCOMPARE(writer.Rows().size(), 1);

    reader.Open();
    // The draw is visible to the other connection right after Open, with no explicit commit.
    // draw_numbers then holds 7 rows: six main numbers and one extra.
    QCOMPARE(reader.Rows().at(0).Int("n"), 1);
    reader.SetSQL("SELECT COUNT(*) AS n FROM draw_numbers");
    reader.Open();
    QCOMPARE(reader.Rows().at(0).Int("n"), 7);
}

void TestQuery::writeWithReturningAnswersOneRow()
{
    TTestDatabase db;
    TQuery q(db.ConnectionName());
    q.SetSQL("INSERT INTO draws (lottery_id, draw_date, main_numbers) VALUES (1, :d, '1,2,3') "
             "RETURNING id");
    q.SetParam("d", QDate(2024, 6, 1));
    q.Open();
    QCOMPARE(q.Rows().size(), 1);
    const int id = q.Rows().at(0).Int("id");
    q.SetSQL("UPDATE draws SET main_numbers = '4,5,6' WHERE id = :id RETURNING main_numbers");
    q.SetParam("id", id);
    q.Open();
    QCOMPARE(q.Rows().size(), 1);
    QCOMPARE(q.Rows().at(0).Text("main_numbers"), QStringLiteral("4,5,6"));
}

void TestQuery::repeatedReadSeesNewRows()
{
    TTestDatabase db;
    TQuery reader(db.ConnectionName());
    reader.SetSQL("SELECT iso_code FROM languages WHERE is_default = TRUE");
    reader.Open();
    QCOMPARE(reader.Rows().at(0).Text("iso_code"), QStringLiteral("en"));

    TQuery writer(db.OpenAnotherConnection());
    writer.SetSQL("EXECUTE PROCEDURE update_default_language (:language_id)");
    writer.SetParam("language_id", 2);
    writer.Execute();

    // Opening the same statement again must show the change made by the other connection, not the
    // earlier result.
    reader.Open(); // the same statement again, on the first connection
    QCOMPARE(reader.Rows().at(0).Text("iso_code"), QStringLiteral("de"));
}

void TestQuery::readsAreIndependent()
{
    TTestDatabase db;
    TQuery q(db.ConnectionName());
    q.SetSQL("SELECT iso_code FROM countries ORDER BY iso_code");
    q.Open();
    // The copied rows stay as they were after the query is reopened on other SQL: still 5
    // countries, with "DE" first.
    const QList<TRow> countries = q.Rows();
    q.SetSQL("SELECT lottery_name FROM lotteries ORDER BY lottery_name");
    q.Open();
    QCOMPARE(countries.size(), 5);
    QCOMPARE(countries.at(0).Text("iso_code"), QStringLiteral("DE"));
    QCOMPARE(q.Rows().size(), 9);
}

void TestQuery::databaseErrorCarriesTheProcedureMessage()
{
    TTestDatabase db;
    TQuery q(db.ConnectionName());
    q.SetSQL("EXECUTE PROCEDURE update_draw (:draw_id, :draw_date, :main_numbers, :extra_numbers)");
    q.SetParam("draw_id", 4711);
    q.SetParam("draw_date", QDate(2024, 1, 1));
    q.SetParam("main_numbers", "1");
    q.SetParam("extra_numbers", "");
    try {
        q.Execute();
        QFAIL("updating a missing draw succeeded");
    } catch (const EDatabaseError& e) {
        // The procedure's own message is passed on unchanged. An engine error instead keeps the
        // driver's text, which names the table in capitals.
        QCOMPARE(e.Message(), QStringLiteral("There is no draw with the id 4711."));
    }
    // An engine error keeps the driver's text.
    q.SetSQL("SELECT nothing FROM no_such_table");
    try {
        q.Open();
        QFAIL("a missing table was read");
    } catch (const EDatabaseError& e) {
        QVERIFY2(e.Message().contains("NO_SUCH_TABLE"), qPrintable(e.Message()));
    }
}

void TestQuery::failedStatementLeavesNoTransactionOpen()
{
    TTestDatabase db;
    TQuery q(db.ConnectionName());
    q.SetSQL("EXECUTE PROCEDURE add_draw(:lottery_id, :draw_date, :main_numbers, :extra_numbers)");
    q.SetParam("lottery_id", 1);
    q.SetParam("draw_date", QDate(2024, 6, 1));
    q.SetParam("main_numbers", "1,,2");
    q.SetParam("extra_numbers", "");
    // add_draw refuses "1,,2" and the statement throws.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Open());
    q.SetParam("main_numbers", "1,2");
    q.Open(); // a new transaction starts: the earlier one was rolled back
    TQuery other(db.OpenAnotherConnection());
    other.SetSQL("SELECT main_numbers FROM draws");
    other.Open();
    // Only the "1,2" draw exists for the other connection, so the failed call left nothing
    // committed.
    QCOMPARE(other.Rows().size(), 1);
    QCOMPARE(other.Rows().at(0).Text("main_numbers"), QStringLiteral("1,2"));
}

// Inside a transaction a statement is prepared once and run again: each run must still read and
// write as a fresh statement would, a failed run must not spoil the next, and the next
// transaction must not inherit the statement of the last.
void TestQuery::statementsRepeatedInATransaction()
{
    TTestDatabase db;
    const QString c = db.ConnectionName();
    TQuery add(c);
    TQuery count(c);
    const auto addDraw = [&](QDate ADate, const QString& AMain) {
        add.SetSQL(
            "EXECUTE PROCEDURE add_draw(:lottery_id, :draw_date, :main_numbers, :extra_numbers)");
        add.SetParam("lottery_id", 1);
        add.SetParam("draw_date", ADate);
        add.SetParam("main_numbers", AMain);
        add.SetParam("extra_numbers", "");
        add.Open();
        return add.Rows().at(0).Int("draw_id");
    };
    const auto drawsFrom = [&](QDate AFrom) {
        count.SetSQL("SELECT COUNT(*) AS n FROM draws WHERE draw_date >= :d");
        count.SetParam("d", AFrom);
        count.Open();
        return count.Rows().at(0).Int("n");
    };
    {
        TTransaction transaction(c);
        const int first = addDraw(QDate(2024, 6, 1), "1,2,3,4,5,6");
        QCOMPARE(drawsFrom(QDate(2024, 1, 1)), 1);
        const int second = addDraw(QDate(2024, 6, 2), "7,8,9,10,11,12");
        QVERIFY(second != first);
        QCOMPARE(drawsFrom(QDate(2024, 1, 1)), 2); // its own write, read again
        QCOMPARE(drawsFrom(QDate(2024, 6, 2)), 1); // other values for the same statement
        // A failed run in the middle of the transaction does not stop the same statement from
        // running next. The transaction then commits three draws.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, addDraw(QDate(2024, 6, 3), "1,,2"));
        addDraw(QDate(2024, 6, 3), "13,14,15,16,17,18");
        transaction.Commit();
    }
    // Three draws: the failed one was never added.
    QCOMPARE(drawsFrom(QDate(2024, 1, 1)), 3);
    {
        TTransaction transaction(c); // rolled back: its statements go with it
        addDraw(QDate(2024, 6, 4), "19,20,21,22,23,24");
        // The uncommitted draw is visible inside its own transaction. The destructor then discards
        // it, because Commit is never called.
        QCOMPARE(drawsFrom(QDate(2024, 1, 1)), 4);
    }
    {
        TTransaction transaction(c);
        // Back to three: the rolled-back draw is gone.
        QCOMPARE(drawsFrom(QDate(2024, 1, 1)), 3);
        addDraw(QDate(2024, 6, 4), "25,26,27,28,29,30");
        transaction.Commit();
    }
    TQuery other(db.OpenAnotherConnection());
    other.SetSQL("SELECT COUNT(*) AS n, MAX(seq) AS last FROM draws");
    other.Open();
    // Four draws in all, and the largest seq is also 4.
    QCOMPARE(other.Rows().at(0).Int("n"), 4);
    QCOMPARE(other.Rows().at(0).Int("last"), 4);
    other.SetSQL("SELECT COUNT(*) AS n FROM draw_numbers WHERE number > 24");
    other.Open();
    // Only the last committed draw, 25 to 30, has numbers above 24, so six rows. The rolled-back
    // draw of 19 to 24 would have added none, but its absence is shown by the count of four.
    QCOMPARE(other.Rows().at(0).Int("n"), 6);
}

void TestQuery::rowReadsByNameInAnyCase()
{
    TTestDatabase db;
    TQuery q(db.ConnectionName());
    q.SetSQL("SELECT id, iso_code, is_default, CAST(NULL AS VARCHAR(5)) AS nothing, "
             "DATE '2024-02-29' AS d FROM languages WHERE iso_code = :code");
    q.SetParam("code", "ru");
    q.Open();
    QCOMPARE(q.Rows().size(), 1);
    const TRow& r = q.Rows().at(0);
    // Column names match in any case. A NULL text reads as a null QString, and a DATE reads as a
    // QDate.
    QCOMPARE(r.Text("ISO_CODE"), QStringLiteral("ru"));
    QCOMPARE(r.Bool("Is_Default"), false);
    QCOMPARE(r.Text("nothing"), QString());
    QCOMPARE(r.Date("D"), QDate(2024, 2, 29));
}

void TestQuery::rowRefusesMissingColumnAndBadValue()
{
    TTestDatabase db;
    TQuery q(db.ConnectionName());
    q.SetSQL("SELECT language_name FROM languages WHERE id = :id");
    q.SetParam("id", 1);
    q.Open();
    const TRow& r = q.Rows().at(0);
    // Both a missing column and a text value read as an integer throw EDatabaseError.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, r.Int("no_such_column"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, r.Int("language_name"));
}

void TestQuery::noConnection()
{
    // A connection name that was never opened: Open throws with a fixed message instead of running
    // the statement.
    TQuery q("never-opened");
    q.SetSQL("SELECT 1 FROM rdb$database");
    try {
        q.Open();
        QFAIL("a statement ran without a connection");
    } catch (const EDatabaseError& e) {
        QCOMPARE(e.Message(), QStringLiteral("There is no database connection."));
    }
}

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
