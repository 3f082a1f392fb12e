#pragma once

#include "BenchPrinting.h"
#include "uQuery.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <random>

// The histories the benchmark times: a database built from the scripts, and generated draws
// written through add_draw into one file per history, kept for reuse when asked.
namespace Bench {

inline const QString kConnection = QStringLiteral("bench");
constexpr int kBatch = 1000; // draws per transaction while generating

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

inline const TShape kLotto{
    QStringLiteral("Lotto 6aus49"), QStringLiteral("lotto649"), 6, 1, 49, 1, 0, 9, 1};
inline const TShape kKeno{
    QStringLiteral("Keno 20/80"), QStringLiteral("keno2080"), 20, 1, 80, 0, 0, 0, 0};

using TParams = QList<QPair<QString, QVariant>>;

// Unwinds to main(), so that the connection closes before a temporary folder goes.
[[noreturn]] void Fail(const QString& AMessage);

// The database made from db/*.sql at APath.
void BuildTemplate(const QString& APath);
QList<TRow> Select(const QString& ASql, const TParams& AParams = {});
void Exec(const QString& ASql, const TParams& AParams = {});

// Random draws of a shape, the same for the same seed.
class TDrawMaker
{
public:
    TDrawMaker(const TShape& AShape, quint32 ASeed) : FShape(AShape), FRandom(ASeed) {}

    QList<int> Pick(int ACount, int AStart, int AFinish)
    {
        QList<int> pool;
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

struct TPrepared
{
    QString Path;
    int LotteryId = 0;
    TGeneration Generation; // Seconds below 0 when unknown
    bool Reused = false;
};

// A file per history so that sizes never share a lottery or a file. A finished file (with the
// expected count) is reused; generation writes under another name and renames at the end.
// Leaves the connection open on the file.
TPrepared PrepareHistory(const QString& AFolder, const QString& ATemplate, const TShape& AShape,
                         int ACount);

} // namespace Bench
