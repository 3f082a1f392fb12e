#pragma once

#include "uLottery.h"
#include "uLotteryRules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The numbers that a draw of a lottery holds: how many of each kind, and from which range.
struct TDrawRules
{
    int MainCount = 0;
    int MainStart = 0;
    int MainFinish = 0;
    int ExtraCount = 0;
    int ExtraStart = 0;
    int ExtraFinish = 0;

    // The rules of ALottery's own row, today's, whatever ADate is.
    static TDrawRules For(const TLottery& ALottery, QDate ADate);
    // The rules for a draw of ALottery on ADate: those of the set among ARules (the lottery's
    // rule sets, as FetchLotteryRules gives them) that holds on that day; ALottery's own when
    // ARules is empty.
    static TDrawRules For(const TLottery& ALottery, const QList<TLotteryRules>& ARules,
                          QDate ADate);
    static TDrawRules From(const TLotteryRules& ARules);
};

enum class TNumberKind
{
    Main,
    Extra,
};

// The first thing that is wrong with a draw; what the fields hold depends on the reason.
struct TDrawProblem
{
    enum TReason
    {
        DateOutOfRange, // the date lies outside FirstDate() to LastDate()
        TooFew,         // Count main numbers where Needed are (Kind is Main)
        TooMany,        // Count numbers of Kind where at most Needed are
        OutOfRange,     // Value at Index lies outside Start to Finish
        Twice,          // Value at Index stands at FirstIndex already
        ListTooLong,    // the stored list of Kind would be Count characters, over Needed
    };

    TReason Reason = DateOutOfRange;
    TNumberKind Kind = TNumberKind::Main;
    int Index = -1; // of the number among those of its kind, from 0
    int FirstIndex = -1;
    int Value = 0;
    int Start = 0;
    int Finish = 0;
    int Count = 0;
    int Needed = 0;
};

// The one check of a draw before it is stored, whether it was typed in the editor or read from
// a file, so that both refuse the same draws.
class TDrawCheck
{
public:
    // The days a draw can have: those that the program's date fields can show and the database
    // can store. The date fields of the platform start with the year 100.
    static QDate FirstDate() { return QDate(100, 1, 1); }
    static QDate LastDate() { return QDate(9999, 12, 31); }
    static bool IsDateInRange(QDate ADate);

    // The length of the database's number list columns (draws.main_numbers, extra_numbers).
    static constexpr int MaxListLength = 1000;

    // What is wrong with a draw of ALottery on ADate, checked against the rules of that date:
    // the date; then all main numbers and at most the extra numbers that the rules allow;
    // then each number's range and repeats, main numbers first; then the length of the lists.
    // Nothing when the draw can be stored.
    static std::optional<TDrawProblem> Check(const TLottery& ALottery, QDate ADate,
                                             const QList<int>& AMain, const QList<int>& AExtra);
    // The same check against ARules, the rules of ADate (see TDrawRules::For).
    static std::optional<TDrawProblem> Check(const TDrawRules& ARules, QDate ADate,
                                             const QList<int>& AMain, const QList<int>& AExtra);

    // The stored form of numbers: plain decimals joined by "," ("3,12,41").
    static QString JoinNumbers(const QList<int>& ANumbers);

    // AText for a message: control characters as \xNN, and characters that cannot be told
    // apart from others or cannot be seen (digits of other scripts, unusual blanks, marks) as
    // U+XXXX; letters, punctuation and symbols stay as they are.
    static QString Visible(QStringView AText);
};
