/*
 * Gives a QTableView a Ctrl+C copy and a context menu with copy and CSV export. Install makes a
 * TGridActions that is a child of the grid; it filters the grid's key events to catch Ctrl+C and
 * shows its menu through ShowMenu. Copy puts the text from RowsAsText on the clipboard. ExportCsv
 * asks for a path and hands the table from the export callback to WriteCsv. InstallForView builds
 * both callbacks from pointers into a view and reads them only when the user acts, so they see the
 * view's lottery and period as they are at that moment.
 */
#include "uGridActions.h"
#include "dmMain.h"
#include "uMessages.h"
#include "uTranslations.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableView>

#include <algorithm>

namespace {

// Looks up a translated text in the language DM reports, and uses "en" while DM is null.
QString Text(const QString& AKey)
{
    return TTranslations::GetText(DM ? DM->LanguageCode() : QStringLiteral("en"), AKey);
}

// A tab or line break inside a cell would split it into extra cells or rows of the tab-separated
// text, so each one becomes a space.
QString TsvCell(QString AText)
{
    for (QChar& c : AText)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return AText;
}

} // namespace

TGridActions* TGridActions::Install(QTableView* AGrid, TExport AExport,
                                    std::function<QString()> AFileName)
{
    return new TGridActions(AGrid, std::move(AExport), std::move(AFileName));
}

TGridActions* TGridActions::InstallForView(QTableView* AGrid, const TOptionalLottery* ALottery,
                                           const QDate* AFrom, const QDate* ATo,
                                           std::function<QString()> ASubject)
{
    // The view owns what the pointers point at, and the grid lives no longer than the view.
    auto exportTable = [ALottery, AFrom, ATo, ASubject] {
        // With no lottery chosen, or DM null, the export is an empty table.
        if (!*ALottery || !DM)
            return TReportTable();
        return TReport::Build(DM->ConnectionName(), (*ALottery)->ID(), *AFrom, *ATo, ASubject());
    };
    auto fileName = [ALottery, AFrom, ATo, ASubject] {
        // Without a lottery, a fixed default name takes the lottery's place in the file name.
        return QStringLiteral("%1 - %2 %3 - %4.csv")
            .arg(*ALottery ? (*ALottery)->LotteryName() : QStringLiteral("Drawscope"), ASubject(),
                 AFrom->toString(Qt::ISODate), ATo->toString(Qt::ISODate));
    };
    return Install(AGrid, exportTable, fileName);
}

TGridActions::TGridActions(QTableView* AGrid, TExport AExport, std::function<QString()> AFileName)
    : QObject(AGrid), FGrid(AGrid), FExport(std::move(AExport)), FFileName(std::move(AFileName))
{
    // The filter must be installed on the grid itself, because the shortcut override reaches the
    // grid before any window shortcut fires.
    AGrid->installEventFilter(this);
    AGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AGrid, &QWidget::customContextMenuRequested, this, &TGridActions::ShowMenu);
}

bool TGridActions::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FGrid &&
        (AEvent->type() == QEvent::ShortcutOverride || AEvent->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(AEvent)->matches(QKeySequence::Copy)) {
        // The grid keeps Ctrl+C for itself over any shortcut of the window, and copies rows
        // instead of the one cell that a table view copies by itself.
        AEvent->accept();
        // Both event types are consumed, but only KeyPress copies, so one press of Ctrl+C copies
        // once.
        if (AEvent->type() == QEvent::KeyPress)
            Copy();
        return true;
    }
    return QObject::eventFilter(AWatched, AEvent);
}

QString TGridActions::RowsAsText(const QTableView* AGrid)
{
    const QAbstractItemModel* model = AGrid->model();
    if (!model)
        return QString();
    // Hidden columns are left out of both the title line and the rows.
    QList<int> columns;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!AGrid->isColumnHidden(c))
            columns.append(c);
    // In the order the grid shows them.
    std::sort(columns.begin(), columns.end(), [AGrid](int a, int b) {
        return AGrid->horizontalHeader()->visualIndex(a) <
               AGrid->horizontalHeader()->visualIndex(b);
    });
    // selectedRows lists only rows whose every column is selected; when there are none, all model
    // rows are taken.
    QList<int> rows;
    if (AGrid->selectionModel())
        for (const QModelIndex& index : AGrid->selectionModel()->selectedRows())
            rows.append(index.row());
    if (rows.isEmpty())
        for (int r = 0; r < model->rowCount(); ++r)
            rows.append(r);
    // Rows are sorted by model row, because the selection lists them in the order they were
    // selected.
    std::sort(rows.begin(), rows.end());

    QStringList lines;
    QStringList titles;
    for (int c : columns)
        titles.append(TsvCell(model->headerData(c, Qt::Horizontal).toString()));
    lines.append(titles.join(QLatin1Char('\t')));
    for (int r : rows) {
        QStringList cells;
        bool empty = true;
        for (int c : columns) {
            cells.append(TsvCell(model->index(r, c).data().toString()));
            empty = empty && cells.last().isEmpty();
        }
        // A grid without rows may show one blank row; it is no row of the result.
        if (!empty)
            lines.append(cells.join(QLatin1Char('\t')));
    }
    // e.g. titles A and B with one row x, y give "A\tB\nx\ty\n"; a model without rows gives only
    // the title line.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TGridActions::Copy() const
{
    QApplication::clipboard()->setText(RowsAsText(FGrid));
}

bool TGridActions::WriteCsv(const QString& APath, const TReportTable& ATable, QString& AError)
{
    // Written beside and moved into place: a failure never leaves half a file.
    QSaveFile file(APath);
    if (!file.open(QIODevice::WriteOnly)) {
        AError = file.errorString();
        return false;
    }
    file.write(TReport::Format(ATable, TReportFormat::Csv));
    if (!file.commit()) {
        AError = file.errorString();
        return false;
    }
    return true;
}

void TGridActions::ExportCsv()
{
    QString name = FFileName ? FFileName() : QString();
    // Whatever the lottery is called, the suggestion stays a plain file name.
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            c = QLatin1Char('-');
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getSaveFileName(
        FGrid->window(), Text(QStringLiteral("GRID_EXPORT_CSV_TITLE")), QDir(folder).filePath(name),
        Text(QStringLiteral("GRID_EXPORT_CSV_FILTER")));
    if (path.isEmpty())
        return;
    TMessages::Guard(FGrid->window(), [&] {
        QString error;
        if (!WriteCsv(path, ExportTable(), error))
            TMessages::Show(FGrid->window(), Text(QStringLiteral("GRID_EXPORT_FAILED"))
                                                 .arg(QDir::toNativeSeparators(path), error));
    });
}

void TGridActions::ShowMenu(const QPoint& APos)
{
    QMenu menu(FGrid);
    QAction* copy = menu.addAction(Text(QStringLiteral("GRID_COPY")), this, &TGridActions::Copy);
    // The shortcut set here only displays Ctrl+C in the menu; when the menu is closed, eventFilter
    // handles the key.
    copy->setShortcut(QKeySequence::Copy);
    // Copy is always offered, while the export entry appears only when an export callback was
    // given.
    if (FExport)
        menu.addAction(Text(QStringLiteral("GRID_EXPORT_CSV")), this, &TGridActions::ExportCsv);
    // customContextMenuRequested gives the position in viewport coordinates, so it is mapped from
    // the viewport.
    menu.exec(FGrid->viewport()->mapToGlobal(APos));
}
