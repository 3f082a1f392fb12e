#pragma once

#include <QString>

class QChart;
class QChartView;
class QObject;
class QValueAxis;
class QWidget;

// The charts of the views, made and cleared alike.

// A chart view named AName whose chart takes the whole of the view (no inner margin or rounded
// frame, so that the names of its legend fit), with a small legend below the plot.
QChartView* NewChartView(QWidget* AParent, const QString& AName);

// Takes the series and axes off a chart, for it to be drawn afresh.
void ClearChart(QChart* AChart);

// A step of 1, 2 or 5 times a power of ten that puts at most ATicks ticks on ASpan.
int TickStep(int ASpan, int ATicks);

// A vertical axis of counts from 0 a little above AHighest, in whole steps of 1, 2 or 5 times a
// power of ten, at most six of them: every label is a different whole number, however small
// the counts (an empty period's 0..1 included).
QValueAxis* NewCountAxis(QObject* AParent, double AHighest);
