#include "fDrawEdit.h"

#include "dmMain.h"
#include "uControls.h"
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

    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtpDate->setCalendarPopup(true);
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

    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, dtpDate);
    connect(btnOK, &QPushButton::clicked, this, &TfmDrawEdit::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmDrawEdit::btnCancelClick);

    Init();
    ApplyLanguage();
    if (!FLoadProblem.isEmpty()) {
        lblProblem->setText(FLoadProblem + QStringLiteral("Enter the numbers again."));
        lblProblem->show();
    }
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
                   QStringLiteral("main numbers"));
    ExtraEdits =
        BuildGroup(gbxExtraNumbers, FLottery.ExtraCount(),
                   FDraw ? FDraw->ExtraNumbers() : QString(), QStringLiteral("extra numbers"));
}

QList<QLineEdit*> TfmDrawEdit::BuildGroup(QGroupBox* AGroup, int ACount, const QString& AStored,
                                          const QString& AWhat)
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
        } catch (const EConvertError& e) {
            FLoadProblem += QStringLiteral("The stored %1 \"%2\" are not a list of numbers (%3). ")
                                .arg(AWhat, AStored.left(60), e.Message());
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

void TfmDrawEdit::btnOKClick()
{
    if (!TValidators::ValidateEdit(this))
        return;
    try {
        const QString mainNumbers = TControls::GetEditValues(gbxMainNumbers);
        const QString extraNumbers = TControls::GetEditValues(gbxExtraNumbers);
        if (!DM)
            throw EDrawscopeError(QStringLiteral("There is no database connection."));
        if (FIsNew)
            DM->AddDraw(FLottery.ID(), dtpDate->date(), mainNumbers, extraNumbers);
        else
            DM->UpdateDraw(FDraw->ID(), dtpDate->date(), mainNumbers, extraNumbers);
        accept();
    } catch (const EDrawscopeError& e) {
        TMessages::Show(this, QStringLiteral("Error: ") + e.Message());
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
