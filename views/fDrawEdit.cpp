#include "fDrawEdit.h"

#include "dmMain.h"
#include "uDrawCheck.h"
#include "uFonts.h"
#include "uMessages.h"
#include "uNumberUtils.h"
#include "uValidators.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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

    Init();
    ApplyLanguage();
    if (!FLoadProblem.isEmpty()) {
        const QString code = DM ? DM->LanguageCode() : QStringLiteral("en");
        lblProblem->setText(FLoadProblem +
                            TTranslations::GetText(code, QStringLiteral("DRAW_ENTER_AGAIN")));
        lblProblem->show();
    }

    // The keyboard goes the way the eye reads: the date, the numbers, then OK and Cancel.
    QList<QWidget*> chain{dtpDate};
    for (QLineEdit* edit : MainEdits + ExtraEdits)
        chain.append(edit);
    chain << btnOK << btnCancel;
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
    dtpDate->setFocus();
}

void TfmDrawEdit::Init()
{
    const QString code = DM ? DM->LanguageCode() : QStringLiteral("en");
    setWindowTitle(TTranslations::GetText(code, FIsNew ? QStringLiteral("DRAW_ADD")
                                                       : QStringLiteral("DRAW_EDIT")));
    dtpDate->setDate(FIsNew ? QDate::currentDate() : FDraw->DrawDate());
    pnlTitle->setText(windowTitle());
    BuildControls();
}

void TfmDrawEdit::BuildControls()
{
    MainEdits =
        BuildGroup(gbxMainNumbers, FLottery.MainCount(), FDraw ? FDraw->MainNumbers() : QString(),
                   QStringLiteral("DRAW_STORED_MAIN_UNREADABLE"));
    ExtraEdits = BuildGroup(gbxExtraNumbers, FLottery.ExtraCount(),
                            FDraw ? FDraw->ExtraNumbers() : QString(),
                            QStringLiteral("DRAW_STORED_EXTRA_UNREADABLE"));
}

QList<QLineEdit*> TfmDrawEdit::BuildGroup(QGroupBox* AGroup, int ACount, const QString& AStored,
                                          const QString& AUnreadableKey)
{
    const int marginTop = 27;
    const int marginLeft = 35;
    const int edWidth = 75;
    const int edMarginTop = 3;

    // A stored draw may hold fewer numbers than the lottery has, or a text that is not a
    // number list: the boxes it cannot fill start empty, and the problem is told.
    QList<int> values;
    if (!FIsNew) {
        try {
            values = TNumberUtils::ParseNumbers(AStored);
        } catch (const EConvertError&) {
            const QString code = DM ? DM->LanguageCode() : QStringLiteral("en");
            FLoadProblem += TTranslations::GetText(code, AUnreadableKey)
                                .arg(TDrawCheck::Visible(QStringView(AStored).left(60))) +
                            QLatin1Char(' ');
        }
    }

    QList<QLineEdit*> edits;
    int posTop = 30;
    const int posLeft = 10;
    for (int i = 0; i < ACount; ++i) {
        auto* label = new QLabel(QStringLiteral("N %1").arg(i + 1), AGroup);
        label->move(posLeft, posTop);
        auto* edit = new QLineEdit(AGroup);
        edit->setObjectName(QStringLiteral("N%1").arg(i + 1));
        edit->setGeometry(posLeft + marginLeft, posTop - edMarginTop, edWidth,
                          edit->sizeHint().height());
        if (i < values.size())
            edit->setText(QString::number(values.at(i)));
        edits.append(edit);
        posTop += marginTop;
    }
    return edits;
}

void TfmDrawEdit::ApplyLanguage()
{
    const QString code = DM ? DM->LanguageCode() : QStringLiteral("en");
    gbxMainNumbers->setTitle(TTranslations::GetText(code, QStringLiteral("MAIN_NUMBERS")));
    gbxExtraNumbers->setTitle(TTranslations::GetText(code, QStringLiteral("EXTRA_NUMBERS")));
    btnOK->setText(TTranslations::GetText(code, QStringLiteral("BTN_OK")));
    btnCancel->setText(TTranslations::GetText(code, QStringLiteral("BTN_CANCEL")));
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
    const TDrawRules rules = TDrawRules::For(FLottery, date);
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

    const std::optional<TDrawProblem> problem = TDrawCheck::Check(FLottery, date, AMain, AExtra);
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
        break; // the dialog has a box for every number of the lottery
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
        if (FIsNew) {
            FSavedDrawId = DM->AddDraw(FLottery.ID(), dtpDate->date(), mainNumbers, extraNumbers);
        } else {
            DM->UpdateDraw(FDraw->ID(), dtpDate->date(), mainNumbers, extraNumbers);
            FSavedDrawId = FDraw->ID();
        }
        accept();
    } catch (const EDrawscopeError& e) {
        TMessages::Show(this, QStringLiteral("Error: ") + e.Message());
    } catch (const std::exception& e) {
        TMessages::ShowFailure(this, e);
    }
}

void TfmDrawEdit::btnCancelClick()
{
    reject();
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
