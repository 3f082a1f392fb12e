#include "uDrawRepo.h"

QList<TDraw> FetchDraws(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo)
{
    QList<TDraw> result;
    Query.Close();
    Query.SetSQL(QStringLiteral(
        "SELECT id, lottery_id, draw_date, main_numbers, extra_numbers FROM draws WHERE "
        "lottery_id = :lottery_id AND draw_date BETWEEN :period_from AND :period_to ORDER BY "
        "draw_date DESC, id DESC"));
    Query.SetParam(QStringLiteral("lottery_id"), LotteryId);
    Query.SetParam(QStringLiteral("period_from"), PeriodFrom);
    Query.SetParam(QStringLiteral("period_to"), PeriodTo);
    Query.Open();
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
