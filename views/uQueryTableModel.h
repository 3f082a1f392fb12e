#pragma once

#include "uQuery.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <functional>

// A read-only table of the rows of one statement, for a grid bound to a query. The statement
// runs through TQuery, so every (re)load reads committed, current rows and keeps no cursor or
// transaction open. Display formats, alignment and colours are item roles of this model.
class TQueryTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class TFormat
    {
        Plain,   // the value as it comes
        Date,    // dd.mm.yyyy
        Decimal, // up to two decimals, without trailing zeros
        Fixed2,  // always two decimals
        Percent, // a share of 1 as a percentage: "27.1 %", "0.53 %", "< 0.01 %"
    };

    // Gives the value of a column that the statement does not return, from the row it does.
    using TCompute = std::function<QVariant(const TRow& ARow)>;

    struct TColumn
    {
        TColumn() = default;
        TColumn(QString AField, TFormat AFormat, TCompute ACompute = {})
            : Field(std::move(AField)), Format(AFormat), Compute(std::move(ACompute))
        {}

        QString Field; // result column, any case; for a computed column, its name
        TFormat Format = TFormat::Plain;
        TCompute Compute; // empty for a result column
    };

    // Gives a role's value for a cell of AValue, or an invalid QVariant for the model's own
    // answer. Called while painting: it must not throw.
    using TRoleHook =
        std::function<QVariant(const QVariant& AValue, const TColumn& AColumn, int ARole)>;

    explicit TQueryTableModel(const QString& AConnectionName, QObject* AParent = nullptr);

    void SetColumns(const QList<TColumn>& AColumns);
    const QList<TColumn>& Columns() const { return FColumns; }
    void SetTitle(int AColumn, const QString& ATitle);
    void SetRoleHook(TRoleHook AHook) { FRoleHook = std::move(AHook); }

    // The statement object: set its text and parameters, then Load().
    TQuery& Query() { return FQuery; }
    // Runs the statement and shows its rows. The old rows are gone first, so a failure leaves
    // the table empty; the failure is thrown on. A column missing from the result is such a
    // failure: the cells are read here, once, so painting never looks a column up.
    void Load();
    // Drops the rows: the table shows none.
    void Unload();
    // Puts the loaded rows in the order of a column's values; rows of equal value keep their
    // order. For a computed column, which the statement cannot order by.
    void SortBy(int AColumn, bool ADescending);

    const TRow& Row(int ARow) const { return FRows.at(ARow); }
    // The value of a cell as loaded, by the index of its column in Columns().
    const QVariant& Cell(int ARow, int AColumn) const { return FCells.at(ARow).at(AColumn); }
    int LoadedRowCount() const { return int(FRows.size()); }

    static QString FormatValue(const QVariant& AValue, TFormat AFormat);

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation,
                        int ARole = Qt::DisplayRole) const override;

private:
    TQuery FQuery;
    QList<TColumn> FColumns;
    QStringList FTitles;
    QList<TRow> FRows;
    QList<QList<QVariant>> FCells; // of FRows, in the order of FColumns
    TRoleHook FRoleHook;
};
