#pragma once

#include "uAnalyticRecords.h"
#include "uDrawCheck.h" // TNumberKind
#include "uLotteryRules.h"

#include <QDate>
#include <QList>

#include <cstdint>
#include <optional>

// The draws of a period that fall under one rule set: the set, the days of the period on which
// it holds (From..To, both within the period) and how many of the period's draws lie on them.
// A period is a list of eras in date order; the draws of era i all come before those of era i+1.
struct TChanceEra
{
    TLotteryRules Rules;
    QDate From;
    QDate To;
    int Draws = 0;
};

// What chance alone gives for one count: the expected count, the count's distance from it and
// that distance in standard deviations. Z is absent where the count cannot vary by chance (the
// numbers lie outside every range of the period, or there are no draws).
struct TChanceFigures
{
    double Expected = 0;
    double Deviation = 0;
    std::optional<double> Z;
};

// The test of whether the numbers of one kind came as evenly as chance makes them, over the
// draws of one era: the corrected chi-square statistic, its degrees of freedom and the
// probability of a value at least as large under fair draws.
struct TUniformityTest
{
    QDate EraFrom; // the first day of the period under the era's rule set
    int Draws = 0;
    double Chi2 = 0;
    int DegreesOfFreedom = 0;
    double P = 1;
};

// The values between which a share of the numbers' uniformities falls under fair draws.
struct TChanceBand
{
    double Low = 0;
    double High = 0;
};

// What a fair lottery would give, beside the counts of the database. Plain functions over the
// counts and the rule sets of a period; nothing here reads the database. All probabilities are
// of one draw: p(d, n) = k / N for a number n of the range start..finish (N numbers) of the rule
// set of draw d's day, with k numbers of the kind drawn, and 0 outside the range.
class TChance
{
public:
    // The period AFrom..ATo cut into the days on which each rule set of ARules (ordered by
    // ValidFrom) holds: one era per set that holds on some day of the period, in date order,
    // with Draws 0. Empty for no rules or a period whose end lies before its start.
    static QList<TChanceEra> Windows(const QList<TLotteryRules>& ARules, QDate AFrom, QDate ATo);
    // The same eras with the draws counted from ADrawDates, the dates of the period's draws.
    static QList<TChanceEra> Eras(const QList<TLotteryRules>& ARules, QDate AFrom, QDate ATo,
                                  const QList<QDate>& ADrawDates);

    // The probability that one draw under ARules holds all of ANumbers (one, two or three
    // distinct numbers of a kind): k(k-1).../(N(N-1)...) with as many factors as numbers, when
    // every one lies in the kind's range; else 0. 0 as well for more numbers than k.
    static double P(const TLotteryRules& ARules, TNumberKind AKind, const QList<int>& ANumbers);

    // Expected = sum over the period's draws of p; Deviation = AFrequency - Expected;
    // Z = Deviation / sqrt(sum of p(1 - p)), absent where that sum is 0. ANumbers as for P():
    // one number for singles and extra numbers, two for a pair, three for a triplet.
    static TChanceFigures Figures(const QList<TChanceEra>& AEras, TNumberKind AKind,
                                  const QList<int>& ANumbers, int AFrequency);

    // The uniformity test of a kind over one era: ACounts are the counts of the era's own draws
    // (numbers outside the era's range are left out, numbers of it missing from ACounts count
    // 0). chi2 = sum (O - E)^2 / E * (N - 1) / (N - k), E = draws * k / N, df = N - 1, P the
    // upper tail. Absent without draws, or where every number comes in every draw (k >= N).
    static std::optional<TUniformityTest> Uniformity(const TChanceEra& AEra, TNumberKind AKind,
                                                     const QList<TNumberFrequency>& ACounts);

    // P(X >= AX) for X chi-square distributed with ADf degrees of freedom.
    static double ChiSquareUpperTail(double AX, double ADf);
    // The regularised upper incomplete gamma function Q(A, X) = Gamma(A, X) / Gamma(A), A > 0.
    static double UpperGammaQ(double A, double X);

    // How likely a run of misses as long as AGap is for ANumber by chance: the product of
    // 1 - p over the last AGap draws of the period (the draws after its last hit; all of them
    // for a number that never came). 1 for a gap of 0.
    static double GapChance(const QList<TChanceEra>& AEras, TNumberKind AKind, int ANumber,
                            int AGap);

    // N / k under the rule set of the period's last draw; absent without draws or numbers.
    static std::optional<double> ExpectedInterval(const QList<TChanceEra>& AEras,
                                                  TNumberKind AKind);

    // The band holding the middle 95 % of the numbers' uniformity values (1 - population
    // standard deviation / mean of the intervals between a number's hits, for numbers that came
    // at least twice) when the period's draws are fair: AHistories simulated histories of the
    // same draws under the same rule sets, from a generator seeded with ASeed, so the same
    // arguments always give the same band. Absent where no simulated number came twice.
    static constexpr int DefaultHistories = 2000;
    static constexpr std::uint64_t DefaultSeed = 20021;
    static std::optional<TChanceBand> UniformityBand(const QList<TChanceEra>& AEras,
                                                     TNumberKind AKind,
                                                     int AHistories = DefaultHistories,
                                                     std::uint64_t ASeed = DefaultSeed);

    // How many of AItems independent z values lie at |z| >= 2 by chance alone (about 4.55 %).
    static double ExpectedBeyondTwo(double AItems);
    // The distinct numbers of the kind over the ranges of the eras that hold draws.
    static int RangeSize(const QList<TChanceEra>& AEras, TNumberKind AKind);
    // The number of ways to choose AK of AN, as a double (it only ever counts rows).
    static double Choose(int AN, int AK);
};
