#pragma once

#include "uDraw.h"
#include "uQuery.h"

#include <QList>

// The lottery's draws dated within the period (both ends), newest first; on one date the
// higher id first.
QList<TDraw> FetchDraws(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo);
// How many draws FetchDraws gives for the same arguments.
int CountDraws(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo);
// Adds a draw and gives its new id.
int InsertDraw(TQuery& Query, int LotteryId, QDate DrawDate, const QString& MainNumbers,
               const QString& ExtraNumbers);
void EditDraw(TQuery& Query, int DrawId, QDate DrawDate, const QString& MainNumbers,
              const QString& ExtraNumbers);

// The same count from the draws' positions within their lottery (draws.seq): two index lookups
// however many draws the days hold, where COUNT(*) visits every one of them.
int CountDrawsByPosition(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo);
