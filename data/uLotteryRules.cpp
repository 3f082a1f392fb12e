/*
 * Compares rule sets and, from a list ordered by ValidFrom, picks the set holding on one day or
 * the sets that take over within a period. OfDate and ChangesIn rely on that order and do not
 * sort.
 */
#include "uLotteryRules.h"

TLotteryRules::TLotteryRules(QDate AValidFrom, int AMainCount, int AMainStart, int AMainFinish,
                             int AExtraCount, int AExtraStart, int AExtraFinish)
    : FValidFrom(AValidFrom), FMainCount(AMainCount), FMainStart(AMainStart),
      FMainFinish(AMainFinish), FExtraCount(AExtraCount), FExtraStart(AExtraStart),
      FExtraFinish(AExtraFinish)
{}

// ValidFrom is left out, so two sets from different days with equal numbers count as no change.
bool TLotteryRules::SameNumbers(const TLotteryRules& AOther) const
{
    return FMainCount == AOther.FMainCount && FMainStart == AOther.FMainStart &&
           FMainFinish == AOther.FMainFinish && FExtraCount == AOther.FExtraCount &&
           FExtraStart == AOther.FExtraStart && FExtraFinish == AOther.FExtraFinish;
}

bool TLotteryRules::operator==(const TLotteryRules& AOther) const
{
    return FValidFrom == AOther.FValidFrom && SameNumbers(AOther);
}

std::optional<TLotteryRules> TLotteryRules::OfDate(const QList<TLotteryRules>& ARules, QDate ADate)
{
    if (ARules.isEmpty())
        return std::nullopt;
    // Starting from the first set covers a day before them all. The loop keeps the last set
    // starting on or before ADate: with sets from day 10 and day 40, day 25 and day 5 give the
    // first set and day 50 the second.
    TLotteryRules result = ARules.first();
    for (const TLotteryRules& rules : ARules)
        if (rules.ValidFrom() <= ADate)
            result = rules;
    return result;
}

QList<TLotteryRules> TLotteryRules::ChangesIn(const QList<TLotteryRules>& ARules, QDate AFrom,
                                              QDate ATo)
{
    QList<TLotteryRules> result;
    // The first set also holds before its own day, so its day is never a change.
    for (int i = 1; i < ARules.size(); ++i) {
        const TLotteryRules& rules = ARules.at(i);
        // A set starting on AFrom already holds when the period begins, so it is no change. Each
        // set is compared only with its direct predecessor: for A, B and C where B draws as A
        // does, B is skipped and C is compared with B.
        if (rules.ValidFrom() > AFrom && rules.ValidFrom() <= ATo &&
            !rules.SameNumbers(ARules.at(i - 1)))
            result.append(rules);
    }
    return result;
}
