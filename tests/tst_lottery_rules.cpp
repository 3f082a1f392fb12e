// The rules of each lottery through time: the shipped rule sets, their reading, the set of a
// day, and the ranges that the statistics list over periods inside and across changes.
#include "StatisticsCheck.h"
#include "TestDatabase.h"
#include "uDrawCheck.h"
#include "uLotteryRepo.h"
#include "uLotteryRulesRepo.h"
#include "uQuery.h"

#include <QTest>

#include <algorithm>

namespace {

using TRules = QList<TLotteryRules>;

// Builds a rule set from an ISO date text. A text that does not parse gives an invalid QDate,
// which would then take part in every comparison.
TLotteryRules Set(const char* AValidFrom, int AMainCount, int AMainStart, int AMainFinish,
                  int AExtraCount, int AExtraStart, int AExtraFinish)
{
    return TLotteryRules(QDate::fromString(QLatin1String(AValidFrom), Qt::ISODate), AMainCount,
                         AMainStart, AMainFinish, AExtraCount, AExtraStart, AExtraFinish);
}

// Looks up a lottery's id by its stored name. A missing name stops the whole test run through
// qFatal rather than failing one test, and with several matches the first row's id is used.
int LotteryId(const QString& AConnection, const QString& AName)
{
    TQuery q(AConnection);
    q.SetSQL(QStringLiteral("SELECT id FROM lotteries WHERE lottery_name = :name"));
    q.SetParam(QStringLiteral("name"), AName);
    q.Open();
    if (q.IsEmpty())
        qFatal("no lottery %s", qPrintable(AName));
    return q.Rows().at(0).Int(QStringLiteral("id"));
}

// "1-10,15": the numbers 1 to 10 and 15.
QList<int> Numbers(const QString& AText)
{
    QList<int> result;
    // SkipEmptyParts makes an empty text give an empty list. The rows that expect no numbers
    // listed rely on this.
    for (const QString& piece : AText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = piece.split(QLatin1Char('-'));
        // A piece without '-' has the same first and last part, so it adds one number. For
        // example, "20-25" splits into "20" and "25" and adds 20 to 25.
        for (int x = ends.first().toInt(); x <= ends.last().toInt(); ++x)
            result.append(x);
    }
    return result;
}

// A lottery whose two rule sets have ranges with a hole between them, and one that has no rule
// sets of its own; each lotteries row holds today's rules.
void AddTestLotteries(TTestDatabase& ADb)
{
    // The row holds 2 of 20-25 plus 1 of 1-3, the same as the later rule set inserted below, so
    // today's row agrees with the last set.
    ADb.Exec(QStringLiteral(
        "INSERT INTO lotteries (country_id, lottery_name, main_count, main_start, main_finish, "
        "extra_count, extra_start, extra_finish) VALUES (1, 'Holes', 2, 20, 25, 1, 1, 3)"));
    // The earlier set has main numbers 1-10 and no extra numbers. Together with the later set's
    // 20-25, this leaves 11-19 as a hole that no set covers.
    ADb.Exec(QStringLiteral(
        "INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, "
        "main_finish, extra_count, extra_start, extra_finish) SELECT id, DATE '2020-01-01', 2, "
        "1, 10, 0, 0, 0 FROM lotteries WHERE lottery_name = 'Holes'"));
    ADb.Exec(QStringLiteral(
        "INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, "
        "main_finish, extra_count, extra_start, extra_finish) SELECT id, DATE '2021-01-01', 2, "
        "20, 25, 1, 1, 3 FROM lotteries WHERE lottery_name = 'Holes'"));
    // This lottery gets no lottery_rules rows. lotteryWithoutRuleSetsOfItsOwn expects one set
    // dated 0100-01-01, built from these values.
    ADb.Exec(QStringLiteral(
        "INSERT INTO lotteries (country_id, lottery_name, main_count, main_start, main_finish, "
        "extra_count, extra_start, extra_finish) VALUES (1, 'No rule sets', 2, 1, 5, 1, 1, 2)"));
}

} // namespace

// How a failed comparison shows a rule set.
char* toString(const TLotteryRules& ARules)
{
    // QTest calls this overload to print a TLotteryRules in a failed QCOMPARE and releases the
    // buffer with delete[], so it must come from qstrdup. For example: "1997-11-01: 5 of 1-49 + 1
    // of 1-42".
    return qstrdup(qPrintable(QStringLiteral("%1: %2 of %3-%4 + %5 of %6-%7")
                                  .arg(ARules.ValidFrom().toString(Qt::ISODate))
                                  .arg(ARules.MainCount())
                                  .arg(ARules.MainStart())
                                  .arg(ARules.MainFinish())
                                  .arg(ARules.ExtraCount())
                                  .arg(ARules.ExtraStart())
                                  .arg(ARules.ExtraFinish())));
}

// Each test builds its own TTestDatabase, so one test's added lotteries and draws never reach
// another.
class TestLotteryRules : public QObject
{
    Q_OBJECT

private slots:
    void shippedRuleSets_data();
    void shippedRuleSets();
    void lotteryWithoutRuleSetsOfItsOwn();
    void ruleSetOfDate_data();
    void ruleSetOfDate();
    void rangesOverPeriods_data();
    void rangesOverPeriods();
};

// Each row names a lottery as it is stored and lists its rule sets oldest first. The Gosloto rows
// carry the same 0100-01-01 date that a set taken from a lotteries row gets.
void TestLotteryRules::shippedRuleSets_data()
{
    QTest::addColumn<QString>("lottery");
    QTest::addColumn<TRules>("expected");
    QTest::newRow("Lotto 6aus49") << "Lotto 6aus49"
                                  << TRules{Set("1955-10-09", 6, 1, 49, 0, 0, 0),
                                            Set("1991-12-07", 6, 1, 49, 1, 0, 9)};
    QTest::newRow("Eurojackpot") << "Eurojackpot"
                                 << TRules{Set("2012-03-23", 5, 1, 50, 2, 1, 8),
                                           Set("2014-10-10", 5, 1, 50, 2, 1, 10),
                                           Set("2022-03-25", 5, 1, 50, 2, 1, 12)};
    QTest::newRow("EuroMillions") << "EuroMillions"
                                  << TRules{Set("2004-02-13", 5, 1, 50, 2, 1, 9),
                                            Set("2011-05-10", 5, 1, 50, 2, 1, 11),
                                            Set("2016-09-24", 5, 1, 50, 2, 1, 12)};
    QTest::newRow("UK Lotto") << "Lotto"
                              << TRules{Set("1994-11-19", 6, 1, 49, 1, 1, 49),
                                        Set("2015-10-10", 6, 1, 59, 1, 1, 59)};
    QTest::newRow("Powerball") << "Powerball" << TRules{Set("1997-11-01", 5, 1, 49, 1, 1, 42),
                                                        Set("2002-10-09", 5, 1, 53, 1, 1, 42),
                                                        Set("2005-08-31", 5, 1, 55, 1, 1, 42),
                                                        Set("2009-01-07", 5, 1, 59, 1, 1, 39),
                                                        Set("2012-01-15", 5, 1, 59, 1, 1, 35),
                                                        Set("2015-10-07", 5, 1, 69, 1, 1, 26)};
    QTest::newRow("Mega Millions")
        << "Mega Millions"
        << TRules{Set("2002-05-17", 5, 1, 52, 1, 1, 52), Set("2005-06-22", 5, 1, 56, 1, 1, 46),
                  Set("2013-10-22", 5, 1, 75, 1, 1, 15), Set("2017-10-31", 5, 1, 70, 1, 1, 25),
                  Set("2025-04-08", 5, 1, 70, 1, 1, 24)};
    QTest::newRow("Gosloto 6/45") << "Гослото 6 из 45"
                                  << TRules{Set("0100-01-01", 6, 1, 45, 0, 0, 0)};
    QTest::newRow("Gosloto 5/36") << "Гослото 5 из 36"
                                  << TRules{Set("0100-01-01", 5, 1, 36, 1, 1, 4)};
    QTest::newRow("Gosloto 7/49") << "Гослото 7 из 49"
                                  << TRules{Set("0100-01-01", 7, 1, 49, 0, 0, 0)};
}

// Every shipped lottery reads back its rule sets in order, and the last is its lotteries row.
void TestLotteryRules::shippedRuleSets()
{
    QFETCH(QString, lottery);
    QFETCH(TRules, expected);
    TTestDatabase db;
    TQuery q(db.ConnectionName());
    const QList<TLottery> lotteries = FetchLotteries(q);
    // This database gets no AddTestLotteries call, so only the shipped lotteries are counted.
    // Their number equals the nine data rows.
    QCOMPARE(lotteries.size(), 9);
    const auto row = std::find_if(lotteries.cbegin(), lotteries.cend(),
                                  [&](const TLottery& l) { return l.LotteryName() == lottery; });
    QVERIFY(row != lotteries.cend());

    const TRules rules = FetchLotteryRules(q, row->ID());
    QCOMPARE(rules, expected);
    // The lotteries row has no date, so the last set's date is borrowed. The comparison then turns
    // only on the counts and ranges the row holds.
    const TLotteryRules today(rules.last().ValidFrom(), row->MainCount(), row->MainStart(),
                              row->MainFinish(), row->ExtraCount(), row->ExtraStart(),
                              row->ExtraFinish());
    QCOMPARE(rules.last(), today);
}

void TestLotteryRules::lotteryWithoutRuleSetsOfItsOwn()
{
    TTestDatabase db;
    AddTestLotteries(db);
    TQuery q(db.ConnectionName());
    QCOMPARE(FetchLotteryRules(q, LotteryId(db.ConnectionName(), QStringLiteral("No rule sets"))),
             TRules{Set("0100-01-01", 2, 1, 5, 1, 1, 2)});
    // An id with no lotteries row gives an empty list, not a set built from defaults.
    QVERIFY(FetchLotteryRules(q, 999).isEmpty());
}

void TestLotteryRules::ruleSetOfDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("validFrom");
    QTest::addColumn<QList<int>>("main");
    QTest::addColumn<QList<int>>("extra");
    // The index counts within the extra list. For example, a single red ball that is refused gives
    // index 0.
    QTest::addColumn<int>("refusedAt"); // -1: accepted; else the extra index out of range
    QTest::addColumn<int>("finish");    // of the range that refuses it
    // Powerball: the red ball ran to 42, then 39 and 35, before it became 26.
    const QList<int> main{1, 2, 3, 4, 5};
    // A date before the first set takes that set, so 42 is still accepted. The same holds for the
    // lists of rangesOverPeriods.
    QTest::newRow("long before the first set")
        << QDate(1992, 4, 22) << QDate(1997, 11, 1) << main << QList<int>{42} << -1 << 0;
    // On the first set's own day, 43 lies past that set's finish of 42.
    QTest::newRow("the first set's own day")
        << QDate(1997, 11, 1) << QDate(1997, 11, 1) << main << QList<int>{43} << 0 << 42;
    // 2012-01-14 still falls under the 2009 set, whose red ball runs to 39. The next row, one day
    // later, refuses 36 against 35.
    QTest::newRow("the last day of a set")
        << QDate(2012, 1, 14) << QDate(2009, 1, 7) << main << QList<int>{39} << -1 << 0;
    QTest::newRow("the first day of the next")
        << QDate(2012, 1, 15) << QDate(2012, 1, 15) << main << QList<int>{36} << 0 << 35;
    QTest::newRow("today's rules") << QDate(2026, 8, 5) << QDate(2015, 10, 7)
                                   << QList<int>{10, 20, 30, 40, 69} << QList<int>{26} << -1 << 0;
    // 34 was allowed by the set ending before 2015-10-07, but the set in force on 2015-10-10 ends
    // at 26.
    QTest::newRow("a red ball of the old drum after the change")
        << QDate(2015, 10, 10) << QDate(2015, 10, 7) << main << QList<int>{34} << 0 << 26;
}

// The set that holds on a day, and the one check of a draw against it.
void TestLotteryRules::ruleSetOfDate()
{
    QFETCH(QDate, date);
    QFETCH(QDate, validFrom);
    QFETCH(QList<int>, main);
    QFETCH(QList<int>, extra);
    QFETCH(int, refusedAt);
    QFETCH(int, finish);
    TTestDatabase db;
    TQuery q(db.ConnectionName());
    const QList<TLottery> lotteries = FetchLotteries(q);
    const TLottery powerball =
        *std::find_if(lotteries.cbegin(), lotteries.cend(),
                      [](const TLottery& l) { return l.LotteryName() == u"Powerball"; });
    const TRules rules = FetchLotteryRules(q, powerball.ID());

    // The chosen set's ValidFrom is compared with the row's, which proves that the right boundary
    // was taken. An empty list gives no set at all, as the next check shows.
    const std::optional<TLotteryRules> set = TLotteryRules::OfDate(rules, date);
    QVERIFY(set);
    QCOMPARE(set->ValidFrom(), validFrom);
    QVERIFY(!TLotteryRules::OfDate({}, date));

    // Without rule sets the lottery's own row decides, for every date.
    QCOMPARE(TDrawRules::For(powerball, {}, date).ExtraFinish, 26);

    // Check reports one problem. A refusing row checks all four of its fields: the reason, the
    // kind, the index in the extra list and the finish of the range that refused it.
    const std::optional<TDrawProblem> problem =
        TDrawCheck::Check(TDrawRules::For(powerball, rules, date), date, main, extra);
    if (refusedAt < 0) {
        QVERIFY(!problem);
        return;
    }
    QVERIFY(problem);
    QCOMPARE(problem->Reason, TDrawProblem::OutOfRange);
    QCOMPARE(problem->Kind, TNumberKind::Extra);
    QCOMPARE(problem->Index, refusedAt);
    QCOMPARE(problem->Finish, finish);
}

void TestLotteryRules::rangesOverPeriods_data()
{
    QTest::addColumn<QString>("lottery");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("kind");
    // Numbers are written in the form that Numbers() reads. An empty text means nothing is listed.
    QTest::addColumn<QString>("numbers"); // listed by the gaps and the frequency, in order

    const QString powerball = QStringLiteral("Powerball");
    // The 2012 set runs white balls to 59. The draw of 2012-03-03 brings 65 into the period.
    QTest::newRow("inside one set: 2012's white balls")
        << powerball << QDate(2012, 2, 1) << QDate(2012, 12, 31) << "main"
        << "1-59,65"; // 65 came in the period: it is listed beside the range
    QTest::newRow("inside one set: 2012's red ball")
        << powerball << QDate(2012, 2, 1) << QDate(2012, 12, 31) << "extra"
        << "1-35";
    // The period holds the 2009 set (to 39) and the 2012 set (to 35), so the union 1-39 is listed.
    QTest::newRow("across a smaller drum: the larger range")
        << powerball << QDate(2011, 6, 1) << QDate(2012, 6, 1) << "extra"
        << "1-39";
    QTest::newRow("the last day of a set")
        << powerball << QDate(2015, 10, 6) << QDate(2015, 10, 6) << "main"
        << "1-59";
    QTest::newRow("the first day of the next")
        << powerball << QDate(2015, 10, 7) << QDate(2015, 10, 7) << "main"
        << "1-69";
    // Today's red ball ends at 26. The draw of 2016-01-02 adds 30.
    QTest::newRow("out of today's range, came in the period")
        << powerball << QDate(2016, 1, 1) << QDate(2016, 12, 31) << "extra"
        << "1-26,30";
    QTest::newRow("before the first set: the first set's range")
        << powerball << QDate(1992, 1, 1) << QDate(1993, 12, 31) << "extra"
        << "1-42";
    QTest::newRow("across every set")
        << powerball << QDate(1990, 1, 1) << QDate(2026, 12, 31) << "main"
        << "1-69";

    const QString lotto = QStringLiteral("Lotto 6aus49");
    // The 1985 draw stores an extra 5, but no set holding in the period has extra numbers, so
    // nothing is listed, not even the stored number.
    QTest::newRow("no extra numbers in any set of the period, though one is stored")
        << lotto << QDate(1980, 1, 1) << QDate(1991, 12, 6) << "extra"
        << "";
    // Reaching 1991-12-07 brings in the second set's 0-9. The stored 5 already lies inside it.
    QTest::newRow("the period reaches the first set with extra numbers")
        << lotto << QDate(1980, 1, 1) << QDate(1991, 12, 7) << "extra"
        << "0-9";
    QTest::newRow("a lottery without extra numbers")
        << QStringLiteral("Гослото 6 из 45") << QDate(2000, 1, 1) << QDate(2026, 1, 1) << "extra"
        << "";

    const QString holes = QStringLiteral("Holes");
    // This is the union 1-10 and 20-25 of both sets, plus 15 from the draw of 2020-06-01, which
    // lies in the hole.
    QTest::newRow("ranges with a hole, and a number that came in it")
        << holes << QDate(2020, 1, 1) << QDate(2021, 12, 31) << "main"
        << "1-10,15,20-25";
    // The period starts after 2020-06-01, so 15 drops out while both sets still hold.
    QTest::newRow("the hole's number came before the period")
        << holes << QDate(2020, 7, 1) << QDate(2021, 5, 31) << "main"
        << "1-10,20-25";
    // Only the later set holds, giving 20-25. The draw of 2021-07-01 adds 5 from the earlier set's
    // range.
    QTest::newRow("a number of an earlier set that came later")
        << holes << QDate(2021, 1, 1) << QDate(2021, 12, 31) << "main"
        << "5,20-25";
    // The first set has no extra numbers and the later one has 1-3. The 4 drawn on 2021-07-01
    // completes 1-4.
    QTest::newRow("extra numbers only in the later set")
        << holes << QDate(2020, 1, 1) << QDate(2021, 12, 31) << "extra"
        << "1-4";
    QTest::newRow("no rule sets: the lotteries row")
        << QStringLiteral("No rule sets") << QDate(2000, 1, 1) << QDate(2030, 1, 1) << "main"
        << "1-5";
}

// The numbers that the gaps and the single and extra frequencies list over a period: the union
// of the ranges of the rule sets that hold on some day of it, and the stored numbers outside it
// that came in the period. Every statistic then matches the plain computation.
void TestLotteryRules::rangesOverPeriods()
{
    QFETCH(QString, lottery);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, kind);
    QFETCH(QString, numbers);
    TTestDatabase db;
    AddTestLotteries(db);
    const QString c = db.ConnectionName();
    const int powerball = LotteryId(c, QStringLiteral("Powerball"));
    // These draws carry the numbers outside their day's ranges that the data rows expect: 65 in
    // 2012 and red ball 30 in 2016. The 2009 draw's 59 and 39 lie inside its set.
    AddDraw(c, powerball, QDate(2009, 2, 4), QStringLiteral("5,6,7,8,59"), QStringLiteral("39"));
    AddDraw(c, powerball, QDate(2012, 3, 3), QStringLiteral("1,2,3,4,65"), QStringLiteral("30"));
    AddDraw(c, powerball, QDate(2016, 1, 2), QStringLiteral("10,20,30,40,69"),
            QStringLiteral("30"));
    const int lotto = LotteryId(c, QStringLiteral("Lotto 6aus49"));
    // The 1985 extra 5 lies in a period without extra numbers, and the 1992 extra 7 lies in one
    // with them.
    AddDraw(c, lotto, QDate(1985, 6, 1), QStringLiteral("1,2,3,4,5,6"), QStringLiteral("5"));
    AddDraw(c, lotto, QDate(1992, 1, 4), QStringLiteral("1,2,3,4,5,6"), QStringLiteral("7"));
    const int holes = LotteryId(c, QStringLiteral("Holes"));
    AddDraw(c, holes, QDate(2020, 6, 1), QStringLiteral("1,15"), QString());
    AddDraw(c, holes, QDate(2021, 6, 1), QStringLiteral("20,22"), QStringLiteral("2"));
    AddDraw(c, holes, QDate(2021, 7, 1), QStringLiteral("5,21"), QStringLiteral("4"));

    const int id = LotteryId(c, lottery);
    const QList<int> expected = Numbers(numbers);
    QList<int> listed;
    // Gaps are compared in the order returned, so they must come in number order.
    for (const TRefGap& gap : Gaps(c, id, from, to, kind))
        listed.append(gap.Number);
    QCOMPARE(listed, expected);

    listed.clear();
    const QString procedure = kind == u"main" ? QStringLiteral("get_single_number_frequency")
                                              : QStringLiteral("get_extra_number_frequency");
    for (const TRefFrequency& f : Frequencies(c, procedure, 1, id, from, to))
        listed.append(f.Numbers.first());
    // Frequencies are sorted first, so only which numbers are listed must match, not their order.
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, expected);

    // Beyond the listed numbers, every statistic over the same period must match the reference
    // computation.
    CompareAllStatistics(c, id, from, to);
}

QTEST_GUILESS_MAIN(TestLotteryRules)
#include "tst_lottery_rules.moc"
