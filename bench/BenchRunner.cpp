/*
 * Times one generated history and prints its tables. RunHistory prepares the file and reads all of
 * its draws into memory, where the tests' reference is built over them. TimeStatistics runs each
 * stored statistic over the whole history and over its last year three ways: through TQuery,
 * through raw QSqlQuery, and through the reference, and it compares the results. TimeWrites times
 * single committed writes on a copy of the file and leaves the connection closed. PrintKeyFigures
 * prints the summary. The steps share one TKeyFigures, and every figure above its aim is appended
 * to the caller's miss list.
 */
#include "BenchRunner.h"

#include "BenchPrinting.h"
#include "StatisticsReference.h"
#include "uDatabase.h"
#include "uNumberUtils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace Bench {

namespace {

// The draws of one lottery as the database holds them, and the reference over them.
struct THistory
{
    TShape Shape;
    int LotteryId = 0;
    QList<TRefDraw> Draws; // by date, then id
    // Built from Draws. It answers the same statistics as the stored procedures, in memory, for
    // comparison and timing.
    TStatisticsReference Reference;
};

using TTable = std::vector<std::vector<double>>;

// The figures of the summary table, in ms; below 0 where not measured.
struct TKeyFigures
{
    // The plain read of the whole history. Most key figures are divided by this value.
    double WholeReadMs = -1;
    double TripletsWholeMs = -1;
    double TimelineWholeMs = -1;
    double PairsYearMs = -1;
    double TripletsYearMs = -1;
    double TimelineYearMs = -1;
    // Returning rows through the driver, whatever computes them: the period's draws as rows of
    // the timeline's columns, and as many stored triplet rows as the triplets return.
    double DrawRowsWholeMs = -1;
    double DrawRowsYearMs = -1;
    double TripletRowsWholeMs = -1;
    double TripletRowsYearMs = -1;
    // The same triplets and timelines run to their end inside the engine and only counted there:
    // what they cost before a single row crosses the driver.
    double TripletsWholeEngineMs = -1;
    double TripletsYearEngineMs = -1;
    double TimelineWholeEngineMs = -1;
    double TimelineYearEngineMs = -1;
    double MoveMs = -1;        // update_draw moving the middle draw by kMoveDays
    double MoveOwnMs = -1;     // the same on a connection opened for it, as the dialog writes
    double CommitFloorMs = -1; // one changed row and a forced-write commit
    double AddNewestMs = -1;   // add_draw + commit of the newest draw, median
    double AddNewestMaxMs = -1;
    double AddNewestMeanMs = -1;
    double BytesPer1000 = -1;
};

// A correction that moves a draw by this many days, and the newest draws added one by one:
// enough of them that an add which does more than its own rows shows in the maximum and mean.
const int kMoveDays = 200;
const int kNewestAdds = 256;

volatile size_t gSink = 0; // keeps the timed in-memory results alive

// Rows are sorted by date, then id, matching the order of the timeline's rows and of
// THistory::Draws.
THistory ReadHistory(const TShape& AShape, int ALottery)
{
    const QList<TRow> rows =
        Select(QStringLiteral("SELECT id, draw_date, main_numbers, extra_numbers FROM draws "
                              "WHERE lottery_id = :l ORDER BY lottery_id, draw_date, id"),
               {{QStringLiteral("l"), ALottery}});
    QList<TRefDraw> draws;
    draws.reserve(rows.size());
    for (const TRow& r : rows)
        draws.append({r.Int(QStringLiteral("id")), r.Date(QStringLiteral("draw_date")),
                      TNumberUtils::ParseNumbers(r.Text(QStringLiteral("main_numbers"))),
                      TNumberUtils::ParseNumbers(r.Text(QStringLiteral("extra_numbers")))});
    // The reference receives the shape's ranges and extra count. Its last member is left empty.
    const TRefLottery lottery{AShape.MainStart,  AShape.MainFinish,  AShape.ExtraCount,
                              AShape.ExtraStart, AShape.ExtraFinish, {}};
    return {AShape, ALottery, draws, TStatisticsReference(lottery, draws)};
}

// Turns rows into doubles by column name so that database rows and reference tables compare
// numerically. NULL becomes NaN, and dates become Julian day numbers, the same form the reference
// tables use.
TTable FromRows(const QList<TRow>& ARows, const QStringList& AColumns)
{
    TTable table;
    table.reserve(ARows.size());
    for (const TRow& r : ARows) {
        std::vector<double> row;
        for (const QString& c : AColumns) {
            const QVariant v = r.Value(c);
            if (v.isNull())
                row.push_back(std::nan(""));
            else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                row.push_back(double(r.Date(c).toJulianDay()));
            else
                row.push_back(r.Double(c));
        }
        table.push_back(std::move(row));
    }
    return table;
}

bool SameTable(const TTable& A, const TTable& B, double ATolerance)
{
    // A different row count, or a different column count in any row, already makes the tables
    // differ.
    if (A.size() != B.size())
        return false;
    for (size_t i = 0; i < A.size(); ++i) {
        if (A[i].size() != B[i].size())
            return false;
        for (size_t j = 0; j < A[i].size(); ++j) {
            const double a = A[i][j];
            const double b = B[i][j];
            // NaN matches only NaN. Other values match within the tolerance, so with 0.006, 1.234
            // and 1.239 count as the same.
            if (std::isnan(a) || std::isnan(b)) {
                if (std::isnan(a) != std::isnan(b))
                    return false;
            } else if (std::fabs(a - b) > ATolerance) {
                return false;
            }
        }
    }
    return true;
}

// --- The reference's results as tables of figures ----------------------------------------------

double OrNan(const QVariant& AValue)
{
    return AValue.isNull() ? std::nan("") : AValue.toDouble();
}

// Each row is the combination's numbers followed by its frequency. A pair {3,17} seen 42 times
// becomes {3,17,42}, the same layout as the pair columns.
TTable CountTable(const QList<TRefFrequency>& AResult)
{
    TTable t;
    for (const TRefFrequency& f : AResult) {
        std::vector<double> row(f.Numbers.begin(), f.Numbers.end());
        row.push_back(f.Frequency);
        t.push_back(std::move(row));
    }
    return t;
}

TTable GapTable(const QList<TRefGap>& AResult)
{
    TTable t;
    for (const TRefGap& g : AResult)
        t.push_back(
            {double(g.Number), double(g.Gap),
             g.LastDrawDate.isValid() ? double(g.LastDrawDate.toJulianDay()) : std::nan("")});
    return t;
}

TTable RythmTable(const QList<TRefRythm>& AResult)
{
    TTable t;
    for (const TRefRythm& r : AResult)
        t.push_back({double(r.Number), double(r.Cnt), OrNan(r.AvgInterval), OrNan(r.Uniformity)});
    return t;
}

TTable TimelineTable(const QList<TRefTimeline>& AResult)
{
    TTable t;
    for (const TRefTimeline& h : AResult)
        t.push_back({double(h.DrawDate.toJulianDay()), double(h.DrawId), double(h.Hit)});
    return t;
}

// --- Timing -------------------------------------------------------------------------------------

struct TTiming
{
    double Ms = 0;
    TTable Table;
};

// A call slower than this is repeated fewer times, to keep a run within minutes.
const double kSlowMs = 1000;

int RepeatsAfter(double AFirstMs, int ARepeats)
{
    // Examples: a first run of 1500 ms with 9 repeats allows only 3 runs, while one of 800 ms
    // keeps all 9.
    return AFirstMs > kSlowMs ? std::min(ARepeats, 3) : ARepeats;
}

// Each run goes through TQuery as the program does: prepare, fetch every row, commit.
TTiming TimeSelect(const QString& ASql, const QList<QPair<QString, QVariant>>& AParams,
                   const QStringList& AColumns, int ARepeats)
{
    TQuery q(kConnection);
    q.SetSQL(ASql);
    for (const auto& p : AParams)
        q.SetParam(p.first, p.second);
    QElapsedTimer timer;
    timer.start();
    // The first Open only sets the repeat count; its time is left out of the median. Its rows are
    // the ones that get compared.
    q.Open(); // warms the page cache
    const double first = timer.nsecsElapsed() / 1e6;
    TTiming result;
    result.Table = FromRows(q.Rows(), AColumns);
    std::vector<double> times;
    // Each Open runs the statement again and fetches every row. The median of these runs is the
    // result.
    for (int i = RepeatsAfter(first, ARepeats); i > 0; --i) {
        timer.restart();
        q.Open();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    result.Ms = Median(times);
    return result;
}

// The same statement straight through QSqlQuery, reading the values by index: what the engine
// and the driver cost without TQuery's copy of a QSqlRecord per row.
double TimeRaw(const QString& ASql, const QList<QPair<QString, QVariant>>& AParams, int ARepeats)
{
    QSqlDatabase db = QSqlDatabase::database(kConnection);
    int columns = -1;
    std::vector<double> times;
    // The loop makes ARepeats + 1 runs, and the first of them is not timed into the result.
    for (int i = 0; i <= ARepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!db.transaction())
            Fail(db.lastError().text());
        {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.prepare(ASql))
                Fail(q.lastError().text());
            for (const auto& p : AParams)
                q.bindValue(QLatin1Char(':') + p.first, p.second);
            if (!q.exec())
                Fail(q.lastError().text());
            if (columns < 0)
                columns = q.record().count(); // once: the driver looks the columns up
            while (q.next())
                for (int c = 0; c < columns; ++c)
                    gSink = gSink + size_t(q.value(c).isNull());
            q.finish();
        }
        if (!db.commit())
            Fail(db.lastError().text());
        if (i > 0) // the first run warms the cache and counts the columns
            times.push_back(timer.nsecsElapsed() / 1e6);
        if (i == 0)
            ARepeats = RepeatsAfter(timer.nsecsElapsed() / 1e6, ARepeats);
    }
    return Median(times);
}

// Times ACompute alone; AConvert makes the table that is compared with the database's rows.
template <class Compute, class Convert>
TTiming TimeMemory(int ARepeats, Compute ACompute, Convert AConvert)
{
    QElapsedTimer timer;
    timer.start();
    // The first result sets the repeat count and is the one converted for comparison. At least 5
    // timed runs are made, or at most 3 if the first was slow.
    const auto first = ACompute();
    const int repeats = RepeatsAfter(timer.nsecsElapsed() / 1e6, std::max(ARepeats, 5));
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        timer.restart();
        const auto r = ACompute();
        times.push_back(timer.nsecsElapsed() / 1e6);
        // Folding the result's size into the volatile sink keeps the computation from being
        // dropped.
        gSink = gSink + size_t(r.size());
    }
    // The conversion runs outside the timed runs, so the memory figure holds only ACompute.
    return {Median(times), AConvert(first)};
}

struct TStatistic
{
    QString Name;
    QString Sql; // placeholders :l, :a, :b and, for the timeline, :n
    // True when the procedure takes timestamps for :a and :b. TimeStatistics then binds midnight
    // date-times instead of dates.
    bool Timestamps;
    QStringList Columns;
    double Tolerance; // the procedure rounds the rhythm's figures
    double Aim;       // times the plain read
    // Times the reference over the period (from, to) with the given repeats.
    std::function<TTiming(QDate, QDate, int)> Memory;
};

std::vector<TStatistic> Statistics(const THistory& H, int ANumber)
{
    const QStringList freq{QStringLiteral("number"), QStringLiteral("frequency")};
    const QStringList pair{QStringLiteral("number1"), QStringLiteral("number2"),
                           QStringLiteral("frequency")};
    const QStringList triplet{QStringLiteral("number1"), QStringLiteral("number2"),
                              QStringLiteral("number3"), QStringLiteral("frequency")};
    const QStringList gaps{QStringLiteral("number"), QStringLiteral("gap"),
                           QStringLiteral("last_draw_date")};
    const QStringList rythm{QStringLiteral("number"), QStringLiteral("cnt"),
                            QStringLiteral("avg_interval"), QStringLiteral("uniformity")};
    const QStringList timeline{QStringLiteral("draw_date"), QStringLiteral("draw_id"),
                               QStringLiteral("hit")};
    const TStatisticsReference* ref = &H.Reference;
    // The returned functions hold a pointer to H.Reference, so H must outlive the vector. Each
    // caller uses the vector within one pass over a period.
    auto single = [ref](bool AExtra) {
        return [ref, AExtra](QDate a, QDate b, int r) {
            return TimeMemory(
                r, [&] { return ref->Single(a, b, AExtra); }, CountTable);
        };
    };
    auto combinations = [ref](int ASize) {
        return [ref, ASize](QDate a, QDate b, int r) {
            return TimeMemory(
                r, [&] { return ref->Combinations(a, b, ASize); }, CountTable);
        };
    };
    auto gap = [ref](bool AExtra) {
        return [ref, AExtra](QDate a, QDate b, int r) {
            return TimeMemory(
                r, [&] { return ref->Gaps(a, b, AExtra); }, GapTable);
        };
    };
    // The fields are, in order: name, SQL, timestamps, columns, tolerance, aim and memory timer.
    // Only the rhythm allows a tolerance above 0. Pairs and triplets may take up to 10 times the
    // plain read, the others 3 times.
    return {
        {QStringLiteral("single"),
         QStringLiteral("SELECT * FROM get_single_number_frequency(:l, :a, :b)"), true, freq, 0, 3,
         single(false)},
        {QStringLiteral("extra"),
         QStringLiteral("SELECT * FROM get_extra_number_frequency(:l, :a, :b)"), true, freq, 0, 3,
         single(true)},
        {QStringLiteral("pairs"),
         QStringLiteral("SELECT * FROM get_pair_number_frequency(:l, :a, :b)"), true, pair, 0, 10,
         combinations(2)},
        {QStringLiteral("triplets"),
         QStringLiteral("SELECT * FROM get_triplet_number_frequency(:l, :a, :b)"), true, triplet, 0,
         10, combinations(3)},
        {QStringLiteral("gaps main"),
         QStringLiteral("SELECT * FROM get_number_gaps(:l, :a, :b, 'main')"), false, gaps, 0, 3,
         gap(false)},
        {QStringLiteral("gaps extra"),
         QStringLiteral("SELECT * FROM get_number_gaps(:l, :a, :b, 'extra')"), false, gaps, 0, 3,
         gap(true)},
        {QStringLiteral("rythm main"),
         QStringLiteral("SELECT * FROM get_number_rythm(:l, :a, :b, 'main')"), false, rythm, 0.006,
         3,
         [ref](QDate a, QDate b, int r) {
             return TimeMemory(
                 r, [&] { return ref->Rythm(a, b, false); }, RythmTable);
         }},
        {QStringLiteral("timeline %1").arg(ANumber),
         QStringLiteral("SELECT * FROM get_number_rythm_timeline(:l, :a, :b, 'main', :n)"), false,
         timeline, 0, 3,
         [ref, ANumber](QDate a, QDate b, int r) {
             return TimeMemory(
                 r, [&] { return ref->Timeline(a, b, false, ANumber); }, TimelineTable);
         }},
    };
}

double RoundTripMs(int ARepeats)
{
    // The cheapest statement, run at least 9 times: the cost of one trip to the engine and back.
    return TimeSelect(QStringLiteral("SELECT 1 AS one FROM rdb$database"), {},
                      {QStringLiteral("one")}, std::max(ARepeats, 9))
        .Ms;
}

void TimeStatistics(const THistory& H, const TOptions& AOptions, const QString& ALabel,
                    std::vector<TMiss>& AMisses, TKeyFigures& AFigures)
{
    // RunHistory has already failed on an empty history, so front() and back() have draws to read.
    const QDate first = H.Draws.front().Date;
    const QDate last = H.Draws.back().Date;
    const struct
    {
        QString Name;
        QDate From;
        QDate To;
    } periods[] = {{QStringLiteral("whole"), first, last},
                   {QStringLiteral("last year"), last.addYears(-1).addDays(1), last}};

    TTextTable table({QStringLiteral("statistic"), QStringLiteral("period"),
                      QStringLiteral("draws"), QStringLiteral("rows"), QStringLiteral("db ms"),
                      QStringLiteral("x read"), QStringLiteral("raw ms"),
                      QStringLiteral("memory ms"), QStringLiteral("x memory"),
                      QStringLiteral("aim"), QStringLiteral("verdict"), QStringLiteral("result")});
    bool firstPeriod = true;
    for (const auto& period : periods) {
        if (!firstPeriod)
            table.AddRule();
        firstPeriod = false;
        // The period's draw count according to the reference. The plain read's count is checked
        // against it.
        const qsizetype draws = H.Reference.Period(period.From, period.To).size();
        const QString readSql =
            QStringLiteral("SELECT COUNT(*) AS n, SUM(CHAR_LENGTH(main_numbers) + "
                           "CHAR_LENGTH(extra_numbers)) AS chars FROM draws WHERE lottery_id = :l "
                           "AND draw_date BETWEEN :a AND :b");
        const QList<QPair<QString, QVariant>> readParams{{QStringLiteral("l"), H.LotteryId},
                                                         {QStringLiteral("a"), period.From},
                                                         {QStringLiteral("b"), period.To}};
        const TTiming read =
            TimeSelect(readSql, readParams, {QStringLiteral("n")}, AOptions.Repeats);
        const bool readSame = !read.Table.empty() && read.Table[0][0] == double(draws);
        // The whole period is recognized by its start date being the first draw's date.
        const bool whole = period.From == first;
        if (whole)
            AFigures.WholeReadMs = read.Ms;
        table.Add({QStringLiteral("plain read"), period.Name, Grouped(draws), QStringLiteral("1"),
                   Ms(read.Ms), QStringLiteral("1.00"),
                   Ms(TimeRaw(readSql, readParams, AOptions.Repeats)), QStringLiteral("-"),
                   QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                   readSame ? QStringLiteral("same") : QStringLiteral("DIFFERS")});
        // The floor of a statistic that returns a row per draw: the draws themselves as rows.
        const TTiming drawRows =
            TimeSelect(QStringLiteral("SELECT draw_date, id AS draw_id, CAST(0 AS SMALLINT) AS hit "
                                      "FROM draws WHERE lottery_id = :l AND draw_date BETWEEN :a "
                                      "AND :b ORDER BY lottery_id, draw_date, id"),
                       readParams, {QStringLiteral("draw_id")}, AOptions.Repeats);
        (whole ? AFigures.DrawRowsWholeMs : AFigures.DrawRowsYearMs) = drawRows.Ms;
        // A row of rows returned alone, beside the statistics.
        const auto addRows = [&](const QString& AWhat, const TTiming& ARows) {
            // The row is padded with "-" up to the table's 12 columns.
            QStringList row{AWhat,          period.Name,
                            Grouped(draws), Grouped(qint64(ARows.Table.size())),
                            Ms(ARows.Ms),   Ratio(ARows.Ms / read.Ms)};
            while (row.size() < 12)
                row.append(QStringLiteral("-"));
            table.Add(row);
        };
        addRows(QStringLiteral("(draws as rows)"), drawRows);
        std::fprintf(stderr, "  timing %s, %s\n", qPrintable(ALabel), qPrintable(period.Name));

        for (const TStatistic& s : Statistics(H, AOptions.Number)) {
            QList<QPair<QString, QVariant>> params{{QStringLiteral("l"), H.LotteryId}};
            if (s.Timestamps) {
                // Timestamp procedures get midnight at the start of both days.
                params.append({QStringLiteral("a"), QDateTime(period.From, QTime(0, 0))});
                params.append({QStringLiteral("b"), QDateTime(period.To, QTime(0, 0))});
            } else {
                params.append({QStringLiteral("a"), period.From});
                params.append({QStringLiteral("b"), period.To});
            }
            // Only the timeline statement has :n, so only it gets the number.
            if (s.Sql.contains(QStringLiteral(":n")))
                params.append({QStringLiteral("n"), AOptions.Number});
            const TTiming db = TimeSelect(s.Sql, params, s.Columns, AOptions.Repeats);
            // Wrapping the statement in COUNT(*) runs it to its end inside the engine and returns
            // a single row. It is called only for triplets and timelines.
            const auto inEngine = [&] {
                return TimeSelect(QStringLiteral("SELECT COUNT(*) AS n FROM (%1)").arg(s.Sql),
                                  params, {QStringLiteral("n")}, AOptions.Repeats)
                    .Ms;
            };
            const TTiming memory = s.Memory(period.From, period.To, AOptions.Repeats);
            // Example: 45 ms against a 15 ms read gives 3.0, which meets an aim of 3.
            const double xRead = db.Ms / read.Ms;
            // FIRST (:k) with k set to the number of triplet rows just returned reads the same
            // count of stored rows. This sets the cost of the rows themselves against computing
            // them.
            if (s.Name == QLatin1String("triplets")) {
                (whole ? AFigures.TripletsWholeMs : AFigures.TripletsYearMs) = db.Ms;
                (whole ? AFigures.TripletsWholeEngineMs : AFigures.TripletsYearEngineMs) =
                    inEngine();
                // The same number of rows of four integers, read as stored (every draw keeps its
                // own).
                const TTiming rows = TimeSelect(
                    QStringLiteral("SELECT FIRST (:k) n1 AS number1, n2 AS number2, n3 AS number3, "
                                   "draw_id AS frequency FROM draw_triplets"),
                    {{QStringLiteral("k"), qint64(db.Table.size())}}, {QStringLiteral("frequency")},
                    AOptions.Repeats);
                (whole ? AFigures.TripletRowsWholeMs : AFigures.TripletRowsYearMs) = rows.Ms;
                addRows(QStringLiteral("(triplet rows as stored)"), rows);
            } else if (s.Name == QLatin1String("pairs") && !whole)
                AFigures.PairsYearMs = db.Ms;
            else if (s.Name.startsWith(QLatin1String("timeline"))) {
                (whole ? AFigures.TimelineWholeMs : AFigures.TimelineYearMs) = db.Ms;
                (whole ? AFigures.TimelineWholeEngineMs : AFigures.TimelineYearEngineMs) =
                    inEngine();
            }
            // An aim is met when the ratio to the plain read does not exceed it. A miss is
            // reported as well as marked in the table.
            const bool met = xRead <= s.Aim;
            // x memory shows "-" when the memory time is 0, which avoids a division by zero.
            table.Add({s.Name, period.Name, Grouped(draws), Grouped(qint64(db.Table.size())),
                       Ms(db.Ms), Ratio(xRead), Ms(TimeRaw(s.Sql, params, AOptions.Repeats)),
                       Ms(memory.Ms),
                       memory.Ms > 0 ? Ratio(db.Ms / memory.Ms) : QStringLiteral("-"),
                       QStringLiteral("%1x").arg(s.Aim),
                       met ? QStringLiteral("met") : QStringLiteral("MISSED"),
                       SameTable(db.Table, memory.Table, s.Tolerance) ? QStringLiteral("same")
                                                                      : QStringLiteral("DIFFERS")});
            if (!met)
                AMisses.push_back({ALabel, s.Name + QStringLiteral(", ") + period.Name,
                                   QStringLiteral("%1 ms = %2x read (aim %3x)")
                                       .arg(Ms(db.Ms), Ratio(xRead))
                                       .arg(s.Aim)});
        }
    }
    std::printf("\n  Statistics, median of %d runs after one warm-up. db: through TQuery, as the "
                "program reads;\n  x read = db / plain read; raw: the same statement through "
                "QSqlQuery, values read by index;\n  memory: the same result computed from the "
                "draws in memory by the tests' reference; x memory = db / memory\n",
                AOptions.Repeats);
    table.Print();
}

// The writes run on a copy of the file, so that a kept history stays as generated.
void TimeWrites(const THistory& H, const QString& APath, const TOptions& AOptions,
                const QString& ALabel, std::vector<TMiss>& AMisses, TKeyFigures& AFigures)
{
    // The connection is closed first so that the copy is taken while no connection holds the file
    // open.
    TDatabase::Close(kConnection);
    const QString copy = APath + QStringLiteral(".writes");
    QFile::remove(copy);
    if (!QFile::copy(APath, copy))
        Fail(QStringLiteral("cannot copy ") + APath);
    // Makes the copy writable for its owner, whatever permissions the kept file carries.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    TDatabase::Open(kConnection, copy, QString());
    std::fprintf(stderr, "  timing writes of %s\n", qPrintable(ALabel));

    // A fixed seed gives the same new numbers on every run.
    TDrawMaker maker(H.Shape, 777u);
    const qsizetype n = H.Draws.size();
    // Example: with 1000 draws the middle one is index 500, shown as #501.
    const TRefDraw& middle = H.Draws[n / 2];
    const TRefDraw& oldest = H.Draws.front();
    const QDate movedDate = middle.Date.addDays(-kMoveDays);
    const QString addSql = QStringLiteral("EXECUTE PROCEDURE add_draw(:l, :d, :m, :e)");
    const QString updateSql = QStringLiteral("EXECUTE PROCEDURE update_draw(:id, :d, :m, :e)");

    struct TWrite
    {
        QString Name;
        QString Draw;
        double Aim;
        int Runs;                     // 0: the options' repeats
        std::function<void(int)> Run; // the argument counts the repetitions
        double* Median;               // where the summary wants the figure, or null
    };
    // Counts the newest adds so that each one gets the next free day: the last date plus 1, plus
    // 2, and so on.
    int added = 0;
    const std::vector<TWrite> writes{
        {QStringLiteral("one changed row + commit"), QStringLiteral("middle, its own text"), 20,
         std::max(AOptions.Repeats, 15),
         [&](int) {
             // Setting a column to its own value changes one row without new data, so the time is
             // mostly the commit itself.
             Exec(QStringLiteral("UPDATE draws SET main_numbers = main_numbers WHERE id = :id"),
                  {{QStringLiteral("id"), middle.Id}});
         },
         &AFigures.CommitFloorMs},
        {QStringLiteral("add_draw, newest"),
         QStringLiteral("new, after %1").arg(H.Draws.back().Date.toString(Qt::ISODate)), 20,
         kNewestAdds,
         [&](int) {
             ++added;
             // Dates after the last draw never collide with stored draws, and each add lands at
             // the end of the history.
             Exec(addSql, {{QStringLiteral("l"), H.LotteryId},
                           {QStringLiteral("d"), H.Draws.back().Date.addDays(added)},
                           {QStringLiteral("m"), maker.Main()},
                           {QStringLiteral("e"), maker.Extra()}});
         },
         &AFigures.AddNewestMs},
        {QStringLiteral("update_draw, numbers"),
         QStringLiteral("middle, #%1 of %2").arg(n / 2 + 1).arg(n), 1000, 0,
         [&](int) {
             Exec(updateSql, {{QStringLiteral("id"), middle.Id},
                              {QStringLiteral("d"), middle.Date},
                              {QStringLiteral("m"), maker.Main()},
                              {QStringLiteral("e"), maker.Extra()}});
         },
         nullptr},
        {QStringLiteral("update_draw, date"),
         QStringLiteral("middle, %1 days back and forth").arg(kMoveDays), 1000, 0,
         [&](int i) {
             // Even runs move the draw kMoveDays back and odd runs restore it. The numbers stay as
             // stored, so only the date changes.
             Exec(updateSql, {{QStringLiteral("id"), middle.Id},
                              {QStringLiteral("d"), i % 2 == 0 ? movedDate : middle.Date},
                              {QStringLiteral("m"), NumberText(middle.Main)},
                              {QStringLiteral("e"), NumberText(middle.Extra)}});
         },
         &AFigures.MoveMs},
        // What the draw dialog does for a correction: a connection of its own for the one write.
        {QStringLiteral("update_draw, date, own connection"),
         QStringLiteral("the same, connection opened and closed"), 1000, 0,
         [&](int i) {
             const QString own = QStringLiteral("bench-own-connection");
             // Opening and closing the named connection is part of each timed run.
             TDatabase::Open(own, copy, QString());
             {
                 TQuery q(own);
                 q.SetSQL(updateSql);
                 q.SetParam(QStringLiteral("id"), middle.Id);
                 q.SetParam(QStringLiteral("d"), i % 2 == 0 ? movedDate : middle.Date);
                 q.SetParam(QStringLiteral("m"), NumberText(middle.Main));
                 q.SetParam(QStringLiteral("e"), NumberText(middle.Extra));
                 q.Execute();
             }
             TDatabase::Close(own);
         },
         &AFigures.MoveOwnMs},
        {QStringLiteral("update_draw, numbers"), QStringLiteral("oldest, #1"), 1000, 0,
         [&](int) {
             // The oldest draw is updated as a contrast to the middle one.
             Exec(updateSql, {{QStringLiteral("id"), oldest.Id},
                              {QStringLiteral("d"), oldest.Date},
                              {QStringLiteral("m"), maker.Main()},
                              {QStringLiteral("e"), maker.Extra()}});
         },
         nullptr},
    };

    TTextTable table({QStringLiteral("write"), QStringLiteral("draw"), QStringLiteral("runs"),
                      QStringLiteral("median ms"), QStringLiteral("min ms"),
                      QStringLiteral("max ms"), QStringLiteral("aim ms"),
                      QStringLiteral("verdict")});
    for (const TWrite& w : writes) {
        std::vector<double> times;
        // Runs of 0 uses the options' repeats, which may shrink after a slow first run. A fixed
        // count is always run in full.
        int runs = w.Runs > 0 ? w.Runs : AOptions.Repeats;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            w.Run(i);
            times.push_back(timer.nsecsElapsed() / 1e6);
            if (i == 0 && w.Runs == 0)
                runs = RepeatsAfter(times[0], AOptions.Repeats);
        }
        const double median = Median(times);
        if (w.Median)
            *w.Median = median;
        // The add figure is recognized by its destination pointer. Only that write also records
        // the slowest and mean times.
        if (w.Median == &AFigures.AddNewestMs) {
            AFigures.AddNewestMaxMs = *std::max_element(times.begin(), times.end());
            double sum = 0;
            for (double t : times)
                sum += t;
            AFigures.AddNewestMeanMs = sum / double(times.size());
        }
        // Here the aims are in milliseconds, not in multiples of the read.
        const bool met = median <= w.Aim;
        table.Add({w.Name, w.Draw, QString::number(times.size()), Ms(median),
                   Ms(*std::min_element(times.begin(), times.end())),
                   Ms(*std::max_element(times.begin(), times.end())), QString::number(w.Aim),
                   met ? QStringLiteral("met") : QStringLiteral("MISSED")});
        if (!met)
            AMisses.push_back({ALabel, w.Name + QStringLiteral(", ") + w.Draw,
                               QStringLiteral("%1 ms (aim %2 ms)").arg(Ms(median)).arg(w.Aim)});
    }
    std::printf("\n  Writes (each in its own committed transaction, as the program writes)\n");
    table.Print();
    // Deletes the copy after closing, which leaves the kConnection closed.
    TDatabase::Close(kConnection);
    QFile::remove(copy);
}

void PrintKeyFigures(const TKeyFigures& F, const QString& ALabel, std::vector<TMiss>& AMisses)
{
    TTextTable table({QStringLiteral("what"), QStringLiteral("ms"), QStringLiteral("x read"),
                      QStringLiteral("aim"), QStringLiteral("verdict")});
    auto add = [&](const QString& AWhat, double AMs, double AUnit, double AAim,
                   const QString& AUnitName) {
        // Figures that were not measured (below 0), and zero units, add no row.
        if (AMs < 0 || AUnit <= 0)
            return;
        const double ratio = AMs / AUnit;
        // An aim of 0 prints the figure without a verdict and never records a miss.
        const bool aimed = AAim > 0;
        const bool met = ratio <= AAim;
        table.Add({AWhat, Ms(AMs),
                   AUnitName.isEmpty() ? Ratio(ratio)
                                       : QStringLiteral("%1x %2").arg(Ratio(ratio), AUnitName),
                   aimed ? QStringLiteral("<= %1x").arg(AAim) : QStringLiteral("-"),
                   !aimed ? QStringLiteral("-")
                   : met  ? QStringLiteral("met")
                          : QStringLiteral("MISSED")});
        if (aimed && !met)
            AMisses.push_back(
                {ALabel, AWhat,
                 QStringLiteral("%1 ms = %2x (aim %3x)").arg(Ms(AMs), Ratio(ratio)).arg(AAim)});
    };
    const double read = F.WholeReadMs;
    // The read divided by itself shows 1.00, the unit of the rows below it.
    add(QStringLiteral("plain read, whole history"), read, read, 0, {});
    add(QStringLiteral("triplets, whole history"), F.TripletsWholeMs, read, 2, {});
    add(QStringLiteral("timeline of one number, whole history"), F.TimelineWholeMs, read, 1, {});
    add(QStringLiteral("pairs, last year"), F.PairsYearMs, read, 1, {});
    add(QStringLiteral("triplets, last year"), F.TripletsYearMs, read, 1, {});
    add(QStringLiteral("timeline, last year"), F.TimelineYearMs, read, 1, {});
    // What returning the rows alone costs: a statistic cannot be cheaper than its rows.
    add(QStringLiteral("  rows alone: the whole history's draws"), F.DrawRowsWholeMs, read, 0, {});
    add(QStringLiteral("  rows alone: as many triplet rows, whole"), F.TripletRowsWholeMs, read, 0,
        {});
    add(QStringLiteral("  rows alone: the last year's draws"), F.DrawRowsYearMs, read, 0, {});
    add(QStringLiteral("  rows alone: as many triplet rows, last year"), F.TripletRowsYearMs, read,
        0, {});
    add(QStringLiteral("  inside the engine: triplets, whole"), F.TripletsWholeEngineMs, read, 0,
        {});
    add(QStringLiteral("  inside the engine: timeline, whole"), F.TimelineWholeEngineMs, read, 0,
        {});
    add(QStringLiteral("  inside the engine: triplets, last year"), F.TripletsYearEngineMs, read, 0,
        {});
    add(QStringLiteral("  inside the engine: timeline, last year"), F.TimelineYearEngineMs, read, 0,
        {});
    add(QStringLiteral("  triplets, whole, against their rows alone"), F.TripletsWholeMs,
        F.TripletRowsWholeMs, 0, QStringLiteral("rows"));
    add(QStringLiteral("  timeline, whole, against its rows alone"), F.TimelineWholeMs,
        F.DrawRowsWholeMs, 0, QStringLiteral("rows"));
    add(QStringLiteral("update_draw, middle draw moved %1 days").arg(kMoveDays), F.MoveMs, read, 30,
        {});
    add(QStringLiteral("  the same on a connection opened for it"), F.MoveOwnMs, read, 30, {});
    add(QStringLiteral("one changed row + forced-write commit (floor)"), F.CommitFloorMs, read, 0,
        {});
    // Set against the commit floor: with a 4 ms floor, a 5 ms add gives 1.25, which meets the 1.5
    // aim.
    add(QStringLiteral("add_draw + commit, newest (median of %1)").arg(kNewestAdds), F.AddNewestMs,
        F.CommitFloorMs, 1.5, QStringLiteral("floor"));
    add(QStringLiteral("  the same, mean"), F.AddNewestMeanMs, F.CommitFloorMs, 0,
        QStringLiteral("floor"));
    add(QStringLiteral("  the same, slowest"), F.AddNewestMaxMs, F.CommitFloorMs, 0,
        QStringLiteral("floor"));
    std::printf("\n  Key figures: x read = times one plain read of the whole history (%s ms); the "
                "newest draw against the floor;\n  inside the engine: the statistic run to its end "
                "and counted there, no row returned\n",
                qPrintable(Ms(read)));
    table.Print();
    if (F.BytesPer1000 >= 0)
        std::printf("  Database size: %s KB per 1,000 draws (the generated file less the empty "
                    "database)\n",
                    qPrintable(Grouped(qint64(F.BytesPer1000 / 1024 + 0.5))));
    std::fflush(stdout);
}

} // namespace

void RunHistory(const QString& AFolder, const QString& ATemplate, const TShape& AShape, int ACount,
                const TOptions& AOptions, std::vector<TMiss>& AMisses)
{
    const QString label = QStringLiteral("%1, %2 draws").arg(AShape.Name, Grouped(ACount));
    const TPrepared prepared = PrepareHistory(AFolder, ATemplate, AShape, ACount);
    // Reads through the connection that PrepareHistory leaves open.
    const THistory history = ReadHistory(AShape, prepared.LotteryId);
    // An empty history would leave nothing for front(), back() or the periods to read.
    if (history.Draws.empty())
        Fail(QStringLiteral("no draws in ") + prepared.Path);

    QString shape = QStringLiteral("%1 of %2..%3")
                        .arg(AShape.MainCount)
                        .arg(AShape.MainStart)
                        .arg(AShape.MainFinish);
    if (AShape.ExtraCount > 0)
        shape += QStringLiteral(" + %1 of %2..%3")
                     .arg(AShape.ExtraCount)
                     .arg(AShape.ExtraStart)
                     .arg(AShape.ExtraFinish);
    std::printf("\n== %s (%s): %s draws, one a day, %s .. %s; file %s MB\n",
                qPrintable(AShape.Name), qPrintable(shape),
                qPrintable(Grouped(qint64(history.Draws.size()))),
                qPrintable(history.Draws.front().Date.toString(Qt::ISODate)),
                qPrintable(history.Draws.back().Date.toString(Qt::ISODate)),
                qPrintable(Grouped(QFileInfo(prepared.Path).size() / (1024 * 1024))));
    if (prepared.Reused)
        std::printf("   reused %s\n", qPrintable(QDir::toNativeSeparators(prepared.Path)));
    const TGeneration& g = prepared.Generation;
    // Seconds is below 0 when no side file recorded the generation, and this line is then skipped.
    if (g.Seconds >= 0)
        std::printf("   %s through add_draw in %.1f s = %.2f ms per draw on average, %.2f ms per "
                    "draw for the last %d (%d draws per transaction)\n",
                    prepared.Reused ? "was generated" : "generated", g.Seconds,
                    g.Seconds * 1000 / ACount, g.LastBatchMsPerDraw, g.LastBatchDraws, kBatch);
    std::printf("   empty statement round trip (SELECT 1 FROM rdb$database): %s ms\n",
                qPrintable(Ms(RoundTripMs(AOptions.Repeats))));
    std::fflush(stdout);

    TKeyFigures figures;
    // Growth over the empty database: 52,428,800 bytes for 100,000 draws gives 524,288 bytes,
    // printed as 512 KB per 1,000 draws.
    const qint64 grown = QFileInfo(prepared.Path).size() - QFileInfo(ATemplate).size();
    figures.BytesPer1000 = double(grown) * 1000 / double(history.Draws.size());
    // The order is required. TimeStatistics uses the open connection, TimeWrites closes it, and
    // PrintKeyFigures needs the figures from both.
    TimeStatistics(history, AOptions, label, AMisses, figures);
    TimeWrites(history, prepared.Path, AOptions, label, AMisses, figures);
    PrintKeyFigures(figures, label, AMisses);
}

} // namespace Bench
