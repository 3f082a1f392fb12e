// The gaps view offscreen, on a real database with a few draws.
#include "TestDatabase.h"
#include "dmMain.h"
#include "fMain.h"
#include "frGaps.h"
#include "uChartActions.h"
#include "uQuery.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Column names in the grids' left-to-right order, so OrderFault can turn the field of an order
// such as "GAP DESC" into column 1 with indexOf.
const QStringList kFields{"NUMBER", "GAP", "LAST_DRAW_DATE", "CHANCE"};

// Picks the seeded lottery with the given ID from the data module's list and throws
// EDrawscopeError when none matches, so a test naming an unknown lottery fails with a message
// instead of reading past the list.
TLottery Lottery(int AId)
{
    const QList<TLottery> lotteries = DM->GetLotteries();
    const auto found = std::find_if(lotteries.begin(), lotteries.end(),
                                    [AId](const TLottery& l) { return l.ID() == AId; });
    if (found == lotteries.end())
        throw EDrawscopeError(QStringLiteral("No lottery %1 in the seed rows.").arg(AId));
    return *found;
}

// Every row as the grid shows it: "number|gap|date|chance".
QStringList Shown(const QTableView* AGrid)
{
    // Reads the display text of every cell, so an empty date shows as nothing between two
    // separators, as in "20|3||67.6 %".
    const QAbstractItemModel* model = AGrid->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// A missing date stands before every date, as the database sorts it ascending.
int Compare(const QVariant& A, const QVariant& B)
{
    // A null sorts before any value: A null and B set gives 0 - 1 = -1, A set and B null gives 1 -
    // 0 = 1, both null give 0.
    if (A.isNull() || B.isNull())
        return int(!A.isNull()) - int(!B.isNull());
    // Any result other than Less or Greater, including an unordered pair, counts as equal.
    return QVariant::compare(A, B) == QPartialOrdering::Less      ? -1
           : QVariant::compare(A, B) == QPartialOrdering::Greater ? 1
                                                                  : 0;
}

// Empty when the grid's rows stand in AOrder ("GAP DESC"), else where they do not.
QString OrderFault(const QTableView* AGrid, const QString& AOrder)
{
    // Splits the order into field and direction. For "GAP DESC" this gives column 1 and sign -1,
    // so a pair with gaps 3 then 1 gives -1 * 1 = -1 and passes, while 1 then 3 gives +1 and is
    // reported.
    const QStringList parts = AOrder.split(QLatin1Char(' '));
    const int column = int(kFields.indexOf(parts.at(0)));
    const int sign = parts.at(1) == QLatin1String("DESC") ? -1 : 1;
    const QAbstractItemModel* model = AGrid->model();
    for (int r = 1; r < model->rowCount(); ++r) {
        // Compares the EditRole values of neighbouring rows, not the shown text, whose day-first
        // dates and percent strings would not sort as the values do. Equal values pass for every
        // column but the first.
        const int order = sign * Compare(model->index(r - 1, column).data(Qt::EditRole),
                                         model->index(r, column).data(Qt::EditRole));
        // Numbers are unique, so their order is strict.
        if (order > 0 || (order == 0 && column == 0))
            return QStringLiteral("%1: rows %2 and %3 out of order").arg(AOrder).arg(r - 1).arg(r);
    }
    // An empty string means the whole grid follows the order, including a grid with fewer than two
    // rows.
    return {};
}

// Sorts a copy, so two row lists can be compared as sets of rows whatever order the grid shows
// them in.
QStringList Sorted(QStringList ARows)
{
    ARows.sort();
    return ARows;
}

// Clicks the middle of the section in the header's viewport coordinates. The click goes through
// the header as a user's would, instead of calling the view's title-click handler directly.
void ClickTitle(QTableView* AGrid, int AColumn)
{
    QHeaderView* titles = AGrid->horizontalHeader();
    const QPoint at(titles->sectionViewportPosition(AColumn) + titles->sectionSize(AColumn) / 2,
                    titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
}

// A grid's sort state as "FIELD DIRECTION".
QString State(const TSortState& ASort)
{
    // Builds the same "FIELD DIRECTION" form that OrderFault takes, so one expected string checks
    // both the kept state and the shown order.
    return ASort.SelectedField() + QLatin1Char(' ') + ASort.OrderBy();
}

void SetConnectionOpen(bool AOpen)
{
    // Fetches the data module's named connection without opening it, so closing it makes every
    // later statement on it fail until it is opened again.
    QSqlDatabase db = QSqlDatabase::database(DM->ConnectionName(), false);
    // QVERIFY returns from this helper on failure, so the calling test goes on but the failure is
    // still recorded.
    if (AOpen)
        QVERIFY(db.open());
    else
        db.close();
}

} // namespace

// Qt Test object: each private slot is a test function, and init and cleanup run around every one
// of them, so each test starts from a fresh database and data module.
class TestGapsView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controlsAsDesigned();
    void loadsBothGrids();
    void cellsAsShown_data();
    void cellsAsShown();
    void titleClicksSort_data();
    void titleClicksSort();
    void resortReadsFreshRowsOfTheLastLoad();
    void lotteryWithoutExtraNumbers();
    void captions_data();
    void captions();
    void withoutLottery();
    void failingQueries();
    void unknownColumnChangesNothing();
    void hostedByTheMainWindow();
    void gapRunsOfTheCurrentNumber_data();
    void gapRunsOfTheCurrentNumber();
    void gapLengthsOfAllNumbersAgainstChance();
    void gapLengthChanceOnlyFromDrawsOfTheKind();
    void heatMapSlicesWithHitsAndExpectedHits();
    void heatMapColumnsFitTheLongestPeriod_data();
    void heatMapColumnsFitTheLongestPeriod();
    void heatMapSavedAsImage();

private:
    // A view of lottery 1 in January 2024, shown offscreen.
    std::unique_ptr<TfrmGaps> ShowView(const TOptionalLottery& ALottery);

    // Owns the temporary database for one test function. It is reset only after the data module
    // that uses it has been deleted.
    std::unique_ptr<TTestDatabase> FDb;
};

void TestGapsView::init()
{
    // A new database per test function, so draws added by one test never reach another.
    FDb = std::make_unique<TTestDatabase>();
    // The global data module over the test folder. Any error it reports fails the current test at
    // once.
    DM = new TDM(FDb->Folder(), [](const QString& m) { QFAIL(qPrintable(m)); });
    // The period that every view built later in the test copies; January 2024 holds three of the
    // lottery 1 draws below.
    DM->SetPeriod(QDate(2024, 1, 1), QDate(2024, 1, 31));
    const QString c = FDb->ConnectionName();
    // Before the period: counts for nothing.
    AddDraw(c, 1, QDate(2023, 12, 27), "40,41,42,43,44,45", "9");
    // The three January draws of lottery 1, on the 3rd, 10th and 17th, with extra numbers 7, 3 and
    // 7.
    AddDraw(c, 1, QDate(2024, 1, 3), "1,2,3,4,5,6", "7");
    AddDraw(c, 1, QDate(2024, 1, 10), "4,5,6,7,8,9", "3");
    AddDraw(c, 1, QDate(2024, 1, 17), "1,10,11,12,13,14", "7");
    // Lottery 7's single draw has no extra number, which leaves its extra grid empty.
    AddDraw(c, 7, QDate(2024, 1, 5), "1,2,3,4,5,45", "");
}

void TestGapsView::cleanup()
{
    // The data module goes first, while the database it points at still exists.
    delete DM;
    DM = nullptr;
    FDb.reset();
}

std::unique_ptr<TfrmGaps> TestGapsView::ShowView(const TOptionalLottery& ALottery)
{
    // Built without a parent, so the returned pointer is its only owner.
    auto view = std::make_unique<TfrmGaps>(nullptr);
    // A fixed size makes the layout checks on widths, positions and the scroll bar repeatable.
    view->resize(781, 561);
    // Shown before SetData, so the data loads into a visible view with settled layouts.
    view->show();
    view->SetData(ALottery);
    return view;
}

// Checks the view's controls by object name and class, then the layout metrics and grid settings
// that a maintainer could break by editing the form.
void TestGapsView::controlsAsDesigned()
{
    const auto view = ShowView(Lottery(1));
    QCoreApplication::processEvents(); // the layouts settle
    const std::pair<const char*, const char*> named[] = {
        {"pnlContainer", "QWidget"},      {"lblTitle", "QLabel"},
        {"pnlPeriod", "QWidget"},         {"lblPeriod", "QLabel"},
        {"lblPeriodValue", "QLabel"},     {"pgcGaps", "QTabWidget"},
        {"tbsTable", "QWidget"},          {"tbsChart", "QWidget"},
        {"tbsHeatMap", "QWidget"},        {"gbxMainNumbers", "QGroupBox"},
        {"gbxExtraNumbers", "QGroupBox"}, {"DBGrid", "QTableView"},
        {"DBGridExtra", "QTableView"}};
    // findChild searches the whole tree, so a control may sit at any depth, but its name and its
    // class must both match.
    for (const auto& [name, className] : named) {
        const auto* control = view->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(control, name);
        QVERIFY2(control->inherits(className), name);
    }
    QCOMPARE(view->pnlContainer->layout()->contentsMargins(), QMargins(10, 10, 10, 10));
    QCOMPARE(view->lblTitle->font().pixelSize(), 16);
    QVERIFY(view->lblTitle->font().bold());
    QCOMPARE(view->lblTitle->font().family(), QStringLiteral("Segoe UI Semibold"));
    QCOMPARE(view->pnlPeriod->height(), 25);
    QVERIFY(view->lblPeriod->x() < view->lblPeriodValue->x());
    QVERIFY(view->lblPeriodValue->width() >= view->lblPeriodValue->sizeHint().width());
    QCOMPARE(view->pgcGaps->currentWidget(), view->tbsTable);
    QCOMPARE(view->pgcGaps->count(), 3);
    QCOMPARE(view->pgcGaps->widget(1), view->tbsChart);
    QCOMPARE(view->pgcGaps->widget(2), view->tbsHeatMap);
    QCOMPARE(view->ChartGaps->parentWidget(), view->tbsChart);
    QCOMPARE(view->ChartGapLengths->parentWidget(), view->tbsChart);
    QCOMPARE(view->HeatMapMain->parentWidget(), view->tbsHeatMap);
    QCOMPARE(view->HeatMapExtra->parentWidget(), view->tbsHeatMap);
    QCOMPARE(view->gbxMainNumbers->width(), 270 + 75);
    QVERIFY(view->gbxExtraNumbers->x() >= view->gbxMainNumbers->geometry().right());
    QVERIFY(view->gbxExtraNumbers->width() > 270);

    // The same settings must hold for both grids.
    for (QTableView* grid : {view->DBGrid, view->DBGridExtra}) {
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Uses row 0, so the grid must already hold rows, which lottery 1 gives.
        QVERIFY(!grid->model()->flags(grid->model()->index(0, 0)).testFlag(Qt::ItemIsEditable));
        QCOMPARE(grid->horizontalHeader()->font().pixelSize(), 12);
        QVERIFY(!grid->horizontalHeader()->font().bold());
        QVERIFY(grid->verticalHeader()->isVisible());
        QVERIFY(grid->verticalHeader()->width() <= 16);
        QVERIFY(grid->showGrid());
        QCOMPARE(grid->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignCenter);
        // The widths survive the reloads of a re-sort.
        ClickTitle(grid, 1);
        QCOMPARE(grid->columnWidth(0), 60);
        QCOMPARE(grid->columnWidth(1), 70);
        QCOMPARE(grid->columnWidth(2), 85);
        QCOMPARE(grid->columnWidth(3), 75);
        // The main grid shows its four columns without scrolling sideways.
        QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
    }
}

// The view is never shown here. The model testers are attached before SetData so that the signals
// of the first load are checked too.
void TestGapsView::loadsBothGrids()
{
    auto view = std::make_unique<TfrmGaps>(nullptr);
    QAbstractItemModelTester mainTester(view->DBGrid->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester extraTester(view->DBGridExtra->model(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    view->SetData(Lottery(1));
    QCOMPARE(view->lblPeriodValue->text(), QStringLiteral("01.01.2024 - 31.01.2024"));
    // One row per main number 1..49 and one per extra number 0..9, whatever numbers were drawn.
    QCOMPARE(view->DBGrid->model()->rowCount(), 49);
    QCOMPARE(view->DBGridExtra->model()->rowCount(), 10);
    QCOMPARE(OrderFault(view->DBGrid, "NUMBER ASC"), QString());
    QCOMPARE(OrderFault(view->DBGridExtra, "NUMBER ASC"), QString());
    // The first rows are the lowest numbers of each range, 1 and 0, as the default NUMBER ASC
    // order requires.
    QCOMPARE(view->DBGrid->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    QCOMPARE(view->DBGridExtra->model()->index(0, 0).data().toString(), QStringLiteral("0"));
    QCOMPARE(State(view->MainSort()), QStringLiteral("NUMBER ASC"));
    QCOMPARE(State(view->ExtraSort()), QStringLiteral("NUMBER ASC"));
    // The view keeps the period that it was given, whatever the data module holds later.
    DM->SetPeriod(QDate(2020, 1, 1), QDate(2020, 1, 2));
    // ApplyLanguage rewrites the period caption, but from the view's own dates, so the later
    // period in the data module must not show.
    view->ApplyLanguage();
    QCOMPARE(view->lblPeriodValue->text(), QStringLiteral("01.01.2024 - 31.01.2024"));
}

// Gap is the count of period draws since the number's last hit, or all three when it had none. For
// number 2, hit only on 3 January, the gap is 2 and (43/49)^2 = 0.770 shows as 77.0 %. A gap of 3
// gives 67.6 % for main numbers and 0.9^3 = 72.9 % for extra numbers.
void TestGapsView::cellsAsShown_data()
{
    QTest::addColumn<bool>("extra");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("shown");
    // The chance of the gap: (43/49)^gap for 6 of 49, 0.9^gap for 1 of 0..9.
    QTest::newRow("main: came in the last draw") << false << 1 << "1|0|17.01.2024|100.0 %";
    QTest::newRow("main: came in the first draw only") << false << 2 << "2|2|03.01.2024|77.0 %";
    QTest::newRow("main: came in the middle draw") << false << 9 << "9|1|10.01.2024|87.8 %";
    QTest::newRow("main: never came") << false << 20 << "20|3||67.6 %";
    // The hit on 27 December lies before the period, so number 40 counts as never drawn: gap 3 and
    // no date.
    QTest::newRow("main: came before the period only") << false << 40 << "40|3||67.6 %";
    QTest::newRow("main: the range's last number") << false << 49 << "49|3||67.6 %";
    QTest::newRow("extra: the range's first number") << true << 0 << "0|3||72.9 %";
    QTest::newRow("extra: came twice") << true << 7 << "7|0|17.01.2024|100.0 %";
    QTest::newRow("extra: came in the middle draw") << true << 3 << "3|1|10.01.2024|90.0 %";
    QTest::newRow("extra: came before the period only") << true << 9 << "9|3||72.9 %";
}

void TestGapsView::cellsAsShown()
{
    QFETCH(bool, extra);
    QFETCH(int, number);
    QFETCH(QString, shown);
    const auto view = ShowView(Lottery(1));
    const QStringList rows = Shown(extra ? view->DBGridExtra : view->DBGrid);
    // With the default NUMBER ASC order, extra number n sits in row n because that range starts at
    // 0, and main number n sits in row n - 1 because it starts at 1.
    const int row = extra ? number : number - 1;
    QVERIFY(row < rows.size());
    QCOMPARE(rows.at(row), shown);
}

// Clicking the field already sorted on flips its direction, and a click on another field starts
// ascending. Both grids start at NUMBER ASC, so a first click on Number gives NUMBER DESC.
void TestGapsView::titleClicksSort_data()
{
    // A click is "main 1" (grid, column); after each click, the order that each grid shows,
    // which is also the sort state that each grid keeps.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("mainOrders");
    QTest::addColumn<QStringList>("extraOrders");
    QTest::newRow("Number first sorts descending, again ascending")
        << QStringList{"main 0", "main 0", "main 0"}
        << QStringList{"NUMBER DESC", "NUMBER ASC", "NUMBER DESC"}
        << QStringList{"NUMBER ASC", "NUMBER ASC", "NUMBER ASC"};
    QTest::newRow("the same in the extra grid")
        << QStringList{"extra 0", "extra 0"} << QStringList{"NUMBER ASC", "NUMBER ASC"}
        << QStringList{"NUMBER DESC", "NUMBER ASC"};
    QTest::newRow("another column sorts ascending first")
        << QStringList{"main 1", "main 1", "main 2", "main 0"}
        << QStringList{"GAP ASC", "GAP DESC", "LAST_DRAW_DATE ASC", "NUMBER ASC"}
        << QStringList{"NUMBER ASC", "NUMBER ASC", "NUMBER ASC", "NUMBER ASC"};
    QTest::newRow("from descending to another column: ascending")
        << QStringList{"extra 0", "extra 1"} << QStringList{"NUMBER ASC", "NUMBER ASC"}
        << QStringList{"NUMBER DESC", "GAP ASC"};
    QTest::newRow("each grid keeps its own state")
        << QStringList{"main 1", "extra 1", "main 1", "extra 1"}
        << QStringList{"GAP ASC", "GAP ASC", "GAP DESC", "GAP DESC"}
        << QStringList{"NUMBER ASC", "GAP ASC", "GAP ASC", "GAP DESC"};
    QTest::newRow("Number in one grid, then in the other")
        << QStringList{"main 0", "extra 0"} << QStringList{"NUMBER DESC", "NUMBER DESC"}
        << QStringList{"NUMBER ASC", "NUMBER DESC"};
    // Through Compare, numbers without a date come first in ascending order and last in descending
    // order.
    QTest::newRow("dates without a date first ascending, last descending")
        << QStringList{"extra 2", "extra 2", "main 2"}
        << QStringList{"NUMBER ASC", "NUMBER ASC", "LAST_DRAW_DATE ASC"}
        << QStringList{"LAST_DRAW_DATE ASC", "LAST_DRAW_DATE DESC", "LAST_DRAW_DATE DESC"};
    QTest::newRow("the chance sorts like the others")
        << QStringList{"main 3", "main 3", "extra 3", "main 1"}
        << QStringList{"CHANCE ASC", "CHANCE DESC", "CHANCE DESC", "GAP ASC"}
        << QStringList{"NUMBER ASC", "NUMBER ASC", "CHANCE ASC", "CHANCE ASC"};
}

// Replays the clicks one at a time. After each click it checks both grids' kept state, their shown
// order and that neither grid's rows changed.
void TestGapsView::titleClicksSort()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, mainOrders);
    QFETCH(QStringList, extraOrders);
    const auto view = ShowView(Lottery(1));
    QAbstractItemModelTester mainTester(view->DBGrid->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester extraTester(view->DBGridExtra->model(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Row sets taken before any click, kept in sorted form for comparing after each click.
    const QStringList mainRows = Sorted(Shown(view->DBGrid));
    const QStringList extraRows = Sorted(Shown(view->DBGridExtra));
    for (int i = 0; i < clicks.size(); ++i) {
        const QStringList click = clicks.at(i).split(QLatin1Char(' '));
        ClickTitle(click.at(0) == QLatin1String("main") ? view->DBGrid : view->DBGridExtra,
                   click.at(1).toInt());
        // Names the click in failure messages, since several clicks share one data row.
        const QString step = QStringLiteral("after click %1 (%2)").arg(i + 1).arg(clicks.at(i));
        QCOMPARE(State(view->MainSort()), mainOrders.at(i));
        QCOMPARE(State(view->ExtraSort()), extraOrders.at(i));
        QVERIFY2(OrderFault(view->DBGrid, mainOrders.at(i)).isEmpty(),
                 qPrintable(step + ", main grid: " + OrderFault(view->DBGrid, mainOrders.at(i))));
        QVERIFY2(
            OrderFault(view->DBGridExtra, extraOrders.at(i)).isEmpty(),
            qPrintable(step + ", extra grid: " + OrderFault(view->DBGridExtra, extraOrders.at(i))));
        // Sorting moves the rows and changes none of them.
        QCOMPARE(Sorted(Shown(view->DBGrid)), mainRows);
        QCOMPARE(Sorted(Shown(view->DBGridExtra)), extraRows);
    }
}

// After the load, a new draw enters the database and the data module's period moves to December. A
// re-sort must query again over the view's own January period, so it shows the new draw and
// ignores the new period.
void TestGapsView::resortReadsFreshRowsOfTheLastLoad()
{
    const auto view = ShowView(Lottery(1));
    QAbstractItemModelTester tester(view->DBGrid->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Written on another connection after the load; the data module's period moves away.
    AddDraw(FDb->ConnectionName(), 1, QDate(2024, 1, 24), "15,16,17,18,19,20", "0");
    DM->SetPeriod(QDate(2023, 12, 1), QDate(2023, 12, 31));

    ClickTitle(view->DBGrid, 0);
    QCOMPARE(OrderFault(view->DBGrid, "NUMBER DESC"), QString());
    // In NUMBER DESC order, number n sits in row 49 - n.
    QStringList rows = Shown(view->DBGrid);
    QCOMPARE(rows.size(), 49);
    // Number 15 was drawn on 24 January, the newest draw, so its gap is 0.
    QCOMPARE(rows.at(49 - 15), QStringLiteral("15|0|24.01.2024|100.0 %"));
    // Number 1's last hit is now one draw back, giving 43/49 = 87.8 %.
    QCOMPARE(rows.at(49 - 1), QStringLiteral("1|1|17.01.2024|87.8 %"));
    // Number 40 misses all four January draws: (43/49)^4 = 0.593, shown as 59.3 %.
    QCOMPARE(rows.at(49 - 40), QStringLiteral("40|4||59.3 %")); // over the four draws
    // The other grid is not touched until its own title is clicked, and then shows its kind.
    QCOMPARE(Shown(view->DBGridExtra).at(0), QStringLiteral("0|3||72.9 %"));
    // Clicking the extra grid's title reloads it. Its row for 0 now shows the 24 January extra
    // number, and 7 sits one draw back at 90.0 %.
    ClickTitle(view->DBGridExtra, 0);
    QCOMPARE(OrderFault(view->DBGridExtra, "NUMBER DESC"), QString());
    rows = Shown(view->DBGridExtra);
    QCOMPARE(rows.size(), 10);
    // In descending order the extra number 0 is the last of the ten rows.
    QCOMPARE(rows.at(9), QStringLiteral("0|0|24.01.2024|100.0 %"));
    QCOMPARE(rows.at(9 - 7), QStringLiteral("7|1|17.01.2024|90.0 %"));
}

// Lottery 7 draws six of 1..45 and no extra numbers. Its extra grid stays empty but keeps its
// columns, titles and clickable header.
void TestGapsView::lotteryWithoutExtraNumbers()
{
    const auto view = ShowView(Lottery(7));
    QCOMPARE(view->DBGrid->model()->rowCount(), 45);
    QCOMPARE(Shown(view->DBGrid).at(44), QStringLiteral("45|0|05.01.2024|100.0 %"));
    // Number 6 missed the single draw, so its chance is 39/45 = 86.7 % for a gap of 1.
    QCOMPARE(Shown(view->DBGrid).at(5), QStringLiteral("6|1||86.7 %")); // 39/45
    QCOMPARE(view->DBGridExtra->model()->rowCount(), 0);
    QCOMPARE(view->DBGridExtra->model()->columnCount(), 4);
    QCOMPARE(view->DBGridExtra->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Gap"));
    QVERIFY(view->DBGridExtra->horizontalHeader()->isVisible());
    // A click on the empty grid's title runs its re-sort and still yields no rows.
    ClickTitle(view->DBGridExtra, 1);
    QCOMPARE(view->DBGridExtra->model()->rowCount(), 0);
    // The main grid still sorts on its own, from NUMBER ASC to GAP ASC.
    ClickTitle(view->DBGrid, 1);
    QCOMPARE(State(view->MainSort()), QStringLiteral("GAP ASC"));
    QCOMPARE(OrderFault(view->DBGrid, "GAP ASC"), QString());
    QCOMPARE(view->DBGrid->model()->rowCount(), 45);
}

// Language IDs 1 to 3 with their codes. Each list gives the captions in the order that captions()
// collects them.
void TestGapsView::captions_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("expected");
    // Title, period, the three tabs, the two group boxes, the four column titles.
    QTest::newRow("en")
        << 1 << "en"
        << QStringList{"Misses in the draws", "Period", "Table", "Chart", "Heatmap", "Main numbers",
                       "Extra numbers",       "Number", "Gap",   "Date",  "Chance"};
    QTest::newRow("de") << 2 << "de"
                        << QStringList{"Aussetzer bei den Ziehungen",
                                       "Zeitraum",
                                       "Tabelle",
                                       "Diagramm",
                                       "Heatmap",
                                       "Hauptzahlen",
                                       "Zusatzzahlen",
                                       "Nummer",
                                       "Aussetzer",
                                       "Datum",
                                       "Chance"};
    QTest::newRow("ru") << 3 << "ru"
                        << QStringList{"Пропуски в розыгрышах",
                                       "Период",
                                       "Таблица",
                                       "График",
                                       "Тепловая карта",
                                       "Основные номера",
                                       "Дополнительные номера",
                                       "Номер",
                                       "Пропусков",
                                       "Дата",
                                       "Шанс"};
}

// Collects every caption after a language switch and compares the whole list at once, then checks
// that the extra grid's column titles are the same four.
void TestGapsView::captions()
{
    QFETCH(int, languageId);
    QFETCH(QString, code);
    QFETCH(QStringList, expected);
    // Shown in English first: ApplyLanguage must replace every caption.
    DM->SetCurrentLanguage(TLanguage(1, "en", "English", true, true));
    const auto view = ShowView(Lottery(1));
    // The second language is not the default one. Only the ID and code vary between the data rows.
    DM->SetCurrentLanguage(TLanguage(languageId, code, code, false, true));
    view->ApplyLanguage();
    QStringList shown{view->lblTitle->text(),        view->lblPeriod->text(),
                      view->pgcGaps->tabText(0),     view->pgcGaps->tabText(1),
                      view->pgcGaps->tabText(2),     view->gbxMainNumbers->title(),
                      view->gbxExtraNumbers->title()};
    // The main grid's four column titles close the list, at indexes 7 to 10.
    for (int c = 0; c < 4; ++c)
        shown << view->DBGrid->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(shown, expected);
    for (int c = 0; c < 4; ++c)
        QCOMPARE(view->DBGridExtra->model()->headerData(c, Qt::Horizontal).toString(),
                 expected.at(7 + c));
    // The period text keeps the same form in every language.
    QCOMPARE(view->lblPeriodValue->text(), QStringLiteral("01.01.2024 - 31.01.2024"));
    // Every column title fits its column in this language.
    for (QTableView* grid : {view->DBGrid, view->DBGridExtra})
        for (int c = 0; c < 4; ++c)
            QVERIFY2(grid->columnWidth(c) >= grid->horizontalHeader()->sectionSizeHint(c),
                     qPrintable(grid->model()->headerData(c, Qt::Horizontal).toString()));
}

// With no lottery, the view still shows its title, the period from the data module and empty grids
// with their titles. Title clicks, real or called directly, must not run a statement.
void TestGapsView::withoutLottery()
{
    // With the connection closed, any statement would fail: none may run.
    SetConnectionOpen(false);
    const auto view = ShowView(std::nullopt);
    QCOMPARE(view->lblTitle->text(), QStringLiteral("Misses in the draws"));
    QCOMPARE(view->lblPeriodValue->text(), QStringLiteral("01.01.2024 - 31.01.2024"));
    for (QTableView* grid : {view->DBGrid, view->DBGridExtra}) {
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Number"));
        ClickTitle(grid, 0);
        ClickTitle(grid, 1);
        QCOMPARE(grid->model()->rowCount(), 0);
    }
    QVERIFY_THROWS_NO_EXCEPTION(view->DBGridTitleClick(2));
    QVERIFY_THROWS_NO_EXCEPTION(view->DBGridExtraTitleClick(2));
}

// SetData and re-sorts pass query errors on as EDatabaseError. A failed re-sort keeps its new sort
// state and leaves its grid empty without touching the other grid.
void TestGapsView::failingQueries()
{
    auto view = std::make_unique<TfrmGaps>(nullptr);
    SetConnectionOpen(false);
    // The first load fails while the connection is closed.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, view->SetData(Lottery(1)));

    SetConnectionOpen(true);
    view->SetData(Lottery(1));
    SetConnectionOpen(false);
    // The click that fails still moves the main grid from NUMBER ASC to GAP ASC.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, view->DBGridTitleClick(1));
    // The state has moved on, the grid is empty, the other grid keeps its rows.
    QCOMPARE(State(view->MainSort()), QStringLiteral("GAP ASC"));
    QCOMPARE(view->DBGrid->model()->rowCount(), 0);
    QCOMPARE(view->DBGridExtra->model()->rowCount(), 10);

    SetConnectionOpen(true);
    // The next click flips the kept GAP ASC, so the failed click's state change stands and the
    // rows come back in GAP DESC order.
    view->DBGridTitleClick(1);
    QCOMPARE(State(view->MainSort()), QStringLiteral("GAP DESC"));
    QCOMPARE(view->DBGrid->model()->rowCount(), 49);
    QCOMPARE(OrderFault(view->DBGrid, "GAP DESC"), QString());
}

// After one valid click on Gap, out-of-range columns on both grids must leave both sort states and
// the shown rows as they were.
void TestGapsView::unknownColumnChangesNothing()
{
    const auto view = ShowView(Lottery(1));
    ClickTitle(view->DBGrid, 1);
    const QStringList rows = Shown(view->DBGrid);
    // One column below the range, the first past the four columns, and one far beyond.
    for (int column : {-1, 4, 100}) {
        view->DBGridTitleClick(column);
        view->DBGridExtraTitleClick(column);
    }
    QCOMPARE(State(view->MainSort()), QStringLiteral("GAP ASC"));
    QCOMPARE(State(view->ExtraSort()), QStringLiteral("NUMBER ASC"));
    QCOMPARE(Shown(view->DBGrid), rows);
    QCOMPARE(OrderFault(view->DBGridExtra, "NUMBER ASC"), QString());
}

void TestGapsView::hostedByTheMainWindow()
{
    // The main window builds its gaps view from this meta-object, so setting it here makes the
    // window create a TfrmGaps.
    TfmMain::GapsViewClass = &TfrmGaps::staticMetaObject;
    // The main window gets a fixed date in January 2024.
    TfmMain window(nullptr, QDate(2024, 1, 15));
    window.show();
    // The button replaces the window's current frame with the gaps view, which loads the window's
    // chosen lottery.
    QTest::mouseClick(window.btnGaps, Qt::LeftButton);
    const auto* view = qobject_cast<TfrmGaps*>(window.CurrentFrame());
    QVERIFY(view);
    // The first lottery of the list, Eurojackpot: 5 of 1..50 and 2 of 1..12.
    QCOMPARE(window.Lottery()->LotteryName(), QStringLiteral("Eurojackpot"));
    // One row per number of each Eurojackpot range: 50 main and 12 extra.
    QCOMPARE(view->DBGrid->model()->rowCount(), 50);
    QCOMPARE(view->DBGridExtra->model()->rowCount(), 12);
    QCOMPARE(view->lblPeriodValue->text(), QStringLiteral("01.01.2024 - 31.01.2024"));
}

int main(int argc, char* argv[])
{
    // A QApplication, not only a core application, is needed because every test builds widgets.
    QApplication app(argc, argv);
    TestGapsView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gaps_view.moc"

namespace {

// The main grid's or the extra grid's row of ANumber made current.
void MakeCurrent(QTableView* AGrid, int ANumber)
{
    // Searches column 0 for the number because the row order depends on the grid's current sort.
    const QAbstractItemModel* model = AGrid->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toInt() == ANumber) {
            // Setting the current index is the grid change that the chart follows.
            AGrid->setCurrentIndex(model->index(row, 0));
            return;
        }
    // QFAIL returns from this helper and marks the running test as failed.
    QFAIL("the number has no row");
}

// Bar heights as whole numbers. The bars hold counts, so nothing is lost in the conversion.
QList<int> Values(const QBarSet* ASet)
{
    QList<int> values;
    for (int i = 0; i < ASet->count(); ++i)
        values.append(int(ASet->at(i)));
    return values;
}

} // namespace

// Runs are the lengths of the misses between two hits of a number in the period. Current is the
// number of draws since its last hit, or all five draws if it had none. Number 1 hits draws 1, 3
// and 4, so its runs are 1 and 0 and it has missed 1 draw since.
void TestGapsView::gapRunsOfTheCurrentNumber_data()
{
    QTest::addColumn<bool>("extra");
    QTest::addColumn<int>("number");
    QTest::addColumn<QList<int>>("runs");
    QTest::addColumn<int>("current");
    // The period's five draws: 1..6, 4..9, 1 and 10..14, 1 2 3 20 21 22, 5..10; extra 7, 3, 7,
    // 5, 3. What came before the period (40..45 in December) is no hit of it.
    QTest::newRow("hits in the first, third and fourth draw")
        << false << 1 << QList<int>{1, 0} << 1;
    QTest::newRow("hits in the first two draws") << false << 4 << QList<int>{0} << 3;
    // Number 10 hits draws 3 and 5: one run of 1, current 0.
    QTest::newRow("a hit in the last draw") << false << 10 << QList<int>{1} << 0;
    QTest::newRow("a number that came only before the period") << false << 40 << QList<int>{} << 5;
    // Extra number 7 comes in draws 1 and 3: a run of 1, then 2 draws since.
    QTest::newRow("an extra number") << true << 7 << QList<int>{1} << 2;
    QTest::newRow("an extra number that came once") << true << 5 << QList<int>{} << 1;
}

// Adds two draws on 24 and 31 January to make the five-draw period that the data rows describe.
void TestGapsView::gapRunsOfTheCurrentNumber()
{
    QFETCH(bool, extra);
    QFETCH(int, number);
    QFETCH(QList<int>, runs);
    QFETCH(int, current);
    const QString c = FDb->ConnectionName();
    AddDraw(c, 1, QDate(2024, 1, 24), "1,2,3,20,21,22", "5");
    AddDraw(c, 1, QDate(2024, 1, 31), "5,6,7,8,9,10", "3");
    const auto view = ShowView(Lottery(1));
    // The row is made current before the chart tab opens, so the chart must take the current row
    // when it opens.
    MakeCurrent(extra ? view->DBGridExtra : view->DBGrid, number);
    view->pgcGaps->setCurrentWidget(view->tbsChart);

    QCOMPARE(view->ChartKind(), extra ? TNumberKind::Extra : TNumberKind::Main);
    QCOMPARE(view->ChartNumber(), number);
    QCOMPARE(view->ChartRuns().Runs, runs);
    QCOMPARE(view->ChartRuns().Current, current);
    // One bar per run, the current one last and apart.
    QCOMPARE(Values(view->BarsGaps), runs + QList<int>{0});
    QCOMPARE(Values(view->BarsCurrentGap), QList<int>(runs.size(), 0) + QList<int>{current});
    QCOMPARE(view->ChartGaps->chart()->title(), (extra ? QStringLiteral("Gaps of extra number %1")
                                                       : QStringLiteral("Gaps of number %1"))
                                                    .arg(number));

    // The chart follows the grid's current row once it is open.
    MakeCurrent(view->DBGrid, 4);
    QCOMPARE(view->ChartNumber(), 4);
    QCOMPARE(view->ChartRuns().Runs, QList<int>{0});
}

// Four draws: 1..6, 4..9, 1 and 10..14, 1 2 3 20 21 22. BarsLengths counts the runs of each length
// over all main numbers.
void TestGapsView::gapLengthsOfAllNumbersAgainstChance()
{
    const QString c = FDb->ConnectionName();
    AddDraw(c, 1, QDate(2024, 1, 24), "1,2,3,20,21,22", "5");
    const auto view = ShowView(Lottery(1));
    view->pgcGaps->setCurrentWidget(view->tbsChart);
    // Runs between two hits: 1 (1 and 0), 4, 5 and 6 (0), 2 and 3 (2); the rest came once.
    QCOMPARE(Values(view->BarsLengths), (QList<int>{4, 1, 2}));
    // The expected count is the number of runs counted, 4 + 1 + 2 = 7, times the geometric chance
    // p(1-p)^length of a run of that length with p = 6/49.
    const double p = 6.0 / 49;
    for (int length = 0; length < 3; ++length)
        QVERIFY(qFuzzyCompare(view->LengthChance->at(length).y(), 7 * p * std::pow(1 - p, length)));
}

// December 2023 to February 2024 makes three monthly slices. Each cell compares a number's hits
// with the expected hits from its slice's draw count.
void TestGapsView::heatMapSlicesWithHitsAndExpectedHits()
{
    DM->SetPeriod(QDate(2023, 12, 1), QDate(2024, 2, 29));
    const QString c = FDb->ConnectionName();
    AddDraw(c, 1, QDate(2024, 2, 7), "1,2,3,20,21,22", "5");
    const auto view = ShowView(Lottery(1));
    view->pgcGaps->setCurrentWidget(view->tbsHeatMap);

    const THeatMapData& main = view->HeatMapMain->Data();
    QCOMPARE(main.Slices, (QStringList{"2023-12", "2024-01", "2024-02"}));
    QCOMPARE(main.Numbers.size(), 49);
    QCOMPARE(main.Numbers.first(), 1);
    // Number 1: none in December, 3 and 17 January, and the new 7 February draw.
    QCOMPARE(main.Hits.at(0), (QList<int>{0, 2, 1}));  // 1
    QCOMPARE(main.Hits.at(44), (QList<int>{1, 0, 0})); // 45
    const double p = 6.0 / 49;
    for (int row : {0, 48}) {
        // December holds one draw of the period, so the expected hits are p. January holds three,
        // giving 3p with a binomial deviation of sqrt(3p(1-p)).
        QVERIFY(qFuzzyCompare(main.Expected.at(row).at(0), p));
        QVERIFY(qFuzzyCompare(main.Expected.at(row).at(1), 3 * p));
        QVERIFY(qFuzzyCompare(main.Deviation.at(row).at(1), std::sqrt(3 * p * (1 - p))));
    }
    // The tooltip text rounds 3 * 6/49 = 0.367 to two places.
    QCOMPARE(view->HeatMapMain->CellText(0, 1),
             QStringLiteral("2024-01\nNumber: 1\nHits: 2\nExpected: 0.37"));

    const THeatMapData& extra = view->HeatMapExtra->Data();
    QCOMPARE(extra.Numbers.first(), 0);
    QCOMPARE(extra.Numbers.size(), 10);
    // Extra number 7 came twice in January. Its expected hits are 3 draws times 1/10 = 0.3.
    QCOMPARE(extra.Hits.at(7), (QList<int>{0, 2, 0}));
    QVERIFY(qFuzzyCompare(extra.Expected.at(7).at(1), 0.3));
    QVERIFY(!view->HeatMapExtra->isHidden());

    // Fewer hits than chance gives lean to one side of the scale, more to the other.
    const QColor fewer = THeatMap::CellColor(-2);
    const QColor more = THeatMap::CellColor(2);
    QVERIFY(fewer.blue() > fewer.red());
    QVERIFY(more.red() > more.blue());
    QCOMPARE(THeatMap::CellColor(0), QColor(Qt::white));
}

// The slice width grows with the period so that the column count stays between 12 and 60. The
// first slice can begin before the first draw, as "1954 - 1955" for a period starting in October
// 1955 shows.
void TestGapsView::heatMapColumnsFitTheLongestPeriod_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("firstSlice");
    QTest::addColumn<int>("columns");
    QTest::newRow("the whole history, in two years")
        << QDate(1955, 10, 9) << QDate(2026, 12, 12) << "1954 - 1955" << 37;
    QTest::newRow("one year, in months")
        << QDate(2025, 1, 4) << QDate(2025, 12, 27) << "2025-01" << 12;
    QTest::newRow("twenty years, in half years")
        << QDate(2000, 1, 1) << QDate(2019, 12, 28) << "2000-01 - 2000-06" << 40;
    QTest::newRow("five years, in months")
        << QDate(2020, 1, 4) << QDate(2024, 12, 28) << "2020-01" << 60;
    QTest::newRow("six years, in two months")
        << QDate(2019, 1, 5) << QDate(2024, 12, 28) << "2019-01 - 2019-02" << 36;
}

// Puts a draw on the period's first and last day. Number 1 must then have a hit in both the first
// and the last slice, so no slice may drop either end.
void TestGapsView::heatMapColumnsFitTheLongestPeriod()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, firstSlice);
    QFETCH(int, columns);
    DM->SetPeriod(first, last);
    const QString c = FDb->ConnectionName();
    AddDraw(c, 1, first, "1,2,3,4,5,6", "");
    AddDraw(c, 1, last, "1,2,3,4,5,6", "");
    const auto view = ShowView(Lottery(1));
    view->pgcGaps->setCurrentWidget(view->tbsHeatMap);
    const THeatMapData& main = view->HeatMapMain->Data();
    QCOMPARE(main.Slices.size(), columns);
    QVERIFY(columns >= 12 && columns <= 60);
    QCOMPARE(main.Slices.first(), firstSlice);
    QCOMPARE(main.Hits.at(0).first(), 1);
    QCOMPARE(main.Hits.at(0).last(), 1);
}

// Two eras with their rules, dates and weights. The extra chance matches the one-in-ten geometric
// form alone, so the era without extra numbers adds nothing to it. Both eras draw six main numbers
// the same way, so the main chance keeps p(1-p)^length.
void TestGapsView::gapLengthChanceOnlyFromDrawsOfTheKind()
{
    // Before the Superzahl no extra number was drawn: those draws hold no runs of one.
    const QList<TChanceEra> eras{{TLotteryRules(QDate(1955, 10, 9), 6, 1, 49, 0, 0, 0),
                                  QDate(1990, 1, 1), QDate(1991, 12, 6), 100},
                                 {TLotteryRules(QDate(1991, 12, 7), 6, 1, 49, 1, 0, 9),
                                  QDate(1991, 12, 7), QDate(1992, 12, 31), 50}};
    for (int length : {0, 3, 20}) {
        QVERIFY(qFuzzyCompare(THitFigures::LengthChance(eras, TNumberKind::Extra, length),
                              0.1 * std::pow(0.9, length)));
        const double p = 6.0 / 49;
        QVERIFY(qFuzzyCompare(THitFigures::LengthChance(eras, TNumberKind::Main, length),
                              p * std::pow(1 - p, length)));
    }
}

// Saves the heat map sheet through the same chart actions as the charts. It checks the PNG's size
// and red cells, and the SVG's title.
void TestGapsView::heatMapSavedAsImage()
{
    DM->SetPeriod(QDate(2024, 1, 1), QDate(2024, 12, 31));
    AddDraw(FDb->ConnectionName(), 1, QDate(2024, 2, 7), "1,2,3,20,21,22", "5");
    const auto view = ShowView(Lottery(1));
    view->pgcGaps->setCurrentWidget(view->tbsHeatMap);
    // The sheet offers "Save image..." as the charts do; a right click on a map reaches it.
    QCOMPARE(view->tbsHeatMap->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(view->HeatMapMain->contextMenuPolicy(), Qt::DefaultContextMenu);

    QTemporaryDir dir;
    QString error;
    const QString png = dir.filePath(QStringLiteral("heat.png"));
    const QString svg = dir.filePath(QStringLiteral("heat.svg"));
    QVERIFY2(TChartActions::Save(view->tbsHeatMap, png, error), qPrintable(error));
    QVERIFY2(TChartActions::Save(view->tbsHeatMap, svg, error), qPrintable(error));
    // The PNG is painted at the sheet's own size.
    const QImage image(png);
    QCOMPARE(image.size(), view->tbsHeatMap->size());
    // The cells of the hits above chance are painted in the image.
    bool coloured = false;
    // Samples every second pixel and stops at the first clearly red one, which only a cell above
    // its expected hits produces.
    for (int y = 0; y < image.height() && !coloured; y += 2)
        for (int x = 0; x < image.width() && !coloured; x += 2) {
            const QColor pixel = image.pixelColor(x, y);
            coloured = pixel.red() > pixel.blue() + 60 && pixel.red() > pixel.green() + 60;
        }
    QVERIFY(coloured);
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The SVG carries the title "Heatmap".
    QVERIFY(file.readAll().contains("<title>Heatmap</title>"));
}
