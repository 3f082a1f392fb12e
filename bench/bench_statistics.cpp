// Times the statistics procedures on generated histories, each beside one plain read of the same
// draws and beside the same result computed in memory, and times add_draw and update_draw.
// Prints plain-text tables; nothing here asserts a time.
#include "uDatabase.h"
#include "uNumberUtils.h"
#include "uQuery.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

const QString kConnection = QStringLiteral("bench");
const int kBatch = 1000; // draws per transaction while generating

struct TShape
{
    QString Name;
    QString Tag; // part of the file name
    int MainCount;
    int MainStart;
    int MainFinish;
    int ExtraCount;
    int ExtraStart;
    int ExtraFinish;
    int SeedLotteryId; // 0 when the benchmark inserts the lottery itself
};

const TShape kLotto{
    QStringLiteral("Lotto 6aus49"), QStringLiteral("lotto649"), 6, 1, 49, 1, 0, 9, 1};
const TShape kKeno{QStringLiteral("Keno 20/80"), QStringLiteral("keno2080"), 20, 1, 80, 0, 0, 0, 0};

struct TDraw
{
    int Id = 0;
    QDate Date;
    std::vector<int> Main; // distinct, ascending
    std::vector<int> Extra;
};

struct THistory
{
    TShape Shape;
    int LotteryId = 0;
    std::vector<TDraw> Draws; // by date, then id
};

struct TSpan
{
    size_t Begin = 0;
    size_t End = 0;
    size_t Size() const { return End - Begin; }
};

using TTable = std::vector<std::vector<double>>;

volatile size_t gSink = 0; // keeps the timed in-memory results alive

// Unwinds to main(), so that the connection closes before a temporary folder goes.
[[noreturn]] void Fail(const QString& AMessage)
{
    throw EDrawscopeError(AMessage);
}

double Median(std::vector<double> AValues)
{
    if (AValues.empty())
        return 0;
    std::sort(AValues.begin(), AValues.end());
    const size_t n = AValues.size();
    return n % 2 ? AValues[n / 2] : (AValues[n / 2 - 1] + AValues[n / 2]) / 2;
}

QString Grouped(qint64 AValue)
{
    QString digits = QString::number(AValue);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

QString Ms(double AMs)
{
    if (AMs < 1)
        return QString::number(AMs, 'f', 3);
    if (AMs < 100)
        return QString::number(AMs, 'f', 2);
    return QString::number(AMs, 'f', 1);
}

QString Ratio(double ARatio)
{
    if (ARatio < 10)
        return QString::number(ARatio, 'f', 2);
    if (ARatio < 1000)
        return QString::number(ARatio, 'f', 1);
    return QString::number(ARatio, 'f', 0);
}

QString NumberText(const std::vector<int>& ANumbers)
{
    QStringList parts;
    for (int x : ANumbers)
        parts.append(QString::number(x));
    return parts.join(QLatin1Char(','));
}

// Columns that are all numbers are right-aligned.
class TTextTable
{
public:
    explicit TTextTable(QStringList AHeaders) : FHeaders(std::move(AHeaders)) {}
    void Add(QStringList ARow) { FRows.push_back(std::move(ARow)); }
    void AddRule() { FRows.push_back({}); }

    void Print() const
    {
        const int n = FHeaders.size();
        std::vector<int> width(n);
        std::vector<bool> right(n, true);
        for (int c = 0; c < n; ++c)
            width[c] = FHeaders[c].size();
        for (const QStringList& row : FRows)
            for (int c = 0; c < row.size() && c < n; ++c) {
                width[c] = std::max(width[c], int(row[c].size()));
                bool numeric = false;
                QString(row[c]).remove(QLatin1Char(',')).toDouble(&numeric);
                if (!numeric && row[c] != QLatin1String("-"))
                    right[c] = false;
            }
        auto line = [&](const QStringList& ARow) {
            QString text;
            for (int c = 0; c < n; ++c) {
                const QString cell = ARow.value(c);
                text += right[c] ? cell.rightJustified(width[c]) : cell.leftJustified(width[c]);
                if (c + 1 < n)
                    text += QStringLiteral("  ");
            }
            std::printf("  %s\n", qPrintable(text));
        };
        auto rule = [&]() {
            int total = 2 * (n - 1);
            for (int w : width)
                total += w;
            std::printf("  %s\n", qPrintable(QString(total, QLatin1Char('-'))));
        };
        line(FHeaders);
        rule();
        for (const QStringList& row : FRows) {
            if (row.isEmpty())
                rule();
            else
                line(row);
        }
        std::fflush(stdout);
    }

private:
    QStringList FHeaders;
    std::vector<QStringList> FRows;
};

// --- Database ---------------------------------------------------------------------------------

void BuildTemplate(const QString& APath)
{
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(DRAWSCOPE_CMAKE_COMMAND),
                {QStringLiteral("-DISQL=" DRAWSCOPE_ISQL),
                 QStringLiteral("-DSCRIPTS_DIR=" DRAWSCOPE_DB_DIR),
                 QStringLiteral("-DDATABASE=") + APath, QStringLiteral("-P"),
                 QStringLiteral(DRAWSCOPE_CREATE_DB_SCRIPT)});
    if (!cmake.waitForFinished(300000) || cmake.exitCode() != 0)
        Fail(QStringLiteral("building the database from the scripts failed: ") +
             QString::fromLocal8Bit(cmake.readAll()));
}

QList<TRow> Select(const QString& ASql, const QList<QPair<QString, QVariant>>& AParams = {})
{
    TQuery q(kConnection);
    q.SetSQL(ASql);
    for (const auto& p : AParams)
        q.SetParam(p.first, p.second);
    q.Open();
    return q.Rows();
}

void Exec(const QString& ASql, const QList<QPair<QString, QVariant>>& AParams = {})
{
    TQuery q(kConnection);
    q.SetSQL(ASql);
    for (const auto& p : AParams)
        q.SetParam(p.first, p.second);
    q.Execute();
}

int LotteryId(const TShape& AShape)
{
    const QList<TRow> rows =
        Select(QStringLiteral("SELECT id FROM lotteries WHERE lottery_name = :n ORDER BY id"),
               {{QStringLiteral("n"), AShape.Name}});
    return rows.isEmpty() ? 0 : rows.first().Int(QStringLiteral("id"));
}

int DrawCount(int ALottery)
{
    return Select(QStringLiteral("SELECT COUNT(*) AS n FROM draws WHERE lottery_id = :l"),
                  {{QStringLiteral("l"), ALottery}})
        .first()
        .Int(QStringLiteral("n"));
}

class TDrawMaker
{
public:
    TDrawMaker(const TShape& AShape, quint32 ASeed) : FShape(AShape), FRandom(ASeed) {}

    std::vector<int> Pick(int ACount, int AStart, int AFinish)
    {
        std::vector<int> pool;
        for (int x = AStart; x <= AFinish; ++x)
            pool.push_back(x);
        for (int i = 0; i < ACount; ++i) {
            std::uniform_int_distribution<int> any(i, int(pool.size()) - 1);
            std::swap(pool[i], pool[any(FRandom)]);
        }
        pool.resize(ACount);
        std::sort(pool.begin(), pool.end());
        return pool;
    }
    QString Main()
    {
        return NumberText(Pick(FShape.MainCount, FShape.MainStart, FShape.MainFinish));
    }
    QString Extra()
    {
        return NumberText(Pick(FShape.ExtraCount, FShape.ExtraStart, FShape.ExtraFinish));
    }

private:
    TShape FShape;
    std::mt19937 FRandom;
};

struct TGeneration
{
    double Seconds = -1;
    double LastBatchMsPerDraw = 0; // shows how the cost of a draw grows with the history
    int LastBatchDraws = 0;
    int Done = 0;
};

// Beside a kept file, so that a reused history still reports what its generation cost.
void SaveGeneration(const QString& APath, const TGeneration& AGeneration)
{
    QFile file(APath + QStringLiteral(".generation"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QStringLiteral("%1 %2 %3 %4")
                       .arg(AGeneration.Seconds)
                       .arg(AGeneration.LastBatchMsPerDraw)
                       .arg(AGeneration.LastBatchDraws)
                       .arg(AGeneration.Done)
                       .toUtf8());
}

TGeneration LoadGeneration(const QString& APath)
{
    TGeneration g;
    QFile file(APath + QStringLiteral(".generation"));
    if (!file.open(QIODevice::ReadOnly))
        return g;
    const QStringList parts = QString::fromUtf8(file.readAll()).split(QLatin1Char(' '));
    if (parts.size() == 4) {
        g.Seconds = parts[0].toDouble();
        g.LastBatchMsPerDraw = parts[1].toDouble();
        g.LastBatchDraws = parts[2].toInt();
        g.Done = parts[3].toInt();
    }
    return g;
}

// One draw a day from AFirst, oldest first, through add_draw, into APath. The driver's
// transaction is used directly so that a batch of draws shares one commit. The progress is kept
// beside the file after each batch, so that an interrupted generation goes on from APrior (the
// random draws are replayed up to there).
TGeneration Generate(const TShape& AShape, int ALottery, int ACount, QDate AFirst,
                     const QString& APath, const TGeneration& APrior)
{
    QSqlDatabase db = QSqlDatabase::database(kConnection);
    TDrawMaker maker(AShape, 20240501u + quint32(ACount));
    for (int i = 0; i < APrior.Done; ++i) {
        maker.Main();
        maker.Extra();
    }
    QElapsedTimer timer;
    timer.start();
    int done = APrior.Done;
    const double priorSeconds = std::max(0.0, APrior.Seconds);
    int shown = -1;
    TGeneration result = APrior;
    while (done < ACount) {
        const qint64 batchStart = timer.nsecsElapsed();
        const int batchFirst = done;
        if (!db.transaction())
            Fail(db.lastError().text());
        {
            QSqlQuery q(db);
            if (!q.prepare(QStringLiteral("EXECUTE PROCEDURE add_draw(:l, :d, :m, :e)")))
                Fail(q.lastError().text());
            const int end = std::min(ACount, done + kBatch);
            for (; done < end; ++done) {
                q.bindValue(QStringLiteral(":l"), ALottery);
                q.bindValue(QStringLiteral(":d"), AFirst.addDays(done));
                q.bindValue(QStringLiteral(":m"), maker.Main());
                q.bindValue(QStringLiteral(":e"), maker.Extra());
                if (!q.exec())
                    Fail(q.lastError().text());
            }
            q.finish();
        }
        if (!db.commit())
            Fail(db.lastError().text());
        result.LastBatchDraws = done - batchFirst;
        result.LastBatchMsPerDraw =
            (timer.nsecsElapsed() - batchStart) / 1e6 / result.LastBatchDraws;
        result.Done = done;
        result.Seconds = priorSeconds + timer.elapsed() / 1000.0;
        SaveGeneration(APath, result);
        const int percent = int(qint64(done) * 100 / ACount);
        if (percent != shown) {
            shown = percent;
            std::fprintf(stderr, "\r  generating %s draws of %s: %3d%%, %.0f s",
                         qPrintable(Grouped(ACount)), qPrintable(AShape.Name), percent,
                         result.Seconds);
            std::fflush(stderr);
        }
    }
    std::fprintf(stderr, "\n");
    return result;
}

struct TPrepared
{
    QString Path;
    int LotteryId = 0;
    TGeneration Generation; // Seconds below 0 when unknown
    bool Reused = false;
};

TPrepared Finish(TPrepared AResult, const QString& APartial, const TGeneration& AGeneration)
{
    AResult.Generation = AGeneration;
    TDatabase::Close(kConnection);
    QFile::remove(AResult.Path + QStringLiteral(".generation"));
    if (!QFile::rename(APartial, AResult.Path) ||
        !QFile::rename(APartial + QStringLiteral(".generation"),
                       AResult.Path + QStringLiteral(".generation")))
        Fail(QStringLiteral("cannot rename ") + APartial);
    TDatabase::Open(kConnection, AResult.Path, QString());
    return AResult;
}

// A file per history so that sizes never share a lottery or a file. A finished file (with the
// expected count) is reused; generation writes under another name and renames at the end.
TPrepared PrepareHistory(const QString& AFolder, const QString& ATemplate, const TShape& AShape,
                         int ACount)
{
    TPrepared result;
    result.Path =
        QDir(AFolder).filePath(QStringLiteral("bench-%1-%2.fdb").arg(AShape.Tag).arg(ACount));
    if (QFileInfo::exists(result.Path)) {
        TDatabase::Open(kConnection, result.Path, QString());
        result.LotteryId = LotteryId(AShape);
        if (result.LotteryId != 0 && DrawCount(result.LotteryId) == ACount) {
            result.Reused = true;
            result.Generation = LoadGeneration(result.Path);
            return result;
        }
        TDatabase::Close(kConnection);
        QFile::remove(result.Path);
    }
    const QString partial = result.Path + QStringLiteral(".partial");
    if (QFileInfo::exists(partial)) {
        TDatabase::Open(kConnection, partial, QString());
        result.LotteryId = LotteryId(AShape);
        const TGeneration prior = LoadGeneration(partial);
        if (result.LotteryId != 0 && prior.Done > 0 && DrawCount(result.LotteryId) == prior.Done) {
            const QDate first =
                Select(
                    QStringLiteral("SELECT MIN(draw_date) AS d FROM draws WHERE lottery_id = :l"),
                    {{QStringLiteral("l"), result.LotteryId}})
                    .first()
                    .Date(QStringLiteral("d"));
            std::fprintf(stderr, "  going on with %s after %s draws\n", qPrintable(partial),
                         qPrintable(Grouped(prior.Done)));
            return Finish(result, partial,
                          Generate(AShape, result.LotteryId, ACount, first, partial, prior));
        }
        TDatabase::Close(kConnection);
    }
    QFile::remove(partial);
    if (!QFile::copy(ATemplate, partial))
        Fail(QStringLiteral("cannot copy the database to ") + partial);
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    TDatabase::Open(kConnection, partial, QString());
    if (AShape.SeedLotteryId == 0)
        Exec(QStringLiteral("INSERT INTO lotteries (country_id, lottery_name, main_count, "
                            "main_start, main_finish, extra_count, extra_start, extra_finish) "
                            "VALUES (1, :n, :mc, :ms, :mf, :ec, :es, :ef)"),
             {{QStringLiteral("n"), AShape.Name},
              {QStringLiteral("mc"), AShape.MainCount},
              {QStringLiteral("ms"), AShape.MainStart},
              {QStringLiteral("mf"), AShape.MainFinish},
              {QStringLiteral("ec"), AShape.ExtraCount},
              {QStringLiteral("es"), AShape.ExtraStart},
              {QStringLiteral("ef"), AShape.ExtraFinish}});
    result.LotteryId = LotteryId(AShape);
    if (result.LotteryId == 0)
        Fail(QStringLiteral("the lottery \"%1\" is missing").arg(AShape.Name));
    return Finish(result, partial,
                  Generate(AShape, result.LotteryId, ACount,
                           QDate::currentDate().addDays(1 - ACount), partial, TGeneration()));
}

std::vector<int> Distinct(const QList<int>& ANumbers)
{
    std::vector<int> v(ANumbers.begin(), ANumbers.end());
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

THistory ReadHistory(const TShape& AShape, int ALottery)
{
    THistory h{AShape, ALottery, {}};
    const QList<TRow> rows =
        Select(QStringLiteral("SELECT id, draw_date, main_numbers, extra_numbers FROM draws "
                              "WHERE lottery_id = :l ORDER BY lottery_id, draw_date, id"),
               {{QStringLiteral("l"), ALottery}});
    h.Draws.reserve(rows.size());
    for (const TRow& r : rows)
        h.Draws.push_back(
            {r.Int(QStringLiteral("id")), r.Date(QStringLiteral("draw_date")),
             Distinct(TNumberUtils::ParseNumbers(r.Text(QStringLiteral("main_numbers")))),
             Distinct(TNumberUtils::ParseNumbers(r.Text(QStringLiteral("extra_numbers"))))});
    return h;
}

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
    if (A.size() != B.size())
        return false;
    for (size_t i = 0; i < A.size(); ++i) {
        if (A[i].size() != B[i].size())
            return false;
        for (size_t j = 0; j < A[i].size(); ++j) {
            const double a = A[i][j];
            const double b = B[i][j];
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

// --- The same statistics in memory --------------------------------------------------------------

TSpan Period(const THistory& AHistory, QDate AFrom, QDate ATo)
{
    const auto& d = AHistory.Draws;
    auto begin = std::lower_bound(d.begin(), d.end(), AFrom,
                                  [](const TDraw& a, QDate b) { return a.Date < b; });
    auto end = std::upper_bound(d.begin(), d.end(), ATo,
                                [](QDate a, const TDraw& b) { return a < b.Date; });
    return {size_t(begin - d.begin()), size_t(std::max(begin, end) - d.begin())};
}

struct TRange
{
    int Start = 0;
    int Finish = -1; // empty when the lottery has no numbers of the kind
    int Width() const { return Finish - Start + 1; }
};

TRange Range(const TShape& AShape, bool AExtra)
{
    if (AExtra)
        return AShape.ExtraCount == 0 ? TRange{} : TRange{AShape.ExtraStart, AShape.ExtraFinish};
    return {AShape.MainStart, AShape.MainFinish};
}

const std::vector<int>& Numbers(const TDraw& ADraw, bool AExtra)
{
    return AExtra ? ADraw.Extra : ADraw.Main;
}

struct TCount
{
    int N[3] = {0, 0, 0};
    int Frequency = 0;
};

bool ByFrequency(const TCount& a, const TCount& b)
{
    if (a.Frequency != b.Frequency)
        return a.Frequency > b.Frequency;
    return std::lexicographical_compare(a.N, a.N + 3, b.N, b.N + 3);
}

std::vector<TCount> MemorySingle(const THistory& H, TSpan S, bool AExtra)
{
    const TRange r = Range(H.Shape, AExtra);
    std::vector<int> counts(std::max(0, r.Width()), 0);
    for (size_t i = S.Begin; i < S.End; ++i)
        for (int x : Numbers(H.Draws[i], AExtra))
            ++counts[x - r.Start];
    std::vector<TCount> result;
    for (int x = r.Start; x <= r.Finish; ++x)
        result.push_back({{x, 0, 0}, counts[x - r.Start]});
    std::sort(result.begin(), result.end(), ByFrequency);
    return result;
}

std::vector<TCount> MemoryCombinations(const THistory& H, TSpan S, int ASize)
{
    const TRange r = Range(H.Shape, false);
    const int w = r.Width();
    std::vector<int> counts(ASize == 2 ? w * w : w * w * w, 0);
    for (size_t i = S.Begin; i < S.End; ++i) {
        const std::vector<int>& m = H.Draws[i].Main;
        const int n = int(m.size());
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                if (ASize == 2) {
                    ++counts[(m[a] - r.Start) * w + (m[b] - r.Start)];
                    continue;
                }
                for (int c = b + 1; c < n; ++c)
                    ++counts[((m[a] - r.Start) * w + (m[b] - r.Start)) * w + (m[c] - r.Start)];
            }
    }
    std::vector<TCount> result;
    for (int k = 0; k < int(counts.size()); ++k)
        if (counts[k] > 0) {
            TCount c;
            c.N[ASize - 1] = k % w + r.Start;
            c.N[ASize - 2] = (k / w) % w + r.Start;
            if (ASize == 3)
                c.N[0] = k / (w * w) + r.Start;
            c.Frequency = counts[k];
            result.push_back(c);
        }
    std::sort(result.begin(), result.end(), ByFrequency);
    return result;
}

TTable CountTable(const std::vector<TCount>& AResult, int ASize)
{
    TTable t;
    for (const TCount& c : AResult) {
        std::vector<double> row(c.N, c.N + ASize);
        row.push_back(c.Frequency);
        t.push_back(std::move(row));
    }
    return t;
}

struct TGap
{
    int Number;
    int Gap;
    QDate Last; // invalid when the number did not come in the period
};

std::vector<TGap> MemoryGaps(const THistory& H, TSpan S, bool AExtra)
{
    const TRange r = Range(H.Shape, AExtra);
    std::vector<long> last(std::max(0, r.Width()), -1);
    for (size_t i = S.Begin; i < S.End; ++i)
        for (int x : Numbers(H.Draws[i], AExtra))
            last[x - r.Start] = long(i);
    std::vector<TGap> result;
    for (int x = r.Start; x <= r.Finish; ++x) {
        const long i = last[x - r.Start];
        if (i < 0)
            result.push_back({x, int(S.Size()), QDate()});
        else
            result.push_back({x, int(S.End - 1 - i), H.Draws[i].Date});
    }
    return result;
}

TTable GapTable(const std::vector<TGap>& AResult)
{
    TTable t;
    for (const TGap& g : AResult)
        t.push_back({double(g.Number), double(g.Gap),
                     g.Last.isValid() ? double(g.Last.toJulianDay()) : std::nan("")});
    return t;
}

struct TRythm
{
    int Number;
    int Cnt;
    double AvgInterval; // NaN below two hits
    double Uniformity;
};

// The distances, in draws, between a number's successive hits in the period: their mean and
// 1 - standard deviation / mean.
std::vector<TRythm> MemoryRythm(const THistory& H, TSpan S, bool AExtra)
{
    const TRange r = Range(H.Shape, AExtra);
    std::vector<std::vector<long>> hits(std::max(0, r.Width()));
    for (size_t i = S.Begin; i < S.End; ++i)
        for (int x : Numbers(H.Draws[i], AExtra))
            hits[x - r.Start].push_back(long(i));
    std::vector<TRythm> result;
    for (int x = r.Start; x <= r.Finish; ++x) {
        const std::vector<long>& h = hits[x - r.Start];
        if (h.empty())
            continue;
        TRythm t{x, int(h.size()), std::nan(""), std::nan("")};
        if (h.size() > 1) {
            const double k = double(h.size() - 1);
            double sum = 0;
            double squares = 0;
            for (size_t j = 1; j < h.size(); ++j) {
                const double d = double(h[j] - h[j - 1]);
                sum += d;
                squares += d * d;
            }
            const double mean = sum / k;
            const double variance = std::max(0.0, squares / k - mean * mean);
            t.AvgInterval = mean;
            t.Uniformity = 1 - std::sqrt(variance) / mean;
        }
        result.push_back(t);
    }
    return result;
}

TTable RythmTable(const std::vector<TRythm>& AResult)
{
    TTable t;
    for (const TRythm& r : AResult)
        t.push_back({double(r.Number), double(r.Cnt), r.AvgInterval, r.Uniformity});
    return t;
}

struct THit
{
    QDate Date;
    int Id;
    int Hit;
};

std::vector<THit> MemoryTimeline(const THistory& H, TSpan S, bool AExtra, int ANumber)
{
    std::vector<THit> result;
    result.reserve(S.Size());
    for (size_t i = S.Begin; i < S.End; ++i) {
        const std::vector<int>& n = Numbers(H.Draws[i], AExtra);
        result.push_back(
            {H.Draws[i].Date, H.Draws[i].Id, std::binary_search(n.begin(), n.end(), ANumber)});
    }
    return result;
}

TTable TimelineTable(const std::vector<THit>& AResult)
{
    TTable t;
    for (const THit& h : AResult)
        t.push_back({double(h.Date.toJulianDay()), double(h.Id), double(h.Hit)});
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
    q.Open(); // warms the page cache
    const double first = timer.nsecsElapsed() / 1e6;
    TTiming result;
    result.Table = FromRows(q.Rows(), AColumns);
    std::vector<double> times;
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
    const auto first = ACompute();
    std::vector<double> times;
    for (int i = 0; i < std::max(ARepeats, 5); ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto r = ACompute();
        times.push_back(timer.nsecsElapsed() / 1e6);
        gSink = gSink + r.size();
    }
    return {Median(times), AConvert(first)};
}

struct TStatistic
{
    QString Name;
    QString Sql; // placeholders :l, :a, :b and, for the timeline, :n
    bool Timestamps;
    QStringList Columns;
    double Tolerance; // the procedure rounds the rhythm's figures
    double Aim;       // times the plain read
    std::function<TTiming(TSpan, int)> Memory;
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
    const THistory* h = &H;
    auto single = [h](bool AExtra) {
        return [h, AExtra](TSpan s, int r) {
            return TimeMemory(
                r, [&] { return MemorySingle(*h, s, AExtra); },
                [](const std::vector<TCount>& v) { return CountTable(v, 1); });
        };
    };
    auto combinations = [h](int ASize) {
        return [h, ASize](TSpan s, int r) {
            return TimeMemory(
                r, [&] { return MemoryCombinations(*h, s, ASize); },
                [ASize](const std::vector<TCount>& v) { return CountTable(v, ASize); });
        };
    };
    auto gap = [h](bool AExtra) {
        return [h, AExtra](TSpan s, int r) {
            return TimeMemory(
                r, [&] { return MemoryGaps(*h, s, AExtra); }, GapTable);
        };
    };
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
         [h](TSpan s, int r) {
             return TimeMemory(
                 r, [&] { return MemoryRythm(*h, s, false); }, RythmTable);
         }},
        {QStringLiteral("timeline %1").arg(ANumber),
         QStringLiteral("SELECT * FROM get_number_rythm_timeline(:l, :a, :b, 'main', :n)"), false,
         timeline, 0, 3,
         [h, ANumber](TSpan s, int r) {
             return TimeMemory(
                 r, [&] { return MemoryTimeline(*h, s, false, ANumber); }, TimelineTable);
         }},
    };
}

struct TMiss
{
    QString History;
    QString What;
    QString Figure;
};

struct TOptions
{
    QList<int> LottoSizes;
    int KenoSize = 0;
    int Repeats = 5;
    int Number = 7;
    QString Folder;
};

double RoundTripMs(int ARepeats)
{
    return TimeSelect(QStringLiteral("SELECT 1 AS one FROM rdb$database"), {},
                      {QStringLiteral("one")}, std::max(ARepeats, 9))
        .Ms;
}

void TimeStatistics(const THistory& H, const TOptions& AOptions, const QString& ALabel,
                    std::vector<TMiss>& AMisses)
{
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
        const TSpan span = Period(H, period.From, period.To);
        const QString readSql =
            QStringLiteral("SELECT COUNT(*) AS n, SUM(CHAR_LENGTH(main_numbers) + "
                           "CHAR_LENGTH(extra_numbers)) AS chars FROM draws WHERE lottery_id = :l "
                           "AND draw_date BETWEEN :a AND :b");
        const QList<QPair<QString, QVariant>> readParams{{QStringLiteral("l"), H.LotteryId},
                                                         {QStringLiteral("a"), period.From},
                                                         {QStringLiteral("b"), period.To}};
        const TTiming read =
            TimeSelect(readSql, readParams, {QStringLiteral("n")}, AOptions.Repeats);
        const bool readSame = !read.Table.empty() && read.Table[0][0] == double(span.Size());
        table.Add({QStringLiteral("plain read"), period.Name, Grouped(qint64(span.Size())),
                   QStringLiteral("1"), Ms(read.Ms), QStringLiteral("1.00"),
                   Ms(TimeRaw(readSql, readParams, AOptions.Repeats)), QStringLiteral("-"),
                   QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                   readSame ? QStringLiteral("same") : QStringLiteral("DIFFERS")});
        std::fprintf(stderr, "  timing %s, %s\n", qPrintable(ALabel), qPrintable(period.Name));

        for (const TStatistic& s : Statistics(H, AOptions.Number)) {
            QList<QPair<QString, QVariant>> params{{QStringLiteral("l"), H.LotteryId}};
            if (s.Timestamps) {
                params.append({QStringLiteral("a"), QDateTime(period.From, QTime(0, 0))});
                params.append({QStringLiteral("b"), QDateTime(period.To, QTime(0, 0))});
            } else {
                params.append({QStringLiteral("a"), period.From});
                params.append({QStringLiteral("b"), period.To});
            }
            if (s.Sql.contains(QStringLiteral(":n")))
                params.append({QStringLiteral("n"), AOptions.Number});
            const TTiming db = TimeSelect(s.Sql, params, s.Columns, AOptions.Repeats);
            const TTiming memory = s.Memory(span, AOptions.Repeats);
            const double xRead = db.Ms / read.Ms;
            const bool met = xRead <= s.Aim;
            table.Add({s.Name, period.Name, Grouped(qint64(span.Size())),
                       Grouped(qint64(db.Table.size())), Ms(db.Ms), Ratio(xRead),
                       Ms(TimeRaw(s.Sql, params, AOptions.Repeats)), Ms(memory.Ms),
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
                "draws in memory; x memory = db / memory\n",
                AOptions.Repeats);
    table.Print();
}

// The writes run on a copy of the file, so that a kept history stays as generated.
void TimeWrites(const THistory& H, const QString& APath, const TOptions& AOptions,
                const QString& ALabel, std::vector<TMiss>& AMisses)
{
    TDatabase::Close(kConnection);
    const QString copy = APath + QStringLiteral(".writes");
    QFile::remove(copy);
    if (!QFile::copy(APath, copy))
        Fail(QStringLiteral("cannot copy ") + APath);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    TDatabase::Open(kConnection, copy, QString());
    std::fprintf(stderr, "  timing writes of %s\n", qPrintable(ALabel));

    TDrawMaker maker(H.Shape, 777u);
    const size_t n = H.Draws.size();
    const TDraw& middle = H.Draws[n / 2];
    const TDraw& oldest = H.Draws.front();
    const QDate otherDate = H.Draws[n / 4].Date;
    const QString addSql = QStringLiteral("EXECUTE PROCEDURE add_draw(:l, :d, :m, :e)");
    const QString updateSql = QStringLiteral("EXECUTE PROCEDURE update_draw(:id, :d, :m, :e)");

    struct TWrite
    {
        QString Name;
        QString Draw;
        double Aim;
        std::function<void(int)> Run; // the argument counts the repetitions
    };
    int added = 0;
    const std::vector<TWrite> writes{
        {QStringLiteral("add_draw, newest"),
         QStringLiteral("new, after %1").arg(H.Draws.back().Date.toString(Qt::ISODate)), 20,
         [&](int) {
             ++added;
             Exec(addSql, {{QStringLiteral("l"), H.LotteryId},
                           {QStringLiteral("d"), H.Draws.back().Date.addDays(added)},
                           {QStringLiteral("m"), maker.Main()},
                           {QStringLiteral("e"), maker.Extra()}});
         }},
        {QStringLiteral("update_draw, numbers"),
         QStringLiteral("middle, #%1 of %2").arg(n / 2 + 1).arg(n), 1000,
         [&](int) {
             Exec(updateSql, {{QStringLiteral("id"), middle.Id},
                              {QStringLiteral("d"), middle.Date},
                              {QStringLiteral("m"), maker.Main()},
                              {QStringLiteral("e"), maker.Extra()}});
         }},
        {QStringLiteral("update_draw, date"),
         QStringLiteral("middle, to #%1 and back").arg(n / 4 + 1), 1000,
         [&](int i) {
             Exec(updateSql, {{QStringLiteral("id"), middle.Id},
                              {QStringLiteral("d"), i % 2 == 0 ? otherDate : middle.Date},
                              {QStringLiteral("m"), NumberText(middle.Main)},
                              {QStringLiteral("e"), NumberText(middle.Extra)}});
         }},
        {QStringLiteral("update_draw, numbers"), QStringLiteral("oldest, #1"), 1000,
         [&](int) {
             Exec(updateSql, {{QStringLiteral("id"), oldest.Id},
                              {QStringLiteral("d"), oldest.Date},
                              {QStringLiteral("m"), maker.Main()},
                              {QStringLiteral("e"), maker.Extra()}});
         }},
    };

    TTextTable table({QStringLiteral("write"), QStringLiteral("draw"), QStringLiteral("runs"),
                      QStringLiteral("median ms"), QStringLiteral("min ms"),
                      QStringLiteral("max ms"), QStringLiteral("aim ms"),
                      QStringLiteral("verdict")});
    for (const TWrite& w : writes) {
        std::vector<double> times;
        int runs = AOptions.Repeats;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            w.Run(i);
            times.push_back(timer.nsecsElapsed() / 1e6);
            if (i == 0)
                runs = RepeatsAfter(times[0], AOptions.Repeats);
        }
        const double median = Median(times);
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
    TDatabase::Close(kConnection);
    QFile::remove(copy);
}

void RunHistory(const QString& AFolder, const QString& ATemplate, const TShape& AShape, int ACount,
                const TOptions& AOptions, std::vector<TMiss>& AMisses)
{
    const QString label = QStringLiteral("%1, %2 draws").arg(AShape.Name, Grouped(ACount));
    const TPrepared prepared = PrepareHistory(AFolder, ATemplate, AShape, ACount);
    const THistory history = ReadHistory(AShape, prepared.LotteryId);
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
    if (g.Seconds >= 0)
        std::printf("   %s through add_draw in %.1f s = %.2f ms per draw on average, %.2f ms per "
                    "draw for the last %d (%d draws per transaction)\n",
                    prepared.Reused ? "was generated" : "generated", g.Seconds,
                    g.Seconds * 1000 / ACount, g.LastBatchMsPerDraw, g.LastBatchDraws, kBatch);
    std::printf("   empty statement round trip (SELECT 1 FROM rdb$database): %s ms\n",
                qPrintable(Ms(RoundTripMs(AOptions.Repeats))));
    std::fflush(stdout);

    TimeStatistics(history, AOptions, label, AMisses);
    TimeWrites(history, prepared.Path, AOptions, label, AMisses);
}

QList<int> ParseSizes(const QString& AText, bool& AOk)
{
    QList<int> sizes;
    AOk = true;
    for (const QString& piece : AText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = piece.trimmed().toInt(&ok);
        if (!ok || n < 0)
            AOk = false;
        else if (n > 0)
            sizes.append(n);
    }
    return sizes;
}

} // namespace

struct TConnectionGuard
{
    TConnectionGuard() = default;
    TConnectionGuard(const TConnectionGuard&) = delete;
    TConnectionGuard& operator=(const TConnectionGuard&) = delete;
    ~TConnectionGuard() { TDatabase::Close(kConnection); }
};

int Run(QCoreApplication& AApp)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Builds a database from db/*.sql, generates draw histories through add_draw and times\n"
        "the statistics procedures (median of runs) beside a plain read of the same draws and\n"
        "beside the same result computed in memory, then times add_draw and update_draw.\n"
        "Aims, at 20,000 draws of 6/49+1: single, extra, gaps, rhythm and timeline within 3x\n"
        "of the plain read; pairs and triplets within 10x; a newest draw added within 20 ms;\n"
        "a correction anywhere within 1 s."));
    parser.addHelpOption();
    const QCommandLineOption sizesOption(
        QStringLiteral("sizes"),
        QStringLiteral("Draw counts of the 6/49+1 histories, comma separated; 0 for none "
                       "(default 1000,20000)."),
        QStringLiteral("counts"), QStringLiteral("1000,20000"));
    const QCommandLineOption kenoOption(
        QStringLiteral("keno"),
        QStringLiteral("Draw count of the 20-of-80 history, e.g. 10000; 0 skips it (default 0)."),
        QStringLiteral("count"), QStringLiteral("0"));
    const QCommandLineOption repeatOption(
        QStringLiteral("repeat"),
        QStringLiteral("Timed runs per measurement, after one warm-up (default 5; calls slower "
                       "than 1 s run at most 3 times)."),
        QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption numberOption(QStringLiteral("number"),
                                          QStringLiteral("The number of the timeline (default 7)."),
                                          QStringLiteral("n"), QStringLiteral("7"));
    const QCommandLineOption dirOption(
        QStringLiteral("dir"),
        QStringLiteral("Keep the database files in this folder and reuse the histories found "
                       "there (default: a temporary folder, removed at the end)."),
        QStringLiteral("folder"));
    parser.addOptions({sizesOption, kenoOption, repeatOption, numberOption, dirOption});
    parser.process(AApp);

    TOptions options;
    bool ok = true;
    options.LottoSizes = ParseSizes(parser.value(sizesOption), ok);
    if (!ok)
        Fail(QStringLiteral("--sizes takes draw counts separated by commas"));
    options.KenoSize = parser.value(kenoOption).toInt(&ok);
    if (!ok || options.KenoSize < 0)
        Fail(QStringLiteral("--keno takes a draw count"));
    options.Repeats = parser.value(repeatOption).toInt(&ok);
    if (!ok || options.Repeats < 1)
        Fail(QStringLiteral("--repeat takes a positive count"));
    options.Number = parser.value(numberOption).toInt(&ok);
    if (!ok)
        Fail(QStringLiteral("--number takes a whole number"));

    std::unique_ptr<QTemporaryDir> temporary;
    QString folder = parser.value(dirOption);
    if (folder.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>();
        if (!temporary->isValid())
            Fail(QStringLiteral("cannot make a temporary folder"));
        folder = temporary->path();
    } else if (!QDir().mkpath(folder)) {
        Fail(QStringLiteral("cannot make the folder ") + folder);
    }

    TDatabase::PrepareEnvironment();
    const QString templatePath = QDir(folder).filePath(QStringLiteral("template.fdb"));
    BuildTemplate(templatePath);

    std::vector<TMiss> misses;
    QElapsedTimer total;
    total.start();
    {
        TConnectionGuard guard;
        for (int size : options.LottoSizes)
            RunHistory(folder, templatePath, kLotto, size, options, misses);
        if (options.KenoSize > 0)
            RunHistory(folder, templatePath, kKeno, options.KenoSize, options, misses);
    }

    std::printf("\nAims (at 20,000 draws of 6/49+1, shown for every history): single, extra, "
                "gaps, rhythm, timeline <= 3x plain read; pairs, triplets <= 10x;\n"
                "newest draw added <= 20 ms; a correction anywhere <= 1000 ms.\n");
    if (misses.empty())
        std::printf("Every aim met.\n");
    else
        std::printf("Missed:\n");
    for (const TMiss& m : misses)
        std::printf("  %s: %s: %s\n", qPrintable(m.History), qPrintable(m.What),
                    qPrintable(m.Figure));
    std::printf("Total time %.0f s\n", total.elapsed() / 1000.0);
    return 0;
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_statistics"));
    try {
        return Run(app);
    } catch (const EDrawscopeError& e) {
        std::fprintf(stderr, "bench_statistics: %s\n", qPrintable(e.Message()));
        return 1;
    }
}
