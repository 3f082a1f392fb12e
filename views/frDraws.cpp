#include "frDraws.h"

#include "dmMain.h"
#include "fDrawEdit.h"
#include "uCaptions.h"
#include "uDateUtils.h"
#include "uGrids.h"
#include "uMessages.h"
#include "uNumberUtils.h"
#include "uViewHead.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QList<int> ReadNumbers(const QString& AText, bool& AUnreadable)
{
    try {
        return TNumberUtils::ParseNumbers(AText);
    } catch (const EConvertError&) {
        AUnreadable = true;
        return {};
    }
}

} // namespace

void TDrawsModel::SetDraws(QList<TDraw> ADraws, int AMainCount, int AExtraCount)
{
    beginResetModel();
    FDraws = std::move(ADraws);
    FMainCount = AMainCount;
    FExtraCount = AExtraCount;
    FNumbers.clear();
    FNumbers.reserve(FDraws.size());
    for (const TDraw& draw : std::as_const(FDraws)) {
        TNumbers n;
        n.Main = ReadNumbers(draw.MainNumbers(), n.MainUnreadable);
        n.Extra = ReadNumbers(draw.ExtraNumbers(), n.ExtraUnreadable);
        FNumbers.append(n);
    }
    endResetModel();
}

int TDrawsModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : std::max<int>(1, int(FDraws.size()));
}

int TDrawsModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : 1 + FMainCount + FExtraCount;
}

QVariant TDrawsModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        AIndex.row() >= FDraws.size())
        return {};
    const int column = AIndex.column();
    const TNumbers& numbers = FNumbers.at(AIndex.row());
    if (column == 0) {
        if (ARole == Qt::DisplayRole)
            return TDateUtils::FormatDate(FDraws.at(AIndex.row()).DrawDate());
        if (ARole == Qt::ToolTipRole && (numbers.MainUnreadable || numbers.ExtraUnreadable))
            return TTranslations::GetText(DM ? DM->LanguageCode() : QStringLiteral("en"),
                                          QStringLiteral("DRAW_NUMBERS_UNREADABLE"));
        return {};
    }
    const bool extra = column > FMainCount;
    const int index = extra ? column - FMainCount - 1 : column - 1;
    const QList<int>& list = extra ? numbers.Extra : numbers.Main;
    const bool unreadable = extra ? numbers.ExtraUnreadable : numbers.MainUnreadable;
    switch (ARole) {
    case Qt::DisplayRole:
        if (unreadable)
            return QStringLiteral("?");
        return index < list.size() ? QVariant(QString::number(list.at(index))) : QVariant();
    case KindRole:
        if (unreadable || index >= list.size())
            return {};
        return extra ? QStringLiteral("extra") : QStringLiteral("main");
    default:
        return {};
    }
}

void TDrawsDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                           const QModelIndex& AIndex) const
{
    const auto* model = qobject_cast<const TDrawsModel*>(AIndex.model());
    if (!model || AIndex.row() >= model->DrawCount()) {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        return;
    }
    APainter->save();
    const QRect r = AOption.rect;
    const bool selected = AOption.state & QStyle::State_Selected;
    // The balls stand on the window's background; only the date shows the selected row.
    const bool markSelection = selected && AIndex.column() == 0;
    APainter->fillRect(r,
                       AOption.palette.color(markSelection ? QPalette::Highlight : QPalette::Base));
    QFont font = AOption.font;
    APainter->setFont(font);
    APainter->setPen(
        AOption.palette.color(markSelection ? QPalette::HighlightedText : QPalette::Text));
    const QString text = AIndex.data(Qt::DisplayRole).toString();
    if (AIndex.column() == 0) {
        font.setBold(true);
        APainter->setFont(font);
        TGrids::CenterText(*APainter, r, text);
    } else {
        // A ball, or the mark of an unreadable number list.
        TGrids::DrawNumberCell(*APainter, r, text, AIndex.data(TDrawsModel::KindRole).toString());
    }
    APainter->restore();
}

TfrmDraws::TfrmDraws(QWidget* AParent) : TfrView(AParent)
{
    setObjectName(QStringLiteral("frmDraws"));
    QVBoxLayout* layout = BuildHead(false);
    layout->setSpacing(3);
    lblDrawsCountTitle = new QLabel(pnlPeriod);
    lblDrawsCountTitle->setObjectName(QStringLiteral("lblDrawsCountTitle"));
    lblDrawsCount = new QLabel(pnlPeriod);
    lblDrawsCount->setObjectName(QStringLiteral("lblDrawsCount"));
    PeriodLayout()->addWidget(lblDrawsCountTitle);
    PeriodLayout()->addWidget(lblDrawsCount);

    layout->addSpacing(7);
    FModel = new TDrawsModel(this);
    grdData = new QTableView(pnlContainer);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->setModel(FModel);
    grdData->setItemDelegate(new TDrawsDelegate(grdData));
    TGrids::SetUpOwnerDrawnGrid(grdData);
    grdData->horizontalHeader()->hide();
    // A range of rows may be marked; Edit takes the current one.
    grdData->setSelectionMode(QAbstractItemView::ContiguousSelection);
    layout->addWidget(grdData, 1);
    SetNoDrawsHost(grdData);
    connect(grdData->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& ACurrent) { grdDataSelectCell(ACurrent); });

    auto* pnlButtons = new QWidget(pnlContainer);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setFixedHeight(41);
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(1, 3, 3, 3);
    btnAdd = new QPushButton(pnlButtons);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnEdit = new QPushButton(pnlButtons);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    for (QPushButton* button : {btnAdd, btnEdit}) {
        button->setFixedSize(100, 35);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    btnEdit->setEnabled(false);
    btnAdd->setEnabled(false); // until there is a lottery to add to
    layout->addWidget(pnlButtons);

    // Reloading after the editor can fail: shown here, the view keeps its rows.
    connect(btnAdd, &QPushButton::clicked, this,
            [this] { TMessages::Guard(this, [this] { btnAddClick(); }); });
    connect(btnEdit, &QPushButton::clicked, this,
            [this] { TMessages::Guard(this, [this] { btnEditClick(); }); });
}

void TfrmDraws::SetData(TOptionalLottery ALottery)
{
    TakeData(ALottery);
    QList<TDraw> draws;
    if (FLottery && DM)
        draws = DM->GetDraws(FLottery->ID());
    const int count = int(draws.size());
    ApplyLanguage();
    FModel->SetDraws(std::move(draws), FLottery ? FLottery->MainCount() : 0,
                     FLottery ? FLottery->ExtraCount() : 0);
    grdData->setColumnWidth(0, 85);
    for (int column = 1; column < FModel->columnCount(); ++column)
        grdData->setColumnWidth(column, 35);
    lblDrawsCount->setText(QString::number(count));
    btnAdd->setEnabled(FLottery.has_value());
    grdDataSelectCell(grdData->currentIndex());
}

void TfrmDraws::ApplyLanguage()
{
    const QString code = LanguageCode();
    ApplyHeadLanguage(TTranslations::GetText(code, QStringLiteral("DRAW_RESULTS")));
    btnAdd->setText(TTranslations::GetText(code, QStringLiteral("BTN_ADD")));
    btnEdit->setText(TTranslations::GetText(code, QStringLiteral("BTN_EDIT")));
    lblDrawsCountTitle->setText(TTranslations::GetText(code, QStringLiteral("DRAWS_COUNT")));
    // Both buttons as wide as the longest of their captions in any language needs, 100 at least.
    int width = 100;
    for (const auto& [button, key] : {std::pair{btnAdd, QStringLiteral("BTN_ADD")},
                                      std::pair{btnEdit, QStringLiteral("BTN_EDIT")}})
        width = TCaptions::ButtonWidth(button, TCaptions::AllTexts(key), width);
    for (QPushButton* button : {btnAdd, btnEdit})
        button->setFixedSize(width, 35);
}

void TfrmDraws::grdDataSelectCell(const QModelIndex& ACurrent)
{
    btnEdit->setEnabled(ACurrent.isValid() && ACurrent.row() < FModel->DrawCount());
}

std::optional<TDraw> TfrmDraws::GetSelectedDraw() const
{
    const int row = grdData->currentIndex().row();
    if (row < 0 || row >= FModel->DrawCount())
        return std::nullopt;
    return FModel->Draw(row);
}

void TfrmDraws::btnAddClick()
{
    ShowEditor(std::nullopt);
}

void TfrmDraws::btnEditClick()
{
    const std::optional<TDraw> draw = GetSelectedDraw();
    if (draw)
        ShowEditor(draw);
}

void TfrmDraws::ShowEditor(const std::optional<TDraw>& ADraw)
{
    if (!FLottery)
        return;
    TfmDrawEdit dialog(this, *FLottery, ADraw);
    if (dialog.exec() == QDialog::Accepted) {
        SetData(FLottery);
        SelectDraw(dialog.SavedDrawId());
        grdData->viewport()->update();
    }
}

void TfrmDraws::SelectDraw(int ADrawId)
{
    // A draw dated outside the period is not in the list; then nothing is selected.
    for (int row = 0; row < FModel->DrawCount(); ++row) {
        if (FModel->Draw(row).ID() == ADrawId) {
            const QModelIndex index = FModel->index(row, 0);
            grdData->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
            grdData->scrollTo(index);
            return;
        }
    }
}
