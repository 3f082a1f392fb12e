#include "uDrawRepo.h"

#include <algorithm>
#include <optional>

namespace {

// The draws of a lottery in a period, both ends included: the list and its count must agree.
const QString kDrawsOfPeriod = QStringLiteral(
    "FROM draws WHERE lottery_id = :lottery_id AND draw_date BETWEEN :period_from AND :period_to");

// Binds the lottery and the period's ends under the names that kDrawsOfPeriod uses.
void BindPeriod(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo)
{
    Query.SetParam(QStringLiteral("lottery_id"), LotteryId);
    Query.SetParam(QStringLiteral("period_from"), PeriodFrom);
    Query.SetParam(QStringLiteral("period_to"), PeriodTo);
}

void OpenDrawsOfPeriod(TQuery& Query, const QString& ASql, int LotteryId, QDate PeriodFrom,
                       QDate PeriodTo)
{
    Query.Close();
    Query.SetSQL(ASql);
    BindPeriod(Query, LotteryId, PeriodFrom, PeriodTo);
    Query.Open();
}

QList<TDraw> ReadDraws(TQuery& Query)
{
    QList<TDraw> result;
    result.reserve(Query.Rows().size());
    for (const TRow& row : Query.Rows())
        result.append(TDraw(row.Int(QStringLiteral("id")), row.Int(QStringLiteral("lottery_id")),
                            row.Date(QStringLiteral("draw_date")),
                            row.Text(QStringLiteral("main_numbers")),
                            row.Text(QStringLiteral("extra_numbers"))));
    return result;
}

const QString kSelectDraws =
    QStringLiteral("SELECT id, lottery_id, draw_date, main_numbers, extra_numbers ");
const QString kNewestFirst = QStringLiteral(" ORDER BY draw_date DESC, id DESC");

// Where a period lies among its lottery's positions (draws.seq: 1..N by date, then id). Last is
// the position of the period's last draw and Before that of the last draw before the period, 0
// where there is none: the period holds the positions Before + 1 .. Last, newest first from
// Last. Placed is false while a draw of the lottery has no position (a row written around
// add_draw, by hand): such a history is counted and read row by row.
struct TPeriodPositions
{
    int Before = 0;
    int Last = 0;
    bool Placed = false;
};

TPeriodPositions PeriodPositions(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo)
{
    Query.SetSQL(QStringLiteral(
        "SELECT COALESCE((SELECT FIRST 1 seq FROM draws WHERE lottery_id = :lottery_to "
        "AND draw_date <= :period_to ORDER BY lottery_id DESC, draw_date DESC, id DESC), 0) "
        "AS LAST_POSITION, "
        "COALESCE((SELECT FIRST 1 seq FROM draws WHERE lottery_id = :lottery_from "
        "AND draw_date < :period_from ORDER BY lottery_id DESC, draw_date DESC, id DESC), 0) "
        "AS BEFORE_POSITION, "
        "IIF(EXISTS (SELECT 1 FROM draws WHERE lottery_id = :lottery_unplaced AND seq = 0), 1, "
        "0) AS UNPLACED FROM rdb$database"));
    Query.SetParam(QStringLiteral("lottery_to"), LotteryId);
    Query.SetParam(QStringLiteral("period_to"), PeriodTo);
    Query.SetParam(QStringLiteral("lottery_from"), LotteryId);
    Query.SetParam(QStringLiteral("period_from"), PeriodFrom);
    Query.SetParam(QStringLiteral("lottery_unplaced"), LotteryId);
    Query.Open();
    const TRow& row = Query.Rows().at(0);
    return {row.Int(QStringLiteral("BEFORE_POSITION")), row.Int(QStringLiteral("LAST_POSITION")),
            row.Int(QStringLiteral("UNPLACED")) == 0};
}

// Runs AReads in one transaction of the query's connection, unless the caller has one open: the
// positions and the rows read after them then come from the same state of the database, even
// while a correction is being committed on another connection.
template <typename TReads> auto InOneSnapshot(TQuery& Query, TReads AReads)
{
    std::optional<TTransaction> own;
    if (!TTransaction::IsActive(Query.ConnectionName()))
        own.emplace(Query.ConnectionName());
    auto result = AReads();
    if (own)
        own->Commit();
    return result;
}

} // namespace

QList<TDraw> FetchDraws(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo)
{
    OpenDrawsOfPeriod(Query, kSelectDraws + kDrawsOfPeriod + kNewestFirst, LotteryId, PeriodFrom,
                      PeriodTo);
    return ReadDraws(Query);
}

QList<TDraw> FetchDrawsPage(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo,
                            int AFirst, int ACount)
{
    if (AFirst < 0 || ACount <= 0)
        return QList<TDraw>();
    return InOneSnapshot(Query, [&] {
        const TPeriodPositions at = PeriodPositions(Query, LotteryId, PeriodFrom, PeriodTo);
        if (at.Placed) {
            // Row r, newest first, is the draw at position Last - r.
            const qint64 high = qint64(at.Last) - AFirst;
            const qint64 low = std::max(qint64(at.Before) + 1, high - ACount + 1);
            if (high < low)
                return QList<TDraw>();
            // Read up the index and turned round here: the engine's sort for ORDER BY seq DESC
            // costs more than the page itself.
            Query.SetSQL(kSelectDraws +
                         QStringLiteral("FROM draws WHERE lottery_id = :lottery_id AND seq BETWEEN "
                                        ":low AND :high ORDER BY lottery_id, seq"));
            Query.SetParam(QStringLiteral("lottery_id"), LotteryId);
            Query.SetParam(QStringLiteral("low"), low);
            Query.SetParam(QStringLiteral("high"), high);
            Query.Open();
            QList<TDraw> page = ReadDraws(Query);
            std::reverse(page.begin(), page.end());
            return page;
        }
        Query.SetSQL(kSelectDraws + kDrawsOfPeriod + kNewestFirst +
                     QStringLiteral(" ROWS :first_row TO :last_row"));
        BindPeriod(Query, LotteryId, PeriodFrom, PeriodTo);
        // ROWS counts from 1.
        Query.SetParam(QStringLiteral("first_row"), qint64(AFirst) + 1);
        Query.SetParam(QStringLiteral("last_row"), qint64(AFirst) + ACount);
        Query.Open();
        return ReadDraws(Query);
    });
}

int FindDrawRow(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo, int ADrawId)
{
    return InOneSnapshot(Query, [&] {
        const TPeriodPositions at = PeriodPositions(Query, LotteryId, PeriodFrom, PeriodTo);
        if (at.Placed) {
            Query.SetSQL(QStringLiteral("SELECT seq FROM draws WHERE id = :draw_id AND lottery_id "
                                        "= :lottery_id AND draw_date BETWEEN :period_from AND "
                                        ":period_to"));
            BindPeriod(Query, LotteryId, PeriodFrom, PeriodTo);
            Query.SetParam(QStringLiteral("draw_id"), ADrawId);
            Query.Open();
            return Query.Rows().isEmpty() ? -1
                                          : at.Last - Query.Rows().at(0).Int(QStringLiteral("seq"));
        }
        // The draws before it, newest first, are those of a later date, and those of its date
        // with a higher id.
        Query.SetSQL(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM draws n WHERE n.lottery_id = d.lottery_id AND "
            "n.draw_date BETWEEN :period_from AND :period_to AND (n.draw_date > d.draw_date OR "
            "(n.draw_date = d.draw_date AND n.id > d.id))) AS draw_row "
            "FROM draws d WHERE d.id = :draw_id AND d.lottery_id = :lottery_id AND "
            "d.draw_date BETWEEN :period_from AND :period_to"));
        BindPeriod(Query, LotteryId, PeriodFrom, PeriodTo);
        Query.SetParam(QStringLiteral("draw_id"), ADrawId);
        Query.Open();
        return Query.Rows().isEmpty() ? -1 : Query.Rows().at(0).Int(QStringLiteral("draw_row"));
    });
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
    return InOneSnapshot(Query, [&] {
        const TPeriodPositions at = PeriodPositions(Query, LotteryId, PeriodFrom, PeriodTo);
        if (at.Placed)
            return std::max(0, at.Last - at.Before);
        OpenDrawsOfPeriod(Query, QStringLiteral("SELECT COUNT(*) AS DRAWS_COUNT ") + kDrawsOfPeriod,
                          LotteryId, PeriodFrom, PeriodTo);
        return Query.Rows().at(0).Int(QStringLiteral("DRAWS_COUNT"));
    });
}

TDrawSpan FetchDrawSpan(TQuery& Query, int LotteryId)
{
    // Each end in a query of its own, so that each reads one entry of the draws' ascending or
    // descending index; MIN and MAX side by side in one select read every draw of the lottery.
    Query.Close();
    Query.SetSQL(QStringLiteral(
        "SELECT (SELECT MIN(draw_date) FROM draws WHERE lottery_id = :first_of) AS FIRST_DATE, "
        "(SELECT MAX(draw_date) FROM draws WHERE lottery_id = :latest_of) AS LATEST_DATE "
        "FROM rdb$database"));
    Query.SetParam(QStringLiteral("first_of"), LotteryId);
    Query.SetParam(QStringLiteral("latest_of"), LotteryId);
    Query.Open();
    const TRow& row = Query.Rows().at(0);
    return {row.Date(QStringLiteral("FIRST_DATE")), row.Date(QStringLiteral("LATEST_DATE"))};
}

int CountDrawsByPosition(TQuery& Query, int LotteryId, QDate PeriodFrom, QDate PeriodTo)
{
    const TPeriodPositions at = PeriodPositions(Query, LotteryId, PeriodFrom, PeriodTo);
    return std::max(0, at.Last - at.Before);
}
