#include "frFrequency.h"

#include "dmMain.h"
#include "fWait.h"
#include "uFonts.h"
#include "uGridActions.h"
#include "uGrids.h"
#include "uMessages.h"
#include "uViewHead.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QThreadPool>
#include <QVBoxLayout>

int TFrequencyModel::ColumnCount(TFrequencyMode AMode)
{
    switch (AMode) {
    case TFrequencyMode::frPairs:
        return 3;
    case TFrequencyMode::frTriplets:
        return 4;
    case TFrequencyMode::frSingle:
    case TFrequencyMode::frBonus:
        break;
    }
    return 2;
}

void TFrequencyModel::SetMode(TFrequencyMode AMode)
{
    beginResetModel();
    FMode = AMode;
    FList.clear();
    endResetModel();
}

void TFrequencyModel::SetList(QList<TNumberFrequency> AList)
{
    beginResetModel();
    FList = std::move(AList);
    endResetModel();
}

void TFrequencyModel::RetranslateHeader()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount(FMode) - 1);
}

int TFrequencyModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : int(FList.size());
}

int TFrequencyModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : ColumnCount(FMode);
}

QVariant TFrequencyModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TNumberFrequency& item = FList.at(AIndex.row());
    const int last = ColumnCount(FMode) - 1;
    const int column = AIndex.column();
    switch (ARole) {
    case Qt::DisplayRole:
        if (column == last)
            return QString::number(item.Frequency);
        return column < item.Numbers.size() ? QVariant(QString::number(item.Numbers.at(column)))
                                            : QVariant();
    case KindRole:
        if (column == last || column >= item.Numbers.size())
            return {};
        return FMode == TFrequencyMode::frBonus ? QStringLiteral("extra") : QStringLiteral("main");
    default:
        return {};
    }
}

QVariant TFrequencyModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
        return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
    // Only the frequency column has a title; the number columns stay blank.
    if (ASection != ColumnCount(FMode) - 1)
        return QString();
    return TTranslations::GetText(DM ? DM->LanguageCode() : QStringLiteral("en"),
                                  QStringLiteral("FREQUENCY"));
}

void TFrequencyDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                               const QModelIndex& AIndex) const
{
    QStyleOptionViewItem option = AOption;
    initStyleOption(&option, AIndex);
    option.text.clear();
    option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &option, APainter, option.widget);

    APainter->save();
    APainter->setFont(AOption.font);
    APainter->setPen(AOption.palette.color(
        AOption.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QString text = AIndex.data(Qt::DisplayRole).toString();
    TGrids::DrawNumberCell(*APainter, AOption.rect, text,
                           AIndex.data(TFrequencyModel::KindRole).toString());
    APainter->restore();
}

TfrmFrequency::TfrmFrequency(QWidget* AParent) : TfrView(AParent)
{
    setObjectName(QStringLiteral("frmFrequency"));
    QVBoxLayout* layout = BuildHead(false);

    layout->addSpacing(5);
    auto* pnlModes = new QWidget(pnlContainer);
    pnlModes->setObjectName(QStringLiteral("pnlModes"));
    pnlModes->setFixedHeight(41);
    auto* modes = new QHBoxLayout(pnlModes);
    modes->setContentsMargins(0, 3, 3, 3);
    btnSingles = new QPushButton(pnlModes);
    btnPairs = new QPushButton(pnlModes);
    btnTriplets = new QPushButton(pnlModes);
    btnBonus = new QPushButton(pnlModes);
    const std::tuple<QPushButton*, const char*, int> buttons[] = {{btnSingles, "btnSingles", 100},
                                                                  {btnPairs, "btnPairs", 125},
                                                                  {btnTriplets, "btnTriplets", 100},
                                                                  {btnBonus, "btnBonus", 125}};
    for (const auto& [button, name, width] : buttons) {
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(width, 35);
        button->setFlat(false);
        modes->addWidget(button);
    }
    modes->addStretch(1);
    layout->addWidget(pnlModes);

    layout->addSpacing(10);
    FModel = new TFrequencyModel(this);
    grdData = new QTableView(pnlContainer);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->setModel(FModel);
    grdData->setItemDelegate(new TFrequencyDelegate(grdData));
    grdData->setFont(ViewFont(UiFontFamily, 12, true));
    TGrids::SetUpOwnerDrawnGrid(grdData);
    TGridActions::InstallForView(grdData, &FLottery, &FPeriodFrom, &FPeriodTo, [this] {
        switch (FFrequencyMode) {
        case TFrequencyMode::frPairs:
            return QStringLiteral("pairs");
        case TFrequencyMode::frTriplets:
            return QStringLiteral("triplets");
        case TFrequencyMode::frBonus:
            return QStringLiteral("extra");
        default:
            return QStringLiteral("singles");
        }
    });
    // The header row is the table's own header, so it stays in view while the rows scroll.
    grdData->horizontalHeader()->setFixedHeight(35);
    grdData->horizontalHeader()->setSectionsClickable(false);
    grdData->horizontalHeader()->setHighlightSections(false);
    layout->addWidget(grdData, 1);
    SetNoDrawsHost(grdData);

    connect(btnSingles, &QPushButton::clicked, this, [this] { SetSingle(); });
    connect(btnPairs, &QPushButton::clicked, this, [this] { SetPairs(); });
    connect(btnTriplets, &QPushButton::clicked, this, [this] { SetTriples(); });
    connect(btnBonus, &QPushButton::clicked, this, [this] { SetBonus(); });
}

TfrmFrequency::~TfrmFrequency()
{
    // A load still pending never runs (its step is bound to this view); the window that waited
    // for it is given back.
    FinishLoad();
}

void TfrmFrequency::SetData(TOptionalLottery ALottery)
{
    TakeData(ALottery);
    SetSingle();
    ApplyLanguage();
}

void TfrmFrequency::ApplyLanguage()
{
    const QString code = LanguageCode();
    btnSingles->setText(TTranslations::GetText(code, QStringLiteral("SINGLES")));
    btnPairs->setText(TTranslations::GetText(code, QStringLiteral("PAIRS")));
    btnTriplets->setText(TTranslations::GetText(code, QStringLiteral("TRIPLETS")));
    btnBonus->setText(TTranslations::GetText(code, QStringLiteral("BONUS")));
    ApplyHeadLanguage(TTranslations::GetText(code, QStringLiteral("FREQUENCY_ANALYSIS")));
    FModel->RetranslateHeader();
}

QWidget* TfrmFrequency::OwnerForm() const
{
    return parentWidget() ? parentWidget()->window() : nullptr;
}

void TfrmFrequency::SetMode(TFrequencyMode AMode)
{
    FFrequencyMode = AMode;
    FModel->SetMode(AMode); // the grid shows only its header until the rows arrive
    const int generation = ++FGeneration;

    // One wait window per view, however many switches come before a load step runs.
    if (!FWaitForm) {
        FWaitForm = new TfmWait(this);
        FWaitForm->show();
        FWaitForm->repaint();
    }
    if (QWidget* owner = OwnerForm(); owner && !FDisabledOwner) {
        owner->setEnabled(false);
        FDisabledOwner = owner;
    }

    // The pool task only posts the step, and never looks at the view: the view may be in the
    // middle of its destruction on the GUI thread. The step runs on the GUI thread, in the
    // application's context, and is dropped there if the view has gone.
    QPointer<TfrmFrequency> self(this);
    QThreadPool::globalInstance()->start([self, generation] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation] {
                if (self)
                    self->LoadStep(generation);
            },
            Qt::QueuedConnection);
    });
}

void TfrmFrequency::LoadStep(int AGeneration)
{
    if (AGeneration != FGeneration)
        return; // a later switch has taken over
    try {
        QList<TNumberFrequency> list;
        if (FLottery && DM) {
            const int id = FLottery->ID();
            switch (FFrequencyMode) {
            case TFrequencyMode::frSingle:
                list = DM->GetSingleNumberFrequency(id);
                break;
            case TFrequencyMode::frPairs:
                list = DM->GetPairNumberFrequency(id);
                break;
            case TFrequencyMode::frTriplets:
                list = DM->GetTripletNumberFrequency(id);
                break;
            case TFrequencyMode::frBonus:
                list = DM->GetExtraNumberFrequency(id);
                break;
            }
        }
        FModel->SetList(std::move(list));
        const int last = TFrequencyModel::ColumnCount(FFrequencyMode) - 1;
        for (int column = 0; column < last; ++column)
            grdData->setColumnWidth(column, 35);
        grdData->setColumnWidth(last, 100);
    } catch (const std::exception& e) {
        // The step runs from the event queue: nobody above it could show the failure.
        FinishLoad();
        TMessages::ShowFailure(this, e);
        return;
    }
    FinishLoad();
}

void TfrmFrequency::FinishLoad()
{
    if (FWaitForm) {
        FWaitForm->close();
        delete FWaitForm.data();
    }
    if (FDisabledOwner) {
        FDisabledOwner->setEnabled(true);
        FDisabledOwner = nullptr;
    }
}
