/*
 * Runs the statistics procedures. The four frequency fetchers go through one helper, which binds a
 * lottery and a timestamp period, opens the statement and turns each row into a TNumberFrequency
 * by reading the named number columns in order. The gaps, rhythm and timeline functions only set
 * the text and arguments on the caller's statement object, and the caller opens it. Gaps and
 * rhythm can add an ORDER BY whose column must come from a fixed list. FetchNumberHits reads each
 * draw with its numbers of one kind and groups the rows by draw.
 */
#include "uAnalyticsRepo.h"

namespace {

// Close comes before SetSQL so that no earlier result or text survives a new call. The list is
// sized once from the row count. Numbers takes the columns in AColumns order, so a pair row with
// number1 3, number2 17 and frequency 42 becomes Numbers {3, 17} with Frequency 42.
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

namespace {

// The texts as the grids first show them, and the form that a re-sort extends by its ORDER BY.
const QString kGapsSql =
    QStringLiteral("SELECT NUMBER, GAP, LAST_DRAW_DATE \n"
                   "FROM GET_NUMBER_GAPS(:P_LOTTERY_ID, :P_START_DATE, :P_END_DATE, "
                   ":P_NUMBER_KIND)");
// Each sorted form ends in a space so that OrderedSql can append its clause directly: for example,
// the gaps text then ends in ":p_number_kind) ORDER BY GAP ASC".
const QString kSortedGapsSql =
    QStringLiteral("SELECT number, gap, last_draw_date FROM get_number_gaps(:p_lottery_id, "
                   ":p_start_date, :p_end_date, :p_number_kind) ");

// Both rhythm forms drop the rows whose cnt is 1 or less.
const QString kRythmSql = QStringLiteral("SELECT NUMBER, CNT, AVG_INTERVAL, UNIFORMITY\n"
                                         "FROM get_number_rythm(:p_lottery_id, :p_start_date, "
                                         ":p_end_date, :p_number_kind) \n"
                                         "WHERE cnt > 1");
const QString kSortedRythmSql =
    QStringLiteral("SELECT number, cnt, avg_interval, uniformity FROM "
                   "get_number_rythm(:p_lottery_id, :p_start_date, :p_end_date, "
                   ":p_number_kind) WHERE cnt > 1 ");

// The timeline has no sorted form and takes the number as a fifth argument.
const QString kTimeLineSql = QStringLiteral(
    "select draw_date,\n"
    "  draw_id,\n"
    "  hit \n"
    "from \n"
    "  get_number_rythm_timeline(:p_lottery_id, :p_start_date, :p_end_date, :p_number_kind, "
    ":p_number)");

// The statement text for AOrder: the plain text, or the sorted one with a clause built from a
// column of AColumns only.
QString OrderedSql(const QString& APlain, const QString& ASorted, const QStringList& AColumns,
                   const TRowOrder& AOrder)
{
    // An empty field means no sort, so the plain text keeps the procedure's own row order.
    if (AOrder.Field.isEmpty())
        return APlain;
    // The field is pasted into the text rather than bound, so only a name from AColumns gets
    // there. The match is exact and case-sensitive, so "GAP" passes and "gap" throws.
    if (!AColumns.contains(AOrder.Field))
        throw EDrawscopeError(
            QStringLiteral("The rows cannot be sorted by \"%1\".").arg(AOrder.Field));
    return ASorted + QStringLiteral("ORDER BY ") + AOrder.Field +
           (AOrder.Descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

void BindStatistic(TQuery& Query, const QString& ASql, int LotteryId, QDate PeriodFrom,
                   QDate PeriodTo, const QString& NumberKind)
{
    // Leaves the statement closed, with its text and four arguments set; the caller opens it.
    Query.Close();
    Query.SetSQL(ASql);
    Query.SetParam(QStringLiteral("p_lottery_id"), LotteryId);
    Query.SetParam(QStringLiteral("p_start_date"), PeriodFrom);
    Query.SetParam(QStringLiteral("p_end_date"), PeriodTo);
    Query.SetParam(QStringLiteral("p_number_kind"), NumberKind);
}

} // namespace

QStringList NumberGapsColumns()
{
    // Upper-case names, the form that OrderedSql compares a sort field with.
    return {QStringLiteral("NUMBER"), QStringLiteral("GAP"), QStringLiteral("LAST_DRAW_DATE")};
}

QStringList NumberRythmColumns()
{
    return {QStringLiteral("NUMBER"), QStringLiteral("CNT"), QStringLiteral("AVG_INTERVAL"),
            QStringLiteral("UNIFORMITY")};
}

void SelectNumberGaps(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo,
                      const QString& NumberKind, const TRowOrder& Order)
{
    BindStatistic(Query, OrderedSql(kGapsSql, kSortedGapsSql, NumberGapsColumns(), Order),
                  LotteryId, PeriodFrom, PeriodTo, NumberKind);
}

void SelectNumberRythm(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo,
                       const QString& NumberKind, const TRowOrder& Order)
{
    BindStatistic(Query, OrderedSql(kRythmSql, kSortedRythmSql, NumberRythmColumns(), Order),
                  LotteryId, PeriodFrom, PeriodTo, NumberKind);
}

void SelectNumberRythmTimeline(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo,
                               const QString& NumberKind, int Number)
{
    BindStatistic(Query, kTimeLineSql, LotteryId, PeriodFrom, PeriodTo, NumberKind);
    // The number is bound after the four shared arguments.
    Query.SetParam(QStringLiteral("p_number"), Number);
}

TNumberHits FetchNumberHits(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo,
                            TNumberKind Kind)
{
    // A draw without a number of the kind still counts as a miss for every number.
    Query.Close();
    Query.SetSQL(QStringLiteral(
        "SELECT d.id, d.draw_date, n.number FROM draws d\n"
        "  LEFT JOIN draw_numbers n ON n.draw_id = d.id AND n.kind = :kind\n"
        "WHERE d.lottery_id = :lottery_id AND d.draw_date BETWEEN :period_from AND :period_to\n"
        "ORDER BY d.draw_date, d.id, n.number"));
    // The kind is passed as 0 for the main numbers and 1 for the extras.
    Query.SetParam(QStringLiteral("kind"), Kind == TNumberKind::Main ? 0 : 1);
    Query.SetParam(QStringLiteral("lottery_id"), LotteryId);
    Query.SetParam(QStringLiteral("period_from"), PeriodFrom);
    Query.SetParam(QStringLiteral("period_to"), PeriodTo);
    Query.Open();
    TNumberHits result;
    // Rows come ordered by date, id and number, so one draw's rows are adjacent. A new entry
    // starts on the first row or whenever the id changes, and the isEmpty test lets a first draw
    // with id 0 start an entry. For example, rows (5, number 3), (5, number 9), (6, null) give two
    // draws, with numbers {3, 9} and {}.
    int lastId = 0;
    for (const TRow& row : Query.Rows()) {
        const int id = row.Int(QStringLiteral("id"));
        if (result.DrawDates.isEmpty() || id != lastId) {
            result.DrawDates.append(row.Date(QStringLiteral("draw_date")));
            result.Numbers.append(QList<int>());
            lastId = id;
        }
        // A null number comes from the left join for a draw with no numbers of the kind, and it
        // leaves that draw's list empty.
        if (!row.IsNull(QStringLiteral("number")))
            result.Numbers.last().append(row.Int(QStringLiteral("number")));
    }
    return result;
}
