// What the head of every view says about its period, offscreen on a real database: a change of
// the game's rules within the period, and a period without draws.
#include "CaptionCheck.h"
#include "TestDatabase.h"
#include "dmMain.h"
#include "fMain.h"
#include "frDraws.h"
#include "frFrequency.h"
#include "frGaps.h"
#include "frRythm.h"
#include "uDatePicker.h"
#include "uMessages.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using TMakeView = std::function<TfrView*()>;

// Each of the four views, as the main window makes them.
const QList<std::pair<const char*, TMakeView>>& Views()
{
    // Built once on first use; each maker returns a new parentless view, and the caller takes
    // ownership.
    static const QList<std::pair<const char*, TMakeView>> views = {
        {"draws", [] { return new TfrmDraws(nullptr); }},
        {"frequency", [] { return new TfrmFrequency(nullptr); }},
        {"gaps", [] { return new TfrmGaps(nullptr); }},
        {"rhythm", [] { return new TfrmRythm(nullptr); }},
    };
    return views;
}

// Shows the lottery in the view, as the main window does, and waits for a background load.
void ShowLottery(TfrView* AView, const TLottery& ALottery)
{
    // Calls SetData by name through the meta-object, as the main window does, so it must be
    // invokable with a TOptionalLottery. Within one thread the call runs at once.
    QMetaObject::invokeMethod(AView, "SetData", Q_ARG(TOptionalLottery, ALottery));
    // Only the frequency view loads in the background; this waits up to 5000 ms and fails if the
    // load has not finished.
    if (auto* frequency = qobject_cast<TfrmFrequency*>(AView))
        QVERIFY(QTest::qWaitFor([&] { return !frequency->IsLoading(); }, 5000));
}

// The notes on the period that AWidget shows cut, once its layouts have settled. The views'
// other captions have tests of their own.
QStringList Cut(QWidget* AWidget)
{
    // Layout requests are posted events, so they are delivered first to give every widget its
    // final geometry before the captions are measured.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList cut = CutCaptions(AWidget);
    cut.removeIf([](const QString& ACaption) {
        return !ACaption.startsWith(QLatin1String("lblRulesChange:")) &&
               !ACaption.startsWith(QLatin1String("lblNoDraws:"));
    });
    return cut;
}

} // namespace

class TestViewHead : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rulesLine_data();
    void rulesLine();
    void noDrawsNote_data();
    void noDrawsNote();
    void notesFollowTheLanguageAndFitIt_data();
    void notesFollowTheLanguageAndFitIt();
    void theWindowStartsOnTheCurrentMonthAndSaysItIsEmpty();

private:
    TLottery Lottery(const QString& AName) const;
    void UseLanguage(const QString& ACode) const;

    // A fresh database per test function, created in init and destroyed in cleanup after DM, which
    // uses its folder.
    std::unique_ptr<TTestDatabase> FDb;
    // Every message the application would show lands here; each test ends by requiring it empty.
    QStringList FMessages;
};

void TestViewHead::init()
{
    FDb = std::make_unique<TTestDatabase>();
    // DM is global, and its error callback fails the test with the error's text.
    DM = new TDM(FDb->Folder(), [](const QString& m) { QFAIL(qPrintable(m)); });
    FMessages.clear();
    TMessages::SetHandler([this](const QString& m) { FMessages.append(m); });
}

void TestViewHead::cleanup()
{
    // The handler captures this, so it is removed before anything else is torn down; DM goes
    // before the database it uses.
    TMessages::SetHandler({});
    delete DM;
    DM = nullptr;
    FDb.reset();
}

TLottery TestViewHead::Lottery(const QString& AName) const
{
    for (const TLottery& lottery : DM->GetLotteries())
        if (lottery.LotteryName() == AName)
            return lottery;
    // qFatal ends the whole run, so the name must be among the database's lotteries; nothing is
    // returned after it.
    qFatal("no lottery %s", qPrintable(AName));
}

void TestViewHead::UseLanguage(const QString& ACode) const
{
    for (const TLanguage& language : DM->GetLanguages())
        if (language.IsoCode() == ACode) {
            DM->SetCurrentLanguage(language);
            return;
        }
    // As with Lottery, an unknown code ends the whole run.
    qFatal("no language %s", qPrintable(ACode));
}

// Powerball's rule sets: 5 of 1-59 + 1 of 1-39 from 07.01.2009, 5 of 1-59 + 1 of 1-35 from
// 15.01.2012, 5 of 1-69 + 1 of 1-26 from 07.10.2015; its first set, of 01.11.1997, also holds
// before. Lotto 6aus49 draws its Superzahl 0-9 from 07.12.1991 on.
void TestViewHead::rulesLine_data()
{
    QTest::addColumn<QString>("lottery");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("line"); // empty: no line is shown
    QTest::addColumn<QString>("tooltip");

    // Per the rows below, a change counts only when it falls after the period's first day and not
    // after its last.
    const QString latest = "07.10.2015: 5 of 1-69 + 1 of 1-26";
    QTest::newRow("a period inside one rule set has no line")
        << "Powerball" << QDate(2013, 1, 1) << QDate(2013, 12, 31) << ""
        << "";
    QTest::newRow("a period that ends the day before a change has none")
        << "Powerball" << QDate(2015, 1, 1) << QDate(2015, 10, 6) << ""
        << "";
    QTest::newRow("a period that starts on the day of a change has none")
        << "Powerball" << QDate(2015, 10, 7) << QDate(2016, 12, 31) << ""
        << "";
    QTest::newRow("a period before the first rule set has none")
        << "Powerball" << QDate(1990, 1, 1) << QDate(1997, 10, 31) << ""
        << "";
    QTest::newRow("across one change")
        << "Powerball" << QDate(2014, 1, 1) << QDate(2016, 12, 31) << "Rules changed on " + latest
        << "Rules changed on " + latest;
    QTest::newRow("a change on the last day of the period")
        << "Powerball" << QDate(2015, 10, 1) << QDate(2015, 10, 7) << "Rules changed on " + latest
        << "Rules changed on " + latest;
    // With two or more changes the line gives the count and the latest, while the tooltip lists
    // every change, one per line.
    QTest::newRow("across two changes: the latest, and each in the tooltip")
        << "Powerball" << QDate(2010, 1, 1) << QDate(2016, 12, 31)
        << "Rule changes in this period: 2; the latest on " + latest
        << "Rules changed on 15.01.2012: 5 of 1-59 + 1 of 1-35\nRules changed on " + latest;
    QTest::newRow("a game that begins to draw an extra number")
        << "Lotto 6aus49" << QDate(1991, 1, 1) << QDate(1991, 12, 31)
        << "Rules changed on 07.12.1991: 6 of 1-49 + 1 of 0-9"
        << "Rules changed on 07.12.1991: 6 of 1-49 + 1 of 0-9";
}

void TestViewHead::rulesLine()
{
    QFETCH(QString, lottery);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, line);
    QFETCH(QString, tooltip);
    // The period is set on DM before any view is made, and each view reads it when it gets its
    // lottery.
    DM->SetPeriod(from, to);
    for (const auto& [name, make] : Views()) {
        std::unique_ptr<TfrView> view(make());
        ShowLottery(view.get(), Lottery(lottery));
        // isHidden rather than isVisible, because these views are never shown: hidden exactly when
        // no line is expected.
        QVERIFY2(view->lblRulesChange->isHidden() == line.isEmpty(), name);
        QCOMPARE(view->lblRulesChange->text(), line);
        QCOMPARE(view->lblRulesChange->toolTip(), tooltip);
    }
    QVERIFY(FMessages.isEmpty());
}

void TestViewHead::noDrawsNote_data()
{
    QTest::addColumn<QList<QDate>>("draws"); // of Powerball
    QTest::addColumn<QString>("note");       // empty: no note is shown

    const QString noDraws = "No draws between 01.03.2025 and 31.03.2025.\n";
    QTest::newRow("a lottery without stored draws")
        << QList<QDate>{} << noDraws + "This lottery has no stored draws yet.";
    QTest::newRow("stored draws before and after the period, not in it")
        << QList<QDate>{QDate(2024, 7, 10), QDate(2025, 2, 28), QDate(2020, 1, 4),
                        QDate(2025, 4, 1)}
        << noDraws + "Stored draws of this lottery: 04.01.2020 - 01.04.2025.";
    QTest::newRow("a draw on the period's last day") << QList<QDate>{QDate(2025, 3, 31)} << "";
}

void TestViewHead::noDrawsNote()
{
    QFETCH(QList<QDate>, draws);
    QFETCH(QString, note);
    const TLottery powerball = Lottery("Powerball");
    // Dates are added out of order; the note must still name the earliest and the latest stored
    // draw.
    for (const QDate& date : draws)
        DM->AddDraw(powerball.ID(), date, "1,2,3,4,5", "6");
    // Another lottery's draw in the period changes nothing.
    DM->AddDraw(Lottery("Lotto 6aus49").ID(), QDate(2025, 3, 5), "1,2,3,4,5,6", "7");
    DM->SetPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    for (const auto& [name, make] : Views()) {
        std::unique_ptr<TfrView> view(make());
        // A fixed size makes the layout, and so the cut checks, the same on every run; the view is
        // shown so that isVisible means something.
        view->resize(781, 561);
        view->show();
        ShowLottery(view.get(), powerball);
        // A draw on the period's last day is inside the period, so no note is shown then.
        QVERIFY2(view->lblNoDraws->isVisible() == !note.isEmpty(), name);
        QCOMPARE(view->lblNoDraws->text(), note);
        if (note.isEmpty())
            continue;
        // Over the body of the view, whole, and inside it.
        QWidget* host = view->lblNoDraws->parentWidget();
        // The label's geometry is in its parent's coordinates and rect() in the parent's own, so
        // this holds only if the label lies wholly inside its parent.
        QVERIFY2(host->rect().contains(view->lblNoDraws->geometry()), name);
        // Larger y lies lower, so the note's top edge must sit below the period panel's.
        QVERIFY2(view->lblNoDraws->mapTo(view.get(), QPoint(0, 0)).y() >
                     view->pnlPeriod->mapTo(view.get(), QPoint(0, 0)).y(),
                 name);
        QVERIFY2(Cut(view.get()).isEmpty(), qPrintable(Cut(view.get()).join("; ")));
    }
    QVERIFY(FMessages.isEmpty());
}

void TestViewHead::notesFollowTheLanguageAndFitIt_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("two");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("none");

    QTest::newRow("English") << "en"
                             << "Rules changed on 07.10.2015: 5 of 1-69 + 1 of 1-26"
                             << "Rule changes in this period: 2; the latest on 07.10.2015: "
                                "5 of 1-69 + 1 of 1-26"
                             << "No draws between 01.12.2026 and 31.12.2026.\nStored draws of "
                                "this lottery: 09.10.2013 - 13.11.2026."
                             << "No draws between 01.12.2026 and 31.12.2026.\nThis lottery has "
                                "no stored draws yet.";
    QTest::newRow("German") << "de"
                            << "Regeländerung am 07.10.2015: 5 aus 1-69 + 1 aus 1-26"
                            << "Regeländerungen im Zeitraum: 2; zuletzt am 07.10.2015: "
                               "5 aus 1-69 + 1 aus 1-26"
                            << "Keine Ziehungen zwischen dem 01.12.2026 und dem 31.12.2026.\n"
                               "Gespeicherte Ziehungen dieser Lotterie: vom 09.10.2013 bis zum "
                               "13.11.2026."
                            << "Keine Ziehungen zwischen dem 01.12.2026 und dem 31.12.2026.\nFür "
                               "diese Lotterie sind noch keine Ziehungen gespeichert.";
    QTest::newRow("Russian") << "ru"
                             << "Смена правил 07.10.2015: 5 из 1-69 + 1 из 1-26"
                             << "Смен правил за период: 2; последняя 07.10.2015: "
                                "5 из 1-69 + 1 из 1-26"
                             << "Нет розыгрышей с 01.12.2026 по 31.12.2026.\nСохранённые "
                                "розыгрыши этой лотереи: с 09.10.2013 по 13.11.2026."
                             << "Нет розыгрышей с 01.12.2026 по 31.12.2026.\nДля этой лотереи "
                                "ещё нет сохранённых розыгрышей.";
}

void TestViewHead::notesFollowTheLanguageAndFitIt()
{
    QFETCH(QString, language);
    QFETCH(QString, one);
    QFETCH(QString, two);
    QFETCH(QString, stored);
    QFETCH(QString, none);
    const TLottery powerball = Lottery("Powerball");
    const TLottery megaMillions = Lottery("Mega Millions");
    // These two draws bound the stored range that the note names for a period without draws.
    DM->AddDraw(powerball.ID(), QDate(2013, 10, 9), "1,2,3,4,5", "6");
    DM->AddDraw(powerball.ID(), QDate(2026, 11, 13), "1,2,3,4,5", "6");
    for (const auto& [name, make] : Views()) {
        std::unique_ptr<TfrView> view(make());
        view->resize(781, 561);
        view->show();

        // Shown in English first, the head follows a change of language without a new load,
        // as the main window changes it.
        DM->SetPeriod(QDate(2014, 1, 1), QDate(2016, 12, 31));
        ShowLottery(view.get(), powerball);
        UseLanguage(language);
        // ApplyLanguage redraws the head in the new language from what is already loaded.
        view->ApplyLanguage();
        QCOMPARE(view->lblRulesChange->text(), one);
        QVERIFY2(Cut(view.get()).isEmpty(), qPrintable(Cut(view.get()).join("; ")));

        // The wider period spans two changes, so the line switches to the count form.
        DM->SetPeriod(QDate(2010, 1, 1), QDate(2016, 12, 31));
        ShowLottery(view.get(), powerball);
        QCOMPARE(view->lblRulesChange->text(), two);
        QVERIFY2(Cut(view.get()).isEmpty(), qPrintable(Cut(view.get()).join("; ")));

        // A period after the last stored draw gives the note with the stored range.
        DM->SetPeriod(QDate(2026, 12, 1), QDate(2026, 12, 31));
        ShowLottery(view.get(), powerball);
        QCOMPARE(view->lblNoDraws->text(), stored);
        QVERIFY2(view->lblNoDraws->isVisible(), name);
        QVERIFY2(Cut(view.get()).isEmpty(), qPrintable(Cut(view.get()).join("; ")));

        // This lottery has no stored draws, so the note says none are stored.
        ShowLottery(view.get(), megaMillions);
        QCOMPARE(view->lblNoDraws->text(), none);
        QVERIFY2(Cut(view.get()).isEmpty(), qPrintable(Cut(view.get()).join("; ")));
        UseLanguage("en");
    }
    QVERIFY(FMessages.isEmpty());
}

void TestViewHead::theWindowStartsOnTheCurrentMonthAndSaysItIsEmpty()
{
    // The window makes its views from these meta-objects, so they are set before it is built.
    TfmMain::DrawsViewClass = &TfrmDraws::staticMetaObject;
    TfmMain::FrequencyViewClass = &TfrmFrequency::staticMetaObject;
    TfmMain::GapsViewClass = &TfrmGaps::staticMetaObject;
    TfmMain::RythmViewClass = &TfrmRythm::staticMetaObject;
    const TLottery first = DM->GetLotteries().first();
    DM->AddDraw(first.ID(), QDate(2026, 11, 28), "1,2,3,4,5,6", "7");
    // The second argument stands for today; the window's period starts on that month's first day
    // and ends on its last.
    TfmMain window(nullptr, QDate(2026, 12, 17));
    window.show();
    QCOMPARE(window.dtpPeriodFrom->date(), QDate(2026, 12, 1));
    QCOMPARE(window.dtpPeriodTo->date(), QDate(2026, 12, 31));
    // The draws view must be the current one at start; otherwise the cast gives null.
    auto* view = qobject_cast<TfrmDraws*>(window.CurrentFrame());
    QVERIFY(view);
    QVERIFY(view->lblNoDraws->isVisible());
    // One stored draw makes both ends of the stored range the same day.
    QCOMPARE(view->lblNoDraws->text(),
             QStringLiteral("No draws between 01.12.2026 and 31.12.2026.\nStored draws of this "
                            "lottery: 28.11.2026 - 28.11.2026."));
    QVERIFY2(Cut(&window).isEmpty(), qPrintable(Cut(&window).join("; ")));
    QVERIFY(FMessages.isEmpty());
}

// QTEST_MAIN creates a QApplication, which widgets need.
QTEST_MAIN(TestViewHead)
#include "tst_view_head.moc"
