#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// "Save image..." in a picture's context menu: a chart, or any widget that paints one (the
// heatmaps), as it stands, as PNG or SVG.
class TChartActions : public QObject
{
    Q_OBJECT
public:
    // AFileName suggests a file name without folder or extension. The object lives as long as
    // the picture. A right click on a child that has no menu of its own opens it too.
    static TChartActions* Install(QWidget* APicture, std::function<QString()> AFileName);

    // Writes the picture to APath, as SVG when the name ends in ".svg" and as PNG otherwise;
    // false with AError when the file cannot be written. The SVG's title is the chart's, or the
    // widget's accessible name.
    static bool Save(QWidget* APicture, const QString& APath, QString& AError);

    void SaveWithDialog();

private:
    TChartActions(QWidget* APicture, std::function<QString()> AFileName);

    QWidget* FPicture;
    std::function<QString()> FFileName;
};
