#pragma once

#include "uChance.h"
#include "uLottery.h"
#include "uQuery.h"
#include "uQueryTableModel.h"
#include "uSortState.h"
#include "uTranslations.h"
#include "uViewHead.h"

#include <QColor>
#include <QDate>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QChartView;
class QDateTimeAxis;
class QFrame;
class QLabel;
class QLineSeries;
class QSplitter;
class QTableView;
class QValueAxis;

// The rhythm of the main numbers: how often each came, its average interval and how regular it
// came, in a grid with a details panel, and the timeline of the selected number in a chart.
class TfrmRythm : public TfrView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmRythm(QWidget* AParent);

    Q_INVOKABLE void SetData(TOptionalLottery ALottery);
    void ApplyLanguage() override;

    // The text colour of a uniformity in the grid; invalid where the grid keeps its own.
    static QColor GridUniformityColor(const QVariant& AUniformity);
    // The text colour of a uniformity in the details panel.
    static QColor LabelUniformityColor(const QVariant& AUniformity, const QColor& AWindowText);
    // How many ticks the date axis gets for a period of ADays days after the first.
    static int DateTickCount(int ADays);

    int SelectedNumber() const { return FSelectedNumber; }
    QString OrderBy() const { return FSort.OrderBy(); }
    QString SelectedField() const { return FSort.SelectedField(); }
    TQueryTableModel* Model() const { return FDQuery; }
    QLineSeries* SeriesHits() const { return FSeriesHits; }
    QDateTimeAxis* AxisX() const { return FAxisX; }
    QValueAxis* AxisY() const { return FAxisY; }

private:
    void CreateControls();
    void LoadData();
    void InitChart();
    void BuildChart();
    void ShowDrawsCount();
    void SelectFirstRow();
    void FitCaptions();
    // What chance alone gives beside the number's own values: the expected interval and the
    // band of uniformity of fair draws.
    void LoadChance();
    void ShowChance();
    // Puts the chart on the number of the grid's current row, where there is one.
    void FollowCurrentRow();

    void DataSourceDataChange();
    void DBGridCellClick(const QModelIndex& AIndex);
    void DBGridTitleClick(int AColumn);

    QLabel* lblDrawsCountTitle = nullptr;
    QLabel* lblDrawsCount = nullptr;
    QFrame* pnlTop = nullptr;
    QSplitter* Splitter = nullptr;
    QTableView* DBGrid = nullptr;
    QWidget* pnlRight = nullptr;
    QLabel* lblNumber = nullptr;
    QLabel* dbtNumber = nullptr;
    QLabel* lblCnt = nullptr;
    QLabel* dbtCnt = nullptr;
    QLabel* lblCntHint = nullptr;
    QLabel* lblAvgInterval = nullptr;
    QLabel* dbtAvgInterval = nullptr;
    QLabel* lblAvgIntervalHint = nullptr;
    QLabel* lblUniformity = nullptr;
    QLabel* dbtUniformity = nullptr;
    QLabel* lblUniformityHint = nullptr;
    QLabel* lblAvgIntervalChance = nullptr;
    QLabel* lblUniformityChance = nullptr;
    QChartView* ChartRythm = nullptr;

    TQueryTableModel* FDQuery = nullptr;
    TQuery FDQueryTimeLine;
    QLineSeries* FSeriesHits = nullptr;
    QDateTimeAxis* FAxisX = nullptr;
    QValueAxis* FAxisY = nullptr;

    QString FNumberKind;
    int FSelectedNumber = 0;
    TSortState FSort;
    std::optional<double> FExpectedInterval;
    std::optional<TChanceBand> FUniformityBand;

    // The arguments of the last load, asked for again by a re-sort.
    int FLoadedLotteryId = 0;
    QString FLoadedKind;
};
