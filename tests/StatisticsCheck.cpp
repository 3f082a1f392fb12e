// Running the statistics procedures and comparing them with the plain computation.
#include "StatisticsCheck.h"

#include "uNumberUtils.h"
#include "uQuery.h"

#include <QTest>

#include <cmath>

// Reads a lottery's number ranges and its history of rules. The first query takes its first row
// without checking, so ALottery must name an existing lottery.
TRefLottery ReadLottery(const QString& AConnection, int ALottery)
{
    TQuery q(AConnection);
    q.SetSQL(
        QStringLiteral("SELECT main_start, main_finish, extra_count, extra_start, extra_finish "
                       "FROM lotteries WHERE id = :id"));
    q.SetParam(QStringLiteral("id"), ALottery);
    q.Open();
    const TRow& r = q.Rows().at(0);
    // The lottery row gives the start and end of the main numbers, plus the extra count and range.
    // The main count is not read here; it only comes with each rule below. Rules starts empty and
    // is filled from the second query.
    TRefLottery lottery{r.Int(QStringLiteral("main_start")),   r.Int(QStringLiteral("main_finish")),
                        r.Int(QStringLiteral("extra_count")),  r.Int(QStringLiteral("extra_start")),
                        r.Int(QStringLiteral("extra_finish")), {}};
    // The table itself, not the procedures that read it.
    q.SetSQL(QStringLiteral("SELECT valid_from, main_count, main_start, main_finish, extra_count, "
                            "extra_start, extra_finish FROM lottery_rules "
                            "WHERE lottery_id = :id ORDER BY valid_from"));
    q.SetParam(QStringLiteral("id"), ALottery);
    q.Open();
    // Rules are appended in valid_from order, so the earliest rule comes first.
    for (const TRow& s : q.Rows())
        lottery.Rules.append(
            {s.Date(QStringLiteral("valid_from")), s.Int(QStringLiteral("main_count")),
             s.Int(QStringLiteral("main_start")), s.Int(QStringLiteral("main_finish")),
             s.Int(QStringLiteral("extra_count")), s.Int(QStringLiteral("extra_start")),
             s.Int(QStringLiteral("extra_finish"))});
    return lottery;
}

// The reference reads the stored texts, not the derived rows that the procedures count.
TStatisticsReference Reference(const QString& AConnection, int ALottery)
{
    // All draws of the lottery are read, with no period and no ORDER BY; narrowing to the period
    // is left to TStatisticsReference. Each main and extra text is parsed with
    // TNumberUtils::ParseNumbers.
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

// Binds the parameters of a procedure call, choosing the naming scheme from the placeholders in
// ASql. With :p_lottery_id present, it binds the dates as plain dates plus the kind, and binds
// p_number only where the statement has it: get_number_rythm has no :p_number, while
// get_number_rythm_timeline does. Otherwise it binds :lottery_id and the two timestamps of the
// frequency procedures.
static QList<TRow> Select(const QString& AConnection, const QString& ASql, int ALottery,
                          QDate AFrom, QDate ATo, const QString& AKind = QString(), int ANumber = 0)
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

// ASize picks the number columns: 1 gives number, 2 gives number1 and number2, and anything else
// gives all three. For ASize 2 and get_pair_number_frequency, the statement becomes SELECT
// number1, number2, frequency FROM get_pair_number_frequency(:lottery_id, :period_from,
// :period_to).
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
    // Rows keep the order in which the procedure returned them. CompareAllStatistics compares
    // whole lists, so this order has to match the reference's.
    for (const TRow& r : Select(AConnection, sql, ALottery, AFrom, ATo)) {
        TRefFrequency f;
        for (const QString& c : columns)
            f.Numbers.append(r.Int(c));
        f.Frequency = r.Int(QStringLiteral("frequency"));
        result.append(f);
    }
    return result;
}

// Gaps of one kind of number, main or extra, as number, gap and last draw date, in the procedure's
// order.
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

// The timeline of one number: one row per draw with its date, id and hit value, as
// get_number_rythm_timeline returns it.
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

// Only the first 12 entries are shown, each as its numbers joined by '-' with its frequency after
// ':'. A pair of 3 and 17 drawn 5 times reads 3-17:5. A difference beyond the twelfth entry
// therefore fails the check but does not show in the message.
static QString Describe(const QList<TRefFrequency>& AList)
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
void CompareAllStatistics(const QString& AConnection, int ALottery, QDate AFrom, QDate ATo)
{
    // The reference is built once and serves every check below.
    const TStatisticsReference ref = Reference(AConnection, ALottery);
    const QString where = QStringLiteral("lottery %1, %2..%3")
                              .arg(ALottery)
                              .arg(AFrom.toString(Qt::ISODate), ATo.toString(Qt::ISODate));
    // QFAIL returns from this lambda only, so CompareAllStatistics itself carries on with the
    // checks that follow a failed frequency comparison.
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
    // A reversed period expects no pairs or triplets without asking the reference, while the
    // single and extra checks above ask it even then.
    check(Frequencies(AConnection, QStringLiteral("get_pair_number_frequency"), 2, ALottery, AFrom,
                      ATo),
          AFrom > ATo ? QList<TRefFrequency>() : ref.Combinations(AFrom, ATo, 2), "pairs");
    check(Frequencies(AConnection, QStringLiteral("get_triplet_number_frequency"), 3, ALottery,
                      AFrom, ATo),
          AFrom > ATo ? QList<TRefFrequency>() : ref.Combinations(AFrom, ATo, 3), "triplets");

    // Each kind runs the same three checks: gaps, rhythm and timelines.
    for (const QString& kind : {QStringLiteral("main"), QStringLiteral("extra")}) {
        const bool extra = kind == QLatin1String("extra");
        const QList<TRefGap> gaps = Gaps(AConnection, ALottery, AFrom, ATo, kind);
        const QList<TRefGap> expectedGaps = ref.Gaps(AFrom, ATo, extra);
        // The gap lists are compared whole, but the message gives only their sizes. A list of the
        // right length with one wrong row therefore reports two equal counts.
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
        // Sizes are compared first, so the loop never indexes past either list.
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
            // A number drawn fewer than twice is checked only for its count and for which values
            // are null. Its interval and uniformity are not compared.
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

        // The same fixed numbers are tried for every lottery, so some may lie outside a given
        // lottery's range. The procedure's timeline must still equal the reference's for them.
        const QList<int> numbers = extra ? QList<int>{0, 1, 5, 12} : QList<int>{1, 7, 49, 50};
        for (int number : numbers)
            QVERIFY2(
                Timeline(AConnection, ALottery, AFrom, ATo, kind, number) ==
                    ref.Timeline(AFrom, ATo, extra, number),
                qPrintable(QStringLiteral("timeline %1 %2, %3").arg(kind).arg(number).arg(where)));
    }
}
