#pragma once

#include "uLanguage.h"
#include "uLottery.h"
#include "uTranslations.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class TDatePicker;

// The main window: the choice of lottery, period and language on the left, and one hosted view
// on the right.
class TfmMain : public QWidget, public ITranslatable
{
    Q_OBJECT
public:
    // AToday stands for the current date (tests set it).
    explicit TfmMain(QWidget* AParent = nullptr, QDate AToday = QDate::currentDate());
    ~TfmMain() override;

    // Shows a new view of the class AFrameClass (a QWidget subclass with an invokable
    // constructor taking its parent), after destroying the current one. A view that offers an
    // invokable SetData(TOptionalLottery) receives the selected lottery.
    void SetFrame(const QMetaObject* AFrameClass);
    void UpdateSelectedLottery();
    void ApplyLanguage() override;

    QWidget* CurrentFrame() const { return FCurrentFrame; }
    const TOptionalLottery& Lottery() const { return FLottery; }

    // The view classes that the four buttons show; a class not yet set leaves its button idle.
    static const QMetaObject* DrawsViewClass;
    static const QMetaObject* FrequencyViewClass;
    static const QMetaObject* GapsViewClass;
    static const QMetaObject* RythmViewClass;

    // Controls, named as the program's texts and tests refer to them.
    QWidget* pnlLeft = nullptr;
    QLabel* lblLotteryName = nullptr;
    QComboBox* cmbLotteries = nullptr;
    QLabel* lblPeriod = nullptr;
    TDatePicker* dtpPeriodFrom = nullptr;
    TDatePicker* dtpPeriodTo = nullptr;
    QPushButton* btnDraws = nullptr;
    QLabel* lblAnalytics = nullptr;
    QPushButton* btnFrequency = nullptr;
    QPushButton* btnGaps = nullptr;
    QPushButton* btnNumberRythm = nullptr;
    QLabel* lblLanguage = nullptr;
    QComboBox* cmbLanguages = nullptr;
    QFrame* bvlMain = nullptr;
    QWidget* pnlMain = nullptr;

public slots:
    void cmbLotteriesChange();
    void dtpPeriodFromCloseUp();
    void dtpPeriodLeft();
    void cmbLanguagesChange(int AIndex);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void CreateControls();
    void FormCreate(QDate AToday);
    void SetLanguages();
    void SetLotteries();
    void SetPeriod(QDate AToday);
    void ShowView(const QMetaObject* AFrameClass);

    QPointer<QWidget> FCurrentFrame;
    TOptionalLottery FLottery;
    QList<TLottery> FLotteries;  // the objects of cmbLotteries' entries, by index
    QList<TLanguage> FLanguages; // the objects of cmbLanguages' entries, by index
};

// The program-wide main window, created in main() after the data module.
extern TfmMain* fmMain;
