#include "uCharts.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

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

QValueAxis* NewCountAxis(QObject* AParent, double AHighest)
{
    const double top = std::max(1.0, std::ceil(AHighest * 1.05));
    double step = 1;
    for (double power = 1; step * 6 < top; power *= 10)
        for (double factor : {1.0, 2.0, 5.0}) {
            step = factor * power;
            if (step * 6 >= top)
                break;
        }
    auto* axis = new QValueAxis(AParent);
    axis->setRange(0, std::ceil(top / step) * step);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%d"));
    return axis;
}
