#pragma once

#include <QDate>
#include <QList>

#include <optional>

// One set of rules of a lottery: from which day it holds, and how many main and extra numbers a
// draw has under it and from which ranges. A set holds up to the day before the next set's
// ValidFrom; the first set of a lottery also holds on every day before its own.
class TLotteryRules
{
public:
    TLotteryRules() = default;
    TLotteryRules(QDate AValidFrom, int AMainCount, int AMainStart, int AMainFinish,
                  int AExtraCount, int AExtraStart, int AExtraFinish);

    QDate ValidFrom() const { return FValidFrom; }
    int MainCount() const { return FMainCount; }
    int MainStart() const { return FMainStart; }
    int MainFinish() const { return FMainFinish; }
    int ExtraCount() const { return FExtraCount; }
    int ExtraStart() const { return FExtraStart; }
    int ExtraFinish() const { return FExtraFinish; }

    // The same numbers, whatever the day they hold from.
    bool SameNumbers(const TLotteryRules& AOther) const;
    bool operator==(const TLotteryRules& AOther) const;
    bool operator!=(const TLotteryRules& AOther) const { return !(*this == AOther); }

    // The set of ARules (ordered by ValidFrom, as FetchLotteryRules gives them) that holds on
    // ADate: the latest one from on or before ADate, or the first one for a day before them
    // all. Nothing for an empty list.
    static std::optional<TLotteryRules> OfDate(const QList<TLotteryRules>& ARules, QDate ADate);
    // The sets of ARules (ordered as for OfDate) that take over from another within AFrom to
    // ATo: each begins on a day after AFrom, at most ATo, and draws other numbers than the set
    // before it. Empty when one set holds over the whole period.
    static QList<TLotteryRules> ChangesIn(const QList<TLotteryRules>& ARules, QDate AFrom,
                                          QDate ATo);

private:
    QDate FValidFrom;
    int FMainCount = 0;
    int FMainStart = 0;
    int FMainFinish = 0;
    int FExtraCount = 0;
    int FExtraStart = 0;
    int FExtraFinish = 0;
};
