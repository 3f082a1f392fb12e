// The frequency lists as the data module hands them out.
#include "TestDatabase.h"
#include "dmMain.h"

#include <QTest>

class TestAnalyticsRepo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsInTheProceduresOrder();
    void pairsAndTripletsHoldTwoAndThreeNumbers();
    void emptyPeriodGivesEmptyLists();
    void recordsDoNotShareTheirNumbers();
    void gridStatementsAcceptOnlyTheirColumns_data();
    void gridStatementsAcceptOnlyTheirColumns();
    void drawsCountAgreesWithTheDrawsList_data();
    void drawsCountAgreesWithTheDrawsList();

private:
    // Rebuilt in init and dropped in cleanup, so each test function starts from its own fresh copy
    // of the database.
    std::unique_ptr<TTestDatabase> FDb;
};

void TestAnalyticsRepo::init()
{
    FDb = std::make_unique<TTestDatabase>();
    // DM is opened on the fixture's folder, so the fixture must exist first.
    DM = new TDM(FDb->Folder(), {});
    // Three January draws for lottery 2, whose ranges the checks below take as 1..50 main and
    // 1..12 extra.
    DM->AddDraw(2, QDate(2025, 1, 3), "1,2,3,4,5", "1,2");
    DM->AddDraw(2, QDate(2025, 1, 10), "1,2,3,40,50", "2,12");
    DM->AddDraw(2, QDate(2025, 1, 17), "1,2,30,40,50", "2,3");
    DM->AddDraw(2, QDate(2025, 2, 1), "9,10,11,12,13", "4,5"); // after the period
    DM->SetPeriod(QDate(2025, 1, 1), QDate(2025, 1, 31));
}

void TestAnalyticsRepo::cleanup()
{
    // The data module goes first, before the fixture whose folder it was opened on is removed.
    delete DM;
    DM = nullptr;
    FDb.reset();
}

void TestAnalyticsRepo::rowsInTheProceduresOrder()
{
    const QList<TNumberFrequency> single = DM->GetSingleNumberFrequency(2);
    // Every number of the range gets a row: 8 numbers came, and 42 have 0.
    QCOMPARE(single.size(), 50);
    // 1 and 2 came in all three draws. Equal counts go by number, so 1 comes first.
    QCOMPARE(single.at(0), (TNumberFrequency{{1}, 3}));
    QCOMPARE(single.at(1), (TNumberFrequency{{2}, 3}));
    // 3, 40 and 50 came twice each, and 3 is the lowest of them.
    QCOMPARE(single.at(2), (TNumberFrequency{{3}, 2}));
    // The zero rows close the list by number. 49 is the highest number that never came, since 50
    // came twice.
    QCOMPARE(single.last(), (TNumberFrequency{{49}, 0}));

    const QList<TNumberFrequency> extra = DM->GetExtraNumberFrequency(2);
    QCOMPARE(extra.size(), 12);
    // Extra 2 came in each draw. 1, 3 and 12 came once each, so they take places 1 to 3, and the
    // zeros start at 4.
    QCOMPARE(extra.at(0), (TNumberFrequency{{2}, 3}));
    QCOMPARE(extra.at(1), (TNumberFrequency{{1}, 1}));
    QCOMPARE(extra.at(3), (TNumberFrequency{{12}, 1}));
    QCOMPARE(extra.at(4), (TNumberFrequency{{4}, 0}));

    const QList<TNumberFrequency> pairs = DM->GetPairNumberFrequency(2);
    // {1, 2} is in all three draws. Of the pairs seen twice, {1, 3} is the lowest in lexicographic
    // order.
    QCOMPARE(pairs.at(0), (TNumberFrequency{{1, 2}, 3}));
    QCOMPARE(pairs.at(1), (TNumberFrequency{{1, 3}, 2}));
    const QList<TNumberFrequency> triplets = DM->GetTripletNumberFrequency(2);
    // {1, 2, 3} is in the first two draws and {1, 2, 40} in the last two. {1, 2, 50} also has 2
    // but sorts after them.
    QCOMPARE(triplets.at(0), (TNumberFrequency{{1, 2, 3}, 2}));
    QCOMPARE(triplets.at(1), (TNumberFrequency{{1, 2, 40}, 2}));
}

void TestAnalyticsRepo::pairsAndTripletsHoldTwoAndThreeNumbers()
{
    // The first draw gives 10 pairs; the second adds 7 beyond {1, 2}, {1, 3} and {2, 3}; the third
    // adds the 4 pairs with 30.
    const QList<TNumberFrequency> pairs = DM->GetPairNumberFrequency(2);
    QCOMPARE(pairs.size(), 10 + 7 + 4); // the distinct pairs of the three draws
    for (const TNumberFrequency& p : pairs)
        QCOMPARE(p.Numbers.size(), 2);
    const QList<TNumberFrequency> triplets = DM->GetTripletNumberFrequency(2);
    for (const TNumberFrequency& t : triplets) {
        QCOMPARE(t.Numbers.size(), 3);
        // Each triplet lists its numbers in ascending order.
        QVERIFY(t.Numbers[0] < t.Numbers[1] && t.Numbers[1] < t.Numbers[2]);
    }
}

void TestAnalyticsRepo::emptyPeriodGivesEmptyLists()
{
    // A month without draws: pairs and triplets need draws, single numbers do not.
    DM->SetPeriod(QDate(2020, 1, 1), QDate(2020, 1, 31));
    QVERIFY(DM->GetPairNumberFrequency(2).isEmpty());
    QVERIFY(DM->GetTripletNumberFrequency(2).isEmpty());
    const QList<TNumberFrequency> single = DM->GetSingleNumberFrequency(2);
    QCOMPARE(single.size(), 50); // every number of the range, none came
    QCOMPARE(single.at(0), (TNumberFrequency{{1}, 0}));
    // Lottery 7 has no extra drum, so its list is empty rather than a list of zeros.
    QVERIFY(DM->GetExtraNumberFrequency(7).isEmpty()); // a lottery without extra numbers
}

void TestAnalyticsRepo::recordsDoNotShareTheirNumbers()
{
    QList<TNumberFrequency> pairs = DM->GetPairNumberFrequency(2);
    const QList<int> second = pairs.at(1).Numbers;
    // Writing into one copied record must detach its list. The record beside it and a fresh query
    // must still show the old numbers.
    pairs[0].Numbers[1] = 99;
    QCOMPARE(pairs.at(1).Numbers, second);
    QCOMPARE(DM->GetPairNumberFrequency(2).at(0).Numbers, (QList<int>{1, 2}));
}

void TestAnalyticsRepo::gridStatementsAcceptOnlyTheirColumns_data()
{
    QTest::addColumn<bool>("rythm");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("accepted");
    // An empty field keeps the procedure's own order.
    QTest::newRow("gaps, procedure order") << false << QString() << true;
    QTest::newRow("gaps by date") << false << "LAST_DRAW_DATE" << true;
    QTest::newRow("gaps by a rhythm column") << false << "CNT" << false;
    // Column names must match exactly, so lower case is refused.
    QTest::newRow("gaps, lower case") << false << "gap" << false;
    QTest::newRow("rhythm by uniformity") << true << "UNIFORMITY" << true;
    // Anything beyond a bare column name is refused.
    QTest::newRow("rhythm, injected") << true << "NUMBER; DELETE FROM draws" << false;
}

// A refused order never reaches the database; an accepted one runs and is obeyed.
void TestAnalyticsRepo::gridStatementsAcceptOnlyTheirColumns()
{
    QFETCH(bool, rythm);
    QFETCH(QString, field);
    QFETCH(bool, accepted);
    TQuery query(DM->ConnectionName());
    // The true flag asks for a descending order, as the loop below checks.
    const TRowOrder order{field, true};
    const auto prepare = [&] {
        if (rythm)
            DM->PrepareNumberRythm(query, 2, QDate(2025, 1, 1), QDate(2025, 1, 31), "main", order);
        else
            DM->PrepareNumberGaps(query, 2, QDate(2025, 1, 1), QDate(2025, 1, 31), "main", order);
    };
    if (!accepted) {
        // The refusal is thrown while preparing, before the query is opened.
        QVERIFY_THROWS_EXCEPTION(EDrawscopeError, prepare());
        return;
    }
    prepare();
    query.Open();
    QVERIFY(!query.Rows().isEmpty());
    // Without a field, the rows are checked by NUMBER in ascending order.
    const QString sortedBy = field.isEmpty() ? QStringLiteral("NUMBER") : field;
    for (int i = 1; i < query.Rows().size(); ++i) {
        const QVariant before = query.Rows().at(i - 1).Value(sortedBy);
        const QVariant after = query.Rows().at(i).Value(sortedBy);
        // Null values are skipped, since where nulls sort is not checked.
        if (field.isEmpty())
            QVERIFY(before.toInt() < after.toInt()); // the procedure's own order, by number
        else if (!before.isNull() && !after.isNull())
            QVERIFY(QVariant::compare(before, after) != QPartialOrdering::Less);
    }
}

void TestAnalyticsRepo::drawsCountAgreesWithTheDrawsList_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("count");
    QTest::newRow("January") << QDate(2025, 1, 1) << QDate(2025, 1, 31) << 3;
    QTest::newRow("both ends are draw days") << QDate(2025, 1, 3) << QDate(2025, 1, 17) << 3;
    // The February draw lies outside the period that init sets. SetPeriod below moves the period
    // onto it, so the list finds it too.
    QTest::newRow("one day") << QDate(2025, 2, 1) << QDate(2025, 2, 1) << 1;
    QTest::newRow("no draws") << QDate(2020, 1, 1) << QDate(2020, 1, 31) << 0;
}

void TestAnalyticsRepo::drawsCountAgreesWithTheDrawsList()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, count);
    // GetDrawsCount and GetDraws must agree for the same days.
    QCOMPARE(DM->GetDrawsCount(2, from, to), count);
    DM->SetPeriod(from, to);
    QCOMPARE(DM->GetDraws(2).size(), count);
}

QTEST_GUILESS_MAIN(TestAnalyticsRepo)
#include "tst_analytics_repo.moc"
