// drawscope-report: the figures of the views for scripts, on standard output.
#include "dmMain.h"
#include "uCommandLine.h"
#include "uDatabase.h"
#include "uImport.h"
#include "uReport.h"
#include "uShutdownSignals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

using CommandLine::Print;

namespace {

// Only the one form the help names: YYYY-MM-DD.
QDate ParseDate(const QString& AText)
{
    // The pattern lets through only exactly four, two and two digits joined by hyphens. Digits
    // that form no real day, such as 2023-02-30, still pass the pattern but give an invalid QDate,
    // which the caller rejects.
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return form.match(AText).hasMatch() ? QDate::fromString(AText, Qt::ISODate) : QDate();
}

} // namespace

// Every check of the command line and of the period comes before the database is touched. Each
// failure prints its reason on standard error and returns 2. Only a signal received while the
// report is being built gives another nonzero status.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("drawscope-report"));
    // Before the database engine loads: Ctrl+C ends the report, not the engine under it.
    TShutdownSignals::Install();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints the figures that Drawscope shows for one lottery and one period, as a table\n"
        "with a header row of lower-case column names, in the order the views show the rows.\n"
        "Dates are YYYY-MM-DD, decimals have a dot.\n\n"
        "WHAT is one of:\n"
        "  draws          draw_date,main_numbers,extra_numbers (newest first)\n"
        "  singles        number,frequency,expected,deviation,z (main numbers)\n"
        "  extra          the same for the extra numbers\n"
        "  pairs          number1,number2,frequency,expected,deviation,z\n"
        "  triplets       number1,number2,number3,frequency,expected,deviation,z\n"
        "  gaps           number,gap,last_draw_date,p_chance (main numbers)\n"
        "  extra-gaps     the same for the extra numbers\n"
        "  rhythm         number,cnt,avg_interval,uniformity,expected_interval (numbers that\n"
        "                 came more than once)\n"
        "  extra-rhythm   the same for the extra numbers\n"
        "  timeline N     draw_date,draw_id,hit: every draw of the period, hit 1 when main\n"
        "                 number N came\n"
        "  chance         era_from,draws,chi2,df,p: the test of whether the main numbers came\n"
        "                 as evenly as chance makes them, one row per rule set of the period\n"
        "  extra-chance   the same for the extra numbers\n"
        "expected is what chance alone gives, deviation the count less it, z the deviation in\n"
        "standard deviations (empty where chance gives no spread); p_chance how likely a run\n"
        "of misses this long is for one number by chance; the README's Statistics section\n"
        "defines each.\n\n"
        "Exit status: 0 when the report was printed; 2 when it could not be: a wrong command\n"
        "line, an unknown lottery, a date that is not YYYY-MM-DD or a period that starts after\n"
        "it ends, or a database that cannot be opened (missing, damaged or in use by a running\n"
        "Drawscope); the reason goes to standard error."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption lottery(QStringLiteral("lottery"),
                                     QStringLiteral("The lottery, by id or by name."),
                                     QStringLiteral("NAME|ID"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("The first day of the period."),
                                  QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("The last day of the period."),
                                QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("The database file (default: DRAWSCOPE.FDB in the folder that\n"
                       "DRAWSCOPE_DATA_DIR names, else in data/ beside the program)."),
        QStringLiteral("PATH"));
    // The default "csv" means that parser.value(format) is never empty, so ParseFormat always gets
    // a value to check.
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("csv (the default), tsv or json."),
                                    QStringLiteral("FORMAT"), QStringLiteral("csv"));
    const QCommandLineOption fingerprint(
        QStringLiteral("fingerprint"),
        QStringLiteral("Print instead the fingerprint of the period's draws that Drawscope's\n"
                       "printed reports carry: SHA-256 in hex over one line per draw, oldest\n"
                       "first, \"YYYY-MM-DD;MAIN;EXTRA\" with the numbers as stored. WHAT is\n"
                       "then not needed."));
    parser.addOptions({lottery, from, to, database, format, fingerprint});
    parser.addPositionalArgument(QStringLiteral("WHAT"), QStringLiteral("What to print."));
    parser.addPositionalArgument(QStringLiteral("NUMBER"),
                                 QStringLiteral("The number, for timeline."),
                                 QStringLiteral("[NUMBER]"));

    const int failed = 2;
    const QString usage = QStringLiteral(
        "Usage: drawscope-report --lottery NAME|ID --from YYYY-MM-DD --to YYYY-MM-DD "
        "[--database PATH] [--format csv|tsv|json] WHAT [NUMBER] (see --help)\n");
    // Only the options that take a value are passed; --fingerprint is a flag.
    if (!CommandLine::Parse(parser, help, {lottery, from, to, database, format}, usage))
        return failed;
    // The required options are checked in the order lottery, from, to, and the first one missing
    // is named by its long name, for example "--from is missing."
    for (const QCommandLineOption& option : {lottery, from, to}) {
        if (!parser.isSet(option)) {
            Print(stderr,
                  QStringLiteral("--%1 is missing.\n").arg(option.names().constFirst()) + usage);
            return failed;
        }
    }
    const QStringList positional = parser.positionalArguments();
    const QString what = positional.value(0);
    // With --fingerprint, any positional argument is rejected, a NUMBER as much as a WHAT.
    if (parser.isSet(fingerprint) && !positional.isEmpty()) {
        Print(stderr, QStringLiteral("--fingerprint takes no WHAT.\n") + usage);
        return failed;
    }
    if (parser.isSet(fingerprint)) {
        // Nothing more to check.
    } else if (positional.isEmpty() || !TReport::Subjects().contains(what)) {
        Print(stderr, (positional.isEmpty()
                           ? QStringLiteral("WHAT is missing.\n")
                           : QStringLiteral("Unknown WHAT \"%1\"; use one of: %2.\n")
                                 .arg(what, TReport::Subjects().join(QStringLiteral(", ")))) +
                          usage);
        return failed;
    }
    int number = 0;
    // A subject that takes a number needs exactly two positionals, and the second one must parse
    // as an integer: "timeline x" fails because toInt sets ok to false. The value itself is not
    // limited here.
    if (TReport::NeedsNumber(what)) {
        bool ok = false;
        number = positional.value(1).toInt(&ok);
        if (positional.size() != 2 || !ok) {
            Print(stderr, QStringLiteral("%1 needs one NUMBER.\n").arg(what) + usage);
            return failed;
        }
    } else if (positional.size() > 1) {
        Print(stderr, QStringLiteral("%1 takes no NUMBER.\n").arg(what) + usage);
        return failed;
    }
    const std::optional<TReportFormat> outputFormat = TReport::ParseFormat(parser.value(format));
    if (!outputFormat) {
        Print(stderr, QStringLiteral("Unknown format \"%1\"; use csv, tsv or json.\n")
                          .arg(parser.value(format)));
        return failed;
    }
    // Both dates are parsed first; --from is reported before --to when both are wrong.
    const QDate periodFrom = ParseDate(parser.value(from));
    const QDate periodTo = ParseDate(parser.value(to));
    for (const auto& [date, option] : {std::pair{periodFrom, from}, std::pair{periodTo, to}}) {
        if (!date.isValid()) {
            Print(stderr, QStringLiteral("--%1 \"%2\" is not a date of the form YYYY-MM-DD.\n")
                              .arg(option.names().constFirst(), parser.value(option)));
            return failed;
        }
    }
    // Equal dates pass this check, which gives a period of one day.
    if (periodFrom > periodTo) {
        Print(stderr, QStringLiteral("The period starts (%1) after it ends (%2).\n")
                          .arg(periodFrom.toString(Qt::ISODate), periodTo.toString(Qt::ISODate)));
        return failed;
    }

    const QString path =
        parser.isSet(database)
            ? parser.value(database)
            : QDir(TDM::DefaultDataFolder()).filePath(QStringLiteral("DRAWSCOPE.FDB"));
    // A missing path, or a folder, fails here with a message naming the path, before the database
    // engine is prepared.
    if (!QFileInfo(path).isFile()) {
        Print(stderr, QStringLiteral("There is no database file %1.\n").arg(path));
        return failed;
    }
    const QString connection = QStringLiteral("report");
    int rc = 0;
    try {
        TDatabase::PrepareEnvironment();
        // The inner catch adds the path and a hint that a running Drawscope may hold the file,
        // then rethrows to the outer catch, which gives status 2.
        try {
            TDatabase::Open(connection, path,
                            TDatabase::ReadPassword(
                                QFileInfo(path).dir().filePath(QStringLiteral("drawscope.conf"))));
        } catch (const EDrawscopeError& e) {
            throw EDrawscopeError(
                QStringLiteral("The database %1 cannot be opened (is Drawscope running with "
                               "it?): %2")
                    .arg(path, e.Message()));
        }
        const std::optional<TLottery> found =
            TDrawImporter::FindLottery(connection, parser.value(lottery));
        if (!found) {
            Print(stderr,
                  QStringLiteral("There is no lottery \"%1\".\n").arg(parser.value(lottery)));
            rc = failed;
        } else if (parser.isSet(fingerprint)) {
            // The fingerprint is printed on a line of its own, and no table is built.
            Print(stdout, TReport::Fingerprint(connection, found->ID(), periodFrom, periodTo) +
                              QLatin1Char('\n'));
        } else {
            const TReportTable table =
                TReport::Build(connection, found->ID(), periodFrom, periodTo, what, number);
            // When a signal came during Build, nothing is printed on standard output and the exit
            // status comes from that signal.
            if (const int signal = TShutdownSignals::Received())
                rc = TShutdownSignals::ExitStatus(signal);
            else
                Print(stdout, TReport::Format(table, *outputFormat));
        }
    } catch (const EDrawscopeError& e) {
        Print(stderr, QStringLiteral("Error: %1\n").arg(e.Message()));
        rc = failed;
    }
    // Reached on every path after the try, including an unknown lottery and a caught error.
    TDatabase::Close(connection);
    return rc;
}
