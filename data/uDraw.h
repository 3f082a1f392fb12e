#pragma once

#include <QDate>
#include <QList>
#include <QString>

// One dated result of one lottery. The numbers are kept as stored, as number lists ("3,12,41").
class TDraw
{
public:
    TDraw() = default;
    TDraw(int AID, int ALotteryId, QDate ADrawDate, QString AMainNumbers, QString AExtraNumbers)
        : FID(AID), FLotteryId(ALotteryId), FDrawDate(ADrawDate),
          FMainNumbers(std::move(AMainNumbers)), FExtraNumbers(std::move(AExtraNumbers))
    {}

    int ID() const { return FID; }
    int LotteryId() const { return FLotteryId; }
    QDate DrawDate() const { return FDrawDate; }
    QString MainNumbers() const { return FMainNumbers; }
    QString ExtraNumbers() const { return FExtraNumbers; }

    // Parsed anew on every call; a text that is not a number list throws EConvertError.
    QList<int> MainNumbersArr() const;
    QList<int> ExtraNumbersArr() const;

private:
    int FID = 0;
    int FLotteryId = 0;
    QDate FDrawDate;
    QString FMainNumbers;
    QString FExtraNumbers;
};

// The days of a lottery's first and latest stored draws; both invalid when it has none.
struct TDrawSpan
{
    QDate First;
    QDate Latest;

    bool IsEmpty() const { return !First.isValid(); }
};
