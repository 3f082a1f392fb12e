// The statistics procedures against a plain computation over the same draws.
#include "StatisticsReference.h"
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

int AddDraw(const QString& AConnection, int ALottery, QDate ADate, const QString& AMain,
            const QString& AExtra)
{
    TQuery q(AConnection);
    q.SetSQL(QStringLiteral("EXECUTE PROCEDURE add_draw(:lottery_id, :draw_date, :main_numbers, "
                            ":extra_numbers)"));
    q.SetParam(QStringLiteral("lottery_id"), ALottery);
    q.SetParam(QStringLiteral("draw_date"), ADate);
    q.SetParam(QStringLiteral("main_numbers"), AMain);
    q.SetParam(QStringLiteral("extra_numbers"), AExtra);
    q.Open();
    return q.Rows().value(0, TRow(QSqlRecord())).Int(QStringLiteral("draw_id"));
}

void UpdateDraw(const QString& AConnection, int AId, QDate ADate, const QString& AMain,
                const QString& AExtra)
{
    TQuery q(AConnection);
    q.SetSQL(QStringLiteral("EXECUTE PROCEDURE update_draw (:draw_id, :draw_date, :main_numbers, "
                            ":extra_numbers)"));
    q.SetParam(QStringLiteral("draw_id"), AId);
    q.SetParam(QStringLiteral("draw_date"), ADate);
    q.SetParam(QStringLiteral("main_numbers"), AMain);
    q.SetParam(QStringLiteral("extra_numbers"), AExtra);
    q.Execute();
}

TRefLottery ReadLottery(const QString& AConnection, int ALottery)
{
    TQuery q(AConnection);
    q.SetSQL(
        QStringLiteral("SELECT main_start, main_finish, extra_count, extra_start, extra_finish "
                       "FROM lotteries WHERE id = :id"));
    q.SetParam(QStringLiteral("id"), ALottery);
    q.Open();
    const TRow& r = q.Rows().at(0);
    return {r.Int(QStringLiteral("main_start")), r.Int(QStringLiteral("main_finish")),
            r.Int(QStringLiteral("extra_count")), r.Int(QStringLiteral("extra_start")),
            r.Int(QStringLiteral("extra_finish"))};
}

// The reference reads the stored texts, not the derived rows that the procedures count.
TStatisticsReference Reference(const QString& AConnection, int ALottery)
{
    TQuery q(AConnection);
    q.SetSQL(QStringLiteral("SELECT id, draw_date, main_numbers, extra_numbers FROM draws "
                            "WHERE lottery_id = :lottery_id"));
    q.SetParam(QStringLiteral("lottery_id"), ALottery);
    q.Open();
    QList<TRefDraw> draws;
    for (const TRow& r : q.Rows())
        draws.append({r.Int(QStringLiteral("id")), r.Date(QStringLiteral("draw_date")),
                      TNumberUtils::ParseNumbers(r.Text(QStringLiteral("main_numbers"))),
                      TNumberUtils::ParseNumbers(r.Text(QStringLiteral("extra_numbers")))});
    return TStatisticsReference(ReadLottery(AConnection, ALottery), draws);
}

QList<TRow> Select(const QString& AConnection, const QString& ASql, int ALottery, QDate AFrom,
                   QDate ATo, const QString& AKind = QString(), int ANumber = 0)
{
    TQuery q(AConnection);
    q.SetSQL(ASql);
    const QStringList names = TQuery::Placeholders(ASql);
    const bool prefixed = names.contains(QStringLiteral("p_lottery_id"));
    q.SetParam(prefixed ? QStringLiteral("p_lottery_id") : QStringLiteral("lottery_id"), ALottery);
    if (prefixed) {
        q.SetParam(QStringLiteral("p_start_date"), AFrom);
        q.SetParam(QStringLiteral("p_end_date"), ATo);
        q.SetParam(QStringLiteral("p_number_kind"), AKind);
        if (names.contains(QStringLiteral("p_number")))
            q.SetParam(QStringLiteral("p_number"), ANumber);
    } else {
        // The frequency procedures take timestamps; their time of day does not count.
        q.SetParam(QStringLiteral("period_from"), QDateTime(AFrom, QTime(13, 30)));
        q.SetParam(QStringLiteral("period_to"), QDateTime(ATo, QTime(0, 0)));
    }
    q.Open();
    return q.Rows();
}

QList<TRefFrequency> Frequencies(const QString& AConnection, const QString& AProcedure, int ASize,
                                 int ALottery, QDate AFrom, QDate ATo)
{
    const QStringList columns =
        ASize == 1   ? QStringList{QStringLiteral("number")}
        : ASize == 2 ? QStringList{QStringLiteral("number1"), QStringLiteral("number2")}
                     : QStringList{QStringLiteral("number1"), QStringLiteral("number2"),
                                   QStringLiteral("number3")};
    const QString sql = QStringLiteral("SELECT %1, frequency FROM %2(:lottery_id, :period_from, "
                                       ":period_to)")
                            .arg(columns.join(QStringLiteral(", ")), AProcedure);
    QList<TRefFrequency> result;
    for (const TRow& r : Select(AConnection, sql, ALottery, AFrom, ATo)) {
        TRefFrequency f;
        for (const QString& c : columns)
            f.Numbers.append(r.Int(c));
        f.Frequency = r.Int(QStringLiteral("frequency"));
        result.append(f);
    }
    return result;
}

QList<TRefGap> Gaps(const QString& AConnection, int ALottery, QDate AFrom, QDate ATo,
                    const QString& AKind)
{
    QList<TRefGap> result;
    for (const TRow& r :
         Select(AConnection,
                QStringLiteral("SELECT number, gap, last_draw_date FROM get_number_gaps("
                               ":p_lottery_id, :p_start_date, :p_end_date, "
                               ":p_number_kind)"),
                ALottery, AFrom, ATo, AKind))
        result.append({r.Int(QStringLiteral("NUMBER")), r.Int(QStringLiteral("GAP")),
                       r.Date(QStringLiteral("LAST_DRAW_DATE"))});
    return result;
}

QList<TRefTimeline> Timeline(const QString& AConnection, int ALottery, QDate AFrom, QDate ATo,
                             const QString& AKind, int ANumber)
{
    QList<TRefTimeline> result;
    for (const TRow& r : Select(AConnection,
                                QStringLiteral("SELECT draw_date, draw_id, hit FROM "
                                               "get_number_rythm_timeline(:p_lottery_id, "
                                               ":p_start_date, :p_end_date, :p_number_kind, "
                                               ":p_number)"),
                                ALottery, AFrom, ATo, AKind, ANumber))
        result.append({r.Date(QStringLiteral("DRAW_DATE")), r.Int(QStringLiteral("DRAW_ID")),
                       r.Int(QStringLiteral("HIT"))});
    return result;
}

QString Describe(const QList<TRefFrequency>& AList)
{
    QStringList parts;
    for (const TRefFrequency& f : AList.mid(0, 12)) {
        QStringList n;
        for (int x : f.Numbers)
            n.append(QString::number(x));
        parts.append(n.join(QLatin1Char('-')) + QLatin1Char(':') + QString::number(f.Frequency));
    }
    return parts.join(QLatin1Char(' '));
}

// Checks every procedure of one lottery over one period against the reference.
void CompareAll(const QString& AConnection, int ALottery, QDate AFrom, QDate ATo)
{
    const TStatisticsReference ref = Reference(AConnection, ALottery);
    const QString where = QStringLiteral("lottery %1, %2..%3")
                              .arg(ALottery)
                              .arg(AFrom.toString(Qt::ISODate), ATo.toString(Qt::ISODate));
    auto check = [&](const QList<TRefFrequency>& AActual, const QList<TRefFrequency>& AExpected,
                     const char* AWhat) {
        if (AActual != AExpected)
            QFAIL(qPrintable(
                QStringLiteral("%1, %2:\n actual   %3\n expected %4")
                    .arg(QLatin1String(AWhat), where, Describe(AActual), Describe(AExpected))));
    };
    check(Frequencies(AConnection, QStringLiteral("get_single_number_frequency"), 1, ALottery,
                      AFrom, ATo),
          ref.Single(AFrom, ATo, false), "single");
    check(Frequencies(AConnection, QStringLiteral("get_extra_number_frequency"), 1, ALottery, AFrom,
                      ATo),
          ref.Single(AFrom, ATo, true), "extra");
    check(Frequencies(AConnection, QStringLiteral("get_pair_number_frequency"), 2, ALottery, AFrom,
                      ATo),
          AFrom > ATo ? QList<TRefFrequency>() : ref.Combinations(AFrom, ATo, 2), "pairs");
    check(Frequencies(AConnection, QStringLiteral("get_triplet_number_frequency"), 3, ALottery,
                      AFrom, ATo),
          AFrom > ATo ? QList<TRefFrequency>() : ref.Combinations(AFrom, ATo, 3), "triplets");

    for (const QString& kind : {QStringLiteral("main"), QStringLiteral("extra")}) {
        const bool extra = kind == QLatin1String("extra");
        const QList<TRefGap> gaps = Gaps(AConnection, ALottery, AFrom, ATo, kind);
        const QList<TRefGap> expectedGaps = ref.Gaps(AFrom, ATo, extra);
        QVERIFY2(gaps == expectedGaps,
                 qPrintable(QStringLiteral("gaps %1, %2: %3 rows, expected %4")
                                .arg(kind, where)
                                .arg(gaps.size())
                                .arg(expectedGaps.size())));

        const QList<TRow> rythm = Select(
            AConnection,
            QStringLiteral("SELECT number, cnt, avg_interval, uniformity FROM get_number_rythm("
                           ":p_lottery_id, :p_start_date, :p_end_date, :p_number_kind)"),
            ALottery, AFrom, ATo, kind);
        const QList<TRefRythm> expectedRythm = ref.Rythm(AFrom, ATo, extra);
        QCOMPARE(rythm.size(), expectedRythm.size());
        for (int i = 0; i < rythm.size(); ++i) {
            const TRow& r = rythm[i];
            const TRefRythm& e = expectedRythm[i];
            const QString row =
                QStringLiteral("rythm %1 number %2, %3").arg(kind).arg(e.Number).arg(where);
            QVERIFY2(r.Int(QStringLiteral("NUMBER")) == e.Number, qPrintable(row));
            QVERIFY2(r.Int(QStringLiteral("CNT")) == e.Cnt, qPrintable(row));
            QVERIFY2(r.IsNull(QStringLiteral("AVG_INTERVAL")) == e.AvgInterval.isNull(),
                     qPrintable(row));
            QVERIFY2(r.IsNull(QStringLiteral("UNIFORMITY")) == e.Uniformity.isNull(),
                     qPrintable(row));
            if (e.Cnt < 2)
                continue;
            QVERIFY2(std::abs(r.Double(QStringLiteral("AVG_INTERVAL")) - e.AvgInterval.toDouble()) <
                         1e-9,
                     qPrintable(row));
            // A value that lies on a rounding tie may go either way by floating-point noise.
            const double scaled = e.UniformityExact * 10000.0;
            const bool tie = std::abs(scaled - std::floor(scaled) - 0.5) < 1e-6;
            const double diff =
                std::abs(r.Double(QStringLiteral("UNIFORMITY")) - e.Uniformity.toDouble());
            QVERIFY2(diff < 1e-9 || (tie && diff < 1.0001e-4),
                     qPrintable(row + QStringLiteral(": %1, expected %2")
                                          .arg(r.Double(QStringLiteral("UNIFORMITY")))
                                          .arg(e.Uniformity.toDouble())));
        }

        const QList<int> numbers = extra ? QList<int>{0, 1, 5, 12} : QList<int>{1, 7, 49, 50};
        for (int number : numbers)
            QVERIFY2(
                Timeline(AConnection, ALottery, AFrom, ATo, kind, number) ==
                    ref.Timeline(AFrom, ATo, extra, number),
                qPrintable(QStringLiteral("timeline %1 %2, %3").arg(kind).arg(number).arg(where)));
    }
}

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
    const int days = seed == 37u ? 40 : 1100;
    QList<int> ids;
    for (int i = 0; i < draws; ++i) {
        const QDate date =
            seed == 11u ? first.addDays(i * days / draws) : first.addDays(random.bounded(days));
        QString main = RandomNumbers(random, 6, 1, 49);
        if (random.bounded(40) == 0)
            main += QStringLiteral(",50"); // stored outside the range: it still counts
        if (random.bounded(40) == 0)
            main += QStringLiteral(",") + main.section(QLatin1Char(','), 0, 0); // twice in one draw
        const QString extra = random.bounded(10) == 0 ? QString() : RandomNumbers(random, 1, 0, 9);
        ids.append(AddDraw(c, kLotto6aus49, date, main, extra));
        if (i % 5 == 0) // another lottery in between must not leak into this one
            AddDraw(c, kEurojackpot, date, RandomNumbers(random, 5, 1, 50),
                    RandomNumbers(random, 2, 1, 12));
    }
    for (int i = 0; i < corrections; ++i) {
        const int id = ids.at(int(random.bounded(ids.size())));
        const QDate date = random.bounded(2) ? first.addDays(random.bounded(days)) : QDate();
        TQuery q(c);
        q.SetSQL(QStringLiteral("SELECT draw_date FROM draws WHERE id = :id"));
        q.SetParam(QStringLiteral("id"), id);
        q.Open();
        UpdateDraw(c, id, date.isValid() ? date : q.Rows().at(0).Date(QStringLiteral("draw_date")),
                   RandomNumbers(random, 6, 1, 49), RandomNumbers(random, 1, 0, 9));
    }

    const QDate last = first.addDays(days);
    CompareAll(c, kLotto6aus49, first.addDays(-10), last.addDays(10)); // the whole history
    CompareAll(c, kEurojackpot, first, last);
    for (int i = 0; i < 12; ++i) {
        const QDate a = first.addDays(random.bounded(days));
        const QDate b = a.addDays(random.bounded(days / 2));
        CompareAll(c, kLotto6aus49, a, b);
    }
    const QDate day = first.addDays(days / 2);
    CompareAll(c, kLotto6aus49, day, day);                          // one day
    CompareAll(c, kLotto6aus49, last.addDays(1), last.addDays(30)); // no draws
    CompareAll(c, kLotto6aus49, last, first);                       // start after end
}

void TestStatistics::handMadeEdges()
{
    TTestDatabase db;
    const QString c = db.ConnectionName();
    // Two draws on one date, a number that stands twice, one outside the range (50), and
    // numbers that never came.
    const int a = AddDraw(c, kLotto6aus49, QDate(2024, 3, 1), QStringLiteral("1,2,3,4,5,6"),
                          QStringLiteral("7"));
    const int b = AddDraw(c, kLotto6aus49, QDate(2024, 3, 1), QStringLiteral("1, 2 ,3,10,11,11"),
                          QStringLiteral("7"));
    const int d =
        AddDraw(c, kLotto6aus49, QDate(2024, 3, 5), QStringLiteral("1,3,50,20,21,22"), QString());
    const int e = AddDraw(c, kLotto6aus49, QDate(2024, 2, 28), QStringLiteral("3,40,41,42,43,44"),
                          QStringLiteral("0"));

    const QList<TRefGap> gaps =
        Gaps(c, kLotto6aus49, QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("main"));
    QCOMPARE(gaps.size(), 50);
    QCOMPARE(gaps.first(), (TRefGap{1, 0, QDate(2024, 3, 5)}));
    QCOMPARE(gaps.at(1), (TRefGap{2, 1, QDate(2024, 3, 1)}));
    QCOMPARE(gaps.at(3),
             (TRefGap{4, 2, QDate(2024, 3, 1)}));     // the lower id comes first on one date
    QCOMPARE(gaps.at(39), (TRefGap{40, 3, QDate()})); // only before the period
    QCOMPARE(gaps.last(), (TRefGap{50, 0, QDate(2024, 3, 5)}));

    const QList<TRefFrequency> single =
        Frequencies(c, QStringLiteral("get_single_number_frequency"), 1, kLotto6aus49,
                    QDate(2024, 3, 1), QDate(2024, 3, 1));
    QCOMPARE(single.at(0), (TRefFrequency{{1}, 2}));
    QCOMPARE(single.at(3), (TRefFrequency{{4}, 1}));
    QVERIFY(single.contains(TRefFrequency{{11}, 1})); // twice in one draw counts once
    QCOMPARE(single.size(), 49);                      // 50 did not come that day

    const QList<TRefTimeline> timeline = Timeline(c, kLotto6aus49, QDate(2024, 1, 1),
                                                  QDate(2024, 12, 31), QStringLiteral("main"), 2);
    QCOMPARE(timeline, (QList<TRefTimeline>{{QDate(2024, 2, 28), e, 0},
                                            {QDate(2024, 3, 1), a, 1},
                                            {QDate(2024, 3, 1), b, 1},
                                            {QDate(2024, 3, 5), d, 0}}));
    for (const auto& [from, to] : {std::pair{QDate(2024, 1, 1), QDate(2024, 12, 31)},
                                   std::pair{QDate(2024, 3, 1), QDate(2024, 3, 1)},
                                   std::pair{QDate(2024, 2, 29), QDate(2024, 2, 29)}})
        CompareAll(c, kLotto6aus49, from, to);
}

void TestStatistics::lotteryWithoutExtraNumbers()
{
    TTestDatabase db;
    const QString c = db.ConnectionName();
    AddDraw(c, kGosloto645, QDate(2024, 5, 1), QStringLiteral("1,2,3,4,5,6"), QString());
    AddDraw(c, kGosloto645, QDate(2024, 5, 2), QStringLiteral("1,7,8,9,10,11"), QString());
    const QDate from(2024, 5, 1), to(2024, 5, 31);
    QVERIFY(Frequencies(c, QStringLiteral("get_extra_number_frequency"), 1, kGosloto645, from, to)
                .isEmpty());
    QVERIFY(Gaps(c, kGosloto645, from, to, QStringLiteral("extra")).isEmpty());
    QVERIFY(Timeline(c, kGosloto645, from, to, QStringLiteral("extra"), 1).isEmpty());
    QCOMPARE(Gaps(c, kGosloto645, from, to, QStringLiteral("main")).size(), 45);
    CompareAll(c, kGosloto645, from, to);
}

void TestStatistics::unknownLotteryGivesNoRows()
{
    TTestDatabase db;
    const QString c = db.ConnectionName();
    AddDraw(c, kLotto6aus49, QDate(2024, 5, 1), QStringLiteral("1,2,3,4,5,6"), QStringLiteral("1"));
    const QDate from(2024, 1, 1), to(2024, 12, 31);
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
    try {
        q.Open();
        QFAIL("the statement ran");
    } catch (const EDatabaseError& e) {
        QCOMPARE(e.Message(), message);
    }
}

QTEST_GUILESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
