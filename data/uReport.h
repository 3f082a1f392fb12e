#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The figures of one lottery over one period as a table for scripts: the rows the views show,
// in the order they show them, under lower-case column names. Cells are int, double, QString,
// QDate or null (an empty QVariant).
struct TReportTable
{
    QStringList Columns;
    QList<QVariantList> Rows;
};

enum class TReportFormat
{
    Csv,
    Tsv,
    Json,
};

class TReport
{
public:
    // The names of what a report can show, as the command line takes them.
    static QStringList Subjects();
    // True for the subjects that need a number ("timeline").
    static bool NeedsNumber(const QString& ASubject);
    static std::optional<TReportFormat> ParseFormat(const QString& AName);

    // Runs the statistic on an open connection; throws EDrawscopeError when the database fails
    // or the subject is unknown.
    static TReportTable Build(const QString& AConnectionName, int ALotteryId, QDate AFrom,
                              QDate ATo, const QString& ASubject, int ANumber = 0);

    // A fingerprint of the draws of the period, so that two reports can be shown to rest on the
    // same data: SHA-256, in lower-case hex, over one line per draw, oldest first (by date, then
    // by the order of entry): "YYYY-MM-DD;MAIN;EXTRA\n" with the numbers as stored ("3,12,41").
    static QString Fingerprint(const QString& AConnectionName, int ALotteryId, QDate AFrom,
                               QDate ATo);

    // CSV as RFC 4180 quotes it; TSV with tabs and line breaks inside a cell made blanks; JSON
    // as an array of objects keyed by the column names. Dates as YYYY-MM-DD, decimals with a
    // dot and 12 significant digits; every line ends with "\n".
    static QByteArray Format(const TReportTable& ATable, TReportFormat AFormat);
};
