#pragma once

#include "uLotteryRules.h"
#include "uQuery.h"

#include <QList>

// The rule sets of a lottery ordered by the day from which each holds; the last one is today's
// and equals the lottery's own row. Empty for an unknown lottery.
QList<TLotteryRules> FetchLotteryRules(TQuery& Query, int ALotteryId);
