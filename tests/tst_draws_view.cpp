// The draws view offscreen, on a real database.
#include "CaptionCheck.h"
#include "TestDatabase.h"
#include "dmMain.h"
#include "fDrawEdit.h"
#include "frDraws.h"
#include "uDateUtils.h"
#include "uDrawRepo.h"
#include "uErrors.h"
#include "uMessages.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// The lottery the view is shown for. Its draws are added under lottery id 1, and for it the grid
// has a date column, six main number columns and one extra number column.
const TLottery kLotto(1, 1, "Lotto 6aus49", 6, 1, 49, 1, 0, 9, "DE");

// Answers the next modal draw editor: fills its boxes and presses OK, or Cancel.
void AnswerEditor(const QStringList& AMain, const QStringList& AExtra, QDate ADate, bool AOk)
{
    // The timer is queued before the button click. The click opens the editor modally, and the
    // editor's own event loop runs this lambda, which then finds the dialog as the active modal
    // widget. Only as many boxes as strings given are filled, and an invalid ADate keeps the date
    // the editor opened with.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<TfmDrawEdit*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        for (int i = 0; i < AMain.size(); ++i)
            dialog->MainEdits[i]->setText(AMain[i]);
        for (int i = 0; i < AExtra.size(); ++i)
            dialog->ExtraEdits[i]->setText(AExtra[i]);
        if (ADate.isValid())
            dialog->dtpDate->setDate(ADate);
        if (AOk)
            dialog->btnOKClick();
        else
            dialog->btnCancelClick();
    });
}

} // namespace

// init gives each test a fresh database and a data module limited to March 2025, and cleanup
// removes both. FMessages gathers every message passed to the TMessages handler, so tests can
// require that none was shown.
class TestDrawsView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void columnsAndWidths();
    void noDrawsShowsOneEmptyRow();
    void rowsNewestFirstHigherIdFirstOnOneDate();
    void editButtonFollowsTheSelection();
    void addReloadsAfterOkNotAfterCancel();
    void editStoresTheCorrection();
    void theSavedDrawIsSelectedAfterOk();
    void unreadableNumbersPaintWithoutFailing();
    void captionsFollowTheLanguage();
    void captionsFitEveryLanguage_data();
    void captionsFitEveryLanguage();
    void unreadableDrawTooltip_data();
    void unreadableDrawTooltip();
    void aRangeOfRowsCanBeSelected();
    void withoutLottery();
    void modelPassesTheTester();
    void pagesAndRowsAgreeWithTheWholeList_data();
    void pagesAndRowsAgreeWithTheWholeList();
    void aLongHistoryIsReadAPageAtATime();
    void aPageThatCannotBeReadLeavesItsRowsEmpty();

private:
    std::unique_ptr<TTestDatabase> FDb;
    QStringList FMessages;
};

void TestDrawsView::init()
{
    FDb = std::make_unique<TTestDatabase>();
    // DM is the global data module the view reads from; here it is opened on the folder of this
    // test's database.
    DM = new TDM(FDb->Folder(), {});
    // Only draws dated 1 to 31 March 2025, both days included, are listed by the view.
    DM->SetPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    FMessages.clear();
    TMessages::SetHandler([this](const QString& m) { FMessages.append(m); });
}

void TestDrawsView::cleanup()
{
    // The data module is deleted before the test database it was opened on is removed.
    delete DM;
    DM = nullptr;
    FDb.reset();
    // The handler captures this; clearing it stops messages shown after the test from going to
    // FMessages.
    TMessages::SetHandler({});
}

void TestDrawsView::columnsAndWidths()
{
    DM->AddDraw(1, QDate(2025, 3, 5), "1,2,3,4,5,6", "7");
    TfrmDraws view(nullptr);
    view.SetData(kLotto);
    // Eight columns: the date, then the six main numbers, then the one extra number. That is why
    // column 6 holds the sixth main number "6" and column 7 has the kind "extra".
    QCOMPARE(view.grdData->model()->columnCount(), 8);
    QCOMPARE(view.grdData->columnWidth(0), 85);
    for (int c = 1; c < 8; ++c)
        QCOMPARE(view.grdData->columnWidth(c), 35);
    QCOMPARE(view.grdData->rowHeight(0), 35);
    // Dates appear as day.month.year, both in the period label and in the date column.
    QCOMPARE(view.lblPeriodValue->text(), QStringLiteral("01.03.2025 - 31.03.2025"));
    QCOMPARE(view.lblDrawsCount->text(), QStringLiteral("1"));
    const QAbstractItemModel* m = view.grdData->model();
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("05.03.2025"));
    QCOMPARE(m->index(0, 6).data().toString(), QStringLiteral("6"));
    QCOMPARE(m->index(0, 6).data(TDrawsModel::KindRole).toString(), QStringLiteral("main"));
    QCOMPARE(m->index(0, 7).data(TDrawsModel::KindRole).toString(), QStringLiteral("extra"));
}

void TestDrawsView::noDrawsShowsOneEmptyRow()
{
    // With no draws the model still reports one row, whose cells hold no data. Selecting one of
    // them must not enable Edit, because there is no draw to edit.
    TfrmDraws view(nullptr);
    view.SetData(kLotto);
    QCOMPARE(view.grdData->model()->rowCount(), 1);
    QCOMPARE(view.lblDrawsCount->text(), QStringLiteral("0"));
    QVERIFY(!view.grdData->model()->index(0, 0).data().isValid());
    view.grdData->setCurrentIndex(view.grdData->model()->index(0, 2));
    QVERIFY(!view.btnEdit->isEnabled());
}

void TestDrawsView::rowsNewestFirstHigherIdFirstOnOneDate()
{
    // Expected order, by the first main number in column 1: 31 March, then on 12 March the
    // later-added draw (13) before the earlier one (7), then 1 March. The April draw and the other
    // lottery's draw are left out.
    DM->AddDraw(1, QDate(2025, 3, 1), "1,2,3,4,5,6", "0"); // exactly on the first day
    DM->AddDraw(1, QDate(2025, 3, 12), "7,8,9,10,11,12", "1");
    DM->AddDraw(1, QDate(2025, 3, 12), "13,14,15,16,17,18", "2");
    DM->AddDraw(1, QDate(2025, 3, 31), "19,20,21,22,23,24", "3"); // exactly on the last day
    DM->AddDraw(1, QDate(2025, 4, 1), "25,26,27,28,29,30", "4");  // after the period
    DM->AddDraw(2, QDate(2025, 3, 12), "1,2,3,4,5", "1,2");       // another lottery
    TfrmDraws view(nullptr);
    view.SetData(kLotto);
    QStringList firstNumbers;
    for (int row = 0; row < view.grdData->model()->rowCount(); ++row)
        firstNumbers.append(view.grdData->model()->index(row, 1).data().toString());
    QCOMPARE(firstNumbers, (QStringList{"19", "13", "7", "1"}));
    QCOMPARE(view.lblDrawsCount->text(), QStringLiteral("4"));
}

void TestDrawsView::editButtonFollowsTheSelection()
{
    DM->AddDraw(1, QDate(2025, 3, 5), "1,2,3,4,5,6", "7");
    TfrmDraws view(nullptr);
    view.SetData(kLotto);
    QVERIFY(!view.btnEdit->isEnabled());
    // Edit is enabled only while the grid has a current index on a draw row.
    view.grdData->setCurrentIndex(view.grdData->model()->index(0, 3));
    QVERIFY(view.btnEdit->isEnabled());
    view.grdData->setCurrentIndex(QModelIndex());
    QVERIFY(!view.btnEdit->isEnabled());
}

// Cancel stores nothing and leaves the list as it was; OK stores the draw and reloads the list.
void TestDrawsView::addReloadsAfterOkNotAfterCancel()
{
    TfrmDraws view(nullptr);
    view.SetData(kLotto);
    view.show();
    AnswerEditor({"1", "2", "3", "4", "5", "6"}, {"9"}, QDate(2025, 3, 9), false);
    QTest::mouseClick(view.btnAdd, Qt::LeftButton);
    QCOMPARE(view.lblDrawsCount->text(), QStringLiteral("0"));
    QVERIFY(DM->GetDraws(1).isEmpty());

    AnswerEditor({"1", "2", "3", "4", "5", "6"}, {"9"}, QDate(2025, 3, 9), true);
    QTest::mouseClick(view.btnAdd, Qt::LeftButton);
    QCOMPARE(view.lblDrawsCount->text(), QStringLiteral("1"));
    QCOMPARE(view.grdData->model()->index(0, 0).data().toString(), QStringLiteral("09.03.2025"));
    QCOMPARE(view.grdData->model()->index(0, 7).data().toString(), QStringLiteral("9"));

    // A draw dated outside the period is stored but not listed.
    AnswerEditor({"1", "2", "3", "4", "5", "6"}, {"9"}, QDate(2025, 5, 9), true);
    QTest::mouseClick(view.btnAdd, Qt::LeftButton);
    QCOMPARE(view.lblDrawsCount->text(), QStringLiteral("1"));
    // None of the three adds showed a message to the user.
    QCOMPARE(FMessages, QStringList());
}

void TestDrawsView::editStoresTheCorrection()
{
    DM->AddDraw(1, QDate(2025, 3, 5), "1,2,3,4,5,6", "7");
    TfrmDraws view(nullptr);
    view.SetData(kLotto);
    view.show();
    view.grdData->setCurrentIndex(view.grdData->model()->index(0, 0));
    // An invalid date keeps the editor's date, so only the numbers change.
    AnswerEditor({"10", "20", "30", "40", "41", "42"}, {"3"}, QDate(), true);
    QTest::mouseClick(view.btnEdit, Qt::LeftButton);
    QCOMPARE(view.grdData->model()->index(0, 1).data().toString(), QStringLiteral("10"));
    QCOMPARE(DM->GetDraws(1).at(0).MainNumbers(), QStringLiteral("10,20,30,40,41,42"));
}

void TestDrawsView::theSavedDrawIsSelectedAfterOk()
{
    DM->AddDraw(1, QDate(2025, 3, 5), "1,2,3,4,5,6", "7");
    DM->AddDraw(1, QDate(2025, 3, 10), "1,2,3,4,5,6", "7");
    DM->AddDraw(1, QDate(2025, 3, 20), "1,2,3,4,5,6", "7");
    TfrmDraws view(nullptr);
    view.SetData(kLotto);
    view.show();
    auto selectedRows = [&] {
        QList<int> rows;
        for (const QModelIndex& i : view.grdData->selectionModel()->selectedRows())
            rows.append(i.row());
        return rows;
    };

    // Added between the others: the second row of the reloaded list.
    AnswerEditor({"11", "12", "13", "14", "15", "16"}, {"1"}, QDate(2025, 3, 15), true);
    // The list is newest first, 20, 15, 10 and 5 March. The draw of 15 March therefore lands in
    // row 1 and is selected as a whole row.
    QTest::mouseClick(view.btnAdd, Qt::LeftButton);
    QCOMPARE(view.grdData->currentIndex().row(), 1);
    QCOMPARE(selectedRows(), QList<int>{1});
    QCOMPARE(view.grdData->model()->index(1, 1).data().toString(), QStringLiteral("11"));
    QVERIFY(view.btnEdit->isEnabled());

    // The oldest draw moved to the newest date by an edit: selected where it now stands.
    view.grdData->setCurrentIndex(view.grdData->model()->index(3, 2));
    AnswerEditor({"21", "22", "23", "24", "25", "26"}, {"2"}, QDate(2025, 3, 25), true);
    QTest::mouseClick(view.btnEdit, Qt::LeftButton);
    QCOMPARE(view.grdData->currentIndex().row(), 0);
    QCOMPARE(selectedRows(), QList<int>{0});
    QCOMPARE(view.grdData->model()->index(0, 1).data().toString(), QStringLiteral("21"));
    QVERIFY(view.btnEdit->isEnabled());

    // A draw stored outside the period is not in the list: nothing is selected.
    AnswerEditor({"1", "2", "3", "4", "5", "6"}, {"9"}, QDate(2025, 5, 9), true);
    QTest::mouseClick(view.btnAdd, Qt::LeftButton);
    // With no row to select, the selection is empty and Edit is disabled again.
    QVERIFY(selectedRows().isEmpty());
    QVERIFY(!view.btnEdit->isEnabled());
    QCOMPARE(FMessages, QStringList());
}

void TestDrawsView::unreadableNumbersPaintWithoutFailing()
{
    // Written straight into the table, around add_draw's checks, so the stored texts cannot be
    // parsed: an empty second item, and a number beyond the 32-bit range.
    FDb->Exec("INSERT INTO draws (lottery_id, draw_date, main_numbers, extra_numbers) "
              "VALUES (1, DATE '2025-03-05', '1,,3', '99999999999')");
    TfrmDraws view(nullptr);
    view.resize(700, 400);
    view.SetData(kLotto);
    const QAbstractItemModel* m = view.grdData->model();
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("05.03.2025"));
    // A number cell of an unreadable draw shows "?" and has no kind. The date cell still shows its
    // date and carries a tooltip.
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("?"));
    QVERIFY(!m->index(0, 1).data(TDrawsModel::KindRole).isValid());
    QVERIFY(!m->index(0, 0).data(Qt::ToolTipRole).toString().isEmpty());
    for (int i = 0; i < 3; ++i) // every repaint
        QVERIFY(!view.grab().isNull());
}

void TestDrawsView::captionsFollowTheLanguage()
{
    TfrmDraws view(nullptr);
    view.SetData(kLotto);
    // Captions change only when ApplyLanguage is called after the language is switched. The period
    // value keeps its date format in every language.
    QCOMPARE(view.lblTitle->text(), QStringLiteral("Draw results"));
    DM->SetCurrentLanguage(TLanguage(2, "de", "Deutsch", false, true));
    view.ApplyLanguage();
    QCOMPARE(view.lblTitle->text(), QStringLiteral("Ziehungsergebnisse"));
    QCOMPARE(view.lblPeriod->text(), QStringLiteral("Zeitraum"));
    QCOMPARE(view.btnAdd->text(), QStringLiteral("Hinzufügen"));
    QCOMPARE(view.btnEdit->text(), QStringLiteral("Bearbeiten"));
    QCOMPARE(view.lblDrawsCountTitle->text(), QStringLiteral("Anzahl der Ziehungen"));
    QCOMPARE(view.lblPeriodValue->text(), QStringLiteral("01.03.2025 - 31.03.2025"));
}

void TestDrawsView::captionsFitEveryLanguage_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("code");
    QTest::newRow("en") << 1 << "en";
    QTest::newRow("de") << 2 << "de";
    QTest::newRow("ru") << 3 << "ru";
}

void TestDrawsView::captionsFitEveryLanguage()
{
    QFETCH(int, languageId);
    QFETCH(QString, code);
    DM->AddDraw(1, QDate(2025, 3, 5), "1,2,3,4,5,6", "7");
    TfrmDraws view(nullptr);
    // The view is shown at a fixed size, so the layout gives the captions real widths before
    // CutCaptions looks for any that do not fit.
    view.resize(781, 561);
    view.show();
    view.SetData(kLotto);
    // The Edit button's size in the first language shown is the reference that both buttons must
    // keep after the switch.
    const QSize buttonSize = view.btnEdit->size();
    DM->SetCurrentLanguage(TLanguage(languageId, code, code, false, true));
    view.ApplyLanguage();
    // Posted layout requests are handled at once, so the widgets have their new sizes before they
    // are measured.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QStringList cut = CutCaptions(&view);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    // At least as designed, one size for both, the same in every language.
    QCOMPARE(view.btnEdit->size(), buttonSize);
    QCOMPARE(view.btnAdd->size(), buttonSize);
    QVERIFY(buttonSize.width() >= 100);
    QCOMPARE(buttonSize.height(), 35);
}

void TestDrawsView::unreadableDrawTooltip_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("en") << 1 << "en"
                        << "The stored numbers of this draw are not a list of numbers.";
    QTest::newRow("de") << 2 << "de"
                        << "Die gespeicherten Zahlen dieser Ziehung sind keine gültige "
                           "Zahlenliste.";
    QTest::newRow("ru") << 3 << "ru"
                        << "Сохранённые номера этого розыгрыша не являются списком чисел.";
}

void TestDrawsView::unreadableDrawTooltip()
{
    QFETCH(int, languageId);
    QFETCH(QString, code);
    QFETCH(QString, text);
    // The unreadable draw is dated 5 March and the readable one 6 March, so newest first it is row
    // 1. Its tooltip follows the language chosen for the view.
    FDb->Exec("INSERT INTO draws (lottery_id, draw_date, main_numbers, extra_numbers) "
              "VALUES (1, DATE '2025-03-05', '1,,3', '7')");
    DM->AddDraw(1, QDate(2025, 3, 6), "1,2,3,4,5,6", "7");
    TfrmDraws view(nullptr);
    view.SetData(kLotto);
    DM->SetCurrentLanguage(TLanguage(languageId, code, code, false, true));
    view.ApplyLanguage();
    const QAbstractItemModel* m = view.grdData->model();
    QCOMPARE(m->index(1, 0).data(Qt::ToolTipRole).toString(), text);
    // A readable draw has no note.
    QVERIFY(!m->index(0, 0).data(Qt::ToolTipRole).isValid());
}

void TestDrawsView::aRangeOfRowsCanBeSelected()
{
    for (int day = 5; day <= 8; ++day)
        DM->AddDraw(1, QDate(2025, 3, day), "1,2,3,4,5,6", "7");
    TfrmDraws view(nullptr);
    view.resize(781, 561);
    view.show();
    view.SetData(kLotto);
    const auto cellCentre = [&view](int ARow) {
        return view.grdData->visualRect(view.grdData->model()->index(ARow, 2)).center();
    };
    // A plain click on row 0, then a shift-click on row 2 of the same column, must select the
    // three whole rows between them and make row 2 current.
    QTest::mouseClick(view.grdData->viewport(), Qt::LeftButton, {}, cellCentre(0));
    QTest::mouseClick(view.grdData->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(2));
    // Whole rows, 0 to 2; Edit takes the current one.
    QCOMPARE(view.grdData->selectionModel()->selectedRows().size(), 3);
    QVERIFY(!view.grdData->selectionModel()->isRowSelected(3, {}));
    QCOMPARE(view.grdData->currentIndex().row(), 2);
    QVERIFY(view.btnEdit->isEnabled());
}

void TestDrawsView::withoutLottery()
{
    // With no lottery the grid has one column, Add is disabled, and the view still paints.
    TfrmDraws view(nullptr);
    view.SetData(std::nullopt);
    QCOMPARE(view.lblDrawsCount->text(), QStringLiteral("0"));
    QCOMPARE(view.grdData->model()->columnCount(), 1);
    QVERIFY(!view.btnAdd->isEnabled());
    QVERIFY(!view.grab().isNull());
}

void TestDrawsView::modelPassesTheTester()
{
    DM->AddDraw(1, QDate(2025, 3, 5), "1,2,3,4,5,6", "7");
    TDrawsModel model;
    // The tester checks the model's consistency on every change and reports through QtTest. The
    // second SetDraws swaps in an empty list with other counts, so rows and columns change at
    // once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetDraws(DM->GetDraws(1), 6, 1);
    model.SetDraws({}, 5, 2);
}

void TestDrawsView::pagesAndRowsAgreeWithTheWholeList_data()
{
    // A row written straight into the table, around add_draw, has no position (seq 0); while
    // the lottery has such a row, the list is counted and read row by row and still holds it.
    QTest::addColumn<int>("byHand");
    QTest::newRow("every draw through add_draw") << 0;
    QTest::newRow("a row by hand after the rest") << 1;
    QTest::newRow("a row by hand, then draws added and moved around it") << 2;
    QTest::newRow("a row by hand, then corrected in the program") << 3;
}

void TestDrawsView::pagesAndRowsAgreeWithTheWholeList()
{
    QFETCH(int, byHand);
    TQuery query(FDb->ConnectionName());
    // Inserts a 12 March draw straight into the table and returns MAX(id) as its id. hand stays 0
    // unless that row is written before the moves, which happens for byHand 2 and 3.
    const auto writeByHand = [&query] {
        query.SetSQL(
            QStringLiteral("INSERT INTO draws (lottery_id, draw_date, main_numbers, extra_numbers) "
                           "VALUES (1, :draw_date, '1,3,5,7,9,11', '8')"));
        query.SetParam(QStringLiteral("draw_date"), QDate(2025, 3, 12));
        query.Execute();
        query.SetSQL(QStringLiteral("SELECT MAX(id) AS id FROM draws"));
        query.Open();
        return query.Rows().at(0).Int(QStringLiteral("id"));
    };
    // The ids returned for the draws that later leave and enter March are kept for the moves and
    // checks below.
    DM->AddDraw(1, QDate(2025, 3, 1), "1,2,3,4,5,6", "0");
    DM->AddDraw(1, QDate(2025, 3, 12), "7,8,9,10,11,12", "1");
    DM->AddDraw(1, QDate(2025, 3, 12), "13,14,15,16,17,18", "2");
    const int movedOut = DM->AddDraw(1, QDate(2025, 3, 20), "19,20,21,22,23,24", "3");
    DM->AddDraw(1, QDate(2025, 3, 31), "25,26,27,28,29,30", "4");
    const int movedIn = DM->AddDraw(1, QDate(2025, 4, 1), "31,32,33,34,35,36", "5");
    DM->AddDraw(2, QDate(2025, 3, 10), "1,2,3,4,5", "1,2"); // another lottery's
    const int hand = byHand >= 2 ? writeByHand() : 0;
    // The positions of every later draw move: an add before the latest, a draw moved out of
    // March to before it, and one moved into March from after it.
    DM->AddDraw(1, QDate(2025, 3, 5), "37,38,39,40,41,42", "6");
    DM->UpdateDraw(movedOut, QDate(2025, 2, 27), "19,20,21,22,23,24", "3");
    DM->UpdateDraw(movedIn, QDate(2025, 3, 15), "31,32,33,34,35,36", "5");
    DM->AddDraw(1, QDate(2025, 4, 2), "43,44,45,46,47,48", "7");
    if (byHand == 1)
        writeByHand();
    // Correcting the row by hand through UpdateDraw gives it a position, which the checks below
    // rely on.
    if (byHand == 3)
        DM->UpdateDraw(hand, QDate(2025, 3, 16), "1,3,5,7,9,11", "8");

    const struct
    {
        QDate From;
        QDate To;
    } periods[] = {
        {QDate(2025, 3, 1), QDate(2025, 3, 31)},  {QDate(2025, 3, 12), QDate(2025, 3, 12)},
        {QDate(2025, 3, 13), QDate(2025, 3, 30)}, {QDate(2025, 2, 1), QDate(2025, 4, 30)},
        {QDate(2025, 5, 1), QDate(2025, 5, 31)},  {QDate(2025, 3, 31), QDate(2025, 3, 1)},
    };
    // For each period, four reads must agree: the whole list, its count, a read two rows at a
    // time, and the row found for each id. The periods include a single day, a month with no
    // draws, one covering everything, and one whose start lies after its end.
    for (const auto& period : periods) {
        const QString where =
            period.From.toString(Qt::ISODate) + QLatin1Char(' ') + period.To.toString(Qt::ISODate);
        const QList<TDraw> all = FetchDraws(query, 1, period.From, period.To);
        QVERIFY2(CountDraws(query, 1, period.From, period.To) == all.size(), qPrintable(where));
        QList<TDraw> paged;
        // Pages run up to two rows past the end, so the last one starts beyond the list and must
        // add nothing. With 7 rows, pages start at 0, 2, 4, 6 and 8.
        for (int first = 0; first < all.size() + 2; first += 2)
            paged += FetchDrawsPage(query, 1, period.From, period.To, first, 2);
        QVERIFY2(paged.size() == all.size(), qPrintable(where));
        for (int row = 0; row < all.size(); ++row) {
            QVERIFY2(paged.at(row).ID() == all.at(row).ID(), qPrintable(where));
            QVERIFY2(FindDrawRow(query, 1, period.From, period.To, all.at(row).ID()) == row,
                     qPrintable(where));
        }
    }
    const QDate from(2025, 3, 1);
    const QDate to(2025, 3, 31);
    QCOMPARE(FindDrawRow(query, 1, from, to, movedOut), -1);
    const QList<TDraw> march = FetchDraws(query, 1, from, to);
    // March holds 1, 5, 12 (twice), 15 and 31 March. The draw moved to February is gone, the one
    // moved from 1 April is in, and 2 April is out. The row by hand adds a seventh.
    QCOMPARE(march.size(), byHand ? 7 : 6);
    // Newest first, 16 March comes only after 31 March, so the corrected row is row 1.
    if (byHand == 3) // placed by the correction, at its new day
        QCOMPARE(FindDrawRow(query, 1, from, to, hand), 1);
    // The positions of the placed draws are 1..N in the order of day and id; a row by hand
    // keeps 0 until it is corrected in the program.
    query.SetSQL(QStringLiteral(
        "SELECT COUNT(*) AS wrong FROM draws d WHERE d.lottery_id = 1 AND d.seq > 0 AND d.seq <> "
        "(SELECT COUNT(*) FROM draws e WHERE e.lottery_id = 1 AND e.seq > 0 AND (e.draw_date < "
        "d.draw_date OR (e.draw_date = d.draw_date AND e.id <= d.id)))"));
    // The query counts placed draws (seq above 0) whose seq differs from the number of placed
    // draws of lottery 1 dated before them, or on their day with an id up to their own. seq counts
    // oldest first, while FindDrawRow counts newest first.
    query.Open();
    QCOMPARE(query.Rows().at(0).Int(QStringLiteral("wrong")), 0);
    // Only the correction gives the row by hand a position. Written before the moves and never
    // corrected (byHand 2), it keeps seq 0. With byHand 1, hand is 0 and this check is skipped.
    if (hand != 0) {
        query.SetSQL(QStringLiteral("SELECT seq FROM draws WHERE id = :id"));
        query.SetParam(QStringLiteral("id"), hand);
        query.Open();
        QCOMPARE(query.Rows().at(0).Int(QStringLiteral("seq")) > 0, byHand == 3);
    }
    QCOMPARE(FindDrawRow(query, 2, from, to, march.at(0).ID()), -1); // another lottery's
    // Lottery 2 has its single March draw, dated 10 March.
    QCOMPARE(CountDraws(query, 2, from, to), 1);
}

void TestDrawsView::aLongHistoryIsReadAPageAtATime()
{
    // A history of a daily game over centuries, made up: only what is shown is ever read.
    const int count = 780000;
    // Each (first, count) the model asks for is recorded, so the test can check that the whole
    // history is never read.
    QList<std::pair<int, int>> reads;
    TDrawsModel model;
    model.SetSource(
        count,
        [&reads, count](int AFirst, int ACount) {
            // Rows are built on demand: row r has id r + 1 and is dated r days before 1 January
            // 4000, so the list is newest first. std::min stops the last page at count.
            reads.append({AFirst, ACount});
            QList<TDraw> page;
            for (int row = AFirst; row < std::min(AFirst + ACount, count); ++row)
                page.append(TDraw(row + 1, 1, QDate(4000, 1, 1).addDays(-row),
                                  QStringLiteral("1,2,3,4,5,6"), QStringLiteral("7")));
            return page;
        },
        6, 1);
    QTableView grid;
    grid.setModel(&model);
    grid.resize(400, 600);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(model.rowCount(), count);
    QVERIFY(!reads.isEmpty());
    // Showing the grid first reads exactly one page, starting at row 0.
    QCOMPARE(reads.first(), std::pair(0, int(TDrawsModel::PageSize)));
    // Scrolling to the bottom must read the pages at the end; the last row then has id count.
    grid.scrollToBottom();
    QApplication::processEvents();
    QCOMPARE(model.index(count - 1, 0).data().toString(),
             TDateUtils::FormatDate(QDate(4000, 1, 1).addDays(-(count - 1))));
    QCOMPARE(model.Draw(count - 1).ID(), count);
    // Jumping about keeps no more than the pages it may keep.
    for (int row = 0; row < count; row += count / 100)
        QCOMPARE(model.Draw(row).ID(), row + 1);
    // The jumps step by count / 100 = 7800 rows, 100 jumps in all. The model must drop older pages
    // so that no more than KeptPages stay held. All reads together stay under 200.
    QVERIFY(model.PagesHeld() <= TDrawsModel::KeptPages);
    QVERIFY(reads.size() < 200);
}

void TestDrawsView::aPageThatCannotBeReadLeavesItsRowsEmpty()
{
    TDrawsModel model;
    // The reader throws on every call; the model turns that into empty cells and a ReadFailed
    // signal carrying the error's message.
    QSignalSpy failed(&model, &TDrawsModel::ReadFailed);
    model.SetSource(
        500, [](int, int) -> QList<TDraw> { throw EDatabaseError(QStringLiteral("gone")); }, 6, 1);
    QVERIFY(!model.index(0, 0).data().isValid());
    QVERIFY(!model.index(300, 2).data().isValid());
    // A draw that cannot be read comes back with id 0, instead of the exception reaching the
    // caller.
    QCOMPARE(model.Draw(3).ID(), 0);
    QCOMPARE(failed.size(), 1); // said once, not on every cell
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("gone"));
}

// QTEST_MAIN creates a QApplication, which the widgets and their painting need.
QTEST_MAIN(TestDrawsView)
#include "tst_draws_view.moc"
