// Taking rows out of the views' grids: Ctrl+C and the copy it makes, the CSV export, and a
// file that cannot be written.
#include "TestDatabase.h"
#include "dmMain.h"
#include "frDraws.h"
#include "frFrequency.h"
#include "uGridActions.h"
#include "uMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Lottery 1 of the draws added in init: six main numbers from 1 to 49 and one extra, so each
// copied line has a date, six numbers and one extra field.
const TLottery kLotto(1, 1, "Lotto 6aus49", 6, 1, 49, 1, 0, 9, "DE");
// Lottery 2, whose two draws in init carry two extra numbers each; the frequency view gets it for
// the pairs export.
const TLottery kEurojackpot(2, 2, "Eurojackpot", 5, 1, 50, 2, 1, 12, "EU");

} // namespace

class TestGridActions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyTakesTheSelectedRowsOrAll_data();
    void copyTakesTheSelectedRowsOrAll();
    void exportHoldsTheReportOfTheCurrentMode();
    void aFileThatCannotBeWrittenIsReported();

private:
    std::unique_ptr<TTestDatabase> FDb;
};

void TestGridActions::init()
{
    // A fresh test database for every test function and every data row, so the draws added below
    // never pile up between runs.
    FDb = std::make_unique<TTestDatabase>();
    DM = new TDM(FDb->Folder(), {});
    // Every draw added below falls inside this March period, so all of them reach the views.
    DM->SetPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    // The second draw of lottery 1 has the extra number 0, which still appears as the last field
    // of its copied line.
    DM->AddDraw(1, QDate(2025, 3, 5), "1,2,3,4,5,6", "7");
    DM->AddDraw(1, QDate(2025, 3, 8), "11,12,13,14,15,16", "0");
    DM->AddDraw(2, QDate(2025, 3, 7), "1,2,3,4,5", "1,2");
    DM->AddDraw(2, QDate(2025, 3, 14), "1,2,13,14,15", "1,3");
}

void TestGridActions::cleanup()
{
    // Removed in the reverse order of init, since the TDM was built over the folder of FDb.
    delete DM;
    DM = nullptr;
    FDb.reset();
}

void TestGridActions::copyTakesTheSelectedRowsOrAll_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("selectedRow");
    QTest::addColumn<QString>("expected");
    // The grid lists the newest draw first, so row 0 holds 8 March and row 1 holds 5 March; the
    // names follow the grid positions.
    const QString second = QStringLiteral("05.03.2025\t1\t2\t3\t4\t5\t6\t7\n");
    const QString first = QStringLiteral("08.03.2025\t11\t12\t13\t14\t15\t16\t0\n");
    // Selecting row 1 copies a header line of column titles and then only that row, fields split
    // by tabs and every line ending in a newline.
    QTest::newRow("one row, English")
        << QStringLiteral("en") << 1
        << QStringLiteral(
               "Date\tNumber 1\tNumber 2\tNumber 3\tNumber 4\tNumber 5\tNumber 6\tExtra 1\n") +
               second;
    // -1 leaves the selection empty, and then every row is copied in grid order under the Russian
    // titles.
    QTest::newRow("nothing selected: all rows, Russian")
        << QStringLiteral("ru") << -1
        << QStringLiteral(
               "Дата\tНомер 1\tНомер 2\tНомер 3\tНомер 4\tНомер 5\tНомер 6\tДоп. номер 1\n") +
               first + second;
}

void TestGridActions::copyTakesTheSelectedRowsOrAll()
{
    QFETCH(QString, language);
    QFETCH(int, selectedRow);
    QFETCH(QString, expected);
    // The language is set before the view is built and before ApplyLanguage, so the copied header
    // carries the Russian titles.
    if (language == QLatin1String("ru"))
        DM->SetCurrentLanguage(TLanguage(3, "ru", "Русский", false, true));
    TfrmDraws view(nullptr);
    view.SetData(kLotto);
    view.ApplyLanguage();
    view.show();
    QTableView* grid = view.grdData;
    grid->clearSelection();
    if (selectedRow >= 0)
        grid->selectRow(selectedRow);
    grid->setFocus();
    // The clipboard is emptied first, so text left by an earlier data row cannot pass the
    // comparison.
    QApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied, expected);
}

void TestGridActions::exportHoldsTheReportOfTheCurrentMode()
{
    TfrmFrequency view(nullptr);
    view.SetData(kEurojackpot);
    // Loading runs in the background. IsLoading must turn false within five seconds before the
    // grid is read, and again after the switch to pairs.
    QVERIFY(QTest::qWaitFor([&] { return !view.IsLoading(); }, 5000));
    QTest::mouseClick(view.btnPairs, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !view.IsLoading(); }, 5000));
    // The TGridActions object is reached as a child of the grid, and the test stops if the grid
    // has none.
    auto* actions = view.grdData->findChild<TGridActions*>();
    QVERIFY(actions);
    const TReportTable table = actions->ExportTable();
    QCOMPARE(table.Columns.mid(0, 3),
             QStringList({QStringLiteral("number1"), QStringLiteral("number2"),
                          QStringLiteral("frequency")}));
    // The rows of the grid, in its order.
    const QAbstractItemModel* model = view.grdData->model();
    // The export must hold exactly the grid's rows, compared cell by cell as text over the first
    // three columns.
    QCOMPARE(table.Rows.size(), model->rowCount());
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(table.Rows.at(r).at(c).toString(), model->index(r, c).data().toString());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pairs.csv"));
    QString error;
    // The written file must equal TReport::Format of the same table byte for byte; if writing
    // fails, the error text is printed.
    QVERIFY2(TGridActions::WriteCsv(path, table, error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), TReport::Format(table, TReportFormat::Csv));
}

void TestGridActions::aFileThatCannotBeWrittenIsReported()
{
    QTemporaryDir dir;
    QString error;
    TReportTable table;
    table.Columns = {QStringLiteral("number")};
    // The path lies inside folders that do not exist. WriteCsv must return false and fill error
    // with a non-empty message, and a one-column table with no rows is enough to try.
    QVERIFY(!TGridActions::WriteCsv(dir.filePath(QStringLiteral("no/such/folder/x.csv")), table,
                                    error));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(TestGridActions)
#include "tst_grid_actions.moc"
