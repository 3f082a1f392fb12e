// The frequency view offscreen, on a real database.
#include "TestDatabase.h"
#include "dmMain.h"
#include "fWait.h"
#include "frFrequency.h"
#include "uCharts.h"
#include "uErrorReportingApplication.h"
#include "uMessages.h"

#include <QAbstractItemModelTester>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThreadPool>
#include <QValueAxis>

namespace {

// The Eurojackpot lottery that every test hands to the view; init adds its draws under the same
// id, 2.
const TLottery kEurojackpot(2, 2, "Eurojackpot", 5, 1, 50, 2, 1, 12, "EU");

// qWaitFor keeps processing events while it polls, so the queued load steps can arrive; it returns
// false if the view is still loading after 5 seconds.
bool WaitForLoad(TfrmFrequency& AView)
{
    return QTest::qWaitFor([&] { return !AView.IsLoading(); }, 5000);
}

// The text with its non-breaking spaces (around signs, in Russian thousands) as plain ones.
QString Plain(QString AText)
{
    // Formatted numbers contain U+00A0, so expected strings written with plain spaces only match
    // after this replacement.
    return AText.replace(QChar(0x00A0), QLatin1Char(' '));
}

// Reads the width of each model column, which tells the layouts of the modes apart because number
// columns are narrower than figure columns.
QList<int> Widths(const TfrmFrequency& AView)
{
    QList<int> widths;
    for (int c = 0; c < AView.grdData->model()->columnCount(); ++c)
        widths.append(AView.grdData->columnWidth(c));
    return widths;
}

} // namespace

// Each test builds its own view on a fresh database; FMessages collects every message the view
// reports through TMessages, so tests can assert that none came or which one did.
class TestFrequencyView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modesAndTheirColumns();
    void rowsInTheOrderReceived();
    void headerTitleInTheCurrentLanguage();
    void extraModePaintsRedBalls();
    void ownerDisabledUntilTheLoadHasRun();
    void waitWindowInTheCurrentLanguage_data();
    void waitWindowInTheCurrentLanguage();
    void viewDestroyedWhileItsLoadIsPendingIsNotTouched();
    void switchWhileALoadIsPendingKeepsOneWaitWindow();
    void failingLoadClosesTheWaitWindowAndReports();
    void withoutLottery();
    void chanceBesideEveryCount_data();
    void chanceBesideEveryCount();
    void zBeyondTwoIsColoured();
    void uniformitySentenceInEveryLanguage_data();
    void uniformitySentenceInEveryLanguage();
    void oneSentencePerRuleSet();
    void chartBarsAreTheCountsOverTheBand_data();
    void chartBarsAreTheCountsOverTheBand();
    void countAxisLabelsAreDifferentWholeNumbers_data();
    void countAxisLabelsAreDifferentWholeNumbers();

private:
    std::unique_ptr<TTestDatabase> FDb;
    QStringList FMessages;
};

void TestFrequencyView::init()
{
    FDb = std::make_unique<TTestDatabase>();
    DM = new TDM(FDb->Folder(), {});
    DM->AddDraw(2, QDate(2025, 1, 3), "1,2,3,4,5", "1,2");
    DM->AddDraw(2, QDate(2025, 1, 10), "1,2,3,40,50", "2,12");
    DM->SetPeriod(QDate(2025, 1, 1), QDate(2025, 1, 31));
    FMessages.clear();
    // The handler captures this, so cleanup must clear it before the test object can be used
    // again.
    TMessages::SetHandler([this](const QString& m) { FMessages.append(m); });
}

void TestFrequencyView::cleanup()
{
    delete DM;
    DM = nullptr;
    FDb.reset();
    // Clearing the handler also stops later code from appending to the list of a finished test.
    TMessages::SetHandler({});
}

void TestFrequencyView::modesAndTheirColumns()
{
    TfrmFrequency view(nullptr);
    // The tester follows the model through every reset caused by the mode switches and fails the
    // test on any inconsistent signal or index.
    QAbstractItemModelTester tester(view.Model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    view.SetData(kEurojackpot);
    QVERIFY(WaitForLoad(view));
    QCOMPARE(view.FrequencyMode(), TFrequencyMode::frSingle);
    // Singles have one number column of width 35, then three of 100, 100 and 80 for the count, the
    // expected count and z. Each extra number column in pairs and triplets adds another 35.
    QCOMPARE(Widths(view), (QList<int>{35, 100, 100, 80}));
    QCOMPARE(view.Model()->rowCount(), 50);

    QTest::mouseClick(view.btnTriplets, Qt::LeftButton);
    // Clicking a mode clears the rows at once; the new ones come only when the load finishes.
    QCOMPARE(view.Model()->rowCount(), 0); // only the header until the rows arrive
    QVERIFY(WaitForLoad(view));
    QCOMPARE(Widths(view), (QList<int>{35, 35, 35, 100, 100, 80}));
    // Each draw of five gives C(5,3) = 10 triplets. The two draws share only {1,2,3}, so there are
    // 10 + 10 - 1 = 19 distinct triplets.
    QCOMPARE(view.Model()->rowCount(), 10 + 10 - 1);

    QTest::mouseClick(view.btnSingles, Qt::LeftButton);
    QVERIFY(WaitForLoad(view));
    QCOMPARE(Widths(view), (QList<int>{35, 100, 100, 80}));

    QTest::mouseClick(view.btnTriplets, Qt::LeftButton);
    QVERIFY(WaitForLoad(view));
    QCOMPARE(Widths(view), (QList<int>{35, 35, 35, 100, 100, 80}));

    QTest::mouseClick(view.btnPairs, Qt::LeftButton);
    QVERIFY(WaitForLoad(view));
    QCOMPARE(Widths(view), (QList<int>{35, 35, 100, 100, 80}));
    QCOMPARE(view.FrequencyMode(), TFrequencyMode::frPairs);
}

void TestFrequencyView::rowsInTheOrderReceived()
{
    TfrmFrequency view(nullptr);
    view.SetData(kEurojackpot);
    QTest::mouseClick(view.btnPairs, Qt::LeftButton);
    QVERIFY(WaitForLoad(view));
    // The model holds the pair list exactly as the database returns it, so the view does not
    // re-sort it.
    QCOMPARE(view.Model()->List(), DM->GetPairNumberFrequency(2));
    const QAbstractItemModel* m = view.grdData->model();
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("1"));
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("2"));
    QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("2"));
    const int last = m->rowCount() - 1; // the last item is shown too
    QCOMPARE(m->index(last, 0).data().toString(),
             QString::number(DM->GetPairNumberFrequency(2).last().Numbers[0]));
}

void TestFrequencyView::headerTitleInTheCurrentLanguage()
{
    TfrmFrequency view(nullptr);
    view.SetData(kEurojackpot);
    QVERIFY(WaitForLoad(view));
    // Column 0 is the number column and has no title.
    QCOMPARE(view.Model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Frequency"));
    QCOMPARE(view.Model()->headerData(0, Qt::Horizontal).toString(), QString());
    QCOMPARE(view.Model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Expected"));
    QCOMPARE(view.Model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("z"));
    // Changing the language alone changes nothing shown; ApplyLanguage re-reads the header,
    // button, title and period texts.
    DM->SetCurrentLanguage(TLanguage(2, "de", "Deutsch", false, true));
    view.ApplyLanguage();
    QCOMPARE(view.Model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Häufigkeit"));
    QCOMPARE(view.Model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Erwartet"));
    QCOMPARE(view.btnBonus->text(), QStringLiteral("Superzahl"));
    QCOMPARE(view.lblTitle->text(), QStringLiteral("Häufigkeitsanalyse"));
    QCOMPARE(view.lblPeriodValue->text(), QStringLiteral("01.01.2025 - 31.01.2025"));
}

void TestFrequencyView::extraModePaintsRedBalls()
{
    TfrmFrequency view(nullptr);
    view.resize(500, 400);
    view.SetData(kEurojackpot);
    view.show();
    QTest::mouseClick(view.btnBonus, Qt::LeftButton);
    QVERIFY(WaitForLoad(view));
    QCOMPARE(view.grdData->model()->index(0, 0).data(TFrequencyModel::KindRole).toString(),
             QStringLiteral("extra"));
    // The view is shown and sized so the viewport can be grabbed and the first cell has a real
    // rectangle.
    const QImage image = view.grdData->viewport()->grab().toImage();
    const QRect cell = view.grdData->visualRect(view.grdData->model()->index(0, 0));
    int red = 0;
    int black = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each comparison adds 0 or 1, so these count strongly red and near-black pixels in
            // the cell; a red ball must appear and no black one.
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            black += c.red() < 60 && c.green() < 60 && c.blue() < 60;
        }
    QVERIFY(red > 20);
    QCOMPARE(black, 0);
}

void TestFrequencyView::ownerDisabledUntilTheLoadHasRun()
{
    QWidget owner;
    auto* view = new TfrmFrequency(&owner);
    view->SetData(kEurojackpot);
    // While the load is pending the owner is disabled and a wait window is a child of the view;
    // both are undone once the load has run.
    QVERIFY(!owner.isEnabled());
    QVERIFY(view->IsLoading());
    QVERIFY(view->findChild<TfmWait*>());
    QVERIFY(WaitForLoad(*view));
    QVERIFY(owner.isEnabled());
    QVERIFY(!view->findChild<TfmWait*>());
}

void TestFrequencyView::waitWindowInTheCurrentLanguage_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("en") << 1 << "en"
                        << "Downloading...";
    QTest::newRow("de") << 2 << "de"
                        << "Wird geladen...";
    QTest::newRow("ru") << 3 << "ru"
                        << "Загрузка...";
}

void TestFrequencyView::waitWindowInTheCurrentLanguage()
{
    QFETCH(int, languageId);
    QFETCH(QString, code);
    QFETCH(QString, text);
    DM->SetCurrentLanguage(TLanguage(languageId, code, code, false, true));
    TfrmFrequency view(nullptr);
    view.SetData(kEurojackpot);
    auto* wait = view.findChild<TfmWait*>();
    QVERIFY(wait);
    QCOMPARE(wait->lblInfo->text(), text);
    // The translated text must fit the label width without being cut off.
    QVERIFY(wait->lblInfo->fontMetrics().horizontalAdvance(text) <=
            wait->lblInfo->contentsRect().width());
    QVERIFY(WaitForLoad(view));
}

void TestFrequencyView::viewDestroyedWhileItsLoadIsPendingIsNotTouched()
{
    QWidget owner;
    auto* view = new TfrmFrequency(&owner);
    view->SetData(kEurojackpot);
    // Deleting the view during its load has to re-enable the owner at once.
    delete view;
    QVERIFY(owner.isEnabled()); // given back by the view that went
    // Let the pool post its step and the event loop deliver what it would.
    QThreadPool::globalInstance()->waitForDone();
    // After the pool threads finish, the short wait and processEvents deliver any step they
    // posted. An empty FMessages means no step reported anything about the deleted view.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    QVERIFY(FMessages.isEmpty());
}

void TestFrequencyView::switchWhileALoadIsPendingKeepsOneWaitWindow()
{
    // Hosted in the main window the buttons are disabled while a load is pending; a view
    // without an owner shows what happens if a switch comes all the same.
    TfrmFrequency view(nullptr);
    view.SetData(kEurojackpot);
    QTest::mouseClick(view.btnTriplets, Qt::LeftButton);
    QTest::mouseClick(view.btnBonus, Qt::LeftButton);
    // Three loads were started, but only one wait window exists at a time.
    QCOMPARE(view.findChildren<TfmWait*>().size(), 1);
    QVERIFY(WaitForLoad(view));
    // The last click wins: extra-number mode with four columns and twelve rows, one per extra
    // number from 1 to 12.
    QCOMPARE(view.FrequencyMode(), TFrequencyMode::frBonus);
    QCOMPARE(view.Model()->columnCount(), 4);
    QCOMPARE(view.Model()->rowCount(), 12);
    QVERIFY(view.findChildren<TfmWait*>().isEmpty());
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(50); // the earlier steps, when they come, change nothing
    QCOMPARE(view.Model()->rowCount(), 12);
}

void TestFrequencyView::failingLoadClosesTheWaitWindowAndReports()
{
    QWidget owner;
    auto* view = new TfrmFrequency(&owner);
    DM->SetPeriod(QDate(), QDate()); // a period the database refuses
    view->SetData(kEurojackpot);
    QVERIFY(WaitForLoad(*view));
    // The failing load reports exactly one message, re-enables the owner and leaves the model
    // empty.
    QCOMPARE(FMessages,
             QStringList{"The statistics need the first and the last day of the period."});
    QVERIFY(owner.isEnabled());
    QCOMPARE(view->Model()->rowCount(), 0);
}

void TestFrequencyView::withoutLottery()
{
    TfrmFrequency view(nullptr);
    // Without a lottery the load still completes; the model keeps the four singles columns with no
    // rows, the chance sentence is hidden and nothing is reported.
    view.SetData(std::nullopt);
    QVERIFY(WaitForLoad(view));
    QCOMPARE(view.Model()->rowCount(), 0);
    QCOMPARE(view.Model()->columnCount(), 4);
    QVERIFY(view.lblChance->isHidden());
    QVERIFY(FMessages.isEmpty());
}

void TestFrequencyView::chanceBesideEveryCount_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("z");
    // Two draws of 5 of 1..50 with 2 of 1..12: p = 0.1, 2/12, 20/2450, 60/117600.
    QTest::newRow("a single that came twice: 0.2 expected, z = 1.8 / sqrt(0.18)")
        << "btnSingles" << QList<int>{1} << "0.20"
        << "4.24";
    // Number 50 came once: (1 - 0.2) / 0.424 = 1.89. Number 6 never came: -0.2 / 0.424 = -0.47.
    QTest::newRow("a single that came once") << "btnSingles" << QList<int>{50} << "0.20"
                                             << "1.89";
    QTest::newRow("a single that never came") << "btnSingles" << QList<int>{6} << "0.20"
                                              << "-0.47";
    // Extra 2 is in both draws: expected 2 * 2/12 = 0.33, z = (2 - 0.333) / sqrt(2 * 1/6 * 5/6) =
    // 1.667 / 0.527 = 3.16.
    QTest::newRow("an extra number") << "btnBonus" << QList<int>{2} << "0.33"
                                     << "3.16";
    // Pair {1,2}: expected 2 * 20/2450 = 0.016, shown as 0.02; z = (2 - 0.016) / 0.127 = 15.59.
    // Triplet {1,2,3}: expected 0.001, shown as 0.00; z = (2 - 0.001) / 0.032 = 62.59.
    QTest::newRow("a pair") << "btnPairs" << QList<int>{1, 2} << "0.02"
                            << "15.59";
    QTest::newRow("a triplet") << "btnTriplets" << QList<int>{1, 2, 3} << "0.00"
                               << "62.59";
}

void TestFrequencyView::chanceBesideEveryCount()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, numbers);
    QFETCH(QString, expected);
    QFETCH(QString, z);
    TfrmFrequency view(nullptr);
    view.SetData(kEurojackpot);
    QVERIFY(WaitForLoad(view));
    QTest::mouseClick(view.findChild<QPushButton*>(button), Qt::LeftButton);
    QVERIFY(WaitForLoad(view));
    const TFrequencyModel* m = view.Model();
    // The number columns come first, so the count of numbers in the row is also the index of the
    // frequency column, with the expected count and z right after it.
    const int frequency = int(numbers.size());
    int row = 0;
    // The row is found by its numbers rather than by position, since the order comes from the
    // database.
    while (row < m->rowCount() && m->List().at(row).Numbers != numbers)
        ++row;
    QVERIFY(row < m->rowCount());
    QCOMPARE(m->index(row, frequency).data().toString(),
             QString::number(m->List().at(row).Frequency));
    QCOMPARE(m->index(row, frequency + 1).data().toString(), expected);
    QCOMPARE(m->index(row, frequency + 2).data().toString(), z);
}

void TestFrequencyView::zBeyondTwoIsColoured()
{
    // 40 draws of the same numbers: 1 far above its 4 expected, 6 never (z = -4 / 1.897),
    // while an extra number drawn 40 times of 40 * 2/12 expected is above as well.
    DM->SetPeriod(QDate(2025, 2, 1), QDate(2025, 3, 31));
    // The period starts in February, so the two January draws from init fall outside it and only
    // these 40 identical draws count.
    for (int day = 0; day < 40; ++day)
        DM->AddDraw(2, QDate(2025, 2, 1).addDays(day), "1,2,3,4,5", "1,2");
    TfrmFrequency view(nullptr);
    view.resize(600, 700);
    view.SetData(kEurojackpot);
    view.show();
    QVERIFY(WaitForLoad(view));
    const TFrequencyModel* m = view.Model();
    const auto rowOf = [&](int ANumber) {
        for (int row = 0; row < m->rowCount(); ++row)
            if (m->List().at(row).Numbers == QList<int>{ANumber})
                return row;
        return -1;
    };
    // A colour starts at |z| = 2: 2.0 and -2.0 each get a distinct valid colour, while 1.99 and a
    // missing z get none.
    const QColor above = TFrequencyModel::ZColor(2.0);
    const QColor below = TFrequencyModel::ZColor(-2.0);
    QVERIFY(above.isValid() && below.isValid() && above != below);
    QCOMPARE(m->index(rowOf(1), 3).data(Qt::ForegroundRole).value<QColor>(), above);
    // Number 6 has an expected count of 40 * 0.1 = 4 and a deviation of sqrt(40 * 0.1 * 0.9) =
    // 1.897, so z = -4 / 1.897 = -2.11.
    QCOMPARE(m->index(rowOf(6), 3).data().toString(), QStringLiteral("-2.11"));
    QCOMPARE(m->index(rowOf(6), 3).data(Qt::ForegroundRole).value<QColor>(), below);
    // Only the z column is coloured; the expected count in column 2 has no foreground colour.
    QVERIFY(!m->index(rowOf(6), 2).data(Qt::ForegroundRole).isValid());
    QVERIFY(!TFrequencyModel::ZColor(1.99).isValid());
    QVERIFY(!TFrequencyModel::ZColor(std::nullopt).isValid());

    // The painted text takes the colour (the row is not selected).
    const QModelIndex cell = m->index(rowOf(6), 3);
    // The cell is scrolled into view first so that its rectangle lies inside the grabbed viewport.
    view.grdData->scrollTo(cell);
    const QImage image = view.grdData->viewport()->grab().toImage();
    const QRect rect = view.grdData->visualRect(cell);
    int coloured = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts pixels within 40 of the below colour in every channel; anti-aliased text
            // needs this tolerance, and more than 10 such pixels shows the text was painted in
            // that colour.
            coloured += std::abs(c.red() - below.red()) < 40 &&
                        std::abs(c.green() - below.green()) < 40 &&
                        std::abs(c.blue() - below.blue()) < 40;
        }
    QVERIFY(coloured > 10);
}

void TestFrequencyView::uniformitySentenceInEveryLanguage_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    // Two draws, 5 of 50: three numbers twice, four once, 43 never; E = 0.2;
    // chi2 = (3 * 3.24 + 4 * 0.64 + 43 * 0.04) / 0.2 * 49 / 45 = 76.22, p = 0.0076.
    QTest::newRow("en") << 1 << "en"
                        << "Over 2 draws the counts are more uneven than chance alone makes them "
                           "(χ² = 76.2, 49 degrees of freedom, p = 0.008).\n"
                           "Even fair draws put about 2 to 3 of these 50 at |z| ≥ 2 by chance "
                           "alone.";
    QTest::newRow("de") << 2 << "de"
                        << "In 2 Ziehungen sind die Häufigkeiten ungleichmäßiger, als es der "
                           "Zufall allein erklärt (χ² = 76,2; 49 Freiheitsgrade; p = 0,008).\n"
                           "Auch bei fairen Ziehungen liegen rein zufällig etwa 2 bis 3 der 50 "
                           "bei |z| ≥ 2.";
    QTest::newRow("ru") << 3 << "ru"
                        << "Тиражей: 2. Частоты распределены неравномернее, чем объясняет одна "
                           "лишь случайность (χ² = 76,2; степеней свободы: 49; p = 0,008).\n"
                           "Даже при честных тиражах около 2–3 из 50 получают |z| ≥ 2 по чистой "
                           "случайности.";
}

void TestFrequencyView::uniformitySentenceInEveryLanguage()
{
    QFETCH(int, languageId);
    QFETCH(QString, code);
    QFETCH(QString, text);
    TfrmFrequency view(nullptr);
    view.SetData(kEurojackpot);
    // The sentence is empty until the counts have loaded.
    QVERIFY(view.lblChance->text().isEmpty()); // nothing to say before the counts are there
    QVERIFY(WaitForLoad(view));
    DM->SetCurrentLanguage(TLanguage(languageId, code, code, false, true));
    view.ApplyLanguage(); // the sentence follows the language at once
    // The German and Russian texts use a decimal comma and the locale's separators, which come
    // from the current language.
    QCOMPARE(Plain(view.lblChance->text()), text);

    // Pairs have no test of their own; the note counts the pairs of the range.
    QTest::mouseClick(view.btnPairs, Qt::LeftButton);
    QVERIFY(WaitForLoad(view));
    QCOMPARE(view.lblChance->text().count(QLatin1Char('\n')), 0);
    // 1225 is the number of pairs from 50 numbers, 50 * 49 / 2, written in the locale's own
    // grouping; Plain is applied on both sides because the Russian group separator is a
    // non-breaking space.
    QVERIFY(Plain(view.lblChance->text()).contains(Plain(QLocale(code).toString(1225))));
    QVERIFY(view.lblChance->text().contains(QStringLiteral("55")));
}

void TestFrequencyView::oneSentencePerRuleSet()
{
    // The extra drum grew from 10 to 12 balls on 25.03.2022: each rule set is tested over its
    // own draws. Before: 2 draws of 2 of 10, numbers 1, 2, 3 and 10 once: chi2 = 6 * 9/8.
    // After: 1 draw of 2 of 12, 11 and 12: chi2 = 10 * 11/10.
    DM->AddDraw(2, QDate(2022, 3, 18), "1,2,3,4,5", "1,10");
    DM->AddDraw(2, QDate(2022, 3, 22), "6,7,8,9,10", "2,3");
    DM->AddDraw(2, QDate(2022, 3, 25), "1,7,8,9,50", "11,12");
    // The period is March 2022, so the January 2025 draws from init are not counted.
    DM->SetPeriod(QDate(2022, 3, 1), QDate(2022, 3, 31));
    TfrmFrequency view(nullptr);
    view.SetData(kEurojackpot);
    QVERIFY(WaitForLoad(view));
    QTest::mouseClick(view.btnBonus, Qt::LeftButton);
    QVERIFY(WaitForLoad(view));
    QCOMPARE(Plain(view.lblChance->text()),
             QStringLiteral("From 01.03.2022: Over 2 draws the counts are as even as chance makes "
                            "them (χ² = 6.8, 9 degrees of freedom, p = 0.66).\n"
                            "From 25.03.2022: Over 1 draws the counts are as even as chance makes "
                            "them (χ² = 11.0, 11 degrees of freedom, p = 0.44).\n"
                            "Even fair draws put about 0 to 1 of these 12 at |z| ≥ 2 by chance "
                            "alone."));
    // Expected counts use each draw's own drum: 2 * 2/10 + 2/12 for number 3.
    const TFrequencyModel* m = view.Model();
    // Rows are found by their numbers; number 3 shows the expected count mixed across both drum
    // sizes.
    for (int row = 0; row < m->rowCount(); ++row)
        if (m->List().at(row).Numbers == QList<int>{3})
            QCOMPARE(m->index(row, 2).data().toString(), QStringLiteral("0.57"));
}

int main(int argc, char* argv[])
{
    // The test object runs under TErrorReportingApplication instead of the plain QApplication that
    // QTEST_MAIN would create.
    TErrorReportingApplication app(argc, argv);
    TestFrequencyView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frequency_view.moc"

void TestFrequencyView::chartBarsAreTheCountsOverTheBand_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<double>("p");
    QTest::addColumn<bool>("top");
    // Four draws of 5 of 1..50 with 2 of 1..12 (two added here): p as for the figures.
    QTest::newRow("singles in number order") << "btnSingles" << 0.1 << false;
    QTest::newRow("extra numbers in number order") << "btnBonus" << 2.0 / 12 << false;
    QTest::newRow("the most frequent pairs") << "btnPairs" << 20.0 / 2450 << true;
    QTest::newRow("the most frequent triplets") << "btnTriplets" << 60.0 / 117600 << true;
}

void TestFrequencyView::chartBarsAreTheCountsOverTheBand()
{
    QFETCH(QString, button);
    QFETCH(double, p);
    QFETCH(bool, top);
    DM->AddDraw(2, QDate(2025, 1, 17), "6,7,8,9,10", "3,4");
    DM->AddDraw(2, QDate(2025, 1, 24), "11,12,13,14,15", "2,3");
    TfrmFrequency view(nullptr);
    view.SetData(kEurojackpot);
    QVERIFY(WaitForLoad(view));
    QTest::mouseClick(view.findChild<QPushButton*>(button), Qt::LeftButton);
    QVERIFY(WaitForLoad(view));

    const TFrequencyModel* m = view.Model();
    const QList<int>& rows = view.ChartRows();
    // In top mode at most 30 bars are drawn; the data must hold more than 30 rows so the cut
    // actually happens.
    QCOMPARE(rows.size(), top ? std::min(m->rowCount(), 30) : m->rowCount());
    QVERIFY(!top || m->rowCount() > 30); // the cut is there to be seen
    QCOMPARE(view.BarsInBand->count(), rows.size());
    // With four draws, singles have p = 0.1, so expected = 0.4 and deviation = sqrt(4 * 0.1 * 0.9)
    // = 0.6.
    const double expected = 4 * p;
    const double deviation = std::sqrt(4 * p * (1 - p));
    // The band is expected ± 1.96 deviations, with the low edge clipped at 0. For singles: low =
    // max(0, 0.4 - 1.176) = 0 and high = 1.576, so numbers 1, 2 and 3, counted twice, stand above
    // it.
    const double low = std::max(0.0, expected - 1.96 * deviation);
    const double high = expected + 1.96 * deviation;
    for (int bar = 0; bar < rows.size(); ++bar) {
        const TNumberFrequency& item = m->List().at(rows.at(bar));
        if (bar > 0) {
            const TNumberFrequency& before = m->List().at(rows.at(bar - 1));
            QVERIFY(top ? before.Frequency >= item.Frequency : before.Numbers < item.Numbers);
        }
        // The bar stands in exactly one set: the one of its place against the band.
        const double below = view.BarsBelow->at(bar);
        const double within = view.BarsInBand->at(bar);
        const double above = view.BarsAbove->at(bar);
        // Each bar's count goes to exactly one of the three series and the other two hold 0, so
        // the three values add up to the count.
        QCOMPARE(below + within + above, double(item.Frequency));
        QCOMPARE(below > 0, item.Frequency < low);
        QCOMPARE(above > 0, item.Frequency > high);
        // Two points per bar, from the left edge of its place to the right one.
        QCOMPARE(view.ExpectedLine->at(2 * bar), QPointF(bar - 0.5, expected));
        QVERIFY(qFuzzyCompare(view.BandHigh->at(2 * bar).y(), high));
        // qFuzzyCompare cannot compare with zero, and the low edge is often 0, so 1 is added to
        // both sides.
        QVERIFY(qFuzzyCompare(view.BandLow->at(2 * bar + 1).y() + 1, low + 1));
        QCOMPARE(m->Figures(rows.at(bar)).Expected, expected);
    }
    // The axis names ranks of the most frequent (their own names are too long to fit), and
    // numbers of the singles and extra numbers.
    auto* axis =
        qobject_cast<QCategoryAxis*>(view.ChartFrequency->chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(axis);
    // Pair and triplet labels are too long to fit, so the axis shows ranks 1, 5, …, 30 instead.
    if (top)
        QCOMPARE(axis->categoriesLabels(), (QStringList{"1", "5", "10", "15", "20", "25", "30"}));
    else
        QVERIFY(axis->categoriesLabels().contains(
            QString::number(m->List().at(rows.first()).Numbers.first())));
    // Singles and extra numbers have counts above the band, so that its edge is tried.
    if (!top) {
        // Extra numbers: expected = 4/6 = 0.667 and high = 0.667 + 1.96 * 0.745 = 2.13. Extra 2,
        // drawn three times, stands above the band, so its edge is tried.
        QVERIFY(std::any_of(rows.cbegin(), rows.cend(),
                            [&](int ARow) { return m->List().at(ARow).Frequency > high; }));
    }
    // Counts of two or three: the vertical axis steps by whole numbers, with every bar and the
    // band below its top.
    auto* counts =
        qobject_cast<QValueAxis*>(view.ChartFrequency->chart()->axes(Qt::Vertical).value(0));
    QVERIFY(counts);
    // Counts of two or three get ticks at every whole number, starting at 0, with the top above
    // every bar and above the band.
    QCOMPARE(counts->tickType(), QValueAxis::TicksDynamic);
    QCOMPARE(counts->tickInterval(), 1.0);
    QCOMPARE(counts->min(), 0.0);
    for (int bar = 0; bar < rows.size(); ++bar)
        QVERIFY(m->List().at(rows.at(bar)).Frequency < counts->max());
    QVERIFY(high < counts->max());
}

void TestFrequencyView::countAxisLabelsAreDifferentWholeNumbers_data()
{
    QTest::addColumn<double>("highest");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("top");
    QTest::newRow("nothing counted") << 0.0 << 1.0 << 1.0;
    QTest::newRow("one") << 1.0 << 1.0 << 2.0;
    QTest::newRow("a band edge of 1.4") << 1.4 << 1.0 << 2.0;
    QTest::newRow("five") << 5.0 << 1.0 << 6.0;
    QTest::newRow("seven") << 7.0 << 2.0 << 8.0;
    QTest::newRow("hundreds") << 430.0 << 100.0 << 500.0;
    QTest::newRow("thousands") << 2500.0 << 500.0 << 3000.0;
}

void TestFrequencyView::countAxisLabelsAreDifferentWholeNumbers()
{
    QFETCH(double, highest);
    QFETCH(double, step);
    QFETCH(double, top);
    QObject owner;
    // NewCountAxis takes the highest value to show and chooses a step and a top that lies above
    // it. For example 7 gives step 2 and top 8, 430 gives step 100 and top 500, and 0 still gives
    // a top of 1.
    const QValueAxis* axis = NewCountAxis(&owner, highest);
    QCOMPARE(axis->min(), 0.0);
    QCOMPARE(axis->max(), top);
    QCOMPARE(axis->tickType(), QValueAxis::TicksDynamic);
    QCOMPARE(axis->tickAnchor(), 0.0);
    QCOMPARE(axis->tickInterval(), step);
    QCOMPARE(axis->labelFormat(), QStringLiteral("%d"));
    // The table's rows keep the number of steps from 0 to the top at six or fewer.
    QVERIFY(top / step <= 6);
}
