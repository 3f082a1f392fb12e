#pragma once

#include "uDraw.h"
#include "uQuery.h"

#include <QList>

// The lottery's draws dated within the period (both ends), newest first; on one date the
// higher id first.
QList<TDraw> FetchDraws(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo);
// The rows AFirst .. AFirst + ACount - 1 (from 0) of what FetchDraws gives, read alone: a view
// of a long history reads only what it shows.
QList<TDraw> FetchDrawsPage(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo,
                            int AFirst, int ACount);
// The row (from 0) at which draw ADrawId stands in what FetchDraws gives; -1 when it is not there.
int FindDrawRow(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo, int ADrawId);
// How many draws FetchDraws gives for the same arguments. Counted row by row: the list holds
// every stored row, also one written around add_draw (by an older program, or by hand) that
// has no position, which CountDrawsByPosition leaves out.
int CountDraws(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo);
// The days of the lottery's first and latest stored draws, whatever the period.
TDrawSpan FetchDrawSpan(TQuery& Query, int LotteryId);
// Adds a draw and gives its new id.
int InsertDraw(TQuery& Query, int LotteryId, QDate DrawDate, const QString& MainNumbers,
               const QString& ExtraNumbers);
void EditDraw(TQuery& Query, int DrawId, QDate DrawDate, const QString& MainNumbers,
              const QString& ExtraNumbers);

// The same count from the draws' positions within their lottery (draws.seq): two index lookups
// however many draws the days hold, where COUNT(*) visits every one of them.
int CountDrawsByPosition(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo);
