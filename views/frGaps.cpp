#include "frGaps.h"

#include "uViewHead.h"

#include "dmMain.h"
#include "uFonts.h"
#include "uGridActions.h"
#include "uGrids.h"
#include "uMessages.h"
#include "uQueryTableModel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <iterator>

namespace {

const QString kMain = QStringLiteral("main");
const QString kExtra = QStringLiteral("extra");

// The chance of a run of misses as long as the gap: computed here, not by the statement.
const QString kChance = QStringLiteral("CHANCE");
constexpr int ChanceColumn = 3;

// The columns a title click may sort by, in the grids' order.
const QStringList kSortFields = NumberGapsColumns() << kChance;
const int kColumnWidths[] = {60, 70, 85, 75};

} // namespace

TfrmGaps::TfrmGaps(QWidget* AParent)
    : TfrView(AParent), FSortMain(kSortFields, TSortState::TNewField::Ascending),
      FSortExtra(kSortFields, TSortState::TNewField::Ascending)
{
    const QString connection = DM ? DM->ConnectionName() : QString();
    FDQuery = new TQueryTableModel(connection, this);
    FDQueryExtra = new TQueryTableModel(connection, this);
    for (TQueryTableModel* query : {FDQuery, FDQueryExtra}) {
        const TNumberKind kind = query == FDQuery ? TNumberKind::Main : TNumberKind::Extra;
        const auto chance = [this, kind](const TRow& ARow) -> QVariant {
            return TChance::GapChance(FEras, kind, ARow.Int(QStringLiteral("NUMBER")),
                                      ARow.Int(QStringLiteral("GAP")));
        };
        query->SetColumns({{kSortFields.at(0), TQueryTableModel::TFormat::Plain},
                           {kSortFields.at(1), TQueryTableModel::TFormat::Plain},
                           {kSortFields.at(2), TQueryTableModel::TFormat::Date},
                           {kChance, TQueryTableModel::TFormat::Percent, chance}});
    }
    CreateControls();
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
    pgcGaps->setCurrentIndex(0);
    // Over the sheets, not inside one: the note stays whichever sheet is open.
    SetNoDrawsHost(pgcGaps);

    auto* table = new QHBoxLayout(tbsTable);
    table->setContentsMargins(0, 0, 0, 0);
    table->setSpacing(0);
    gbxMainNumbers = new QGroupBox(tbsTable);
    gbxMainNumbers->setObjectName(QStringLiteral("gbxMainNumbers"));
    gbxMainNumbers->setFixedWidth(270 + kColumnWidths[ChanceColumn]);
    table->addWidget(gbxMainNumbers);
    gbxExtraNumbers = new QGroupBox(tbsTable);
    gbxExtraNumbers->setObjectName(QStringLiteral("gbxExtraNumbers"));
    table->addWidget(gbxExtraNumbers, 1);

    DBGrid = CreateGrid(gbxMainNumbers, FDQuery, QStringLiteral("DBGrid"));
    DBGridExtra = CreateGrid(gbxExtraNumbers, FDQueryExtra, QStringLiteral("DBGridExtra"));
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
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);

    // A title click sorts; it neither selects the column nor moves Qt's own sort indicator.
    QHeaderView* titles = grid->horizontalHeader();
    titles->setFont(ViewFont(UiFontFamily, 12, false));
    titles->setSectionsClickable(true);
    titles->setSortIndicatorShown(false);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(false);
    disconnect(titles, &QHeaderView::sectionPressed, grid, nullptr);
    disconnect(titles, &QHeaderView::sectionEntered, grid, nullptr);
    for (int column = 0; column < int(std::size(kColumnWidths)); ++column)
        grid->setColumnWidth(column, kColumnWidths[column]);
    layout->addWidget(grid);
    return grid;
}

void TfrmGaps::SetData(TOptionalLottery ALottery)
{
    TakeData(std::move(ALottery));
    ApplyLanguage();
    LoadNumberGaps();
    // The procedure returns its rows by number.
    FSortMain.Reset();
    FSortExtra.Reset();
}

void TfrmGaps::ApplyLanguage()
{
    const auto text = [](const char* AKey) { return Text(QLatin1String(AKey)); };
    ApplyHeadLanguage(text("DRAW_GAPS"));
    pgcGaps->setTabText(pgcGaps->indexOf(tbsTable), text("TABLE"));
    pgcGaps->setTabText(pgcGaps->indexOf(tbsChart), text("CHART"));
    pgcGaps->setTabText(pgcGaps->indexOf(tbsHeatMap), text("HEATMAP"));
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
}

void TfrmGaps::LoadNumberGaps()
{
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
    AQuery->Unload();
    // Counted again with every run, so that a gap read afresh is weighed against the same draws.
    FEras = DM->GetChanceEras(FLottery->ID(), FPeriodFrom, FPeriodTo);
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
    if (AColumn < 0 || AColumn >= AQuery->Columns().size())
        return;
    if (!ASort.Click(AQuery->Columns().at(AColumn).Field))
        return;
    // Without a lottery nothing was loaded, and there is nothing to sort.
    if (!FLottery)
        return;
    if (ASort.SelectedField() != kChance) {
        RunQuery(AQuery, AKind, ASort.RowOrder());
        return;
    }
    // The rows come by number, so equal chances stay in the order of their numbers.
    RunQuery(AQuery, AKind, {});
    AQuery->SortBy(ChanceColumn, ASort.OrderBy() == QLatin1String("DESC"));
}
