/*
 * Recomputes each statistic straight from an in-memory list of draws, sorted once by date and id,
 * so the tests can compare it with the database procedures. Every statistic starts from Period,
 * which keeps that order. The per-number statistics also start from Range, which is built from the
 * rule sets RulesOf finds for the period, so numbers that never came still get a row. Distinct
 * collapses a number repeated within one draw, so each draw counts a number at most once.
 */
#include "StatisticsReference.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

TStatisticsReference::TStatisticsReference(const TRefLottery& ALottery, QList<TRefDraw> ADraws)
    : FLottery(ALottery), FDraws(std::move(ADraws))
{
    // Gaps, Rythm and Timeline read positions from this order. The id breaks ties between draws of
    // the same day, so the order is fixed.
    std::sort(FDraws.begin(), FDraws.end(), [](const TRefDraw& a, const TRefDraw& b) {
        return a.Date != b.Date ? a.Date < b.Date : a.Id < b.Id;
    });
}

// Both ends are inclusive. An end before the start keeps no draw.
QList<TRefDraw> TStatisticsReference::Period(QDate AFrom, QDate ATo) const
{
    QList<TRefDraw> result;
    for (const TRefDraw& d : FDraws)
        if (d.Date >= AFrom && d.Date <= ATo)
            result.append(d);
    return result;
}

QList<TRefRules> TStatisticsReference::RulesOf(QDate AFrom, QDate ATo) const
{
    // The MainCount of 1 in this single set is not read by Range.
    if (FLottery.Rules.isEmpty())
        return {{QDate(), 1, FLottery.MainStart, FLottery.MainFinish, FLottery.ExtraCount,
                 FLottery.ExtraStart, FLottery.ExtraFinish}};
    QList<TRefRules> result;
    const QList<TRefRules>& all = FLottery.Rules;
    for (int i = 0; i < all.size(); ++i) {
        // Rules is taken to be sorted by ValidFrom. The first set also holds before its own day,
        // so it always starts in time.
        const bool startsInTime = i == 0 || all[i].ValidFrom <= ATo;
        // A set ends the day before the next set's ValidFrom. Example: with sets from 2000-01-01
        // and 2020-01-01, a period from 2020-01-01 drops the first set, since 2020-01-01 >
        // 2020-01-01 fails; a period from 2019-12-01 keeps both.
        const bool endsInTime = i + 1 == all.size() || all[i + 1].ValidFrom > AFrom;
        if (startsInTime && endsInTime)
            result.append(all[i]);
    }
    return result;
}

QList<int> TStatisticsReference::Range(QDate AFrom, QDate ATo, bool AExtra) const
{
    QSet<int> numbers;
    for (const TRefRules& r : RulesOf(AFrom, ATo)) {
        // A set without extra numbers adds none, so a period where no set has any gives an empty
        // range.
        if (AExtra && r.ExtraCount == 0)
            continue;
        const int a = AExtra ? r.ExtraStart : r.MainStart;
        const int b = AExtra ? r.ExtraFinish : r.MainFinish;
        // The QSet unites overlapping ranges: 1..49 and 1..50 give 1..50 once.
        for (int x = a; x <= b; ++x)
            numbers.insert(x);
    }
    // QSet has no order, hence the sort.
    QList<int> result(numbers.cbegin(), numbers.cend());
    std::sort(result.begin(), result.end());
    return result;
}

QList<int> TStatisticsReference::Distinct(QList<int> ANumbers)
{
    // The result is ascending. Combinations relies on this to build each tuple in ascending order,
    // so one combination always has one key.
    std::sort(ANumbers.begin(), ANumbers.end());
    ANumbers.erase(std::unique(ANumbers.begin(), ANumbers.end()), ANumbers.end());
    return ANumbers;
}

static bool ByFrequency(const TRefFrequency& a, const TRefFrequency& b)
{
    // Highest frequency first; ties go by the numbers, compared lexicographically, ascending.
    return a.Frequency != b.Frequency ? a.Frequency > b.Frequency : a.Numbers < b.Numbers;
}

QList<TRefFrequency> TStatisticsReference::Single(QDate AFrom, QDate ATo, bool AExtra) const
{
    if (AFrom > ATo || Range(AFrom, ATo, AExtra).isEmpty())
        return {};
    QMap<int, int> counts;
    // The preset zeros give never-drawn numbers a row. A drawn number outside the range still gets
    // one, since QMap's operator[] inserts it.
    for (int x : Range(AFrom, ATo, AExtra))
        counts[x] = 0;
    for (const TRefDraw& d : Period(AFrom, ATo))
        for (int x : Distinct(AExtra ? d.Extra : d.Main))
            ++counts[x];
    QList<TRefFrequency> result;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        result.append({{it.key()}, it.value()});
    std::sort(result.begin(), result.end(), ByFrequency);
    return result;
}

// Only combinations that occurred get a row, so no range check is made. A draw with 5 distinct
// numbers gives 10 pairs or 10 triplets.
QList<TRefFrequency> TStatisticsReference::Combinations(QDate AFrom, QDate ATo, int ASize) const
{
    QMap<QList<int>, int> counts;
    for (const TRefDraw& d : Period(AFrom, ATo)) {
        const QList<int> n = Distinct(d.Main);
        for (int i = 0; i < n.size(); ++i)
            for (int j = i + 1; j < n.size(); ++j) {
                // Any ASize other than 2 counts triplets.
                if (ASize == 2) {
                    ++counts[{n[i], n[j]}];
                    continue;
                }
                for (int k = j + 1; k < n.size(); ++k)
                    ++counts[{n[i], n[j], n[k]}];
            }
    }
    QList<TRefFrequency> result;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        result.append({it.key(), it.value()});
    std::sort(result.begin(), result.end(), ByFrequency);
    return result;
}

QList<TRefGap> TStatisticsReference::Gaps(QDate AFrom, QDate ATo, bool AExtra) const
{
    if (AFrom > ATo || Range(AFrom, ATo, AExtra).isEmpty())
        return {};
    const QList<TRefDraw> period = Period(AFrom, ATo);
    const int n = period.size();
    QMap<int, TRefGap> gaps;
    // A number that never came gets the period's whole draw count as its gap, and an invalid date.
    for (int x : Range(AFrom, ATo, AExtra))
        gaps[x] = {x, n, QDate()};
    // Later draws overwrite earlier ones, so the last hit wins. With 3 draws, a number last seen
    // at index 0 gets gap 2; one seen at index 2 gets 0.
    for (int i = 0; i < n; ++i)
        for (int x : Distinct(AExtra ? period[i].Extra : period[i].Main))
            gaps[x] = {x, n - 1 - i, period[i].Date};
    // QMap values come in key order, so the rows are ascending by number.
    return gaps.values();
}

QList<TRefRythm> TStatisticsReference::Rythm(QDate AFrom, QDate ATo, bool AExtra) const
{
    if (AFrom > ATo || Range(AFrom, ATo, AExtra).isEmpty())
        return {};
    const QList<TRefDraw> period = Period(AFrom, ATo);
    QMap<int, QList<int>> hits; // number -> draw positions 1..N
    for (int i = 0; i < period.size(); ++i)
        for (int x : Distinct(AExtra ? period[i].Extra : period[i].Main))
            hits[x].append(i + 1);
    QList<TRefRythm> result;
    // Only numbers that came get a row, unlike in Single and Gaps.
    for (auto it = hits.cbegin(); it != hits.cend(); ++it) {
        const QList<int>& h = it.value();
        TRefRythm row;
        row.Number = it.key();
        row.Cnt = h.size();
        // Below two hits, both QVariants stay null and UniformityExact stays 0.
        if (h.size() >= 2) {
            QList<double> d;
            for (int j = 0; j + 1 < h.size(); ++j)
                d.append(h[j + 1] - h[j]);
            double sum = 0;
            for (double v : d)
                sum += v;
            const double mean = sum / d.size();
            double var = 0;
            for (double v : d)
                var += (v - mean) * (v - mean);
            // Population variance: divided by the number of intervals, not by one less.
            var /= d.size();
            // The mean rounded half away from zero, exactly: span / (k - 1) to 2 decimals.
            const qint64 span = h.last() - h.first();
            const qint64 m = h.size() - 1;
            // In integers, (200 * span + m) / (2 * m) is 100 * span / m rounded half up, with no
            // binary fraction to tip a .5 case. Since span is never negative, half up is half away
            // from zero. Hits at 1, 4, 6: span 5, m 2, (1000 + 2) / 4 = 250, so 2.50.
            row.AvgInterval = double((200 * span + m) / (2 * m)) / 100.0;
            // One minus the coefficient of variation, so evenly spaced hits give 1. Hits at 1, 4,
            // 6: intervals 3 and 2, mean 2.5, variance 0.25, so 1 - 0.5 / 2.5 = 0.8.
            row.UniformityExact = 1.0 - std::sqrt(var) / mean;
            // Four decimals; std::round takes halves away from zero.
            row.Uniformity = std::round(row.UniformityExact * 10000.0) / 10000.0;
        }
        result.append(row);
    }
    return result;
}

QList<TRefTimeline> TStatisticsReference::Timeline(QDate AFrom, QDate ATo, bool AExtra,
                                                   int ANumber) const
{
    if (AFrom > ATo || Range(AFrom, ATo, AExtra).isEmpty())
        return {};
    QList<TRefTimeline> result;
    // Every draw of the period gets a row, hit or not. contains reads the raw list, so a repeated
    // number still gives 1.
    for (const TRefDraw& d : Period(AFrom, ATo))
        result.append({d.Date, d.Id, (AExtra ? d.Extra : d.Main).contains(ANumber) ? 1 : 0});
    return result;
}
