#pragma once

#include "uLottery.h"
#include "uTranslations.h"

#include <QDate>
#include <QFont>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The head that every view shows: a container with margins of 10 that fills the view, the
// title, and below it the 25-pixel period row.
struct TViewHead
{
    QWidget* Container = nullptr;
    QVBoxLayout* Layout = nullptr; // of the container: the view adds its body below the head
    QLabel* Title = nullptr;
    QWidget* PeriodPanel = nullptr;
    QHBoxLayout* PeriodLayout = nullptr; // a stretch follows the period; add right-hand labels
    QLabel* Period = nullptr;
    QLabel* PeriodValue = nullptr;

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

    // Keeps the lottery and the data module's period and shows the period.
    void TakeData(TOptionalLottery ALottery);
    // The code of the current language, and a text of it.
    static QString LanguageCode();
    static QString Text(const QString& AKey);
    // The head's part of ApplyLanguage: the title and the period caption.
    void ApplyHeadLanguage(const QString& ATitle);

    TOptionalLottery FLottery;
    QDate FPeriodFrom;
    QDate FPeriodTo;

private:
    QHBoxLayout* FPeriodLayout = nullptr;
};
