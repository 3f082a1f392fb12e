#pragma once

#include "uLottery.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QWidget;

// Prints a view as it stands, or writes it to a PDF file: a head naming the lottery, the period,
// its number of draws, the rules that held in it, the day of the report and the program's
// version; the view scaled to the page; and a foot with the fingerprint of the draws used, so
// that two reports can be shown to rest on the same data.
class TViewPrinter
{
public:
    struct TReportHead
    {
        QString Title;
        TOptionalLottery Lottery;
        QDate From;
        QDate To;
        int Draws = 0;
        QString Rules;
        QDate Made;
        QString Fingerprint;
    };

    // Reads what the head needs of AView (a view of the program) from the database.
    static TReportHead HeadOf(const QWidget* AView);

    // The lines of the head and, last, the foot, in the current language.
    static QStringList HeadLines(const TReportHead& AHead);
    static QString FootLine(const TReportHead& AHead);

    // Paints the report on ADevice (a printer or a PDF writer), one page.
    static void Paint(QWidget* AView, const TReportHead& AHead, QPagedPaintDevice* ADevice);
    // Writes the report of AView to APath; false with AError when it cannot.
    static bool WritePdf(QWidget* AView, const QString& APath, QString& AError);

    // What the user starts: the print dialog, or the question for the PDF's file.
    static void PrintWithDialog(QWidget* AView);
    static void ExportPdfWithDialog(QWidget* AView);
};
