#pragma once

#include <QString>

#include <optional>

// One lottery: its name, its country and how many main and extra numbers a draw has.
class TLottery
{
public:
    TLottery() = default;
    TLottery(int AID, int ACountryID, QString ALotteryName, int AMainCount, int AMainStart,
             int AMainFinish, int AExtraCount, int AExtraStart, int AExtraFinish,
             QString ACountryPrefix);

    int ID() const { return FID; }
    int CountryID() const { return FCountryID; }
    QString LotteryName() const { return FLotteryName; }
    int MainCount() const { return FMainCount; }
    int MainStart() const { return FMainStart; }
    int MainFinish() const { return FMainFinish; }
    int ExtraCount() const { return FExtraCount; }
    int ExtraStart() const { return FExtraStart; }
    int ExtraFinish() const { return FExtraFinish; }
    QString CountryPrefix() const { return FCountryPrefix; }

    // "Name (CC)": how lists show a lottery.
    QString ToString() const;

private:
    int FID = 0;
    int FCountryID = 0;
    QString FLotteryName;
    int FMainCount = 0;
    int FMainStart = 0;
    int FMainFinish = 0;
    int FExtraCount = 0;
    int FExtraStart = 0;
    int FExtraFinish = 0;
    QString FCountryPrefix;
};

// The lottery handed to a view: absent when none is selected.
using TOptionalLottery = std::optional<TLottery>;

#include <QMetaType>
Q_DECLARE_METATYPE(TOptionalLottery)
