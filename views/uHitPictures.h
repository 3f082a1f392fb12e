#pragma once

#include "uAnalyticsRepo.h"
#include "uChance.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// The runs of misses of one number in a period: one per pair of hits that follow each other,
// in date order, and the draws after its last hit (all of the period's for a number that never
// came). The misses before its first hit are left out: they began before the period.
struct TGapRuns
{
    QList<int> Runs;
    int Current = 0;
    bool Hit = false; // the number came at least once
};

// How many of the period's draws lie in each time slice, and the number's hits and the hits
// that chance alone gives it there: Hits[row][column], Expected and Deviation (the standard
// deviation of the hits of fair draws) alike.
struct THeatMapData
{
    QList<int> Numbers;
    QStringList Slices;
    QList<QList<int>> Hits;
    QList<QList<double>> Expected;
    QList<QList<double>> Deviation;
};

class THitFigures
{
public:
    static TGapRuns Runs(const TNumberHits& AHits, int ANumber);
    // The runs between two hits of every number of the draws, counted by length: the count of
    // runs of length g at index g.
    static QList<int> LengthCounts(const TNumberHits& AHits);
    // The share of runs of length ALength under fair draws: p (1 - p)^g with p = k / N of each
    // era that draws numbers of the kind, the eras weighed by their draws.
    static double LengthChance(const QList<TChanceEra>& AEras, TNumberKind AKind, int ALength);

    // How many months a slice of the heatmap spans, so that the days AFirst..ALast fit into at
    // most 60 columns: 1, 2, 3, 6, 12, 24, 36, 60 or 120.
    static int SliceMonths(QDate AFirst, QDate ALast);
    // The slices of the draws' days, with the hits of every number of the eras' ranges.
    static THeatMapData HeatMap(const TNumberHits& AHits, const QList<TChanceEra>& AEras,
                                TNumberKind AKind);
};

// Numbers down, time slices across; each cell coloured by how far the number's hits in the
// slice lie from what chance gives, in standard deviations: blue for fewer, white for as
// expected, red for more.
class THeatMap : public QWidget
{
    Q_OBJECT
public:
    explicit THeatMap(QWidget* AParent = nullptr);

    void SetData(THeatMapData AData, TNumberKind AKind);
    const THeatMapData& Data() const { return FData; }
    // The colour of a cell whose hits lie AZ standard deviations from the expected ones.
    static QColor CellColor(double AZ);
    // The cell at APos as (row, column); (-1, -1) outside every cell.
    QPoint CellAt(const QPoint& APos) const;
    // The tooltip of a cell, in the current language.
    QString CellText(int ARow, int AColumn) const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

private:
    QRect Grid() const;

    THeatMapData FData;
    TNumberKind FKind = TNumberKind::Main;
};

// The scale of the heatmaps: fewer, as expected, more.
class THeatLegend : public QWidget
{
    Q_OBJECT
public:
    explicit THeatLegend(QWidget* AParent = nullptr);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
};
