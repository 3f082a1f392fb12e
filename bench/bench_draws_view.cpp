// Times the draws view on long histories: opening it over the whole history, showing its last
// page and a page in the middle, and the memory the open view holds, against the same on a short
// history; beside them, its count and last page read from the draws' positions and read row by
// row (COUNT(*) and a deep ROWS page), as every history was read before and as a lottery with a
// row written by hand still is. Prints a table; nothing here asserts a figure.
//   bench_draws_view [--sizes 1000,780000] [--repeat 5]
#include "BenchGenerator.h"
#include "BenchPrinting.h"
#include "dmMain.h"
#include "frDraws.h"
#include "uDatabase.h"
#include "uDrawRepo.h"
#include "uErrors.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Bench;

namespace {

// A game drawn every quarter of an hour: 96 draws a day.
constexpr int kDrawsPerDay = 96;
const QDate kFirstDay(2000, 1, 1);

// The resident and the peak memory of this process, in KiB.
qint64 StatusKiB(const char* AField)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(AField))
            return line.mid(int(qstrlen(AField))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The median time of AStep, each run after an untimed ASetUp.
double MedianMs(int ARepeats, const std::function<void()>& AStep,
                const std::function<void()>& ASetUp = {})
{
    if (ASetUp)
        ASetUp();
    AStep(); // warm-up
    std::vector<double> times;
    for (int i = 0; i < ARepeats; ++i) {
        if (ASetUp)
            ASetUp();
        QElapsedTimer timer;
        timer.start();
        AStep();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return Median(std::move(times));
}

// ACount draws of Lotto 6aus49 (the seeded lottery 1), written straight into the draws table
// with the positions that add_draw gives them: the view reads nothing else.
void FillDraws(int ACount)
{
    // Set-based, in the order of the positions: the numbers 1..ACount from six digits.
    QString digits = QStringLiteral("SELECT 0 AS x FROM rdb$database");
    for (int d = 1; d <= 9; ++d)
        digits += QStringLiteral(" UNION ALL SELECT %1 FROM rdb$database").arg(d);
    Exec(QStringLiteral(
             "INSERT INTO draws (lottery_id, draw_date, main_numbers, extra_numbers, seq) "
             "SELECT 1, DATEADD((i - 1) / %2 DAY TO DATE '%3'), "
             "(MOD(i, 43) + 1) || ',' || (MOD(i, 43) + 2) || ',' || (MOD(i, 43) + 3) || ',' || "
             "(MOD(i, 43) + 4) || ',' || (MOD(i, 43) + 5) || ',' || (MOD(i, 43) + 7), "
             "MOD(i, 10), i "
             "FROM (SELECT a.x + 10 * b.x + 100 * c.x + 1000 * d.x + 10000 * e.x + 100000 * f.x "
             "+ 1 AS i FROM (%4) a, (%4) b, (%4) c, (%4) d, (%4) e, (%4) f) "
             "WHERE i <= %1 ORDER BY i")
             .arg(ACount)
             .arg(kDrawsPerDay)
             .arg(kFirstDay.toString(Qt::ISODate), digits));
}

struct TResult
{
    int Draws = 0;
    double OpenMs = 0;
    double LastPageMs = 0;
    double MiddlePageMs = 0;
    double RowOfOldestMs = 0;
    qint64 AddedKiB = 0;
    int RowsHeld = 0;
    double CountByPositionMs = 0;
    double LastPageByPositionMs = 0;
    double CountRowByRowMs = 0;
    double LastPageRowByRowMs = 0;
};

TResult Measure(const QString& ATemplate, int ACount, int ARepeats)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        Fail(QStringLiteral("cannot make a temporary folder"));
    const QString path = QDir(folder.path()).filePath(QStringLiteral("DRAWSCOPE.FDB"));
    if (!QFile::copy(ATemplate, path))
        Fail(QStringLiteral("cannot copy the database"));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    std::fprintf(stderr, "  writing %d draws ...\n", ACount);
    TDatabase::Open(kConnection, path, QString());
    FillDraws(ACount);
    const QDate last = kFirstDay.addDays((ACount - 1) / kDrawsPerDay);

    TResult result;
    result.Draws = ACount;
    // The count and the last page as the view reads them now, from the positions; then the same
    // calls while the lottery holds a row without a position (written by hand, before the
    // period), which reads the period row by row as every history was read before.
    TQuery query(kConnection);
    const auto count = [&] { CountDraws(query, 1, kFirstDay, last); };
    const auto lastPage = [&] { FetchDrawsPage(query, 1, kFirstDay, last, ACount - 128, 128); };
    result.CountByPositionMs = MedianMs(ARepeats, count);
    result.LastPageByPositionMs = MedianMs(ARepeats, lastPage);
    const TParams byHand{{QStringLiteral("day"), kFirstDay.addDays(-1)}};
    Exec(QStringLiteral("INSERT INTO draws (lottery_id, draw_date, main_numbers, extra_numbers) "
                        "VALUES (1, :day, '1,2,3,4,5,6', '0')"),
         byHand);
    result.CountRowByRowMs = MedianMs(ARepeats, count);
    result.LastPageRowByRowMs = MedianMs(ARepeats, lastPage);
    Exec(QStringLiteral("DELETE FROM draws WHERE lottery_id = 1 AND draw_date = :day"), byHand);
    TDatabase::Close(kConnection);

    DM = new TDM(folder.path(), [](const QString& AMessage) { Fail(AMessage); });
    DM->SetPeriod(kFirstDay, last);
    const TLottery lottery(1, 1, QStringLiteral("Lotto 6aus49"), 6, 1, 49, 1, 0, 9,
                           QStringLiteral("DE"));
    {
        // The widgets' own start-up (style, fonts) is not the history's: paid here first.
        TfrmDraws empty(nullptr);
        empty.resize(781, 561);
        empty.show();
        empty.SetData(std::nullopt);
        empty.grab();
    }
    const qint64 before = StatusKiB("VmRSS:");
    {
        TfrmDraws view(nullptr);
        view.resize(781, 561);
        view.show();
        // Opening: the count, the head, and the first page painted. Each page below is timed
        // on a view opened afresh, whose kept pages hold only the first one.
        // The grid lays its rows out and sets its scroll range when events are processed.
        const auto paint = [&] {
            QCoreApplication::processEvents();
            view.grab();
        };
        // A view keeps its scroll position when it is given its data again: back to the top.
        const auto open = [&] {
            view.SetData(lottery);
            view.grdData->scrollToTop();
            paint();
        };
        result.OpenMs = MedianMs(ARepeats, open);
        result.LastPageMs = MedianMs(
            ARepeats,
            [&] {
                view.grdData->scrollToBottom();
                paint();
            },
            open);
        result.MiddlePageMs = MedianMs(
            ARepeats,
            [&] {
                view.grdData->scrollTo(view.grdData->model()->index(ACount / 2, 0));
                paint();
            },
            open);
        const int oldest = DM->GetDrawsPage(1, kFirstDay, last, ACount - 1, 1).value(0).ID();
        result.RowOfOldestMs =
            MedianMs(ARepeats, [&] { DM->FindDrawRow(1, kFirstDay, last, oldest); });
        result.AddedKiB = StatusKiB("VmRSS:") - before;
        if (const auto* model = qobject_cast<const TDrawsModel*>(view.grdData->model()))
            result.RowsHeld = model->PagesHeld() * TDrawsModel::PageSize;
    }
    delete DM;
    DM = nullptr;
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the draws view over the whole of a long history (a game drawn every quarter of an\n"
        "hour) against a short one: opening it, its last page, a page in the middle, the row of\n"
        "the oldest draw and the memory the open view holds; beside them, the reads of the whole\n"
        "period row by row. Aim: time and memory grow with what is on screen, not with the "
        "history."));
    parser.addHelpOption();
    const QCommandLineOption sizesOption(QStringLiteral("sizes"),
                                         QStringLiteral("Draw counts, comma separated."),
                                         QStringLiteral("counts"), QStringLiteral("1000,780000"));
    const QCommandLineOption repeatOption(
        QStringLiteral("repeat"), QStringLiteral("Timed runs per measurement, after one warm-up."),
        QStringLiteral("n"), QStringLiteral("5"));
    parser.addOptions({sizesOption, repeatOption});
    parser.process(app);
    const int repeats = std::max(1, parser.value(repeatOption).toInt());

    TTextTable table(
        {QStringLiteral("draws"), QStringLiteral("open ms"), QStringLiteral("last page ms"),
         QStringLiteral("middle page ms"), QStringLiteral("row of the oldest ms"),
         QStringLiteral("rows held"), QStringLiteral("memory added KiB"),
         QStringLiteral("by position: count ms"), QStringLiteral("by position: last page ms"),
         QStringLiteral("row by row: count ms"), QStringLiteral("row by row: last page ms")});
    try {
        TDatabase::PrepareEnvironment();
        QTemporaryDir work;
        const QString templatePath = QDir(work.path()).filePath(QStringLiteral("template.fdb"));
        BuildTemplate(templatePath);
        for (const QString& size : parser.value(sizesOption).split(QLatin1Char(','))) {
            const int count = size.trimmed().toInt();
            if (count <= 0)
                continue;
            const TResult r = Measure(templatePath, count, repeats);
            table.Add({Grouped(r.Draws), Ms(r.OpenMs), Ms(r.LastPageMs), Ms(r.MiddlePageMs),
                       Ms(r.RowOfOldestMs), Grouped(r.RowsHeld), Grouped(r.AddedKiB),
                       Ms(r.CountByPositionMs), Ms(r.LastPageByPositionMs), Ms(r.CountRowByRowMs),
                       Ms(r.LastPageRowByRowMs)});
        }
    } catch (const EDrawscopeError& e) {
        std::fprintf(stderr, "bench_draws_view: %s\n", qPrintable(e.Message()));
        return 1;
    }
    std::printf("\nThe draws view over the whole history, offscreen, median of %d runs after one "
                "warm-up\n(open: the count, the head and the first page painted; a page: scrolled "
                "there on a view just opened and painted;\nrows held: at most, the pages of draws "
                "the view keeps after those steps; memory added: the process's\nresident memory "
                "after them less before, the database engine's page cache included;\nby "
                "position, row by row: the count and the last page of 128 read alone, from the "
                "positions as the view reads them\nnow, and row by row as it read them before "
                "(forced by a row without a position, written by hand))\n",
                repeats);
    table.Print();
    return 0;
}
