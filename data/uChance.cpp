#include "uChance.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

struct TRange
{
    int Count = 0;
    int Start = 0;
    int Finish = 0;

    int Size() const { return Finish >= Start ? Finish - Start + 1 : 0; }
    bool Holds(int ANumber) const { return ANumber >= Start && ANumber <= Finish; }
};

TRange RangeOf(const TLotteryRules& ARules, TNumberKind AKind)
{
    if (AKind == TNumberKind::Main)
        return {ARules.MainCount(), ARules.MainStart(), ARules.MainFinish()};
    return {ARules.ExtraCount(), ARules.ExtraStart(), ARules.ExtraFinish()};
}

// A small generator of our own, so that a seed gives the same numbers with every standard
// library (std::uniform_real_distribution does not promise that).
class TSplitMix64
{
public:
    explicit TSplitMix64(std::uint64_t ASeed) : FState(ASeed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Uniform in (0, 1]: never 0, so its logarithm is finite.
    double Unit() { return double((Next() >> 11) + 1) * 0x1.0p-53; }

private:
    std::uint64_t FState;
};

// Running sums of the intervals between one simulated number's hits.
struct TIntervals
{
    long Last = -1;
    long Hits = 0;
    double Sum = 0;
    double SumOfSquares = 0;

    void Hit(long AIndex)
    {
        if (Last >= 0) {
            const double d = double(AIndex - Last);
            Sum += d;
            SumOfSquares += d * d;
        }
        Last = AIndex;
        ++Hits;
    }

    // 1 - population standard deviation / mean, as the rhythm statistic defines it.
    std::optional<double> Uniformity() const
    {
        if (Hits < 2)
            return std::nullopt;
        const double n = double(Hits - 1);
        const double mean = Sum / n;
        const double variance = std::max(0.0, SumOfSquares / n - mean * mean);
        return 1.0 - std::sqrt(variance) / mean;
    }
};

} // namespace

QList<TChanceEra> TChance::Windows(const QList<TLotteryRules>& ARules, QDate AFrom, QDate ATo)
{
    QList<TChanceEra> result;
    if (!AFrom.isValid() || !ATo.isValid() || ATo < AFrom)
        return result;
    for (int i = 0; i < ARules.size(); ++i) {
        // The first set also holds before its own day; each set ends the day before the next.
        QDate from = i == 0 ? AFrom : std::max(AFrom, ARules.at(i).ValidFrom());
        QDate to =
            i + 1 < ARules.size() ? std::min(ATo, ARules.at(i + 1).ValidFrom().addDays(-1)) : ATo;
        if (from <= to)
            result.append({ARules.at(i), from, to, 0});
    }
    return result;
}

QList<TChanceEra> TChance::Eras(const QList<TLotteryRules>& ARules, QDate AFrom, QDate ATo,
                                const QList<QDate>& ADrawDates)
{
    QList<TChanceEra> result = Windows(ARules, AFrom, ATo);
    for (TChanceEra& era : result)
        era.Draws = int(std::count_if(ADrawDates.cbegin(), ADrawDates.cend(), [&](QDate ADate) {
            return ADate >= era.From && ADate <= era.To;
        }));
    return result;
}

double TChance::P(const TLotteryRules& ARules, TNumberKind AKind, const QList<int>& ANumbers)
{
    const TRange range = RangeOf(ARules, AKind);
    const int n = range.Size();
    if (ANumbers.isEmpty() || ANumbers.size() > range.Count || ANumbers.size() > n)
        return 0;
    double p = 1;
    for (int i = 0; i < ANumbers.size(); ++i) {
        if (!range.Holds(ANumbers.at(i)))
            return 0;
        p *= double(range.Count - i) / double(n - i);
    }
    return p;
}

TChanceFigures TChance::Figures(const QList<TChanceEra>& AEras, TNumberKind AKind,
                                const QList<int>& ANumbers, int AFrequency)
{
    double expected = 0;
    double variance = 0;
    for (const TChanceEra& era : AEras) {
        const double p = P(era.Rules, AKind, ANumbers);
        expected += era.Draws * p;
        variance += era.Draws * p * (1 - p);
    }
    TChanceFigures result;
    result.Expected = expected;
    result.Deviation = AFrequency - expected;
    if (variance > 0)
        result.Z = result.Deviation / std::sqrt(variance);
    return result;
}

std::optional<TUniformityTest> TChance::Uniformity(const TChanceEra& AEra, TNumberKind AKind,
                                                   const QList<TNumberFrequency>& ACounts)
{
    const TRange range = RangeOf(AEra.Rules, AKind);
    const int n = range.Size();
    const int k = range.Count;
    if (AEra.Draws <= 0 || k <= 0 || n <= k)
        return std::nullopt;
    std::vector<double> observed(size_t(n), 0.0);
    for (const TNumberFrequency& count : ACounts)
        if (!count.Numbers.isEmpty() && range.Holds(count.Numbers.first()))
            observed[size_t(count.Numbers.first() - range.Start)] += count.Frequency;

    const double expected = double(AEra.Draws) * k / n;
    double sum = 0;
    for (double o : observed)
        sum += (o - expected) * (o - expected) / expected;
    // Each draw takes k different numbers, so the counts of one draw are not independent and
    // the textbook statistic comes out too small. Scaling it by (N - 1) / (N - k) gives the
    // chi-square distribution with N - 1 degrees of freedom again (Genest, Lockhart and
    // Stephens, 2002: "chi-square and the lottery", The Statistician 51).
    TUniformityTest result;
    result.EraFrom = AEra.From;
    result.Draws = AEra.Draws;
    result.Chi2 = sum * double(n - 1) / double(n - k);
    result.DegreesOfFreedom = n - 1;
    result.P = ChiSquareUpperTail(result.Chi2, result.DegreesOfFreedom);
    return result;
}

double TChance::ChiSquareUpperTail(double AX, double ADf)
{
    if (ADf <= 0)
        return std::numeric_limits<double>::quiet_NaN();
    return UpperGammaQ(ADf / 2, std::max(AX, 0.0) / 2);
}

double TChance::UpperGammaQ(double A, double X)
{
    if (A <= 0 || std::isnan(X))
        return std::numeric_limits<double>::quiet_NaN();
    if (X <= 0)
        return 1;
    constexpr double Epsilon = 1e-15;
    constexpr double Tiny = 1e-300;
    constexpr int MaxSteps = 10000;
    const double front = std::exp(-X + A * std::log(X) - std::lgamma(A));
    if (X < A + 1) {
        // The series of the lower part converges fast here; Q is its complement.
        double term = 1 / A;
        double sum = term;
        for (int i = 1; i < MaxSteps; ++i) {
            term *= X / (A + i);
            sum += term;
            if (std::fabs(term) < std::fabs(sum) * Epsilon)
                break;
        }
        return std::clamp(1 - sum * front, 0.0, 1.0);
    }
    // The continued fraction of the upper part (modified Lentz).
    double b = X + 1 - A;
    double c = 1 / Tiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < MaxSteps; ++i) {
        const double an = -i * (i - A);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < Tiny)
            d = Tiny;
        c = b + an / c;
        if (std::fabs(c) < Tiny)
            c = Tiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < Epsilon)
            break;
    }
    return std::clamp(front * h, 0.0, 1.0);
}

double TChance::GapChance(const QList<TChanceEra>& AEras, TNumberKind AKind, int ANumber, int AGap)
{
    double result = 1;
    int left = AGap;
    for (auto era = AEras.crbegin(); era != AEras.crend() && left > 0; ++era) {
        const int draws = std::min(left, era->Draws);
        result *= std::pow(1 - P(era->Rules, AKind, {ANumber}), draws);
        left -= draws;
    }
    return result;
}

std::optional<double> TChance::ExpectedInterval(const QList<TChanceEra>& AEras, TNumberKind AKind)
{
    for (auto era = AEras.crbegin(); era != AEras.crend(); ++era) {
        if (era->Draws <= 0)
            continue;
        const TRange range = RangeOf(era->Rules, AKind);
        if (range.Count <= 0 || range.Size() <= 0)
            return std::nullopt;
        return double(range.Size()) / range.Count;
    }
    return std::nullopt;
}

std::optional<TChanceBand> TChance::UniformityBand(const QList<TChanceEra>& AEras,
                                                   TNumberKind AKind, int AHistories,
                                                   std::uint64_t ASeed)
{
    // One number's hits are a run of independent draws with its own p in each era, whatever the
    // other numbers do; numbers with the same p in every era are alike. So each history
    // simulates one number of each such group, counted as many times as the group has numbers.
    std::vector<const TChanceEra*> eras;
    for (const TChanceEra& era : AEras)
        if (era.Draws > 0)
            eras.push_back(&era);
    std::map<std::vector<double>, int> groups;
    QSet<int> numbers;
    for (const TChanceEra* era : eras) {
        const TRange range = RangeOf(era->Rules, AKind);
        for (int n = range.Start; n <= range.Finish; ++n)
            numbers.insert(n);
    }
    for (int n : std::as_const(numbers)) {
        std::vector<double> profile;
        profile.reserve(eras.size());
        for (const TChanceEra* era : eras)
            profile.push_back(P(era->Rules, AKind, {n}));
        if (std::any_of(profile.cbegin(), profile.cend(), [](double p) { return p > 0; }))
            ++groups[profile];
    }

    // The jump to the next hit is geometric: 1 + floor(log(U) / log(1 - p)).
    struct TStep
    {
        int Draws;
        double P;
        double PerLogMiss; // 1 / log(1 - p)
    };
    std::vector<std::pair<std::vector<TStep>, int>> plans;
    for (const auto& [profile, size] : groups) {
        std::vector<TStep> steps;
        for (size_t i = 0; i < eras.size(); ++i)
            steps.push_back({eras[i]->Draws, profile[i],
                             profile[i] > 0 && profile[i] < 1 ? 1 / std::log1p(-profile[i]) : 0});
        plans.emplace_back(std::move(steps), size);
    }

    TSplitMix64 random(ASeed);
    std::vector<std::pair<double, int>> values; // uniformity, how many numbers it stands for
    values.reserve(size_t(std::max(AHistories, 0)) * plans.size());
    for (int history = 0; history < AHistories; ++history) {
        for (const auto& [steps, size] : plans) {
            TIntervals intervals;
            long offset = 0;
            for (const TStep& step : steps) {
                if (step.P >= 1) {
                    for (long i = 0; i < step.Draws; ++i)
                        intervals.Hit(offset + i);
                } else if (step.P > 0) {
                    for (long i = -1;;) {
                        // Both logarithms are negative or zero, so truncation is the floor.
                        i += 1 + long(std::log(random.Unit()) * step.PerLogMiss);
                        if (i >= step.Draws)
                            break;
                        intervals.Hit(offset + i);
                    }
                }
                offset += step.Draws;
            }
            if (const std::optional<double> u = intervals.Uniformity())
                values.emplace_back(*u, size);
        }
    }
    if (values.empty())
        return std::nullopt;

    std::sort(values.begin(), values.end());
    double total = 0;
    for (const auto& value : values)
        total += value.second;
    const auto quantile = [&](double AShare) {
        double sum = 0;
        for (const auto& [value, weight] : values) {
            sum += weight;
            if (sum >= AShare * total)
                return value;
        }
        return values.back().first;
    };
    return TChanceBand{quantile(0.025), quantile(0.975)};
}

double TChance::ExpectedBeyondTwo(double AItems)
{
    // P(|Z| >= 2) for a standard normal Z.
    return AItems * std::erfc(2 / std::sqrt(2.0));
}

int TChance::RangeSize(const QList<TChanceEra>& AEras, TNumberKind AKind)
{
    QSet<int> numbers;
    for (const TChanceEra& era : AEras) {
        if (era.Draws <= 0)
            continue;
        const TRange range = RangeOf(era.Rules, AKind);
        if (range.Count <= 0)
            continue;
        for (int n = range.Start; n <= range.Finish; ++n)
            numbers.insert(n);
    }
    return int(numbers.size());
}

double TChance::Choose(int AN, int AK)
{
    if (AK < 0 || AK > AN)
        return 0;
    double result = 1;
    for (int i = 0; i < AK; ++i)
        result = result * (AN - i) / (i + 1);
    return result;
}
