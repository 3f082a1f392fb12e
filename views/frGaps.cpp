/*
 * Shows, for each main and each extra number of the chosen lottery, its gap in draws, a date and
 * the chance of a run of misses that long, in two grids, with a chart sheet and a heat-map sheet
 * beside them. SetData stores the lottery and period and loads both grids through RunQuery, which
 * also refreshes FEras; the chance column, the length chart and the heat maps all weigh against
 * those eras. The pictures are loaded lazily: LoadPictures reads the hits of every draw only once
 * a sheet other than the table is open, and FPicturesLoaded stays set until the next SetData. The
 * chart follows FChartKind, set by whichever grid last changed its current row or took focus. A
 * title click re-runs the statement in a new order, except for the chance column, which the model
 * sorts itself.
 */
#include "frGaps.h"

#include "uViewHead.h"

#include "dmMain.h"
#include "fWait.h"
#include "uChartActions.h"
#include "uCharts.h"
#include "uFonts.h"
#include "uGridActions.h"
#include "uGrids.h"
#include "uMessages.h"
#include "uQueryTableModel.h"

#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <iterator>

namespace {

// The kind each grid's statement asks for; RunQuery hands it to DM->PrepareNumberGaps.
const QString kMain = QStringLiteral("main");
const QString kExtra = QStringLiteral("extra");

// The chance of a run of misses as long as the gap: computed here, not by the statement.
const QString kChance = QStringLiteral("CHANCE");
// Index of the chance column, the fourth in SetColumns; it also indexes kColumnWidths, so the
// chance column starts 75 wide.
constexpr int ChanceColumn = 3;

// The columns a title click may sort by, in the grids' order.
const QStringList kSortFields = NumberGapsColumns() << kChance;
// Start widths of the four columns, in grid order; ApplyLanguage may widen them but never narrows
// them below these.
const int kColumnWidths[] = {60, 70, 85, 75};

} // namespace

// Both sort states start ascending over kSortFields; without DM the models get an empty connection
// name.
TfrmGaps::TfrmGaps(QWidget* AParent)
    : TfrView(AParent), FSortMain(kSortFields, TSortState::TNewField::Ascending),
      FSortExtra(kSortFields, TSortState::TNewField::Ascending)
{
    const QString connection = DM ? DM->ConnectionName() : QString();
    FDQuery = new TQueryTableModel(connection, this);
    FDQueryExtra = new TQueryTableModel(connection, this);
    for (TQueryTableModel* query : {FDQuery, FDQueryExtra}) {
        const TNumberKind kind = query == FDQuery ? TNumberKind::Main : TNumberKind::Extra;
        // Captures this, not the eras: each call reads FEras as the last RunQuery left them, and
        // the kind is fixed per model.
        const auto chance = [this, kind](const TRow& ARow) -> QVariant {
            return TChance::GapChance(FEras, kind, ARow.Int(QStringLiteral("NUMBER")),
                                      ARow.Int(QStringLiteral("GAP")));
        };
        // The columns follow kSortFields, so TitleClick can map a clicked column's Field back to a
        // sort field; only the chance column is computed here.
        query->SetColumns({{kSortFields.at(0), TQueryTableModel::TFormat::Plain},
                           {kSortFields.at(1), TQueryTableModel::TFormat::Plain},
                           {kSortFields.at(2), TQueryTableModel::TFormat::Date},
                           {kChance, TQueryTableModel::TFormat::Percent, chance}});
    }
    // Must come after the models exist, since each grid is built on its model.
    CreateControls();
}

TfrmGaps::~TfrmGaps()
{
    // qApp outlives this view; disconnecting here, before the base destructors delete the child
    // grids, keeps a focus change during that teardown from reaching the lambda.
    disconnect(FFocusConnection);
}

void TfrmGaps::CreateControls()
{
    QVBoxLayout* container = BuildHead(true);

    pgcGaps = new QTabWidget(pnlContainer);
    pgcGaps->setObjectName(QStringLiteral("pgcGaps"));
    container->addWidget(pgcGaps, 1);
    tbsTable = new QWidget;
    tbsTable->setObjectName(QStringLiteral("tbsTable"));
    tbsChart = new QWidget;
    tbsChart->setObjectName(QStringLiteral("tbsChart"));
    tbsHeatMap = new QWidget;
    tbsHeatMap->setObjectName(QStringLiteral("tbsHeatMap"));
    for (QWidget* sheet : {tbsTable, tbsChart, tbsHeatMap})
        pgcGaps->addTab(sheet, QString());
    // The table sheet opens first; SetData loads the pictures at once only when another sheet is
    // current.
    pgcGaps->setCurrentIndex(0);
    // Over the sheets, not inside one: the note stays whichever sheet is open.
    SetNoDrawsHost(pgcGaps);

    auto* table = new QHBoxLayout(tbsTable);
    table->setContentsMargins(0, 0, 0, 0);
    table->setSpacing(0);
    gbxMainNumbers = new QGroupBox(tbsTable);
    gbxMainNumbers->setObjectName(QStringLiteral("gbxMainNumbers"));
    // The main box is 270 plus the chance width, 345 pixels, so its grid fits without scrolling
    // sideways; the extra box takes the rest.
    gbxMainNumbers->setFixedWidth(270 + kColumnWidths[ChanceColumn]);
    table->addWidget(gbxMainNumbers);
    gbxExtraNumbers = new QGroupBox(tbsTable);
    gbxExtraNumbers->setObjectName(QStringLiteral("gbxExtraNumbers"));
    table->addWidget(gbxExtraNumbers, 1);

    DBGrid = CreateGrid(gbxMainNumbers, FDQuery, QStringLiteral("DBGrid"));
    DBGridExtra = CreateGrid(gbxExtraNumbers, FDQueryExtra, QStringLiteral("DBGridExtra"));
    // The actions get pointers to the lottery and period, so they read the values of the last
    // SetData when they run.
    TGridActions::InstallForView(DBGrid, &FLottery, &FPeriodFrom, &FPeriodTo,
                                 [] { return QStringLiteral("gaps"); });
    TGridActions::InstallForView(DBGridExtra, &FLottery, &FPeriodFrom, &FPeriodTo,
                                 [] { return QStringLiteral("extra-gaps"); });
    // A failed re-sort is shown here and leaves the grid empty until the next click.
    connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int AColumn) { TMessages::Guard(this, [&] { DBGridTitleClick(AColumn); }); });
    connect(
        DBGridExtra->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int AColumn) { TMessages::Guard(this, [&] { DBGridExtraTitleClick(AColumn); }); });
    CreatePictures();
}

void TfrmGaps::CreatePictures()
{
    auto* chart = new QHBoxLayout(tbsChart);
    chart->setContentsMargins(0, 0, 0, 0);
    ChartGaps = NewChartView(tbsChart, QStringLiteral("ChartGaps"));
    ChartGapLengths = NewChartView(tbsChart, QStringLiteral("ChartGapLengths"));
    chart->setSpacing(4);
    chart->addWidget(ChartGaps, 1);
    chart->addWidget(ChartGapLengths, 1);
    // The saved chart's name joins the lottery name and the chart title, with the application name
    // when no lottery is set.
    TChartActions::Install(ChartGaps, [this] {
        return QStringLiteral("%1 - %2").arg(FLottery ? FLottery->LotteryName()
                                                      : QStringLiteral("Drawscope"),
                                             ChartGaps->chart()->title());
    });
    TChartActions::Install(ChartGapLengths, [this] {
        return QStringLiteral("%1 - %2").arg(FLottery ? FLottery->LotteryName()
                                                      : QStringLiteral("Drawscope"),
                                             ChartGapLengths->chart()->title());
    });

    auto* heat = new QVBoxLayout(tbsHeatMap);
    heat->setContentsMargins(4, 4, 4, 4);
    HeatMapMain = new THeatMap(tbsHeatMap);
    HeatMapMain->setObjectName(QStringLiteral("HeatMapMain"));
    HeatMapExtra = new THeatMap(tbsHeatMap);
    HeatMapExtra->setObjectName(QStringLiteral("HeatMapExtra"));
    HeatLegend = new THeatLegend(tbsHeatMap);
    HeatLegend->setObjectName(QStringLiteral("HeatLegend"));
    heat->addWidget(HeatMapMain, 4);
    heat->addWidget(HeatMapExtra, 1);
    heat->addWidget(HeatLegend);
    // The sheet is saved whole: both maps and their scale.
    TChartActions::Install(tbsHeatMap, [this] {
        return QStringLiteral("%1 - %2").arg(FLottery ? FLottery->LotteryName()
                                                      : QStringLiteral("Drawscope"),
                                             tbsHeatMap->accessibleName());
    });

    // Opening the chart or heat-map sheet reads the hits once per SetData; any error is shown by
    // Guard.
    connect(pgcGaps, &QTabWidget::currentChanged, this, [this](int AIndex) {
        if (AIndex != pgcGaps->indexOf(tbsTable) && !FPicturesLoaded)
            TMessages::Guard(this, [this] { LoadPictures(); });
    });
    // The chart follows the current row of the grid that was used last.
    const auto follow = [this](QTableView* AGrid, TNumberKind AKind) {
        // A row change always records the grid's kind, but redraws only after the pictures are
        // loaded; otherwise LoadPictures picks up the kind later.
        connect(AGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, AKind] {
                    FChartKind = AKind;
                    if (FPicturesLoaded)
                        TMessages::Guard(this, [this] { ShowNumberGaps(); });
                });
    };
    follow(DBGrid, TNumberKind::Main);
    follow(DBGridExtra, TNumberKind::Extra);
    // Focus alone also switches the chart to the other grid, even without a row change; focusing
    // the grid already shown returns early so nothing is redrawn.
    FFocusConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ANow) {
            if (ANow != DBGrid && ANow != DBGridExtra)
                return;
            const TNumberKind kind = ANow == DBGrid ? TNumberKind::Main : TNumberKind::Extra;
            if (kind == FChartKind)
                return;
            FChartKind = kind;
            if (FPicturesLoaded)
                TMessages::Guard(this, [this] { ShowNumberGaps(); });
        });
}

void TfrmGaps::LoadPictures()
{
    // Set before reading, so a read that throws leaves the flag set and the hits empty; the
    // pictures are not read again until the next SetData.
    FPicturesLoaded = true;
    FHitsMain = {};
    FHitsExtra = {};
    if (FLottery && DM) {
        // Reading every draw of a long period takes a moment: the window waits for it.
        QPointer<TfmWait> wait = new TfmWait(this);
        wait->show();
        wait->repaint();
        QWidget* owner = window();
        // The whole window is disabled while both reads run on this thread, so no input reaches it
        // meanwhile.
        owner->setEnabled(false);
        const auto done = [&] {
            owner->setEnabled(true);
            delete wait.data();
        };
        // On failure the window is enabled and the wait form deleted before the error is rethrown
        // to the caller's Guard.
        try {
            FHitsMain =
                DM->GetNumberHits(FLottery->ID(), FPeriodFrom, FPeriodTo, TNumberKind::Main);
            FHitsExtra =
                DM->GetNumberHits(FLottery->ID(), FPeriodFrom, FPeriodTo, TNumberKind::Extra);
        } catch (...) {
            done();
            throw;
        }
        done();
    }
    ShowNumberGaps();
    ShowHeatMaps();
}

void TfrmGaps::ShowNumberGaps()
{
    // Everything is reset first, so with no rows the chart stays empty and RetranslatePictures,
    // seeing BarsGaps null, leaves it untitled.
    QChart* chart = ChartGaps->chart();
    ClearChart(chart);
    BarsGaps = BarsCurrentGap = nullptr;
    FChartNumber = 0;
    FChartRuns = {};
    const bool main = FChartKind == TNumberKind::Main;
    const QTableView* grid = main ? DBGrid : DBGridExtra;
    const TQueryTableModel* model = main ? FDQuery : FDQueryExtra;
    if (FLottery && model->LoadedRowCount() > 0) {
        // With no current row, currentIndex gives -1 and the first row is used; a row past the
        // loaded rows falls back to the last one.
        const int row = std::clamp(grid->currentIndex().row(), 0, model->LoadedRowCount() - 1);
        FChartNumber = model->Row(row).Int(QStringLiteral("NUMBER"));
        FChartRuns = THitFigures::Runs(main ? FHitsMain : FHitsExtra, FChartNumber);

        // One bar per finished run, then a last bar for the current gap; runs {3, 0, 7} with
        // current 5 give BarsGaps 3, 0, 7, 0 and BarsCurrentGap 0, 0, 0, 5.
        BarsGaps = new QBarSet(QString());
        BarsCurrentGap = new QBarSet(QString());
        for (int run : std::as_const(FChartRuns.Runs)) {
            BarsGaps->append(run);
            BarsCurrentGap->append(0);
        }
        BarsGaps->append(0);
        BarsCurrentGap->append(FChartRuns.Current);
        BarsGaps->setColor(QColor(128, 140, 160));
        BarsCurrentGap->setColor(QColor(176, 58, 0));
        // Stacked, so that the one set holding a gap draws it at its own place.
        auto* bars = new QStackedBarSeries;
        bars->setBarWidth(0.8);
        for (QBarSet* set : {BarsGaps, BarsCurrentGap}) {
            set->setBorderColor(set->color());
            bars->append(set);
        }
        chart->addSeries(bars);
        const int count = BarsGaps->count();
        auto* axisX = new QValueAxis(chart);
        // Bars sit at whole numbers, so the range -0.5 to count - 0.5 puts half a bar of margin on
        // each side; four bars give -0.5 to 3.5.
        axisX->setRange(-0.5, count - 0.5);
        axisX->setLabelFormat(QStringLiteral("%d"));
        axisX->setTickType(QValueAxis::TicksDynamic);
        axisX->setTickAnchor(0);
        axisX->setTickInterval(TickStep(count, 10));
        chart->addAxis(axisX, Qt::AlignBottom);
        bars->attachAxis(axisX);
        // The count axis reaches the longest of the finished runs and the current gap.
        int longest = FChartRuns.Current;
        for (int run : std::as_const(FChartRuns.Runs))
            longest = std::max(longest, run);
        auto* axisY = NewCountAxis(chart, longest);
        chart->addAxis(axisY, Qt::AlignLeft);
        bars->attachAxis(axisY);
    }
    ShowGapLengths();
    RetranslatePictures();
}

void TfrmGaps::ShowGapLengths()
{
    QChart* chart = ChartGapLengths->chart();
    ClearChart(chart);
    BarsLengths = nullptr;
    LengthChance = nullptr;
    if (!FLottery)
        return;
    // Counts of gaps by length, index = length, for the kind the chart follows; their sum is the
    // number of gaps.
    const QList<int> counts =
        THitFigures::LengthCounts(FChartKind == TNumberKind::Main ? FHitsMain : FHitsExtra);
    double total = 0;
    for (int count : counts)
        total += count;
    // With no gaps counted the chart stays empty and BarsLengths null.
    if (total <= 0)
        return;
    BarsLengths = new QBarSet(QString());
    BarsLengths->setColor(QColor(128, 140, 160));
    BarsLengths->setBorderColor(BarsLengths->color());
    LengthChance = new QLineSeries;
    LengthChance->setPen(QPen(QColor(90, 90, 90), 2));
    // At least 1, so the count axis never collapses to zero height.
    double highest = 1;
    for (int length = 0; length < counts.size(); ++length) {
        BarsLengths->append(counts.at(length));
        // The count chance alone would give: the total times the chance of this length over FEras;
        // 200 gaps and a chance of 0.05 give 10.
        const double chance = total * THitFigures::LengthChance(FEras, FChartKind, length);
        LengthChance->append(length, chance);
        highest = std::max({highest, double(counts.at(length)), chance});
    }
    auto* bars = new QStackedBarSeries;
    bars->setBarWidth(0.9);
    bars->append(BarsLengths);
    chart->addSeries(bars);
    chart->addSeries(LengthChance);
    auto* axisX = new QValueAxis(chart);
    axisX->setRange(-0.5, counts.size() - 0.5);
    axisX->setLabelFormat(QStringLiteral("%d"));
    axisX->setTickType(QValueAxis::TicksDynamic);
    axisX->setTickAnchor(0);
    axisX->setTickInterval(TickStep(int(counts.size()), 5));
    chart->addAxis(axisX, Qt::AlignBottom);
    auto* axisY = NewCountAxis(chart, highest);
    chart->addAxis(axisY, Qt::AlignLeft);
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{bars, LengthChance}) {
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    }
    // Where the number's own current gap lies among them.
    if (BarsGaps) {
        auto* current = new QLineSeries;
        // RetranslatePictures finds the mark by this name, since no member points to it.
        current->setObjectName(QStringLiteral("CurrentGapMark"));
        current->setPen(QPen(QColor(176, 58, 0), 2, Qt::DashLine));
        current->append(FChartRuns.Current, 0);
        current->append(FChartRuns.Current, axisY->max());
        // A current gap longer than any counted length widens the axis to show the mark: 12
        // lengths and a gap of 15 give -0.5 to 15.5.
        if (FChartRuns.Current >= counts.size())
            axisX->setRange(-0.5, FChartRuns.Current + 0.5);
        chart->addSeries(current);
        current->attachAxis(axisX);
        current->attachAxis(axisY);
    }
}

void TfrmGaps::ShowHeatMaps()
{
    // Without a lottery both maps get empty data.
    HeatMapMain->SetData(FLottery ? THitFigures::HeatMap(FHitsMain, FEras, TNumberKind::Main)
                                  : THeatMapData{},
                         TNumberKind::Main);
    HeatMapExtra->SetData(FLottery ? THitFigures::HeatMap(FHitsExtra, FEras, TNumberKind::Extra)
                                   : THeatMapData{},
                          TNumberKind::Extra);
    // The extra map is the smaller: its rows stand as high as the main map's.
    const int mainRows = std::max(1, int(HeatMapMain->Data().Numbers.size()));
    const int extraRows = int(HeatMapExtra->Data().Numbers.size());
    HeatMapExtra->setVisible(extraRows > 0);
    if (auto* layout = qobject_cast<QVBoxLayout*>(tbsHeatMap->layout())) {
        layout->setStretch(0, mainRows);
        layout->setStretch(1, std::max(1, extraRows));
    }
}

void TfrmGaps::RetranslatePictures()
{
    const auto text = [](const char* AKey) { return Text(QLatin1String(AKey)); };
    // The title carries the number only when its bars were drawn.
    ChartGaps->chart()->setTitle(
        BarsGaps
            ? text(FChartKind == TNumberKind::Main ? "GAPS_CHART_TITLE" : "GAPS_CHART_EXTRA_TITLE")
                  .arg(FChartNumber)
            : QString());
    if (BarsGaps) {
        BarsGaps->setLabel(text("GAPS_CHART_RUN"));
        BarsCurrentGap->setLabel(text("GAPS_CHART_CURRENT"));
    }
    ChartGapLengths->chart()->setTitle(text("GAPS_DIST_TITLE"));
    if (BarsLengths) {
        BarsLengths->setLabel(text("GAPS_DIST_SEEN"));
        LengthChance->setName(text("GAPS_DIST_CHANCE"));
    }
    for (QAbstractSeries* series : ChartGapLengths->chart()->series())
        if (series->objectName() == QLatin1String("CurrentGapMark"))
            series->setName(text("GAPS_CHART_CURRENT"));
    // Titles every axis of a chart by orientation; the gaps chart gets no horizontal title.
    const auto titles = [](QChart* AChart, const QString& AX, const QString& AY) {
        for (QAbstractAxis* axis : AChart->axes(Qt::Horizontal))
            axis->setTitleText(AX);
        for (QAbstractAxis* axis : AChart->axes(Qt::Vertical))
            axis->setTitleText(AY);
    };
    titles(ChartGaps->chart(), QString(), text("GAPS_CHART_DRAWS"));
    titles(ChartGapLengths->chart(), text("GAPS_DIST_LENGTH"), text("GAPS_DIST_COUNT"));
    HeatMapMain->update();
    HeatMapExtra->update();
    HeatLegend->update();
}

QTableView* TfrmGaps::CreateGrid(QGroupBox* ABox, TQueryTableModel* AModel, const QString& AName)
{
    auto* layout = new QVBoxLayout(ABox);
    layout->setContentsMargins(5, 0, 5, 5);
    auto* grid = new QTableView(ABox);
    grid->setObjectName(AName);
    grid->setModel(AModel);
    TRowIndicatorHeader::Install(grid);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSortingEnabled(false);
    // Rows are the font height plus 6 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);

    // A title click sorts; it neither selects the column nor moves Qt's own sort indicator.
    QHeaderView* titles = grid->horizontalHeader();
    titles->setFont(ViewFont(UiFontFamily, 12, false));
    titles->setSectionsClickable(true);
    titles->setSortIndicatorShown(false);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(false);
    // Qt's own links from the header to the table would select the whole column on a press or
    // drag; without them a click only sorts.
    disconnect(titles, &QHeaderView::sectionPressed, grid, nullptr);
    disconnect(titles, &QHeaderView::sectionEntered, grid, nullptr);
    for (int column = 0; column < int(std::size(kColumnWidths)); ++column)
        grid->setColumnWidth(column, kColumnWidths[column]);
    layout->addWidget(grid);
    return grid;
}

void TfrmGaps::SetData(TOptionalLottery ALottery)
{
    // TakeData stores lottery and period, titles are set, then both grids load by number; the sort
    // states are reset to match that order.
    TakeData(std::move(ALottery));
    ApplyLanguage();
    LoadNumberGaps();
    // The procedure returns its rows by number.
    FSortMain.Reset();
    FSortExtra.Reset();
    // Marks the pictures stale: they load now if a picture sheet is open, otherwise on the next
    // switch away from the table.
    FPicturesLoaded = false;
    if (pgcGaps->currentWidget() != tbsTable)
        LoadPictures();
}

void TfrmGaps::ApplyLanguage()
{
    const auto text = [](const char* AKey) { return Text(QLatin1String(AKey)); };
    ApplyHeadLanguage(text("DRAW_GAPS"));
    pgcGaps->setTabText(pgcGaps->indexOf(tbsTable), text("TABLE"));
    pgcGaps->setTabText(pgcGaps->indexOf(tbsChart), text("CHART"));
    pgcGaps->setTabText(pgcGaps->indexOf(tbsHeatMap), text("HEATMAP"));
    tbsHeatMap->setAccessibleName(text("HEATMAP"));
    gbxMainNumbers->setTitle(text("MAIN_NUMBERS"));
    gbxExtraNumbers->setTitle(text("EXTRA_NUMBERS"));
    for (TQueryTableModel* query : {FDQuery, FDQueryExtra}) {
        query->SetTitle(0, text("NUMBER"));
        query->SetTitle(1, text("GAP"));
        query->SetTitle(2, text("DATE"));
        query->SetTitle(ChanceColumn, text("CHANCE"));
    }
    // A title longer in this language than its column widens it ("Пропусков").
    for (QTableView* grid : {DBGrid, DBGridExtra})
        for (int column = 0; column < int(std::size(kColumnWidths)); ++column)
            grid->setColumnWidth(
                column,
                std::max(kColumnWidths[column], grid->horizontalHeader()->sectionSizeHint(column)));
    // Guarded for any call made before the charts exist.
    if (ChartGaps)
        RetranslatePictures();
}

void TfrmGaps::LoadNumberGaps()
{
    // Without a lottery both grids are emptied; FEras keeps its last value.
    if (!FLottery) {
        FDQuery->Unload();
        FDQueryExtra->Unload();
        return;
    }
    RunQuery(FDQuery, kMain, {});
    RunQuery(FDQueryExtra, kExtra, {});
}

// Every run asks for the lottery and the period of the last SetData.
void TfrmGaps::RunQuery(TQueryTableModel* AQuery, const QString& AKind, const TRowOrder& AOrder)
{
    // FEras is shared by both grids, so a run of either grid replaces the eras the other's chance
    // column reads.
    AQuery->Unload();
    // Counted again with every run, so that a gap read afresh is weighed against the same draws.
    FEras = DM->GetChanceEras(FLottery->ID(), FPeriodFrom, FPeriodTo);
    // An empty order gives the rows by number, as SetData relies on.
    DM->PrepareNumberGaps(AQuery->Query(), FLottery->ID(), FPeriodFrom, FPeriodTo, AKind, AOrder);
    AQuery->Load();
}

void TfrmGaps::DBGridTitleClick(int AColumn)
{
    TitleClick(FDQuery, FSortMain, kMain, AColumn);
}

void TfrmGaps::DBGridExtraTitleClick(int AColumn)
{
    TitleClick(FDQueryExtra, FSortExtra, kExtra, AColumn);
}

void TfrmGaps::TitleClick(TQueryTableModel* AQuery, TSortState& ASort, const QString& AKind,
                          int AColumn)
{
    // Clicks outside the model's columns are ignored.
    if (AColumn < 0 || AColumn >= AQuery->Columns().size())
        return;
    // When ASort.Click reports no change, the grid is left as it is.
    if (!ASort.Click(AQuery->Columns().at(AColumn).Field))
        return;
    // Without a lottery nothing was loaded, and there is nothing to sort.
    if (!FLottery)
        return;
    // Any field but the chance is sorted by the statement itself through RowOrder.
    if (ASort.SelectedField() != kChance) {
        RunQuery(AQuery, AKind, ASort.RowOrder());
        return;
    }
    // The rows come by number, so equal chances stay in the order of their numbers.
    RunQuery(AQuery, AKind, {});
    // The chance is computed here, not by the statement, so its rows are sorted in the model,
    // descending when the order is "DESC".
    AQuery->SortBy(ChanceColumn, ASort.OrderBy() == QLatin1String("DESC"));
}
