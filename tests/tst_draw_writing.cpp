// add_draw, update_draw and update_default_language: what they store and what they refuse.
#include "TestDatabase.h"
#include "uNumberUtils.h"
#include "uQuery.h"

#include <QTest>

#include <algorithm>

namespace {

// Sends the same arguments to AddDraw or to UpdateDraw; any procedure name other than "add_draw"
// goes to UpdateDraw. AFirst is a lottery id for add_draw and a draw id for update_draw. It is a
// QVariant so that a null int can stand for a missing target.
void Write(const QString& AConnection, const QString& AProcedure, const QVariant& AFirst,
           QDate ADate, const QString& AMain, const QString& AExtra)
{
    if (AProcedure == QLatin1String("add_draw"))
        AddDraw(AConnection, AFirst, ADate, AMain, AExtra);
    else
        UpdateDraw(AConnection, AFirst, ADate, AMain, AExtra);
}

// Returns the number of rows in ATable. The name is pasted into the SQL text rather than bound as
// a parameter, so it must be one of the fixed table names the tests pass.
int Count(const QString& AConnection, const QString& ATable)
{
    TQuery q(AConnection);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(ATable));
    q.Open();
    return q.Rows().at(0).Int(QStringLiteral("n"));
}

// The derived number rows of every draw agree with its stored texts.
void VerifyNumbersMatchTexts(const QString& AConnection)
{
    TQuery q(AConnection);
    q.SetSQL(QStringLiteral("SELECT id, main_numbers, extra_numbers FROM draws"));
    q.Open();
    // Each draw is checked twice: kind 0 against main_numbers and kind 1 against extra_numbers.
    for (const TRow& draw : q.Rows()) {
        for (int kind = 0; kind < 2; ++kind) {
            QList<int> expected = TNumberUtils::ParseNumbers(draw.Text(
                kind == 0 ? QStringLiteral("main_numbers") : QStringLiteral("extra_numbers")));
            // draw_numbers is read back in ascending order and holds each number once per kind, so
            // the parsed text is sorted and stripped of repeats before comparing; for example
            // "5,5,6" is expected as 5, 6.
            std::sort(expected.begin(), expected.end());
            expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
            TQuery n(AConnection);
            n.SetSQL(QStringLiteral("SELECT number FROM draw_numbers WHERE draw_id = :id AND kind "
                                    "= :kind ORDER BY number"));
            n.SetParam(QStringLiteral("id"), draw.Int(QStringLiteral("id")));
            n.SetParam(QStringLiteral("kind"), kind);
            n.Open();
            QList<int> stored;
            for (const TRow& r : n.Rows())
                stored.append(r.Int(QStringLiteral("number")));
            // A failing QCOMPARE returns from this helper only, yet the calling test is still
            // recorded as failed.
            QCOMPARE(stored, expected);
        }
    }
}

} // namespace

// Each test builds its own TTestDatabase, so no test sees rows that another one wrote.
class TestDrawWriting : public QObject
{
    Q_OBJECT

private slots:
    void refusesWhatIsNotANumberList_data();
    void refusesWhatIsNotANumberList();
    void acceptsNumberLists_data();
    void acceptsNumberLists();
    void refusesMissingOrUnknownTargets_data();
    void refusesMissingOrUnknownTargets();
    void updateChangesTextsAndNumbers();
    void refusedUpdateLeavesTheDrawAsItWas();
    void defaultLanguageIsExactlyOne();
};

// The message names the 1-based position of the first bad item in the comma-separated list. For
// example "1,2," splits into three items and the third is empty, so it reads "number 3 is empty".
// "2147483648" is one past the largest 32-bit int and is refused as too large.
void TestDrawWriting::refusesWhatIsNotANumberList_data()
{
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("message");
    const QString mainList =
        "The main numbers are not a list of whole numbers separated by commas: ";
    const QString extraList =
        "The extra numbers are not a list of whole numbers separated by commas: ";
    QTest::newRow("two commas in a row") << "1,,2"
                                         << "" << mainList + "number 2 is empty";
    QTest::newRow("a leading comma") << ",1"
                                     << "" << mainList + "number 1 is empty";
    QTest::newRow("a trailing comma") << "1,2,"
                                      << "" << mainList + "number 3 is empty";
    QTest::newRow("blanks only") << "   "
                                 << "" << mainList + "number 1 is empty";
    QTest::newRow("a letter") << "1,2a,3"
                              << "" << mainList + "number 2 is not a whole number";
    QTest::newRow("a decimal point") << "1.5"
                                     << "" << mainList + "number 1 is not a whole number";
    QTest::newRow("a sign alone") << "-"
                                  << "" << mainList + "number 1 has no digits";
    QTest::newRow("beyond the 32-bit range") << "2147483648"
                                             << "" << mainList + "number 1 is too large";
    QTest::newRow("far beyond the range") << "99999999999999999999999"
                                          << "" << mainList + "number 1 is too large";
    QTest::newRow("a blank inside a number") << "1 2"
                                             << "" << mainList + "number 1 is not a whole number";
    QTest::newRow("bad extra numbers") << "1,2,3,4,5,6"
                                       << "x" << extraList + "number 1 is not a whole number";
    QTest::newRow("Cyrillic digits-like text") << "один"
                                               << "" << mainList + "number 1 is not a whole number";
}

void TestDrawWriting::refusesWhatIsNotANumberList()
{
    QFETCH(QString, main);
    QFETCH(QString, extra);
    QFETCH(QString, message);
    TTestDatabase db;
    const QString c = db.ConnectionName();
    // A valid draw exists first, so update_draw, given 1 as the draw id, targets a stored draw. It
    // also gives the counts below a known starting point.
    Write(c, "add_draw", 1, QDate(2024, 1, 1), "1,2,3,4,5,6", "1");
    // Both procedures must refuse the same text with the same message. Reaching QFAIL means the
    // call stored the text without raising EDatabaseError.
    for (const QString& procedure : {QStringLiteral("add_draw"), QStringLiteral("update_draw")}) {
        try {
            Write(c, procedure, 1, QDate(2024, 2, 1), main, extra);
            QFAIL(qPrintable(procedure + " stored it"));
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.Message(), message);
        }
    }
    // Nothing from either refused call may remain: one draw, six main plus one extra number rows,
    // and 15 pairs. 15 is C(6,2), so the pairs come from the six main numbers alone.
    QCOMPARE(Count(c, "draws"), 1);
    QCOMPARE(Count(c, "draw_numbers"), 7);
    QCOMPARE(Count(c, "draw_pairs"), 15);
    VerifyNumbersMatchTexts(c);
}

// numberRows is the count of distinct main numbers plus distinct extra numbers.
// "+1,-2,2147483647,-2147483648" with "0" gives 4 + 1 = 5. "5,5,6" with "5" gives 2 + 1 = 3: a
// repeat counts once within its kind but not across kinds.
void TestDrawWriting::acceptsNumberLists_data()
{
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("numberRows");
    QTest::newRow("plain") << "1,2,3,4,5,6"
                           << "7" << 7;
    QTest::newRow("blanks and control characters around numbers") << " 1,\t2 ,3\n,4,5,6 "
                                                                  << "" << 6;
    QTest::newRow("signs and the ends of the 32-bit range") << "+1,-2,2147483647,-2147483648"
                                                            << "0" << 5;
    QTest::newRow("a number twice counts once") << "5,5,6"
                                                << "5" << 3;
    QTest::newRow("no numbers at all") << ""
                                       << "" << 0;
}

void TestDrawWriting::acceptsNumberLists()
{
    QFETCH(QString, main);
    QFETCH(QString, extra);
    QFETCH(int, numberRows);
    TTestDatabase db;
    const QString c = db.ConnectionName();
    Write(c, "add_draw", 1, QDate(2024, 1, 1), main, extra);
    QCOMPARE(Count(c, "draw_numbers"), numberRows);
    TQuery q(c);
    q.SetSQL("SELECT main_numbers, extra_numbers FROM draws");
    q.Open();
    QCOMPARE(q.Rows().at(0).Text("main_numbers"), main); // stored exactly as given
    QCOMPARE(q.Rows().at(0).Text("extra_numbers"), extra);
    VerifyNumbersMatchTexts(c);
}

// A missing lottery is a null int QVariant rather than an invalid QVariant. A missing date is a
// default-constructed QDate, which is invalid.
void TestDrawWriting::refusesMissingOrUnknownTargets_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QVariant>("target");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("message");
    QTest::newRow("an unknown lottery") << "add_draw" << QVariant(4711) << QDate(2024, 1, 1)
                                        << "There is no lottery with the id 4711.";
    QTest::newRow("no lottery") << "add_draw" << QVariant(QMetaType::fromType<int>())
                                << QDate(2024, 1, 1) << "A draw needs a lottery.";
    QTest::newRow("no date to add")
        << "add_draw" << QVariant(1) << QDate() << "A draw needs a date.";
    QTest::newRow("a draw that does not exist")
        << "update_draw" << QVariant(4711) << QDate(2024, 1, 1)
        << "There is no draw with the id 4711.";
    QTest::newRow("no date to update")
        << "update_draw" << QVariant(1) << QDate() << "A draw needs a date.";
}

void TestDrawWriting::refusesMissingOrUnknownTargets()
{
    QFETCH(QString, procedure);
    QFETCH(QVariant, target);
    QFETCH(QDate, date);
    QFETCH(QString, message);
    TTestDatabase db;
    const QString c = db.ConnectionName();
    // The draw stored first gives update_draw an existing draw. It also makes the final count of 1
    // show that the refused call added no row.
    Write(c, "add_draw", 1, QDate(2023, 1, 1), "1,2,3,4,5,6", "1");
    try {
        Write(c, procedure, target, date, "1,2,3,4,5,6", "");
        QFAIL("it was stored");
    } catch (const EDatabaseError& e) {
        QCOMPARE(e.Message(), message);
    }
    QCOMPARE(Count(c, "draws"), 1);
}

void TestDrawWriting::updateChangesTextsAndNumbers()
{
    TTestDatabase db;
    const QString c = db.ConnectionName();
    // Two draws a week apart; moving the earlier one past the later one must change its seq as
    // well as its texts and numbers.
    Write(c, "add_draw", 1, QDate(2024, 1, 1), "1,2,3,4,5,6", "1");
    Write(c, "add_draw", 1, QDate(2024, 1, 8), "7,8,9,10,11,12", "2");
    TQuery q(c);
    q.SetSQL("SELECT id FROM draws WHERE draw_date = DATE '2024-01-01'");
    q.Open();
    const int id = q.Rows().at(0).Int("id");
    Write(c, "update_draw", id, QDate(2024, 1, 15), "40,41,42", "");
    q.SetSQL("SELECT draw_date, main_numbers, extra_numbers, seq FROM draws WHERE id = :id");
    q.SetParam("id", id);
    q.Open();
    QCOMPARE(q.Rows().at(0).Date("draw_date"), QDate(2024, 1, 15));
    QCOMPARE(q.Rows().at(0).Text("main_numbers"), QStringLiteral("40,41,42"));
    QCOMPARE(q.Rows().at(0).Text("extra_numbers"), QString());
    QCOMPARE(q.Rows().at(0).Int("seq"), 2); // now the newer of the two
    // The untouched draw keeps its 15 pairs and 20 triplets, C(6,2) and C(6,3). The updated draw's
    // old ones are replaced by those of 40, 41, 42: C(3,2) = 3 pairs and C(3,3) = 1 triplet.
    QCOMPARE(Count(c, "draw_pairs"), 15 + 3);
    QCOMPARE(Count(c, "draw_triplets"), 20 + 1);
    VerifyNumbersMatchTexts(c);
}

void TestDrawWriting::refusedUpdateLeavesTheDrawAsItWas()
{
    TTestDatabase db;
    const QString c = db.ConnectionName();
    Write(c, "add_draw", 1, QDate(2024, 1, 1), "1,2,3,4,5,6", "1");
    // The trailing comma makes the second extra number empty, so update_draw is refused even
    // though it also carries a new date.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             Write(c, "update_draw", 1, QDate(2025, 1, 1), "1,2,3,4,5,6", "1,"));
    TQuery q(c);
    q.SetSQL("SELECT draw_date, extra_numbers, seq FROM draws");
    q.Open();
    // The refused update leaves no partial change: the date, the extra text, the seq and the seven
    // number rows are all as add_draw stored them.
    QCOMPARE(q.Rows().at(0).Date("draw_date"), QDate(2024, 1, 1));
    QCOMPARE(q.Rows().at(0).Text("extra_numbers"), QStringLiteral("1"));
    QCOMPARE(q.Rows().at(0).Int("seq"), 1);
    QCOMPARE(Count(c, "draw_numbers"), 7);
}

// update_default_language must set the given language as default and clear the flag on every other
// one. In the test database the language with id 3 has the iso code "ru".
void TestDrawWriting::defaultLanguageIsExactlyOne()
{
    TTestDatabase db;
    const QString c = db.ConnectionName();
    db.Exec("UPDATE languages SET is_default = TRUE"); // even when several were marked
    TQuery q(c);
    q.SetSQL("EXECUTE PROCEDURE update_default_language (:language_id)");
    q.SetParam("language_id", 3);
    q.Execute();
    q.SetSQL("SELECT iso_code FROM languages WHERE is_default");
    q.Open();
    QCOMPARE(q.Rows().size(), 1);
    QCOMPARE(q.Rows().at(0).Text("iso_code"), QStringLiteral("ru"));
    q.SetSQL("EXECUTE PROCEDURE update_default_language (:language_id)");
    // An unknown id must raise an error whose message names that id.
    q.SetParam("language_id", 99);
    try {
        q.Execute();
        QFAIL("an unknown language became the default");
    } catch (const EDatabaseError& e) {
        QCOMPARE(e.Message(), QStringLiteral("There is no language with the id 99."));
    }
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, since no widget is created here.
QTEST_GUILESS_MAIN(TestDrawWriting)
#include "tst_draw_writing.moc"
