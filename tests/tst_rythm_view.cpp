// The rhythm view offscreen, on a real database with a known history.
#include "CaptionCheck.h"
#include "TestDatabase.h"
#include "dmMain.h"
#include "frRythm.h"
#include "uGrids.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLegend>
#include <QLineSeries>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QValueAxis>

#include <algorithm>
#include <memory>

namespace {

// Lotto 6aus49: 6 main numbers of 1..49 and one extra number of 0..9.
constexpr int Lotto = 1;
// The period the view shows. The chart's x axis spans exactly the starts of these two days.
const QDate PeriodFrom(2024, 1, 1);
const QDate PeriodTo(2024, 1, 31);

// Fifteen draws of the period, every other day from 2 January. Each number's hits give a known
// rhythm: 10 at draws 1-5 and 15 (uniformity below 0), 20 at 1-5 and 11 (exactly 0), 30 at 1, 2
// and 5 (exactly 0.5), 40 at 1, 2, 3 and 7 (0.29), 45 at 1, 3, 6 and 8 (an interval of 2.33),
// 5 every third draw and 7 twice; 49 comes once. The database keeps short number lists as given,
// which keeps every other number out of the table.
const QList<QList<int>> History = {{10, 20, 30, 40, 7, 45},
                                   {10, 20, 30, 40},
                                   {10, 20, 40, 5, 45},
                                   {10, 20},
                                   {10, 20, 30},
                                   {5, 45, 49},
                                   {40},
                                   {7, 45},
                                   {5},
                                   {},
                                   {20},
                                   {5},
                                   {},
                                   {},
                                   {10, 5}};

// Draw AIndex, counted from 0, falls 2 × AIndex days after 2 January. Index 14 is 30 January, so
// all fifteen draws lie inside the period.
QDate DrawDate(int AIndex)
{
    return QDate(2024, 1, 2).addDays(2 * AIndex);
}

// Joins AMain with commas and adds the draw through DM's connection, so DM must already exist. An
// empty list gives an empty number string.
void AddDraw(int ALotteryId, QDate ADate, const QList<int>& AMain, const QString& AExtra)
{
    QStringList main;
    for (int n : AMain)
        main.append(QString::number(n));
    ::AddDraw(DM->ConnectionName(), ALotteryId, ADate, main.join(QLatin1Char(',')), AExtra);
}

// Searches DM's lotteries by id. qFatal ends the whole test run when none matches.
TLottery LotteryById(int AID)
{
    for (const TLottery& l : DM->GetLotteries())
        if (l.ID() == AID)
            return l;
    qFatal("no lottery %d", AID);
}

// The display texts of one column, top to bottom, so formatting such as "2.8" or "0.00" is
// compared exactly as the grid shows it.
QStringList ColumnTexts(const QAbstractItemModel* AModel, int AColumn)
{
    QStringList texts;
    for (int r = 0; r < AModel->rowCount(); ++r)
        texts.append(AModel->index(r, AColumn).data().toString());
    return texts;
}

// The draws (counted from 1) whose main numbers hold ANumber.
QList<int> HitsOf(int ANumber)
{
    QList<int> hits;
    for (int i = 0; i < History.size(); ++i)
        if (History.at(i).contains(ANumber))
            hits.append(i + 1);
    return hits;
}

// The series the chart must draw for a number hit at AHitDraws. It has one point per history draw:
// x is the start of the draw day in milliseconds since the epoch, and y is 1 for a hit and 0
// otherwise. Number 5 gives Timeline({3, 6, 9, 12, 15}).
QList<QPointF> Timeline(const QList<int>& AHitDraws)
{
    QList<QPointF> points;
    for (int i = 0; i < History.size(); ++i)
        points.append(QPointF(qreal(DrawDate(i).startOfDay().toMSecsSinceEpoch()),
                              AHitDraws.contains(i + 1) ? 1 : 0));
    return points;
}

// The colour a details label keeps when the uniformity asks for no colour, as it does for exactly
// 0.
QColor WindowText()
{
    return QApplication::palette().color(QPalette::WindowText);
}

} // namespace

// init and cleanup build and tear down a fresh database, DM and view for each test. A test may
// therefore change the period or the language without affecting the next one.
class TestRythmView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void headAndLayout();
    void rowsAndFormats();
    void uniformityColours_data();
    void uniformityColours();
    void uniformityColoursInGridAndLabel();
    void chartOfTheFirstNumber();
    void sortByTitleClicks_data();
    void sortByTitleClicks();
    void chartFollowsTheCurrentRow_data();
    void chartFollowsTheCurrentRow();
    void languageChange();
    void chanceBesideTheOwnValues_data();
    void chanceBesideTheOwnValues();
    void captionsFitEveryLanguage_data();
    void captionsFitEveryLanguage();
    void noLottery();
    void periodWithoutRepeats();
    void oneDayPeriod();
    void dateTicks_data();
    void dateTicks();

private:
    // Creates the view and attaches a model tester before any data arrives, so every change
    // SetData makes to the model is checked. It shows the view at 781 x 561 and waits for it to be
    // exposed before loading, so sizes read later come from a real layout. An unexposed window
    // only gives a warning.
    TfrmRythm* ShowView(const TOptionalLottery& ALottery);
    // Finds a label by object name. qFatal ends the run if the view has no such label.
    QLabel* Label(const char* AName) const;
    // Clicks the middle of the column's header section, so sorting goes through the view's own
    // title-click handling.
    void ClickTitle(int AColumn);
    // Clicks the centre of a cell. An empty rectangle means the cell is out of sight.
    void ClickCell(int ARow, int AColumn);

    std::unique_ptr<TTestDatabase> FDb;
    std::unique_ptr<TfrmRythm> FView;
    // Watches the model that FView owns, so cleanup resets it before the view.
    std::unique_ptr<QAbstractItemModelTester> FTester;
};

// Each test gets a new database folder and DM. The fifteen history draws of lottery 1 go in first,
// the first two with extra number 49, followed by four draws that must not count. The period is
// set before any view loads.
void TestRythmView::init()
{
    FDb = std::make_unique<TTestDatabase>();
    DM = new TDM(FDb->Folder(), {});
    QVERIFY(DM->IsConnected());
    for (int i = 0; i < History.size(); ++i)
        AddDraw(Lotto, DrawDate(i), History.at(i), i < 2 ? QStringLiteral("49") : QString());
    // Around the period, and another lottery inside it: none of them may count.
    AddDraw(Lotto, QDate(2023, 12, 30), {49, 7}, QStringLiteral("1"));
    AddDraw(Lotto, QDate(2024, 2, 10), {49, 7}, QStringLiteral("1"));
    AddDraw(2, QDate(2024, 1, 3), {49, 10}, QStringLiteral("1,2"));
    AddDraw(2, QDate(2024, 1, 5), {49, 10}, QStringLiteral("1,2"));
    DM->SetPeriod(PeriodFrom, PeriodTo);
}

// The order matters: the tester goes before the view whose model it watches, the view before DM,
// and DM before the database folder it uses. DM is set back to null so nothing reaches a deleted
// object.
void TestRythmView::cleanup()
{
    FTester.reset();
    FView.reset();
    delete DM;
    DM = nullptr;
    FDb.reset();
}

TfrmRythm* TestRythmView::ShowView(const TOptionalLottery& ALottery)
{
    FView = std::make_unique<TfrmRythm>(nullptr);
    FTester = std::make_unique<QAbstractItemModelTester>(
        FView->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    FView->resize(781, 561);
    FView->show();
    if (!QTest::qWaitForWindowExposed(FView.get()))
        qWarning("the view was not exposed");
    FView->SetData(ALottery);
    return FView.get();
}

QLabel* TestRythmView::Label(const char* AName) const
{
    auto* label = FView->findChild<QLabel*>(QString::fromLatin1(AName));
    if (!label)
        qFatal("no label %s", AName);
    return label;
}

void TestRythmView::ClickTitle(int AColumn)
{
    QHeaderView* header =
        FView->findChild<QTableView*>(QStringLiteral("DBGrid"))->horizontalHeader();
    // x is the section's position in the viewport plus half its size, which takes any horizontal
    // scroll into account.
    const QPoint at(header->sectionViewportPosition(AColumn) + header->sectionSize(AColumn) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void TestRythmView::ClickCell(int ARow, int AColumn)
{
    auto* grid = FView->findChild<QTableView*>(QStringLiteral("DBGrid"));
    const QRect cell = grid->visualRect(grid->model()->index(ARow, AColumn));
    QVERIFY(!cell.isEmpty());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Checks the head labels, fonts, hint wrapping, panel sizes and the places of the grid and chart,
// in English.
void TestRythmView::headAndLayout()
{
    ShowView(LotteryById(Lotto));
    QCOMPARE(Label("lblTitle")->text(), QStringLiteral("Number Rythm: Interval Analysis"));
    QCOMPARE(Label("lblTitle")->font().pixelSize(), 16);
    QVERIFY(Label("lblTitle")->font().bold());
    QCOMPARE(Label("lblPeriod")->text(), QStringLiteral("Period"));
    // Dates are shown as dd.MM.yyyy, and they are the period's ends rather than the first and last
    // draw.
    QCOMPARE(Label("lblPeriodValue")->text(), QStringLiteral("01.01.2024 - 31.01.2024"));
    QCOMPARE(Label("lblDrawsCountTitle")->text(), QStringLiteral("Draws count"));
    // The draws of the period, not those before, after, or of another lottery.
    QCOMPARE(Label("lblDrawsCount")->text(), QStringLiteral("15"));
    QCOMPARE(Label("lblNumber")->text(), QStringLiteral("Number"));
    QCOMPARE(Label("lblCnt")->text(), QStringLiteral("Occurrences"));
    QCOMPARE(Label("lblAvgIntervalHint")->text(),
             QStringLiteral("Average gap (in draws) between appearances of this number"));
    QCOMPARE(Label("lblUniformity")->text(), QStringLiteral("Uniformity"));
    // Only the first hint is italic; all three wrap, as none fits the panel on one line.
    QVERIFY(Label("lblCntHint")->font().italic());
    QVERIFY(!Label("lblAvgIntervalHint")->font().italic());
    QVERIFY(!Label("lblUniformityHint")->font().italic());
    // Each hint label is paired with its translation key.
    const struct
    {
        const char* Label;
        const char* Key;
    } hints[] = {{"lblCntHint", "NUMBER_RYTHM_CNT_HINT"},
                 {"lblAvgIntervalHint", "NUMBER_RYTHM_AVG_INTERVAL_HINT"},
                 {"lblUniformityHint", "NUMBER_RYTHM_UNIFORMITY_HINT"}};
    for (const auto& hint : hints) {
        QLabel* label = Label(hint.Label);
        QVERIFY2(label->wordWrap(), hint.Label);
        // Measured with the label's own font metrics, so the check holds for the font actually in
        // use.
        int widest = 0;
        for (const char* lang : {"en", "de", "ru"})
            widest =
                std::max(widest, label->fontMetrics().horizontalAdvance(TTranslations::GetText(
                                     QString::fromLatin1(lang), QString::fromLatin1(hint.Key))));
        QVERIFY2(widest > label->width(), hint.Label);
    }

    auto* container = FView->findChild<QWidget*>(QStringLiteral("pnlContainer"));
    QCOMPARE(container->layout()->contentsMargins(), QMargins(10, 10, 10, 10));
    QCOMPARE(FView->findChild<QWidget*>(QStringLiteral("pnlPeriod"))->height(), 25);
    QCOMPARE(FView->findChild<QWidget*>(QStringLiteral("pnlTop"))->height(), 247);
    auto* grid = FView->findChild<QTableView*>(QStringLiteral("DBGrid"));
    // The sizes as designed are the least; a language whose titles need more widens them.
    QVERIFY(grid->width() >= 354);
    QCOMPARE(grid->parentWidget(), FView->findChild<QSplitter*>(QStringLiteral("Splitter")));
    const int widths[] = {65, 70, 80, 95};
    for (int i = 0; i < 4; ++i)
        QVERIFY(grid->columnWidth(i) >= widths[i]);
    QVERIFY(grid->editTriggers() == QAbstractItemView::NoEditTriggers);
    // A row indicator, not row numbers.
    QVERIFY(qobject_cast<TRowIndicatorHeader*>(grid->verticalHeader()));
    QVERIFY(grid->verticalHeader()->isVisible());
    // The row indicator header stays narrow, at most 16 pixels.
    QVERIFY(grid->verticalHeader()->width() <= 16);
    QVERIFY(FView->findChild<QWidget*>(QStringLiteral("pnlRight")));
    auto* chart = FView->findChild<QChartView*>(QStringLiteral("ChartRythm"));
    QVERIFY(chart);
    // The chart sits below the top panel.
    QVERIFY(chart->geometry().top() >=
            FView->findChild<QWidget*>(QStringLiteral("pnlTop"))->geometry().bottom());
}

// The grid's four columns in the default order, number ascending, with the details panel showing
// the first row.
void TestRythmView::rowsAndFormats()
{
    ShowView(LotteryById(Lotto));
    const QAbstractItemModel* model = FView->Model();
    QCOMPARE(model->columnCount(), 4);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Number"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Occurrences"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Interval"));
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Uniformity"));
    // Only numbers that came more than once, in the procedure's order; the extra number 49 of
    // two draws and the draws outside the period or of another lottery do not count.
    QCOMPARE(ColumnTexts(model, 0), QStringList({"5", "7", "10", "20", "30", "40", "45"}));
    QCOMPARE(ColumnTexts(model, 1), QStringList({"5", "2", "6", "6", "3", "4", "4"}));
    // Worked rows: 10 hits draws 1-5 and 15, so 6 occurrences with gaps 1, 1, 1, 1 and 10, an
    // average of 14 / 5 = 2.8. 45 hits draws 1, 3, 6 and 8, with gaps 2, 3 and 2, so 7 / 3 is
    // shown as 2.33. 5 hits every third draw, an average of 3. Intervals drop trailing zeros.
    QCOMPARE(ColumnTexts(model, 2), QStringList({"3", "7", "2.8", "2", "2", "2", "2.33"}));
    // Uniformity always shows two decimals.
    QCOMPARE(ColumnTexts(model, 3),
             QStringList({"1.00", "1.00", "-0.29", "0.00", "0.50", "0.29", "0.80"}));
    // Cells are centred.
    QCOMPARE(model->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::Alignment(Qt::AlignCenter));

    // The details panel shows the first row.
    QCOMPARE(Label("dbtNumber")->text(), QStringLiteral("5"));
    QCOMPARE(Label("dbtCnt")->text(), QStringLiteral("5"));
    QCOMPARE(Label("dbtAvgInterval")->text(), QStringLiteral("3"));
    QCOMPARE(Label("dbtUniformity")->text(), QStringLiteral("1.00"));
    // The occurrences value is drawn in blue.
    QCOMPARE(Label("dbtCnt")->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(FView->SelectedNumber(), 5);
    QCOMPARE(FView->SelectedField(), QStringLiteral("NUMBER"));
    // The default sort is NUMBER, ascending.
    QCOMPARE(FView->OrderBy(), QStringLiteral("ASC"));
}

// The thresholds the rows set: below 0 is red, exactly 0 gets no colour, above 0 and below 0.5 is
// orange, and 0.5 or more is green. The label uses a darker orange (204, 119, 34) than the grid.
// An invalid QColor stands for no override.
void TestRythmView::uniformityColours_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QColor>("grid");  // invalid: the grid's own colour
    QTest::addColumn<QColor>("label"); // invalid: the window text colour
    const QColor red(255, 0, 0), green(0, 128, 0);
    // A double-typed QVariant that holds no value gets no colour either.
    QTest::newRow("null") << QVariant(QMetaType::fromType<double>()) << QColor() << QColor();
    QTest::newRow("below 0 is red") << QVariant(-0.01) << red << red;
    QTest::newRow("exactly 0 keeps the colour") << QVariant(0.0) << QColor() << QColor();
    QTest::newRow("just above 0 is orange")
        << QVariant(0.0001) << QColor(255, 128, 0) << QColor(204, 119, 34);
    QTest::newRow("0.49 is orange, two shades")
        << QVariant(0.49) << QColor(255, 128, 0) << QColor(204, 119, 34);
    QTest::newRow("0.5 is green") << QVariant(0.5) << green << green;
    QTest::newRow("1 is green") << QVariant(1.0) << green << green;
}

void TestRythmView::uniformityColours()
{
    QFETCH(QVariant, value);
    QFETCH(QColor, grid);
    QFETCH(QColor, label);
    QCOMPARE(TfrmRythm::GridUniformityColor(value), grid);
    // An unusual window text colour, so getting exactly this colour back proves the label fallback
    // returns the colour passed in.
    const QColor windowText(1, 2, 3);
    QCOMPARE(TfrmRythm::LabelUniformityColor(value, windowText),
             label.isValid() ? label : windowText);
}

// Checks the same colours where the view uses them: the ForegroundRole of the grid's uniformity
// cells, and the details label as the current row moves.
void TestRythmView::uniformityColoursInGridAndLabel()
{
    ShowView(LotteryById(Lotto));
    auto* grid = FView->findChild<QTableView*>(QStringLiteral("DBGrid"));
    const QAbstractItemModel* model = FView->Model();
    struct TCase
    {
        int Row;
        QColor Grid;
        QColor Label;
    };
    const QColor green(0, 128, 0);
    // In the default order the rows are 5, 7, 10, 20, 30, 40, 45. Row 0 is 5 (1.00, green), row 2
    // is 10 (-0.29, red), row 3 is 20 (0.00, no colour, so the label falls back to window text),
    // row 4 is 30 (0.50, green) and row 5 is 40 (0.29, orange).
    const TCase cases[] = {{0, green, green},
                           {2, QColor(255, 0, 0), QColor(255, 0, 0)},
                           {3, QColor(), WindowText()},
                           {4, green, green},
                           {5, QColor(255, 128, 0), QColor(204, 119, 34)}};
    for (const TCase& c : cases) {
        const QVariant brush = model->index(c.Row, 3).data(Qt::ForegroundRole);
        // No ForegroundRole means the grid's own colour, written here as an invalid QColor.
        QCOMPARE(brush.isValid() ? brush.value<QBrush>().color() : QColor(), c.Grid);
        // Only the uniformity column is coloured.
        QVERIFY(!model->index(c.Row, 1).data(Qt::ForegroundRole).isValid());
        // Moving the current row, on a column without colour, updates the details panel.
        grid->setCurrentIndex(model->index(c.Row, 1));
        QCOMPARE(Label("dbtUniformity")->palette().color(QPalette::WindowText), c.Label);
    }
}

// The chart on first show: one series for row 0, which is number 5, titled with a middle dot
// before the number, with no legend and no point markers.
void TestRythmView::chartOfTheFirstNumber()
{
    ShowView(LotteryById(Lotto));
    auto* view = FView->findChild<QChartView*>(QStringLiteral("ChartRythm"));
    QVERIFY(view->renderHints().testFlag(QPainter::Antialiasing));
    QChart* chart = view->chart();
    QCOMPARE(chart->title(), QStringLiteral("TimeLine \u00B7 5"));
    QVERIFY(!chart->legend()->isVisible());
    QCOMPARE(chart->series().size(), 1);

    QLineSeries* series = FView->SeriesHits();
    QCOMPARE(chart->series().at(0), series);
    QCOMPARE(series->pen().color(), QColor(0, 128, 0));
    QCOMPARE(series->pen().width(), 2);
    QVERIFY(!series->pointsVisible());
    QVERIFY(!series->pointLabelsVisible());
    // Number 5, the first row, came at every third draw.
    QCOMPARE(FView->SelectedNumber(), 5);
    QCOMPARE(series->points(), Timeline({3, 6, 9, 12, 15}));

    // The axes span the period, not the first and last draw inside it.
    QDateTimeAxis* x = FView->AxisX();
    QCOMPARE(x->min(), PeriodFrom.startOfDay());
    QCOMPARE(x->max(), PeriodTo.startOfDay());
    QCOMPARE(x->format(), QStringLiteral("dd.MM.yy"));
    // The series is attached to both axes.
    QCOMPARE(series->attachedAxes().size(), 2);
    QValueAxis* y = FView->AxisY();
    // y holds only 0 and 1, hit or not, with two ticks.
    QCOMPARE(y->min(), 0.0);
    QCOMPARE(y->max(), 1.0);
    QCOMPARE(y->tickCount(), 2);
}

// The rules these rows show: starting from NUMBER ascending, a click on the column already sorted
// turns its direction, and a click on another column keeps the current direction. Only the sorted
// column's texts are compared, so the order of ties such as the two 6s does not matter.
void TestRythmView::sortByTitleClicks_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("the first click on the number sorts descending")
        << QList<int>{0} << "NUMBER"
        << "DESC" << 0 << QStringList{"45", "40", "30", "20", "10", "7", "5"};
    QTest::newRow("another column keeps the direction")
        << QList<int>{1} << "CNT"
        << "ASC" << 1 << QStringList{"2", "3", "4", "4", "5", "6", "6"};
    QTest::newRow("descending carries over to another column")
        << QList<int>{0, 1} << "CNT"
        << "DESC" << 1 << QStringList{"6", "6", "5", "4", "4", "3", "2"};
    QTest::newRow("a second click on a column turns it")
        << QList<int>{3, 3} << "UNIFORMITY"
        << "DESC" << 3 << QStringList{"1.00", "1.00", "0.80", "0.50", "0.29", "0.00", "-0.29"};
    QTest::newRow("a third click turns it back")
        << QList<int>{2, 2, 2} << "AVG_INTERVAL"
        << "ASC" << 2 << QStringList{"2", "2", "2", "2.33", "2.8", "3", "7"};
    QTest::newRow("uniformity ascending")
        << QList<int>{3} << "UNIFORMITY"
        << "ASC" << 3 << QStringList{"-0.29", "0.00", "0.29", "0.50", "0.80", "1.00", "1.00"};
}

// Column widths are recorded before the clicks and must not change with sorting.
void TestRythmView::sortByTitleClicks()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QString, field);
    QFETCH(QString, direction);
    QFETCH(int, column);
    QFETCH(QStringList, values);
    ShowView(LotteryById(Lotto));
    auto* grid = FView->findChild<QTableView*>(QStringLiteral("DBGrid"));
    QList<int> widths;
    for (int i = 0; i < 4; ++i)
        widths.append(grid->columnWidth(i));
    for (int c : clicks)
        ClickTitle(c);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(grid->columnWidth(i), widths.at(i));
    QCOMPARE(FView->SelectedField(), field);
    QCOMPARE(FView->OrderBy(), direction);
    const QAbstractItemModel* model = FView->Model();
    QCOMPARE(ColumnTexts(model, column), values);
    // The same rows, re-ordered, with the details panel on the new first row.
    QStringList numbers = ColumnTexts(model, 0);
    // The numbers are sorted as strings, so "5" and "7" come last. The check shows only that the
    // set of rows is unchanged.
    std::sort(numbers.begin(), numbers.end());
    QCOMPARE(numbers, QStringList({"10", "20", "30", "40", "45", "5", "7"}));
    QCOMPARE(Label("dbtNumber")->text(), model->index(0, 0).data().toString());
    QCOMPARE(Label("dbtUniformity")->text(), model->index(0, 3).data().toString());
    // The chart follows the new first row; the draws count stays.
    QCOMPARE(FView->SelectedNumber(), model->index(0, 0).data().toInt());
    QCOMPARE(Label("lblDrawsCount")->text(), QStringLiteral("15"));
}

void TestRythmView::chartFollowsTheCurrentRow_data()
{
    // Steps: "down", "up", "last" (Ctrl+End), "cell R" (a click on row R), "title C" (a click on
    // the title of column C). The rows at first: 5, 7, 10, 20, 30, 40, 45.
    QTest::addColumn<QStringList>("steps");
    // Worked steps: "cell 5" makes 40 current. "title 3" then sorts by uniformity ascending, whose
    // first row is 10 (-0.29), and the current row moves there. "title 0" turns NUMBER to
    // descending with 45 first, and a further down key reaches 40.
    QTest::addColumn<int>("number");
    QTest::newRow("two rows down by keyboard") << QStringList{"down", "down"} << 10;
    QTest::newRow("to the last row by keyboard") << QStringList{"last"} << 45;
    QTest::newRow("down and back up to the first row") << QStringList{"down", "up"} << 5;
    QTest::newRow("a click on a cell") << QStringList{"cell 5"} << 40;
    QTest::newRow("a sort puts the current row on the first")
        << QStringList{"cell 5", "title 3"} << 10;
    QTest::newRow("a sort by number, descending") << QStringList{"title 0"} << 45;
    QTest::newRow("a key after a sort") << QStringList{"title 0", "down"} << 40;
    QTest::newRow("sorted back to where it began") << QStringList{"title 0", "title 0"} << 5;
}

// Each step is parsed by its first word. Any word other than down, up, last and cell is taken as a
// title click, and "cell R" always clicks column 1.
void TestRythmView::chartFollowsTheCurrentRow()
{
    QFETCH(QStringList, steps);
    QFETCH(int, number);
    ShowView(LotteryById(Lotto));
    auto* grid = FView->findChild<QTableView*>(QStringLiteral("DBGrid"));
    // The grid needs focus for the key clicks to reach it.
    grid->setFocus();
    for (const QString& step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        if (parts.at(0) == QLatin1String("down"))
            QTest::keyClick(grid, Qt::Key_Down);
        else if (parts.at(0) == QLatin1String("up"))
            QTest::keyClick(grid, Qt::Key_Up);
        else if (parts.at(0) == QLatin1String("last"))
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        else if (parts.at(0) == QLatin1String("cell"))
            ClickCell(parts.at(1).toInt(), 1);
        else
            ClickTitle(parts.at(1).toInt());
    }
    // The details panel, the chart and its title all name the number of the current row.
    QCOMPARE(FView->Model()->index(grid->currentIndex().row(), 0).data().toInt(), number);
    QCOMPARE(Label("dbtNumber")->text(), QString::number(number));
    QCOMPARE(FView->SelectedNumber(), number);
    QCOMPARE(FView->SeriesHits()->points(), Timeline(HitsOf(number)));
    QCOMPARE(FView->findChild<QChartView*>(QStringLiteral("ChartRythm"))->chart()->title(),
             QStringLiteral("TimeLine \u00B7 %1").arg(number));
}

// Switches DM to German and reapplies the language. Labels, headers and hint texts change, the
// chart title keeps its untranslated TimeLine prefix, and the values stay as they were.
void TestRythmView::languageChange()
{
    ShowView(LotteryById(Lotto));
    for (const TLanguage& l : DM->GetLanguages())
        if (l.IsoCode() == QLatin1String("de"))
            DM->SetCurrentLanguage(l);
    // ApplyLanguage carries the new current language into the view.
    FView->ApplyLanguage();
    QCOMPARE(Label("lblTitle")->text(), QStringLiteral("Zahlenrhythmus: Intervallanalyse"));
    QCOMPARE(Label("lblDrawsCountTitle")->text(), QStringLiteral("Anzahl der Ziehungen"));
    QCOMPARE(FView->Model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nummer"));
    QCOMPARE(FView->Model()->headerData(3, Qt::Horizontal).toString(),
             QStringLiteral("Regelmäßigkeit"));
    QCOMPARE(Label("lblAvgInterval")->text(), QStringLiteral("Durchschnittliches Intervall"));
    QCOMPARE(FView->findChild<QChartView*>(QStringLiteral("ChartRythm"))->chart()->title(),
             QStringLiteral("TimeLine \u00B7 5"));
    // The values stay as they were.
    QCOMPARE(Label("dbtNumber")->text(), QStringLiteral("5"));
    QCOMPARE(Label("lblDrawsCount")->text(), QStringLiteral("15"));
}

// Three languages, each with its own wording of the chance values. band holds %1 and %2 for the
// low and high ends.
void TestRythmView::chanceBesideTheOwnValues_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("band");
    // 6 of 49: one hit in 49/6 = 8.17 draws.
    QTest::newRow("en") << 1 << "en"
                        << "chance alone: 8.17"
                        << "chance alone: %1 to %2";
    QTest::newRow("de") << 2 << "de"
                        << "allein zufällig: 8.17"
                        << "allein zufällig: %1 bis %2";
    QTest::newRow("ru") << 3 << "ru"
                        << "случайно: 8.17"
                        << "случайно: от %1 до %2";
}

// The language is built from the row's id and code rather than looked up in DM.
void TestRythmView::chanceBesideTheOwnValues()
{
    QFETCH(int, languageId);
    QFETCH(QString, code);
    QFETCH(QString, interval);
    QFETCH(QString, band);
    ShowView(LotteryById(Lotto));
    DM->SetCurrentLanguage(TLanguage(languageId, code, code, false, true));
    FView->ApplyLanguage();
    QCOMPARE(Label("lblAvgIntervalChance")->text(), interval);
    // The band of fifteen fair draws, the same with every load.
    const std::optional<TChanceBand> expected =
        TChance::UniformityBand(DM->GetChanceEras(Lotto, PeriodFrom, PeriodTo), TNumberKind::Main);
    // The band must have Low below High, and the label shows both ends with two decimals.
    QVERIFY(expected && expected->Low < expected->High);
    QCOMPARE(
        Label("lblUniformityChance")->text(),
        band.arg(QString::number(expected->Low, 'f', 2), QString::number(expected->High, 'f', 2)));
    // Beside the number's own values, which stay as they were.
    QCOMPARE(Label("dbtAvgInterval")->text(), QStringLiteral("3"));
    // The chance text sits left of the number's own interval, and the uniformity chance shares the
    // uniformity value's panel.
    QVERIFY(Label("lblAvgIntervalChance")->geometry().right() <
            Label("dbtAvgInterval")->geometry().left());
    QCOMPARE(Label("lblUniformityChance")->parentWidget(), Label("dbtUniformity")->parentWidget());
}

void TestRythmView::captionsFitEveryLanguage_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("code");
    QTest::newRow("en") << 1 << "en";
    QTest::newRow("de") << 2 << "de";
    QTest::newRow("ru") << 3 << "ru";
}

// After a language change no caption may be cut, every column stays in sight, and neither the grid
// nor the draws count title moves or resizes.
void TestRythmView::captionsFitEveryLanguage()
{
    QFETCH(int, languageId);
    QFETCH(QString, code);
    ShowView(LotteryById(Lotto));
    auto* grid = FView->findChild<QTableView*>(QStringLiteral("DBGrid"));
    // Delivers pending layout requests twice, because laying out one widget can post a new request
    // to its parent.
    const auto layoutNow = [this] {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    layoutNow();
    const QRect gridBefore = grid->geometry();
    // Taken in English, before the change, as the baseline.
    const int titleWidth = Label("lblDrawsCountTitle")->width();

    DM->SetCurrentLanguage(TLanguage(languageId, code, code, false, true));
    FView->ApplyLanguage();
    layoutNow();
    // The captions that do not fit are printed on failure.
    const QStringList cut = CutCaptions(FView.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    // Every column is in sight, and a change of language moves nothing.
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(grid->geometry(), gridBefore);
    QCOMPARE(Label("lblDrawsCountTitle")->width(), titleWidth);
    // The title keeps at least 100 pixels.
    QVERIFY(titleWidth >= 100);
}

// Without a lottery the view still shows the title and period, counts 0 draws and holds an empty
// model. The series exists but has no points, the x axis still starts at the period, and the chart
// title names no number.
void TestRythmView::noLottery()
{
    ShowView(std::nullopt);
    QCOMPARE(Label("lblTitle")->text(), QStringLiteral("Number Rythm: Interval Analysis"));
    QCOMPARE(Label("lblPeriodValue")->text(), QStringLiteral("01.01.2024 - 31.01.2024"));
    QCOMPARE(Label("lblDrawsCount")->text(), QStringLiteral("0"));
    QCOMPARE(FView->Model()->rowCount(), 0);
    QCOMPARE(FView->SelectedNumber(), 0);
    QVERIFY(Label("dbtNumber")->text().isEmpty());
    QVERIFY(Label("lblAvgIntervalChance")->text().isEmpty());
    QVERIFY(Label("lblUniformityChance")->text().isEmpty());
    QVERIFY(FView->SeriesHits());
    QCOMPARE(FView->SeriesHits()->count(), 0);
    QCOMPARE(FView->AxisX()->min(), PeriodFrom.startOfDay());
    QCOMPARE(FView->findChild<QChartView*>(QStringLiteral("ChartRythm"))->chart()->title(),
             QStringLiteral("TimeLine"));
    // A title click has nothing to sort.
    ClickTitle(0);
    QCOMPARE(FView->Model()->rowCount(), 0);
    // The direction stays ascending, whereas the same click with rows present turns it to
    // descending.
    QCOMPARE(FView->OrderBy(), QStringLiteral("ASC"));
}

// February holds only the 10 February draw of lottery 1. The chart still plots that draw while the
// grid stays empty.
void TestRythmView::periodWithoutRepeats()
{
    // February holds one draw: no number comes twice.
    DM->SetPeriod(QDate(2024, 2, 1), QDate(2024, 2, 29));
    ShowView(LotteryById(Lotto));
    QCOMPARE(FView->Model()->rowCount(), 0);
    QCOMPARE(FView->SelectedNumber(), 0);
    for (const char* name : {"dbtNumber", "dbtCnt", "dbtAvgInterval", "dbtUniformity"})
        QVERIFY2(Label(name)->text().isEmpty(), name);
    QCOMPARE(Label("lblDrawsCount")->text(), QStringLiteral("1"));
    // The timeline of number 0: the one draw, not hit. No row, so the title names no number.
    QCOMPARE(FView->findChild<QChartView*>(QStringLiteral("ChartRythm"))->chart()->title(),
             QStringLiteral("TimeLine"));
    QCOMPARE(
        FView->SeriesHits()->points(),
        QList<QPointF>({QPointF(qreal(QDate(2024, 2, 10).startOfDay().toMSecsSinceEpoch()), 0)}));
    // A click on the empty grid and on a title change nothing and fail nowhere.
    auto* grid = FView->findChild<QTableView*>(QStringLiteral("DBGrid"));
    // A click at (10, 10) lands in the empty viewport.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    ClickTitle(1);
    // The sort field still changes to CNT even with no rows to sort.
    QCOMPARE(FView->SelectedField(), QStringLiteral("CNT"));
    QCOMPARE(FView->Model()->rowCount(), 0);
    QCOMPARE(FView->SelectedNumber(), 0);
}

// A one-day period on 6 January, DrawDate(2). The axis starts at the start of that day and ends
// later on the same day, so it never spans zero time. The one draw gives one point.
void TestRythmView::oneDayPeriod()
{
    const QDate day = DrawDate(2);
    DM->SetPeriod(day, day);
    ShowView(LotteryById(Lotto));
    QCOMPARE(FView->AxisX()->min(), day.startOfDay());
    QVERIFY(FView->AxisX()->max() > FView->AxisX()->min());
    QCOMPARE(FView->AxisX()->max().date(), day);
    QCOMPARE(FView->SeriesHits()->count(), 1);
    QCOMPARE(Label("lblDrawsCount")->text(), QStringLiteral("1"));
}

// days is the span from the first to the last day. For a step s that divides it, ticks = days / s
// + 1: for example 30 / 3 + 1 = 11, 27 / 3 + 1 = 10, 365 / 73 + 1 = 6 and 364 / 52 + 1 = 8. A zero
// span still gets 2 ticks, one at each end.
void TestRythmView::dateTicks_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("ticks");
    QTest::newRow("one day") << 0 << 2;
    QTest::newRow("a week: a tick a day") << 6 << 7;
    QTest::newRow("a month of 31 days: every third day") << 30 << 11;
    QTest::newRow("a month of 30 days: no whole step fits") << 29 << 9;
    QTest::newRow("a month of 28 days: every third day") << 27 << 10;
    QTest::newRow("a leap year: every 73rd day") << 365 << 6;
    QTest::newRow("a common year: every 52nd day") << 364 << 8;
    QTest::newRow("397 days: no whole step fits") << 397 << 9;
}

// A static function, so no view is needed.
void TestRythmView::dateTicks()
{
    QFETCH(int, days);
    QFETCH(int, ticks);
    QCOMPARE(TfrmRythm::DateTickCount(days), ticks);
}

// QTEST_MAIN builds a QApplication, which the widgets and QChart need.
QTEST_MAIN(TestRythmView)
#include "tst_rythm_view.moc"
