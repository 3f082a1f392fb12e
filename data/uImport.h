#pragma once

#include "uLottery.h"
#include "uLotteryRules.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Reading draw results from the CSV files that results sites and spreadsheets write, and
// adding them to the database through add_draw.

// What a column of a file holds, as --columns names it.
enum class TImportColumn
{
    Date,
    Main,   // one or more main numbers
    Extra,  // one or more extra numbers
    Ignore, // not a drawn number (a multiplier, a jackpot)
};

struct TImportOptions
{
    QString DateFormat;           // one of TCsvDrawReader::DateFormats(); empty: detected
    QList<TImportColumn> Columns; // empty: the date first, then the numbers
    bool SkipInvalid = false;     // store the valid rows even when others are invalid
    bool DryRun = false;          // store nothing
    // Draws per transaction while storing. Each commit writes out every index page that its
    // draws touched, and the pages of pairs and triplets are many: batches of 1,000 cost about
    // a third more page writes than one transaction, batches of 10,000 a few per cent.
    int BatchSize = 10000;
};

struct TImportRow
{
    int Line = 0; // in the file, from 1
    QDate Date;
    QList<int> Main;
    QList<int> Extra;
};

struct TImportProblem
{
    int Line = 0;
    QString Reason;
};

struct TParsedFile
{
    QList<TImportRow> Rows;         // the valid rows, in file order
    QList<TImportProblem> Problems; // one per invalid row
    int Read = 0;                   // data rows read (not counting a header or blank lines)
};

class TCsvDrawReader
{
public:
    // The longest line read, in characters: a row of draws is far shorter, and a longer line
    // (a file that is no CSV, a value pasted over and over) is refused without being held.
    static constexpr int MaxLineLength = 65536;

    // The date forms understood, and what --date-format takes. "d month yyyy" is a date
    // written out in English ("Friday 31st December 2004", "5 Jan 2024"); it and the first
    // three are told apart by themselves, while dd/mm/yyyy must be asked for.
    static QStringList DateFormats()
    {
        return {"yyyy-mm-dd", "dd.mm.yyyy", "mm/dd/yyyy", "dd/mm/yyyy", "d month yyyy"};
    }

    // The columns named by a --columns list ("date,main,extra,-"), or nothing with the reason
    // in AError: one date column and at least one main column are needed.
    static std::optional<QList<TImportColumn>> ParseColumns(const QString& AList, QString& AError);

    // Splits the text into rows of fields. The separator is a tab, a semicolon or a comma,
    // whichever the first line shows (in that order of preference); fields may be quoted.
    static QList<QStringList> SplitRows(const QString& AText, QList<int>* ALines = nullptr);

    // The text of a file: UTF-8, or the encoding that its byte order mark names (UTF-16 and
    // UTF-32 too). Throws EDrawscopeError for text that looks like UTF-16 without a mark.
    static QString Decode(const QByteArray& AData, const QString& AName);

    // Reads a date in ADateFormat, or in the form its separator shows when ADateFormat is empty.
    static QDate ParseDate(const QString& AText, const QString& ADateFormat);

    // Reads the draws of a file for ALottery: the date first, then the numbers either one per
    // column (main numbers, then extra numbers) or together in one column separated by blanks,
    // hyphens, commas or vertical bars; or, with AOptions.Columns, each column as that list
    // names it. A first row is a header when its date does not read and none of its fields is
    // a number (or written like a date); otherwise it is a row like the others. Each row is
    // checked against the rule set of its date among ARules (FetchLotteryRules), or against
    // ALottery's own rules when ARules is empty.
    static TParsedFile Parse(const QString& AText, const TLottery& ALottery,
                             const QList<TLotteryRules>& ARules, const TImportOptions& AOptions);
    static TParsedFile Parse(const QString& AText, const TLottery& ALottery,
                             const QString& ADateFormat = QString());
};

struct TImportResult
{
    int Read = 0;
    int Added = 0;      // stored, or that would be stored in a dry run; stored only after a
                        // failure or an interruption
    int Duplicates = 0; // already stored (or twice in the file), skipped
    int Rejected = 0;   // invalid rows, and rows whose date holds other numbers (conflicts)
    QList<TImportProblem> Problems;
    bool Stored = false; // whether anything was written
    int Interrupted = 0; // the signal that stopped the storing between two draws, or 0
    // Why a batch of draws could not be stored (with the line that failed), or empty. The
    // batches before it are stored; that batch and the draws after it are not.
    QString StoreError;
    int NotStored = 0; // draws left out by the failure
    QDate NotStoredFrom;
    QDate NotStoredTo;
};

class TDrawImporter
{
public:
    using TProgress = std::function<void(int ADone, int ATotal)>;

    // Imports the rows of AFile into ALottery on the open connection AConnectionName, each
    // checked against the rules of its date. A row whose date holds a stored draw (or an
    // earlier row of the file) with the same numbers is skipped; one whose date holds other
    // numbers is a conflict, an invalid row that names both. With invalid rows nothing is
    // stored unless SkipInvalid; DryRun stores nothing at all. The whole file is read and
    // checked before the first draw is stored; it is read line by line and only a small record
    // of each valid row is held. The rows go in by date, in transactions of BatchSize draws: a
    // failure while storing (a full disk) loses the current batch only, and StoreError and the
    // NotStored fields say what was left out. Throws EDrawscopeError when the file cannot be
    // read. A line longer than MaxLineLength is an invalid row, read past without being held.
    // A request to end the process (TShutdownSignals) stops it between two draws: the draws
    // stored until then are committed and counted in Added, and Interrupted names the signal.
    static TImportResult Import(const QString& AConnectionName, const TLottery& ALottery,
                                const QString& AFile, const TImportOptions& AOptions,
                                const TProgress& AProgress = {});
    static TImportResult Import(const QString& AConnectionName, const TLottery& ALottery,
                                const QString& AFile, const QString& ADateFormat, bool ASkipInvalid,
                                bool ADryRun, const TProgress& AProgress = {});

    // The lottery named by its id, its name or its name with the country code, in any case.
    static std::optional<TLottery> FindLottery(const QString& AConnectionName,
                                               const QString& ANameOrId);
};
