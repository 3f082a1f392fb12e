#pragma once

#include "uChance.h"
#include "uLotteryRules.h"
#include "uQuery.h"

#include <QList>

// The rule sets of a lottery ordered by the day from which each holds; the last one is today's
// and equals the lottery's own row. Empty for an unknown lottery.
QList<TLotteryRules> FetchLotteryRules(TQuery& Query, int ALotteryId);

// The rule sets that the period [AFrom, ATo] touches, each with its days in the period and the
// number of the period's draws under it: what the chance figures are computed over.
QList<TChanceEra> FetchChanceEras(TQuery& Query, int ALotteryId, QDate AFrom, QDate ATo);
