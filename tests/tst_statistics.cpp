// The statistics procedures against a plain computation over the same draws.
#include "StatisticsCheck.h"
#include "TestDatabase.h"
#include "uNumberUtils.h"
#include "uQuery.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

namespace {

const int kLotto6aus49 = 1; // 6 of 1..49, 1 extra of 0..9
const int kEurojackpot = 2; // 5 of 1..50, 2 extra of 1..12
const int kGosloto645 = 7;  // 6 of 1..45, no extra numbers

// Gives ACount distinct integers from AFrom to ATo inclusive, joined with commas in the order
// drawn and not sorted. bounded excludes its upper bound, hence ATo + 1; a repeat is drawn again,
// so the loop ends only if ACount fits the range.
QString RandomNumbers(QRandomGenerator& ARandom, int ACount, int AFrom, int ATo)
{
    QList<int> numbers;
    while (numbers.size() < ACount) {
        const int x = int(ARandom.bounded(AFrom, ATo + 1));
        if (!numbers.contains(x))
            numbers.append(x);
    }
    QStringList texts;
    for (int x : numbers)
        texts.append(QString::number(x));
    return texts.join(QLatin1Char(','));
}

} // namespace

class TestStatistics : public QObject
{
    Q_OBJECT

private slots:
    void randomHistory_data();
    void randomHistory();
    void handMadeEdges();
    void lotteryWithoutExtraNumbers();
    void unknownLotteryGivesNoRows();
    void badArguments_data();
    void badArguments();
};

void TestStatistics::randomHistory_data()
{
    // The seed also chooses the date layout below: 11 writes the draws in date order, 37 crowds
    // them into few days.
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("draws");
    QTest::addColumn<int>("corrections");
    QTest::newRow("a history written in date order") << 11u << 220 << 0;
    QTest::newRow("draws added in random order, with corrections") << 23u << 260 << 60;
    QTest::newRow("few dates, many draws on one date, many corrections") << 37u << 150 << 90;
}

// Random draws of a 6/49+1 lottery, added in any order of dates and corrected afterwards, so
// that every way of fitting a draw into the history is exercised; then many periods compared.
void TestStatistics::randomHistory()
{
    QFETCH(quint32, seed);
    QFETCH(int, draws);
    QFETCH(int, corrections);
    TTestDatabase db;
    const QString c = db.ConnectionName();
    QRandomGenerator random(seed);

    const QDate first(2019, 1, 1);
    // 40 days for seed 37 puts about 150 draws on 40 dates, so most dates carry several draws.
    const int days = seed == 37u ? 40 : 1100;
    QList<int> ids;
    for (int i = 0; i < draws; ++i) {
        // Integer division spreads seed 11's draws evenly and never backwards: 220 draws over 1100
        // days gives one every 5 days, in date order. Other seeds pick any day, so draws arrive
        // out of order.
        const QDate date =
            seed == 11u ? first.addDays(i * days / draws) : first.addDays(random.bounded(days));
        QString main = RandomNumbers(random, 6, 1, 49);
        // About one draw in 40 gets a 50, one past the main range, which the statistics must still
        // count.
        if (random.bounded(40) == 0)
            main += QStringLiteral(",50"); // stored outside the range: it still counts
        if (random.bounded(40) == 0)
            main += QStringLiteral(",") + main.section(QLatin1Char(','), 0, 0); // twice in one draw
        // About one draw in ten stores no extra number at all.
        const QString extra = random.bounded(10) == 0 ? QString() : RandomNumbers(random, 1, 0, 9);
        ids.append(AddDraw(c, kLotto6aus49, date, main, extra));
        // Every fifth draw of the lottery under test is matched by another lottery's draw on the
        // same date.
        if (i % 5 == 0) // another lottery in between must not leak into this one
            AddDraw(c, kEurojackpot, date, RandomNumbers(random, 5, 1, 50),
                    RandomNumbers(random, 2, 1, 12));
    }
    for (int i = 0; i < corrections; ++i) {
        // A correction may hit the same draw more than once, since ids are picked with repetition.
        const int id = ids.at(int(random.bounded(ids.size())));
        // Half of the corrections move the draw to a new day; the other half keep its date and
        // change only the numbers.
        const QDate date = random.bounded(2) ? first.addDays(random.bounded(days)) : QDate();
        TQuery q(c);
        q.SetSQL(QStringLiteral("SELECT draw_date FROM draws WHERE id = :id"));
        q.SetParam(QStringLiteral("id"), id);
        q.Open();
        // UpdateDraw needs a date, so a kept date is read back from the stored row; the id came
        // from AddDraw, so row 0 exists.
        UpdateDraw(c, id, date.isValid() ? date : q.Rows().at(0).Date(QStringLiteral("draw_date")),
                   RandomNumbers(random, 6, 1, 49), RandomNumbers(random, 1, 0, 9));
    }

    const QDate last = first.addDays(days);
    // Ten days of margin on each side make the period cover every stored draw.
    CompareAllStatistics(c, kLotto6aus49, first.addDays(-10),
                         last.addDays(10)); // the whole history
    CompareAllStatistics(c, kEurojackpot, first, last);
    for (int i = 0; i < 12; ++i) {
        const QDate a = first.addDays(random.bounded(days));
        // b is never before a and at most half the span later.
        const QDate b = a.addDays(random.bounded(days / 2));
        CompareAllStatistics(c, kLotto6aus49, a, b);
    }
    const QDate day = first.addDays(days / 2);
    CompareAllStatistics(c, kLotto6aus49, day, day);                          // one day
    CompareAllStatistics(c, kLotto6aus49, last.addDays(1), last.addDays(30)); // no draws
    // A period whose start follows its end must give the same result from the procedures as from
    // the plain computation.
    CompareAllStatistics(c, kLotto6aus49, last, first);                       // start after end
}

void TestStatistics::handMadeEdges()
{
    TTestDatabase db;
    const QString c = db.ConnectionName();
    // Two draws on one date, a number that stands twice, one outside the range (50), and
    // numbers that never came.
    const int a = AddDraw(c, kLotto6aus49, QDate(2024, 3, 1), QStringLiteral("1,2,3,4,5,6"),
                          QStringLiteral("7"));
    // The spaces around numbers and 11 written twice check that parsing trims each number and that
    // a repeat within one draw is counted once.
    const int b = AddDraw(c, kLotto6aus49, QDate(2024, 3, 1), QStringLiteral("1, 2 ,3,10,11,11"),
                          QStringLiteral("7"));
    const int d =
        AddDraw(c, kLotto6aus49, QDate(2024, 3, 5), QStringLiteral("1,3,50,20,21,22"), QString());
    const int e = AddDraw(c, kLotto6aus49, QDate(2024, 2, 28), QStringLiteral("3,40,41,42,43,44"),
                          QStringLiteral("0"));

    // Gaps returns one row per number of the range plus any stored number outside it, hence 50
    // rows. Each row holds the number, how many of the period's draws came after the last one
    // holding it, and that draw's date. Traced: 2 last in b, then d, so 1; 4 last in a, then b and
    // d, so 2; 40 only before the period, so 3 with no date.
    const QList<TRefGap> gaps =
        Gaps(c, kLotto6aus49, QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("main"));
    QCOMPARE(gaps.size(), 50);
    QCOMPARE(gaps.first(), (TRefGap{1, 0, QDate(2024, 3, 5)}));
    QCOMPARE(gaps.at(1), (TRefGap{2, 1, QDate(2024, 3, 1)}));
    QCOMPARE(gaps.at(3),
             (TRefGap{4, 2, QDate(2024, 3, 1)}));     // the lower id comes first on one date
    QCOMPARE(gaps.at(39), (TRefGap{40, 3, QDate()})); // only before the period
    QCOMPARE(gaps.last(), (TRefGap{50, 0, QDate(2024, 3, 5)}));

    // Over the one day holding a and b: 1 is in both, so 2; 4 only in a, so 1. Only eight numbers
    // came, yet there are 49 rows, so numbers of the range appear with a count of zero.
    const QList<TRefFrequency> single =
        Frequencies(c, QStringLiteral("get_single_number_frequency"), 1, kLotto6aus49,
                    QDate(2024, 3, 1), QDate(2024, 3, 1));
    QCOMPARE(single.at(0), (TRefFrequency{{1}, 2}));
    QCOMPARE(single.at(3), (TRefFrequency{{4}, 1}));
    QVERIFY(single.contains(TRefFrequency{{11}, 1})); // twice in one draw counts once
    QCOMPARE(single.size(), 49);                      // 50 did not come that day

    // The timeline for number 2 lists every draw of the period in date and then id order, with 1
    // where the draw holds the number; b's " 2 " counts after trimming.
    const QList<TRefTimeline> timeline = Timeline(c, kLotto6aus49, QDate(2024, 1, 1),
                                                  QDate(2024, 12, 31), QStringLiteral("main"), 2);
    QCOMPARE(timeline, (QList<TRefTimeline>{{QDate(2024, 2, 28), e, 0},
                                            {QDate(2024, 3, 1), a, 1},
                                            {QDate(2024, 3, 1), b, 1},
                                            {QDate(2024, 3, 5), d, 0}}));
    // The last period is a single day with no draws.
    for (const auto& [from, to] : {std::pair{QDate(2024, 1, 1), QDate(2024, 12, 31)},
                                   std::pair{QDate(2024, 3, 1), QDate(2024, 3, 1)},
                                   std::pair{QDate(2024, 2, 29), QDate(2024, 2, 29)}})
        CompareAllStatistics(c, kLotto6aus49, from, to);
}

void TestStatistics::lotteryWithoutExtraNumbers()
{
    TTestDatabase db;
    const QString c = db.ConnectionName();
    AddDraw(c, kGosloto645, QDate(2024, 5, 1), QStringLiteral("1,2,3,4,5,6"), QString());
    AddDraw(c, kGosloto645, QDate(2024, 5, 2), QStringLiteral("1,7,8,9,10,11"), QString());
    const QDate from(2024, 5, 1), to(2024, 5, 31);
    // Without extra numbers every statistic of the extra kind is empty, while the main gaps still
    // list the 45 numbers of the range.
    QVERIFY(Frequencies(c, QStringLiteral("get_extra_number_frequency"), 1, kGosloto645, from, to)
                .isEmpty());
    QVERIFY(Gaps(c, kGosloto645, from, to, QStringLiteral("extra")).isEmpty());
    QVERIFY(Timeline(c, kGosloto645, from, to, QStringLiteral("extra"), 1).isEmpty());
    QCOMPARE(Gaps(c, kGosloto645, from, to, QStringLiteral("main")).size(), 45);
    CompareAllStatistics(c, kGosloto645, from, to);
}

void TestStatistics::unknownLotteryGivesNoRows()
{
    TTestDatabase db;
    const QString c = db.ConnectionName();
    AddDraw(c, kLotto6aus49, QDate(2024, 5, 1), QStringLiteral("1,2,3,4,5,6"), QStringLiteral("1"));
    const QDate from(2024, 1, 1), to(2024, 12, 31);
    // An unknown lottery id is no error: each procedure returns an empty result.
    QVERIFY(
        Frequencies(c, QStringLiteral("get_single_number_frequency"), 1, 999, from, to).isEmpty());
    QVERIFY(
        Frequencies(c, QStringLiteral("get_pair_number_frequency"), 2, 999, from, to).isEmpty());
    QVERIFY(
        Frequencies(c, QStringLiteral("get_triplet_number_frequency"), 3, 999, from, to).isEmpty());
    QVERIFY(Gaps(c, 999, from, to, QStringLiteral("main")).isEmpty());
    QVERIFY(Timeline(c, 999, from, to, QStringLiteral("main"), 1).isEmpty());
}

void TestStatistics::badArguments_data()
{
    // Each statement calls a procedure with one bad argument; the database must refuse it with
    // exactly the expected message. A NULL kind is quoted as the text NULL.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("a kind other than main or extra")
        << "SELECT * FROM get_number_gaps(1, DATE '2024-01-01', DATE '2024-12-31', 'bonus')"
        << "The number kind must be \"main\" or \"extra\", not \"bonus\".";
    QTest::newRow("a kind in other letters")
        << "SELECT * FROM get_number_rythm(1, DATE '2024-01-01', DATE '2024-12-31', 'MAIN')"
        << "The number kind must be \"main\" or \"extra\", not \"MAIN\".";
    QTest::newRow("no kind") << "SELECT * FROM get_number_rythm_timeline(1, DATE '2024-01-01', "
                                "DATE '2024-12-31', NULL, 1)"
                             << "The number kind must be \"main\" or \"extra\", not \"NULL\".";
    QTest::newRow("no lottery")
        << "SELECT * FROM get_single_number_frequency(NULL, DATE '2024-01-01', DATE '2024-12-31')"
        << "The statistics need a lottery.";
    QTest::newRow("no start of the period")
        << "SELECT * FROM get_triplet_number_frequency(1, NULL, DATE '2024-12-31')"
        << "The statistics need the first and the last day of the period.";
    QTest::newRow("no end of the period")
        << "SELECT * FROM get_number_gaps(1, DATE '2024-01-01', NULL, 'main')"
        << "The statistics need the first and the last day of the period.";
    QTest::newRow("no number for the timeline")
        << "SELECT * FROM get_number_rythm_timeline(1, DATE '2024-01-01', DATE '2024-12-31', "
           "'main', NULL)"
        << "The timeline needs a number.";
}

void TestStatistics::badArguments()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    TTestDatabase db;
    TQuery q(db.ConnectionName());
    q.SetSQL(sql);
    // Open must throw EDatabaseError; if it returns, the test fails.
    try {
        q.Open();
        QFAIL("the statement ran");
    } catch (const EDatabaseError& e) {
        QCOMPARE(e.Message(), message);
    }
}

QTEST_GUILESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
