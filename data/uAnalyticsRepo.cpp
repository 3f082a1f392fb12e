#include "uAnalyticsRepo.h"

namespace {

QList<TNumberFrequency> Fetch(TQuery& Query, const QString& ASql, const QStringList& AColumns,
                              int LotteryId, const QDateTime& PeriodFrom, const QDateTime& PeriodTo)
{
    Query.Close();
    Query.SetSQL(ASql);
    Query.SetParam(QStringLiteral("lottery_id"), LotteryId);
    Query.SetParam(QStringLiteral("period_from"), PeriodFrom);
    Query.SetParam(QStringLiteral("period_to"), PeriodTo);
    Query.Open();
    QList<TNumberFrequency> result;
    result.reserve(Query.Rows().size());
    for (const TRow& row : Query.Rows()) {
        TNumberFrequency item;
        item.Numbers.reserve(AColumns.size());
        for (const QString& column : AColumns)
            item.Numbers.append(row.Int(column));
        item.Frequency = row.Int(QStringLiteral("frequency"));
        result.append(item);
    }
    return result;
}

} // namespace

QList<TNumberFrequency> FetchSingleNumberFrequency(TQuery& Query, int LotteryId,
                                                   const QDateTime& PeriodFrom,
                                                   const QDateTime& PeriodTo)
{
    return Fetch(Query,
                 QStringLiteral("SELECT number, frequency FROM get_single_number_frequency("
                                ":lottery_id, :period_from, :period_to)"),
                 {QStringLiteral("number")}, LotteryId, PeriodFrom, PeriodTo);
}

QList<TNumberFrequency> FetchPairNumberFrequency(TQuery& Query, int LotteryId,
                                                 const QDateTime& PeriodFrom,
                                                 const QDateTime& PeriodTo)
{
    return Fetch(Query,
                 QStringLiteral("SELECT number1, number2, frequency FROM "
                                "get_pair_number_frequency(:lottery_id, :period_from, :period_to)"),
                 {QStringLiteral("number1"), QStringLiteral("number2")}, LotteryId, PeriodFrom,
                 PeriodTo);
}

QList<TNumberFrequency> FetchTripletNumberFrequency(TQuery& Query, int LotteryId,
                                                    const QDateTime& PeriodFrom,
                                                    const QDateTime& PeriodTo)
{
    return Fetch(Query,
                 QStringLiteral("SELECT number1, number2, number3, frequency FROM "
                                "get_triplet_number_frequency(:lottery_id, :period_from, "
                                ":period_to)"),
                 {QStringLiteral("number1"), QStringLiteral("number2"), QStringLiteral("number3")},
                 LotteryId, PeriodFrom, PeriodTo);
}

QList<TNumberFrequency> FetchExtraNumberFrequency(TQuery& Query, int LotteryId,
                                                  const QDateTime& PeriodFrom,
                                                  const QDateTime& PeriodTo)
{
    // The extra numbers have a procedure of their own with the same columns as the singles.
    return Fetch(Query,
                 QStringLiteral("SELECT number, frequency FROM get_extra_number_frequency("
                                ":lottery_id, :period_from, :period_to)"),
                 {QStringLiteral("number")}, LotteryId, PeriodFrom, PeriodTo);
}
