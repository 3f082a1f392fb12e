// The main window offscreen, on a real database.
#include "TestDatabase.h"
#include "dmMain.h"
#include "fMain.h"
#include "uDatePicker.h"
#include "uDateUtils.h"
#include "uErrorReportingApplication.h"
#include "uLanguageRepo.h"
#include "uMessages.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// A view that records what the main window does with it.
class TRecordingView : public QWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TRecordingView(QWidget* AParent) : QWidget(AParent) { ++Created; }
    ~TRecordingView() override { ++Destroyed; }
    Q_INVOKABLE void SetData(TOptionalLottery ALottery)
    {
        Received = ALottery;
        ++SetDataCalls;
        // The view before this one is gone already.
        OthersAlive = Created - Destroyed - 1;
    }
    static inline int Created = 0;
    static inline int Destroyed = 0;
    static inline int SetDataCalls = 0;
    static inline int OthersAlive = -1;
    static inline TOptionalLottery Received;
};

// A view without SetData stays as created.
class TPlainView : public QWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPlainView(QWidget* AParent) : QWidget(AParent) {}
};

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

private:
    std::unique_ptr<TTestDatabase> FDb;
    QStringList FMessages;
};

void TestMainWindow::init()
{
    FDb = std::make_unique<TTestDatabase>();
    FMessages.clear();
    TMessages::SetHandler([this](const QString& m) { FMessages.append(m); });
    DM = new TDM(FDb->Folder(), [this](const QString& m) { FMessages.append(m); });
    TfmMain::DrawsViewClass = &TRecordingView::staticMetaObject;
    TfmMain::FrequencyViewClass = &TRecordingView::staticMetaObject;
    TfmMain::GapsViewClass = &TPlainView::staticMetaObject;
    TRecordingView::Created = TRecordingView::Destroyed = TRecordingView::SetDataCalls = 0;
}

void TestMainWindow::cleanup()
{
    delete DM;
    DM = nullptr;
    FDb.reset();
    TMessages::SetHandler({});
}

void TestMainWindow::comboBoxesFilledAndSelected()
{
    TfmMain w;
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
    QCOMPARE(w.minimumSize(), w.maximumSize());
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
    const std::pair<const char*, QRect> rows[] = {
        {"lblLotteryName", {13, 13, 174, 21}}, {"cmbLotteries", {13, 47, 174, 23}},
        {"lblPeriod", {13, 88, 174, 15}},      {"dtpPeriodFrom", {13, 109, 174, 23}},
        {"dtpPeriodTo", {13, 140, 174, 23}},   {"btnDraws", {13, 181, 174, 30}},
        {"lblAnalytics", {13, 229, 174, 15}},  {"btnFrequency", {13, 250, 174, 30}},
        {"btnGaps", {13, 288, 174, 30}},       {"btnNumberRythm", {13, 326, 174, 30}},
        {"lblLanguage", {13, 504, 174, 15}},   {"cmbLanguages", {13, 525, 174, 23}}};
    for (const auto& [name, rect] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << rect;
}

void TestMainWindow::controlsInOrderAndSize()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    TfmMain w;
    auto* control = w.pnlLeft->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
}

void TestMainWindow::languageChangeStoresAndAppliesTexts_data()
{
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
    w.cmbLanguagesChange(index);
    const QStringList shown{w.lblPeriod->text(),     w.lblAnalytics->text(), w.lblLanguage->text(),
                            w.btnDraws->text(),      w.btnFrequency->text(), w.btnGaps->text(),
                            w.btnNumberRythm->text()};
    QCOMPARE(shown, captions);
    QCOMPARE(DM->CurrentLanguage()->IsoCode(), code);
    TQuery q(FDb->OpenAnotherConnection());
    QCOMPARE(FetchCurrentLanguage(q)->IsoCode(), code);
    QCOMPARE(w.windowTitle(), QStringLiteral("Drawscope"));
}

void TestMainWindow::languageStaysAfterRestart()
{
    {
        TfmMain w;
        w.cmbLanguages->setCurrentIndex(1);
        w.cmbLanguagesChange(1);
    }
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
    const int created = TRecordingView::Created;
    w.dtpPeriodFrom->setDate(from);
    w.dtpPeriodTo->setDate(to);
    emit w.dtpPeriodTo->CloseUp();
    QCOMPARE(DM->PeriodFrom(), accepted ? from : QDate(2026, 12, 1));
    QCOMPARE(DM->PeriodTo(), accepted ? to : QDate(2026, 12, 31));
    QCOMPARE(TRecordingView::Created, created + (accepted ? 1 : 0)); // the view is rebuilt
    QCOMPARE(w.dtpPeriodFrom->date(), from); // the pickers keep what the user chose
    QVERIFY(FMessages.isEmpty());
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
    QCOMPARE(TRecordingView::Created, 1);
    w.cmbLotteries->setCurrentIndex(3);
    QCOMPARE(w.lblLotteryName->text(), QStringLiteral("Lotto 6aus49 (DE)"));
    QCOMPARE(TRecordingView::SetDataCalls, 1); // a lottery change does not rebuild the view

    QTest::mouseClick(w.btnFrequency, Qt::LeftButton);
    QCOMPARE(TRecordingView::Created, 2);
    QCOMPARE(TRecordingView::Destroyed, 1);
    QCOMPARE(TRecordingView::OthersAlive, 0);
    QCOMPARE(TRecordingView::Received->LotteryName(), QStringLiteral("Lotto 6aus49"));
    QCOMPARE(w.CurrentFrame()->parentWidget(), w.pnlMain);
    QCOMPARE(w.CurrentFrame()->geometry(), w.pnlMain->rect());

    QTest::mouseClick(w.btnFrequency, Qt::LeftButton); // the same view again: a fresh one
    QCOMPARE(TRecordingView::Created, 3);
    QCOMPARE(TRecordingView::Destroyed, 2);

    QTest::mouseClick(w.btnGaps, Qt::LeftButton); // a view without SetData
    QVERIFY(qobject_cast<TPlainView*>(w.CurrentFrame()));
    QCOMPARE(TRecordingView::Destroyed, 3);
    QCOMPARE(TRecordingView::SetDataCalls, 3);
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
    QCOMPARE(TRecordingView::Created, 2);
}

int main(int argc, char* argv[])
{
    TErrorReportingApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window.moc"
