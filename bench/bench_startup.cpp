// Start to a visible window: the program against a bare Qt window that opens the same
// database (bench_bare_window), each started as a process until its window has been painted
// once. Prints the median, the fastest and the slowest of each and their ratio.
//   bench_startup [--runs 11] [--data folder]
#include "BenchPrinting.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Bench;

namespace {

// Ends the whole process with exit code 1 after printing the message to stderr, so none of the
// callers below need to handle a failure.
[[noreturn]] void Fail(const QString& AMessage)
{
    std::fprintf(stderr, "bench_startup: %s\n", qPrintable(AMessage));
    std::exit(1);
}

// Milliseconds from the start of the process to its "shown" line; the process then ends by
// itself as a closed window ends it.
double TimeStart(const QString& AProgram, const QStringList& AArguments,
                 const QProcessEnvironment& AEnvironment)
{
    // The timer starts before the process is launched, so each figure includes the cost of
    // starting the process, not just the program's own set-up.
    QProcess process;
    process.setProcessEnvironment(AEnvironment);
    // Stdout is kept apart from stderr so that only stdout is searched for the marker, while
    // stderr is kept for the failure messages.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(AProgram, AArguments);
    if (!process.waitForStarted(10000))
        Fail(AProgram + QStringLiteral(" does not start: ") + process.errorString());
    QByteArray out;
    double ms = -1;
    // Output is added to what came before, because the "shown\n" marker can arrive split over two
    // reads. The time is taken on the first read that completes the marker.
    while (ms < 0) {
        // If thirty seconds pass with no new output, the run fails. A program that never prints
        // the marker therefore stops the bench instead of hanging it.
        if (!process.waitForReadyRead(30000))
            Fail(AProgram + QStringLiteral(" showed no window: ") +
                 QString::fromLocal8Bit(process.readAllStandardError()));
        out += process.readAllStandardOutput();
        if (out.contains("shown\n"))
            ms = timer.nsecsElapsed() / 1e6;
    }
    // The time is returned only if the process then ends normally with exit code 0. A crash or a
    // non-zero exit fails the whole bench.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        Fail(AProgram + QStringLiteral(" did not end cleanly: ") +
             QString::fromLocal8Bit(process.readAllStandardError()));
    return ms;
}

struct TSpread
{
    double Median;
    double Fastest;
    double Slowest;
};

// Sorts its own copy of the times. For an even count the median is the upper of the two middle
// values; for 4 times it is the third smallest (index 2). Each vector passed here holds `runs`
// values, and `runs` is at least 1.
TSpread Spread(std::vector<double> AMs)
{
    std::sort(AMs.begin(), AMs.end());
    return {AMs[AMs.size() / 2], AMs.front(), AMs.back()};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the start of Drawscope to its first painted window against a bare Qt window that\n"
        "opens the same database (aim: within 1.2x). Each runs on a copy of the data folder;\n"
        "without DISPLAY both use Qt's offscreen platform."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Timed starts of each (default 11)."),
                                        QStringLiteral("n"), QStringLiteral("11"));
    const QCommandLineOption dataOption(
        QStringLiteral("data"),
        QStringLiteral("The data folder to copy (default: the one beside the program)."),
        QStringLiteral("folder"), QStringLiteral(DRAWSCOPE_DATA_FOLDER));
    const QCommandLineOption otherOption(
        QStringLiteral("other"),
        QStringLiteral("Also time another build of drawscope, started in turn with this one."),
        QStringLiteral("path"));
    parser.addOptions({runsOption, dataOption, otherOption});
    parser.process(app);
    bool ok = false;
    // A value that is not a number, such as "abc", leaves `ok` false. That case and zero are both
    // refused.
    const int runs = parser.value(runsOption).toInt(&ok);
    if (!ok || runs < 1)
        Fail(QStringLiteral("--runs takes a positive count"));

    QTemporaryDir work;
    if (!work.isValid())
        Fail(QStringLiteral("no temporary folder"));
    const QDir source(parser.value(dataOption));
    const QDir data(work.filePath(QStringLiteral("data")));
    QDir().mkpath(data.path());
    // Only files present in the source folder are copied, so a data folder with no configuration
    // file is still accepted. Every run works on this copy, never on the source.
    for (const char* name : {"DRAWSCOPE.FDB", "drawscope.conf"}) {
        const QString from = source.filePath(QLatin1String(name));
        if (QFile::exists(from) && !QFile::copy(from, data.filePath(QLatin1String(name))))
            Fail(QStringLiteral("cannot copy ") + from);
    }
    QFile::setPermissions(data.filePath(QStringLiteral("DRAWSCOPE.FDB")),
                          QFile::ReadOwner | QFile::WriteOwner);

    // Both programs are started with this variable set, and TimeStart waits for their "shown"
    // line.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DRAWSCOPE_REPORT_SHOWN"), QStringLiteral("1"));
    environment.insert(QStringLiteral("DRAWSCOPE_DATA_DIR"), data.path());
    // The program's settings stay out of the user's.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
    const bool display = environment.contains(QStringLiteral("DISPLAY"));
    // Without an X display, the offscreen platform is forced for every program started below.
    if (!display)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const QString program = QStringLiteral(DRAWSCOPE_PROGRAM);
    const QString bare = QStringLiteral(DRAWSCOPE_BARE_WINDOW);
    const QString other = parser.value(otherOption);
    std::fprintf(stderr, "  warming up\n");
    // One start of each program is made and not recorded, so the first timed start does not alone
    // pay for cold caches.
    TimeStart(bare, {data.path()}, environment);
    TimeStart(program, {}, environment);
    if (!other.isEmpty())
        TimeStart(other, {}, environment);
    std::vector<double> bareMs;
    std::vector<double> programMs;
    std::vector<double> otherMs;
    // The programs take turns within each run, so drift in the machine's load over the runs falls
    // on all of them alike.
    for (int run = 0; run < runs; ++run) {
        std::fprintf(stderr, "  run %d of %d\n", run + 1, runs);
        bareMs.push_back(TimeStart(bare, {data.path()}, environment));
        programMs.push_back(TimeStart(program, {}, environment));
        if (!other.isEmpty())
            otherMs.push_back(TimeStart(other, {}, environment));
    }

    // The size of the copied database as it stands after all the runs.
    const qint64 size = QFileInfo(data.filePath(QStringLiteral("DRAWSCOPE.FDB"))).size();
    std::printf("\nStart to a visible window (%s platform, database %s bytes), %d starts of "
                "each after one warm-up:\n",
                display ? "the display's" : "offscreen", qPrintable(Grouped(size)), runs);
    TTextTable table({QStringLiteral("what"), QStringLiteral("median ms"),
                      QStringLiteral("fastest ms"), QStringLiteral("slowest ms"),
                      QStringLiteral("x bare"), QStringLiteral("aim"), QStringLiteral("verdict")});
    const TSpread b = Spread(bareMs);
    const TSpread p = Spread(programMs);
    table.Add({QStringLiteral("bare window, same database"), Ms(b.Median), Ms(b.Fastest),
               Ms(b.Slowest), QStringLiteral("1.00"), QStringLiteral("-"), QStringLiteral("-")});
    // This compares medians, not means. For example, a program median of 600 ms against a bare
    // median of 500 ms gives 1.20 and is "met"; 601 ms gives 1.202 and is "MISSED".
    const double ratio = p.Median / b.Median;
    table.Add({QStringLiteral("drawscope"), Ms(p.Median), Ms(p.Fastest), Ms(p.Slowest),
               Ratio(ratio), QStringLiteral("1.2x"),
               ratio <= 1.2 ? QStringLiteral("met") : QStringLiteral("MISSED")});
    if (!other.isEmpty()) {
        const TSpread o = Spread(otherMs);
        // The other build gets a ratio to the same bare window but no aim or verdict.
        table.Add({other, Ms(o.Median), Ms(o.Fastest), Ms(o.Slowest), Ratio(o.Median / b.Median),
                   QStringLiteral("-"), QStringLiteral("-")});
    }
    table.Print();
    return 0;
}
