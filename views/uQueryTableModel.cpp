/*
 * Holds the rows of one TQuery statement and, beside them, a cell list read once per load in the
 * order of the column list, so that data(), SortBy() and FormatValue() work on those values and
 * never look a field up again. SetColumns() resets the model and drops the rows, so the columns
 * are set first and Load() follows. SortBy() reorders rows and cells together, so that index i of
 * each still belongs to the same record. Display text comes from FormatValue() by each column's
 * format unless the role hook answers first.
 */
#include "uQueryTableModel.h"

#include "uDateUtils.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <numeric>

TQueryTableModel::TQueryTableModel(const QString& AConnectionName, QObject* AParent)
    : QAbstractTableModel(AParent), FQuery(AConnectionName)
{}

void TQueryTableModel::SetColumns(const QList<TColumn>& AColumns)
{
    beginResetModel();
    // The cells were read for the old columns.
    FRows.clear();
    FCells.clear();
    FColumns = AColumns;
    // Titles start as the field names; SetTitle() can replace each later.
    FTitles.clear();
    for (const TColumn& c : AColumns)
        FTitles.append(c.Field);
    endResetModel();
}

void TQueryTableModel::SetTitle(int AColumn, const QString& ATitle)
{
    // An index outside the columns changes nothing.
    if (AColumn < 0 || AColumn >= FTitles.size())
        return;
    FTitles[AColumn] = ATitle;
    emit headerDataChanged(Qt::Horizontal, AColumn, AColumn);
}

void TQueryTableModel::Load()
{
    // The old rows go first, so if Open() or a column read below fails, the table is empty rather
    // than stale.
    Unload();
    FQuery.Open();
    // With no rows the insert below would span 0..-1, so it is skipped.
    if (FQuery.IsEmpty())
        return;
    QList<QList<QVariant>> cells;
    cells.reserve(FQuery.Rows().size());
    // Every cell is computed before the model announces the insert, so a failing Compute or a
    // missing field throws while the model is still empty and unchanged.
    for (const TRow& row : FQuery.Rows()) {
        QList<QVariant> values;
        values.reserve(FColumns.size());
        for (const TColumn& column : std::as_const(FColumns))
            values.append(column.Compute ? column.Compute(row) : row.Value(column.Field));
        cells.append(std::move(values));
    }
    // Unload() left the table empty, so the rows go in as one insert of 0..n-1 rather than a
    // reset.
    beginInsertRows(QModelIndex(), 0, int(FQuery.Rows().size()) - 1);
    FRows = FQuery.Rows();
    FCells = std::move(cells);
    endInsertRows();
}

void TQueryTableModel::Unload()
{
    if (FRows.isEmpty())
        return;
    beginResetModel();
    FRows.clear();
    FCells.clear();
    endResetModel();
}

void TQueryTableModel::SortBy(int AColumn, bool ADescending)
{
    // A column out of range or no loaded rows leaves the order as it is.
    if (AColumn < 0 || AColumn >= FColumns.size() || FRows.isEmpty())
        return;
    // An index list is sorted rather than the rows, so FRows and FCells can both be rebuilt in
    // that order. Values compare as doubles: a null or a text that does not convert counts as 0.
    QList<int> order(FRows.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable: values 3, 1, 3 ascending give the rows in the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](int A, int B) {
        const double a = FCells.at(A).at(AColumn).toDouble();
        const double b = FCells.at(B).at(AColumn).toDouble();
        return ADescending ? a > b : a < b;
    });
    beginResetModel();
    QList<TRow> rows;
    QList<QList<QVariant>> cells;
    rows.reserve(order.size());
    cells.reserve(order.size());
    for (int i : std::as_const(order)) {
        rows.append(FRows.at(i));
        cells.append(FCells.at(i));
    }
    FRows = std::move(rows);
    FCells = std::move(cells);
    endResetModel();
}

QString TQueryTableModel::FormatValue(const QVariant& AValue, TFormat AFormat)
{
    // A null value shows as empty text in every format.
    if (AValue.isNull())
        return QString();
    switch (AFormat) {
    // A date-time shows only its date part; anything that is no valid date shows empty.
    case TFormat::Date: {
        const QDate date =
            AValue.typeId() == QMetaType::QDateTime ? AValue.toDateTime().date() : AValue.toDate();
        return date.isValid() ? TDateUtils::FormatDate(date) : QString();
    }
    case TFormat::Decimal: {
        // Trailing zeros go, then a bare dot: 2.50 gives "2.5", 10.00 gives "10", and -0.001 gives
        // "-0.00", then "-0", shown as "0".
        QString text = QString::number(AValue.toDouble(), 'f', 2);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text == QLatin1String("-0") ? QStringLiteral("0") : text;
    }
    case TFormat::Fixed2: {
        // Rounding can leave a minus on zero: -0.004 gives "-0.00", shown as "0.00".
        const QString text = QString::number(AValue.toDouble(), 'f', 2);
        return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
    }
    case TFormat::Percent: {
        // 0.271 gives "27.1 %"; 0.0053 gives "0.53 %", two decimals below 1 %; anything under
        // 0.005 %, zero and negatives included, gives "< 0.01 %".
        const double percent = AValue.toDouble() * 100;
        if (percent < 0.005)
            return QStringLiteral("< 0.01 %");
        return QString::number(percent, 'f', percent < 1 ? 2 : 1) + QStringLiteral(" %");
    }
    case TFormat::Plain:
        break;
    }
    // Plain and any other format show the value's own text.
    return AValue.toString();
}

int TQueryTableModel::rowCount(const QModelIndex& AParent) const
{
    // A flat table: no index has children.
    return AParent.isValid() ? 0 : int(FRows.size());
}

int TQueryTableModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : int(FColumns.size());
}

QVariant TQueryTableModel::data(const QModelIndex& AIndex, int ARole) const
{
    // Invalid indexes and indexes with a parent get no data.
    if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariant& value = FCells.at(AIndex.row()).at(AIndex.column());
    const TColumn& column = FColumns.at(AIndex.column());
    // The hook is asked first for every role; only an invalid answer falls through to the model's
    // own.
    if (FRoleHook) {
        const QVariant hooked = FRoleHook(value, column, ARole);
        if (hooked.isValid())
            return hooked;
    }
    switch (ARole) {
    case Qt::DisplayRole:
        // Display shows the formatted text while the edit role keeps the raw value.
        return FormatValue(value, column.Format);
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant TQueryTableModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    // Vertical headers and sections without a title get the base class's answer.
    if (AOrientation != Qt::Horizontal || ASection < 0 || ASection >= FTitles.size())
        return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
    if (ARole == Qt::DisplayRole)
        return FTitles.at(ASection);
    if (ARole == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}
