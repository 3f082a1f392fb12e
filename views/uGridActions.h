#pragma once

#include "uLottery.h"
#include "uReport.h"

#include <QObject>
#include <QString>

#include <functional>

class QTableView;

// Taking a grid's rows out of the program: Ctrl+C copies the selected rows (all rows when none
// is selected) as tab-separated text under the column titles, in the current language; the
// context menu offers the same copy and "Export to CSV...", which writes the figures of the
// view as drawscope-report gives them (UTF-8, the same columns).
class TGridActions : public QObject
{
    Q_OBJECT
public:
    using TExport = std::function<TReportTable()>;

    // AExport builds the table to export when the user asks; AFileName suggests a file name
    // without its folder (such as "Lotto 6aus49 - singles 2024-01-01 - 2024-12-31.csv"). The
    // object lives as long as the grid.
    static TGridActions* Install(QTableView* AGrid, TExport AExport,
                                 std::function<QString()> AFileName);

    // The same for a grid of a view: the export is drawscope-report's table of ASubject ("draws",
    // "singles", ...; asked when the user exports, as the view's mode may change) for the view's
    // lottery and period, and the file name says which.
    static TGridActions* InstallForView(QTableView* AGrid, const TOptionalLottery* ALottery,
                                        const QDate* AFrom, const QDate* ATo,
                                        std::function<QString()> ASubject);

    // The rows that Ctrl+C copies, as it copies them: titles first, a tab between cells, each
    // line ending in "\n".
    static QString RowsAsText(const QTableView* AGrid);

    void Copy() const;
    // The table that "Export to CSV..." writes.
    TReportTable ExportTable() const { return FExport ? FExport() : TReportTable(); }
    // Asks for a file and writes the export there; failures are shown to the user.
    void ExportCsv();
    // Writes ATable as CSV to APath; false with AError when the file cannot be written.
    static bool WriteCsv(const QString& APath, const TReportTable& ATable, QString& AError);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TGridActions(QTableView* AGrid, TExport AExport, std::function<QString()> AFileName);
    void ShowMenu(const QPoint& APos);

    QTableView* FGrid;
    TExport FExport;
    std::function<QString()> FFileName;
};
