#include "uLotteryRules.h"

TLotteryRules::TLotteryRules(QDate AValidFrom, int AMainCount, int AMainStart, int AMainFinish,
                             int AExtraCount, int AExtraStart, int AExtraFinish)
    : FValidFrom(AValidFrom), FMainCount(AMainCount), FMainStart(AMainStart),
      FMainFinish(AMainFinish), FExtraCount(AExtraCount), FExtraStart(AExtraStart),
      FExtraFinish(AExtraFinish)
{}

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
    TLotteryRules result = ARules.first();
    for (const TLotteryRules& rules : ARules)
        if (rules.ValidFrom() <= ADate)
            result = rules;
    return result;
}
