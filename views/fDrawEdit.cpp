#include "fDrawEdit.h"

#include "dmMain.h"
#include "fWait.h"
#include "uDrawCheck.h"
#include "uFonts.h"
#include "uMessages.h"
#include "uNumberUtils.h"
#include "uValidators.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// Tab leaves the date for the next box instead of stepping through day, month and year; the
// arrow keys and the separator still move between them.
class TDateField : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool ANext) override { return QWidget::focusNextPrevChild(ANext); }
};

} // namespace

TfmDrawEdit::TfmDrawEdit(QWidget* AOwner, const TLottery& ALottery,
                         const std::optional<TDraw>& ADraw)
    : QDialog(AOwner), FLottery(ALottery), FDraw(ADraw), FIsNew(!ADraw.has_value())
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(464, 431);
    QFont font(UiFontFamily);
    font.setPixelSize(12);
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(13, 13, 13, 10);
    layout->setSpacing(6);

    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setFixedHeight(50);
    pnlTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont titleFont(TitleFontFamily);
    titleFont.setPixelSize(19);
    titleFont.setBold(true);
    pnlTitle->setFont(titleFont);
    layout->addWidget(pnlTitle);

    dtpDate = new TDateField(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setDateRange(TDrawCheck::FirstDate(), TDrawCheck::LastDate());
    dtpDate->setFixedHeight(23);
    layout->addWidget(dtpDate);

    lblRules = new QLabel(this);
    lblRules->setObjectName(QStringLiteral("lblRules"));
    lblRules->setWordWrap(true);
    lblRules->setTextFormat(Qt::PlainText);
    lblRules->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the rules and a line on boxes set aside, so that the boxes do not jump when
    // the date sets some aside.
    lblRules->setMinimumHeight(2 * lblRules->fontMetrics().lineSpacing());
    layout->addWidget(lblRules);

    lblProblem = new QLabel(this);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setWordWrap(true);
    lblProblem->setTextFormat(Qt::PlainText);
    QPalette red = lblProblem->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    lblProblem->setPalette(red);
    lblProblem->hide();
    layout->addWidget(lblProblem);

    auto* groups = new QHBoxLayout();
    gbxMainNumbers = new QGroupBox(this);
    gbxMainNumbers->setObjectName(QStringLiteral("gbxMainNumbers"));
    gbxMainNumbers->setFixedWidth(225);
    gbxExtraNumbers = new QGroupBox(this);
    gbxExtraNumbers->setObjectName(QStringLiteral("gbxExtraNumbers"));
    lblNoExtraNumbers = new QLabel(gbxExtraNumbers);
    lblNoExtraNumbers->setObjectName(QStringLiteral("lblNoExtraNumbers"));
    lblNoExtraNumbers->setWordWrap(true);
    lblNoExtraNumbers->setGeometry(10, 27, 207, 40);
    lblNoExtraNumbers->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblNoExtraNumbers->setEnabled(false); // a note, greyed like a disabled text
    groups->addWidget(gbxMainNumbers);
    groups->addWidget(gbxExtraNumbers);
    layout->addLayout(groups, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {btnOK, btnCancel}) {
        button->setFixedSize(75, 35);
        button->setAutoDefault(false); // Enter does not press either button
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TfmDrawEdit::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmDrawEdit::btnCancelClick);

    FMain.Box = gbxMainNumbers;
    FMain.Edits = &MainEdits;
    FExtra.Box = gbxExtraNumbers;
    FExtra.Edits = &ExtraEdits;

    Init();
    ApplyLanguage();
    connect(dtpDate, &QDateEdit::dateChanged, this, &TfmDrawEdit::DateChanged);
    if (!FLoadProblem.isEmpty()) {
        const QString code = DM ? DM->LanguageCode() : QStringLiteral("en");
        lblProblem->setText(FLoadProblem +
                            TTranslations::GetText(code, QStringLiteral("DRAW_ENTER_AGAIN")));
        lblProblem->show();
    }

    SetTabChain();
    dtpDate->setFocus();
}

void TfmDrawEdit::SetTabChain()
{
    // The keyboard goes the way the eye reads: the date, the numbers, then OK and Cancel.
    QList<QWidget*> chain{dtpDate};
    for (QLineEdit* edit : MainEdits + ExtraEdits)
        chain.append(edit);
    chain << btnOK << btnCancel;
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void TfmDrawEdit::Init()
{
    const QString code = DM ? DM->LanguageCode() : QStringLiteral("en");
    setWindowTitle(TTranslations::GetText(code, FIsNew ? QStringLiteral("DRAW_ADD")
                                                       : QStringLiteral("DRAW_EDIT")));
    dtpDate->setDate(FIsNew ? QDate::currentDate() : FDraw->DrawDate());
    pnlTitle->setText(windowTitle());
    // Without a database there is nothing to store either; the lottery's own row stands in.
    if (DM && DM->IsConnected())
        FRules = DM->GetLotteryRules(FLottery.ID());
    if (FDraw) {
        FMain.Texts =
            StoredTexts(FDraw->MainNumbers(), QStringLiteral("DRAW_STORED_MAIN_UNREADABLE"));
        FExtra.Texts =
            StoredTexts(FDraw->ExtraNumbers(), QStringLiteral("DRAW_STORED_EXTRA_UNREADABLE"));
    }
    BuildControls();
}

QStringList TfmDrawEdit::StoredTexts(const QString& AStored, const QString& AUnreadableKey)
{
    // A stored draw may hold fewer numbers than its date's rules, or a text that is not a
    // number list: the boxes it cannot fill start empty, and the problem is told.
    QStringList texts;
    try {
        for (const int value : TNumberUtils::ParseNumbers(AStored))
            texts.append(QString::number(value));
    } catch (const EConvertError&) {
        const QString code = DM ? DM->LanguageCode() : QStringLiteral("en");
        FLoadProblem += TTranslations::GetText(code, AUnreadableKey)
                            .arg(TDrawCheck::Visible(QStringView(AStored).left(60))) +
                        QLatin1Char(' ');
    }
    return texts;
}

void TfmDrawEdit::BuildControls()
{
    FBoxRules = TDrawRules::For(FLottery, FRules, dtpDate->date());
    FitGroup(FMain, FBoxRules.MainCount);
    FitGroup(FExtra, FBoxRules.ExtraCount);
    lblNoExtraNumbers->setVisible(ExtraEdits.isEmpty());
    ShowRules();
}

void TfmDrawEdit::DateChanged(QDate ADate)
{
    const TDrawRules rules = TDrawRules::For(FLottery, FRules, ADate);
    const bool sameBoxes =
        rules.MainCount == FBoxRules.MainCount && rules.ExtraCount == FBoxRules.ExtraCount;
    BuildControls();
    if (!sameBoxes)
        SetTabChain();
}

void TfmDrawEdit::FitGroup(TBoxGroup& AGroup, int ACount)
{
    const int marginTop = 27;
    const int marginLeft = 35;
    const int edWidth = 75;
    const int edMarginTop = 3;
    const int posTop = 30;
    const int posLeft = 10;

    QList<QLineEdit*>& edits = *AGroup.Edits;
    // The boxes that stay keep their widgets, and with them focus, selection and undo; what
    // they hold is noted so that it can come back.
    for (int i = 0; i < edits.size(); ++i) {
        while (AGroup.Texts.size() <= i)
            AGroup.Texts.append(QString());
        AGroup.Texts[i] = edits.at(i)->text();
    }
    while (edits.size() > ACount) {
        delete edits.takeLast();
        delete AGroup.Labels.takeLast();
    }
    for (int i = edits.size(); i < ACount; ++i) {
        const int top = posTop + marginTop * i;
        auto* label = new QLabel(QStringLiteral("N %1").arg(i + 1), AGroup.Box);
        label->move(posLeft, top);
        label->show();
        auto* edit = new QLineEdit(AGroup.Box);
        edit->setObjectName(QStringLiteral("N%1").arg(i + 1));
        edit->setGeometry(posLeft + marginLeft, top - edMarginTop, edWidth,
                          edit->sizeHint().height());
        edit->setText(AGroup.Texts.value(i));
        edit->show();
        AGroup.Labels.append(label);
        edits.append(edit);
    }
}

void TfmDrawEdit::ShowRules()
{
    const QString code = DM ? DM->LanguageCode() : QStringLiteral("en");
    auto text = [&](const char* AKey) {
        return TTranslations::GetText(code, QString::fromLatin1(AKey));
    };
    QString rules = text("DRAW_RULES_COUNT")
                        .arg(FBoxRules.MainCount)
                        .arg(FBoxRules.MainStart)
                        .arg(FBoxRules.MainFinish);
    if (FBoxRules.ExtraCount > 0)
        rules += QStringLiteral(" + ") + text("DRAW_RULES_COUNT")
                                             .arg(FBoxRules.ExtraCount)
                                             .arg(FBoxRules.ExtraStart)
                                             .arg(FBoxRules.ExtraFinish);
    QString shown = text("DRAW_RULES_OF_DATE").arg(rules);

    // What the boxes that the date took away hold is not stored with the draw; the user is
    // told, and it returns with its boxes when the date moves back.
    QStringList aside;
    for (const TBoxGroup* group : {&FMain, &FExtra}) {
        for (int i = group->Edits->size(); i < group->Texts.size(); ++i) {
            const QString typed = group->Texts.at(i).trimmed();
            if (!typed.isEmpty())
                aside.append(QStringLiteral("%1, N %2: %3")
                                 .arg(group->Box->title())
                                 .arg(i + 1)
                                 .arg(TDrawCheck::Visible(QStringView(typed).left(20))));
        }
    }
    if (!aside.isEmpty())
        shown += QLatin1Char('\n') + text("DRAW_SET_ASIDE").arg(aside.join(QStringLiteral("; ")));
    lblRules->setText(shown);
}

void TfmDrawEdit::ApplyLanguage()
{
    const QString code = DM ? DM->LanguageCode() : QStringLiteral("en");
    gbxMainNumbers->setTitle(TTranslations::GetText(code, QStringLiteral("MAIN_NUMBERS")));
    gbxExtraNumbers->setTitle(TTranslations::GetText(code, QStringLiteral("EXTRA_NUMBERS")));
    btnOK->setText(TTranslations::GetText(code, QStringLiteral("BTN_OK")));
    btnCancel->setText(TTranslations::GetText(code, QStringLiteral("BTN_CANCEL")));
    lblNoExtraNumbers->setText(TTranslations::GetText(code, QStringLiteral("DRAW_NO_EXTRA")));
    ShowRules(); // names the groups by their captions
}

bool TfmDrawEdit::ReadNumbers(QList<int>& AMain, QList<int>& AExtra)
{
    const QString code = DM ? DM->LanguageCode() : QStringLiteral("en");
    auto text = [&](const char* AKey) {
        return TTranslations::GetText(code, QString::fromLatin1(AKey));
    };
    auto edits = [&](TNumberKind AKind) {
        return AKind == TNumberKind::Main ? MainEdits : ExtraEdits;
    };
    auto refuse = [&](QWidget* AFocus, const QString& AWhere, const QString& AReason) {
        QString message = text("VALUES_NOT_VALID");
        if (!AReason.isEmpty())
            message += QLatin1Char('\n') +
                       (AWhere.isEmpty() ? QString() : AWhere + QStringLiteral(": ")) + AReason;
        TMessages::Show(this, message);
        AFocus->setFocus();
        return false;
    };
    // "Main numbers, N 3": the group's caption and the box's label.
    auto box = [&](TNumberKind AKind, int AIndex) {
        return (AKind == TNumberKind::Main ? gbxMainNumbers : gbxExtraNumbers)->title() +
               QStringLiteral(", N %1").arg(AIndex + 1);
    };

    const QDate date = dtpDate->date();
    const TDrawRules rules = FBoxRules; // those of the date: the boxes follow it
    AMain.clear();
    AExtra.clear();
    for (const TNumberKind kind : {TNumberKind::Main, TNumberKind::Extra}) {
        const QList<QLineEdit*> boxes = edits(kind);
        QList<int>& into = kind == TNumberKind::Main ? AMain : AExtra;
        for (int i = 0; i < boxes.size(); ++i) {
            const QString typed = boxes.at(i)->text();
            int value = 0;
            switch (TValidators::ReadBox(typed, value)) {
            case TValidators::Number:
                into.append(value);
                continue;
            case TValidators::Empty:
                return refuse(boxes.at(i), box(kind, i), text("DRAW_BOX_EMPTY"));
            case TValidators::TooLong:
                return refuse(boxes.at(i), box(kind, i),
                              text("DRAW_BOX_TOO_LONG").arg(typed.size()));
            case TValidators::TooLarge:
                return refuse(
                    boxes.at(i), box(kind, i),
                    text("DRAW_BOX_OUTSIDE")
                        .arg(typed.trimmed())
                        .arg(kind == TNumberKind::Main ? rules.MainStart : rules.ExtraStart)
                        .arg(kind == TNumberKind::Main ? rules.MainFinish : rules.ExtraFinish));
            case TValidators::NotWhole:
                return refuse(boxes.at(i), box(kind, i),
                              text("DRAW_BOX_NOT_WHOLE").arg(TDrawCheck::Visible(typed)));
            }
        }
    }

    const std::optional<TDrawProblem> problem = TDrawCheck::Check(rules, date, AMain, AExtra);
    if (!problem)
        return true;
    const QList<QLineEdit*> boxes = edits(problem->Kind);
    QWidget* at = problem->Index >= 0 && problem->Index < boxes.size()
                      ? static_cast<QWidget*>(boxes.at(problem->Index))
                  : boxes.isEmpty() ? static_cast<QWidget*>(dtpDate)
                                    : static_cast<QWidget*>(boxes.first());
    switch (problem->Reason) {
    case TDrawProblem::DateOutOfRange:
        return refuse(dtpDate, {},
                      text("DRAW_DATE_OUTSIDE")
                          .arg(TDrawCheck::FirstDate().toString(QStringLiteral("dd.MM.yyyy")),
                               TDrawCheck::LastDate().toString(QStringLiteral("dd.MM.yyyy"))));
    case TDrawProblem::OutOfRange:
        return refuse(
            at, box(problem->Kind, problem->Index),
            text("DRAW_BOX_OUTSIDE").arg(problem->Value).arg(problem->Start).arg(problem->Finish));
    case TDrawProblem::Twice:
        return refuse(at, box(problem->Kind, problem->Index),
                      text("DRAW_BOX_TWICE").arg(problem->Value).arg(problem->FirstIndex + 1));
    case TDrawProblem::ListTooLong:
        return refuse(
            at, (problem->Kind == TNumberKind::Main ? gbxMainNumbers : gbxExtraNumbers)->title(),
            text("DRAW_NUMBERS_TOO_LONG").arg(problem->Count).arg(problem->Needed));
    case TDrawProblem::TooFew:
    case TDrawProblem::TooMany:
        break; // the dialog has a box for every number of the date's rules
    }
    return refuse(at, {}, {});
}

void TfmDrawEdit::btnOKClick()
{
    QList<int> main;
    QList<int> extra;
    if (!ReadNumbers(main, extra))
        return;
    try {
        // The plain form: what was typed as 007 or +7 is stored as 7.
        const QString mainNumbers = TDrawCheck::JoinNumbers(main);
        const QString extraNumbers = TDrawCheck::JoinNumbers(extra);
        if (!DM)
            throw EDrawscopeError(QStringLiteral("There is no database connection."));
        // A correction, or a draw dated before the latest, rewrites the running values of the
        // history after it, which takes a moment on a long history: the wait window says so.
        // The newest draw is stored at once and shows none.
        const bool rewrites = !FIsNew || dtpDate->date() < DM->GetDrawSpan(FLottery.ID()).Latest;
        std::unique_ptr<TfmWait> wait;
        if (rewrites) {
            wait = std::make_unique<TfmWait>(this);
            wait->lblInfo->setText(
                TTranslations::GetText(DM->LanguageCode(), QStringLiteral("SAVING_DRAW")));
            wait->show();
            wait->repaint();
        }
        setEnabled(false);
        {
            FSaving = true;
            const auto enable = qScopeGuard([this] {
                FSaving = false;
                setEnabled(true);
            });
            // The rewrite runs on another thread, and the windows keep painting meanwhile.
            if (FIsNew && !rewrites) {
                FSavedDrawId =
                    DM->AddDraw(FLottery.ID(), dtpDate->date(), mainNumbers, extraNumbers);
            } else if (FIsNew) {
                FSavedDrawId = DM->AddDrawInBackground(FLottery.ID(), dtpDate->date(), mainNumbers,
                                                       extraNumbers);
            } else {
                DM->UpdateDrawInBackground(FDraw->ID(), dtpDate->date(), mainNumbers, extraNumbers);
                FSavedDrawId = FDraw->ID();
            }
        }
        wait.reset();
        FDoneAfterSaving.reset(); // the draw is stored: the dialog ends as OK ends it
        accept();
    } catch (const EDrawscopeError& e) {
        TMessages::Show(this, QStringLiteral("Error: ") + e.Message());
    } catch (const std::exception& e) {
        TMessages::ShowFailure(this, e);
    }
    // The write failed, and the program asked the dialog to end meanwhile (it is being ended).
    if (const std::optional<int> asked = std::exchange(FDoneAfterSaving, std::nullopt))
        done(*asked);
}

void TfmDrawEdit::done(int AResult)
{
    // A write that has begun cannot be called back: an end asked for meanwhile comes after it.
    if (FSaving) {
        FDoneAfterSaving = AResult;
        return;
    }
    QDialog::done(AResult);
}

void TfmDrawEdit::btnCancelClick()
{
    reject();
}

void TfmDrawEdit::closeEvent(QCloseEvent* AEvent)
{
    if (FSaving) {
        AEvent->ignore();
        return;
    }
    QDialog::closeEvent(AEvent);
}

void TfmDrawEdit::keyPressEvent(QKeyEvent* AEvent)
{
    // Escape does not cancel: what was typed is not thrown away by a stray key.
    if (AEvent->key() == Qt::Key_Escape) {
        AEvent->ignore();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}
