/*
 * Shows a lottery's draws in a period as a grid with a date column and one column per main and
 * extra number, the numbers painted as balls. TfrmDraws reads only the count up front and gives
 * TDrawsModel a reader that fetches rows a page at a time as the grid asks for them. The model
 * keeps a few parsed pages and drops the least recently used one. A page that cannot be read
 * leaves its rows blank and is reported once through a queued signal. Add and Edit open
 * TfmDrawEdit modally; once it is accepted, the view reloads its source and selects the stored
 * draw.
 */
#include "frDraws.h"

#include "dmMain.h"
#include "fDrawEdit.h"
#include "uCaptions.h"
#include "uDateUtils.h"
#include "uErrors.h"
#include "uGridActions.h"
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

// AUnreadable is only ever set here, never cleared, so the caller must start it false.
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

// Swaps the whole source inside a model reset, so the views drop their rows. The cached pages and
// the failure flag go with the old source, which lets a new reader report its own first failure. A
// negative count becomes 0.
void TDrawsModel::SetSource(int ACount, TPageReader AReader, int AMainCount, int AExtraCount)
{
    beginResetModel();
    FCount = std::max(0, ACount);
    FReader = std::move(AReader);
    FPages.clear();
    FFailed = false;
    FMainCount = AMainCount;
    FExtraCount = AExtraCount;
    endResetModel();
}

// Serves an in-memory list through the same paged path. The lambda shares ownership of the list,
// so the list lives as long as the reader. mid returns fewer rows than asked for at the end of the
// list.
void TDrawsModel::SetDraws(QList<TDraw> ADraws, int AMainCount, int AExtraCount)
{
    const int count = int(ADraws.size());
    auto draws = std::make_shared<const QList<TDraw>>(std::move(ADraws));
    SetSource(
        count, [draws](int AFirst, int ACount) { return draws->mid(AFirst, ACount); }, AMainCount,
        AExtraCount);
}

// Gives the cached page that holds ARow, reading and parsing it on a miss; all rows from number *
// PageSize on share one page. Every hit and every insert stamps LastUse from the running counter
// FUses. The pointer is meant for use before the next miss, which may evict that page.
const TDrawsModel::TPage* TDrawsModel::PageOf(int ARow) const
{
    const int number = ARow / PageSize;
    const auto found = FPages.find(number);
    if (found != FPages.end()) {
        found->LastUse = ++FUses;
        return &*found;
    }
    // With no reader (no lottery or no database), every row reads as missing.
    if (!FReader)
        return nullptr;
    TPage page;
    try {
        page.Draws = FReader(number * PageSize, PageSize);
    } catch (const std::exception& e) {
        // Painting goes on without the rows; the view says once what went wrong.
        if (!FFailed) {
            // FFailed stays set until the next SetSource, so a page that fails on every paint
            // raises one message, not one per cell. A failed page is not cached, so later paints
            // try the read again.
            FFailed = true;
            emit ReadFailed(QString::fromUtf8(e.what()));
        }
        return nullptr;
    }
    // Number texts are parsed once per page read, not on each paint of a cell; Numbers[i] belongs
    // to Draws[i].
    page.Numbers.reserve(page.Draws.size());
    for (const TDraw& draw : std::as_const(page.Draws)) {
        TNumbers n;
        n.Main = ReadNumbers(draw.MainNumbers(), n.MainUnreadable);
        n.Extra = ReadNumbers(draw.ExtraNumbers(), n.ExtraUnreadable);
        page.Numbers.append(n);
    }
    // The page with the smallest LastUse is evicted before the new one goes in. A cache that
    // starts at or below KeptPages therefore never holds more.
    if (FPages.size() >= KeptPages) {
        auto oldest = FPages.begin();
        for (auto it = FPages.begin(); it != FPages.end(); ++it)
            if (it->LastUse < oldest->LastUse)
                oldest = it;
        FPages.erase(oldest);
    }
    page.LastUse = ++FUses;
    return &*FPages.insert(number, std::move(page));
}

// Rows out of range, or on a page that could not be read, give a default TDraw. GetSelectedDraw
// treats an ID of 0 as such a row.
TDraw TDrawsModel::Draw(int ARow) const
{
    const TPage* page = ARow >= 0 && ARow < FCount ? PageOf(ARow) : nullptr;
    // The reader may return fewer rows than asked for, for instance when draws were removed after
    // the count was read, hence the size check below.
    const int index = ARow % PageSize;
    return page && index < page->Draws.size() ? page->Draws.at(index) : TDraw();
}

int TDrawsModel::rowCount(const QModelIndex& AParent) const
{
    // Never below 1: with no draws the grid keeps one empty row, for which data answers nothing.
    // Code that needs real rows therefore checks DrawCount, not rowCount.
    return AParent.isValid() ? 0 : std::max(1, FCount);
}

int TDrawsModel::columnCount(const QModelIndex& AParent) const
{
    // With 5 main and 2 extra numbers there are 8 columns: the date at 0, main at 1 to 5, extra at
    // 6 and 7.
    return AParent.isValid() ? 0 : 1 + FMainCount + FExtraCount;
}

QVariant TDrawsModel::data(const QModelIndex& AIndex, int ARole) const
{
    // Other roles, the empty row, and indexes of another model return before any page is read, so
    // such queries never cause a database read.
    if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        AIndex.row() >= FCount ||
        (ARole != Qt::DisplayRole && ARole != Qt::ToolTipRole && ARole != KindRole))
        return {};
    const TPage* page = PageOf(AIndex.row());
    const int index = AIndex.row() % PageSize;
    if (!page || index >= page->Draws.size())
        return {};
    const int column = AIndex.column();
    const TNumbers& numbers = page->Numbers.at(index);
    if (column == 0) {
        if (ARole == Qt::DisplayRole)
            return TDateUtils::FormatDate(page->Draws.at(index).DrawDate());
        if (ARole == Qt::ToolTipRole && (numbers.MainUnreadable || numbers.ExtraUnreadable))
            return TTranslations::GetText(DM ? DM->LanguageCode() : QStringLiteral("en"),
                                          QStringLiteral("DRAW_NUMBERS_UNREADABLE"));
        return {};
    }
    // With FMainCount 5, column 5 is main position 4 and column 6 is extra position 0.
    const bool extra = column > FMainCount;
    const int position = extra ? column - FMainCount - 1 : column - 1;
    const QList<int>& list = extra ? numbers.Extra : numbers.Main;
    const bool unreadable = extra ? numbers.ExtraUnreadable : numbers.MainUnreadable;
    switch (ARole) {
    case Qt::DisplayRole:
        // A list that would not parse shows ? in every column of its kind. A readable list shorter
        // than the columns leaves the rest blank.
        if (unreadable)
            return QStringLiteral("?");
        return position < list.size() ? QVariant(QString::number(list.at(position))) : QVariant();
    // Empty wherever no number stands, both for ? and for blank cells; the delegate passes this
    // kind on when it paints the cell.
    case KindRole:
        if (unreadable || position >= list.size())
            return {};
        return extra ? QStringLiteral("extra") : QStringLiteral("main");
    default:
        return {};
    }
}

// Only horizontal display text is answered here. Main sections count from 1 and extra sections
// start again at 1: with 5 main numbers, section 7 is extra number 2.
QVariant TDrawsModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
        return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
    const QString code = DM ? DM->LanguageCode() : QStringLiteral("en");
    if (ASection == 0)
        return TTranslations::GetText(code, QStringLiteral("DATE"));
    if (ASection <= FMainCount)
        return TTranslations::GetText(code, QStringLiteral("COPY_MAIN_NUMBER")).arg(ASection);
    return TTranslations::GetText(code, QStringLiteral("COPY_EXTRA_NUMBER"))
        .arg(ASection - FMainCount);
}

void TDrawsDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                           const QModelIndex& AIndex) const
{
    const auto* model = qobject_cast<const TDrawsModel*>(AIndex.model());
    // The empty row and cells of any other model get the default painting.
    if (!model || AIndex.row() >= model->DrawCount()) {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        return;
    }
    // save and restore keep the font and pen set below from leaking into the next cell.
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
    // Queued: the failure comes while the grid paints.
    connect(
        FModel, &TDrawsModel::ReadFailed, this,
        [this](const QString& AMessage) {
            // Because the connection is queued, the message is shown after painting has ended
            // rather than inside it.
            TMessages::ShowFailure(this, EDrawscopeError(AMessage));
        },
        Qt::QueuedConnection);
    grdData = new QTableView(pnlContainer);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->setModel(FModel);
    grdData->setItemDelegate(new TDrawsDelegate(grdData));
    TGrids::SetUpOwnerDrawnGrid(grdData);
    TGridActions::InstallForView(grdData, &FLottery, &FPeriodFrom, &FPeriodTo,
                                 [] { return QStringLiteral("draws"); });
    grdData->horizontalHeader()->hide();
    // A range of rows may be marked; Edit takes the current one.
    grdData->setSelectionMode(QAbstractItemView::ContiguousSelection);
    layout->addWidget(grdData, 1);
    SetNoDrawsHost(grdData);
    // The current cell, not the marked range, decides whether Edit is enabled.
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
    // Add and Edit stay disabled until SetData supplies a lottery and a row is current.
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
    // The count and the reader use the lottery and period held once TakeData has run. The lambda
    // captures the id and dates by value, so only a later SetData changes what is read.
    TakeData(ALottery);
    // Only the count is read now; the rows come a page at a time as the grid shows them.
    const int count =
        FLottery && DM ? DM->GetDrawsCount(FLottery->ID(), FPeriodFrom, FPeriodTo) : 0;
    ApplyLanguage();
    TDrawsModel::TPageReader reader;
    if (FLottery && DM)
        reader = [id = FLottery->ID(), from = FPeriodFrom, to = FPeriodTo](int AFirst, int ACount) {
            return DM->GetDrawsPage(id, from, to, AFirst, ACount);
        };
    FModel->SetSource(count, std::move(reader), FLottery ? FLottery->MainCount() : 0,
                      FLottery ? FLottery->ExtraCount() : 0);
    // The widths are set after SetSource, because the reset can change the number of columns: 85
    // for the date and 35 for each ball.
    grdData->setColumnWidth(0, 85);
    for (int column = 1; column < FModel->columnCount(); ++column)
        grdData->setColumnWidth(column, 35);
    lblDrawsCount->setText(QString::number(count));
    btnAdd->setEnabled(FLottery.has_value());
    // Edit's state is set again from whatever index is current after the reset.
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
    // Each call gets the width found so far as its minimum, so the result is the widest need over
    // both buttons and all their texts.
    for (const auto& [button, key] : {std::pair{btnAdd, QStringLiteral("BTN_ADD")},
                                      std::pair{btnEdit, QStringLiteral("BTN_EDIT")}})
        width = TCaptions::ButtonWidth(button, TCaptions::AllTexts(key), width);
    for (QPushButton* button : {btnAdd, btnEdit})
        button->setFixedSize(width, 35);
}

void TfrmDraws::grdDataSelectCell(const QModelIndex& ACurrent)
{
    // False on the empty row that stands in for an empty list.
    btnEdit->setEnabled(ACurrent.isValid() && ACurrent.row() < FModel->DrawCount());
}

std::optional<TDraw> TfrmDraws::GetSelectedDraw() const
{
    const int row = grdData->currentIndex().row();
    if (row < 0 || row >= FModel->DrawCount())
        return std::nullopt;
    const TDraw draw = FModel->Draw(row);
    if (draw.ID() == 0)
        return std::nullopt; // its page could not be read
    return draw;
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
    // The dialog is modal and lives on the stack. A cancelled dialog leaves the grid untouched.
    TfmDrawEdit dialog(this, *FLottery, ADraw);
    if (dialog.exec() == QDialog::Accepted) {
        // The whole source is reloaded, count and pages, since an added or redated draw shifts the
        // rows. Then the stored draw is found by its id.
        SetData(FLottery);
        SelectDraw(dialog.SavedDrawId());
        grdData->viewport()->update();
    }
}

void TfrmDraws::SelectDraw(int ADrawId)
{
    // A draw dated outside the period is not in the list; then nothing is selected.
    if (!FLottery || !DM)
        return;
    // The row comes from the database for the same lottery and period. It is checked against
    // DrawCount, because the count read in SetData bounds the grid.
    const int row = DM->FindDrawRow(FLottery->ID(), FPeriodFrom, FPeriodTo, ADrawId);
    if (row < 0 || row >= FModel->DrawCount())
        return;
    const QModelIndex index = FModel->index(row, 0);
    // The whole row is marked and made current, which through currentChanged enables Edit.
    grdData->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    grdData->scrollTo(index);
}
