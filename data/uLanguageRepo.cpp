/*
 * Reads and changes the database's languages through a caller's TQuery. Each function replaces the
 * query's statement, so the query's earlier rows and parameters are gone after a call. Both reads
 * map rows through LanguageFromRow.
 */
#include "uLanguageRepo.h"

namespace {

// The column names must match the SELECT lists below; a missing one makes TRow throw.
TLanguage LanguageFromRow(const TRow& ARow)
{
    return TLanguage(ARow.Int(QStringLiteral("id")), ARow.Text(QStringLiteral("iso_code")),
                     ARow.Text(QStringLiteral("language_name")),
                     ARow.Bool(QStringLiteral("is_default")),
                     ARow.Bool(QStringLiteral("is_active")));
}

} // namespace

QList<TLanguage> FetchLanguages(TQuery& Query)
{
    QList<TLanguage> result;
    Query.Close();
    Query.SetSQL(QStringLiteral("SELECT id, iso_code, language_name, is_default, is_active FROM "
                                "languages WHERE is_active = :is_active"));
    // Bound to true, so inactive languages are never returned.
    Query.SetParam(QStringLiteral("is_active"), true);
    Query.Open();
    for (const TRow& row : Query.Rows())
        result.append(LanguageFromRow(row));
    return result;
}

std::optional<TLanguage> FetchCurrentLanguage(TQuery& Query)
{
    Query.Close();
    Query.SetSQL(QStringLiteral("SELECT id, iso_code, language_name, is_default, is_active FROM "
                                "languages WHERE is_default = TRUE"));
    Query.Open();
    // With no default row the result is empty; with several, the first row delivered wins.
    if (Query.IsEmpty())
        return std::nullopt;
    return LanguageFromRow(Query.Rows().first());
}

void EditDefaultLanguage(TQuery& Query, int LanguageId)
{
    // No Close is needed here, since SetSQL already drops the rows. The switch itself is done by
    // the database procedure.
    Query.SetSQL(QStringLiteral("EXECUTE PROCEDURE update_default_language (:language_id)"));
    Query.SetParam(QStringLiteral("language_id"), LanguageId);
    Query.Execute();
}
