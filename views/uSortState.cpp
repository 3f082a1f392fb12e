/*
 * Holds a grid's sort field, always one of a fixed list, and its direction as the text ASC or
 * DESC; Click() and Reset() change them, and RowOrder() turns the text into a descending flag.
 */
#include "uSortState.h"

#include <utility>

namespace {

const QString kAsc = QStringLiteral("ASC");
const QString kDesc = QStringLiteral("DESC");

} // namespace

TSortState::TSortState(QStringList AFields, TNewField ANewField)
    : FFields(std::move(AFields)), FNewField(ANewField)
{
    Q_ASSERT(!FFields.isEmpty());
    Reset();
}

bool TSortState::Click(const QString& AField)
{
    if (!Allows(AField))
        return false;
    if (FSelectedField != AField) {
        FSelectedField = AField;
        // With KeepDirection the new field keeps the old direction.
        if (FNewField == TNewField::Ascending)
            FOrderBy = kAsc;
    } else {
        FOrderBy = FOrderBy != kAsc ? kAsc : kDesc;
    }
    return true;
}

void TSortState::Reset()
{
    FSelectedField = FFields.first();
    FOrderBy = kAsc;
}

TRowOrder TSortState::RowOrder() const
{
    return {FSelectedField, FOrderBy == kDesc};
}
