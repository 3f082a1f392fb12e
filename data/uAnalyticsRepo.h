#pragma once

#include "uAnalyticRecords.h"
#include "uDrawCheck.h" // TNumberKind
#include "uQuery.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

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

// The order asked of a statistic's rows: one of its columns, ascending or descending. An empty
// field keeps the order in which the procedure gives its rows.
struct TRowOrder
{
    QString Field;
    bool Descending = false;
};

// The statements behind the gaps and rhythm grids and the timeline chart. Each sets the text and
// binds every parameter, ready for Open(); a grid model opens it when it loads. A field of
// AOrder that is not a column of the statistic is refused (EDrawscopeError): only the listed
// column names ever reach the statement text.
void SelectNumberGaps(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo,
                      const QString& NumberKind, const TRowOrder& Order = {});
// Only the numbers that came more than once.
void SelectNumberRythm(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo,
                       const QString& NumberKind, const TRowOrder& Order = {});
void SelectNumberRythmTimeline(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo,
                               const QString& NumberKind, int Number);

// The columns a gaps or rhythm statement can be ordered by, in the order of the result.
QStringList NumberGapsColumns();
QStringList NumberRythmColumns();

// The draws of a period in their order, each with the numbers of one kind that it holds: the
// history behind a number's run of gaps and the hits of a time slice.
struct TNumberHits
{
    QList<QDate> DrawDates;
    QList<QList<int>> Numbers; // draw by draw, ascending
};

// One statement over the period's draws and their numbers of the kind.
TNumberHits FetchNumberHits(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo,
                            TNumberKind Kind);
