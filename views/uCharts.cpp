/*
 * Helpers that give every chart view the same look and the same kind of count axis: NewChartView
 * makes a configured view, ClearChart empties a chart before it is filled again, and NewCountAxis
 * uses TickStep to pick a round tick interval.
 */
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
        // removeAxis only detaches the axis from the chart, so it is deleted here; the loop walks
        // the list axes() returned before any removal.
        delete axis;
    }
}

int TickStep(int ASpan, int ATicks)
{
    // Tries 1, 2, 5, 10, 20, 50, ... and returns the first step whose ATicks intervals cover
    // ASpan; e.g. span 53 with 6 ticks: 6, 12 and 30 fall short, 60 covers it, so the step is 10.
    for (int power = 1;; power *= 10)
        for (int factor : {1, 2, 5})
            if (ASpan <= ATicks * factor * power)
                return factor * power;
}

QValueAxis* NewCountAxis(QObject* AParent, double AHighest)
{
    // Adds five percent of headroom, at least 1; e.g. 40 gives top 42, step 10, and a range
    // rounded up to 0..50.
    const int top = std::max(1, int(std::ceil(AHighest * 1.05)));
    const int step = TickStep(top, 6);
    auto* axis = new QValueAxis(AParent);
    axis->setRange(0, (top + step - 1) / step * step);
    axis->setTickType(QValueAxis::TicksDynamic);
    // With dynamic ticks anchored at 0, every tick is a multiple of the whole-number step, so "%d"
    // prints each label as a distinct integer.
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%d"));
    return axis;
}
