// The draw editor offscreen, storing through the data module into a real database.
#include "TestDatabase.h"
#include "dmMain.h"
#include "fDrawEdit.h"
#include "uDatePicker.h"
#include "uDrawCheck.h"
#include "uMessages.h"
#include "uValidators.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

// Copies of rows in the test database. The first argument is the lottery id: Draws and the dialog
// use it to reach the draws table, so it must match the seeded row. For example, 2 is the lottery
// that editOfADrawWhoseTextDoesNotParse inserts into by hand.
const TLottery kEurojackpot(2, 2, "Eurojackpot", 5, 1, 50, 2, 1, 12, "EU");
// This lottery has no extra numbers, so its dialog builds no extra boxes.
const TLottery kGosloto645(7, 5, "Гослото 6 из 45", 6, 1, 45, 0, 0, 0, "RU");
// Lotteries whose rules changed: the rows hold today's rules, the rule sets the older ones.
const TLottery kLotto6aus49(1, 1, "Lotto 6aus49", 6, 1, 49, 1, 0, 9, "DE");
// Id 5 is the lottery_id whose rule sets lotteryWithoutRuleSetsUsesItsRow deletes. Its row holds
// the ranges 1-69 and 1-26.
const TLottery kPowerball(5, 4, "Powerball", 5, 1, 69, 1, 1, 26, "US");

// Searches only the four constants above. A name that matches none of them gives a
// default-constructed TLottery. Data-driven tests name their lottery as a string column and look
// it up here.
TLottery LotteryNamed(const QString& AName)
{
    for (const TLottery& lottery : {kEurojackpot, kGosloto645, kLotto6aus49, kPowerball})
        if (lottery.LotteryName() == AName)
            return lottery;
    return {};
}

// Collects the box texts in box order, so they can be compared with a QStringList.
QStringList Texts(const QList<QLineEdit*>& AEdits)
{
    QStringList texts;
    for (const QLineEdit* edit : AEdits)
        texts.append(edit->text());
    return texts;
}

// Stops at the shorter list: surplus texts are dropped, and surplus boxes keep what they held.
// With MainEdits.mid(2) and three texts, it fills boxes N 3 to N 5 only.
void Fill(const QList<QLineEdit*>& AEdits, const QStringList& ATexts)
{
    for (int i = 0; i < AEdits.size() && i < ATexts.size(); ++i)
        AEdits[i]->setText(ATexts[i]);
}

} // namespace

// Each slot gets a fresh test database and data module from init, and cleanup takes them away
// again. Messages that the program would show are captured in FMessages, so a test can compare
// their texts.
class TestDrawEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void boxesPerGroupAtTheirPlaces();
    void lotteryWithoutExtraNumbers();
    void addStoresTheJoinedTexts();
    void storesThePlainForm_data();
    void storesThePlainForm();
    void refusesWhatCannotBeADraw_data();
    void refusesWhatCannotBeADraw();
    void refusalInTheCurrentLanguage_data();
    void refusalInTheCurrentLanguage();
    void focusStartsOnTheDateAndTabFollowsTheBoxes();
    void datesReachEveryDayADrawCanHave();
    void wholeNumber_data();
    void wholeNumber();
    void cancelAndCloseStoreNothing();
    void editFillsBoxesAndDate();
    void waitWindowWhileTheHistoryIsRewritten_data();
    void waitWindowWhileTheHistoryIsRewritten();
    void windowKeepsWorkingWhileTheHistoryIsRewritten_data();
    void windowKeepsWorkingWhileTheHistoryIsRewritten();
    void endAskedDuringAFailingWriteComesAfterIt();
    void editOfADrawWithFewerNumbers();
    void editOfADrawWhoseTextDoesNotParse();
    void databaseErrorKeepsTheDialogOpen();
    void captionsInTheCurrentLanguage();
    void problemLineInTheCurrentLanguage();
    void boxesFollowTheRulesOfTheDate_data();
    void boxesFollowTheRulesOfTheDate();
    void boxesFollowAChangeOfDate_data();
    void boxesFollowAChangeOfDate();
    void okChecksTheRulesOfTheDate_data();
    void okChecksTheRulesOfTheDate();
    void editOfAnOldDraw();
    void lotteryWithoutRuleSetsUsesItsRow();
    void rulesLineInTheCurrentLanguage();

private:
    QList<TDraw> Draws(const TLottery& ALottery);

    // Owns the test database for the current slot; it is reset only after the module has been
    // deleted.
    std::unique_ptr<TTestDatabase> FDb;
    // Every message passed to the TMessages handler during the current slot, in order.
    QStringList FMessages;
};

void TestDrawEdit::init()
{
    FDb = std::make_unique<TTestDatabase>();
    // The dialogs reach the database through the global DM, so it must exist before any dialog is
    // built.
    DM = new TDM(FDb->Folder(), {});
    // A wide period, so that Draws sees everything stored here. Draws from years outside 1900 to
    // 2999 need a wider one, as datesReachEveryDayADrawCanHave sets.
    DM->SetPeriod(QDate(1900, 1, 1), QDate(2999, 12, 31));
    FMessages.clear();
    // The handler captures this. cleanup clears it, so no handler outlives the slot.
    TMessages::SetHandler([this](const QString& m) { FMessages.append(m); });
}

void TestDrawEdit::cleanup()
{
    // The module is deleted before FDb is reset, because it was opened on FDb's folder.
    delete DM;
    DM = nullptr;
    FDb.reset();
    TMessages::SetHandler({});
}

QList<TDraw> TestDrawEdit::Draws(const TLottery& ALottery)
{
    // Reads the draws of a lottery by its id through the module. The list is newest first.
    return DM->GetDraws(ALottery.ID());
}

// Without a draw, the dialog adds a new one: its title says so, and the date starts at today.
void TestDrawEdit::boxesPerGroupAtTheirPlaces()
{
    TfmDrawEdit dialog(nullptr, kEurojackpot, std::nullopt);
    QCOMPARE(dialog.MainEdits.size(), 5);
    QCOMPARE(dialog.ExtraEdits.size(), 2);
    for (int i = 0; i < 5; ++i) {
        QLineEdit* edit = dialog.MainEdits[i];
        QCOMPARE(edit->parentWidget(), dialog.gbxMainNumbers);
        // Box i sits at y = 27 + 27 × i; for example, N 5 (i = 4) sits at y = 135.
        QCOMPARE(edit->pos(), QPoint(45, 27 + 27 * i));
        QCOMPARE(edit->width(), 75);
        QVERIFY(edit->text().isEmpty());
    }
    QCOMPARE(dialog.ExtraEdits[1]->parentWidget(), dialog.gbxExtraNumbers);
    QCOMPARE(dialog.ExtraEdits[1]->pos(), QPoint(45, 54));
    QStringList labels;
    // The labels come back in creation order, N 1 to N 5, each at x = 10.
    for (QLabel* label : dialog.gbxMainNumbers->findChildren<QLabel*>()) {
        labels.append(label->text());
        QCOMPARE(label->x(), 10);
    }
    QCOMPARE(labels, (QStringList{"N 1", "N 2", "N 3", "N 4", "N 5"}));
    QLabel* extraN2 = nullptr;
    // If several labels read "N 2", the loop keeps the last one found.
    for (QLabel* label : dialog.gbxExtraNumbers->findChildren<QLabel*>())
        if (label->text() == QLatin1String("N 2"))
            extraN2 = label;
    QVERIFY(extraN2);
    // Each label sits 3 pixels below its box: the second extra box is at y = 54, its label at y =
    // 57.
    QCOMPARE(extraN2->pos(), QPoint(10, 57));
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
    // Only main boxes exist, so only main numbers are filled.
    Fill(dialog.MainEdits, {"1", "2", "3", "4", "5", "6"});
    dialog.dtpDate->setDate(QDate(2024, 6, 1));
    dialog.btnOKClick();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QList<TDraw> draws = Draws(kGosloto645);
    QCOMPARE(draws.size(), 1);
    QCOMPARE(draws[0].MainNumbers(), QStringLiteral("1,2,3,4,5,6"));
    // The stored extra text compares equal to an empty string.
    QCOMPARE(draws[0].ExtraNumbers(), QString());
}

void TestDrawEdit::addStoresTheJoinedTexts()
{
    TfmDrawEdit dialog(nullptr, kEurojackpot, std::nullopt);
    Fill(dialog.MainEdits, {"5", "12", "23", "34", "45"});
    Fill(dialog.ExtraEdits, {"3", "9"});
    dialog.dtpDate->setDate(QDate(2025, 3, 7));
    // btnOKClick is called directly, with no mouse event, so the dialog need not be shown.
    dialog.btnOKClick();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(FMessages.isEmpty());
    const QList<TDraw> draws = Draws(kEurojackpot);
    QCOMPARE(draws.size(), 1);
    QCOMPARE(draws[0].DrawDate(), QDate(2025, 3, 7));
    // Box texts are joined with commas in box order.
    QCOMPARE(draws[0].MainNumbers(), QStringLiteral("5,12,23,34,45"));
    QCOMPARE(draws[0].ExtraNumbers(), QStringLiteral("3,9"));
    // After storing, the dialog reports the id of the row it wrote.
    QCOMPARE(dialog.SavedDrawId(), draws[0].ID());
}

void TestDrawEdit::storesThePlainForm_data()
{
    QTest::addColumn<QStringList>("main");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("storedMain");
    QTest::addColumn<QString>("storedExtra");
    // Leading zeros, a plus sign and leading blanks are dropped: the stored text is the plain
    // decimal value.
    QTest::newRow("zeros before the digits")
        << QStringList{"007", "12", "0023", "34", "45"} << QStringList{"03", "9"} << "7,12,23,34,45"
        << "3,9";
    QTest::newRow("a plus sign and leading blanks") << QStringList{"+5", " 12", "23", "  34", "45"}
                                                    << QStringList{"+3", " 9"} << "5,12,23,34,45"
                                                    << "3,9";
    // An 11-character text is still accepted, while the 24-character row in
    // refusesWhatCannotBeADraw_data is refused as too long.
    QTest::newRow("the longest text a box takes")
        << QStringList{"00000000001", "2", "3", "4", "5"} << QStringList{"1", "2"} << "1,2,3,4,5"
        << "1,2";
}

void TestDrawEdit::storesThePlainForm()
{
    QFETCH(QStringList, main);
    QFETCH(QStringList, extra);
    QFETCH(QString, storedMain);
    QFETCH(QString, storedExtra);
    TfmDrawEdit dialog(nullptr, kEurojackpot, std::nullopt);
    Fill(dialog.MainEdits, main);
    Fill(dialog.ExtraEdits, extra);
    // The date is left at today. The period set in init reaches 2999, so Draws still sees the row.
    dialog.btnOKClick();
    QCOMPARE(FMessages, QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QList<TDraw> draws = Draws(kEurojackpot);
    QCOMPARE(draws.size(), 1);
    QCOMPARE(draws[0].MainNumbers(), storedMain);
    QCOMPARE(draws[0].ExtraNumbers(), storedExtra);
}

void TestDrawEdit::refusesWhatCannotBeADraw_data()
{
    QTest::addColumn<QStringList>("main");
    QTest::addColumn<QStringList>("extra");
    // Index 6 is extra box N 2: the five main boxes take indexes 0 to 4.
    QTest::addColumn<int>("badBox"); // index over main, then extra boxes
    QTest::addColumn<QString>("reason");
    const QStringList extra{"1", "2"};
    QTest::newRow("an empty box") << QStringList{"1", "2", "", "4", "5"} << extra << 2
                                  << "Main numbers, N 3: the box is empty.";
    QTest::newRow("blanks only") << QStringList{"1", "2", "3", "4", "5"} << QStringList{"1", "  "}
                                 << 6 << "Extra numbers, N 2: the box is empty.";
    QTest::newRow("12a") << QStringList{"1", "2", "3", "12a", "5"} << extra << 3
                         << "Main numbers, N 4: \"12a\" is not a whole number.";
    // A leading blank is accepted, as storesThePlainForm_data shows, but a trailing one is not.
    QTest::newRow("a trailing blank") << QStringList{"7 ", "2", "3", "4", "5"} << extra << 0
                                      << "Main numbers, N 1: \"7 \" is not a whole number.";
    // The message writes the full-width digit as its code point and the control character as an
    // escape, so the reason line stays readable.
    QTest::newRow("a full-width digit")
        << QStringList{"1", "2", "3", "4", QString(QChar(0xFF11))} << extra << 4
        << "Main numbers, N 5: \"U+FF11\" is not a whole number.";
    QTest::newRow("a control character")
        << QStringList{"1", QStringLiteral("2\x01"), "3", "4", "5"} << extra << 1
        << "Main numbers, N 2: \"2\\x01\" is not a whole number.";
    QTest::newRow("above the range") << QStringList{"1", "2", "3", "4", "51"} << extra << 4
                                     << "Main numbers, N 5: 51 lies outside the range 1 to 50.";
    QTest::newRow("zero") << QStringList{"0", "2", "3", "4", "5"} << extra << 0
                          << "Main numbers, N 1: 0 lies outside the range 1 to 50.";
    QTest::newRow("a negative number") << QStringList{"1", "2", "-1", "4", "5"} << extra << 2
                                       << "Main numbers, N 3: -1 lies outside the range 1 to 50.";
    QTest::newRow("an extra number above its range")
        << QStringList{"1", "2", "3", "4", "5"} << QStringList{"1", "13"} << 6
        << "Extra numbers, N 2: 13 lies outside the range 1 to 12.";
    QTest::newRow("the largest whole number")
        << QStringList{"1", "2", "3", "4", "2147483647"} << extra << 4
        << "Main numbers, N 5: 2147483647 lies outside the range 1 to 50.";
    // A value beyond 32 bits gets the range message, not the whole-number one, even though
    // TValidators::IsWholeNumber refuses that text.
    QTest::newRow("beyond the 32-bit range")
        << QStringList{"1", "2", "3", "4", "2147483648"} << extra << 4
        << "Main numbers, N 5: 2147483648 lies outside the range 1 to 50.";
    // Duplicates are compared by value: "+5" repeats "5". The later box is reported, naming the
    // earlier one.
    QTest::newRow("a main number twice") << QStringList{"5", "2", "3", "4", "+5"} << extra << 4
                                         << "Main numbers, N 5: 5 is entered twice (also in N 1).";
    QTest::newRow("an extra number twice written differently")
        << QStringList{"1", "2", "3", "4", "5"} << QStringList{"7", "007"} << 6
        << "Extra numbers, N 2: 7 is entered twice (also in N 1).";
    // Length is checked before the number is read: the text denotes 4, which is in range, yet it
    // is refused for having 1200 characters.
    QTest::newRow("1200 digits that denote a number in range")
        << QStringList{"1", "2", "3", QString(1199, QLatin1Char('0')) + QLatin1Char('4'), "5"}
        << extra << 3 << "Main numbers, N 4: the entry is too long (1200 characters).";
    // Only the first bad box in main-then-extra order is reported. Here box N 2 is reported,
    // although N 4 is out of range and extra N 1 is empty.
    QTest::newRow("the first of two bad boxes")
        << QStringList{"1", "a", "3", "99", "5"} << QStringList{"", "2"} << 1
        << "Main numbers, N 2: \"a\" is not a whole number.";
    // The text with quotes and a semicolon is refused on its length alone, so it is never parsed
    // or stored.
    QTest::newRow("hostile text") << QStringList{"1'; DROP TABLE draws; --", "2", "3", "4", "5"}
                                  << extra << 0
                                  << "Main numbers, N 1: the entry is too long (24 characters).";
}

void TestDrawEdit::refusesWhatCannotBeADraw()
{
    QFETCH(QStringList, main);
    QFETCH(QStringList, extra);
    QFETCH(int, badBox);
    QFETCH(QString, reason);
    TfmDrawEdit dialog(nullptr, kEurojackpot, std::nullopt);
    // The dialog must be shown and active, or hasFocus below could not become true.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    Fill(dialog.MainEdits, main);
    Fill(dialog.ExtraEdits, extra);
    dialog.btnOKClick();
    // A refusal is exactly one message: the fixed first line, then the reason.
    QCOMPARE(FMessages, QStringList{"Values are not valid!\n" + reason});
    const QList<QLineEdit*> boxes = dialog.MainEdits + dialog.ExtraEdits;
    // After a refusal, focus moves to the bad box, the dialog stays open with result 0, and
    // nothing is stored.
    QVERIFY(boxes.at(badBox)->hasFocus());
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    QVERIFY(Draws(kEurojackpot).isEmpty());
    QCOMPARE(boxes.at(badBox)->text(), (main + extra).at(badBox)); // what was typed stays
}

void TestDrawEdit::refusalInTheCurrentLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("main");
    QTest::addColumn<QString>("message");
    QTest::newRow("German, out of range")
        << "de" << QStringList{"1", "2", "3", "4", "51"}
        << "Die Eingaben sind ungültig!\nHauptzahlen, N 5: 51 liegt außerhalb des Bereichs von 1 "
           "bis 50.";
    QTest::newRow("German, twice") << "de" << QStringList{"1", "2", "3", "4", "1"}
                                   << "Die Eingaben sind ungültig!\nHauptzahlen, N 5: 1 ist "
                                      "doppelt eingetragen (auch in N 1).";
    QTest::newRow("Russian, not a number")
        << "ru" << QStringList{"1", "x", "3", "4", "5"}
        << "Недопустимые значения!\nОсновные номера, N 2: «x» не является целым числом.";
    QTest::newRow("Russian, empty") << "ru" << QStringList{"1", "2", "3", "4", ""}
                                    << "Недопустимые значения!\nОсновные номера, N 5: поле не "
                                       "заполнено.";
}

void TestDrawEdit::refusalInTheCurrentLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, main);
    QFETCH(QString, message);
    // Only the language code decides the translation, so the code doubles as the language name.
    // The id is 2 for "de" and 3 for "ru".
    DM->SetCurrentLanguage(TLanguage(lang == "de" ? 2 : 3, lang, lang, false, true));
    TfmDrawEdit dialog(nullptr, kEurojackpot, std::nullopt);
    Fill(dialog.MainEdits, main);
    Fill(dialog.ExtraEdits, {"1", "2"});
    dialog.btnOKClick();
    // Both the first line and the group name are translated, not only the reason.
    QCOMPARE(FMessages, QStringList{message});
    QVERIFY(Draws(kEurojackpot).isEmpty());
}

void TestDrawEdit::focusStartsOnTheDateAndTabFollowsTheBoxes()
{
    TfmDrawEdit dialog(nullptr, kEurojackpot, std::nullopt);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto focused = [&]() -> QWidget* {
        QWidget* w = QApplication::focusWidget();
        // The date field's own line edit stands for the field.
        return w && dialog.dtpDate->isAncestorOf(w) ? dialog.dtpDate : w;
    };
    // Focus starts on the date field.
    QCOMPARE(focused(), static_cast<QWidget*>(dialog.dtpDate));

    QList<QWidget*> expected;
    for (QLineEdit* edit : dialog.MainEdits + dialog.ExtraEdits)
        expected.append(edit);
    // Tab runs through the main boxes, then the extra boxes, then OK and Cancel, and wraps back to
    // the date.
    expected << dialog.btnOK << dialog.btnCancel << dialog.dtpDate;
    QList<QWidget*> visited;
    for (int i = 0; i < expected.size(); ++i) {
        // Key events go to whichever widget has focus at the moment, so each Tab is sent there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(focused());
    }
    QCOMPARE(visited, expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // From the date, Backtab wraps round to Cancel.
    QCOMPARE(focused(), static_cast<QWidget*>(dialog.btnCancel));
}

void TestDrawEdit::datesReachEveryDayADrawCanHave()
{
    TfmDrawEdit dialog(nullptr, kEurojackpot, std::nullopt);
    TDatePicker picker;
    // The dialog's date field and a standalone TDatePicker share the bounds 0100-01-01 to
    // 9999-12-31, the same ones TDrawCheck reports.
    for (QDateEdit* field : {dialog.dtpDate, static_cast<QDateEdit*>(&picker)}) {
        QCOMPARE(field->minimumDate(), QDate(100, 1, 1));
        QCOMPARE(field->maximumDate(), QDate(9999, 12, 31));
        QCOMPARE(field->minimumDate(), TDrawCheck::FirstDate());
        QCOMPARE(field->maximumDate(), TDrawCheck::LastDate());
    }
    // The first and the last day are stored as chosen.
    for (const QDate day : {TDrawCheck::FirstDate(), TDrawCheck::LastDate()}) {
        TfmDrawEdit add(nullptr, kEurojackpot, std::nullopt);
        Fill(add.MainEdits, {"1", "2", "3", "4", "5"});
        Fill(add.ExtraEdits, {"1", "2"});
        add.dtpDate->setDate(day);
        add.btnOKClick();
        QCOMPARE(add.result(), int(QDialog::Accepted));
    }
    // The two stored dates lie outside the period set in init, so the period is widened before
    // reading.
    DM->SetPeriod(QDate(1, 1, 1), QDate(9999, 12, 31));
    const QList<TDraw> draws = Draws(kEurojackpot);
    QCOMPARE(draws.size(), 2);
    // Newest first: the draw on the last date comes first.
    QCOMPARE(draws.at(0).DrawDate(), TDrawCheck::LastDate());
    QCOMPARE(draws.at(1).DrawDate(), TDrawCheck::FirstDate());
}

void TestDrawEdit::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    // A sign and leading blanks are allowed. Trailing blanks, a tab, hexadecimal, commas and
    // values outside the 32-bit range are not.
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

// Cancel and the close box both end the dialog with Rejected, and neither stores the filled boxes.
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
    // AddDraw stores a draw directly through the module, bypassing the dialog.
    DM->AddDraw(kEurojackpot.ID(), QDate(2024, 2, 9), "4,8,15,16,23", "7,11");
    const TDraw draw = Draws(kEurojackpot).at(0);
    // Passing a draw opens the dialog in edit mode: the title, the date and the boxes come from
    // the draw.
    TfmDrawEdit dialog(nullptr, kEurojackpot, draw);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit draw data"));
    QCOMPARE(dialog.dtpDate->date(), QDate(2024, 2, 9));
    QCOMPARE(dialog.MainEdits[4]->text(), QStringLiteral("23"));
    QCOMPARE(dialog.ExtraEdits[1]->text(), QStringLiteral("11"));
    // A draw whose stored text parses leaves LoadProblem empty and the problem line hidden.
    QVERIFY(dialog.LoadProblem().isEmpty());
    QVERIFY(dialog.lblProblem->isHidden());
    dialog.MainEdits[0]->setText("40");
    dialog.btnOKClick();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QList<TDraw> draws = Draws(kEurojackpot);
    QCOMPARE(draws.size(), 1);
    // OK in edit mode updates the same row instead of adding a new one.
    QCOMPARE(draws[0].ID(), draw.ID());
    QCOMPARE(draws[0].MainNumbers(), QStringLiteral("40,8,15,16,23"));
}

namespace {

// Counts the wait windows shown, in the language of their text.
class TWaitWatch : public QObject
{
public:
    // The lblInfo text of each fmWait window shown, in the order they appeared.
    QStringList Shown;

protected:
    // Installed on the application, the filter sees the Show event of every object. It returns
    // false, so every event still goes on to its target.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Show && AWatched->objectName() == QLatin1String("fmWait"))
            Shown.append(AWatched->findChild<QLabel*>(QStringLiteral("lblInfo"))->text());
        return false;
    }
};

} // namespace

void TestDrawEdit::waitWindowWhileTheHistoryIsRewritten_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("shown");
    // With draws stored on 09.02 and 16.02, a new draw after the latest, or on the same day as it,
    // shows no wait window. A draw before the latest, or a correction of a stored draw, shows one.
    QTest::newRow("the newest draw") << false << QDate(2024, 3, 1) << false;
    QTest::newRow("a second draw on the latest day") << false << QDate(2024, 2, 16) << false;
    QTest::newRow("a draw before the latest") << false << QDate(2024, 2, 10) << true;
    QTest::newRow("a correction") << true << QDate(2024, 2, 9) << true;
}

void TestDrawEdit::waitWindowWhileTheHistoryIsRewritten()
{
    QFETCH(bool, edit);
    QFETCH(QDate, date);
    QFETCH(bool, shown);
    DM->AddDraw(kEurojackpot.ID(), QDate(2024, 2, 9), "4,8,15,16,23", "7,11");
    DM->AddDraw(kEurojackpot.ID(), QDate(2024, 2, 16), "1,2,3,4,5", "1,2");
    TWaitWatch watch;
    // The filter is installed only around OK, so only wait windows opened by storing are counted.
    qApp->installEventFilter(&watch);
    std::optional<TDraw> draw;
    if (edit)
        draw = Draws(kEurojackpot).last(); // newest first: the draw of 09.02.2024
    TfmDrawEdit dialog(nullptr, kEurojackpot, draw);
    Fill(dialog.MainEdits, {"6", "12", "23", "34", "45"});
    Fill(dialog.ExtraEdits, {"3", "9"});
    dialog.dtpDate->setDate(date);
    dialog.btnOKClick();
    qApp->removeEventFilter(&watch);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(watch.Shown, shown ? QStringList{"Saving the draw..."} : QStringList());
    // Once storing ends, the dialog is enabled again and no fmWait child is left.
    QVERIFY(dialog.isEnabled());
    QVERIFY(!dialog.findChild<QWidget*>(QStringLiteral("fmWait")));
    // A correction keeps two draws; an addition makes three.
    QCOMPARE(Draws(kEurojackpot).size(), edit ? 2 : 3);
}

void TestDrawEdit::windowKeepsWorkingWhileTheHistoryIsRewritten_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("drawGone");
    QTest::addColumn<QString>("message");
    // In the last row, the corrected draw is deleted before OK, so the write fails with the id
    // filled into the message.
    QTest::newRow("a correction") << true << false << QString();
    QTest::newRow("a draw before the latest") << false << false << QString();
    QTest::newRow("a correction of a draw deleted meanwhile")
        << true << true << QStringLiteral("Error: There is no draw with the id %1.");
}

// Another connection holds the row lock that the write needs, and lets it go only from a timer
// of this thread: the write ends only if the event loop runs while it waits.
void TestDrawEdit::windowKeepsWorkingWhileTheHistoryIsRewritten()
{
    QFETCH(bool, edit);
    QFETCH(bool, drawGone);
    QFETCH(QString, message);
    const int first = DM->AddDraw(kEurojackpot.ID(), QDate(2024, 2, 9), "4,8,15,16,23", "7,11");
    const int latest = DM->AddDraw(kEurojackpot.ID(), QDate(2024, 2, 16), "1,2,3,4,5", "1,2");
    std::optional<TDraw> draw;
    if (edit)
        draw = Draws(kEurojackpot).last();
    TfmDrawEdit dialog(nullptr, kEurojackpot, draw);
    dialog.show();
    Fill(dialog.MainEdits, {"6", "12", "23", "34", "45"});
    Fill(dialog.ExtraEdits, {"3", "9"});
    // 09.02 is the date of the draw being corrected; 10.02 puts the new draw before the latest
    // one.
    dialog.dtpDate->setDate(edit ? QDate(2024, 2, 9) : QDate(2024, 2, 10));
    if (drawGone) {
        // The rows keyed by draw_id in the three tables are removed first, then the draw itself,
        // the same order endAskedDuringAFailingWriteComesAfterIt uses.
        for (const char* table : {"draw_triplets", "draw_pairs", "draw_numbers"})
            FDb->Exec(QStringLiteral("DELETE FROM %1 WHERE draw_id = %2").arg(table).arg(first));
        FDb->Exec(QStringLiteral("DELETE FROM draws WHERE id = %1").arg(first));
    }

    // A second connection opens a transaction and runs an update that changes nothing but holds
    // the row's lock until rollback.
    QSqlDatabase holder = QSqlDatabase::database(FDb->OpenAnotherConnection());
    QVERIFY(holder.transaction());
    QSqlQuery lock(holder);
    // A correction writes its own row; a draw put before the latest moves the latest one on.
    QVERIFY(lock.exec(QStringLiteral("UPDATE draws SET seq = seq WHERE id = %1")
                          .arg(edit && !drawGone ? first : latest)));
    // These flags are set inside the timer, because the dialog's state during the write can only
    // be seen while the write waits.
    bool ranDuring = false;
    bool disabledDuring = false;
    bool waitShownDuring = false;
    bool stayedDuring = false;
    QTimer release;
    release.setSingleShot(true);
    // While the write waits, the timer checks that the dialog is disabled and the wait window
    // visible. It then asks the dialog to close and to reject, and records that it stayed. Last,
    // it ends the lock query and rolls back, so the write can go on.
    release.callOnTimeout([&] {
        ranDuring = true;
        disabledDuring = !dialog.isEnabled();
        const QWidget* wait = dialog.findChild<QWidget*>(QStringLiteral("fmWait"));
        waitShownDuring = wait && wait->isVisible();
        dialog.close();  // refused while the write runs
        dialog.reject(); // as the program's end asks: waits for the write
        stayedDuring = dialog.isVisible();
        lock.finish();
        holder.rollback();
    });
    // 50 ms after OK, but only in rows where the write is expected to succeed.
    if (message.isEmpty()) // a failing write ends at once, with the dialog open
        release.start(50);
    dialog.btnOKClick();
    // In the failing row the timer never ran, so the lock is freed here. The second connection
    // would otherwise keep holding it.
    if (!ranDuring) { // the write did not wait: free the lock
        release.stop();
        lock.finish();
        holder.rollback();
    }
    QVERIFY(dialog.isEnabled());
    // The failure comes back as one message naming the missing id. The dialog stays open with
    // result 0.
    if (!message.isEmpty()) { // the write fails at once, on the other thread
        QCOMPARE(FMessages, QStringList{message.arg(first)});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        return;
    }
    QVERIFY(ranDuring);
    QVERIFY(disabledDuring);
    QVERIFY(waitShownDuring);
    QVERIFY(stayedDuring);
    // Neither close nor reject during the write ended the dialog.
    QCOMPARE(dialog.result(), int(QDialog::Accepted)); // stored: the end asked for is OK's
    const QList<TDraw> draws = Draws(kEurojackpot);
    QCOMPARE(draws.size(), edit ? 2 : 3);
    // Newest first: after an addition the order is 16.02, 10.02, 09.02; after a correction it is
    // 16.02, 09.02. Either way, index 1 is the draw just written.
    QCOMPARE(draws.at(1).MainNumbers(), QStringLiteral("6,12,23,34,45"));
}

// The program is ended (the dialog rejected) while a correction waits for a row that another
// connection deletes: the write fails, says why, and the dialog then ends as asked.
void TestDrawEdit::endAskedDuringAFailingWriteComesAfterIt()
{
    const int first = DM->AddDraw(kEurojackpot.ID(), QDate(2024, 2, 9), "4,8,15,16,23", "7,11");
    DM->AddDraw(kEurojackpot.ID(), QDate(2024, 2, 16), "1,2,3,4,5", "1,2");
    // The last draw in the list is the oldest, the one on 09.02.
    TfmDrawEdit dialog(nullptr, kEurojackpot, Draws(kEurojackpot).last());
    dialog.show();
    Fill(dialog.MainEdits, {"6", "12", "23", "34", "45"});

    // The second connection deletes the draw inside an open transaction. Its locks make the
    // correction wait, and the delete only takes effect on commit.
    QSqlDatabase other = QSqlDatabase::database(FDb->OpenAnotherConnection());
    QVERIFY(other.transaction());
    QSqlQuery remove(other);
    for (const char* table : {"draw_triplets", "draw_pairs", "draw_numbers"})
        QVERIFY(
            remove.exec(QStringLiteral("DELETE FROM %1 WHERE draw_id = %2").arg(table).arg(first)));
    QVERIFY(remove.exec(QStringLiteral("DELETE FROM draws WHERE id = %1").arg(first)));
    bool stayedDuring = false;
    QTimer end;
    end.setSingleShot(true);
    // The dialog is rejected while the write waits and stays visible. Only then is the delete
    // committed, so the waiting write finds its row gone.
    end.callOnTimeout([&] {
        dialog.reject();
        stayedDuring = dialog.isVisible();
        remove.finish();
        other.commit();
    });
    end.start(50);
    dialog.btnOKClick();
    QVERIFY(stayedDuring);
    // The failed write reports once. Only after that does the requested end take effect: the
    // dialog closes with Rejected.
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(FMessages.at(0).startsWith(QStringLiteral("Error: ")));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Only the 16.02 draw is left; the deleted one is not written back.
    QCOMPARE(Draws(kEurojackpot).size(), 1);
}

void TestDrawEdit::editOfADrawWithFewerNumbers()
{
    // A stored draw may hold fewer numbers than the rules ask for, and no extra numbers at all.
    DM->AddDraw(kEurojackpot.ID(), QDate(2024, 2, 9), "4,8", "");
    TfmDrawEdit dialog(nullptr, kEurojackpot, Draws(kEurojackpot).at(0));
    QCOMPARE(dialog.MainEdits[1]->text(), QStringLiteral("8"));
    // Boxes are filled from N 1 onward; those without a stored number stay empty.
    QVERIFY(dialog.MainEdits[2]->text().isEmpty());
    QVERIFY(dialog.ExtraEdits[0]->text().isEmpty());
    Fill(dialog.MainEdits.mid(2), {"15", "16", "23"});
    Fill(dialog.ExtraEdits, {"1", "2"});
    dialog.btnOKClick();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Once completed in the dialog, the draw is stored with all five main numbers.
    QCOMPARE(Draws(kEurojackpot).at(0).MainNumbers(), QStringLiteral("4,8,15,16,23"));
}

void TestDrawEdit::editOfADrawWhoseTextDoesNotParse()
{
    // Written around the procedures, as an older or damaged file might hold it.
    FDb->Exec("INSERT INTO draws (lottery_id, draw_date, main_numbers, extra_numbers) "
              "VALUES (2, DATE '2024-02-09', '4,x,15', '7')");
    const TDraw draw = Draws(kEurojackpot).at(0);
    TfmDrawEdit dialog(nullptr, kEurojackpot, draw);
    // A group whose stored text does not parse is named in LoadProblem, and the problem line is
    // shown.
    QVERIFY(dialog.LoadProblem().contains("main numbers"));
    QVERIFY(!dialog.lblProblem->isHidden());
    // The unreadable group's boxes stay empty rather than partly filled.
    QVERIFY(dialog.MainEdits[0]->text().isEmpty());
    QCOMPARE(dialog.ExtraEdits[0]->text(), QStringLiteral("7")); // the readable group is filled
}

void TestDrawEdit::databaseErrorKeepsTheDialogOpen()
{
    // The id 4711 matches no lottery row, so storing fails in the database after the boxes have
    // passed every check.
    const TLottery unknown(4711, 1, "Gone", 5, 1, 50, 2, 1, 12, "XX");
    TfmDrawEdit dialog(nullptr, unknown, std::nullopt);
    dialog.show();
    Fill(dialog.MainEdits, {"1", "2", "3", "4", "5"});
    Fill(dialog.ExtraEdits, {"1", "2"});
    dialog.btnOKClick();
    // The database error arrives as one message through the handler, not as an exception.
    QCOMPARE(FMessages, QStringList{"Error: There is no lottery with the id 4711."});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    // The dialog stays open, with the typed numbers still in place.
    QCOMPARE(dialog.MainEdits[4]->text(), QStringLiteral("5"));
}

void TestDrawEdit::problemLineInTheCurrentLanguage()
{
    FDb->Exec("INSERT INTO draws (lottery_id, draw_date, main_numbers, extra_numbers) "
              "VALUES (2, DATE '2024-02-09', '1,2,3,4,5', '7;\x01')");
    DM->SetCurrentLanguage(TLanguage(3, "ru", "Русский", false, true));
    TfmDrawEdit dialog(nullptr, kEurojackpot, Draws(kEurojackpot).at(0));
    // The problem line is translated, and the stored text is quoted with its control character
    // written as an escape.
    QCOMPARE(dialog.lblProblem->text(),
             QStringLiteral("Сохранённые дополнительные номера «7;\\x01» не являются списком "
                            "чисел. Введите номера заново."));
    QVERIFY(!dialog.lblProblem->isHidden());
}

void TestDrawEdit::captionsInTheCurrentLanguage()
{
    DM->SetCurrentLanguage(TLanguage(3, "ru", "Русский", false, true));
    TfmDrawEdit dialog(nullptr, kEurojackpot, std::nullopt);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Добавление данных розыгрыша"));
    QCOMPARE(dialog.gbxMainNumbers->title(), QStringLiteral("Основные номера"));
    QCOMPARE(dialog.gbxExtraNumbers->title(), QStringLiteral("Дополнительные номера"));
    // The OK caption is compared by its code points.
    QCOMPARE(dialog.btnOK->text(), QString(QChar(0x041E)) + QChar(0x041A));
    QCOMPARE(dialog.btnCancel->text(), QStringLiteral("Отмена"));
}

void TestDrawEdit::boxesFollowTheRulesOfTheDate_data()
{
    QTest::addColumn<QString>("lottery");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("mainCount");
    QTest::addColumn<int>("extraCount");
    QTest::addColumn<QString>("rules");
    // A date before the first rule set gets the same rules as the day before the change. The
    // change day itself already uses the new rules, as the boundary rows of each lottery show.
    QTest::newRow("6aus49 before its first rule set")
        << "Lotto 6aus49" << QDate(1950, 1, 7) << 6 << 0 << "Rules on this date: 6 of 1-49";
    QTest::newRow("6aus49 the day before the Superzahl")
        << "Lotto 6aus49" << QDate(1991, 12, 6) << 6 << 0 << "Rules on this date: 6 of 1-49";
    QTest::newRow("6aus49 on the first day of the Superzahl")
        << "Lotto 6aus49" << QDate(1991, 12, 7) << 6 << 1
        << "Rules on this date: 6 of 1-49 + 1 of 0-9";
    QTest::newRow("Powerball in 2012") << "Powerball" << QDate(2012, 6, 2) << 5 << 1
                                       << "Rules on this date: 5 of 1-59 + 1 of 1-35";
    QTest::newRow("Powerball the day before the change")
        << "Powerball" << QDate(2015, 10, 6) << 5 << 1
        << "Rules on this date: 5 of 1-59 + 1 of 1-35";
    QTest::newRow("Powerball on the day of the change")
        << "Powerball" << QDate(2015, 10, 7) << 5 << 1
        << "Rules on this date: 5 of 1-69 + 1 of 1-26";
    QTest::newRow("Eurojackpot before 2014-10-10") << "Eurojackpot" << QDate(2014, 10, 9) << 5 << 2
                                                   << "Rules on this date: 5 of 1-50 + 2 of 1-8";
    QTest::newRow("Eurojackpot from 2014-10-10") << "Eurojackpot" << QDate(2014, 10, 10) << 5 << 2
                                                 << "Rules on this date: 5 of 1-50 + 2 of 1-10";
    QTest::newRow("a game of one rule set without extra numbers")
        << "Гослото 6 из 45" << QDate(2001, 1, 1) << 6 << 0 << "Rules on this date: 6 of 1-45";
}

void TestDrawEdit::boxesFollowTheRulesOfTheDate()
{
    QFETCH(QString, lottery);
    QFETCH(QDate, date);
    QFETCH(int, mainCount);
    QFETCH(int, extraCount);
    QFETCH(QString, rules);
    TfmDrawEdit dialog(nullptr, LotteryNamed(lottery), std::nullopt);
    dialog.show();
    // The dialog must be exposed, or isVisible below would be false for every box.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.dtpDate->setDate(date);
    QCOMPARE(dialog.MainEdits.size(), mainCount);
    QCOMPARE(dialog.ExtraEdits.size(), extraCount);
    QCOMPARE(dialog.lblRules->text(), rules);
    // The "no extra numbers" label shows exactly when the date's rules have no extra numbers.
    QCOMPARE(dialog.lblNoExtraNumbers->isVisible(), extraCount == 0);
    // Every box of the date is shown at its row, and none is left over from another date.
    for (QGroupBox* group : {dialog.gbxMainNumbers, dialog.gbxExtraNumbers}) {
        const QList<QLineEdit*>& edits =
            group == dialog.gbxMainNumbers ? dialog.MainEdits : dialog.ExtraEdits;
        QCOMPARE(group->findChildren<QLineEdit*>().size(), edits.size());
        QStringList labels;
        for (QLabel* label : group->findChildren<QLabel*>())
            if (label != dialog.lblNoExtraNumbers)
                labels.append(label->text());
        QCOMPARE(labels.size(), edits.size());
        for (int i = 0; i < edits.size(); ++i) {
            QVERIFY(edits[i]->isVisible());
            // Rows start again at y = 27 for every new box count; six main boxes end at y = 162.
            QCOMPARE(edits[i]->pos(), QPoint(45, 27 + 27 * i));
            QCOMPARE(labels[i], QStringLiteral("N %1").arg(i + 1));
            // Rows stay inside the group: the dialog does not scroll.
            QVERIFY(group->rect().contains(edits[i]->geometry()));
        }
    }
}

void TestDrawEdit::boxesFollowAChangeOfDate_data()
{
    QTest::addColumn<QString>("lottery");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("main");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QStringList>("extraThen");
    QTest::addColumn<QString>("rulesThen");
    QTest::newRow("6aus49: the Superzahl box goes away")
        << "Lotto 6aus49" << QDate(1992, 1, 4) << QDate(1991, 11, 30)
        << QStringList{"3", "9", "17", "22", "38", "41"} << QStringList{"7"} << QStringList{}
        << "Rules on this date: 6 of 1-49\nNot drawn on this date, so not saved: Extra numbers, "
           "N 1: 7";
    QTest::newRow("6aus49: an empty box goes away unnoted")
        << "Lotto 6aus49" << QDate(1992, 1, 4) << QDate(1991, 11, 30)
        << QStringList{"3", "9", "17", "22", "38", "41"} << QStringList{""} << QStringList{}
        << "Rules on this date: 6 of 1-49";
    QTest::newRow("6aus49: the Superzahl box comes, empty")
        << "Lotto 6aus49" << QDate(1991, 11, 30) << QDate(1992, 1, 4)
        << QStringList{"3", "9", "17", "22", "38", "41"} << QStringList{} << QStringList{""}
        << "Rules on this date: 6 of 1-49 + 1 of 0-9";
    QTest::newRow("Powerball: new ranges, the same boxes")
        << "Powerball" << QDate(2012, 6, 2) << QDate(2016, 1, 6)
        << QStringList{"4", "19", "28", "29", "59"} << QStringList{"20"} << QStringList{"20"}
        << "Rules on this date: 5 of 1-69 + 1 of 1-26";
}

void TestDrawEdit::boxesFollowAChangeOfDate()
{
    QFETCH(QString, lottery);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, main);
    QFETCH(QStringList, extra);
    QFETCH(QStringList, extraThen);
    QFETCH(QString, rulesThen);
    TfmDrawEdit dialog(nullptr, LotteryNamed(lottery), std::nullopt);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.dtpDate->setDate(from);
    // Right after the first date is set, the extra boxes match its rules, so Fill places every
    // text.
    QCOMPARE(dialog.ExtraEdits.size(), extra.size());
    Fill(dialog.MainEdits, main);
    Fill(dialog.ExtraEdits, extra);
    // A copy of the pointers, to check that the boxes which remain are the same objects and not
    // new ones.
    const QList<QLineEdit*> mainBoxes = dialog.MainEdits;

    dialog.dtpDate->setDate(to);
    // A change of date keeps the main boxes that still apply, with their texts. Extra boxes the
    // new rules drop are set aside, and any that held text are listed on a second line of
    // lblRules. A new box starts empty.
    QCOMPARE(dialog.MainEdits, mainBoxes); // the boxes that stay are the same boxes
    QCOMPARE(Texts(dialog.MainEdits), main);
    QCOMPARE(Texts(dialog.ExtraEdits), extraThen);
    QCOMPARE(dialog.lblRules->text(), rulesThen);

    // Tab still runs from the date through every box of the new date to OK.
    dialog.dtpDate->setFocus();
    QList<QWidget*> expected;
    for (QLineEdit* edit : dialog.MainEdits + dialog.ExtraEdits)
        expected.append(edit);
    expected << dialog.btnOK;
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }

    // A date passed on the way (a year half typed) gives back what its boxes held.
    dialog.dtpDate->setDate(from);
    QCOMPARE(Texts(dialog.MainEdits), main);
    QCOMPARE(Texts(dialog.ExtraEdits), extra);
    QVERIFY(!dialog.lblRules->text().contains('\n'));

    // OK stores the boxes of the date it is given, and nothing set aside.
    dialog.dtpDate->setDate(to);
    // Only the boxes of the date in force are stored; set-aside texts are not.
    dialog.btnOKClick();
    // In this row the new box comes up empty, so OK is refused on it and focus moves there.
    if (extraThen == QStringList{""}) { // the new box is still empty
        QCOMPARE(FMessages,
                 QStringList{"Values are not valid!\nExtra numbers, N 1: the box is empty."});
        QVERIFY(dialog.ExtraEdits[0]->hasFocus());
        return;
    }
    QCOMPARE(FMessages, QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QList<TDraw> draws = Draws(LotteryNamed(lottery));
    QCOMPARE(draws.size(), 1);
    QCOMPARE(draws[0].DrawDate(), to);
    QCOMPARE(draws[0].MainNumbers(), main.join(','));
    QCOMPARE(draws[0].ExtraNumbers(), extraThen.join(','));
}

void TestDrawEdit::okChecksTheRulesOfTheDate_data()
{
    QTest::addColumn<QString>("lottery");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("main");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("reason"); // empty when the draw is stored
    const QStringList pbMain{"4", "19", "28", "29", "59"};
    // The top of each old range is accepted on a date of the old rules.
    QTest::newRow("Powerball 2012, the top of both old ranges")
        << "Powerball" << QDate(2012, 6, 2) << pbMain << QStringList{"35"} << "";
    QTest::newRow("Powerball 2012, a main number of today's range")
        << "Powerball" << QDate(2012, 6, 2) << QStringList{"4", "19", "28", "29", "60"}
        << QStringList{"1"} << "Main numbers, N 5: 60 lies outside the range 1 to 59.";
    QTest::newRow("Powerball 2012, above the old red ball")
        << "Powerball" << QDate(2012, 6, 2) << pbMain << QStringList{"36"}
        << "Extra numbers, N 1: 36 lies outside the range 1 to 35.";
    // A value beyond 32 bits is reported against the date's range, as with any out-of-range
    // number.
    QTest::newRow("Powerball 2012, beyond any number")
        << "Powerball" << QDate(2012, 6, 2) << pbMain << QStringList{"2147483648"}
        << "Extra numbers, N 1: 2147483648 lies outside the range 1 to 35.";
    // On the day of the change, the new ranges already apply.
    QTest::newRow("Powerball on the day of the change, an old red ball")
        << "Powerball" << QDate(2015, 10, 7) << pbMain << QStringList{"35"}
        << "Extra numbers, N 1: 35 lies outside the range 1 to 26.";
    QTest::newRow("Powerball 2016, today's ranges")
        << "Powerball" << QDate(2016, 1, 6) << QStringList{"4", "8", "19", "27", "69"}
        << QStringList{"26"} << "";
    QTest::newRow("Eurojackpot before 2014-10-10, a Euro number of 9")
        << "Eurojackpot" << QDate(2014, 10, 3) << QStringList{"1", "2", "3", "4", "5"}
        << QStringList{"1", "9"} << "Extra numbers, N 2: 9 lies outside the range 1 to 8.";
    QTest::newRow("Eurojackpot from 2014-10-10, a Euro number of 9")
        << "Eurojackpot" << QDate(2014, 10, 10) << QStringList{"1", "2", "3", "4", "5"}
        << QStringList{"1", "9"} << "";
    QTest::newRow("6aus49 before the Superzahl")
        << "Lotto 6aus49" << QDate(1985, 3, 2) << QStringList{"1", "2", "3", "4", "5", "49"}
        << QStringList{} << "";
    QTest::newRow("6aus49, a Superzahl of 0")
        << "Lotto 6aus49" << QDate(1991, 12, 7) << QStringList{"1", "2", "3", "4", "5", "49"}
        << QStringList{"0"} << "";
}

void TestDrawEdit::okChecksTheRulesOfTheDate()
{
    QFETCH(QString, lottery);
    QFETCH(QDate, date);
    QFETCH(QStringList, main);
    QFETCH(QStringList, extra);
    QFETCH(QString, reason);
    TfmDrawEdit dialog(nullptr, LotteryNamed(lottery), std::nullopt);
    // The date goes in before Fill, because Fill stops at the shorter list and the boxes must
    // already match that date's rules.
    dialog.dtpDate->setDate(date);
    Fill(dialog.MainEdits, main);
    Fill(dialog.ExtraEdits, extra);
    dialog.btnOKClick();
    const QList<TDraw> draws = Draws(LotteryNamed(lottery));
    if (!reason.isEmpty()) {
        QCOMPARE(FMessages, QStringList{"Values are not valid!\n" + reason});
        QCOMPARE(dialog.result(), 0);
        QVERIFY(draws.isEmpty());
        return;
    }
    QCOMPARE(FMessages, QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(draws.size(), 1);
    QCOMPARE(draws[0].DrawDate(), date);
    QCOMPARE(draws[0].MainNumbers(), main.join(','));
    QCOMPARE(draws[0].ExtraNumbers(), extra.join(','));
}

void TestDrawEdit::editOfAnOldDraw()
{
    // A red ball of 30 was right in 2012 and is wrong under today's rules.
    DM->AddDraw(kPowerball.ID(), QDate(2012, 6, 2), "4,19,28,29,59", "30");
    const TDraw draw = Draws(kPowerball).at(0);
    TfmDrawEdit dialog(nullptr, kPowerball, draw);
    // A dialog opened on a stored draw takes the rules of the draw's date, so the old red ball of
    // 30 is accepted there.
    QCOMPARE(dialog.lblRules->text(), QStringLiteral("Rules on this date: 5 of 1-59 + 1 of 1-35"));
    QCOMPARE(Texts(dialog.MainEdits), (QStringList{"4", "19", "28", "29", "59"}));
    QCOMPARE(Texts(dialog.ExtraEdits), QStringList{"30"});

    // Moved to a day of today's rules, the same numbers are refused there.
    dialog.dtpDate->setDate(QDate(2016, 1, 6));
    dialog.btnOKClick();
    QCOMPARE(FMessages, QStringList{"Values are not valid!\nExtra numbers, N 1: 30 lies outside "
                                    "the range 1 to 26."});
    FMessages.clear();

    dialog.dtpDate->setDate(QDate(2012, 6, 2));
    // Back on the draw's own date, the same numbers pass, and the draw is updated in place.
    dialog.btnOKClick();
    QCOMPARE(FMessages, QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QList<TDraw> draws = Draws(kPowerball);
    QCOMPARE(draws.size(), 1);
    QCOMPARE(draws[0].ID(), draw.ID());
    QCOMPARE(draws[0].MainNumbers(), QStringLiteral("4,19,28,29,59"));
    QCOMPARE(draws[0].ExtraNumbers(), QStringLiteral("30"));

    // A 6aus49 draw of 1985 stored with a number its rules do not have: it is shown set aside
    // and not stored again.
    DM->AddDraw(kLotto6aus49.ID(), QDate(1985, 3, 2), "1,2,3,4,5,49", "7");
    TfmDrawEdit old(nullptr, kLotto6aus49, Draws(kLotto6aus49).at(0));
    // The stored 7 gets no box under the 1985 rules and appears only on the set-aside line.
    QVERIFY(old.ExtraEdits.isEmpty());
    QCOMPARE(old.lblRules->text(),
             QStringLiteral("Rules on this date: 6 of 1-49\nNot drawn on this date, so not saved: "
                            "Extra numbers, N 1: 7"));
    old.btnOKClick();
    QCOMPARE(old.result(), int(QDialog::Accepted));
    // OK stores the draw without the set-aside number.
    QCOMPARE(Draws(kLotto6aus49).at(0).ExtraNumbers(), QString());
}

void TestDrawEdit::lotteryWithoutRuleSetsUsesItsRow()
{
    // With its rule sets deleted, the lottery falls back to the ranges in its own row for every
    // date, so 30 is refused even in 2012.
    FDb->Exec("DELETE FROM lottery_rules WHERE lottery_id = 5");
    TfmDrawEdit dialog(nullptr, kPowerball, std::nullopt);
    dialog.dtpDate->setDate(QDate(2012, 6, 2));
    QCOMPARE(dialog.lblRules->text(), QStringLiteral("Rules on this date: 5 of 1-69 + 1 of 1-26"));
    Fill(dialog.MainEdits, {"4", "19", "28", "29", "59"});
    Fill(dialog.ExtraEdits, {"30"});
    dialog.btnOKClick();
    QCOMPARE(FMessages, QStringList{"Values are not valid!\nExtra numbers, N 1: 30 lies outside "
                                    "the range 1 to 26."});
}

void TestDrawEdit::rulesLineInTheCurrentLanguage()
{
    for (const QString lang : {"de", "ru"}) {
        DM->SetCurrentLanguage(TLanguage(lang == "de" ? 2 : 3, lang, lang, false, true));
        TfmDrawEdit dialog(nullptr, kLotto6aus49, std::nullopt);
        // The 1992 date creates the extra box and the 1991 date takes it away again, so the 7 is
        // set aside and noted.
        dialog.dtpDate->setDate(QDate(1992, 1, 4));
        Fill(dialog.ExtraEdits, {"7"});
        dialog.dtpDate->setDate(QDate(1991, 11, 30));
        QCOMPARE(dialog.lblRules->text(),
                 lang == "de" ? QStringLiteral("Regeln an diesem Tag: 6 aus 1-49\nAn diesem Tag "
                                               "nicht gezogen, daher nicht gespeichert: "
                                               "Zusatzzahlen, N 1: 7")
                              : QStringLiteral("Правила на эту дату: 6 из 1-49\nВ эту дату не "
                                               "разыгрываются, поэтому не сохранятся: "
                                               "Дополнительные номера, N 1: 7"));
        // The "no extra numbers" label follows the current language too.
        QCOMPARE(dialog.lblNoExtraNumbers->text(),
                 lang == "de"
                     ? QStringLiteral("An diesem Tag werden keine Zusatzzahlen gezogen.")
                     : QStringLiteral("В эту дату дополнительные номера не разыгрываются."));
    }
}

// The dialogs need widgets, so a full application object is created.
QTEST_MAIN(TestDrawEdit)
#include "tst_draw_edit.moc"
