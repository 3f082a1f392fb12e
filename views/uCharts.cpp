#include "uCharts.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>

QChartView* NewChartView(QWidget* AParent, const QString& AName)
{
    auto* view = new QChartView(AParent);
    view->setObjectName(AName);
    view->setRenderHint(QPainter::Antialiasing, true);
    QChart* chart = view->chart();
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    QLegend* legend = chart->legend();
    legend->setAlignment(Qt::AlignBottom);
    QFont font = legend->font();
    font.setPointSize(7);
    legend->setFont(font);
    return view;
}

void ClearChart(QChart* AChart)
{
    AChart->removeAllSeries();
    for (QAbstractAxis* axis : AChart->axes()) {
        AChart->removeAxis(axis);
        delete axis;
    }
}
