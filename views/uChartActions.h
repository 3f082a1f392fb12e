#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QChartView;

// "Save image..." in a chart's context menu: the chart as it stands, as PNG or SVG.
class TChartActions : public QObject
{
    Q_OBJECT
public:
    // AFileName suggests a file name without folder or extension. The object lives as long as
    // the chart.
    static TChartActions* Install(QChartView* AChart, std::function<QString()> AFileName);

    // Writes the chart to APath, as SVG when the name ends in ".svg" and as PNG otherwise; false
    // with AError when the file cannot be written.
    static bool Save(QChartView* AChart, const QString& APath, QString& AError);

    void SaveWithDialog();

private:
    TChartActions(QChartView* AChart, std::function<QString()> AFileName);

    QChartView* FChart;
    std::function<QString()> FFileName;
};
