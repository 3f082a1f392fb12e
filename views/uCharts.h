#pragma once

#include <QString>

class QChart;
class QChartView;
class QWidget;

// The charts of the views, made and cleared alike.

// A chart view named AName whose chart takes the whole of the view (no inner margin or rounded
// frame, so that the names of its legend fit), with a small legend below the plot.
QChartView* NewChartView(QWidget* AParent, const QString& AName);

// Takes the series and axes off a chart, for it to be drawn afresh.
void ClearChart(QChart* AChart);
