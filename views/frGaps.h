#pragma once

#include "uAnalyticsRepo.h"
#include "uChance.h"
#include "uHitPictures.h"
#include "uLottery.h"
#include "uSortState.h"
#include "uTranslations.h"
#include "uViewHead.h"

#include <QDate>
#include <QString>
#include <QWidget>

class QBarSet;
class QChartView;
class QGroupBox;
class QLineSeries;
class QLabel;
class QTabWidget;
class QTableView;
class TQueryTableModel;

// The gaps view: for every main and extra number, how many draws of the period have passed
// since it last came and the date of that draw, in two grids that re-sort on a title click.
class TfrmGaps : public TfrView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmGaps(QWidget* AParent);
    ~TfrmGaps() override;

    // Reads the period and loads both grids; without a lottery the grids stay empty.
    Q_INVOKABLE void SetData(TOptionalLottery ALottery);
    void ApplyLanguage() override;

    // Each grid keeps its own order.
    const TSortState& MainSort() const { return FSortMain; }
    const TSortState& ExtraSort() const { return FSortExtra; }

    TQueryTableModel* MainModel() const { return FDQuery; }
    TQueryTableModel* ExtraModel() const { return FDQueryExtra; }

    QTabWidget* pgcGaps = nullptr;
    QWidget* tbsTable = nullptr;
    QWidget* tbsChart = nullptr;
    QWidget* tbsHeatMap = nullptr;
    QGroupBox* gbxMainNumbers = nullptr;
    QGroupBox* gbxExtraNumbers = nullptr;
    QTableView* DBGrid = nullptr;
    QTableView* DBGridExtra = nullptr;
    // The Chart sheet: the gaps of the number of the current grid row, and beside them how long
    // the gaps of all numbers of its kind were against what chance gives. The sheets are filled
    // when first opened after a load.
    QChartView* ChartGaps = nullptr;
    QChartView* ChartGapLengths = nullptr;
    QBarSet* BarsGaps = nullptr;
    QBarSet* BarsCurrentGap = nullptr;
    QBarSet* BarsLengths = nullptr;
    QLineSeries* LengthChance = nullptr;
    // The Heatmap sheet: main numbers, extra numbers below (hidden without any), the scale.
    THeatMap* HeatMapMain = nullptr;
    THeatMap* HeatMapExtra = nullptr;
    THeatLegend* HeatLegend = nullptr;

    TNumberKind ChartKind() const { return FChartKind; }
    int ChartNumber() const { return FChartNumber; }
    const TGapRuns& ChartRuns() const { return FChartRuns; }

public slots:
    // AColumn is the grid column whose title was clicked.
    void DBGridTitleClick(int AColumn);
    void DBGridExtraTitleClick(int AColumn);

private:
    // The application's focus changes reach the view until its own destructor ends them: the
    // widget's destructor closes the window, and that moves the focus once more.
    QMetaObject::Connection FFocusConnection;

    void CreateControls();
    QTableView* CreateGrid(QGroupBox* ABox, TQueryTableModel* AModel, const QString& AName);
    void LoadNumberGaps();
    void RunQuery(TQueryTableModel* AQuery, const QString& AKind, const TRowOrder& AOrder);
    void TitleClick(TQueryTableModel* AQuery, TSortState& ASort, const QString& AKind, int AColumn);
    void CreatePictures();
    // Reads the period's hits once per load, when a sheet of pictures is first open.
    void LoadPictures();
    void ShowNumberGaps();
    void ShowGapLengths();
    void ShowHeatMaps();
    void RetranslatePictures();

    bool FPicturesLoaded = false;
    TNumberHits FHitsMain;
    TNumberHits FHitsExtra;
    TNumberKind FChartKind = TNumberKind::Main;
    int FChartNumber = 0;
    TGapRuns FChartRuns;

    // The period's draws by rule set, for the chance of each gap.
    QList<TChanceEra> FEras;
    TSortState FSortMain;
    TSortState FSortExtra;
    TQueryTableModel* FDQuery = nullptr;
    TQueryTableModel* FDQueryExtra = nullptr;
};
