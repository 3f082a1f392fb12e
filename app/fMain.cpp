#include "fMain.h"

#include "dmMain.h"
#include "uDatePicker.h"
#include "uDateUtils.h"
#include "uFonts.h"
#include "uMessages.h"
#include "uQuery.h"
#include "uViewPrinter.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfmMain* fmMain = nullptr;

const QMetaObject* TfmMain::DrawsViewClass = nullptr;
const QMetaObject* TfmMain::FrequencyViewClass = nullptr;
const QMetaObject* TfmMain::GapsViewClass = nullptr;
const QMetaObject* TfmMain::RythmViewClass = nullptr;

namespace {

const int kLeft = 13;
const int kWidth = 174;

QFont BaseFont()
{
    QFont font(UiFontFamily);
    font.setPixelSize(12);
    return font;
}

} // namespace

TfmMain::TfmMain(QWidget* AParent, QDate AToday) : QWidget(AParent)
{
    CreateControls();
    FormCreate(AToday);
}

TfmMain::~TfmMain()
{
    // The view goes before the lists that its lottery was taken from.
    delete FCurrentFrame;
}

void TfmMain::CreateControls()
{
    setWindowTitle(QStringLiteral("Drawscope"));
    setFixedSize(984, 561);
    setFont(BaseFont());
    // The window is painted in the button-face colour through its palette and not by making
    // Button its background role: children inherit the background role, and a label on a
    // Button background draws in the button-text colour whatever colour it was given.
    QPalette face = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        face.setColor(group, QPalette::Window, face.color(group, QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    pnlLeft = new QWidget(this);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlLeft->setGeometry(0, 0, 200, 561);

    auto place = [](QWidget* AControl, const char* AName, int ATop, int AHeight) {
        AControl->setObjectName(QLatin1String(AName));
        AControl->setGeometry(kLeft, ATop, kWidth, AHeight);
    };

    lblLotteryName = new QLabel(pnlLeft); // empty until a lottery is selected
    QFont titleFont(TitleFontFamily);
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    lblLotteryName->setFont(titleFont);
    QPalette blue = lblLotteryName->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    lblLotteryName->setPalette(blue);
    place(lblLotteryName, "lblLotteryName", 13, 21);

    cmbLotteries = new QComboBox(pnlLeft);
    cmbLotteries->setEditable(true);
    cmbLotteries->setInsertPolicy(QComboBox::NoInsert);
    cmbLotteries->installEventFilter(this);
    place(cmbLotteries, "cmbLotteries", 47, 23);

    lblPeriod = new QLabel(QStringLiteral("lblPeriod"), pnlLeft);
    place(lblPeriod, "lblPeriod", 88, 15);
    dtpPeriodFrom = new TDatePicker(pnlLeft);
    place(dtpPeriodFrom, "dtpPeriodFrom", 109, 23);
    dtpPeriodTo = new TDatePicker(pnlLeft);
    place(dtpPeriodTo, "dtpPeriodTo", 140, 23);

    btnDraws = new QPushButton(QStringLiteral("btnDraws"), pnlLeft);
    place(btnDraws, "btnDraws", 181, 30);
    lblAnalytics = new QLabel(QStringLiteral("lblAnalytics"), pnlLeft);
    place(lblAnalytics, "lblAnalytics", 229, 15);
    btnFrequency = new QPushButton(QStringLiteral("btnFrequency"), pnlLeft);
    place(btnFrequency, "btnFrequency", 250, 30);
    btnGaps = new QPushButton(QStringLiteral("btnGaps"), pnlLeft);
    place(btnGaps, "btnGaps", 288, 30);
    btnNumberRythm = new QPushButton(QStringLiteral("btnNumberRythm"), pnlLeft);
    place(btnNumberRythm, "btnNumberRythm", 326, 30);

    lblLanguage = new QLabel(QStringLiteral("Language"), pnlLeft);
    place(lblLanguage, "lblLanguage", 504, 15);
    cmbLanguages = new QComboBox(pnlLeft);
    place(cmbLanguages, "cmbLanguages", 525, 23);

    bvlMain = new QFrame(this);
    bvlMain->setObjectName(QStringLiteral("bvlMain"));
    bvlMain->setFrameShape(QFrame::VLine);
    bvlMain->setFrameShadow(QFrame::Raised);
    bvlMain->setGeometry(200, 0, 3, 561);

    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setGeometry(203, 0, 781, 561);
    // The view on the right prints, or goes to a PDF file: Ctrl+P, or its context menu where
    // no grid or chart has a menu of its own.
    auto* print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, [this] {
        if (FCurrentFrame)
            TViewPrinter::PrintWithDialog(FCurrentFrame);
    });
    pnlMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnlMain, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        if (!FCurrentFrame)
            return;
        const QString code = DM ? DM->LanguageCode() : QStringLiteral("en");
        QMenu menu(pnlMain);
        QAction* printAction =
            menu.addAction(TTranslations::GetText(code, QStringLiteral("PRINT")), this,
                           [this] { TViewPrinter::PrintWithDialog(FCurrentFrame); });
        printAction->setShortcut(QKeySequence::Print);
        menu.addAction(TTranslations::GetText(code, QStringLiteral("EXPORT_PDF")), this,
                       [this] { TViewPrinter::ExportPdfWithDialog(FCurrentFrame); });
        menu.exec(pnlMain->mapToGlobal(APos));
    });
    auto* host = new QVBoxLayout(pnlMain);
    host->setContentsMargins(0, 0, 0, 0);

    setTabOrder(cmbLotteries, dtpPeriodFrom);
    setTabOrder(dtpPeriodFrom, dtpPeriodTo);
    setTabOrder(dtpPeriodTo, btnDraws);
    setTabOrder(btnDraws, btnFrequency);
    setTabOrder(btnFrequency, cmbLanguages);
    setTabOrder(cmbLanguages, btnGaps);
    setTabOrder(btnGaps, btnNumberRythm);

    // Each handler shows its own failure; the window stays usable.
    const auto guarded = [this](void (TfmMain::*AHandler)()) {
        return [this, AHandler] { TMessages::Guard(this, [&] { (this->*AHandler)(); }); };
    };
    connect(cmbLotteries, &QComboBox::currentTextChanged, this,
            guarded(&TfmMain::cmbLotteriesChange));
    for (TDatePicker* picker : {dtpPeriodFrom, dtpPeriodTo}) {
        connect(picker, &TDatePicker::CloseUp, this, guarded(&TfmMain::dtpPeriodFromCloseUp));
        connect(picker, &TDatePicker::DateEntered, this, guarded(&TfmMain::dtpPeriodFromCloseUp));
        // After the focus has settled, so that a message box does not open inside its change.
        connect(picker, &TDatePicker::Left, this, guarded(&TfmMain::dtpPeriodLeft),
                Qt::QueuedConnection);
    }
    const auto showView = [this](const QMetaObject* const& AClass) {
        // Read at the click: tests put their own classes in place.
        return [this, &AClass] { TMessages::Guard(this, [&] { ShowView(AClass); }); };
    };
    connect(btnDraws, &QPushButton::clicked, this, showView(DrawsViewClass));
    connect(btnFrequency, &QPushButton::clicked, this, showView(FrequencyViewClass));
    connect(btnGaps, &QPushButton::clicked, this, showView(GapsViewClass));
    connect(btnNumberRythm, &QPushButton::clicked, this, showView(RythmViewClass));
    connect(cmbLanguages, &QComboBox::activated, this,
            [this](int AIndex) { TMessages::Guard(this, [&] { cmbLanguagesChange(AIndex); }); });
}

void TfmMain::FormCreate(QDate AToday)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Without a database the data module has said so already; the steps that read it are
    // left out rather than reported a second time, and the window opens with what it has.
    try {
        const bool connected = DM && DM->IsConnected();
        if (connected) {
            SetLanguages();
            SetLotteries();
        }
        SetPeriod(AToday);
        if (connected)
            ShowView(DrawsViewClass);
    } catch (const EDrawscopeError& e) {
        TMessages::Show(this, e.Message());
    }
    ApplyLanguage();
}

void TfmMain::SetLanguages()
{
    FLanguages = DM->GetLanguages();
    const QSignalBlocker blocker(cmbLanguages);
    cmbLanguages->clear();
    for (const TLanguage& language : std::as_const(FLanguages))
        cmbLanguages->addItem(language.LanguageName());
    cmbLanguages->setCurrentIndex(-1);
    if (const auto& current = DM->CurrentLanguage()) {
        for (int i = 0; i < FLanguages.size(); ++i)
            if (FLanguages[i].ID() == current->ID()) {
                cmbLanguages->setCurrentIndex(i);
                break;
            }
    }
}

void TfmMain::SetLotteries()
{
    FLotteries = DM->GetLotteries();
    {
        const QSignalBlocker blocker(cmbLotteries);
        cmbLotteries->clear();
        for (const TLottery& lottery : std::as_const(FLotteries))
            cmbLotteries->addItem(lottery.ToString());
        if (!FLotteries.isEmpty())
            cmbLotteries->setCurrentIndex(0);
    }
    UpdateSelectedLottery();
}

void TfmMain::SetPeriod(QDate AToday)
{
    QDate first, last;
    TDateUtils::GetCurrentMonthPeriod(first, last, AToday);
    if (DM)
        DM->SetPeriod(first, last);
    dtpPeriodFrom->setDate(first);
    dtpPeriodTo->setDate(last);
}

void TfmMain::UpdateSelectedLottery()
{
    // A typed text selects the entry that it names exactly, and no entry otherwise.
    int index = cmbLotteries->currentIndex();
    if (index < 0 || cmbLotteries->itemText(index) != cmbLotteries->currentText()) {
        index = cmbLotteries->findText(cmbLotteries->currentText(),
                                       Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (index >= 0) {
            const QSignalBlocker blocker(cmbLotteries);
            cmbLotteries->setCurrentIndex(index);
        }
    }
    if (index < 0 || index >= FLotteries.size()) {
        FLottery.reset();
        lblLotteryName->clear();
        return;
    }
    FLottery = FLotteries.at(index);
    lblLotteryName->setText(FLottery->ToString());
}

void TfmMain::cmbLotteriesChange()
{
    const std::optional<int> before =
        FLottery ? std::optional<int>(FLottery->ID()) : std::optional<int>();
    UpdateSelectedLottery();
    const std::optional<int> after =
        FLottery ? std::optional<int>(FLottery->ID()) : std::optional<int>();
    // The view must never show one lottery under the name of another (and a draw added there
    // would be stored under the wrong one). Typing rebuilds it only when the lottery changes.
    if (before != after && FCurrentFrame)
        SetFrame(FCurrentFrame->metaObject());
}

bool TfmMain::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Down opens the list of lotteries instead of stepping to the next one unseen.
    if (AWatched == cmbLotteries && AEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        if (key->key() == Qt::Key_Down && !(key->modifiers() & Qt::AltModifier)) {
            cmbLotteries->showPopup();
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TfmMain::ShowView(const QMetaObject* AFrameClass)
{
    // Without a database every view would be empty: say why instead.
    if (DM)
        DM->RequireConnection();
    if (AFrameClass)
        SetFrame(AFrameClass);
}

void TfmMain::SetFrame(const QMetaObject* AFrameClass)
{
    if (FCurrentFrame) {
        QWidget* old = FCurrentFrame;
        FCurrentFrame = nullptr;
        delete old;
    }
    QObject* created = AFrameClass->newInstance(Q_ARG(QWidget*, pnlMain));
    auto* view = qobject_cast<QWidget*>(created);
    if (!view) {
        delete created;
        throw EDrawscopeError(QStringLiteral("The view %1 cannot be created.")
                                  .arg(QLatin1String(AFrameClass->className())));
    }
    FCurrentFrame = view;
    pnlMain->layout()->addWidget(view);
    view->show();

    const int setData =
        AFrameClass->indexOfMethod(QMetaObject::normalizedSignature("SetData(TOptionalLottery)"));
    if (setData >= 0)
        AFrameClass->method(setData).invoke(view, Qt::DirectConnection,
                                            Q_ARG(TOptionalLottery, FLottery));
}

void TfmMain::dtpPeriodFromCloseUp()
{
    const QDate from = dtpPeriodFrom->date();
    const QDate to = dtpPeriodTo->date();
    if (to < from) {
        // The pickers must not show a period other than the one the view shows.
        if (DM) {
            dtpPeriodFrom->setDate(DM->PeriodFrom());
            dtpPeriodTo->setDate(DM->PeriodTo());
        }
        TMessages::Show(this, TTranslations::GetText(DM ? DM->LanguageCode() : QStringLiteral("en"),
                                                     QStringLiteral("PERIOD_END_BEFORE_START")));
        return;
    }
    if (DM)
        DM->SetPeriod(from, to);
    // Every view depends on the period, the gaps view as much as the others.
    if (FCurrentFrame)
        SetFrame(FCurrentFrame->metaObject());
}

void TfmMain::dtpPeriodLeft()
{
    // Leaving a field counts only when it holds a date other than the period in force.
    if (DM && dtpPeriodFrom->date() == DM->PeriodFrom() && dtpPeriodTo->date() == DM->PeriodTo())
        return;
    dtpPeriodFromCloseUp();
}

void TfmMain::cmbLanguagesChange(int AIndex)
{
    if (AIndex < 0 || AIndex >= FLanguages.size() || !DM)
        return;
    const TLanguage language = FLanguages.at(AIndex);
    DM->UpdateDefaultLanguage(language.ID());
    DM->SetCurrentLanguage(language);
    ApplyLanguage();
    if (auto* translatable = dynamic_cast<ITranslatable*>(FCurrentFrame.data()))
        translatable->ApplyLanguage();
}

void TfmMain::ApplyLanguage()
{
    const QString code = DM ? DM->LanguageCode() : QStringLiteral("en");
    lblPeriod->setText(TTranslations::GetText(code, QStringLiteral("PERIOD")));
    lblAnalytics->setText(TTranslations::GetText(code, QStringLiteral("ANALYTICS")));
    lblLanguage->setText(TTranslations::GetText(code, QStringLiteral("LANG")));
    btnDraws->setText(TTranslations::GetText(code, QStringLiteral("DRAWS")));
    btnFrequency->setText(TTranslations::GetText(code, QStringLiteral("FREQUENCY_ANALYSIS")));
    btnGaps->setText(TTranslations::GetText(code, QStringLiteral("GAPS")));
    btnNumberRythm->setText(TTranslations::GetText(code, QStringLiteral("NUMBER_RYTHM")));
}
