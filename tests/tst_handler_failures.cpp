// Failures inside event handlers: each is shown once where it happens and the window stays
// usable. The plain QApplication here reports nothing itself, so a failure that left its
// handler would end the test as an unhandled exception instead of a message.
#include "TestDatabase.h"
#include "dmMain.h"
#include "fMain.h"
#include "frDraws.h"
#include "frFrequency.h"
#include "frGaps.h"
#include "frRythm.h"
#include "uMessages.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

void ClickTitle(QTableView* AGrid, int AColumn)
{
    QHeaderView* titles = AGrid->horizontalHeader();
    // The centre of the column's title in the header viewport's coordinates, where the click has
    // to land to hit that section.
    const QPoint at(titles->sectionViewportPosition(AColumn) + titles->sectionSize(AColumn) / 2,
                    titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
}

void SetConnectionOpen(bool AOpen)
{
    // The false argument looks up the test connection without opening it, so the close and the
    // reopen act on that same connection.
    QSqlDatabase db = QSqlDatabase::database(DM->ConnectionName(), false);
    if (AOpen)
        QVERIFY(db.open());
    else
        db.close();
}

} // namespace

class TestHandlerFailures : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void failureIsShownOnceAndTheViewGoesOn_data();
    void failureIsShownOnceAndTheViewGoesOn();

private:
    std::unique_ptr<TTestDatabase> FDb;
    QStringList FMessages;
};

void TestHandlerFailures::init()
{
    FDb = std::make_unique<TTestDatabase>();
    // Any message passed to this TDM callback fails the test at once, so the failures counted
    // below have to arrive through TMessages.
    DM = new TDM(FDb->Folder(), [](const QString& m) { QFAIL(qPrintable(m)); });
    DM->SetPeriod(QDate(2024, 1, 1), QDate(2024, 1, 31));
    AddDraw(FDb->ConnectionName(), 1, QDate(2024, 1, 3), "1,2,3,4,5", "1,2");
    AddDraw(FDb->ConnectionName(), 1, QDate(2024, 1, 10), "1,2,6,7,8", "2,3");
    FMessages.clear();
    // Every message is collected, so each case can check that a failure was shown exactly once.
    TMessages::SetHandler([this](const QString& m) { FMessages.append(m); });
    // The view classes of the main window are set before any TfmMain exists; only the button case
    // builds one.
    TfmMain::DrawsViewClass = &TfrmDraws::staticMetaObject;
    TfmMain::FrequencyViewClass = &TfrmFrequency::staticMetaObject;
    TfmMain::GapsViewClass = &TfrmGaps::staticMetaObject;
    TfmMain::RythmViewClass = &TfrmRythm::staticMetaObject;
}

void TestHandlerFailures::cleanup()
{
    TMessages::SetHandler({});
    delete DM;
    DM = nullptr;
    FDb.reset();
}

void TestHandlerFailures::failureIsShownOnceAndTheViewGoesOn_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("gaps title click, database closed") << "gaps";
    QTest::newRow("rhythm title click, database closed") << "rythm";
    QTest::newRow("view button without a database") << "button";
    QTest::newRow("frequency load refused") << "frequency";
}

void TestHandlerFailures::failureIsShownOnceAndTheViewGoesOn()
{
    QFETCH(QString, trigger);
    TOptionalLottery lottery;
    // Lottery 1 is taken from the TDM's own list, and the test stops if the fixture lacks it.
    for (const TLottery& each : DM->GetLotteries())
        if (each.ID() == 1)
            lottery = each;
    QVERIFY(lottery);

    if (trigger == "gaps" || trigger == "rythm") {
        std::unique_ptr<QWidget> view;
        if (trigger == "gaps")
            view = std::make_unique<TfrmGaps>(nullptr);
        else
            view = std::make_unique<TfrmRythm>(nullptr);
        view->resize(781, 561);
        view->show();
        // SetData is called through the meta-object because the view is held as a plain QWidget.
        QMetaObject::invokeMethod(view.get(), "SetData", Q_ARG(TOptionalLottery, lottery));
        auto* grid = view->findChild<QTableView*>(QStringLiteral("DBGrid"));
        QVERIFY(grid->model()->rowCount() > 0);
        // With the connection closed, the sort started by the title click fails inside its
        // handler. The result is one message and an emptied grid, with no exception leaving the
        // handler.
        SetConnectionOpen(false);
        ClickTitle(grid, 1);
        QCOMPARE(FMessages.size(), 1);
        QVERIFY(!FMessages.first().isEmpty());
        QCOMPARE(grid->model()->rowCount(), 0);
        // The next click, with the database back, sorts again.
        SetConnectionOpen(true);
        // A second click after the reopen brings the rows back without another message, so the
        // view stays usable after a failure.
        ClickTitle(grid, 1);
        QCOMPARE(FMessages.size(), 1);
        QVERIFY(grid->model()->rowCount() > 0);
    } else if (trigger == "button") {
        // The TDM is rebuilt over an empty folder, which has no database; cleanup deletes this new
        // one.
        delete DM;
        QTemporaryDir empty;
        DM = new TDM(empty.path(), {});
        TfmMain window(nullptr, QDate(2024, 1, 15));
        window.show();
        // The button must report the missing database once, leave no current frame and keep the
        // window enabled.
        QTest::mouseClick(window.btnGaps, Qt::LeftButton);
        QCOMPARE(FMessages.size(), 1);
        QVERIFY2(FMessages.first().startsWith("The database is not open: "),
                 qPrintable(FMessages.first()));
        QVERIFY(!window.CurrentFrame());
        QVERIFY(window.isEnabled());
        QTest::mouseClick(window.btnDraws, Qt::LeftButton); // and again, once
        // The second button reports its own failure, so the count grows by exactly one.
        QCOMPARE(FMessages.size(), 2);
    } else {
        QWidget owner;
        owner.show();
        // The view is owned by owner, which deletes it when the branch ends.
        auto* view = new TfrmFrequency(&owner);
        DM->SetPeriod(QDate(), QDate()); // a period the database refuses
        view->SetData(lottery);
        QVERIFY(QTest::qWaitFor([&] { return !view->IsLoading(); }, 5000));
        // Exactly one message with this text, even though the load runs in the background.
        QCOMPARE(FMessages, QStringList{"The statistics need the first and the last day of the "
                                        "period."});
        QVERIFY(owner.isEnabled());
        // With a valid period back, the bonus button must load without a new message, and the 10
        // rows are the extra numbers.
        DM->SetPeriod(QDate(2024, 1, 1), QDate(2024, 1, 31));
        QTest::mouseClick(view->btnBonus, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !view->IsLoading(); }, 5000));
        QCOMPARE(FMessages.size(), 1);
        QCOMPARE(view->Model()->rowCount(), 10); // the extra numbers 1..10 of the fixture
    }
}

QTEST_MAIN(TestHandlerFailures)
#include "tst_handler_failures.moc"
