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

private:
    std::unique_ptr<TTestDatabase> FDb;
};

void TestAnalyticsRepo::init()
{
    FDb = std::make_unique<TTestDatabase>();
    DM = new TDM(FDb->Folder(), {});
    DM->AddDraw(2, QDate(2025, 1, 3), "1,2,3,4,5", "1,2");
    DM->AddDraw(2, QDate(2025, 1, 10), "1,2,3,40,50", "2,12");
    DM->AddDraw(2, QDate(2025, 1, 17), "1,2,30,40,50", "2,3");
    DM->AddDraw(2, QDate(2025, 2, 1), "9,10,11,12,13", "4,5"); // after the period
    DM->SetPeriod(QDate(2025, 1, 1), QDate(2025, 1, 31));
}

void TestAnalyticsRepo::cleanup()
{
    delete DM;
    DM = nullptr;
    FDb.reset();
}

void TestAnalyticsRepo::rowsInTheProceduresOrder()
{
    const QList<TNumberFrequency> single = DM->GetSingleNumberFrequency(2);
    QCOMPARE(single.size(), 50);
    QCOMPARE(single.at(0), (TNumberFrequency{{1}, 3}));
    QCOMPARE(single.at(1), (TNumberFrequency{{2}, 3}));
    QCOMPARE(single.at(2), (TNumberFrequency{{3}, 2}));
    QCOMPARE(single.last(), (TNumberFrequency{{49}, 0}));

    const QList<TNumberFrequency> extra = DM->GetExtraNumberFrequency(2);
    QCOMPARE(extra.size(), 12);
    QCOMPARE(extra.at(0), (TNumberFrequency{{2}, 3}));
    QCOMPARE(extra.at(1), (TNumberFrequency{{1}, 1}));
    QCOMPARE(extra.at(3), (TNumberFrequency{{12}, 1}));
    QCOMPARE(extra.at(4), (TNumberFrequency{{4}, 0}));

    const QList<TNumberFrequency> pairs = DM->GetPairNumberFrequency(2);
    QCOMPARE(pairs.at(0), (TNumberFrequency{{1, 2}, 3}));
    QCOMPARE(pairs.at(1), (TNumberFrequency{{1, 3}, 2}));
    const QList<TNumberFrequency> triplets = DM->GetTripletNumberFrequency(2);
    QCOMPARE(triplets.at(0), (TNumberFrequency{{1, 2, 3}, 2}));
    QCOMPARE(triplets.at(1), (TNumberFrequency{{1, 2, 40}, 2}));
}

void TestAnalyticsRepo::pairsAndTripletsHoldTwoAndThreeNumbers()
{
    const QList<TNumberFrequency> pairs = DM->GetPairNumberFrequency(2);
    QCOMPARE(pairs.size(), 10 + 7 + 4); // the distinct pairs of the three draws
    for (const TNumberFrequency& p : pairs)
        QCOMPARE(p.Numbers.size(), 2);
    const QList<TNumberFrequency> triplets = DM->GetTripletNumberFrequency(2);
    for (const TNumberFrequency& t : triplets) {
        QCOMPARE(t.Numbers.size(), 3);
        QVERIFY(t.Numbers[0] < t.Numbers[1] && t.Numbers[1] < t.Numbers[2]);
    }
}

void TestAnalyticsRepo::emptyPeriodGivesEmptyLists()
{
    DM->SetPeriod(QDate(2020, 1, 1), QDate(2020, 1, 31));
    QVERIFY(DM->GetPairNumberFrequency(2).isEmpty());
    QVERIFY(DM->GetTripletNumberFrequency(2).isEmpty());
    const QList<TNumberFrequency> single = DM->GetSingleNumberFrequency(2);
    QCOMPARE(single.size(), 50); // every number of the range, none came
    QCOMPARE(single.at(0), (TNumberFrequency{{1}, 0}));
    QVERIFY(DM->GetExtraNumberFrequency(7).isEmpty()); // a lottery without extra numbers
}

void TestAnalyticsRepo::recordsDoNotShareTheirNumbers()
{
    QList<TNumberFrequency> pairs = DM->GetPairNumberFrequency(2);
    const QList<int> second = pairs.at(1).Numbers;
    pairs[0].Numbers[1] = 99;
    QCOMPARE(pairs.at(1).Numbers, second);
    QCOMPARE(DM->GetPairNumberFrequency(2).at(0).Numbers, (QList<int>{1, 2}));
}

QTEST_GUILESS_MAIN(TestAnalyticsRepo)
#include "tst_analytics_repo.moc"
