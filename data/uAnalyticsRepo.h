#pragma once

#include "uAnalyticRecords.h"
#include "uQuery.h"

#include <QDateTime>
#include <QList>

// The frequency lists of a lottery within a period, in the order the database gives them.
QList<TNumberFrequency> FetchSingleNumberFrequency(TQuery& Query, int LotteryId,
                                                   const QDateTime& PeriodFrom,
                                                   const QDateTime& PeriodTo);
QList<TNumberFrequency> FetchPairNumberFrequency(TQuery& Query, int LotteryId,
                                                 const QDateTime& PeriodFrom,
                                                 const QDateTime& PeriodTo);
QList<TNumberFrequency> FetchTripletNumberFrequency(TQuery& Query, int LotteryId,
                                                    const QDateTime& PeriodFrom,
                                                    const QDateTime& PeriodTo);
QList<TNumberFrequency> FetchExtraNumberFrequency(TQuery& Query, int LotteryId,
                                                  const QDateTime& PeriodFrom,
                                                  const QDateTime& PeriodTo);
