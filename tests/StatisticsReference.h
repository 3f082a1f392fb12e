#pragma once

#include <QDate>
#include <QList>
#include <QVariant>

// The statistics computed the plain way, straight from the draws, to check the database's
// procedures against.
struct TRefDraw
{
    int Id = 0;
    QDate Date;
    QList<int> Main;
    QList<int> Extra;
};

// One rule set: it holds from ValidFrom up to the day before the next set's, and the first set
// also before its own day.
struct TRefRules
{
    QDate ValidFrom;
    int MainCount = 0;
    int MainStart = 0;
    int MainFinish = 0;
    int ExtraCount = 0;
    int ExtraStart = 0;
    int ExtraFinish = 0;
};

struct TRefLottery
{
    int MainStart = 0;
    int MainFinish = 0;
    int ExtraCount = 0;
    int ExtraStart = 0;
    int ExtraFinish = 0;
    QList<TRefRules> Rules; // by ValidFrom; none: the fields above hold on every day
};

struct TRefFrequency
{
    QList<int> Numbers;
    int Frequency = 0;
    bool operator==(const TRefFrequency& o) const
    {
        return Numbers == o.Numbers && Frequency == o.Frequency;
    }
};

struct TRefGap
{
    int Number = 0;
    int Gap = 0;
    QDate LastDrawDate; // invalid when the number did not come in the period
    bool operator==(const TRefGap& o) const
    {
        return Number == o.Number && Gap == o.Gap && LastDrawDate == o.LastDrawDate;
    }
};

struct TRefRythm
{
    int Number = 0;
    int Cnt = 0;
    QVariant AvgInterval;       // null when Cnt < 2
    QVariant Uniformity;        // null when Cnt < 2
    double UniformityExact = 0; // before rounding
};

struct TRefTimeline
{
    QDate DrawDate;
    int DrawId = 0;
    int Hit = 0;
    bool operator==(const TRefTimeline& o) const
    {
        return DrawDate == o.DrawDate && DrawId == o.DrawId && Hit == o.Hit;
    }
};

class TStatisticsReference
{
public:
    TStatisticsReference(const TRefLottery& ALottery, QList<TRefDraw> ADraws);

    QList<TRefFrequency> Single(QDate AFrom, QDate ATo, bool AExtra) const;
    QList<TRefFrequency> Combinations(QDate AFrom, QDate ATo, int ASize) const;
    QList<TRefGap> Gaps(QDate AFrom, QDate ATo, bool AExtra) const;
    QList<TRefRythm> Rythm(QDate AFrom, QDate ATo, bool AExtra) const;
    QList<TRefTimeline> Timeline(QDate AFrom, QDate ATo, bool AExtra, int ANumber) const;

    // The draws of the period in order (date, then id).
    QList<TRefDraw> Period(QDate AFrom, QDate ATo) const;

private:
    // The rule sets that hold on some day of the period (the lottery's own when it has none).
    QList<TRefRules> RulesOf(QDate AFrom, QDate ATo) const;
    // The numbers of a kind's range over the period: the union of the ranges of those sets that
    // have numbers of the kind. Empty when none has any.
    QList<int> Range(QDate AFrom, QDate ATo, bool AExtra) const;
    static QList<int> Distinct(QList<int> ANumbers);

    TRefLottery FLottery;
    QList<TRefDraw> FDraws;
};
