// Times the statistics procedures on generated histories, each beside one plain read of the same
// draws and beside the same result computed in memory by the tests' reference, and times add_draw
// and update_draw. Prints plain-text tables; nothing here asserts a time. The command line is
// read here; BenchGenerator makes the histories, BenchRunner times them, BenchPrinting prints.
#include "BenchGenerator.h"
#include "BenchRunner.h"
#include "uDatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Bench;

namespace {

// Splits AText on commas, dropping empty pieces and trimming each, so "1000, ,20000" gives 1000
// and 20000. A piece that is not a whole number, or is negative, clears AOk, but parsing goes on,
// so "1000,x" gives [1000] with AOk false. A zero is accepted but not kept, which is how "0" asks
// for no 6/49+1 history.
QList<int> ParseSizes(const QString& AText, bool& AOk)
{
    QList<int> sizes;
    // AOk starts true on every call, so the caller's flag says only whether this text held a bad
    // piece.
    AOk = true;
    for (const QString& piece : AText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = piece.trimmed().toInt(&ok);
        if (!ok || n < 0)
            AOk = false;
        else if (n > 0)
            sizes.append(n);
    }
    return sizes;
}

// Closes the connection named kConnection when Run leaves the history block, whether the block
// ends normally or by an exception from RunHistory. Copying is deleted so that the close happens
// once.
struct TConnectionGuard
{
    TConnectionGuard() = default;
    TConnectionGuard(const TConnectionGuard&) = delete;
    TConnectionGuard& operator=(const TConnectionGuard&) = delete;
    ~TConnectionGuard() { TDatabase::Close(kConnection); }
};

} // namespace

int Run(QCoreApplication& AApp)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Builds a database from db/*.sql, generates draw histories through add_draw and times\n"
        "the statistics procedures (median of runs) beside a plain read of the same draws and\n"
        "beside the same result computed in memory, then times add_draw and update_draw.\n"
        "Aims, at 20,000 draws of 6/49+1: single, extra, gaps, rhythm and timeline within 3x\n"
        "of the plain read; pairs and triplets within 10x; a newest draw added within 20 ms;\n"
        "a correction anywhere within 1 s. The key figures of each history: triplets over the\n"
        "whole history within 2x of the whole read, the timeline within 1x, pairs, triplets and\n"
        "timeline over the last year within 1x, a middle draw moved by 200 days within 30x, the\n"
        "newest draw added with its commit within 1.5x of a one-row change and its commit."));
    parser.addHelpOption();
    const QCommandLineOption sizesOption(
        QStringLiteral("sizes"),
        QStringLiteral("Draw counts of the 6/49+1 histories, comma separated; 0 for none "
                       "(default 1000,20000)."),
        QStringLiteral("counts"), QStringLiteral("1000,20000"));
    const QCommandLineOption kenoOption(
        QStringLiteral("keno"),
        QStringLiteral("Draw count of the 20-of-80 history, e.g. 10000; 0 skips it (default 0)."),
        QStringLiteral("count"), QStringLiteral("0"));
    const QCommandLineOption repeatOption(
        QStringLiteral("repeat"),
        QStringLiteral("Timed runs per measurement, after one warm-up (default 5; calls slower "
                       "than 1 s run at most 3 times)."),
        QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption numberOption(QStringLiteral("number"),
                                          QStringLiteral("The number of the timeline (default 7)."),
                                          QStringLiteral("n"), QStringLiteral("7"));
    const QCommandLineOption dirOption(
        QStringLiteral("dir"),
        QStringLiteral("Keep the database files in this folder and reuse the histories found "
                       "there (default: a temporary folder, removed at the end)."),
        QStringLiteral("folder"));
    parser.addOptions({sizesOption, kenoOption, repeatOption, numberOption, dirOption});
    parser.process(AApp);

    TOptions options;
    // One flag serves all four checks; ParseSizes and each toInt set it afresh before it is read.
    bool ok = true;
    options.LottoSizes = ParseSizes(parser.value(sizesOption), ok);
    if (!ok)
        Fail(QStringLiteral("--sizes takes draw counts separated by commas"));
    options.KenoSize = parser.value(kenoOption).toInt(&ok);
    if (!ok || options.KenoSize < 0)
        Fail(QStringLiteral("--keno takes a draw count"));
    options.Repeats = parser.value(repeatOption).toInt(&ok);
    if (!ok || options.Repeats < 1)
        Fail(QStringLiteral("--repeat takes a positive count"));
    // Any whole number passes, zero and negatives included; only text that is not a number is
    // refused.
    options.Number = parser.value(numberOption).toInt(&ok);
    if (!ok)
        Fail(QStringLiteral("--number takes a whole number"));

    // Owning the temporary folder here keeps it until Run returns, also when an exception leaves
    // Run, and QTemporaryDir removes it with its contents when destroyed. With --dir the folder is
    // kept and is only created if missing, since mkpath also succeeds when the folder already
    // exists.
    std::unique_ptr<QTemporaryDir> temporary;
    QString folder = parser.value(dirOption);
    if (folder.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>();
        if (!temporary->isValid())
            Fail(QStringLiteral("cannot make a temporary folder"));
        folder = temporary->path();
    } else if (!QDir().mkpath(folder)) {
        Fail(QStringLiteral("cannot make the folder ") + folder);
    }

    // The environment is prepared before the template database is built, and the one template path
    // is handed to every history of the run.
    TDatabase::PrepareEnvironment();
    const QString templatePath = QDir(folder).filePath(QStringLiteral("template.fdb"));
    BuildTemplate(templatePath);

    std::vector<TMiss> misses;
    QElapsedTimer total;
    total.start();
    {
        TConnectionGuard guard;
        // Histories run in the order given on the command line, then the 20-of-80 one when its
        // count is above zero. misses goes to each by reference and is read only after all of
        // them.
        for (int size : options.LottoSizes)
            RunHistory(folder, templatePath, kLotto, size, options, misses);
        if (options.KenoSize > 0)
            RunHistory(folder, templatePath, kKeno, options.KenoSize, options, misses);
    }

    std::printf("\nAims (at 20,000 draws of 6/49+1, shown for every history): single, extra, "
                "gaps, rhythm, timeline <= 3x plain read; pairs, triplets <= 10x;\n"
                "newest draw added <= 20 ms; a correction anywhere <= 1000 ms;\n"
                "and the key figures' aims shown in each of their tables.\n");
    if (misses.empty())
        std::printf("Every aim met.\n");
    else
        std::printf("Missed:\n");
    for (const TMiss& m : misses)
        std::printf("  %s: %s: %s\n", qPrintable(m.History), qPrintable(m.What),
                    qPrintable(m.Figure));
    // elapsed gives milliseconds, so 83,400 ms prints as "Total time 83 s".
    std::printf("Total time %.0f s\n", total.elapsed() / 1000.0);
    return 0;
}

int main(int argc, char* argv[])
{
    // The application object must exist before Run hands it to the command-line parser.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_statistics"));
    try {
        return Run(app);
    } catch (const EDrawscopeError& e) {
        std::fprintf(stderr, "bench_statistics: %s\n", qPrintable(e.Message()));
        return 1;
    }
}
