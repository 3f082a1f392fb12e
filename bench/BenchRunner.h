#pragma once

#include "BenchGenerator.h"

#include <QList>
#include <QString>

#include <vector>

// Times one history: the statistics procedures beside a plain read of the same draws and beside
// the tests' reference computation of the same result, then the writes; prints the tables.
namespace Bench {

struct TOptions
{
    QList<int> LottoSizes;
    int KenoSize = 0;
    int Repeats = 5;
    int Number = 7;
    QString Folder;
};

// A figure that missed its aim, for the summary at the end.
struct TMiss
{
    QString History;
    QString What;
    QString Figure;
};

void RunHistory(const QString& AFolder, const QString& ATemplate, const TShape& AShape, int ACount,
                const TOptions& AOptions, std::vector<TMiss>& AMisses);

} // namespace Bench
