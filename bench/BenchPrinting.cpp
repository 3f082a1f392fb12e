/*
 * Turns the benchmark's figures into text and prints aligned plain-text tables. The helpers
 * compute a median, group digits, and drop decimals as a value grows. TTextTable::Print first
 * measures every column from the headers and the rows. It then prints the header, a rule, and each
 * row, with an empty row printing as a rule.
 */
#include "BenchPrinting.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace Bench {

double Median(std::vector<double> AValues)
{
    if (AValues.empty())
        return 0;
    std::sort(AValues.begin(), AValues.end());
    const size_t n = AValues.size();
    // Examples: {3,1,2} sorts to {1,2,3} and gives 2. {4,1,3,2} gives (2+3)/2 = 2.5.
    return n % 2 ? AValues[n / 2] : (AValues[n / 2 - 1] + AValues[n / 2]) / 2;
}

QString Grouped(qint64 AValue)
{
    QString digits = QString::number(AValue);
    // Inserts a comma every three digits, working from the right. For "1234567" the inserts go at
    // 4, then at 1, giving "1,234,567".
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

QString Ms(double AMs)
{
    // Examples: 0.4567 gives "0.457", 12.3 gives "12.30", and 250 gives "250.0".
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

QString NumberText(const QList<int>& ANumbers)
{
    QStringList parts;
    for (int x : ANumbers)
        parts.append(QString::number(x));
    return parts.join(QLatin1Char(','));
}

void TTextTable::Print() const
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
            // Commas are stripped so that a grouped figure like "1,234" still counts as numeric.
            // The "-" placeholder does not force a column to align left.
            QString(row[c]).remove(QLatin1Char(',')).toDouble(&numeric);
            if (!numeric && row[c] != QLatin1String("-"))
                right[c] = false;
        }
    auto line = [&](const QStringList& ARow) {
        QString text;
        for (int c = 0; c < n; ++c) {
            // value(c) yields an empty string past the end of a short row, so a missing cell
            // prints as padding.
            const QString cell = ARow.value(c);
            text += right[c] ? cell.rightJustified(width[c]) : cell.leftJustified(width[c]);
            if (c + 1 < n)
                text += QStringLiteral("  ");
        }
        std::printf("  %s\n", qPrintable(text));
    };
    auto rule = [&]() {
        // A rule spans the sum of the widths plus two spaces between each pair of adjacent
        // columns.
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

} // namespace Bench
