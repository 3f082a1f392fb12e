#pragma once

#include "uLottery.h"
#include "uQuery.h"

#include <QList>

// The lotteries ordered by name, each with its country's code.
QList<TLottery> FetchLotteries(TQuery& Query);
