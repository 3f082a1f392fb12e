// The main window offscreen, on a real database.
#include "TestDatabase.h"
#include "dmMain.h"
#include "fMain.h"
#include "frDraws.h"
#include "frRythm.h"
#include "uDatePicker.h"
#include "uDateUtils.h"
#include "uErrorReportingApplication.h"
#include "uLanguageRepo.h"
#include "uMessages.h"
#include "uQuery.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// A short history of Lotto 6aus49 in January 2024, every other day from the 2nd. In the rhythm
// grid (sorted by number) row 0 is the number 5 with a uniformity of at least 0.5, row 2 the
// number 10 with one below 0 and row 5 the number 40 with one between 0 and 0.5.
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

// Joins the numbers with commas, so {10, 20, 30} becomes "10,20,30" and an empty list becomes the
// empty text. It then hands them to the global AddDraw on the data module's connection; the ::
// prefix picks that function and not this overload.
void AddDraw(int ALotteryId, QDate ADate, const QList<int>& AMain, const QString& AExtra)
{
    QStringList main;
    for (int n : AMain)
        main.append(QString::number(n));
    ::AddDraw(DM->ConnectionName(), ALotteryId, ADate, main.join(QLatin1Char(',')), AExtra);
}

// Looks a lottery up by its shown caption. A missing caption stops the whole run with qFatal.
// Without that, a later setCurrentIndex(-1) would quietly clear the selection and the test would
// check the wrong thing.
int LotteryIndex(const TfmMain& AWindow, const QString& AText)
{
    const int index = AWindow.cmbLotteries->findText(AText);
    if (index < 0)
        qFatal("no lottery %s", qPrintable(AText));
    return index;
}

// What a widget looks like inside the grabbed window: how many of its pixels have the colour
// it should be drawn in, and how many are nearly black, the colour of text that ignores it.
struct TInk
{
    // Pixels close enough to the expected colour, by the tolerance InkOf uses.
    int Coloured = 0;
    // Pixels whose red, green and blue are all below 60.
    int Black = 0;
};

// The shot is of the whole window, so the widget's own rectangle is moved into window coordinates
// with mapTo before it is scanned. Both ends are included, from area.left() to area.right().
TInk InkOf(const QImage& AShot, const QWidget* AWindow, const QWidget* AWidget,
           const QColor& AColour)
{
    TInk ink;
    const QRect area(AWidget->mapTo(AWindow, QPoint(0, 0)), AWidget->size());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = AShot.pixelColor(x, y);
            // The distance is the sum of the three channel differences, and 40 is the limit.
            // Against blue (0,0,255), the pixel (0,10,230) gives 0+10+25 = 35 and counts. The
            // pixel (30,30,200) gives 30+30+55 = 115 and does not.
            if (qAbs(c.red() - AColour.red()) + qAbs(c.green() - AColour.green()) +
                    qAbs(c.blue() - AColour.blue()) <=
                40)
                ++ink.Coloured;
            // Counted apart from the colour test, so one pixel can add to both counts.
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                ++ink.Black;
        }
    return ink;
}

} // namespace

// A view that records what the main window does with it.
class TRecordingView : public QWidget
{
    Q_OBJECT
public:
    // A Q_INVOKABLE constructor with a parent lets a QMetaObject build the view with newInstance.
    // That is how a staticMetaObject stored in TfmMain's view-class fields can produce it. Every
    // instance adds to Created.
    Q_INVOKABLE explicit TRecordingView(QWidget* AParent) : QWidget(AParent) { ++Created; }
    ~TRecordingView() override { ++Destroyed; }
    Q_INVOKABLE void SetData(TOptionalLottery ALottery)
    {
        // An empty optional is stored too, so tests can check has_value() after a click made with
        // no lottery selected.
        Received = ALottery;
        ++SetDataCalls;
        // The view before this one is gone already.
        OthersAlive = Created - Destroyed - 1;
    }
    // The counters are static so they outlive each view and tests can read them afterwards. init
    // resets only Created, Destroyed and SetDataCalls.
    static inline int Created = 0;
    static inline int Destroyed = 0;
    static inline int SetDataCalls = 0;
    // Starts at -1 and is never reset by init. Until some view receives SetData, it holds whatever
    // an earlier test left.
    static inline int OthersAlive = -1;
    static inline TOptionalLottery Received;
};

// A view without SetData stays as created.
class TPlainView : public QWidget
{
    Q_OBJECT
public:
    // Has only the invokable constructor. Tests use it to check that a view without SetData is
    // still created and shown, while SetDataCalls stays where it was.
    Q_INVOKABLE explicit TPlainView(QWidget* AParent) : QWidget(AParent) {}
};

// Qt Test calls init before and cleanup after every test function, and once per data row. So each
// case gets its own database, data module and counters.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void comboBoxesFilledAndSelected();
    void controlsInOrderAndSize_data();
    void controlsInOrderAndSize();
    void languageChangeStoresAndAppliesTexts_data();
    void languageChangeStoresAndAppliesTexts();
    void languageStaysAfterRestart();
    void currentMonthPeriod_data();
    void currentMonthPeriod();
    void periodCloseUp_data();
    void periodCloseUp();
    void formatDate_data();
    void formatDate();
    void viewsAreReplacedAndGetTheLottery();
    void typedTextSelectsNoLottery();
    void withoutDefaultLanguage();
    void withoutDatabase();
    void failureInAHandlerIsReported();
    void coloursAsDrawn_data();
    void coloursAsDrawn();
    void lotteryChangeRebuildsEveryView_data();
    void lotteryChangeRebuildsEveryView();
    void typedLotteryRebuildsOnlyOnChange();
    void drawsViewFollowsTheLottery();
    void downOpensTheLotteryList();
    void typedDateApplies_data();
    void typedDateApplies();
    void typingADateIntoTheField();
    void keysOpenTheCalendar_data();
    void keysOpenTheCalendar();

private:
    // A fresh database for each test. It is created in init and dropped in cleanup, after DM.
    std::unique_ptr<TTestDatabase> FDb;
    // Collects every message shown to the user, from TMessages and from the data module's callback
    // alike. Tests can then compare the exact texts in order.
    QStringList FMessages;
};

void TestMainWindow::init()
{
    // The database must exist first, because the data module is opened on FDb->Folder().
    FDb = std::make_unique<TTestDatabase>();
    FMessages.clear();
    TMessages::SetHandler([this](const QString& m) { FMessages.append(m); });
    DM = new TDM(FDb->Folder(), [this](const QString& m) { FMessages.append(m); });
    // The view classes are swapped for stubs, so tests can count creations and SetData calls
    // without building real views. Tests that need a real view set its class themselves.
    TfmMain::DrawsViewClass = &TRecordingView::staticMetaObject;
    TfmMain::FrequencyViewClass = &TRecordingView::staticMetaObject;
    TfmMain::GapsViewClass = &TPlainView::staticMetaObject;
    // The rhythm view is left unset here. coloursAsDrawn and lotteryChangeRebuildsEveryView assign
    // a class before building the window.
    TfmMain::RythmViewClass = nullptr;
    TRecordingView::Created = TRecordingView::Destroyed = TRecordingView::SetDataCalls = 0;
}

void TestMainWindow::cleanup()
{
    // The data module is deleted before the database it was opened on is dropped.
    delete DM;
    DM = nullptr;
    FDb.reset();
    // Reset last, so messages from one test cannot land in FMessages between tests.
    TMessages::SetHandler({});
}

void TestMainWindow::comboBoxesFilledAndSelected()
{
    TfmMain w;
    // Nine lotteries come from the seeded database, and the first is selected. A caption joins
    // name and country code, so the label reads "Eurojackpot (EU)" while LotteryName() is just
    // "Eurojackpot".
    QCOMPARE(w.cmbLotteries->count(), 9);
    QCOMPARE(w.cmbLotteries->currentIndex(), 0);
    QCOMPARE(w.cmbLotteries->itemText(3), QStringLiteral("Lotto 6aus49 (DE)"));
    QCOMPARE(w.lblLotteryName->text(), QStringLiteral("Eurojackpot (EU)"));
    QCOMPARE(w.Lottery()->LotteryName(), QStringLiteral("Eurojackpot"));
    QCOMPARE(w.cmbLanguages->count(), 3);
    QCOMPARE(w.cmbLanguages->itemText(2), QStringLiteral("Русский"));
    QCOMPARE(w.cmbLanguages->currentText(), QStringLiteral("English"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Drawscope"));
    QCOMPARE(w.size(), QSize(984, 561));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    // pnlMain starts at x 203 and is 781 wide: 203 + 781 = 984, which reaches the window's right
    // edge. It also fills the full height of 561.
    QCOMPARE(w.pnlMain->geometry(), QRect(203, 0, 781, 561));
    QVERIFY(FMessages.isEmpty());
    // The draws view is shown first and got the selected lottery.
    QVERIFY(qobject_cast<TRecordingView*>(w.CurrentFrame()));
    QCOMPARE(TRecordingView::Received->LotteryName(), QStringLiteral("Eurojackpot"));
}

void TestMainWindow::controlsInOrderAndSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Every control is 174 wide at x 13. Each y follows the one above plus a gap: cmbLotteries
    // ends at 47 + 23 = 70 and lblPeriod starts at 88. The language controls sit at the bottom:
    // 525 + 23 = 548, leaving 13 below within the 561 height.
    const std::pair<const char*, QRect> rows[] = {
        {"lblLotteryName", {13, 13, 174, 21}}, {"cmbLotteries", {13, 47, 174, 23}},
        {"lblPeriod", {13, 88, 174, 15}},      {"dtpPeriodFrom", {13, 109, 174, 23}},
        {"dtpPeriodTo", {13, 140, 174, 23}},   {"btnDraws", {13, 181, 174, 30}},
        {"lblAnalytics", {13, 229, 174, 15}},  {"btnFrequency", {13, 250, 174, 30}},
        {"btnGaps", {13, 288, 174, 30}},       {"btnNumberRythm", {13, 326, 174, 30}},
        {"lblLanguage", {13, 504, 174, 15}},   {"cmbLanguages", {13, 525, 174, 23}}};
    // The row name is also the object name searched for.
    for (const auto& [name, rect] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << rect;
}

void TestMainWindow::controlsInOrderAndSize()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    TfmMain w;
    // findChild searches all of pnlLeft's descendants. geometry() is relative to the control's
    // direct parent.
    auto* control = w.pnlLeft->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
}

void TestMainWindow::languageChangeStoresAndAppliesTexts_data()
{
    // The index in cmbLanguages, the ISO code that should be stored, and the seven captions in the
    // order they are read below.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("Deutsch") << 1 << "de"
                             << QStringList{
                                    "Zeitraum",           "Analyse",   "Sprache",       "Ziehungen",
                                    "Häufigkeitsanalyse", "Aussetzer", "Zahlenrhythmus"};
    QTest::newRow("Русский") << 2 << "ru"
                             << QStringList{"Период",        "Аналитика",        "Язык",
                                            "Розыгрыши",     "Частотный анализ", "Пропуски",
                                            "Ритм выпадения"};
    // English is already the language of a fresh window. This row checks that choosing it again
    // still stores it and puts back the English captions.
    QTest::newRow("English again")
        << 0 << "en"
        << QStringList{"Period", "Analytics",   "Language", "Draws", "Frequency analysis",
                       "Gaps",   "Number Rythm"};
}

void TestMainWindow::languageChangeStoresAndAppliesTexts()
{
    QFETCH(int, index);
    QFETCH(QString, code);
    QFETCH(QStringList, captions);
    TfmMain w;
    w.cmbLanguages->setCurrentIndex(index);
    // The handler is called directly with the same index. The test thus does not depend on which
    // combo signal, if any, is wired to it.
    w.cmbLanguagesChange(index);
    const QStringList shown{w.lblPeriod->text(),     w.lblAnalytics->text(), w.lblLanguage->text(),
                            w.btnDraws->text(),      w.btnFrequency->text(), w.btnGaps->text(),
                            w.btnNumberRythm->text()};
    QCOMPARE(shown, captions);
    // The language is checked both in memory and as read over a separate connection. The second
    // check shows the choice was committed to the database.
    QCOMPARE(DM->CurrentLanguage()->IsoCode(), code);
    TQuery q(FDb->OpenAnotherConnection());
    QCOMPARE(FetchCurrentLanguage(q)->IsoCode(), code);
    // The title is not translated.
    QCOMPARE(w.windowTitle(), QStringLiteral("Drawscope"));
}

void TestMainWindow::languageStaysAfterRestart()
{
    {
        TfmMain w;
        w.cmbLanguages->setCurrentIndex(1);
        w.cmbLanguagesChange(1);
    }
    // The first window is gone and the data module is rebuilt before the second window is made. So
    // the German captions can only come from what was stored.
    delete DM;
    DM = new TDM(FDb->Folder(), {});
    TfmMain w;
    QCOMPARE(w.cmbLanguages->currentText(), QStringLiteral("Deutsch"));
    QCOMPARE(w.btnDraws->text(), QStringLiteral("Ziehungen"));
}

void TestMainWindow::currentMonthPeriod_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::newRow("December") << QDate(2026, 12, 16) << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    QTest::newRow("February of a leap year")
        << QDate(2024, 2, 10) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("February of a common year")
        << QDate(2023, 2, 28) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
    QTest::newRow("the first day of a 30-day month")
        << QDate(2025, 4, 1) << QDate(2025, 4, 1) << QDate(2025, 4, 30);
}

void TestMainWindow::currentMonthPeriod()
{
    QFETCH(QDate, today);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    // The second argument stands in for today's date, so the result does not depend on when the
    // test runs.
    TfmMain w(nullptr, today);
    QCOMPARE(DM->PeriodFrom(), first);
    QCOMPARE(DM->PeriodTo(), last);
    QCOMPARE(w.dtpPeriodFrom->date(), first);
    QCOMPARE(w.dtpPeriodTo->date(), last);
    QCOMPARE(w.dtpPeriodFrom->displayFormat(), QStringLiteral("dd.MM.yyyy"));
}

void TestMainWindow::periodCloseUp_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a year") << QDate(2025, 1, 1) << QDate(2025, 12, 31) << true;
    QTest::newRow("one day") << QDate(2025, 3, 3) << QDate(2025, 3, 3) << true;
    QTest::newRow("end before start") << QDate(2025, 3, 3) << QDate(2025, 3, 2) << false;
}

void TestMainWindow::periodCloseUp()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(bool, accepted);
    TfmMain w(nullptr, QDate(2026, 12, 16));
    // Taken after the window has built its first view, so only the rebuild caused by the close-up
    // is counted.
    const int created = TRecordingView::Created;
    w.dtpPeriodFrom->setDate(from);
    w.dtpPeriodTo->setDate(to);
    // emit is only a marker. This calls the picker's CloseUp signal directly, the signal the
    // picker sends when it closes, and is the only step that applies the dates set above.
    emit w.dtpPeriodTo->CloseUp();
    QCOMPARE(DM->PeriodFrom(), accepted ? from : QDate(2026, 12, 1));
    QCOMPARE(DM->PeriodTo(), accepted ? to : QDate(2026, 12, 31));
    QCOMPARE(TRecordingView::Created, created + (accepted ? 1 : 0)); // the view is rebuilt
    // A refused period goes back to the one in force, and the user is told.
    QCOMPARE(w.dtpPeriodFrom->date(), DM->PeriodFrom());
    QCOMPARE(w.dtpPeriodTo->date(), DM->PeriodTo());
    QCOMPARE(FMessages, accepted ? QStringList()
                                 : QStringList{"The period cannot end before it begins. The "
                                               "previous period is kept."});
}

void TestMainWindow::formatDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("single-digit day and month") << QDate(2024, 3, 5) << "05.03.2024";
    QTest::newRow("two digits") << QDate(2025, 12, 31) << "31.12.2025";
    QTest::newRow("an early year") << QDate(955, 10, 9) << "09.10.0955";
}

void TestMainWindow::formatDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(TDateUtils::FormatDate(date), text);
}

void TestMainWindow::viewsAreReplacedAndGetTheLottery()
{
    TfmMain w;
    w.show();
    // Only the first draws view exists so far.
    QCOMPARE(TRecordingView::Created, 1);
    w.cmbLotteries->setCurrentIndex(3);
    QCOMPARE(w.lblLotteryName->text(), QStringLiteral("Lotto 6aus49 (DE)"));
    // The lottery change also rebuilds the draws view: Created becomes 2 and Destroyed 1. That is
    // why the click on Frequency next brings them to 3 and 2.
    QCOMPARE(TRecordingView::SetDataCalls, 2); // the view shows the new lottery
    QCOMPARE(TRecordingView::Received->LotteryName(), QStringLiteral("Lotto 6aus49"));

    QTest::mouseClick(w.btnFrequency, Qt::LeftButton);
    QCOMPARE(TRecordingView::Created, 3);
    QCOMPARE(TRecordingView::Destroyed, 2);
    // 0 means the previous view was already destroyed when the new one received SetData.
    QCOMPARE(TRecordingView::OthersAlive, 0);
    QCOMPARE(TRecordingView::Received->LotteryName(), QStringLiteral("Lotto 6aus49"));
    QCOMPARE(w.CurrentFrame()->parentWidget(), w.pnlMain);
    // The new view is a child of pnlMain and covers it exactly.
    QCOMPARE(w.CurrentFrame()->geometry(), w.pnlMain->rect());

    QTest::mouseClick(w.btnFrequency, Qt::LeftButton); // the same view again: a fresh one
    QCOMPARE(TRecordingView::Created, 4);
    QCOMPARE(TRecordingView::Destroyed, 3);

    QTest::mouseClick(w.btnGaps, Qt::LeftButton); // a view without SetData
    QVERIFY(qobject_cast<TPlainView*>(w.CurrentFrame()));
    QCOMPARE(TRecordingView::Destroyed, 4);
    // Four SetData calls: the first view, the lottery change, and the two Frequency views. The
    // Gaps view adds none.
    QCOMPARE(TRecordingView::SetDataCalls, 4);
    w.cmbLotteries->setCurrentIndex(0); // rebuilt too, and still without SetData
    QVERIFY(qobject_cast<TPlainView*>(w.CurrentFrame()));
    QCOMPARE(TRecordingView::SetDataCalls, 4);
}

void TestMainWindow::typedTextSelectsNoLottery()
{
    TfmMain w;
    w.cmbLotteries->setEditText("Lotto 6aus4");
    QVERIFY(!w.Lottery().has_value());
    QCOMPARE(w.lblLotteryName->text(), QString());
    QTest::mouseClick(w.btnDraws, Qt::LeftButton);
    QVERIFY(!TRecordingView::Received.has_value());
    w.cmbLotteries->setEditText("Lotto (GB)");
    QCOMPARE(w.Lottery()->LotteryName(), QStringLiteral("Lotto"));
}

void TestMainWindow::withoutDefaultLanguage()
{
    FDb->Exec("UPDATE languages SET is_default = FALSE");
    delete DM;
    DM = new TDM(FDb->Folder(), {});
    TfmMain w;
    QCOMPARE(w.cmbLanguages->currentIndex(), -1);
    QCOMPARE(w.btnDraws->text(), QStringLiteral("Draws"));
    w.cmbLanguages->setCurrentIndex(2);
    w.cmbLanguagesChange(2);
    QCOMPARE(w.btnDraws->text(), QStringLiteral("Розыгрыши"));
}

void TestMainWindow::withoutDatabase()
{
    delete DM;
    QTemporaryDir empty;
    // Cleared so that only messages from this data module and window are counted.
    FMessages.clear();
    DM = new TDM(empty.path(), [this](const QString& m) { FMessages.append(m); });
    TfmMain w;
    w.show();
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(FMessages.first().startsWith("Error: "));
    QCOMPARE(w.cmbLotteries->count(), 0);
    QCOMPARE(w.cmbLanguages->count(), 0);
    QVERIFY(!w.Lottery().has_value());
    QCOMPARE(w.btnDraws->text(), QStringLiteral("Draws"));
    QCOMPARE(w.lblPeriod->text(), QStringLiteral("Period"));
    // No lottery, so no lottery name: the label's own caption is never shown.
    QCOMPARE(w.lblLotteryName->text(), QString());
    // The grabbed window shows no blue in the label's area, so nothing at all is drawn there.
    QVERIFY(InkOf(w.grab().toImage(), &w, w.lblLotteryName, Qt::blue).Coloured == 0);
    // Each view button still says why it shows nothing.
    FMessages.clear();
    // Each of the four buttons adds one message, and none of them builds a view.
    for (QPushButton* button : {w.btnDraws, w.btnFrequency, w.btnGaps, w.btnNumberRythm})
        QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(FMessages.size(), 4);
    QVERIFY(!w.CurrentFrame());
}

void TestMainWindow::failureInAHandlerIsReported()
{
    TfmMain w;
    w.show();
    QPushButton button(&w);
    connect(&button, &QPushButton::clicked, [] { throw EDrawscopeError("It went wrong."); });
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(FMessages, QStringList{"It went wrong."});
    QTest::mouseClick(w.btnDraws, Qt::LeftButton); // and the program goes on
    // Two views: the one built with the window and the one from this click.
    QCOMPARE(TRecordingView::Created, 2);
}

void TestMainWindow::coloursAsDrawn_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("colour");
    const QColor blue(0, 0, 255);
    QTest::newRow("lottery name") << "lblLotteryName" << 0 << blue;
    QTest::newRow("number") << "dbtNumber" << 0 << blue;
    QTest::newRow("occurrences") << "dbtCnt" << 0 << blue;
    QTest::newRow("average interval") << "dbtAvgInterval" << 2 << blue;
    QTest::newRow("uniformity of 0.5 and more") << "dbtUniformity" << 0 << QColor(0, 128, 0);
    QTest::newRow("uniformity below 0") << "dbtUniformity" << 2 << QColor(255, 0, 0);
    QTest::newRow("uniformity below 0.5") << "dbtUniformity" << 5 << QColor(204, 119, 34);
}

// The colours are looked at as the window draws them, with the real rhythm view inside: a
// colour set on a label can still be lost to the roles it inherits from the window.
void TestMainWindow::coloursAsDrawn()
{
    QFETCH(QString, label);
    QFETCH(int, row);
    QFETCH(QColor, colour);
    // Fifteen draws on lottery id 1, from 2 January 2024 every two days: i = 14 gives 2 January +
    // 28 days = 30 January. All of them fall in the period built for 16 January 2024, which is the
    // whole month.
    for (int i = 0; i < History.size(); ++i)
        AddDraw(1, QDate(2024, 1, 2).addDays(2 * i), History.at(i), QString());
    TfmMain::RythmViewClass = &TfrmRythm::staticMetaObject;
    TfmMain w(nullptr, QDate(2024, 1, 16));
    w.show();
    // The window must really be painted before grab() is taken, or the pixels would not be the
    // drawn ones.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.cmbLotteries->setCurrentIndex(LotteryIndex(w, "Lotto 6aus49 (DE)"));
    QTest::mouseClick(w.btnNumberRythm, Qt::LeftButton);
    QVERIFY(qobject_cast<TfrmRythm*>(w.CurrentFrame()));
    auto* grid = w.CurrentFrame()->findChild<QTableView*>(QStringLiteral("DBGrid"));
    // More than five rows, so row 5 used by the last data row exists.
    QVERIFY(grid && grid->model()->rowCount() > 5);
    // Makes the row current. The labels named in the data are then expected to show that row's
    // values in their colours.
    grid->setCurrentIndex(grid->model()->index(row, 1));

    auto* shown = w.findChild<QLabel*>(label);
    QVERIFY(shown && !shown->text().isEmpty());
    const TInk ink = InkOf(w.grab().toImage(), &w, shown, colour);
    // At least five pixels in the colour and none nearly black. Text drawn in the inherited dark
    // text colour fails the second condition even if a few pixels happen to match.
    QVERIFY2(ink.Coloured >= 5 && ink.Black == 0,
             qPrintable(QStringLiteral("\"%1\": %2 pixels in the colour, %3 black")
                            .arg(shown->text())
                            .arg(ink.Coloured)
                            .arg(ink.Black)));
}

void TestMainWindow::lotteryChangeRebuildsEveryView_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("draws") << "btnDraws";
    QTest::newRow("frequency") << "btnFrequency";
    QTest::newRow("gaps") << "btnGaps";
    QTest::newRow("rhythm") << "btnNumberRythm";
}

void TestMainWindow::lotteryChangeRebuildsEveryView()
{
    QFETCH(QString, button);
    // All four view classes are stubs, so every view is counted, including Gaps and Rhythm.
    TfmMain::GapsViewClass = &TRecordingView::staticMetaObject;
    TfmMain::RythmViewClass = &TRecordingView::staticMetaObject;
    TfmMain w;
    w.show();
    QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
    const QWidget* before = w.CurrentFrame();
    const int created = TRecordingView::Created;
    w.cmbLotteries->setCurrentIndex(LotteryIndex(w, "Lotto 6aus49 (DE)"));
    QCOMPARE(TRecordingView::Created, created + 1);
    QVERIFY(w.CurrentFrame() != before);
    QCOMPARE(TRecordingView::OthersAlive, 0);
    QCOMPARE(TRecordingView::Received->LotteryName(), QStringLiteral("Lotto 6aus49"));
    QCOMPARE(w.lblLotteryName->text(), QStringLiteral("Lotto 6aus49 (DE)"));
}

void TestMainWindow::typedLotteryRebuildsOnlyOnChange()
{
    TfmMain w;
    w.show();
    const int created = TRecordingView::Created;
    w.cmbLotteries->setFocus();
    w.cmbLotteries->lineEdit()->selectAll();
    QTest::keyClicks(w.cmbLotteries, "Lotto (G");
    // The first key leaves no lottery selected; the keys after it change nothing more.
    QCOMPARE(TRecordingView::Created, created + 1);
    QVERIFY(!TRecordingView::Received.has_value());
    // The text is now exactly "Lotto (GB)", a caption, so the view is rebuilt a second time with
    // that lottery.
    QTest::keyClicks(w.cmbLotteries, "B)");
    QCOMPARE(TRecordingView::Created, created + 2);
    QCOMPARE(TRecordingView::Received->LotteryName(), QStringLiteral("Lotto"));
}

// The fault a user met: the list of one lottery under the name of another.
void TestMainWindow::drawsViewFollowsTheLottery()
{
    // The real draws view with its model, in place of the stub. Its count of draws shows which
    // lottery's list is on screen.
    TfmMain::DrawsViewClass = &TfrmDraws::staticMetaObject;
    TfmMain w(nullptr, QDate(2024, 1, 16));
    w.show();
    const int lotto = LotteryIndex(w, "Lotto 6aus49 (DE)");
    const int lottoId = DM->GetLotteries().at(lotto).ID();
    const int euroId = DM->GetLotteries().at(0).ID();
    // The draws are added after the window opened. Clicking Draws builds a fresh view that reads
    // them: two Eurojackpot draws and one Lotto draw, all in January 2024.
    AddDraw(lottoId, QDate(2024, 1, 3), {1, 2, 3, 4, 5, 6}, QStringLiteral("7"));
    AddDraw(euroId, QDate(2024, 1, 5), {1, 2, 3, 4, 5}, QStringLiteral("1,2"));
    AddDraw(euroId, QDate(2024, 1, 9), {6, 7, 8, 9, 10}, QStringLiteral("3,4"));
    QTest::mouseClick(w.btnDraws, Qt::LeftButton);
    QCOMPARE(qobject_cast<TfrmDraws*>(w.CurrentFrame())->Model()->DrawCount(), 2);

    // After the switch, the view must hold only the single Lotto draw, not the two of the lottery
    // shown before.
    w.cmbLotteries->setCurrentIndex(lotto);
    const TDrawsModel* model = qobject_cast<TfrmDraws*>(w.CurrentFrame())->Model();
    QCOMPARE(model->DrawCount(), 1);
    QCOMPARE(model->Draw(0).LotteryId(), lottoId);
}

void TestMainWindow::downOpensTheLotteryList()
{
    TfmMain w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const int created = TRecordingView::Created;
    w.cmbLotteries->setFocus();
    QTest::keyClick(w.cmbLotteries, Qt::Key_Down);
    QTRY_VERIFY(w.cmbLotteries->view()->isVisible());
    QCOMPARE(w.cmbLotteries->currentIndex(), 0);
    QCOMPARE(w.Lottery()->LotteryName(), QStringLiteral("Eurojackpot"));
    QCOMPARE(TRecordingView::Created, created);
    // Closes the list so it does not stay open past the test.
    w.cmbLotteries->hidePopup();
}

void TestMainWindow::typedDateApplies_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QDate>("date");
    // Each row names the picker to change, the date to put in, whether Enter is pressed or focus
    // moves away, and whether the period is applied or refused. A refusal brings one message.
    QTest::addColumn<bool>("enter"); // Enter, or else leaving the field
    QTest::addColumn<bool>("applied");
    QTest::addColumn<bool>("refused");
    const QDate start(2026, 12, 1);
    const QDate end(2026, 12, 31);
    QTest::newRow("Enter, a later start")
        << "dtpPeriodFrom" << QDate(2026, 12, 5) << true << true << false;
    // Enter applies even an unchanged date and rebuilds the view. Simply leaving an unchanged
    // field applies nothing, as the "leaving, unchanged" row shows.
    QTest::newRow("Enter, the same date") << "dtpPeriodFrom" << start << true << true << false;
    QTest::newRow("Enter, end before start")
        << "dtpPeriodTo" << QDate(2026, 11, 30) << true << false << true;
    QTest::newRow("leaving, an earlier start")
        << "dtpPeriodFrom" << QDate(2026, 1, 1) << false << true << false;
    QTest::newRow("leaving, a one-day period") << "dtpPeriodTo" << start << false << true << false;
    QTest::newRow("leaving, unchanged") << "dtpPeriodTo" << end << false << false << false;
    QTest::newRow("leaving, start after end")
        << "dtpPeriodFrom" << QDate(2027, 1, 1) << false << false << true;
}

void TestMainWindow::typedDateApplies()
{
    QFETCH(QString, picker);
    QFETCH(QDate, date);
    QFETCH(bool, enter);
    QFETCH(bool, applied);
    QFETCH(bool, refused);
    TfmMain w(nullptr, QDate(2026, 12, 16));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* field = w.findChild<TDatePicker*>(picker);
    auto* other = field == w.dtpPeriodFrom ? w.dtpPeriodTo : w.dtpPeriodFrom;
    const QDate otherDate = other->date();
    const int created = TRecordingView::Created;
    // Tab focus is needed so that moving the focus away later counts as leaving the field.
    field->setFocus(Qt::TabFocusReason);
    // Only the picker's value changes here; the period in DM stays 1 to 31 December 2026.
    field->setDate(date); // as typed: the field's value changes, nothing is applied yet
    QCOMPARE(DM->PeriodFrom(), QDate(2026, 12, 1));
    if (enter)
        QTest::keyClick(field, Qt::Key_Return);
    else
        w.btnDraws->setFocus(Qt::TabFocusReason);
    // Lets the focus change and key events be delivered before the period is checked.
    QCoreApplication::processEvents();

    // The period expected is the changed picker's date paired with the other picker's date. For
    // example, dtpPeriodTo set to 1 December gives 1 to 1 December, a one-day period.
    const QDate from = field == w.dtpPeriodFrom ? date : otherDate;
    const QDate to = field == w.dtpPeriodTo ? date : otherDate;
    QCOMPARE(DM->PeriodFrom(), applied ? from : QDate(2026, 12, 1));
    QCOMPARE(DM->PeriodTo(), applied ? to : QDate(2026, 12, 31));
    QCOMPARE(TRecordingView::Created, created + (applied ? 1 : 0));
    // What the pickers show is the period in force, also after a refusal.
    QCOMPARE(w.dtpPeriodFrom->date(), DM->PeriodFrom());
    QCOMPARE(w.dtpPeriodTo->date(), DM->PeriodTo());
    QCOMPARE(FMessages.size(), refused ? 1 : 0);
}

void TestMainWindow::typingADateIntoTheField()
{
    TfmMain w(nullptr, QDate(2026, 12, 16));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The test relies on this Tab focus selecting the day, so typing "20" replaces 31 with 20.
    w.dtpPeriodTo->setFocus(Qt::TabFocusReason); // which selects the day
    QTest::keyClicks(w.dtpPeriodTo, "20");
    QCOMPARE(DM->PeriodTo(), QDate(2026, 12, 31)); // typing alone applies nothing
    // Key_Enter (on the keypad) applies the date just as Return does in typedDateApplies.
    QTest::keyClick(w.dtpPeriodTo, Qt::Key_Enter);
    QCOMPARE(DM->PeriodTo(), QDate(2026, 12, 20));
    QCOMPARE(w.dtpPeriodTo->date(), QDate(2026, 12, 20));
}

void TestMainWindow::keysOpenTheCalendar_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    QTest::newRow("a click on the arrow") << 0 << 0; // the calendar is made by the click
}

void TestMainWindow::keysOpenTheCalendar()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TfmMain w(nullptr, QDate(2026, 12, 16));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.dtpPeriodFrom->setFocus(Qt::TabFocusReason);
    if (key != 0)
        QTest::keyClick(w.dtpPeriodFrom, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    else
        QTest::mouseClick(w.dtpPeriodFrom, Qt::LeftButton, {},
                          QPoint(w.dtpPeriodFrom->width() - 6, w.dtpPeriodFrom->height() / 2));
    // The calendar is shown as a popup, so its top-level window is what becomes visible.
    QWidget* popup = w.dtpPeriodFrom->calendarWidget()->window();
    QTRY_VERIFY(popup->isVisible());
    // F4 or Alt+Down must open the calendar without stepping the date as a plain Down would.
    QCOMPARE(w.dtpPeriodFrom->date(), QDate(2026, 12, 1)); // the key did not step the date
    QCOMPARE(w.dtpPeriodFrom->calendarWidget()->selectedDate(), QDate(2026, 12, 1));
    // A day picked from the keyboard in the calendar is applied as it closes.
    const int created = TRecordingView::Created;
    auto* days = w.dtpPeriodFrom->calendarWidget()->findChild<QAbstractItemView*>();
    // Right moves the calendar's selection from 1 to 2 December. Return picks it and closes the
    // popup, and closing applies the date: DM becomes 2 December and one view is rebuilt.
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(DM->PeriodFrom(), QDate(2026, 12, 2));
    QCOMPARE(TRecordingView::Created, created + 1);
}

int main(int argc, char* argv[])
{
    // A hand-written main builds a TErrorReportingApplication, where QTEST_MAIN would make a plain
    // application. failureInAHandlerIsReported depends on this object.
    TErrorReportingApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window.moc"
