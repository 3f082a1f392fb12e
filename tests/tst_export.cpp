// Taking results out of the views: Ctrl+C on a grid and the copy it makes, the CSV export, the
// printed report with its fingerprint, and files that cannot be written.
#include "TestDatabase.h"
#include "dmMain.h"
#include "frDraws.h"
#include "frFrequency.h"
#include "uChartActions.h"
#include "uGridActions.h"
#include "uMessages.h"
#include "uViewPrinter.h"

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLineSeries>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

const TLottery kLotto(1, 1, "Lotto 6aus49", 6, 1, 49, 1, 0, 9, "DE");
const TLottery kEurojackpot(2, 2, "Eurojackpot", 5, 1, 50, 2, 1, 12, "EU");

} // namespace

// Each test runs against a fresh temporary database and a new global DM, built by init and torn
// down by cleanup, so draws added in one test never reach another.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyTakesTheSelectedRowsOrAll_data();
    void copyTakesTheSelectedRowsOrAll();
    void exportHoldsTheReportOfTheCurrentMode();
    void aFileThatCannotBeWrittenIsReported();
    void printedReportNamesItsData();
    void pdfOfAView();
    void chartSavedAsPngAndSvg();

private:
    // Owns the temporary database folder that DM is opened on; it is created before DM in init and
    // released after DM in cleanup.
    std::unique_ptr<TTestDatabase> FDb;
};

// Sets the period before adding draws, so all four March 2025 draws fall inside it: two for
// lottery 1, which the draws view shows, and two for lottery 2, which the frequency export reads.
void TestExport::init()
{
    FDb = std::make_unique<TTestDatabase>();
    DM = new TDM(FDb->Folder(), {});
    DM->SetPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    DM->AddDraw(1, QDate(2025, 3, 5), "1,2,3,4,5,6", "7");
    DM->AddDraw(1, QDate(2025, 3, 8), "11,12,13,14,15,16", "0");
    DM->AddDraw(2, QDate(2025, 3, 7), "1,2,3,4,5", "1,2");
    DM->AddDraw(2, QDate(2025, 3, 14), "1,2,13,14,15", "1,3");
}

void TestExport::cleanup()
{
    // DM is deleted before the test database it was opened on is released. It is reset to null so
    // nothing can reach the deleted object between tests.
    delete DM;
    DM = nullptr;
    FDb.reset();
}

void TestExport::copyTakesTheSelectedRowsOrAll_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("selectedRow");
    QTest::addColumn<QString>("expected");
    // Named by grid position: the grid lists the 08.03 draw first and the 05.03 draw second, so
    // selected row 1 is the 05.03 draw. The copy is a tab-separated header line followed by one
    // line per row.
    const QString second = QStringLiteral("05.03.2025\t1\t2\t3\t4\t5\t6\t7\n");
    const QString first = QStringLiteral("08.03.2025\t11\t12\t13\t14\t15\t16\t0\n");
    QTest::newRow("one row, English")
        << QStringLiteral("en") << 1
        << QStringLiteral(
               "Date\tNumber 1\tNumber 2\tNumber 3\tNumber 4\tNumber 5\tNumber 6\tExtra 1\n") +
               second;
    QTest::newRow("nothing selected: all rows, Russian")
        << QStringLiteral("ru") << -1
        << QStringLiteral(
               "Дата\tНомер 1\tНомер 2\tНомер 3\tНомер 4\tНомер 5\tНомер 6\tДоп. номер 1\n") +
               first + second;
}

void TestExport::copyTakesTheSelectedRowsOrAll()
{
    QFETCH(QString, language);
    QFETCH(int, selectedRow);
    QFETCH(QString, expected);
    // English is the default language, so only the Russian row switches it; the copied header then
    // uses the translated column titles.
    if (language == QLatin1String("ru"))
        DM->SetCurrentLanguage(TLanguage(3, "ru", "Русский", false, true));
    TfrmDraws view(nullptr);
    view.SetData(kLotto);
    view.ApplyLanguage();
    view.show();
    QTableView* grid = view.grdData;
    // Any selection left over would be copied instead, so it is cleared; with selectedRow -1
    // nothing is selected and every row is copied in grid order.
    grid->clearSelection();
    if (selectedRow >= 0)
        grid->selectRow(selectedRow);
    // Ctrl+C is handled by the grid only when it has keyboard focus.
    grid->setFocus();
    // Emptying the clipboard first means text left from an earlier run cannot make the comparison
    // pass.
    QApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied, expected);
}

void TestExport::exportHoldsTheReportOfTheCurrentMode()
{
    TfrmFrequency view(nullptr);
    view.SetData(kEurojackpot);
    // The initial singles load must finish before the mode switch, or the click would land on a
    // view that is still loading.
    QVERIFY(QTest::qWaitFor([&] { return !view.IsLoading(); }, 5000));
    QTest::mouseClick(view.btnPairs, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !view.IsLoading(); }, 5000));
    auto* actions = view.grdData->findChild<TGridActions*>();
    QVERIFY(actions);
    // The export holds raw column keys and unformatted values, while the grid shows formatted
    // text, so the loop compares them column by column.
    const TReportTable table = actions->ExportTable();
    QCOMPARE(table.Columns, QStringList({QStringLiteral("number1"), QStringLiteral("number2"),
                                         QStringLiteral("frequency"), QStringLiteral("expected"),
                                         QStringLiteral("deviation"), QStringLiteral("z")}));
    // The rows of the grid, in its order, with the figures of chance that it shows.
    const QAbstractItemModel* model = view.grdData->model();
    QCOMPARE(table.Rows.size(), model->rowCount());
    QVERIFY(model->rowCount() > 0);
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < 3; ++c)
            QCOMPARE(table.Rows.at(r).at(c).toString(), model->index(r, c).data().toString());
        // The expected count is stored as a double and shown with two decimals. The deviation in
        // table column 4 has no grid column, so table column 5 (z) is matched against grid column
        // 4.
        QCOMPARE(QString::number(table.Rows.at(r).at(3).toDouble(), 'f', 2),
                 model->index(r, 3).data().toString());
        const QVariant z = table.Rows.at(r).at(5);
        // A missing z is an invalid QVariant in the export and an empty cell in the grid.
        QCOMPARE(z.isValid() ? QString::number(z.toDouble(), 'f', 2) : QString(),
                 model->index(r, 4).data().toString());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pairs.csv"));
    QString error;
    QVERIFY2(TGridActions::WriteCsv(path, table, error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds exactly the bytes that TReport::Format produces for CSV, so WriteCsv adds
    // nothing of its own.
    QCOMPARE(file.readAll(), TReport::Format(table, TReportFormat::Csv));
}

void TestExport::aFileThatCannotBeWrittenIsReported()
{
    QTemporaryDir dir;
    QString error;
    TReportTable table;
    table.Columns = {QStringLiteral("number")};
    // The parent folders do not exist, so the write fails; the test checks both the false return
    // and that a message was filled in.
    QVERIFY(!TGridActions::WriteCsv(dir.filePath(QStringLiteral("no/such/folder/x.csv")), table,
                                    error));
    QVERIFY(!error.isEmpty());
}

void TestExport::printedReportNamesItsData()
{
    // Powerball's numbers changed on 07.10.2015; the period holds draws under both sets.
    TOptionalLottery powerball;
    // Powerball is looked up by name among the lotteries the database provides, not built here, so
    // its id and rule history come from the database.
    for (const TLottery& lottery : DM->GetLotteries())
        if (lottery.LotteryName() == QLatin1String("Powerball"))
            powerball = lottery;
    QVERIFY(powerball);
    const int id = powerball->ID();
    // One draw falls before the rule change and one after it, so the rules line must list both
    // rule sets.
    DM->AddDraw(id, QDate(2015, 10, 3), "1,2,3,4,59", "35");
    DM->AddDraw(id, QDate(2015, 10, 10), "1,2,3,4,69", "26");
    DM->SetPeriod(QDate(2015, 10, 1), QDate(2015, 10, 31));
    TfrmDraws view(nullptr);
    view.SetData(powerball);
    const TViewPrinter::TReportHead head = TViewPrinter::HeadOf(&view);
    QCOMPARE(head.Draws, 2);
    // The fingerprint is derived from the connection name, the lottery id and the period bounds,
    // and the footer line ends with it.
    QCOMPARE(head.Fingerprint, TReport::Fingerprint(DM->ConnectionName(), id, QDate(2015, 10, 1),
                                                    QDate(2015, 10, 31)));
    const QStringList lines = TViewPrinter::HeadLines(head);
    QCOMPARE(lines.value(0), QStringLiteral("Draw results: Powerball"));
    QCOMPARE(lines.value(1), QStringLiteral("Period: 01.10.2015 - 31.10.2015 (2 draws)"));
    QCOMPARE(lines.value(2), QStringLiteral("Rules: 5 of 1-59 + 1 of 1-35; from 07.10.2015: "
                                            "5 of 1-69 + 1 of 1-26"));
    QVERIFY(lines.value(3).startsWith(QStringLiteral("Report of ")));
    QVERIFY(lines.value(3).endsWith(QStringLiteral(", Drawscope " DRAWSCOPE_VERSION)));
    QVERIFY(TViewPrinter::FootLine(head).endsWith(head.Fingerprint));

    // The head is built once; switching the language and calling HeadLines again gives German
    // text, so the wording is produced when the lines are asked for, not stored in the head.
    DM->SetCurrentLanguage(TLanguage(2, "de", "Deutsch", false, true));
    QCOMPARE(TViewPrinter::HeadLines(head).value(1),
             QStringLiteral("Zeitraum: 01.10.2015 - 31.10.2015 (2 Ziehungen)"));
}

void TestExport::pdfOfAView()
{
    TfrmDraws view(nullptr);
    view.SetData(kLotto);
    // The view is given a fixed size so it has a layout to render before it is printed.
    view.resize(781, 561);
    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath(QStringLiteral("view.pdf"));
    QVERIFY2(TViewPrinter::WritePdf(&view, path, error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // "%PDF-" is the PDF file signature; the size check rules out a file that holds little more
    // than a header.
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.size() > 2000);
    // A path under folders that do not exist must fail and leave a message in error.
    QVERIFY(!TViewPrinter::WritePdf(&view, dir.filePath(QStringLiteral("no/such/x.pdf")), error));
    QVERIFY(!error.isEmpty());
}

void TestExport::chartSavedAsPngAndSvg()
{
    QChartView view;
    auto* series = new QLineSeries;
    // A small line series with a title gives the chart visible content in both formats.
    series->append({QPointF(0, 1), QPointF(1, 3), QPointF(2, 2)});
    view.chart()->addSeries(series);
    view.chart()->setTitle(QStringLiteral("TimeLine 7"));
    view.resize(400, 300);
    QTemporaryDir dir;
    QString error;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    const QString svg = dir.filePath(QStringLiteral("chart.svg"));
    // The same call writes PNG or SVG, chosen from the file extension.
    QVERIFY2(TChartActions::Save(&view, png, error), qPrintable(error));
    QVERIFY2(TChartActions::Save(&view, svg, error), qPrintable(error));
    QFile pngFile(png);
    QVERIFY(pngFile.open(QIODevice::ReadOnly));
    // The PNG signature starts with byte 0x89 followed by "PNG".
    QVERIFY(pngFile.readAll().startsWith("\x89PNG"));
    QFile svgFile(svg);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svgText = svgFile.readAll();
    QVERIFY(svgText.contains("<svg"));
    // The title appears as text in the SVG output, so the chart itself was written and not an
    // empty picture.
    QVERIFY(svgText.contains("TimeLine 7"));
    QVERIFY(!TChartActions::Save(&view, dir.filePath(QStringLiteral("no/such/x.png")), error));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
