// Timing of the chance figures that the views compute on their load path; prints a table.
//   bench_chance [--repeat 5]
#include "uChance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// The best of ARepeat runs, in milliseconds.
double BestMs(int ARepeat, const std::function<void()>& AWork)
{
    // Starting far above any real time means the first run always sets the best.
    double best = 1e300;
    for (int i = 0; i < ARepeat; ++i) {
        QElapsedTimer timer;
        timer.start();
        AWork();
        // Keeping the minimum over runs leaves out slower runs disturbed by other load.
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--repeat")));
    // The value after --repeat counts only when the flag is past the program name and has a
    // following argument. A non-number or anything below 1 becomes 1, for example "--repeat 0"
    // gives 1; with no flag the default is 5.
    const int repeat = at > 0 && at + 1 < args.size() ? std::max(1, args.at(at + 1).toInt()) : 5;

    // A 6/49 game with one extra of 1..10 that became 5/50 with two of 1..12 halfway.
    const TLotteryRules before(QDate(2000, 1, 1), 6, 1, 49, 1, 1, 10);
    const TLotteryRules after(QDate(2020, 1, 1), 5, 1, 50, 2, 1, 12);
    QTextStream out(stdout);
    out << "draws    rule sets  band (ms)  triplet figures, 18,424 rows (ms)\n";
    for (int draws : {100, 1000, 20000, 100000}) {
        for (int sets : {1, 2}) {
            // With two rule sets the draws are split as draws / 2 and the remainder, so 1000 gives
            // 500 and 500, and an odd count gives the extra draw to the later era.
            const QList<TChanceEra> eras =
                sets == 1
                    ? QList<TChanceEra>{{before, QDate(2000, 1, 1), QDate(2019, 12, 31), draws}}
                    : QList<TChanceEra>{
                          {before, QDate(2000, 1, 1), QDate(2019, 12, 31), draws / 2},
                          {after, QDate(2020, 1, 1), QDate(2039, 12, 31), draws - draws / 2}};
            const double band =
                BestMs(repeat, [&] { TChance::UniformityBand(eras, TNumberKind::Main); });
            const double figures = BestMs(repeat, [&] {
                double sum = 0;
                // Every triplet a < b < c in 1..49 is visited, which is C(49,3) = 18,424 calls, as
                // the table header states.
                for (int a = 1; a <= 47; ++a)
                    for (int b = a + 1; b <= 48; ++b)
                        for (int c = b + 1; c <= 49; ++c)
                            sum += TChance::Figures(eras, TNumberKind::Main, {a, b, c}, 1).Expected;
                // Reading sum gives the summed figures a use.
                if (sum < 0)
                    out << "";
            });
            // Negative field widths left-align the columns under the header.
            out << QStringLiteral("%1 %2 %3 %4\n")
                       .arg(draws, -8)
                       .arg(sets, -10)
                       .arg(band, -10, 'f', 2)
                       .arg(figures, 0, 'f', 2);
        }
    }
    return 0;
}
