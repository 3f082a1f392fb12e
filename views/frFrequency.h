#pragma once

#include "uAnalyticRecords.h"
#include "uChance.h"
#include "uLottery.h"
#include "uTranslations.h"
#include "uViewHead.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

class QBarSet;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QTableView;
class TfmWait;

enum class TFrequencyMode
{
    frSingle,
    frPairs,
    frTriplets,
    frBonus,
};

// The rows of one frequency mode: the numbers in the first columns, then the frequency, the
// count that chance alone would give and how far the frequency lies from it in standard
// deviations (z). The number columns have no title.
class TFrequencyModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TRole
    {
        KindRole = Qt::UserRole + 1, // "main" or "extra" for a cell that holds a number
    };

    explicit TFrequencyModel(QObject* AParent = nullptr) : QAbstractTableModel(AParent) {}

    void SetMode(TFrequencyMode AMode);
    // AEras are those of the period the list was counted over (TDM::GetChanceEras).
    void SetList(QList<TNumberFrequency> AList, const QList<TChanceEra>& AEras = {});
    const QList<TNumberFrequency>& List() const { return FList; }
    const TChanceFigures& Figures(int ARow) const { return FFigures.at(ARow); }
    void RetranslateHeader();

    static int ColumnCount(TFrequencyMode AMode);
    // How many numbers a row of the mode has; the frequency column follows them.
    static int NumberCount(TFrequencyMode AMode);
    static TNumberKind Kind(TFrequencyMode AMode);
    // The colour of a z that lies 2 or more from 0; invalid for any other (or none).
    static QColor ZColor(const std::optional<double>& AZ);

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation,
                        int ARole = Qt::DisplayRole) const override;

private:
    TFrequencyMode FMode = TFrequencyMode::frSingle;
    QList<TNumberFrequency> FList;
    QList<TChanceFigures> FFigures; // of FList, row by row
};

// Paints the numbers of a row as balls and the frequency as text.
class TFrequencyDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override;
};

// How often single numbers, pairs, triplets and extra numbers came in the period. Each load
// goes through the thread pool, which only posts the load step back to this thread; the main
// window stays disabled until that step has run.
class TfrmFrequency : public TfrView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmFrequency(QWidget* AParent);
    ~TfrmFrequency() override;

    Q_INVOKABLE void SetData(TOptionalLottery ALottery);
    void ApplyLanguage() override;

    TFrequencyMode FrequencyMode() const { return FFrequencyMode; }
    TFrequencyModel* Model() const { return FModel; }
    bool IsLoading() const { return !FWaitForm.isNull(); }

    QPushButton* btnSingles = nullptr;
    QPushButton* btnPairs = nullptr;
    QPushButton* btnTriplets = nullptr;
    QPushButton* btnBonus = nullptr;
    QTableView* grdData = nullptr;
    // Under the grid: the test of the numbers' evenness, one sentence per rule set, and how
    // many z values reach 2 by chance alone.
    QLabel* lblChance = nullptr;
    // Right of the grid: the counts as bars over the band that holds 95 % of the counts of fair
    // draws. A bar lies in one of the three sets (below, within, above the band); the others hold 0
    // at its place.
    QChartView* ChartFrequency = nullptr;
    QBarSet* BarsBelow = nullptr;
    QBarSet* BarsInBand = nullptr;
    QBarSet* BarsAbove = nullptr;
    QLineSeries* BandLow = nullptr;
    QLineSeries* BandHigh = nullptr;
    QLineSeries* ExpectedLine = nullptr;
    // Which rows of the grid the bars show, bar by bar.
    const QList<int>& ChartRows() const { return FChartRows; }

    // How many of the most frequent pairs or triplets the chart shows.
    static constexpr int ChartTopCount = 30;

private:
    void SetSingle() { SetMode(TFrequencyMode::frSingle); }
    void SetPairs() { SetMode(TFrequencyMode::frPairs); }
    void SetTriples() { SetMode(TFrequencyMode::frTriplets); }
    void SetBonus() { SetMode(TFrequencyMode::frBonus); }
    void SetMode(TFrequencyMode AMode);
    void LoadStep(int AGeneration);
    void FinishLoad();
    // The uniformity tests of the mode's kind, one per era with draws; ACounts are the counts
    // of the whole period.
    void TestUniformity(int ALotteryId, const QList<TChanceEra>& AEras,
                        const QList<TNumberFrequency>& ACounts);
    void ShowChance();
    void BuildChart();
    void RetranslateChart();
    void ShowBarTip(bool AStatus, int AIndex);
    QWidget* OwnerForm() const;

    TFrequencyMode FFrequencyMode = TFrequencyMode::frSingle;
    TFrequencyModel* FModel = nullptr;
    QPointer<TfmWait> FWaitForm;
    QPointer<QWidget> FDisabledOwner;
    int FGeneration = 0; // the load whose step may still change the grid
    QList<TUniformityTest> FTests;
    double FItems = 0;       // how many numbers, pairs or triplets the period's ranges hold
    QList<TChanceEra> FEras; // of the rows shown
    QList<int> FChartRows;
};
