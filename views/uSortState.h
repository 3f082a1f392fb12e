#pragma once

#include "uAnalyticsRepo.h"

#include <QString>
#include <QStringList>

// The order a grid's title clicks have put its rows in: one of a fixed list of columns and a
// direction. A field outside the list is refused, so the clause it gives is always one of ours.
class TSortState
{
public:
    // What a click on a column other than the current one does to the direction.
    enum class TNewField
    {
        KeepDirection,
        Ascending,
    };

    // Starts on the first of AFields, ascending: the order the procedures return their rows in.
    TSortState(QStringList AFields, TNewField ANewField);

    const QStringList& Fields() const { return FFields; }
    bool Allows(const QString& AField) const { return FFields.contains(AField); }
    QString SelectedField() const { return FSelectedField; }
    QString OrderBy() const { return FOrderBy; } // "ASC" or "DESC"

    // A click on the title of AField: the same column turns the direction, another one becomes
    // the sort column. False, and nothing changes, for a field outside the list.
    bool Click(const QString& AField);
    // Back to the first field, ascending.
    void Reset();

    // The order to ask the data layer for: always a listed field.
    TRowOrder RowOrder() const;

private:
    QStringList FFields;
    TNewField FNewField;
    QString FSelectedField;
    QString FOrderBy;
};
