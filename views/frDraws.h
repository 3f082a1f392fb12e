#pragma once

#include "uDraw.h"
#include "uLottery.h"
#include "uTranslations.h"
#include "uViewHead.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableView;

// The draws of the view as a table: column 0 the date, then one column per main number and one
// per extra number of the lottery. Without draws it has one empty row. The draws are read a page
// at a time as the grid shows them, and only the pages last shown are kept, so a history of any
// length costs the memory of a few screens. The number lists of a page are read once when it
// arrives, so painting never parses and a stored text that is not a number list only leaves its
// cells marked.
class TDrawsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TRole
    {
        KindRole = Qt::UserRole + 1, // "main" or "extra" for a cell that holds a number
    };

    explicit TDrawsModel(QObject* AParent = nullptr) : QAbstractTableModel(AParent) {}

    // Reads ACount draws from row AFirst on (from 0, newest first); throws EDrawscopeError.
    using TPageReader = std::function<QList<TDraw>(int AFirst, int ACount)>;
    static constexpr int PageSize = 128;
    static constexpr int KeptPages = 32;

    // ACount draws, read through AReader when they are shown.
    void SetSource(int ACount, TPageReader AReader, int AMainCount, int AExtraCount);
    // Draws already read.
    void SetDraws(QList<TDraw> ADraws, int AMainCount, int AExtraCount);
    int DrawCount() const { return FCount; }
    // The draw of a row below DrawCount(); an empty draw when its page cannot be read.
    TDraw Draw(int ARow) const;
    // How many pages are held now (for the memory's sake, never more than KeptPages).
    int PagesHeld() const { return int(FPages.size()); }

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    // The grid shows no titles; these name the columns of a copy of its rows.
    QVariant headerData(int ASection, Qt::Orientation AOrientation,
                        int ARole = Qt::DisplayRole) const override;

signals:
    // A page could not be read; its rows stay empty. Sent once until the next source.
    void ReadFailed(const QString& AMessage) const;

private:
    struct TNumbers
    {
        QList<int> Main;
        QList<int> Extra;
        bool MainUnreadable = false;
        bool ExtraUnreadable = false;
    };

    struct TPage
    {
        QList<TDraw> Draws;
        QList<TNumbers> Numbers;
        quint64 LastUse = 0;
    };
    // The page of ARow, read when it is not held; nullptr when it cannot be read.
    const TPage* PageOf(int ARow) const;

    int FCount = 0;
    TPageReader FReader;
    mutable QHash<int, TPage> FPages;
    mutable quint64 FUses = 0;
    mutable bool FFailed = false;
    int FMainCount = 0;
    int FExtraCount = 0;
};

// Paints the draws: the date in bold, the numbers as balls on the window's background.
class TDrawsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override;
};

// The view that lists the draws of one lottery within the period, with adding and editing.
class TfrmDraws : public TfrView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmDraws(QWidget* AParent);

    Q_INVOKABLE void SetData(TOptionalLottery ALottery);
    void ApplyLanguage() override;

    TDrawsModel* Model() const { return FModel; }

    QLabel* lblDrawsCountTitle = nullptr;
    QLabel* lblDrawsCount = nullptr;
    QTableView* grdData = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;

public slots:
    void btnAddClick();
    void btnEditClick();

private:
    void grdDataSelectCell(const QModelIndex& ACurrent);
    std::optional<TDraw> GetSelectedDraw() const;
    void ShowEditor(const std::optional<TDraw>& ADraw);
    // Makes the draw with this id the current and selected row, when the list holds it.
    void SelectDraw(int ADrawId);

    TDrawsModel* FModel = nullptr;
};
