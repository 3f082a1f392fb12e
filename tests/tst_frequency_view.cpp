// The frequency view offscreen, on a real database.
#include "TestDatabase.h"
#include "dmMain.h"
#include "fWait.h"
#include "frFrequency.h"
#include "uErrorReportingApplication.h"
#include "uMessages.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThreadPool>

namespace {

const TLottery kEurojackpot(2, 2, "Eurojackpot", 5, 1, 50, 2, 1, 12, "EU");

bool WaitForLoad(TfrmFrequency& AView)
{
    return QTest::qWaitFor([&] { return !AView.IsLoading(); }, 5000);
}

QList<int> Widths(const TfrmFrequency& AView)
{
    QList<int> widths;
    for (int c = 0; c < AView.grdData->model()->columnCount(); ++c)
        widths.append(AView.grdData->columnWidth(c));
    return widths;
}

} // namespace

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
    TMessages::SetHandler([this](const QString& m) { FMessages.append(m); });
}

void TestFrequencyView::cleanup()
{
    delete DM;
    DM = nullptr;
    FDb.reset();
    TMessages::SetHandler({});
}

void TestFrequencyView::modesAndTheirColumns()
{
    TfrmFrequency view(nullptr);
    QAbstractItemModelTester tester(view.Model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    view.SetData(kEurojackpot);
    QVERIFY(WaitForLoad(view));
    QCOMPARE(view.FrequencyMode(), TFrequencyMode::frSingle);
    QCOMPARE(Widths(view), (QList<int>{35, 100}));
    QCOMPARE(view.Model()->rowCount(), 50);

    QTest::mouseClick(view.btnTriplets, Qt::LeftButton);
    QCOMPARE(view.Model()->rowCount(), 0); // only the header until the rows arrive
    QVERIFY(WaitForLoad(view));
    QCOMPARE(Widths(view), (QList<int>{35, 35, 35, 100}));
    QCOMPARE(view.Model()->rowCount(), 10 + 10 - 1);

    QTest::mouseClick(view.btnSingles, Qt::LeftButton);
    QVERIFY(WaitForLoad(view));
    QCOMPARE(Widths(view), (QList<int>{35, 100}));

    QTest::mouseClick(view.btnTriplets, Qt::LeftButton);
    QVERIFY(WaitForLoad(view));
    QCOMPARE(Widths(view), (QList<int>{35, 35, 35, 100}));

    QTest::mouseClick(view.btnPairs, Qt::LeftButton);
    QVERIFY(WaitForLoad(view));
    QCOMPARE(Widths(view), (QList<int>{35, 35, 100}));
    QCOMPARE(view.FrequencyMode(), TFrequencyMode::frPairs);
}

void TestFrequencyView::rowsInTheOrderReceived()
{
    TfrmFrequency view(nullptr);
    view.SetData(kEurojackpot);
    QTest::mouseClick(view.btnPairs, Qt::LeftButton);
    QVERIFY(WaitForLoad(view));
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
    QCOMPARE(view.Model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Frequency"));
    QCOMPARE(view.Model()->headerData(0, Qt::Horizontal).toString(), QString());
    DM->SetCurrentLanguage(TLanguage(2, "de", "Deutsch", false, true));
    view.ApplyLanguage();
    QCOMPARE(view.Model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Häufigkeit"));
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
    const QImage image = view.grdData->viewport()->grab().toImage();
    const QRect cell = view.grdData->visualRect(view.grdData->model()->index(0, 0));
    int red = 0;
    int black = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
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
    QVERIFY(wait->lblInfo->fontMetrics().horizontalAdvance(text) <=
            wait->lblInfo->contentsRect().width());
    QVERIFY(WaitForLoad(view));
}

void TestFrequencyView::viewDestroyedWhileItsLoadIsPendingIsNotTouched()
{
    QWidget owner;
    auto* view = new TfrmFrequency(&owner);
    view->SetData(kEurojackpot);
    delete view;
    QVERIFY(owner.isEnabled()); // given back by the view that went
    // Let the pool post its step and the event loop deliver what it would.
    QThreadPool::globalInstance()->waitForDone();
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
    QCOMPARE(view.findChildren<TfmWait*>().size(), 1);
    QVERIFY(WaitForLoad(view));
    QCOMPARE(view.FrequencyMode(), TFrequencyMode::frBonus);
    QCOMPARE(view.Model()->columnCount(), 2);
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
    QCOMPARE(FMessages,
             QStringList{"The statistics need the first and the last day of the period."});
    QVERIFY(owner.isEnabled());
    QCOMPARE(view->Model()->rowCount(), 0);
}

void TestFrequencyView::withoutLottery()
{
    TfrmFrequency view(nullptr);
    view.SetData(std::nullopt);
    QVERIFY(WaitForLoad(view));
    QCOMPARE(view.Model()->rowCount(), 0);
    QCOMPARE(view.Model()->columnCount(), 2);
    QVERIFY(FMessages.isEmpty());
}

int main(int argc, char* argv[])
{
    TErrorReportingApplication app(argc, argv);
    TestFrequencyView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frequency_view.moc"
