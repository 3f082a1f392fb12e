// drawscope-import: adds draws from a CSV file to a Drawscope database.
#include "dmMain.h"
#include "uCommandLine.h"
#include "uDatabase.h"
#include "uImport.h"
#include "uQuery.h"
#include "uShutdownSignals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

using CommandLine::Print;

namespace {

// A bar on the terminal, redrawn as the rows go in; nothing when the output is a file.
class TProgressBar
{
public:
    // Whether a bar is drawn is decided once, from standard error's descriptor: when it goes to a
    // file or a pipe, Show prints nothing, so the carriage-return redraws never pile up in a log.
    TProgressBar() : FTerminal(::isatty(fileno(stderr)) != 0) {}

    // Redraws the line only when the number of filled cells changes, or at the last row. For
    // example, with ATotal 1000, ADone 25 gives 25 × 40 / 1000 = 1 cell, and ADone 26 gives 1 cell
    // again, so that call prints nothing.
    void Show(int ADone, int ATotal)
    {
        // Below 200 rows there is no bar at all, even on a terminal.
        if (!FTerminal || ATotal < 200)
            return;
        const int width = 40;
        // The product is taken in 64 bits because ADone × 40 passes the int range once ADone is
        // above about 53 million.
        const int filled = int(qint64(ADone) * width / ATotal);
        // The last call is always drawn, even with an unchanged cell count, so the line ends full
        // and gets its newline.
        if (filled == FLast && ADone != ATotal)
            return;
        FLast = filled;
        // The leading carriage return moves back to the start of the line, so each drawing
        // overwrites the one before.
        Print(stderr,
              QStringLiteral("\r[%1%2] %3/%4")
                  .arg(QString(filled, QLatin1Char('#')), QString(width - filled, QLatin1Char(' ')))
                  .arg(ADone)
                  .arg(ATotal));
        // After the full bar, the newline makes the problems and the summary that follow start on
        // a line of their own.
        if (ADone == ATotal)
            Print(stderr, QStringLiteral("\n"));
    }

private:
    bool FTerminal;
    // Starts at -1 so that the first call draws even when no cell is filled yet (filled is 0 or
    // more).
    int FLast = -1;
};

} // namespace

// The steps run in order: check the command line (failures exit 2), check the file (3), open the
// database and find the lottery (3), import with the bar, print each problem and the summary, and
// then choose the exit status from the result.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("drawscope-import"));
    // Before the database engine loads, so that Ctrl+C and kill stop the import between two
    // draws rather than shut the engine down under it.
    TShutdownSignals::Install();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Adds the draws of a CSV file to the Drawscope database.\n\n"
        "Each row holds a date, then the numbers: one per column (the main numbers first, then\n"
        "the extra numbers, which may be left empty), or together in one column separated by\n"
        "blanks, hyphens, commas or vertical bars; --columns names other layouts. The separator\n"
        "of the columns is a comma, a semicolon or a tab; a header row is allowed. Dates are\n"
        "yyyy-mm-dd, dd.mm.yyyy, mm/dd/yyyy or written out in English (Friday 31st December\n"
        "2004); dd/mm/yyyy must be given with --date-format.\n"
        "Each draw is checked against the rules that the lottery had on its date.\n"
        "A draw that is stored already (same lottery, date and numbers) is skipped; a row\n"
        "whose date holds other numbers (stored, or in an earlier row) is a conflict and\n"
        "is never stored beside them. The rows may come in any order.\n"
        "By default nothing is stored when any row is invalid or in conflict.\n"
        "The whole file is checked first; then the draws are stored by date, in batches of\n"
        "10,000. When storing fails (a full disk), the batches before are kept and the error\n"
        "names the dates that were not stored; running the import again adds them.\n\n"
        "Exit status: 0 when the file was imported as asked, 1 when rows were invalid,\n"
        "2 when the command line was wrong (an unknown option, an option given twice or\n"
        "without its value, no lottery or no file), 3 when the file, the lottery or the\n"
        "database could not be used."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption lottery(QStringLiteral("lottery"),
                                     QStringLiteral("The lottery, by id or by name."),
                                     QStringLiteral("NAME_OR_ID"));
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("The database file (default: DRAWSCOPE.FDB in the folder that\n"
                       "DRAWSCOPE_DATA_DIR names, else in data/ beside this program)."),
        QStringLiteral("PATH"));
    const QCommandLineOption dateFormat(
        QStringLiteral("date-format"),
        QStringLiteral("The form of the dates: %1 (default: detected).")
            .arg(TCsvDrawReader::DateFormats().join(QStringLiteral(", "))),
        QStringLiteral("FORMAT"));
    const QCommandLineOption columns(
        QStringLiteral("columns"),
        QStringLiteral("What each column holds, in order, separated by commas: date, main (one\n"
                       "or more main numbers), extra (one or more extra numbers) or - (not a\n"
                       "drawn number, ignored); e.g. date,main,extra,- for \"Draw Date,Winning\n"
                       "Numbers,Mega Ball,Multiplier\". Default: the date, then the numbers."),
        QStringLiteral("LIST"));
    const QCommandLineOption skipInvalid(
        QStringLiteral("skip-invalid"),
        QStringLiteral("Store the valid rows even when others are invalid."));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("Store nothing; report what would happen."));
    parser.addOptions({lottery, database, dateFormat, columns, skipInvalid, dryRun});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The CSV file to import."));
    // Mistakes on the command line have an exit status of their own, so a script can tell
    // them from a file with bad rows.
    const int usageError = 2;
    const int cannotImport = 3;
    const QString usage =
        QStringLiteral("Usage: drawscope-import --lottery NAME_OR_ID FILE (see --help)\n");
    // A false result ends with the usage status. Only the options that take a value are passed;
    // skip-invalid and dry-run are flags.
    if (!CommandLine::Parse(parser, help, {lottery, database, dateFormat, columns}, usage))
        return usageError;
    const QStringList files = parser.positionalArguments();
    // Exactly one FILE is required. No file, or two files, gives the usage text and exit status 2,
    // the same as a missing --lottery.
    if (!parser.isSet(lottery) || files.size() != 1) {
        Print(stderr, usage);
        return usageError;
    }
    // The given value is lowercased before it is looked up in DateFormats(), so the lookup ignores
    // the case of what was typed.
    if (parser.isSet(dateFormat) &&
        !TCsvDrawReader::DateFormats().contains(parser.value(dateFormat).toLower())) {
        Print(stderr, QStringLiteral("Unknown date format \"%1\"; use one of: %2\n")
                          .arg(parser.value(dateFormat),
                               TCsvDrawReader::DateFormats().join(QStringLiteral(", "))));
        return usageError;
    }
    TImportOptions options;
    options.DateFormat = parser.value(dateFormat);
    options.SkipInvalid = parser.isSet(skipInvalid);
    options.DryRun = parser.isSet(dryRun);
    // The column list is checked before the file, so a wrong --columns is a usage error with
    // status 2 even when the file does not exist either.
    if (parser.isSet(columns)) {
        QString error;
        const std::optional<QList<TImportColumn>> list =
            TCsvDrawReader::ParseColumns(parser.value(columns), error);
        if (!list) {
            Print(stderr, error + QStringLiteral("\n"));
            return usageError;
        }
        options.Columns = *list;
    }
    const QString file = files.first();
    const QFileInfo fileInfo(file);
    // A missing file and a folder are told apart, and both give status 3, not 2: the command line
    // was well formed.
    if (!fileInfo.exists()) {
        Print(stderr, QStringLiteral("There is no file %1.\n").arg(file));
        return cannotImport;
    }
    if (fileInfo.isDir()) {
        Print(stderr, QStringLiteral("%1 is a folder, not a file.\n").arg(file));
        return cannotImport;
    }

    // Without --database, the path is DRAWSCOPE.FDB in TDM::DefaultDataFolder(), the same file
    // that the window program opens.
    const QString path =
        parser.isSet(database)
            ? parser.value(database)
            : QDir(TDM::DefaultDataFolder()).filePath(QStringLiteral("DRAWSCOPE.FDB"));
    const QString connection = QStringLiteral("import");
    int rc = 0;
    try {
        TDatabase::PrepareEnvironment();
        // The password comes from drawscope.conf in the folder of the database file itself, not in
        // the folder of this program.
        TDatabase::Open(connection, path,
                        TDatabase::ReadPassword(
                            QFileInfo(path).dir().filePath(QStringLiteral("drawscope.conf"))));
        const std::optional<TLottery> found =
            TDrawImporter::FindLottery(connection, parser.value(lottery));
        // This return skips the Close at the end of main, so the connection is closed here first.
        if (!found) {
            Print(stderr,
                  QStringLiteral("There is no lottery \"%1\".\n").arg(parser.value(lottery)));
            TDatabase::Close(connection);
            return cannotImport;
        }
        TProgressBar bar;
        const TImportResult result =
            TDrawImporter::Import(connection, *found, file, options,
                                  [&](int ADone, int ATotal) { bar.Show(ADone, ATotal); });

        // Each problem goes to standard error as FILE:LINE: REASON, before the summary line on
        // standard output.
        for (const TImportProblem& problem : result.Problems)
            Print(stderr,
                  QStringLiteral("%1:%2: %3\n").arg(file).arg(problem.Line).arg(problem.Reason));
        // Any rejected row without --skip-invalid means nothing was stored. For example, Rejected
        // 3 without the flag gives "would be added" in the summary and exit status 1.
        const bool refused = result.Rejected > 0 && !parser.isSet(skipInvalid);
        const QString added = parser.isSet(dryRun) || refused ? QStringLiteral("would be added")
                                                              : QStringLiteral("added");
        Print(stdout,
              QStringLiteral(
                  "%1 (%2): %3 rows read, %4 %5, %6 skipped as already stored, %7 rejected.\n")
                  .arg(found->ToString(), file)
                  .arg(result.Read)
                  .arg(result.Added)
                  .arg(added)
                  .arg(result.Duplicates)
                  .arg(result.Rejected));
        // Only one outcome is reported, checked in this order: a storing error (3), then an
        // interruption (the signal's status), then a refusal (1), then a dry run (0).
        if (!result.StoreError.isEmpty()) {
            // The batches before the failure are committed; a second run skips them.
            Print(stderr, QStringLiteral("Error: %1\n").arg(result.StoreError));
            Print(stderr,
                  QStringLiteral("%1 draws stored; %2 draws dated %3 to %4 were not stored: "
                                 "run the import again to add them.\n")
                      .arg(result.Added)
                      .arg(result.NotStored)
                      .arg(result.NotStoredFrom.toString(Qt::ISODate),
                           result.NotStoredTo.toString(Qt::ISODate)));
            rc = cannotImport;
        } else if (result.Interrupted) {
            // sigabbrev_np gives the signal's abbreviation without its "SIG" prefix, for example
            // "INT" for SIGINT, and the text adds the prefix back.
            Print(stderr, QStringLiteral("Interrupted (SIG%1): %2 draws stored; run the import "
                                         "again to add the rest.\n")
                              .arg(QString::fromLatin1(sigabbrev_np(result.Interrupted)))
                              .arg(result.Added));
            // Added counts the draws already committed before the signal stopped the import.
            rc = TShutdownSignals::ExitStatus(result.Interrupted);
        } else if (refused) {
            Print(stdout, QStringLiteral("Nothing was stored because of the rejected rows; "
                                         "--skip-invalid stores the valid ones.\n"));
            rc = 1;
        } else if (parser.isSet(dryRun)) {
            Print(stdout, QStringLiteral("Dry run: nothing was stored.\n"));
        }
    } catch (const EDrawscopeError& e) {
        // Any failure in opening the database, finding the lottery or importing ends up here and
        // gives status 3.
        Print(stderr, QStringLiteral("Error: %1\n").arg(e.Message()));
        rc = cannotImport;
    }
    // Reached after a normal run and after a caught error alike, so the connection is closed on
    // both paths.
    TDatabase::Close(connection);
    return rc;
}
