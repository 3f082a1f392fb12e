#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The text forms of the benchmark's figures and its plain-text tables.
namespace Bench {

// The middle of the values (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> AValues);

// 1234567 as "1,234,567".
QString Grouped(qint64 AValue);
// Milliseconds with fewer decimals as they grow.
QString Ms(double AMs);
// A ratio with fewer decimals as it grows.
QString Ratio(double ARatio);
// A number list as the draws store it: "1,2,3".
QString NumberText(const QList<int>& ANumbers);

// A table printed to stdout; columns that are all numbers are right-aligned.
class TTextTable
{
public:
    explicit TTextTable(QStringList AHeaders) : FHeaders(std::move(AHeaders)) {}
    void Add(QStringList ARow) { FRows.push_back(std::move(ARow)); }
    void AddRule() { FRows.push_back({}); }
    void Print() const;

private:
    QStringList FHeaders;
    std::vector<QStringList> FRows; // an empty row is a rule
};

} // namespace Bench
