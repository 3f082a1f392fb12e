// Times drawscope-import on generated files of a daily game: rows per second and the peak
// memory of the importer's process (from wait4), each case on a fresh copy of a database built
// from the scripts. Prints a table; nothing here asserts a figure.
#include "BenchGenerator.h"
#include "BenchPrinting.h"
#include "uDatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace Bench;

namespace {

// A game drawn every day: five of 1-39 and no extra number, with no rule sets of its own.
const QString kDaily = QStringLiteral("Bench Daily 5/39");
const QDate kFirstDay(1000, 1, 1);

enum class TOrder
{
    OldestFirst,
    NewestFirst,
};

// The five numbers of the ACount rows of the daily game, in the order of the file's rows: the
// same for the same count, whatever the order of the days.
class TDailyNumbers
{
public:
    explicit TDailyNumbers(int ACount) : FRandom(77u + quint32(ACount)) {}

    QByteArray Next()
    {
        int pool[39];
        std::iota(std::begin(pool), std::end(pool), 1);
        QByteArray numbers;
        for (int k = 0; k < 5; ++k) {
            std::uniform_int_distribution<int> any(k, 38);
            std::swap(pool[k], pool[any(FRandom)]);
            if (k > 0)
                numbers += ',';
            numbers += QByteArray::number(pool[k]);
        }
        return numbers;
    }

private:
    std::mt19937 FRandom;
};

// The day of the file's row AIndex of ACount.
QDate DayOfRow(int AIndex, int ACount, TOrder AOrder)
{
    return kFirstDay.addDays(AOrder == TOrder::OldestFirst ? AIndex : ACount - 1 - AIndex);
}

// ACount rows of the daily game, one a day from kFirstDay, the same for the same count. Written
// as they are made: this process stays small, since a child started from it begins with its
// peak memory (the peak of a process is kept across exec).
void WriteDraws(const QString& APath, int ACount, TOrder AOrder)
{
    QFile file(APath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail(QStringLiteral("cannot write ") + APath);
    TDailyNumbers numbers(ACount);
    file.write("date,n1,n2,n3,n4,n5\n");
    for (int i = 0; i < ACount; ++i)
        file.write(DayOfRow(i, ACount, AOrder).toString(Qt::ISODate).toLatin1() + ',' +
                   numbers.Next() + '\n');
}

// Two good rows around one line of ALength characters that is no row at all.
void WriteLongLine(const QString& APath, qint64 ALength)
{
    QFile file(APath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail(QStringLiteral("cannot write ") + APath);
    file.write("2000-01-01,1,2,3,4,5\n2000-01-02,");
    const QByteArray chunk(1 << 16, '7');
    for (qint64 written = 0; written < ALength; written += chunk.size())
        file.write(chunk.left(int(std::min<qint64>(chunk.size(), ALength - written))));
    file.write("\n2000-01-03,6,7,8,9,10\n");
}

struct TRun
{
    double Seconds = 0;
    long PeakKb = 0;
    int ExitCode = -1;
};

// The importer as a process of its own, so that its peak memory is its own.
TRun RunImporter(const QString& AImporter, const QStringList& AArguments, const QString& ALog)
{
    QList<QByteArray> bytes{AImporter.toLocal8Bit()};
    for (const QString& a : AArguments)
        bytes.append(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray log = ALog.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 1, log.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        Fail(QStringLiteral("cannot start ") + QString::fromLocal8Bit(argv[0]));
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        Fail(QStringLiteral("lost the importer"));
    TRun run;
    run.Seconds = timer.nsecsElapsed() / 1e9;
    run.PeakKb = usage.ru_maxrss;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// The template with the daily game in it.
void BuildDailyTemplate(const QString& APath)
{
    BuildTemplate(APath);
    TDatabase::Open(kConnection, APath, QString());
    Exec(QStringLiteral("INSERT INTO lotteries (country_id, lottery_name, main_count, main_start, "
                        "main_finish, extra_count, extra_start, extra_finish) "
                        "VALUES (1, :n, 5, 1, 39, 0, 0, 0)"),
         {{QStringLiteral("n"), kDaily}});
    TDatabase::Close(kConnection);
}

// A fresh copy of the template at APath, readable and writable by its owner only.
void FreshDatabase(const QString& ATemplate, const QString& APath)
{
    QFile::remove(APath);
    if (!QFile::copy(ATemplate, APath))
        Fail(QStringLiteral("cannot copy the database to ") + APath);
    QFile::setPermissions(APath, QFile::ReadOwner | QFile::WriteOwner);
}

// What any import into this database writes at the least: the draw rows of the file's rows
// (newest first, as the large case), stored oldest first, and the rows of each that the
// statistics read (numbers, pairs, triplets), written set-based in batches of the importer's
// size. Nothing is checked, and no position, gap or mark is worked out. Returns the seconds.
double TimeRowsAlone(const QString& ADatabase, int ACount)
{
    std::vector<QByteArray> numbers(static_cast<size_t>(ACount));
    TDailyNumbers maker(ACount);
    for (QByteArray& n : numbers)
        n = maker.Next();
    TDatabase::Open(kConnection, ADatabase, QString());
    const int lottery = Select(QStringLiteral("SELECT id FROM lotteries WHERE lottery_name = :n"),
                               {{QStringLiteral("n"), kDaily}})
                            .at(0)
                            .Int(QStringLiteral("id"));
    const QString range = QStringLiteral(" d.lottery_id = :l AND d.seq BETWEEN :a AND :b");
    const QStringList derived{
        QStringLiteral("INSERT INTO draw_numbers (draw_id, kind, number, lottery_id, draw_date, "
                       "gap) SELECT DISTINCT d.id, 0, p.num, d.lottery_id, d.draw_date, 0 "
                       "FROM draws d CROSS JOIN parse_number_list(d.main_numbers, 'main "
                       "numbers') p WHERE") +
            range,
        QStringLiteral("INSERT INTO draw_pairs (draw_id, n1, n2) SELECT a.draw_id, a.number, "
                       "b.number FROM draws d JOIN draw_numbers a ON a.draw_id = d.id AND "
                       "a.kind = 0 JOIN draw_numbers b ON b.draw_id = a.draw_id AND b.kind = 0 "
                       "AND b.number > a.number WHERE") +
            range,
        QStringLiteral("INSERT INTO draw_triplets (draw_id, n1, n2, n3) SELECT a.draw_id, "
                       "a.number, b.number, c.number FROM draws d JOIN draw_numbers a ON "
                       "a.draw_id = d.id AND a.kind = 0 JOIN draw_numbers b ON b.draw_id = "
                       "a.draw_id AND b.kind = 0 AND b.number > a.number JOIN draw_numbers c ON "
                       "c.draw_id = a.draw_id AND c.kind = 0 AND c.number > b.number WHERE") +
            range};
    QElapsedTimer timer;
    timer.start();
    {
        QSqlDatabase db = QSqlDatabase::database(kConnection);
        constexpr int batch = 10000; // the importer's
        for (int first = 0; first < ACount; first += batch) {
            const int end = std::min(ACount, first + batch);
            if (!db.transaction())
                Fail(db.lastError().text());
            {
                QSqlQuery q(db);
                if (!q.prepare(
                        QStringLiteral("INSERT INTO draws (lottery_id, draw_date, "
                                       "main_numbers, extra_numbers, seq) VALUES (:l, :d, :m, "
                                       "'', :s)")))
                    Fail(q.lastError().text());
                for (int position = first + 1; position <= end; ++position) {
                    // The oldest day is the file's last row.
                    const int row = ACount - position;
                    q.bindValue(QStringLiteral(":l"), lottery);
                    q.bindValue(QStringLiteral(":d"), DayOfRow(row, ACount, TOrder::NewestFirst));
                    q.bindValue(QStringLiteral(":m"), QString::fromLatin1(numbers[size_t(row)]));
                    q.bindValue(QStringLiteral(":s"), position);
                    if (!q.exec())
                        Fail(q.lastError().text());
                }
                for (const QString& sql : derived) {
                    QSqlQuery d(db);
                    if (!d.prepare(sql))
                        Fail(d.lastError().text());
                    d.bindValue(QStringLiteral(":l"), lottery);
                    d.bindValue(QStringLiteral(":a"), first + 1);
                    d.bindValue(QStringLiteral(":b"), end);
                    if (!d.exec())
                        Fail(d.lastError().text());
                }
            }
            if (!db.commit())
                Fail(db.lastError().text());
        }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    TDatabase::Close(kConnection);
    return seconds;
}

struct TCase
{
    QString Name;
    int Rows = 0; // data rows of the file
    std::function<void(const QString&)> Write;
    QStringList Options = {};
};

} // namespace

int Run(QCoreApplication& AApp)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times drawscope-import on generated files of a daily game (five of 1-39), each on a\n"
        "fresh database: rows per second and the importer's peak memory (resident set); a dry\n"
        "run of 1,000,000 rows shows what reading and checking alone cost, and the floor shows\n"
        "what writing the large file's draws and their number, pair and triplet rows alone\n"
        "costs, set-based, with nothing checked and no position, gap or mark worked out.\n"
        "Aims: the same time whatever the order of the rows; memory flat in the file's size;\n"
        "at least 2,000 rows/s on 1,000,000 rows; a 10 MB line refused with small memory."));
    parser.addHelpOption();
    const QCommandLineOption largeOption(QStringLiteral("large"),
                                         QStringLiteral("Rows of the large file (default 100000)."),
                                         QStringLiteral("rows"), QStringLiteral("100000"));
    const QCommandLineOption millionOption(
        QStringLiteral("million"),
        QStringLiteral("Also import 1,000,000 rows (a daily game's decades; takes minutes)."));
    const QCommandLineOption dirOption(
        QStringLiteral("dir"),
        QStringLiteral("Keep the files in this folder (default: a temporary folder)."),
        QStringLiteral("folder"));
    const QCommandLineOption importerOption(
        QStringLiteral("importer"),
        QStringLiteral("The importer to time, e.g. a copy of an older build (default: this "
                       "build's)."),
        QStringLiteral("path"), QStringLiteral(DRAWSCOPE_IMPORTER));
    parser.addOptions({largeOption, millionOption, dirOption, importerOption});
    parser.process(AApp);
    bool ok = false;
    const int large = parser.value(largeOption).toInt(&ok);
    if (!ok || large < 0)
        Fail(QStringLiteral("--large takes a row count"));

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
    const QDir dir(folder);
    TDatabase::PrepareEnvironment();
    const QString templatePath = dir.filePath(QStringLiteral("import-template.fdb"));
    BuildDailyTemplate(templatePath);

    std::vector<TCase> cases;
    auto draws = [](int ACount, TOrder AOrder) {
        return [=](const QString& APath) { WriteDraws(APath, ACount, AOrder); };
    };
    cases.push_back(
        {QStringLiteral("2,000 rows, oldest first"), 2000, draws(2000, TOrder::OldestFirst)});
    cases.push_back(
        {QStringLiteral("2,000 rows, newest first"), 2000, draws(2000, TOrder::NewestFirst)});
    if (large > 0)
        cases.push_back({Grouped(large) + QStringLiteral(" rows, newest first"), large,
                         draws(large, TOrder::NewestFirst)});
    // Reading and checking alone: the importer's own memory, without the engine's writes.
    cases.push_back({QStringLiteral("1,000,000 rows, newest first, --dry-run"),
                     1000000,
                     draws(1000000, TOrder::NewestFirst),
                     {QStringLiteral("--dry-run")}});
    if (parser.isSet(millionOption))
        cases.push_back({QStringLiteral("1,000,000 rows, newest first"), 1000000,
                         draws(1000000, TOrder::NewestFirst)});
    cases.push_back({QStringLiteral("one 10 MB line among 2 rows"), 3,
                     [](const QString& APath) { WriteLongLine(APath, 10 * 1024 * 1024); }});

    TTextTable table({QStringLiteral("file"), QStringLiteral("exit"), QStringLiteral("seconds"),
                      QStringLiteral("rows/s"), QStringLiteral("peak MB"),
                      QStringLiteral("database MB")});
    for (size_t i = 0; i < cases.size(); ++i) {
        const TCase& c = cases[i];
        const QString csv = dir.filePath(QStringLiteral("import-%1.csv").arg(i));
        const QString database = dir.filePath(QStringLiteral("import-%1.fdb").arg(i));
        std::fprintf(stderr, "  %s ...\n", qPrintable(c.Name));
        c.Write(csv);
        FreshDatabase(templatePath, database);
        const TRun run = RunImporter(parser.value(importerOption),
                                     QStringList{QStringLiteral("--lottery"), kDaily,
                                                 QStringLiteral("--database"), database, csv}
                                         << c.Options,
                                     dir.filePath(QStringLiteral("import-%1.log").arg(i)));
        table.Add({c.Name, QString::number(run.ExitCode), QString::number(run.Seconds, 'f', 2),
                   Grouped(qint64(c.Rows / std::max(run.Seconds, 1e-9))),
                   QString::number(run.PeakKb / 1024.0, 'f', 1),
                   QString::number(QFileInfo(database).size() / 1048576.0, 'f', 1)});
        if (!temporary) // kept only when asked
            continue;
        QFile::remove(csv);
        QFile::remove(database);
    }
    // What a child of this process starts with: figures near it tell nothing of the importer.
    // Taken before the floor below loads the engine into this process.
    const TRun floor = RunImporter(QStringLiteral("/bin/true"), {}, QStringLiteral("/dev/null"));
    std::printf("%s (peak memory of a child that does nothing: %.1f MB)\n",
                qPrintable(parser.value(importerOption)), floor.PeakKb / 1024.0);
    if (large > 0) {
        const QString database = dir.filePath(QStringLiteral("import-rows-alone.fdb"));
        std::fprintf(stderr, "  the rows alone ...\n");
        FreshDatabase(templatePath, database);
        const double seconds = TimeRowsAlone(database, large);
        table.Add({QStringLiteral("(floor) the same %1 rows: draws, numbers, pairs and "
                                  "triplets alone, set-based")
                       .arg(Grouped(large)),
                   QStringLiteral("-"), QString::number(seconds, 'f', 2),
                   Grouped(qint64(large / std::max(seconds, 1e-9))), QStringLiteral("-"),
                   QString::number(QFileInfo(database).size() / 1048576.0, 'f', 1)});
        if (temporary)
            QFile::remove(database);
    }
    table.Print();
    return 0;
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_import"));
    try {
        return Run(app);
    } catch (const EDrawscopeError& e) {
        std::fprintf(stderr, "bench_import: %s\n", qPrintable(e.Message()));
        return 1;
    }
}
