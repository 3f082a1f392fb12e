#pragma once

#include "uDraw.h"
#include "uLottery.h"
#include "uLotteryRules.h"
#include "uTranslations.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The head that every view shows: a container with margins of 10 that fills the view, the
// title, below it the 25-pixel period row, and under that a line that is shown only when the
// lottery's rules changed within the period.
struct TViewHead
{
    QWidget* Container = nullptr;
    QVBoxLayout* Layout = nullptr; // of the container: the view adds its body below the head
    QLabel* Title = nullptr;
    QWidget* PeriodPanel = nullptr;
    QHBoxLayout* PeriodLayout = nullptr; // a stretch follows the period; add right-hand labels
    QLabel* Period = nullptr;
    QLabel* PeriodValue = nullptr;
    QLabel* RulesChange = nullptr; // hidden until there is a change to name

    // Builds the head inside AView; the period caption is bold where APeriodBold.
    static TViewHead Build(QWidget* AView, bool APeriodBold);
};

QFont ViewFont(const QString& AFamily, int APixels, bool ABold, bool AItalic = false);

// What every view shares, as a base: the head, the lottery it shows and the period it was given.
// The period is taken once, with the lottery, so every statement of the view and the period row
// show the same days whatever the main window's pickers do later.
class TfrView : public QWidget, public ITranslatable
{
    Q_OBJECT
public:
    QWidget* pnlContainer = nullptr;
    QLabel* lblTitle = nullptr;
    QWidget* pnlPeriod = nullptr;
    QLabel* lblPeriod = nullptr;
    QLabel* lblPeriodValue = nullptr;
    QLabel* lblRulesChange = nullptr; // the rules that took over within the period
    QLabel* lblNoDraws = nullptr;     // over the view's body while the period holds no draws

    // The lottery and the period that the view shows.
    const TOptionalLottery& ShownLottery() const { return FLottery; }
    QDate ShownFrom() const { return FPeriodFrom; }
    QDate ShownTo() const { return FPeriodTo; }

protected:
    explicit TfrView(QWidget* AParent) : QWidget(AParent) {}

    // Builds the head; the view adds its body to the layout that this gives, and right-hand
    // labels of the period row to PeriodLayout().
    QVBoxLayout* BuildHead(bool APeriodBold);
    QHBoxLayout* PeriodLayout() const { return FPeriodLayout; }
    // The part of the view that stays empty without draws (its grid), over which the note on
    // an empty period stands, centred.
    void SetNoDrawsHost(QWidget* AHost);

    // Keeps the lottery and the data module's period and shows the period; reads what the
    // head says of the period: the changes of rules in it and, when it holds no draws, the
    // days of the lottery's stored draws.
    void TakeData(TOptionalLottery ALottery);
    // The code of the current language, and a text of it.
    static QString LanguageCode();
    static QString Text(const QString& AKey);
    // The head's part of ApplyLanguage: the title, the period caption and the notes on the
    // period.
    void ApplyHeadLanguage(const QString& ATitle);

    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

    TOptionalLottery FLottery;
    QDate FPeriodFrom;
    QDate FPeriodTo;

private:
    void ShowPeriodNotes();
    void PlaceNoDraws();

    QHBoxLayout* FPeriodLayout = nullptr;
    QPointer<QWidget> FNoDrawsHost;
    QList<TLotteryRules> FRuleChanges;
    bool FPeriodEmpty = false; // a lottery is shown and none of its draws lies in the period
    TDrawSpan FStoredDraws;
};
