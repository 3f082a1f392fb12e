/*
 * Shows, for one lottery and period, each number's count, average interval and uniformity in a
 * grid. The current row's values appear in a details panel, next to what chance alone gives, and a
 * chart shows the selected number's hits over time. SetData loads the grid through the data
 * module, then the chance values, then takes the first row's number and builds the chart. Row
 * changes reach the panel through DataSourceDataChange, which moves the chart only when the row's
 * number differs from the one shown. A title click reloads the grid in the new order, using the
 * lottery and kind of the last load.
 */
#include "frRythm.h"

#include "uCaptions.h"
#include "uChartActions.h"
#include "uGridActions.h"
#include "uGrids.h"
#include "uMessages.h"
#include "uViewHead.h"

#include "dmMain.h"
#include "uFonts.h"

#include <QApplication>
#include <QBrush>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// This is both the field of the grid's fourth column and the key by which the role hook finds that
// column, so the two uses must stay equal.
const QString UniformityField = QStringLiteral("UNIFORMITY");

// The grid's columns as designed; a language whose titles need more widens them.
const int ColumnWidths[] = {65, 70, 80, 95};
// The grid's designed width. The four columns take 310 of it, and FitCaptions keeps the other 44
// for what surrounds them, so a widened title grows the grid by exactly its extra width.
constexpr int GridWidth = 354;
// Least width of the draws count title; FitCaptions widens it to fit the longest translation.
constexpr int DrawsCountTitleWidth = 100;

// Sets the object name and hands back the same pointer, so a widget is created and named in one
// expression.
template <typename T> T* Named(T* AWidget, const QString& AName)
{
    AWidget->setObjectName(AName);
    return AWidget;
}

// A sunken horizontal rule of fixed height, used as the separator above each row of the details
// panel.
QFrame* TopLine(const QString& AName, int AHeight, QWidget* AParent)
{
    auto* line = Named(new QFrame(AParent), AName);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(AHeight);
    return line;
}

// Only the WindowText role changes, on a copy of the label's palette, so the label's other colours
// stay as they were.
void SetTextColour(QLabel* ALabel, const QColor& AColour)
{
    QPalette palette = ALabel->palette();
    palette.setColor(QPalette::WindowText, AColour);
    ALabel->setPalette(palette);
}

// Local midnight of the date, in milliseconds since the epoch. This is the x value of a timeline
// point, on the same scale as the date axis, whose range also starts at a midnight.
qint64 DayMSecs(QDate ADate)
{
    return ADate.startOfDay().toMSecsSinceEpoch();
}

} // namespace

// The timeline query shares the data module's connection, and the kind starts as main numbers
// before any load.
TfrmRythm::TfrmRythm(QWidget* AParent)
    : TfrView(AParent), FDQueryTimeLine(DM->ConnectionName()), FNumberKind(QStringLiteral("main")),
      FSort(NumberRythmColumns(), TSortState::TNewField::KeepDirection)
{
    // The model is parented to the view, which deletes it. It must exist before CreateControls,
    // which puts it in the grid.
    FDQuery = new TQueryTableModel(DM->ConnectionName(), this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    FDQuery->SetColumns({{QStringLiteral("NUMBER"), TQueryTableModel::TFormat::Plain},
                         {QStringLiteral("CNT"), TQueryTableModel::TFormat::Plain},
                         {QStringLiteral("AVG_INTERVAL"), TQueryTableModel::TFormat::Decimal},
                         {UniformityField, TQueryTableModel::TFormat::Fixed2}});
    // The hook answers only the foreground of the uniformity column. An empty variant elsewhere,
    // or for a neutral uniformity whose colour is invalid, leaves the grid's own text colour.
    FDQuery->SetRoleHook([](const QVariant& AValue, const TQueryTableModel::TColumn& AColumn,
                            int ARole) -> QVariant {
        if (ARole != Qt::ForegroundRole || AColumn.Field != UniformityField)
            return {};
        const QColor colour = GridUniformityColor(AValue);
        return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
    });
    CreateControls();
}

// Builds the head with the period and draws count, then a fixed-height top panel whose splitter
// holds the grid and the details panel, then the chart below, which takes the remaining height.
// The signal connections come last.
void TfrmRythm::CreateControls()
{
    const QString ui = UiFontFamily;
    const QFont bold = ViewFont(ui, 12, true);

    QVBoxLayout* container = BuildHead(true);
    QHBoxLayout* period = PeriodLayout();
    lblDrawsCountTitle = Named(new QLabel(pnlPeriod), QStringLiteral("lblDrawsCountTitle"));
    lblDrawsCount = Named(new QLabel(pnlPeriod), QStringLiteral("lblDrawsCount"));
    for (QLabel* label : {lblDrawsCountTitle, lblDrawsCount})
        label->setFont(bold);
    lblDrawsCountTitle->setFixedWidth(DrawsCountTitleWidth);
    lblDrawsCountTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDrawsCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    period->addWidget(lblDrawsCountTitle);
    period->addWidget(lblDrawsCount);

    pnlTop = Named(new QFrame(pnlContainer), QStringLiteral("pnlTop"));
    pnlTop->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlTop->setFixedHeight(247);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(1, 1, 1, 1);
    Splitter = Named(new QSplitter(Qt::Horizontal, pnlTop), QStringLiteral("Splitter"));
    Splitter->setChildrenCollapsible(false);
    top->addWidget(Splitter);

    DBGrid = Named(new QTableView(Splitter), QStringLiteral("DBGrid"));
    DBGrid->setModel(FDQuery);
    TRowIndicatorHeader::Install(DBGrid);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->setSortingEnabled(false);
    DBGrid->horizontalHeader()->setFont(ViewFont(ui, 12, false));
    DBGrid->horizontalHeader()->setSectionsClickable(true);
    // Titles keep their regular font whatever is selected, so the widths measured for them hold.
    DBGrid->horizontalHeader()->setHighlightSections(false);
    DBGrid->verticalHeader()->setDefaultSectionSize(22);
    for (int i = 0; i < 4; ++i)
        DBGrid->setColumnWidth(i, ColumnWidths[i]);
    DBGrid->resize(GridWidth, DBGrid->height());
    Splitter->addWidget(DBGrid);
    // The lambda runs on each use, so the grid's actions follow whichever kind, extra or main, is
    // current at that moment.
    TGridActions::InstallForView(DBGrid, &FLottery, &FPeriodFrom, &FPeriodTo, [this] {
        return FNumberKind == QLatin1String("extra") ? QStringLiteral("extra-rhythm")
                                                     : QStringLiteral("rhythm");
    });

    pnlRight = Named(new QWidget(Splitter), QStringLiteral("pnlRight"));
    auto* right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(10, 0, 0, 0);
    right->setSpacing(0);
    Splitter->addWidget(pnlRight);
    // The grid keeps its width when the window grows and the details panel takes the rest; the
    // 1000 only sets the panel's share at the start.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({GridWidth, 1000});

    // One row of the details panel: a caption on the left and its value on the right.
    const auto detailRow = [&](const QString& AName, int AHeight, QLabel*& ACaption,
                               const QString& ACaptionName, QLabel*& AValue,
                               const QString& AValueName) {
        auto* panel = Named(new QWidget(pnlRight), AName);
        panel->setFixedHeight(AHeight);
        panel->setFont(bold);
        auto* layout = new QHBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        ACaption = Named(new QLabel(panel), ACaptionName);
        AValue = Named(new QLabel(panel), AValueName);
        AValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AValue->setFont(bold);
        SetTextColour(AValue, Qt::blue);
        layout->addWidget(ACaption);
        layout->addStretch(1);
        layout->addWidget(AValue);
        right->addWidget(panel);
    };
    // Only the first hint is italic, as designed. Each wraps: none fits the panel on one line.
    const auto hint = [&](const QString& AName, bool AItalic) {
        auto* label = Named(new QLabel(pnlRight), AName);
        label->setFont(ViewFont(ui, 12, false, AItalic));
        label->setWordWrap(true);
        label->setContentsMargins(0, 0, 0, 5);
        right->addWidget(label);
        return label;
    };

    right->addWidget(TopLine(QStringLiteral("bvlNumber"), 3, pnlRight));
    detailRow(QStringLiteral("pnlNumber"), 18, lblNumber, QStringLiteral("lblNumber"), dbtNumber,
              QStringLiteral("dbtNumber"));
    right->addWidget(TopLine(QStringLiteral("bvlCnt"), 5, pnlRight));
    detailRow(QStringLiteral("pnlCnt"), 21, lblCnt, QStringLiteral("lblCnt"), dbtCnt,
              QStringLiteral("dbtCnt"));
    lblCntHint = hint(QStringLiteral("lblCntHint"), true);
    right->addWidget(TopLine(QStringLiteral("bvlAvgInterval"), 3, pnlRight));
    detailRow(QStringLiteral("pnlAvgInterval"), 21, lblAvgInterval,
              QStringLiteral("lblAvgInterval"), dbtAvgInterval, QStringLiteral("dbtAvgInterval"));
    lblAvgIntervalHint = hint(QStringLiteral("lblAvgIntervalHint"), false);
    right->addWidget(TopLine(QStringLiteral("bvlUniformity"), 3, pnlRight));
    detailRow(QStringLiteral("pnlUniformity"), 21, lblUniformity, QStringLiteral("lblUniformity"),
              dbtUniformity, QStringLiteral("dbtUniformity"));
    lblUniformityHint = hint(QStringLiteral("lblUniformityHint"), false);
    // Chance alone, in grey between a caption and the number's own value.
    const auto chanceBeside = [&](QLabel* AValue, const QString& AName) {
        auto* label = Named(new QLabel(AValue->parentWidget()), AName);
        label->setFont(ViewFont(ui, 12, false));
        SetTextColour(label, QColor(96, 96, 96));
        // The value's parent is a panel laid out by detailRow, so its layout is a QHBoxLayout. The
        // label goes in right before the value, then the spacing, which lands between the two
        // because the value's index has moved up by one. The row ends as caption, stretch, chance,
        // 8 pixels, value.
        auto* row = static_cast<QHBoxLayout*>(AValue->parentWidget()->layout());
        row->insertWidget(row->indexOf(AValue), label);
        row->insertSpacing(row->indexOf(AValue), 8);
        return label;
    };
    lblAvgIntervalChance = chanceBeside(dbtAvgInterval, QStringLiteral("lblAvgIntervalChance"));
    lblUniformityChance = chanceBeside(dbtUniformity, QStringLiteral("lblUniformityChance"));
    right->addStretch(1);
    container->addWidget(pnlTop);
    SetNoDrawsHost(DBGrid);

    ChartRythm = Named(new QChartView(pnlContainer), QStringLiteral("ChartRythm"));
    // The export title carries the selected number and falls back to a fixed name when no lottery
    // is set.
    TChartActions::Install(ChartRythm, [this] {
        return QStringLiteral("%1 - TimeLine %2")
            .arg(FLottery ? FLottery->LotteryName() : QStringLiteral("Drawscope"))
            .arg(FSelectedNumber);
    });
    ChartRythm->setRenderHint(QPainter::Antialiasing, true);
    ChartRythm->chart()->legend()->hide();
    ChartRythm->chart()->setTitle(QStringLiteral("TimeLine"));
    container->addWidget(ChartRythm, 1);

    // Connected after setModel, so that on a reset the current index is already gone.
    // A row change can redraw the chart: its failure is shown here like a click's.
    const auto dataChange = [this] { TMessages::Guard(this, [this] { DataSourceDataChange(); }); };
    connect(DBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, dataChange);
    connect(FDQuery, &QAbstractItemModel::modelReset, this, dataChange);
    // A click also asks the chart to follow. If the row change already moved it, FollowCurrentRow
    // finds the same number and returns without a query.
    connect(DBGrid, &QTableView::clicked, this, [this](const QModelIndex& AIndex) {
        TMessages::Guard(this, [&] { DBGridCellClick(AIndex); });
    });
    // Runs after the header font is set, since the title widths are measured from that font.
    FitCaptions();
    connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int AColumn) { TMessages::Guard(this, [&] { DBGridTitleClick(AColumn); }); });
}

// The order matters. The kind is set back to main before LoadData and LoadChance read it. The
// first row's number is taken before the chart is created, because during the first load
// FollowCurrentRow finds no series and leaves the number alone. LoadData passes no row order, and
// the sort state is reset to match.
void TfrmRythm::SetData(TOptionalLottery ALottery)
{
    TakeData(std::move(ALottery));
    ApplyLanguage();
    FNumberKind = QStringLiteral("main");
    LoadData();
    LoadChance();
    // 0 stands for no row; BuildChart then leaves the number out of the title.
    FSelectedNumber =
        FDQuery->LoadedRowCount() > 0 ? FDQuery->Row(0).Int(QStringLiteral("NUMBER")) : 0;
    InitChart();
    BuildChart();
    FSort.Reset();
    ShowDrawsCount();
}

// The grid's titles come from the translation table, keyed by each column's field. ShowChance
// rebuilds the chance texts, whose patterns are translated, and FitCaptions follows.
void TfrmRythm::ApplyLanguage()
{
    const QString lang = LanguageCode();
    const auto text = [](const char* AKey) { return Text(QString::fromLatin1(AKey)); };
    ApplyHeadLanguage(text("NUMBER_RYTHM") + QStringLiteral(": ") + text("INTERVAL_ANALYSIS"));
    const QList<TQueryTableModel::TColumn>& columns = FDQuery->Columns();
    for (int i = 0; i < columns.size(); ++i)
        FDQuery->SetTitle(i, TTranslations::GetText(lang, columns.at(i).Field));
    lblNumber->setText(text("NUMBER"));
    lblCnt->setText(text("NUMBER_RYTHM_CNT_DETAILS"));
    lblCntHint->setText(text("NUMBER_RYTHM_CNT_HINT"));
    lblAvgInterval->setText(text("NUMBER_RYTHM_AVG_INTERVAL_DETAILS"));
    lblAvgIntervalHint->setText(text("NUMBER_RYTHM_AVG_INTERVAL_HINT"));
    lblUniformity->setText(text("NUMBER_RYTHM_UNIFORMITY_DETAILS"));
    lblUniformityHint->setText(text("NUMBER_RYTHM_UNIFORMITY_HINT"));
    lblDrawsCountTitle->setText(text("DRAWS_COUNT"));
    ShowChance();
    FitCaptions();
}

void TfrmRythm::LoadChance()
{
    // Both values are cleared first, so without a lottery the chance labels end up empty.
    FExpectedInterval.reset();
    FUniformityBand.reset();
    if (FLottery) {
        // Anything but extra counts as main, the same rule as in the grid's actions.
        const TNumberKind kind =
            FNumberKind == QLatin1String("extra") ? TNumberKind::Extra : TNumberKind::Main;
        // The eras split the period by rule set, so the chance follows each rule set's own draws.
        const QList<TChanceEra> eras = DM->GetChanceEras(FLottery->ID(), FPeriodFrom, FPeriodTo);
        FExpectedInterval = TChance::ExpectedInterval(eras, kind);
        FUniformityBand = TChance::UniformityBand(eras, kind);
    }
    ShowChance();
}

// Gives an empty text where no chance value is known. The band shows its low and high ends in the
// uniformity's format.
void TfrmRythm::ShowChance()
{
    // In the formats of the values beside them.
    const auto format = [](double AValue, TQueryTableModel::TFormat AFormat) {
        return TQueryTableModel::FormatValue(AValue, AFormat);
    };
    lblAvgIntervalChance->setText(
        FExpectedInterval ? Text(QStringLiteral("RYTHM_CHANCE_INTERVAL"))
                                .arg(format(*FExpectedInterval, TQueryTableModel::TFormat::Decimal))
                          : QString());
    lblUniformityChance->setText(
        FUniformityBand ? Text(QStringLiteral("RYTHM_CHANCE_BAND"))
                              .arg(format(FUniformityBand->Low, TQueryTableModel::TFormat::Fixed2),
                                   format(FUniformityBand->High, TQueryTableModel::TFormat::Fixed2))
                        : QString());
}

// Starts from the 44 pixels outside the columns and adds each column's width. Each width is at
// least the designed one and wide enough for the longest title in any language.
void TfrmRythm::FitCaptions()
{
    // Measured over every language, so that a change of language never moves the layout.
    QHeaderView* titles = DBGrid->horizontalHeader();
    const QList<TQueryTableModel::TColumn>& columns = FDQuery->Columns();
    int gridWidth =
        GridWidth - ColumnWidths[0] - ColumnWidths[1] - ColumnWidths[2] - ColumnWidths[3];
    for (int i = 0; i < columns.size(); ++i) {
        const int width = TCaptions::TitleWidth(titles, TCaptions::AllTexts(columns.at(i).Field),
                                                ColumnWidths[i]);
        DBGrid->setColumnWidth(i, width);
        gridWidth += width;
    }
    // Example: if only the uniformity title needs 120 instead of 95, the grid needs 379. With
    // splitter sizes 354 and 600, the total of 954 is split into 379 and 575, and the right pane
    // never drops below 1. A grid already wide enough is left as it is, and the minimum width
    // below stops the splitter from cutting a title later.
    if (Splitter->sizes().value(0) < gridWidth) {
        const int total = Splitter->sizes().value(0) + Splitter->sizes().value(1);
        Splitter->setSizes({gridWidth, std::max(total - gridWidth, 1)});
        DBGrid->resize(gridWidth, DBGrid->height());
    }
    DBGrid->setMinimumWidth(gridWidth);
    lblDrawsCountTitle->setFixedWidth(TCaptions::LabelWidth(
        lblDrawsCountTitle, TCaptions::AllTexts(QStringLiteral("DRAWS_COUNT")),
        DrawsCountTitleWidth));
}

namespace {

// The bands of a uniformity, the same in the grid and in the details: below 0 red, above 0 and
// below 0.5 AModerate, from 0.5 on green; no value, and exactly 0, keep ANeutral.
QColor UniformityColor(const QVariant& AUniformity, const QColor& ANeutral, const QColor& AModerate)
{
    // isNull catches a database NULL carried in a valid variant, and isValid catches the empty
    // variant the details panel passes when there is no row.
    if (AUniformity.isNull() || !AUniformity.isValid())
        return ANeutral;
    const double value = AUniformity.toDouble();
    if (value < 0)
        return QColor(255, 0, 0);
    if (value == 0)
        return ANeutral;
    if (value < 0.5)
        return AModerate;
    return QColor(0, 128, 0);
}

} // namespace

QColor TfrmRythm::GridUniformityColor(const QVariant& AUniformity)
{
    // The neutral colour is invalid, so the role hook gives no brush and the grid's default colour
    // stays.
    return UniformityColor(AUniformity, QColor(), QColor(255, 128, 0));
}

// A darker orange than the grid's: it stands alone on the window's background.
QColor TfrmRythm::LabelUniformityColor(const QVariant& AUniformity, const QColor& AWindowText)
{
    // The neutral colour is the caller's window text, so a uniformity of 0, or a missing one,
    // looks like plain text.
    return UniformityColor(AUniformity, AWindowText, QColor(204, 119, 34));
}

// Returns the number of intervals plus one, since the tick count includes both ends.
int TfrmRythm::DateTickCount(int ADays)
{
    // A tick a day where the labels fit; a longer period gets whole-day steps where its length
    // allows, so that the ticks stay on midnight.
    // About eleven "dd.MM.yy" labels fit the chart's width side by side.
    constexpr int MaxIntervals = 10;
    // Up to ten days there is a tick each day: 7 days give 8 ticks. 0 days, a one-day period,
    // gives 2 ticks, at the two ends of its single day.
    if (ADays <= MaxIntervals)
        return std::max(ADays, 1) + 1;
    // The first divisor that gives at most ten intervals decides. For 30 days, step 3 gives 10
    // intervals and 11 ticks; for 14 days, step 2 gives 7 intervals and 8 ticks. If that first
    // step leaves fewer than five intervals, the search stops: 22 days with step 11 gives 2
    // intervals, and a prime such as 13 gives 1.
    for (int step = 2; step <= ADays; ++step)
        if (ADays % step == 0 && ADays / step <= MaxIntervals) {
            if (ADays / step >= MaxIntervals / 2)
                return ADays / step + 1;
            break;
        }
    // Nine ticks make eight equal intervals over the whole range.
    return 9; // evenly spaced, not on midnight
}

void TfrmRythm::LoadData()
{
    // Unloads first, so a view without a lottery shows an empty grid.
    FDQuery->Unload();
    if (!FLottery)
        return;
    // The lottery and kind are kept because a re-sort must query the same set.
    FLoadedLotteryId = FLottery->ID();
    FLoadedKind = FNumberKind;
    DM->PrepareNumberRythm(FDQuery->Query(), FLoadedLotteryId, FPeriodFrom, FPeriodTo, FLoadedKind);
    FDQuery->Load();
    SelectFirstRow();
}

// Creates the series and both axes on the chart, which owns them. The y axis labels only 0 and 1,
// as whole numbers. The x axis runs from the first day's midnight to the last day's, the span that
// DateTickCount divides.
void TfrmRythm::InitChart()
{
    QChart* chart = ChartRythm->chart();
    FSeriesHits = new QLineSeries(chart);
    FSeriesHits->setObjectName(QStringLiteral("FSeriesHits"));
    QPen pen(QColor(0, 128, 0));
    pen.setWidth(2);
    FSeriesHits->setPen(pen);
    FSeriesHits->setPointsVisible(false);
    FSeriesHits->setPointLabelsVisible(false);
    chart->addSeries(FSeriesHits);

    FAxisY = new QValueAxis(chart);
    FAxisY->setRange(0, 1);
    FAxisY->setTickCount(2);
    FAxisY->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(FAxisY, Qt::AlignLeft);
    FSeriesHits->attachAxis(FAxisY);

    const QDate from = FPeriodFrom;
    const QDate to = FPeriodTo;
    FAxisX = new QDateTimeAxis(chart);
    FAxisX->setFormat(QStringLiteral("dd.MM.yy"));
    // A one-day period still needs a range of some width.
    const QDateTime last = to > from ? to.startOfDay() : from.endOfDay();
    FAxisX->setRange(from.startOfDay(), last);
    FAxisX->setTickCount(DateTickCount(int(from.daysTo(to))));
    chart->addAxis(FAxisX, Qt::AlignBottom);
    FSeriesHits->attachAxis(FAxisX);
}

void TfrmRythm::BuildChart()
{
    // The title names the number only where it is a row of the grid, not the 0 of an empty one.
    QString title = QStringLiteral("TimeLine");
    if (FDQuery->LoadedRowCount() > 0)
        title += QStringLiteral(" \u00B7 ") + QString::number(FSelectedNumber);
    ChartRythm->chart()->setTitle(title);
    // Without a lottery the series is only cleared. Otherwise the timeline query runs for the
    // selected number, and replace swaps in the whole point list in one step.
    if (!FLottery) {
        if (FSeriesHits)
            FSeriesHits->clear();
        return;
    }
    DM->PrepareNumberRythmTimeline(FDQueryTimeLine, FLottery->ID(), FPeriodFrom, FPeriodTo,
                                   FNumberKind, FSelectedNumber);
    FDQueryTimeLine.Open();
    QList<QPointF> points;
    points.reserve(FDQueryTimeLine.Rows().size());
    for (const TRow& row : FDQueryTimeLine.Rows())
        points.append(QPointF(qreal(DayMSecs(row.Date(QStringLiteral("draw_date")))),
                              row.Int(QStringLiteral("hit"))));
    FSeriesHits->replace(points);
}

void TfrmRythm::ShowDrawsCount()
{
    // Without a lottery the count is 0 and no query runs.
    if (!FLottery) {
        lblDrawsCount->setText(QStringLiteral("0"));
        return;
    }
    lblDrawsCount->setText(
        QString::number(DM->GetDrawsCount(FLottery->ID(), FPeriodFrom, FPeriodTo)));
}

void TfrmRythm::SelectFirstRow()
{
    if (FDQuery->LoadedRowCount() > 0)
        DBGrid->setCurrentIndex(FDQuery->index(0, 0));
    // Called directly because with no rows the current row never changes, yet the panel must still
    // be cleared.
    DataSourceDataChange();
}

void TfrmRythm::DataSourceDataChange()
{
    const QModelIndex current = DBGrid->currentIndex();
    // Also rejects an index past the loaded rows, so a stale current index shows empty values.
    const bool hasRow = current.isValid() && current.row() < FDQuery->LoadedRowCount();
    const auto show = [&](QLabel* ALabel, int AColumn) {
        const TQueryTableModel::TColumn& column = FDQuery->Columns().at(AColumn);
        ALabel->setText(hasRow ? TQueryTableModel::FormatValue(
                                     FDQuery->Cell(current.row(), AColumn), column.Format)
                               : QString());
    };
    // The four labels take columns 0 to 3 in the order the constructor set them, each in its
    // column's format.
    show(dbtNumber, 0);
    show(dbtCnt, 1);
    show(dbtAvgInterval, 2);
    show(dbtUniformity, 3);
    const QVariant uniformity = hasRow ? FDQuery->Cell(current.row(), 3) : QVariant();
    // The neutral colour is the application's window text, so a missing or zero uniformity looks
    // like plain text.
    SetTextColour(dbtUniformity, LabelUniformityColor(uniformity, QApplication::palette().color(
                                                                      QPalette::WindowText)));
    FollowCurrentRow();
}

void TfrmRythm::DBGridCellClick(const QModelIndex&)
{
    FollowCurrentRow();
}

void TfrmRythm::FollowCurrentRow()
{
    // Before InitChart (during the first load) SetData itself puts the chart on the first row.
    if (!FSeriesHits)
        return;
    const QModelIndex current = DBGrid->currentIndex();
    // Runs only for a real row. The chart is rebuilt only when the row's number differs from the
    // one shown, so repeated signals for the same row cost no query.
    if (!current.isValid() || current.row() >= FDQuery->LoadedRowCount())
        return;
    const int number = FDQuery->Row(current.row()).Int(QStringLiteral("NUMBER"));
    if (number == FSelectedNumber)
        return;
    FSelectedNumber = number;
    BuildChart();
}

void TfrmRythm::DBGridTitleClick(int AColumn)
{
    // Nothing was loaded yet (no lottery): there is nothing to sort.
    if (FLoadedKind.isEmpty() || AColumn < 0 || AColumn >= FDQuery->Columns().size())
        return;
    // When Click returns false, the grid stays as it is.
    if (!FSort.Click(FDQuery->Columns().at(AColumn).Field))
        return;

    // The reload resets the model. SelectFirstRow then puts the current row on the new first row,
    // so the chart moves to that row's number.
    FDQuery->Unload();
    // The lottery and kind of the last load, in the period the view shows.
    DM->PrepareNumberRythm(FDQuery->Query(), FLoadedLotteryId, FPeriodFrom, FPeriodTo, FLoadedKind,
                           FSort.RowOrder());
    FDQuery->Load();
    SelectFirstRow();
}
