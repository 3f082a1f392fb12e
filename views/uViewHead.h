#pragma once

#include <QFont>
#include <QString>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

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

    // "dd.mm.yyyy - dd.mm.yyyy": the data module's period.
    static QString PeriodText();
};

QFont ViewFont(const QString& AFamily, int APixels, bool ABold, bool AItalic = false);
