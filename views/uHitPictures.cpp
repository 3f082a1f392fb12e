/*
 * Computes hit figures for lottery numbers over a series of draws and paints them as a heat map.
 * THitFigures reads TNumberHits, which holds the draw dates and the numbers drawn in each draw.
 * Runs and LengthCounts measure the gaps between hits, LengthChance weighs a gap length by era,
 * and HeatMap counts each number's hits per time slice next to its expected count and standard
 * deviation from the eras' rules. THeatMap colours those cells by how far hits lie from
 * expectation and adds axis labels and tooltips; THeatLegend paints the matching colour scale.
 */
#include "uHitPictures.h"

#include "dmMain.h"
#include "uTranslations.h"

#include <QEvent>
#include <QHash>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Language code from DM, or "en" while DM is null.
QString Language()
{
    return DM ? DM->LanguageCode() : QStringLiteral("en");
}

// Beyond three standard deviations a cell takes the full colour.
constexpr double FullColourZ = 3;
// kFewer colours cells with fewer hits than expected (negative z), kMore those with more.
const QColor kFewer(33, 102, 172);
const QColor kMore(178, 24, 43);

int MonthIndex(QDate ADate)
{
    // Counts months from year 0, so consecutive months differ by 1 across year ends; e.g. 2024-03
    // gives 2024 * 12 + 2 = 24290.
    return ADate.year() * 12 + ADate.month() - 1;
}

QDate MonthStart(int AIndex)
{
    // Inverse of MonthIndex: 24290 / 12 = 2024 and 24290 % 12 + 1 = 3, giving 2024-03-01.
    return QDate(AIndex / 12, AIndex % 12 + 1, 1);
}

// e.g. 3 months from 2024-01 give "2024-01 - 2024-03", and 24 months from 2024-01 give "2024 -
// 2025".
QString SliceLabel(int AFirstMonth, int AMonths)
{
    const QDate first = MonthStart(AFirstMonth);
    const QDate last = MonthStart(AFirstMonth + AMonths - 1);
    if (AMonths == 1)
        return first.toString(QStringLiteral("yyyy-MM"));
    if (AMonths == 12)
        return first.toString(QStringLiteral("yyyy"));
    if (AMonths % 12 == 0)
        return QStringLiteral("%1 - %2").arg(first.year()).arg(last.year());
    return first.toString(QStringLiteral("yyyy-MM")) + QStringLiteral(" - ") +
           last.toString(QStringLiteral("yyyy-MM"));
}

// The month on which the slice holding ADate begins: slices of a year or more begin with a year
// that the step divides, shorter ones on a month that it divides.
int SliceStart(QDate ADate, int AStep)
{
    // e.g. 2023 with step 24 gives 2023 / 2 * 24 = 24264, the month index of 2022-01; month 24290
    // with step 3 gives 24288, which is 2024-01.
    return AStep >= 12 ? ADate.year() / (AStep / 12) * AStep : MonthIndex(ADate) / AStep * AStep;
}

int SliceCount(QDate AFirst, QDate ALast, int AStep)
{
    // e.g. from 2024-02 to 2024-07 in steps of 3, the slices start at 24288, and (24294 - 24288) /
    // 3 + 1 = 3 slices.
    return (MonthIndex(ALast) - SliceStart(AFirst, AStep)) / AStep + 1;
}

} // namespace

TGapRuns THitFigures::Runs(const TNumberHits& AHits, int ANumber)
{
    TGapRuns result;
    int last = -1;
    // Each gap is the number of draws between two draws that contain ANumber; e.g. hits in draws 2
    // and 5 of 8 give Runs {2} and Current 8 - 5 - 1 = 2. With no hit, Current is the number of
    // draws.
    for (int draw = 0; draw < AHits.Numbers.size(); ++draw) {
        if (!AHits.Numbers.at(draw).contains(ANumber))
            continue;
        if (last >= 0)
            result.Runs.append(draw - last - 1);
        last = draw;
    }
    result.Hit = last >= 0;
    result.Current = int(AHits.Numbers.size()) - last - 1;
    return result;
}

QList<int> THitFigures::LengthCounts(const TNumberHits& AHits)
{
    // Counts gaps for all numbers together: counts[n] is how often some number returned after
    // exactly n draws without it, and a number's first hit only records its position.
    QHash<int, int> lastHit;
    QList<int> counts;
    for (int draw = 0; draw < AHits.Numbers.size(); ++draw) {
        for (int number : AHits.Numbers.at(draw)) {
            const auto last = lastHit.constFind(number);
            if (last != lastHit.constEnd()) {
                const int length = draw - *last - 1;
                if (counts.size() <= length)
                    counts.resize(length + 1);
                ++counts[length];
            }
            lastHit.insert(number, draw);
        }
    }
    return counts;
}

double THitFigures::LengthChance(const QList<TChanceEra>& AEras, TNumberKind AKind, int ALength)
{
    double draws = 0;
    double share = 0;
    for (const TChanceEra& era : AEras) {
        if (era.Draws <= 0)
            continue;
        const int start =
            AKind == TNumberKind::Main ? era.Rules.MainStart() : era.Rules.ExtraStart();
        // p comes from TChance::P for the kind's first number, and each era adds its draws times
        // p(1 - p)^ALength; e.g. p = 0.1 and length 2 give 0.081 per draw. With no usable era the
        // result is 0.
        const double p = TChance::P(era.Rules, AKind, {start});
        // Draws without numbers of the kind (extra numbers before their time) hold no runs.
        if (p <= 0)
            continue;
        draws += era.Draws;
        share += era.Draws * p * std::pow(1 - p, ALength);
    }
    return draws > 0 ? share / draws : 0;
}

int THitFigures::SliceMonths(QDate AFirst, QDate ALast)
{
    // Takes the shortest step that gives at most 60 slices; e.g. 2015-01 to 2024-12 needs 120
    // slices by 1 month and 60 by 2, so the step is 2.
    for (int step : {1, 2, 3, 6, 12, 24, 36, 60})
        if (SliceCount(AFirst, ALast, step) <= 60)
            return step;
    return 120;
}

THeatMapData THitFigures::HeatMap(const TNumberHits& AHits, const QList<TChanceEra>& AEras,
                                  TNumberKind AKind)
{
    THeatMapData result;
    // highest < lowest marks that no era has given a range yet; the first usable era sets both
    // bounds, and later eras widen them to the union of all ranges.
    int lowest = 0;
    int highest = -1;
    for (const TChanceEra& era : AEras) {
        if (era.Draws <= 0)
            continue;
        const int start =
            AKind == TNumberKind::Main ? era.Rules.MainStart() : era.Rules.ExtraStart();
        const int finish =
            AKind == TNumberKind::Main ? era.Rules.MainFinish() : era.Rules.ExtraFinish();
        const int count =
            AKind == TNumberKind::Main ? era.Rules.MainCount() : era.Rules.ExtraCount();
        if (count <= 0 || finish < start)
            continue;
        if (highest < lowest) {
            lowest = start;
            highest = finish;
        }
        lowest = std::min(lowest, start);
        highest = std::max(highest, finish);
    }
    // Without draws, or without an era that has numbers of this kind, the result stays empty, and
    // THeatMap paints only its background.
    if (AHits.DrawDates.isEmpty() || highest < lowest)
        return result;
    for (int number = lowest; number <= highest; ++number)
        result.Numbers.append(number);

    const int step = SliceMonths(AHits.DrawDates.first(), AHits.DrawDates.last());
    const int first = SliceStart(AHits.DrawDates.first(), step);
    const int columns = SliceCount(AHits.DrawDates.first(), AHits.DrawDates.last(), step);
    for (int column = 0; column < columns; ++column)
        result.Slices.append(SliceLabel(first + column * step, step));
    // Hits, Expected and variance each have one row per number (index number - lowest) and one
    // column per slice, all starting at zero.
    const QList<int> zeros(columns, 0);
    const QList<double> none(columns, 0.0);
    result.Hits = QList<QList<int>>(result.Numbers.size(), zeros);
    result.Expected = QList<QList<double>>(result.Numbers.size(), none);
    QList<QList<double>> variance(result.Numbers.size(), none);

    int era = 0;
    for (int draw = 0; draw < AHits.DrawDates.size(); ++draw) {
        const QDate date = AHits.DrawDates.at(draw);
        // Draws and eras are walked together, so both must be in date order: era moves past every
        // era that ends before the draw.
        while (era < AEras.size() && AEras.at(era).To < date)
            ++era;
        // e.g. a 2024-05 draw with step 3 and first slice 24288 goes to column (24292 - 24288) / 3
        // = 1.
        const int column = (MonthIndex(date) - first) / step;
        for (int number : AHits.Numbers.at(draw))
            if (number >= lowest && number <= highest)
                ++result.Hits[number - lowest][column];
        // A draw that falls in no era's span still adds its hits but adds nothing to the expected
        // count.
        if (era >= AEras.size() || AEras.at(era).From > date)
            continue;
        for (int row = 0; row < result.Numbers.size(); ++row) {
            // Each draw adds p to the expected count and p(1 - p) to the variance, as for a sum of
            // independent yes/no trials, and the deviation is the square root of that sum.
            const double p = TChance::P(AEras.at(era).Rules, AKind, {result.Numbers.at(row)});
            result.Expected[row][column] += p;
            variance[row][column] += p * (1 - p);
        }
    }
    result.Deviation = variance;
    for (QList<double>& row : result.Deviation)
        for (double& value : row)
            value = std::sqrt(value);
    return result;
}

THeatMap::THeatMap(QWidget* AParent) : QWidget(AParent)
{
    setMouseTracking(true);
    setMinimumHeight(60);
}

void THeatMap::SetData(THeatMapData AData, TNumberKind AKind)
{
    FData = std::move(AData);
    FKind = AKind;
    update();
}

QColor THeatMap::CellColor(double AZ)
{
    // Blends white toward kFewer (negative z) or kMore in proportion to |z| / 3, capped at 1; e.g.
    // z = 1.5 gives t = 0.5, halfway to kMore, and z = 0 gives white.
    const double t = std::clamp(std::fabs(AZ) / FullColourZ, 0.0, 1.0);
    const QColor& end = AZ < 0 ? kFewer : kMore;
    const auto mix = [t](int AWhite, int AEnd) {
        return int(std::lround(AWhite + (AEnd - AWhite) * t));
    };
    return QColor(mix(255, end.red()), mix(255, end.green()), mix(255, end.blue()));
}

QRect THeatMap::Grid() const
{
    // Room for the numbers on the left and the slices below.
    const int left = fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8;
    const int bottom = fontMetrics().height() + 6;
    return rect().adjusted(left, 2, -4, -bottom);
}

QPoint THeatMap::CellAt(const QPoint& APos) const
{
    const QRect grid = Grid();
    if (FData.Numbers.isEmpty() || FData.Slices.isEmpty() || !grid.contains(APos))
        return {-1, -1};
    // Scales the offset by the cell count in 64 bits, so the product cannot overflow int on large
    // widgets.
    const int row = int((APos.y() - grid.top()) * qint64(FData.Numbers.size()) / grid.height());
    const int column = int((APos.x() - grid.left()) * qint64(FData.Slices.size()) / grid.width());
    if (row < 0 || row >= FData.Numbers.size() || column < 0 || column >= FData.Slices.size())
        return {-1, -1};
    return {row, column};
}

QString THeatMap::CellText(int ARow, int AColumn) const
{
    const QString code = Language();
    const QLocale locale(code);
    return QStringLiteral("%1\n%2: %3\n%4: %5\n%6: %7")
        .arg(FData.Slices.at(AColumn), TTranslations::GetText(code, QStringLiteral("NUMBER")),
             QString::number(FData.Numbers.at(ARow)),
             TTranslations::GetText(code, QStringLiteral("HEATMAP_HITS")),
             locale.toString(FData.Hits.at(ARow).at(AColumn)),
             TTranslations::GetText(code, QStringLiteral("EXPECTED")),
             locale.toString(FData.Expected.at(ARow).at(AColumn), 'f', 2));
}

void THeatMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (FData.Numbers.isEmpty() || FData.Slices.isEmpty())
        return;
    const QRect grid = Grid();
    const int rows = int(FData.Numbers.size());
    const int columns = int(FData.Slices.size());
    const auto x = [&](int AColumn) {
        return grid.left() + int(qint64(AColumn) * grid.width() / columns);
    };
    const auto y = [&](int ARow) { return grid.top() + int(qint64(ARow) * grid.height() / rows); };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const double deviation = FData.Deviation.at(row).at(column);
            // z is how many standard deviations the hits lie from expectation; a cell with zero
            // deviation, such as a slice with no draw inside an era, gets the window colour
            // instead.
            const double z =
                deviation > 0
                    ? (FData.Hits.at(row).at(column) - FData.Expected.at(row).at(column)) /
                          deviation
                    : 0;
            // Corners run inclusively up to one pixel before the next cell's edge, so neighbouring
            // cells tile the grid with no gap or overlap.
            painter.fillRect(
                QRect(QPoint(x(column), y(row)), QPoint(x(column + 1) - 1, y(row + 1) - 1)),
                deviation > 0 ? CellColor(z) : palette().window().color());
        }
    }
    // Numbers down the left, as many as fit; slices below, as many as fit.
    painter.setPen(palette().text().color());
    const int lineHeight = fontMetrics().height();
    // rowStep is the smallest stride that keeps labels a line height apart; e.g. 50 rows in 300
    // pixels with 15-pixel lines give ceil(750 / 300) = 3, so every third number is labelled.
    const int rowStep = std::max(1, int(std::ceil(double(lineHeight) * rows / grid.height())));
    for (int row = 0; row < rows; row += rowStep)
        painter.drawText(
            QRect(0, (y(row) + y(row + 1)) / 2 - lineHeight / 2, grid.left() - 4, lineHeight),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(FData.Numbers.at(row)));
    int labelWidth = 0;
    for (const QString& slice : FData.Slices)
        labelWidth = std::max(labelWidth, fontMetrics().horizontalAdvance(slice) + 8);
    // The same stride rule applies to slice labels, and the loop also stops before a label would
    // pass the widget's right edge.
    const int columnStep =
        std::max(1, int(std::ceil(double(labelWidth) * columns / std::max(1, grid.width()))));
    for (int column = 0; column < columns && x(column) + labelWidth <= width();
         column += columnStep)
        painter.drawText(QRect(x(column), grid.bottom() + 3, labelWidth, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, FData.Slices.at(column));
}

bool THeatMap::event(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(AEvent);
        const QPoint cell = CellAt(help->pos());
        // Outside any cell the tooltip is hidden and the event ignored; in both cases true is
        // returned, so QWidget adds no tooltip of its own.
        if (cell.x() < 0) {
            QToolTip::hideText();
            AEvent->ignore();
        } else {
            QToolTip::showText(help->globalPos(), CellText(cell.x(), cell.y()), this);
        }
        return true;
    }
    return QWidget::event(AEvent);
}

THeatLegend::THeatLegend(QWidget* AParent) : QWidget(AParent)
{
    // Room for two lines, the colour bar and the captions under it, plus padding.
    setFixedHeight(2 * fontMetrics().height() + 16);
}

void THeatLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString code = Language();
    // The bar is at most 600 pixels wide, with 10 pixels free on each side.
    const int width = std::min(this->width() - 20, 600);
    const QRect bar(10, 4, width, fontMetrics().height());
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    // Stops at -3, 0 and +3 use CellColor, whose blend is linear in z on each side, so the bar
    // shows the cell colours along its length.
    gradient.setColorAt(0, THeatMap::CellColor(-FullColourZ));
    gradient.setColorAt(0.5, THeatMap::CellColor(0));
    gradient.setColorAt(1, THeatMap::CellColor(FullColourZ));
    painter.fillRect(bar, gradient);
    painter.setPen(palette().text().color());
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    const QRect text(bar.left(), bar.bottom() + 4, bar.width(), fontMetrics().height());
    // The three captions share one rectangle, aligned left, centre and right under the bar's ends
    // and middle.
    painter.drawText(text, Qt::AlignLeft,
                     TTranslations::GetText(code, QStringLiteral("HEATMAP_FEWER")));
    painter.drawText(text, Qt::AlignHCenter,
                     TTranslations::GetText(code, QStringLiteral("HEATMAP_AS_EXPECTED")));
    painter.drawText(text, Qt::AlignRight,
                     TTranslations::GetText(code, QStringLiteral("HEATMAP_MORE")));
}
