/*
 * Reads a lottery's rule history from the database procedure get_lottery_rules and turns a period
 * into chance eras, each filled with its draw counts. FetchChanceEras uses the one query first for
 * the rules, then once per era for the counts.
 */
#include "uLotteryRulesRepo.h"
#include "uDrawRepo.h"

QList<TLotteryRules> FetchLotteryRules(TQuery& Query, int ALotteryId)
{
    QList<TLotteryRules> result;
    Query.Close();
    Query.SetSQL(QStringLiteral(
        "SELECT valid_from, main_count, main_start, main_finish, extra_count, extra_start, "
        "extra_finish FROM get_lottery_rules(:p_lottery_id)"));
    // The placeholder name carries the p_ prefix of the statement text; SetParam throws for a name
    // the statement lacks.
    Query.SetParam(QStringLiteral("p_lottery_id"), ALotteryId);
    Query.Open();
    for (const TRow& row : Query.Rows())
        result.append(TLotteryRules(
            row.Date(QStringLiteral("valid_from")), row.Int(QStringLiteral("main_count")),
            row.Int(QStringLiteral("main_start")), row.Int(QStringLiteral("main_finish")),
            row.Int(QStringLiteral("extra_count")), row.Int(QStringLiteral("extra_start")),
            row.Int(QStringLiteral("extra_finish"))));
    return result;
}

QList<TChanceEra> FetchChanceEras(TQuery& Query, int ALotteryId, QDate AFrom, QDate ATo)
{
    QList<TChanceEra> eras = TChance::Windows(FetchLotteryRules(Query, ALotteryId), AFrom, ATo);
    // Each era's Draws is replaced by a fresh count over its own From to To, one database round
    // per era.
    for (TChanceEra& era : eras)
        era.Draws = CountDrawsByPosition(Query, ALotteryId, era.From, era.To);
    return eras;
}
