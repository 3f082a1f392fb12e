// What chance alone gives: the plain functions against values worked out by hand and published
// tables, and the eras the data module cuts a period into on a real database.
#include "TestDatabase.h"
#include "dmMain.h"
#include "uChance.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// 6 of 1..49 with 1 extra of 1..10 until the end of 2019, then 5 of 1..50 with 2 of 1..12.
const TLotteryRules kOld(QDate(2000, 1, 1), 6, 1, 49, 1, 1, 10);
// From 2020-01-01: 5 of 1..50 and 2 extra of 1..12, in the same argument order as kOld.
const TLotteryRules kNew(QDate(2020, 1, 1), 5, 1, 50, 2, 1, 12);
// Ordered by start date; TChance::Eras and TLotteryRules::OfDate read it in that order.
const QList<TLotteryRules> kRules{kOld, kNew};

// Whole-year eras for 2019 and 2020. The dates only bound the eras; the chance figures use the
// draw counts passed in.
QList<TChanceEra> TwoEras(int AOldDraws, int ANewDraws)
{
    return {{kOld, QDate(2019, 1, 1), QDate(2019, 12, 31), AOldDraws},
            {kNew, QDate(2020, 1, 1), QDate(2020, 12, 31), ANewDraws}};
}

// Fair draws the long way: every history draws k of N without replacement for each draw, and
// every number that came twice gives its uniformity. The 2.5 % and 97.5 % points of them all.
TChanceBand BruteForceBand(const QList<TChanceEra>& AEras, int AHistories, unsigned ASeed)
{
    // A fixed seed makes the simulated band the same on every run.
    std::mt19937 random(ASeed);
    std::vector<double> values;
    for (int h = 0; h < AHistories; ++h) {
        // One list of draw positions per number, indexed by the number itself. 100 slots cover
        // both rule sets' ranges.
        std::vector<std::vector<int>> hits(100);
        // Positions run on across eras, so intervals can span the rule change.
        int index = 0;
        for (const TChanceEra& era : AEras) {
            // The drum is refilled once per era. Each draw then reshuffles its first MainCount
            // slots.
            std::vector<int> drum;
            for (int n = era.Rules.MainStart(); n <= era.Rules.MainFinish(); ++n)
                drum.push_back(n);
            for (int d = 0; d < era.Draws; ++d, ++index) {
                for (int i = 0; i < era.Rules.MainCount(); ++i) {
                    // A partial Fisher-Yates shuffle: slot i takes a ball picked uniformly from
                    // slots i to the end. The first MainCount slots are therefore a draw without
                    // replacement, whatever order earlier draws left.
                    std::uniform_int_distribution<size_t> pick(i, drum.size() - 1);
                    std::swap(drum[size_t(i)], drum[pick(random)]);
                    hits[size_t(drum[size_t(i)])].push_back(index);
                }
            }
        }
        for (const std::vector<int>& positions : hits) {
            // A number needs two hits to have an interval, as in the reference's rhythm.
            if (positions.size() < 2)
                continue;
            double sum = 0;
            double squares = 0;
            for (size_t i = 1; i < positions.size(); ++i) {
                const double d = positions[i] - positions[i - 1];
                sum += d;
                squares += d * d;
            }
            const double n = double(positions.size() - 1);
            const double mean = sum / n;
            // Variance as the mean of squares minus the squared mean, clamped at 0 in case
            // rounding goes below zero. Then 1 - sd / mean, as in the reference's uniformity.
            values.push_back(1 - std::sqrt(std::max(0.0, squares / n - mean * mean)) / mean);
        }
    }
    std::sort(values.begin(), values.end());
    const auto at = [&](double AShare) {
        // Nearest rank: with 1000 values, 0.025 gives index ceil(25) - 1 = 24, and 0.975 gives
        // index 974.
        return values[size_t(std::ceil(AShare * double(values.size()))) - 1];
    };
    return {at(0.025), at(0.975)};
}

} // namespace

// QTest data columns and QFETCH need these types known to the meta-type system.
Q_DECLARE_METATYPE(TNumberKind)
Q_DECLARE_METATYPE(TLotteryRules)
Q_DECLARE_METATYPE(TChanceEra)
Q_DECLARE_METATYPE(TNumberFrequency)

class TestChance : public QObject
{
    Q_OBJECT

private slots:
    void probabilityOfOneDraw_data();
    void probabilityOfOneDraw();
    void expectedDeviationAndZ_data();
    void expectedDeviationAndZ();
    void chiSquareUpperTail_data();
    void chiSquareUpperTail();
    void uniformityTest_data();
    void uniformityTest();
    void gapChance_data();
    void gapChance();
    void expectedInterval();
    void periodCutByRuleSets_data();
    void periodCutByRuleSets();
    void uniformityBandIsReproducible();
    void uniformityBandMatchesFairDraws_data();
    void uniformityBandMatchesFairDraws();
    void countBeyondTwoByChance();
    void dataModuleErasAcrossARuleChange();
};

void TestChance::probabilityOfOneDraw_data()
{
    QTest::addColumn<TLotteryRules>("rules");
    QTest::addColumn<TNumberKind>("kind");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<double>("expected");
    // Any single main number: 6 balls of 49.
    QTest::newRow("a main number: 6/49") << kOld << TNumberKind::Main << QList<int>{7} << 6.0 / 49;
    QTest::newRow("a number outside the range never comes")
        << kOld << TNumberKind::Main << QList<int>{50} << 0.0;
    // Both numbers must come: 6/49 for the first, then 5/48 for the second.
    QTest::newRow("a pair: 6*5 / (49*48)")
        << kOld << TNumberKind::Main << QList<int>{1, 2} << 30.0 / 2352;
    QTest::newRow("a triplet: 6*5*4 / (49*48*47)")
        << kOld << TNumberKind::Main << QList<int>{1, 2, 49} << 120.0 / 110544;
    QTest::newRow("a pair with one number outside")
        << kOld << TNumberKind::Main << QList<int>{1, 50} << 0.0;
    QTest::newRow("an extra number: 2/12")
        << kNew << TNumberKind::Extra << QList<int>{12} << 2.0 / 12;
    QTest::newRow("an extra number outside the older drum")
        << kOld << TNumberKind::Extra << QList<int>{11} << 0.0;
    // kOld draws one extra number, so two can never come together.
    QTest::newRow("two extra numbers where one is drawn")
        << kOld << TNumberKind::Extra << QList<int>{1, 2} << 0.0;
    // With no extra drum, every probability is 0.
    QTest::newRow("no extra numbers at all") << TLotteryRules(QDate(2000, 1, 1), 6, 1, 49, 0, 0, 0)
                                             << TNumberKind::Extra << QList<int>{0} << 0.0;
}

void TestChance::probabilityOfOneDraw()
{
    QFETCH(TLotteryRules, rules);
    QFETCH(TNumberKind, kind);
    QFETCH(QList<int>, numbers);
    QFETCH(double, expected);
    // QCOMPARE on doubles allows the usual fuzzy margin.
    QCOMPARE(TChance::P(rules, kind, numbers), expected);
}

void TestChance::expectedDeviationAndZ_data()
{
    QTest::addColumn<QList<TChanceEra>>("eras");
    QTest::addColumn<TNumberKind>("kind");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("z"); // NaN: no z
    const double nan = std::nan("");
    // 100 * 6/49 = 12.2449; variance 100 * 6/49 * 43/49 = 10.7455.
    QTest::newRow("one rule set") << TwoEras(100, 0) << TNumberKind::Main << QList<int>{7} << 15
                                  << 12.244897959 << 0.840473289;
    // Adds 50 * 5/50 = 5 and 50 * 0.1 * 0.9 = 4.5.
    QTest::newRow("across the rule change") << TwoEras(100, 50) << TNumberKind::Main
                                            << QList<int>{7} << 20 << 17.244897959 << 0.705612928;
    // 50 exists only under kNew: expected 50 * 0.1 = 5, variance 4.5, z = 3 / sqrt(4.5) = 1.4142.
    QTest::newRow("a number of the newer range only")
        << TwoEras(100, 50) << TNumberKind::Main << QList<int>{50} << 8 << 5.0 << 1.414213562;
    // 100 * 30/2352 + 50 * 20/2450.
    QTest::newRow("a pair across the rule change")
        << TwoEras(100, 50) << TNumberKind::Main << QList<int>{1, 2} << 3 << 1.683673469
        << 1.020416668;
    // Outside every range, the expected count and the variance are 0, so no z can be formed.
    QTest::newRow("a stored number outside every range has no z")
        << TwoEras(100, 50) << TNumberKind::Main << QList<int>{60} << 2 << 0.0 << nan;
    // No draws: expected 0, the deviation equals the frequency, and there is no z.
    QTest::newRow("no draws") << TwoEras(0, 0) << TNumberKind::Main << QList<int>{7} << 0 << 0.0
                              << nan;
    QTest::newRow("extra: 100 * 1/10 + 50 * 2/12")
        << TwoEras(100, 50) << TNumberKind::Extra << QList<int>{3} << 10 << 18.333333333
        << (10 - 18.333333333) / std::sqrt(100 * 0.1 * 0.9 + 50.0 * 2 / 12 * 10 / 12);
}

void TestChance::expectedDeviationAndZ()
{
    QFETCH(QList<TChanceEra>, eras);
    QFETCH(TNumberKind, kind);
    QFETCH(QList<int>, numbers);
    QFETCH(int, frequency);
    QFETCH(double, expected);
    QFETCH(double, z);
    // The deviation is checked as frequency minus expected.
    const TChanceFigures figures = TChance::Figures(eras, kind, numbers, frequency);
    QVERIFY(std::fabs(figures.Expected - expected) < 1e-8);
    QVERIFY(std::fabs(figures.Deviation - (frequency - expected)) < 1e-8);
    // A NaN in the z column means no z is expected.
    QCOMPARE(figures.Z.has_value(), !std::isnan(z));
    if (figures.Z)
        QVERIFY2(std::fabs(*figures.Z - z) < 1e-8,
                 qPrintable(QString::number(*figures.Z, 'g', 12)));
}

void TestChance::chiSquareUpperTail_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("df");
    QTest::addColumn<double>("p");
    // The 5 % and 1 % points of the published tables, and closed forms where df is even.
    QTest::newRow("df 1 at 3.841") << 3.841 << 1.0 << 0.0500137;
    QTest::newRow("df 2 at 9.210") << 9.210 << 2.0 << 0.0100017;
    // With df 2, the tail is exactly e^(-x/2).
    QTest::newRow("df 2 at 2: e^-1") << 2.0 << 2.0 << std::exp(-1.0);
    QTest::newRow("df 3 at 7") << 7.0 << 3.0 << 0.0718978;
    QTest::newRow("df 5 at 11.070") << 11.070 << 5.0 << 0.0500096;
    QTest::newRow("df 10 at 18.307") << 18.307 << 10.0 << 0.0500006;
    // At x equal to df, the tail is a little under one half, since the mean lies above the median.
    QTest::newRow("df 48 at 48") << 48.0 << 48.0 << 0.4728497;
    QTest::newRow("df 48 at 65.171") << 65.171 << 48.0 << 0.0499980;
    QTest::newRow("df 100 at 124.342") << 124.342 << 100.0 << 0.0500007;
    // At 0, the whole distribution lies above.
    QTest::newRow("df 4 at 0") << 0.0 << 4.0 << 1.0;
}

void TestChance::chiSquareUpperTail()
{
    QFETCH(double, x);
    QFETCH(double, df);
    QFETCH(double, p);
    const double got = TChance::ChiSquareUpperTail(x, df);
    // Tolerance 5e-7 against the tabled values.
    QVERIFY2(std::fabs(got - p) < 5e-7, qPrintable(QString::number(got, 'g', 10)));
}

void TestChance::uniformityTest_data()
{
    QTest::addColumn<TLotteryRules>("rules");
    QTest::addColumn<int>("draws");
    QTest::addColumn<QList<TNumberFrequency>>("counts");
    QTest::addColumn<double>("chi2");
    QTest::addColumn<int>("df");
    QTest::addColumn<double>("p");
    const TLotteryRules twoOfFour(QDate(2000, 1, 1), 2, 1, 4, 0, 0, 0);
    // E = 6 * 2/4 = 3; sum (O - E)^2 / E = (9 + 0 + 1 + 4) / 3; times (4 - 1) / (4 - 2) = 7.
    QTest::newRow("two of four, six draws")
        << twoOfFour << 6 << QList<TNumberFrequency>{{{1}, 6}, {{2}, 3}, {{3}, 2}, {{4}, 1}} << 7.0
        << 3 << 0.0718978;
    // The same counts as a list without the number that never came, plus a stored number
    // outside the range: neither changes the test.
    QTest::newRow("a missing number counts 0, one outside the range is left out")
        << twoOfFour << 6 << QList<TNumberFrequency>{{{1}, 6}, {{2}, 4}, {{3}, 2}, {{9}, 5}}
        << (9.0 + 1 + 1 + 9) / 3 * 1.5 << 3 << TChance::ChiSquareUpperTail(10, 3);
    // Every count equals E = 3, so chi2 is 0 and p is 1.
    QTest::newRow("perfectly even counts")
        << twoOfFour << 6 << QList<TNumberFrequency>{{{1}, 3}, {{2}, 3}, {{3}, 3}, {{4}, 3}} << 0.0
        << 3 << 1.0;
}

void TestChance::uniformityTest()
{
    QFETCH(TLotteryRules, rules);
    QFETCH(int, draws);
    QFETCH(QList<TNumberFrequency>, counts);
    QFETCH(double, chi2);
    QFETCH(int, df);
    QFETCH(double, p);
    const TChanceEra era{rules, QDate(2019, 3, 1), QDate(2019, 3, 31), draws};
    // One era holding the given draws.
    const std::optional<TUniformityTest> test = TChance::Uniformity(era, TNumberKind::Main, counts);
    QVERIFY(test);
    QCOMPARE(test->EraFrom, QDate(2019, 3, 1));
    QCOMPARE(test->Draws, draws);
    QVERIFY(std::fabs(test->Chi2 - chi2) < 1e-9);
    QCOMPARE(test->DegreesOfFreedom, df);
    QVERIFY(std::fabs(test->P - p) < 5e-6);

    // No test where there is nothing to test.
    QVERIFY(!TChance::Uniformity({rules, era.From, era.To, 0}, TNumberKind::Main, counts));
    // twoOfFour has no extra numbers, so the extra kind gives no test either.
    QVERIFY(!TChance::Uniformity(era, TNumberKind::Extra, counts));
}

void TestChance::gapChance_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("gap");
    QTest::addColumn<double>("chance");
    // 100 draws under 6/49, then 50 under 5/50.
    QTest::newRow("no gap") << 7 << 0 << 1.0;
    // A miss under kNew has chance 1 - 5/50 = 0.9 per draw.
    QTest::newRow("within the newer rules") << 7 << 30 << std::pow(0.9, 30);
    // Counting back from the last draw: 50 misses under kNew, then 10 under kOld at 43/49 each.
    QTest::newRow("back across the rule change")
        << 7 << 60 << std::pow(0.9, 50) * std::pow(43.0 / 49, 10);
    QTest::newRow("never came: every draw")
        << 7 << 150 << std::pow(0.9, 50) * std::pow(43.0 / 49, 100);
    // Under kOld, 50 cannot come, so those 10 older draws miss for certain and add a factor of 1.
    QTest::newRow("a number the older drum lacked") << 50 << 60 << std::pow(0.9, 50);
}

void TestChance::gapChance()
{
    QFETCH(int, number);
    QFETCH(int, gap);
    QFETCH(double, chance);
    // Gaps count back from the end of 100 old draws followed by 50 new ones.
    const double got = TChance::GapChance(TwoEras(100, 50), TNumberKind::Main, number, gap);
    QVERIFY2(std::fabs(got - chance) < 1e-12 * std::max(1.0, chance / 1e-12),
             qPrintable(QString::number(got, 'g', 12)));
}

void TestChance::expectedInterval()
{
    // Under the rule set of the period's last draw.
    QCOMPARE(TChance::ExpectedInterval(TwoEras(100, 50), TNumberKind::Main), 10.0);
    // Without newer draws, the last draw falls under kOld: 49 / 6.
    QCOMPARE(TChance::ExpectedInterval(TwoEras(100, 0), TNumberKind::Main), 49.0 / 6);
    // 12 extra numbers with 2 per draw: 6.
    QCOMPARE(TChance::ExpectedInterval(TwoEras(100, 50), TNumberKind::Extra), 6.0);
    // No draws: no interval.
    QVERIFY(!TChance::ExpectedInterval(TwoEras(0, 0), TNumberKind::Main));
}

void TestChance::periodCutByRuleSets_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QList<QDate>>("eraDays"); // first and last day of each era
    QTest::addColumn<QList<int>>("draws");
    QTest::newRow("across the change") << QDate(2019, 12, 1) << QDate(2020, 1, 31)
                                       << QList<QDate>{QDate(2019, 12, 1), QDate(2019, 12, 31),
                                                       QDate(2020, 1, 1), QDate(2020, 1, 31)}
                                       << QList<int>{2, 2};
    // Before kOld's own day, kOld still holds; no draw falls in 1990.
    QTest::newRow("before the first set: it holds")
        << QDate(1990, 1, 1) << QDate(1990, 1, 31)
        << QList<QDate>{QDate(1990, 1, 1), QDate(1990, 1, 31)} << QList<int>{0};
    // The change day itself starts an era under kNew, and both January 2020 draws fall in it.
    QTest::newRow("from the day of the change")
        << QDate(2020, 1, 1) << QDate(2020, 2, 1)
        << QList<QDate>{QDate(2020, 1, 1), QDate(2020, 2, 1)} << QList<int>{2};
    // An end before the start gives no eras.
    QTest::newRow("an end before the start")
        << QDate(2020, 2, 1) << QDate(2020, 1, 1) << QList<QDate>{} << QList<int>{};
}

void TestChance::periodCutByRuleSets()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QList<QDate>, eraDays);
    QFETCH(QList<int>, draws);
    // Two draw days on each side of the rule change.
    const QList<QDate> drawDates{QDate(2019, 12, 1), QDate(2019, 12, 31), QDate(2020, 1, 1),
                                 QDate(2020, 1, 31)};
    const QList<TChanceEra> eras = TChance::Eras(kRules, from, to, drawDates);
    QCOMPARE(eras.size(), draws.size());
    // Eras and expected days are paired in order, two days per era.
    for (int i = 0; i < eras.size(); ++i) {
        QCOMPARE(eras.at(i).From, eraDays.at(2 * i));
        QCOMPARE(eras.at(i).To, eraDays.at(2 * i + 1));
        QCOMPARE(eras.at(i).Draws, draws.at(i));
        // Each era carries the rule set in force on its first day.
        QCOMPARE(eras.at(i).Rules, *TLotteryRules::OfDate(kRules, eras.at(i).From));
    }
}

void TestChance::uniformityBandIsReproducible()
{
    const QList<TChanceEra> eras = TwoEras(300, 200);
    const std::optional<TChanceBand> first = TChance::UniformityBand(eras, TNumberKind::Main);
    const std::optional<TChanceBand> again = TChance::UniformityBand(eras, TNumberKind::Main);
    QVERIFY(first && again);
    // Exact equality: the band does not vary between calls.
    QCOMPARE(first->Low, again->Low);
    QCOMPARE(first->High, again->High);
    QVERIFY(first->Low < first->High);

    // Too few draws for any number to come twice: no band.
    QVERIFY(!TChance::UniformityBand(TwoEras(1, 0), TNumberKind::Main));
    QVERIFY(!TChance::UniformityBand(TwoEras(0, 0), TNumberKind::Main));
}

void TestChance::uniformityBandMatchesFairDraws_data()
{
    QTest::addColumn<QList<TChanceEra>>("eras");
    // A short history, a long one, and one across both rule sets.
    QTest::newRow("one rule set, 40 draws") << TwoEras(40, 0);
    QTest::newRow("one rule set, 400 draws") << TwoEras(400, 0);
    QTest::newRow("across the rule change") << TwoEras(150, 150);
}

void TestChance::uniformityBandMatchesFairDraws()
{
    // The band comes from one number per group of alike numbers and jumps from hit to hit; it
    // must agree with whole draws simulated the long way.
    QFETCH(QList<TChanceEra>, eras);
    const std::optional<TChanceBand> band = TChance::UniformityBand(eras, TNumberKind::Main);
    QVERIFY(band);
    // 600 simulated histories with seed 7; both ends must agree within 0.03.
    const TChanceBand brute = BruteForceBand(eras, 600, 7);
    const QString figures = QStringLiteral("%1 .. %2 against %3 .. %4")
                                .arg(band->Low)
                                .arg(band->High)
                                .arg(brute.Low)
                                .arg(brute.High);
    QVERIFY2(std::fabs(band->Low - brute.Low) < 0.03, qPrintable(figures));
    QVERIFY2(std::fabs(band->High - brute.High) < 0.03, qPrintable(figures));
}

void TestChance::countBeyondTwoByChance()
{
    // 49 * P(|Z| >= 2) = 49 * 0.0455 = 2.23: "about 2 to 3".
    QVERIFY(std::fabs(TChance::ExpectedBeyondTwo(49) - 2.2295129) < 1e-6);
    // The union of both main ranges, 1..50.
    QCOMPARE(TChance::RangeSize(TwoEras(100, 50), TNumberKind::Main), 50);
    QCOMPARE(TChance::RangeSize(TwoEras(100, 0), TNumberKind::Main), 49);
    // Extra numbers: 1..10 and 1..12 unite to 12 numbers.
    QCOMPARE(TChance::RangeSize(TwoEras(100, 50), TNumberKind::Extra), 12);
    // 49 * 48 / 2 = 1176 and 49 * 48 * 47 / 6 = 18424.
    QCOMPARE(TChance::Choose(49, 2), 1176.0);
    QCOMPARE(TChance::Choose(49, 3), 18424.0);
}

void TestChance::dataModuleErasAcrossARuleChange()
{
    // Eurojackpot's extra drum grew from 10 to 12 balls on 2022-03-25.
    TTestDatabase db;
    // A database and data module of this test's own.
    TDM dm(db.Folder(), {});
    const int eurojackpot = 2;
    // The first two draws fall before the change, the third on its day, and the fourth after
    // March.
    dm.AddDraw(eurojackpot, QDate(2022, 3, 18), "1,2,3,4,5", "1,10");
    dm.AddDraw(eurojackpot, QDate(2022, 3, 22), "6,7,8,9,10", "2,3");
    dm.AddDraw(eurojackpot, QDate(2022, 3, 25), "1,7,8,9,50", "11,12");
    dm.AddDraw(eurojackpot, QDate(2022, 4, 2), "1,2,3,4,5", "3,12");
    // Written last, it moves the positions of the draws after it.
    dm.AddDraw(eurojackpot, QDate(2022, 2, 25), "11,12,13,14,15", "4,5");
    const QList<TChanceEra> eras =
        dm.GetChanceEras(eurojackpot, QDate(2022, 3, 1), QDate(2022, 3, 31));
    // March splits at the change day: 3-1 to 3-24 with two draws, then 3-25 onward with one. The
    // February and April draws stay outside.
    QCOMPARE(eras.size(), 2);
    QCOMPARE(eras.at(0).Rules.ExtraFinish(), 10);
    QCOMPARE(eras.at(0).To, QDate(2022, 3, 24));
    QCOMPARE(eras.at(0).Draws, 2);
    QCOMPARE(eras.at(1).Rules.ExtraFinish(), 12);
    QCOMPARE(eras.at(1).From, QDate(2022, 3, 25));
    QCOMPARE(eras.at(1).Draws, 1);
    // The positions give the counts of COUNT(*), for any days.
    for (const auto& [from, to] : {std::pair(QDate(2022, 2, 1), QDate(2022, 4, 30)),
                                   std::pair(QDate(2022, 3, 22), QDate(2022, 3, 25)),
                                   std::pair(QDate(2022, 3, 26), QDate(2022, 4, 1)),
                                   std::pair(QDate(2022, 5, 1), QDate(2022, 4, 1))}) {
        // The eras' draw counts must add up to the database count for any days.
        const QList<TChanceEra> days = dm.GetChanceEras(eurojackpot, from, to);
        int draws = 0;
        for (const TChanceEra& era : days)
            draws += era.Draws;
        // An inverted period has no eras, so 0 is expected without asking for the count.
        QCOMPARE(draws, from <= to ? dm.GetDrawsCount(eurojackpot, from, to) : 0);
    }

    // Each era is counted on its own for its test.
    const QList<TNumberFrequency> counts =
        dm.GetNumberFrequency(eurojackpot, TNumberKind::Extra, eras.at(0).From, eras.at(0).To);
    // The frequencies come from the first era's days only, so the test sees just its two draws.
    const std::optional<TUniformityTest> test =
        TChance::Uniformity(eras.at(0), TNumberKind::Extra, counts);
    QVERIFY(test);
    // Two draws of 2 of 10: E = 0.4; numbers 1, 2, 3, 10 once, six never.
    const double chi2 = (4 * 0.36 + 6 * 0.16) / 0.4 * 9 / 8;
    QVERIFY(std::fabs(test->Chi2 - chi2) < 1e-9);
    // Ten extra numbers, minus one.
    QCOMPARE(test->DegreesOfFreedom, 9);

    // Expected counts over the whole period use each draw's own drum: 2/10 twice, 2/12 once.
    const TChanceFigures figures = TChance::Figures(eras, TNumberKind::Extra, {3}, 1);
    // Number 3 under each draw's own drum: two draws at 2/10 and one at 2/12.
    QVERIFY(std::fabs(figures.Expected - (0.4 + 2.0 / 12)) < 1e-12);
}

QTEST_GUILESS_MAIN(TestChance)
#include "tst_chance.moc"
