// The draw editor offscreen, storing through the data module into a real database.
#include "TestDatabase.h"
#include "dmMain.h"
#include "fDrawEdit.h"
#include "uMessages.h"
#include "uValidators.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const TLottery kEurojackpot(2, 2, "Eurojackpot", 5, 1, 50, 2, 1, 12, "EU");
const TLottery kGosloto645(7, 5, "Гослото 6 из 45", 6, 1, 45, 0, 0, 0, "RU");

void Fill(const QList<QLineEdit*>& AEdits, const QStringList& ATexts)
{
    for (int i = 0; i < AEdits.size() && i < ATexts.size(); ++i)
        AEdits[i]->setText(ATexts[i]);
}

} // namespace

class TestDrawEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void boxesPerGroupAtTheirPlaces();
    void lotteryWithoutExtraNumbers();
    void addStoresTheJoinedTexts();
    void refusesBoxesThatAreNotWholeNumbers_data();
    void refusesBoxesThatAreNotWholeNumbers();
    void wholeNumber_data();
    void wholeNumber();
    void cancelAndCloseStoreNothing();
    void editFillsBoxesAndDate();
    void editOfADrawWithFewerNumbers();
    void editOfADrawWhoseTextDoesNotParse();
    void databaseErrorKeepsTheDialogOpen();
    void captionsInTheCurrentLanguage();

private:
    QList<TDraw> Draws(const TLottery& ALottery);

    std::unique_ptr<TTestDatabase> FDb;
    QStringList FMessages;
};

void TestDrawEdit::init()
{
    FDb = std::make_unique<TTestDatabase>();
    DM = new TDM(FDb->Folder(), {});
    DM->SetPeriod(QDate(1900, 1, 1), QDate(2999, 12, 31));
    FMessages.clear();
    TMessages::SetHandler([this](const QString& m) { FMessages.append(m); });
}

void TestDrawEdit::cleanup()
{
    delete DM;
    DM = nullptr;
    FDb.reset();
    TMessages::SetHandler({});
}

QList<TDraw> TestDrawEdit::Draws(const TLottery& ALottery)
{
    return DM->GetDraws(ALottery.ID());
}

void TestDrawEdit::boxesPerGroupAtTheirPlaces()
{
    TfmDrawEdit dialog(nullptr, kEurojackpot, std::nullopt);
    QCOMPARE(dialog.MainEdits.size(), 5);
    QCOMPARE(dialog.ExtraEdits.size(), 2);
    for (int i = 0; i < 5; ++i) {
        QLineEdit* edit = dialog.MainEdits[i];
        QCOMPARE(edit->parentWidget(), dialog.gbxMainNumbers);
        QCOMPARE(edit->pos(), QPoint(45, 27 + 27 * i));
        QCOMPARE(edit->width(), 75);
        QVERIFY(edit->text().isEmpty());
    }
    QCOMPARE(dialog.ExtraEdits[1]->parentWidget(), dialog.gbxExtraNumbers);
    QCOMPARE(dialog.ExtraEdits[1]->pos(), QPoint(45, 54));
    QStringList labels;
    for (QLabel* label : dialog.gbxMainNumbers->findChildren<QLabel*>()) {
        labels.append(label->text());
        QCOMPARE(label->x(), 10);
    }
    QCOMPARE(labels, (QStringList{"N 1", "N 2", "N 3", "N 4", "N 5"}));
    QCOMPARE(dialog.gbxExtraNumbers->findChildren<QLabel*>().at(1)->pos(), QPoint(10, 57));
    QCOMPARE(dialog.dtpDate->date(), QDate::currentDate());
    QCOMPARE(dialog.dtpDate->displayFormat(), QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add draw data"));
    QCOMPARE(dialog.pnlTitle->text(), QStringLiteral("Add draw data"));
    QCOMPARE(dialog.size(), QSize(464, 431));
}

void TestDrawEdit::lotteryWithoutExtraNumbers()
{
    TfmDrawEdit dialog(nullptr, kGosloto645, std::nullopt);
    QVERIFY(dialog.ExtraEdits.isEmpty());
    Fill(dialog.MainEdits, {"1", "2", "3", "4", "5", "6"});
    dialog.dtpDate->setDate(QDate(2024, 6, 1));
    dialog.btnOKClick();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QList<TDraw> draws = Draws(kGosloto645);
    QCOMPARE(draws.size(), 1);
    QCOMPARE(draws[0].MainNumbers(), QStringLiteral("1,2,3,4,5,6"));
    QCOMPARE(draws[0].ExtraNumbers(), QString());
}

void TestDrawEdit::addStoresTheJoinedTexts()
{
    TfmDrawEdit dialog(nullptr, kEurojackpot, std::nullopt);
    Fill(dialog.MainEdits, {"5", "12", "23", "34", "+45"});
    Fill(dialog.ExtraEdits, {"3", " 9"});
    dialog.dtpDate->setDate(QDate(2025, 3, 7));
    dialog.btnOKClick();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(FMessages.isEmpty());
    const QList<TDraw> draws = Draws(kEurojackpot);
    QCOMPARE(draws.size(), 1);
    QCOMPARE(draws[0].DrawDate(), QDate(2025, 3, 7));
    QCOMPARE(draws[0].MainNumbers(), QStringLiteral("5,12,23,34,+45")); // as typed
    QCOMPARE(draws[0].ExtraNumbers(), QStringLiteral("3, 9"));
    QCOMPARE(draws[0].MainNumbersArr(), (QList<int>{5, 12, 23, 34, 45}));
    QCOMPARE(draws[0].ExtraNumbersArr(), (QList<int>{3, 9}));
}

void TestDrawEdit::refusesBoxesThatAreNotWholeNumbers_data()
{
    QTest::addColumn<QStringList>("main");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("badBox"); // index over main, then extra boxes
    QTest::newRow("an empty box") << QStringList{"1", "2", "", "4", "5"} << QStringList{"1", "2"}
                                  << 2;
    QTest::newRow("12a") << QStringList{"1", "2", "3", "12a", "5"} << QStringList{"1", "2"} << 3;
    QTest::newRow("a trailing blank")
        << QStringList{"7 ", "2", "3", "4", "5"} << QStringList{"1", "2"} << 0;
    QTest::newRow("beyond the 32-bit range")
        << QStringList{"1", "2", "3", "4", "2147483648"} << QStringList{"1", "2"} << 4;
    QTest::newRow("in the extra group")
        << QStringList{"1", "2", "3", "4", "5"} << QStringList{"1", "x"} << 6;
    QTest::newRow("the first of two bad boxes")
        << QStringList{"1", "a", "3", "b", "5"} << QStringList{"", "2"} << 1;
    QTest::newRow("hostile text") << QStringList{"1'; DROP TABLE draws; --", "2", "3", "4", "5"}
                                  << QStringList{"1", "2"} << 0;
}

void TestDrawEdit::refusesBoxesThatAreNotWholeNumbers()
{
    QFETCH(QStringList, main);
    QFETCH(QStringList, extra);
    QFETCH(int, badBox);
    TfmDrawEdit dialog(nullptr, kEurojackpot, std::nullopt);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    Fill(dialog.MainEdits, main);
    Fill(dialog.ExtraEdits, extra);
    dialog.btnOKClick();
    QCOMPARE(FMessages, QStringList{"Values are not valid!"});
    const QList<QLineEdit*> boxes = dialog.MainEdits + dialog.ExtraEdits;
    QVERIFY(boxes.at(badBox)->hasFocus());
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    QVERIFY(Draws(kEurojackpot).isEmpty());
    QCOMPARE(boxes.at(badBox)->text(), (main + extra).at(badBox)); // what was typed stays
}

void TestDrawEdit::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    QTest::newRow("digits") << "42" << true;
    QTest::newRow("leading blanks") << "  42" << true;
    QTest::newRow("a plus sign") << "+42" << true;
    QTest::newRow("a minus sign") << "-42" << true;
    QTest::newRow("the largest") << "2147483647" << true;
    QTest::newRow("the smallest") << "-2147483648" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks only") << "   " << false;
    QTest::newRow("a sign alone") << "-" << false;
    QTest::newRow("a trailing blank") << "7 " << false;
    QTest::newRow("a tab before") << "\t7" << false;
    QTest::newRow("beyond the largest") << "2147483648" << false;
    QTest::newRow("beyond the smallest") << "-2147483649" << false;
    QTest::newRow("hexadecimal") << "0x10" << false;
    QTest::newRow("a comma") << "1,2" << false;
}

void TestDrawEdit::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QCOMPARE(TValidators::IsWholeNumber(text), whole);
}

void TestDrawEdit::cancelAndCloseStoreNothing()
{
    {
        TfmDrawEdit dialog(nullptr, kEurojackpot, std::nullopt);
        Fill(dialog.MainEdits, {"1", "2", "3", "4", "5"});
        Fill(dialog.ExtraEdits, {"1", "2"});
        dialog.show();
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    {
        TfmDrawEdit dialog(nullptr, kEurojackpot, std::nullopt);
        Fill(dialog.MainEdits, {"1", "2", "3", "4", "5"});
        Fill(dialog.ExtraEdits, {"1", "2"});
        dialog.show();
        dialog.close(); // the close box
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QVERIFY(Draws(kEurojackpot).isEmpty());
}

void TestDrawEdit::editFillsBoxesAndDate()
{
    DM->AddDraw(kEurojackpot.ID(), QDate(2024, 2, 9), "4,8,15,16,23", "7,11");
    const TDraw draw = Draws(kEurojackpot).at(0);
    TfmDrawEdit dialog(nullptr, kEurojackpot, draw);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit draw data"));
    QCOMPARE(dialog.dtpDate->date(), QDate(2024, 2, 9));
    QCOMPARE(dialog.MainEdits[4]->text(), QStringLiteral("23"));
    QCOMPARE(dialog.ExtraEdits[1]->text(), QStringLiteral("11"));
    QVERIFY(dialog.LoadProblem().isEmpty());
    QVERIFY(dialog.lblProblem->isHidden());
    dialog.MainEdits[0]->setText("40");
    dialog.btnOKClick();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QList<TDraw> draws = Draws(kEurojackpot);
    QCOMPARE(draws.size(), 1);
    QCOMPARE(draws[0].ID(), draw.ID());
    QCOMPARE(draws[0].MainNumbers(), QStringLiteral("40,8,15,16,23"));
}

void TestDrawEdit::editOfADrawWithFewerNumbers()
{
    DM->AddDraw(kEurojackpot.ID(), QDate(2024, 2, 9), "4,8", "");
    TfmDrawEdit dialog(nullptr, kEurojackpot, Draws(kEurojackpot).at(0));
    QCOMPARE(dialog.MainEdits[1]->text(), QStringLiteral("8"));
    QVERIFY(dialog.MainEdits[2]->text().isEmpty());
    QVERIFY(dialog.ExtraEdits[0]->text().isEmpty());
    Fill(dialog.MainEdits.mid(2), {"15", "16", "23"});
    Fill(dialog.ExtraEdits, {"1", "2"});
    dialog.btnOKClick();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Draws(kEurojackpot).at(0).MainNumbers(), QStringLiteral("4,8,15,16,23"));
}

void TestDrawEdit::editOfADrawWhoseTextDoesNotParse()
{
    // Written around the procedures, as an older or damaged file might hold it.
    FDb->Exec("INSERT INTO draws (lottery_id, draw_date, main_numbers, extra_numbers) "
              "VALUES (2, DATE '2024-02-09', '4,x,15', '7')");
    const TDraw draw = Draws(kEurojackpot).at(0);
    TfmDrawEdit dialog(nullptr, kEurojackpot, draw);
    QVERIFY(dialog.LoadProblem().contains("main numbers"));
    QVERIFY(!dialog.lblProblem->isHidden());
    QVERIFY(dialog.MainEdits[0]->text().isEmpty());
    QCOMPARE(dialog.ExtraEdits[0]->text(), QStringLiteral("7")); // the readable group is filled
}

void TestDrawEdit::databaseErrorKeepsTheDialogOpen()
{
    const TLottery unknown(4711, 1, "Gone", 5, 1, 50, 2, 1, 12, "XX");
    TfmDrawEdit dialog(nullptr, unknown, std::nullopt);
    dialog.show();
    Fill(dialog.MainEdits, {"1", "2", "3", "4", "5"});
    Fill(dialog.ExtraEdits, {"1", "2"});
    dialog.btnOKClick();
    QCOMPARE(FMessages, QStringList{"Error: There is no lottery with the id 4711."});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(dialog.MainEdits[4]->text(), QStringLiteral("5"));
}

void TestDrawEdit::captionsInTheCurrentLanguage()
{
    DM->SetCurrentLanguage(TLanguage(3, "ru", "Русский", false, true));
    TfmDrawEdit dialog(nullptr, kEurojackpot, std::nullopt);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Добавление данных розыгрыша"));
    QCOMPARE(dialog.gbxMainNumbers->title(), QStringLiteral("Основные номера"));
    QCOMPARE(dialog.gbxExtraNumbers->title(), QStringLiteral("Дополнительные номера"));
    QCOMPARE(dialog.btnOK->text(), QString(QChar(0x041E)) + QChar(0x041A));
    QCOMPARE(dialog.btnCancel->text(), QStringLiteral("Отмена"));
}

QTEST_MAIN(TestDrawEdit)
#include "tst_draw_edit.moc"
