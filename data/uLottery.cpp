/*
 * Builds a lottery value from its fields and formats it for lists as its name followed by its
 * country prefix in brackets.
 */
#include "uLottery.h"

TLottery::TLottery(int AID, int ACountryID, QString ALotteryName, int AMainCount, int AMainStart,
                   int AMainFinish, int AExtraCount, int AExtraStart, int AExtraFinish,
                   QString ACountryPrefix)
    : FID(AID), FCountryID(ACountryID), FLotteryName(std::move(ALotteryName)),
      FMainCount(AMainCount), FMainStart(AMainStart), FMainFinish(AMainFinish),
      FExtraCount(AExtraCount), FExtraStart(AExtraStart), FExtraFinish(AExtraFinish),
      FCountryPrefix(std::move(ACountryPrefix))
{}

QString TLottery::ToString() const
{
    // The two-string arg fills both markers in one pass, so a "%2" inside the name is not
    // replaced.
    return QStringLiteral("%1 (%2)").arg(FLotteryName, FCountryPrefix);
}
