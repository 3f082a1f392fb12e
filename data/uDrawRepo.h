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
// How many draws FetchDraws gives for the same arguments. Like FetchDrawsPage and FindDrawRow
// it works from the draws' positions, a few index lookups however long the history; while a
// draw of the lottery has no position (a row written around add_draw, by hand), all three read
// the period row by row, since the list holds that row too. A row deleted or re-dated by hand
// leaves the positions of the others wrong, as it leaves the derived rows of the statistics.
int CountDraws(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo);
// The days of the lottery's first and latest stored draws, whatever the period.
TDrawSpan FetchDrawSpan(TQuery& Query, int LotteryId);
// Adds a draw and gives its new id.
int InsertDraw(TQuery& Query, int LotteryId, QDate DrawDate, const QString& MainNumbers,
               const QString& ExtraNumbers);
void EditDraw(TQuery& Query, int DrawId, QDate DrawDate, const QString& MainNumbers,
              const QString& ExtraNumbers);

// The same count from the draws' positions within their lottery (draws.seq) alone, leaving out
// a draw without a position.
int CountDrawsByPosition(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo);
