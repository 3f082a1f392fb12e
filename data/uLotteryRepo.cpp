/*
 * Reads every lottery with its country's code through a caller's TQuery, dropping the query's
 * earlier rows.
 */
#include "uLotteryRepo.h"

QList<TLottery> FetchLotteries(TQuery& Query)
{
    QList<TLottery> result;
    Query.Close();
    // The inner join leaves out a lottery whose country_id matches no country. Ordering by name
    // gives lists their order.
    Query.SetSQL(QStringLiteral(
        "SELECT l.id,l.country_id, l.lottery_name, l.main_count, l.main_start, l.main_finish, "
        "l.extra_count, l.extra_start, l.extra_finish, c.iso_code FROM lotteries l INNER JOIN "
        "countries c ON l.country_id = c.id ORDER BY l.lottery_name"));
    Query.Open();
    // The country's iso_code column becomes the lottery's CountryPrefix.
    for (const TRow& row : Query.Rows())
        result.append(TLottery(
            row.Int(QStringLiteral("id")), row.Int(QStringLiteral("country_id")),
            row.Text(QStringLiteral("lottery_name")), row.Int(QStringLiteral("main_count")),
            row.Int(QStringLiteral("main_start")), row.Int(QStringLiteral("main_finish")),
            row.Int(QStringLiteral("extra_count")), row.Int(QStringLiteral("extra_start")),
            row.Int(QStringLiteral("extra_finish")), row.Text(QStringLiteral("iso_code"))));
    return result;
}
