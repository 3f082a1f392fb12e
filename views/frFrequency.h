#pragma once

#include "uAnalyticRecords.h"
#include "uLottery.h"
#include "uTranslations.h"
#include "uViewHead.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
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

// The rows of one frequency mode: the numbers in the first columns, the frequency in the last.
// Its header row carries the frequency title over the last column.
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
    void SetList(QList<TNumberFrequency> AList);
    const QList<TNumberFrequency>& List() const { return FList; }
    void RetranslateHeader();

    static int ColumnCount(TFrequencyMode AMode);

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation,
                        int ARole = Qt::DisplayRole) const override;

private:
    TFrequencyMode FMode = TFrequencyMode::frSingle;
    QList<TNumberFrequency> FList;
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

private:
    void SetSingle() { SetMode(TFrequencyMode::frSingle); }
    void SetPairs() { SetMode(TFrequencyMode::frPairs); }
    void SetTriples() { SetMode(TFrequencyMode::frTriplets); }
    void SetBonus() { SetMode(TFrequencyMode::frBonus); }
    void SetMode(TFrequencyMode AMode);
    void LoadStep(int AGeneration);
    void FinishLoad();
    QWidget* OwnerForm() const;

    TFrequencyMode FFrequencyMode = TFrequencyMode::frSingle;
    TFrequencyModel* FModel = nullptr;
    QPointer<TfmWait> FWaitForm;
    QPointer<QWidget> FDisabledOwner;
    int FGeneration = 0; // the load whose step may still change the grid
};
