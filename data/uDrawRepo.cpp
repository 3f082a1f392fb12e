#include "uDrawRepo.h"

#include <algorithm>

namespace {

// The draws of a lottery in a period, both ends included: the list and its count must agree.
const QString kDrawsOfPeriod = QStringLiteral(
    "FROM draws WHERE lottery_id = :lottery_id AND draw_date BETWEEN :period_from AND :period_to");

void OpenDrawsOfPeriod(TQuery& Query, const QString& ASql, int LotteryId, QDate PeriodFrom,
                       QDate PeriodTo)
{
    Query.Close();
    Query.SetSQL(ASql);
    Query.SetParam(QStringLiteral("lottery_id"), LotteryId);
    Query.SetParam(QStringLiteral("period_from"), PeriodFrom);
    Query.SetParam(QStringLiteral("period_to"), PeriodTo);
    Query.Open();
}

} // namespace

QList<TDraw> FetchDraws(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo)
{
    QList<TDraw> result;
    OpenDrawsOfPeriod(Query,
                      QStringLiteral("SELECT id, lottery_id, draw_date, main_numbers, "
                                     "extra_numbers ") +
                          kDrawsOfPeriod + QStringLiteral(" ORDER BY draw_date DESC, id DESC"),
                      LotteryId, PeriodFrom, PeriodTo);
    result.reserve(Query.Rows().size());
    for (const TRow& row : Query.Rows())
        result.append(TDraw(row.Int(QStringLiteral("id")), row.Int(QStringLiteral("lottery_id")),
                            row.Date(QStringLiteral("draw_date")),
                            row.Text(QStringLiteral("main_numbers")),
                            row.Text(QStringLiteral("extra_numbers"))));
    return result;
}

namespace {

void SetDrawParams(TQuery& Query, QDate DrawDate, const QString& MainNumbers,
                   const QString& ExtraNumbers)
{
    // The database stores a missing list as the empty text.
    Query.SetParam(QStringLiteral("draw_date"), DrawDate);
    Query.SetParam(QStringLiteral("main_numbers"), MainNumbers);
    Query.SetParam(QStringLiteral("extra_numbers"), ExtraNumbers);
}

} // namespace

int InsertDraw(TQuery& Query, int LotteryId, QDate DrawDate, const QString& MainNumbers,
               const QString& ExtraNumbers)
{
    Query.SetSQL(QStringLiteral(
        "EXECUTE PROCEDURE add_draw(:lottery_id, :draw_date, :main_numbers, :extra_numbers)"));
    Query.SetParam(QStringLiteral("lottery_id"), LotteryId);
    SetDrawParams(Query, DrawDate, MainNumbers, ExtraNumbers);
    Query.Open();
    return Query.Rows().at(0).Int(QStringLiteral("draw_id"));
}

void EditDraw(TQuery& Query, int DrawId, QDate DrawDate, const QString& MainNumbers,
              const QString& ExtraNumbers)
{
    Query.SetSQL(QStringLiteral(
        "EXECUTE PROCEDURE update_draw (:draw_id, :draw_date, :main_numbers, :extra_numbers)"));
    Query.SetParam(QStringLiteral("draw_id"), DrawId);
    SetDrawParams(Query, DrawDate, MainNumbers, ExtraNumbers);
    Query.Execute();
}

int CountDraws(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo)
{
    OpenDrawsOfPeriod(Query, QStringLiteral("SELECT COUNT(*) AS DRAWS_COUNT ") + kDrawsOfPeriod,
                      LotteryId, PeriodFrom, PeriodTo);
    return Query.Rows().at(0).Int(QStringLiteral("DRAWS_COUNT"));
}

int CountDrawsByPosition(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo)
{
    // The position of the last draw up to the end, less that of the last draw before the start.
    Query.Close();
    Query.SetSQL(QStringLiteral(
        "SELECT COALESCE((SELECT FIRST 1 seq FROM draws WHERE lottery_id = :lottery_to "
        "AND draw_date <= :period_to ORDER BY lottery_id DESC, draw_date DESC, id DESC), 0) - "
        "COALESCE((SELECT FIRST 1 seq FROM draws WHERE lottery_id = :lottery_from "
        "AND draw_date < :period_from ORDER BY lottery_id DESC, draw_date DESC, id DESC), 0) "
        "AS DRAWS_COUNT FROM rdb$database"));
    Query.SetParam(QStringLiteral("lottery_to"), LotteryId);
    Query.SetParam(QStringLiteral("period_to"), PeriodTo);
    Query.SetParam(QStringLiteral("lottery_from"), LotteryId);
    Query.SetParam(QStringLiteral("period_from"), PeriodFrom);
    Query.Open();
    return std::max(0, Query.Rows().at(0).Int(QStringLiteral("DRAWS_COUNT")));
}
