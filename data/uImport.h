#pragma once

#include "uLottery.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

// Reading draw results from the CSV files that results sites and spreadsheets write, and
// adding them to the database through add_draw.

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
    // The date forms understood, and what --date-format takes.
    static QStringList DateFormats() { return {"yyyy-mm-dd", "dd.mm.yyyy", "mm/dd/yyyy"}; }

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
    // hyphens or commas. A first row is a header when its date does not read and none of its
    // fields is a number (or written like a date); otherwise it is a row like the others.
    static TParsedFile Parse(const QString& AText, const TLottery& ALottery,
                             const QString& ADateFormat = QString());
};

struct TImportResult
{
    int Read = 0;
    int Added = 0;      // stored, or that would be stored in a dry run
    int Duplicates = 0; // already stored (or twice in the file), skipped
    int Rejected = 0;   // invalid rows
    QList<TImportProblem> Problems;
    bool Stored = false; // whether anything was written
    int Interrupted = 0; // the signal that stopped the storing between two draws, or 0
};

class TDrawImporter
{
public:
    using TProgress = std::function<void(int ADone, int ATotal)>;

    // Imports the rows of AFile into ALottery on the open connection AConnectionName. With
    // invalid rows nothing is stored unless ASkipInvalid; ADryRun stores nothing at all. All
    // rows go in one transaction. Throws EDrawscopeError when the file cannot be read. A request
    // to end the process (TShutdownSignals) stops it between two draws: the draws stored until
    // then are committed and counted in Added, and Interrupted names the signal.
    static TImportResult Import(const QString& AConnectionName, const TLottery& ALottery,
                                const QString& AFile, const QString& ADateFormat, bool ASkipInvalid,
                                bool ADryRun, const TProgress& AProgress = {});

    // The lottery named by its id, its name or its name with the country code, in any case.
    static std::optional<TLottery> FindLottery(const QString& AConnectionName,
                                               const QString& ANameOrId);
};
