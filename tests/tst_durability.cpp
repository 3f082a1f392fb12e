// Killing a writer with SIGKILL at random moments loses nothing that it committed: every write
// whose call returned is in the file, a write cut off is either whole or absent, the derived
// rows agree with the texts, and Firebird's own validation finds the file sound.
#include "StatisticsCheck.h"
#include "TestDatabase.h"
#include "uDatabase.h"
#include "uDatabaseRecovery.h"
#include "uLotteryRepo.h"
#include "uNumberUtils.h"
#include "uQuery.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

const int Rounds = 25;
// A write takes 150-200 ms here. The delay counts from the writer's start when it is shorter
// than StartDelayMs, so that some kills hit the start; otherwise from its READY, so that the
// rest hit its writes however long a busy machine takes to start it.
const int MinDelayMs = 20;
const int MaxDelayMs = 1000;
const int StartDelayMs = 110;
const int ReadyTimeoutMs = 60000;
const QString CheckConnection = QStringLiteral("durability-check");
// Right after a kill, before any sweep, Firebird's validation warns about what the killed
// transaction left behind (pages it had taken, orphan back versions, flags on pointer pages), and
// counts as "index page errors" its record versions whose index entries never reached the disk.
// Such versions are never visible, VerifyIndexesMatchTables proves that every visible row has its
// entries, and the sweep at the end removes them all. Now and then a kill leaves other errors of
// the same kind: a data page that the killed transaction had filled while the pointer page that
// would list it never reached the disk ("pointer page errors"), or a page it had taken while the
// page inventory still marks it free ("database page errors"). A round that finds any other
// error sweeps a copy of the file: what a sweep removes was the killed transaction's. Once in a
// while Firebird 3.0 leaves errors that a sweep does not remove either (a record whose back
// version never reached the file: "cannot find record back version"). The program repairs such a
// file when its user agrees, and so does the round: the repaired file must still hold every
// committed write. Any error that the sweep at the end leaves fails the test.
const QStringList ErrorsLeftByAKill = {QStringLiteral("index page errors")};

struct TStoredDraw
{
    QDate Date;
    QString Main;
    QString Extra;
    bool operator==(const TStoredDraw& o) const
    {
        return Date == o.Date && Main == o.Main && Extra == o.Extra;
    }
    bool operator!=(const TStoredDraw& o) const { return !(*this == o); }
    QString ToString() const
    {
        return Date.toString(Qt::ISODate) + QLatin1Char(' ') + Main + QLatin1Char(' ') + Extra;
    }
};

// One write as the writer announced it; only the last one of a run can be uncommitted.
struct TWrite
{
    bool Update = false;
    int Id = 0;
    TStoredDraw Draw;
    bool Committed = false;
};

struct TTotals
{
    int Kills = 0;
    int KilledBeforeReady = 0;
    int KilledBetweenWrites = 0;
    int KilledInsideAdd = 0;
    int KilledInsideUpdate = 0;
    int CutOffWritesFound = 0;
    int CommittedAdds = 0;
    int CommittedUpdates = 0;
    int Lost = 0;
    int Validations = 0;
    QMap<QString, int> RoundsWithFinding; // by kind, such as "index page errors"
};

// Parses the writer's lines into its writes; false when they break the protocol.
bool ParseWrites(const QByteArray& AOutput, bool& AReady, QList<TWrite>& AWrites, QString& AProblem)
{
    QList<QByteArray> lines = AOutput.split('\n');
    lines.removeLast(); // an unfinished last line was cut off by the kill
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw);
        if (line == QLatin1String("READY")) {
            AReady = true;
            continue;
        }
        const QStringList f = line.split(QLatin1Char(' '));
        const bool begin = f.value(0) == QLatin1String("BEGIN");
        const bool update = f.value(1) == QLatin1String("UPDATE");
        const int payload = update ? 3 : 2;
        TWrite write;
        write.Update = update;
        write.Id = update ? f.value(2).toInt() : 0;
        write.Draw = {QDate::fromString(f.value(payload), Qt::ISODate), f.value(payload + 1),
                      f.value(payload + 2)};
        const bool wellFormed = AReady && (begin || f.value(0) == QLatin1String("COMMITTED")) &&
                                (update || f.value(1) == QLatin1String("ADD")) &&
                                f.size() == payload + 3 && write.Draw.Date.isValid() &&
                                (!update || write.Id > 0);
        if (!wellFormed) {
            AProblem = QStringLiteral("unexpected line from the writer: ") + line;
            return false;
        }
        if (begin) {
            if (!AWrites.isEmpty() && !AWrites.last().Committed) {
                AProblem = QStringLiteral("a write began before the last one returned: ") + line;
                return false;
            }
            AWrites.append(write);
        } else {
            if (AWrites.isEmpty() || AWrites.last().Committed || AWrites.last().Update != update ||
                AWrites.last().Id != write.Id || AWrites.last().Draw != write.Draw) {
                AProblem = QStringLiteral("a commit that was not begun: ") + line;
                return false;
            }
            AWrites.last().Committed = true;
        }
    }
    return true;
}

QMap<int, TStoredDraw> ReadDraws(const QString& AConnection, int ALottery)
{
    TQuery q(AConnection);
    q.SetSQL(QStringLiteral("SELECT id, draw_date, main_numbers, extra_numbers FROM draws "
                            "WHERE lottery_id = :lottery_id"));
    q.SetParam(QStringLiteral("lottery_id"), ALottery);
    q.Open();
    QMap<int, TStoredDraw> draws;
    for (const TRow& r : q.Rows())
        draws.insert(r.Int(QStringLiteral("id")),
                     {r.Date(QStringLiteral("draw_date")), r.Text(QStringLiteral("main_numbers")),
                      r.Text(QStringLiteral("extra_numbers"))});
    return draws;
}

QList<int> DistinctSorted(QList<int> ANumbers)
{
    std::sort(ANumbers.begin(), ANumbers.end());
    ANumbers.erase(std::unique(ANumbers.begin(), ANumbers.end()), ANumbers.end());
    return ANumbers;
}

// The rows of draw_numbers of every draw (kind 0 main, 1 extra) are the distinct numbers of its
// texts, and no row belongs to a draw that is not there.
void VerifyNumbersMatchTexts(const QString& AConnection)
{
    TQuery draws(AConnection);
    draws.SetSQL(QStringLiteral("SELECT id, main_numbers, extra_numbers FROM draws"));
    draws.Open();
    TQuery numbers(AConnection);
    numbers.SetSQL(QStringLiteral("SELECT draw_id, kind, number FROM draw_numbers"));
    numbers.Open();
    QMap<int, QList<int>> stored[2];
    for (const TRow& r : numbers.Rows()) {
        const int kind = r.Int(QStringLiteral("kind"));
        QVERIFY2(kind == 0 || kind == 1, qPrintable(QStringLiteral("kind %1").arg(kind)));
        stored[kind][r.Int(QStringLiteral("draw_id"))].append(r.Int(QStringLiteral("number")));
    }
    QMap<int, QList<int>> expected[2];
    for (const TRow& r : draws.Rows()) {
        const int id = r.Int(QStringLiteral("id"));
        const QList<int> main =
            DistinctSorted(TNumberUtils::ParseNumbers(r.Text(QStringLiteral("main_numbers"))));
        const QList<int> extra =
            DistinctSorted(TNumberUtils::ParseNumbers(r.Text(QStringLiteral("extra_numbers"))));
        if (!main.isEmpty())
            expected[0].insert(id, main);
        if (!extra.isEmpty())
            expected[1].insert(id, extra);
    }
    for (int kind = 0; kind < 2; ++kind) {
        for (QList<int>& list : stored[kind])
            list = DistinctSorted(list);
        for (auto it = expected[kind].cbegin(); it != expected[kind].cend(); ++it)
            QVERIFY2(stored[kind].value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("draw %1, kind %2: the number rows differ from "
                                               "the text")
                                    .arg(it.key())
                                    .arg(kind)));
        QCOMPARE(stored[kind].size(), expected[kind].size());
    }
}

// Every index of the schema holds exactly the rows that a plain scan of its table sees: a visible
// row without its index entries would be skipped by every lookup through that index.
void VerifyIndexesMatchTables(const QString& AConnection)
{
    TQuery segments(AConnection);
    segments.SetSQL(QStringLiteral(
        "SELECT TRIM(i.rdb$relation_name) AS table_name, TRIM(i.rdb$index_name) AS index_name, "
        "COALESCE(i.rdb$index_type, 0) AS descending, TRIM(s.rdb$field_name) AS field_name "
        "FROM rdb$indices i JOIN rdb$index_segments s ON s.rdb$index_name = i.rdb$index_name "
        "WHERE COALESCE(i.rdb$system_flag, 0) = 0 AND COALESCE(i.rdb$index_inactive, 0) = 0 "
        "ORDER BY i.rdb$index_name, s.rdb$field_position"));
    segments.Open();
    struct TIndex
    {
        QString Table;
        bool Descending = false;
        QStringList Columns;
    };
    QMap<QString, TIndex> indexes;
    static const QRegularExpression plainName(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    for (const TRow& r : segments.Rows()) {
        TIndex& index = indexes[r.Text(QStringLiteral("index_name"))];
        index.Table = r.Text(QStringLiteral("table_name"));
        index.Descending = r.Int(QStringLiteral("descending")) == 1;
        index.Columns.append(r.Text(QStringLiteral("field_name")));
    }
    QVERIFY(indexes.size() >= 10);
    for (auto it = indexes.cbegin(); it != indexes.cend(); ++it) {
        const TIndex& index = it.value();
        for (const QString& name : index.Columns + QStringList{it.key(), index.Table})
            QVERIFY2(plainName.match(name).hasMatch(), qPrintable(name));
        const QString columns = index.Columns.join(QStringLiteral(", "));
        auto rows = [&](const QString& ASql) {
            TQuery q(AConnection);
            q.SetSQL(ASql);
            q.Open();
            QStringList result;
            for (const TRow& r : q.Rows()) {
                QStringList values;
                for (const QString& column : index.Columns)
                    values.append(r.Value(column).toString());
                result.append(values.join(QLatin1Char('|')));
            }
            std::sort(result.begin(), result.end());
            return result;
        };
        const QString order = index.Columns.join(index.Descending ? QStringLiteral(" DESC, ")
                                                                  : QStringLiteral(", ")) +
                              (index.Descending ? QStringLiteral(" DESC") : QString());
        const QStringList scanned =
            rows(QStringLiteral("SELECT %1 FROM %2 PLAN (%2 NATURAL)").arg(columns, index.Table));
        const QStringList indexed =
            rows(QStringLiteral("SELECT %1 FROM %2 PLAN (%2 ORDER %3) ORDER BY %4")
                     .arg(columns, index.Table, it.key(), order));
        QVERIFY2(scanned == indexed,
                 qPrintable(QStringLiteral("index %1 of %2 holds %3 rows, the table %4")
                                .arg(it.key(), index.Table)
                                .arg(indexed.size())
                                .arg(scanned.size())));
    }
}

// What gfix said about the closed file. Its validation is silent on a sound file; otherwise it
// prints a count for each kind of finding ("Number of index page errors : 2"), or the error that
// stopped it, which lands in Other together with anything else it printed.
struct TGfixResult
{
    QMap<QString, int> Errors;
    QMap<QString, int> Warnings;
    QStringList Other;
    QString Text;
    bool IsSilent() const { return Errors.isEmpty() && Warnings.isEmpty() && Other.isEmpty(); }
};

TGfixResult Gfix(const QString& APath, const QStringList& AArgs)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral(DRAWSCOPE_GFIX),
               AArgs + QStringList{QStringLiteral("-user"), TDatabase::UserName(), APath});
    TGfixResult result;
    if (!gfix.waitForFinished(120000)) {
        result.Other.append(QStringLiteral("gfix did not finish"));
        return result;
    }
    result.Text = QString::fromLocal8Bit(gfix.readAll()).trimmed();
    static const QRegularExpression count(
        QStringLiteral("^Number of ([A-Za-z ]+) (errors|warnings)\\s*:\\s*(\\d+)$"));
    for (const QString& raw : result.Text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line == QLatin1String("Summary of validation errors"))
            continue;
        const QRegularExpressionMatch m = count.match(line);
        if (!m.hasMatch())
            result.Other.append(line);
        else if (m.captured(2) == QLatin1String("errors"))
            result.Errors[m.captured(1)] += m.captured(3).toInt();
        else
            result.Warnings[m.captured(1)] += m.captured(3).toInt();
    }
    if (gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        result.Other.append(QStringLiteral("gfix ended with %1").arg(gfix.exitCode()));
    return result;
}

} // namespace

class TestDurability : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterLosesNothingCommitted();

private:
    // One start and kill of the writer; then the file is checked against what it announced.
    void Round(int ARound, quint32 AWriterSeed, int ADelayMs);
    // The file holds what the writer announced; throws when the engine cannot read it.
    void CheckRound(const QString& where, const QList<TWrite>& writes, bool cutOff);
    // Every committed write is in the file, and every draw agrees with its derived rows.
    void VerifyFile(const QString& AWhere);
    // Validation that fails on any error that neither a sweep nor the program's repair removes;
    // warnings are counted and shown, and set FOnlyWarnings. Sets FRepaired when the file had
    // to be repaired.
    void Validate(const QString& AWhere, const QStringList& AArgs);

    QString FPath;
    QString FFolder;
    int FLottery = 0;
    QMap<int, TStoredDraw> FExpected;
    TTotals FTotals;
    QString FLastFindings;
    bool FOnlyWarnings = false;
    bool FRepaired = false;
};

void TestDurability::Round(int ARound, quint32 AWriterSeed, int ADelayMs)
{
    const QString where = QStringLiteral("round %1 (writer seed %2, killed after %3 ms)")
                              .arg(ARound)
                              .arg(AWriterSeed)
                              .arg(ADelayMs);
    // The writer gets a lock folder of its own. The engine maps shared memory from that folder,
    // and its trace storage there is guarded by a process-shared mutex that is not robust: a
    // writer killed while it holds it leaves every later process of the same folder waiting
    // forever. The file itself needs no shared folder: the engine takes an exclusive lock on
    // the database file, whatever the folder.
    QTemporaryDir writerLocks(QDir(FFolder).filePath(QStringLiteral("locks-XXXXXX")));
    QVERIFY2(writerLocks.isValid(), qPrintable(where));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), writerLocks.path());
    QProcess writer;
    writer.setProcessEnvironment(environment);
    writer.start(QStringLiteral(DRAWSCOPE_DRAW_WRITER), {FFolder, QString::number(AWriterSeed)});
    QVERIFY2(writer.waitForStarted(10000), qPrintable(where));
    if (ADelayMs >= StartDelayMs) {
        QElapsedTimer waited;
        waited.start();
        // peek() leaves the lines for ParseWrites.
        while (!writer.peek(1 << 20).contains("READY\n") && writer.state() == QProcess::Running &&
               waited.elapsed() < ReadyTimeoutMs)
            writer.waitForReadyRead(100);
    }
    QTest::qWait(ADelayMs);
    QVERIFY2(writer.state() == QProcess::Running,
             qPrintable(where + QStringLiteral(": the writer ended by itself: ") +
                        QString::fromLocal8Bit(writer.readAllStandardError())));
    writer.kill();
    QVERIFY2(writer.waitForFinished(10000), qPrintable(where));
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    ++FTotals.Kills;

    bool ready = false;
    QList<TWrite> writes;
    QString problem;
    QVERIFY2(ParseWrites(writer.readAllStandardOutput(), ready, writes, problem),
             qPrintable(where + QStringLiteral(": ") + problem));
    const bool cutOff = !writes.isEmpty() && !writes.last().Committed;
    if (!ready)
        ++FTotals.KilledBeforeReady;
    else if (!cutOff)
        ++FTotals.KilledBetweenWrites;
    else if (writes.last().Update)
        ++FTotals.KilledInsideUpdate;
    else
        ++FTotals.KilledInsideAdd;

    // Firebird's validation looks at the file first, in a process of its own: a file that a
    // kill left unreadable must fail the round, not crash the engine inside this process.
    // Read-only first, so that what it finds is counted before anything corrects it.
    Validate(where, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-n")});
    if (QTest::currentTestFailed())
        return;
    // As the program does after an unclean end: a file with warnings alone gets the validation
    // that corrects them. A pointer page that the kill left with stale flags for one of its data
    // pages ("secondary versions only", "empty") hides that page from every natural scan, while
    // an index still leads to its rows; the validation sets the flags from the pages themselves.
    if (FOnlyWarnings) {
        const TGfixResult mended = Gfix(FPath, {QStringLiteral("-v"), QStringLiteral("-full")});
        ++FTotals.Validations;
        QVERIFY2(mended.Errors.isEmpty() && mended.Other.isEmpty(),
                 qPrintable(where + QStringLiteral(", gfix -v -full says:\n") + mended.Text));
    }
    try {
        CheckRound(where, writes, cutOff);
    } catch (const EDrawscopeError& e) {
        QFAIL(qPrintable(where + QStringLiteral(": the file cannot be read: ") + e.Message()));
    }
    TDatabase::Close(CheckConnection);
}

void TestDurability::CheckRound(const QString& where, const QList<TWrite>& writes, bool cutOff)
{
    TDatabase::Open(CheckConnection, FPath, QString());
    const QMap<int, TStoredDraw> actual = ReadDraws(CheckConnection, FLottery);

    // Identities rise with every add, so the new ids in order are the adds in order.
    QList<int> newIds;
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        if (!FExpected.contains(it.key()))
            newIds.append(it.key());
    int committedAdds = 0;
    for (const TWrite& w : writes)
        if (w.Committed && !w.Update)
            ++committedAdds;
    const bool cutOffAdd = cutOff && !writes.last().Update;
    QVERIFY2(
        newIds.size() == committedAdds || (cutOffAdd && newIds.size() == committedAdds + 1),
        qPrintable(where + QStringLiteral(": %1 new draws for %2 committed adds%3")
                               .arg(newIds.size())
                               .arg(committedAdds)
                               .arg(cutOffAdd ? QStringLiteral(" and one cut off") : QString())));
    int nextNew = 0;
    for (const TWrite& w : writes) {
        if (w.Committed) {
            if (w.Update) {
                QVERIFY2(
                    FExpected.contains(w.Id),
                    qPrintable(where + QStringLiteral(": update of unknown draw %1").arg(w.Id)));
                FExpected[w.Id] = w.Draw;
                ++FTotals.CommittedUpdates;
            } else {
                FExpected.insert(newIds.at(nextNew++), w.Draw);
                ++FTotals.CommittedAdds;
            }
        } else if (!w.Update && nextNew < newIds.size()) {
            // A cut-off add that made it is held to the same standard as a committed one.
            FExpected.insert(newIds.at(nextNew++), w.Draw);
            ++FTotals.CutOffWritesFound;
        } else if (w.Update && actual.value(w.Id) == w.Draw && FExpected.value(w.Id) != w.Draw) {
            FExpected[w.Id] = w.Draw;
            ++FTotals.CutOffWritesFound;
        }
    }
    VerifyFile(where);
}

void TestDurability::VerifyFile(const QString& AWhere)
{
    const QMap<int, TStoredDraw> actual = ReadDraws(CheckConnection, FLottery);
    QStringList differences;
    for (auto it = FExpected.cbegin(); it != FExpected.cend(); ++it)
        if (actual.value(it.key()) != it.value())
            differences.append(
                QStringLiteral("draw %1: expected %2, found %3")
                    .arg(it.key())
                    .arg(it.value().ToString(), actual.contains(it.key())
                                                    ? actual.value(it.key()).ToString()
                                                    : QStringLiteral("nothing")));
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        if (!FExpected.contains(it.key()))
            differences.append(QStringLiteral("draw %1 was never written: %2")
                                   .arg(it.key())
                                   .arg(it.value().ToString()));
    FTotals.Lost += int(differences.size());
    QVERIFY2(differences.isEmpty(),
             qPrintable(AWhere + QStringLiteral(": the file differs from the committed writes:\n") +
                        differences.mid(0, 20).join(QLatin1Char('\n'))));
    TQuery others(CheckConnection);
    others.SetSQL(
        QStringLiteral("SELECT COUNT(*) AS n FROM draws WHERE lottery_id <> :lottery_id"));
    others.SetParam(QStringLiteral("lottery_id"), FLottery);
    others.Open();
    QCOMPARE(others.Rows().at(0).Int(QStringLiteral("n")), 0);
    VerifyNumbersMatchTexts(CheckConnection);
    if (QTest::currentTestFailed())
        return;
    VerifyIndexesMatchTables(CheckConnection);
    if (QTest::currentTestFailed())
        return;
    CompareAllStatistics(CheckConnection, FLottery, QDate(2000, 1, 1), QDate(2100, 12, 31));
}

void TestDurability::Validate(const QString& AWhere, const QStringList& AArgs)
{
    const TGfixResult result = Gfix(FPath, AArgs);
    ++FTotals.Validations;
    FRepaired = false;
    FOnlyWarnings = !result.Warnings.isEmpty() && result.Errors.isEmpty() && result.Other.isEmpty();
    if (result.IsSilent())
        return;
    const QString said = AWhere + QStringLiteral(", gfix ") + AArgs.join(QLatin1Char(' ')) +
                         QStringLiteral(" says:\n") + result.Text;
    // What one kill leaves stays until the sweep, so only news is shown.
    if (result.Text != FLastFindings)
        qInfo("%s", qPrintable(said.simplified()));
    FLastFindings = result.Text;
    QStringList unexpected = result.Other;
    auto tally = [&](const QMap<QString, int>& AFindings, const QString& ASuffix) {
        for (auto it = AFindings.cbegin(); it != AFindings.cend(); ++it) {
            const QString kind = it.key() + ASuffix;
            ++FTotals.RoundsWithFinding[kind];
            if (ASuffix == QLatin1String(" errors") && !ErrorsLeftByAKill.contains(kind))
                unexpected.append(kind);
        }
    };
    tally(result.Errors, QStringLiteral(" errors"));
    tally(result.Warnings, QStringLiteral(" warnings"));
    if (unexpected.isEmpty() || !result.Other.isEmpty()) {
        QVERIFY2(unexpected.isEmpty(), qPrintable(said));
        return;
    }
    const QString copy = QDir(FFolder).filePath(QStringLiteral("SWEPT.FDB"));
    QFile::remove(copy);
    QVERIFY(QFile::copy(FPath, copy));
    const TGfixResult sweep = Gfix(copy, {QStringLiteral("-sweep")});
    const TGfixResult swept =
        Gfix(copy, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-n")});
    QFile::remove(copy);
    if (sweep.IsSilent() && swept.Errors.isEmpty() && swept.Other.isEmpty()) {
        ++FTotals.RoundsWithFinding[QStringLiteral("other errors that a sweep removed")];
        return;
    }
    qInfo("%s", qPrintable(AWhere +
                           QStringLiteral(": a sweep leaves errors, so the file is "
                                          "repaired as the program does:\n") +
                           sweep.Text + QLatin1Char('\n') + swept.Text));
    const TDatabaseRecovery::TRepair repair = TDatabaseRecovery(FPath).Repair();
    QVERIFY2(repair.Repaired, qPrintable(said + QStringLiteral("\nand the repair failed: ") +
                                         repair.Error + QLatin1Char('\n') + repair.Report));
    ++FTotals.RoundsWithFinding[QStringLiteral("errors that only the repair removed")];
    FRepaired = true;
    FOnlyWarnings = false;
    FLastFindings.clear();
}

void TestDurability::killedWriterLosesNothingCommitted()
{
    // A seed from the environment repeats a run that failed.
    const quint32 seed = qEnvironmentVariableIsSet("DRAWSCOPE_DURABILITY_SEED")
                             ? qEnvironmentVariable("DRAWSCOPE_DURABILITY_SEED").toUInt()
                             : QRandomGenerator::global()->generate();
    qInfo("Seed %u (set DRAWSCOPE_DURABILITY_SEED=%u to repeat this run)", seed, seed);
    QRandomGenerator random(seed);

    TTestDatabase db;
    FPath = db.Path();
    FFolder = db.Folder();
    TQuery lotteries(db.ConnectionName());
    for (const TLottery& lottery : FetchLotteries(lotteries))
        if (lottery.LotteryName() == QLatin1String("Lotto 6aus49"))
            FLottery = lottery.ID();
    QVERIFY(FLottery > 0);
    // The embedded engine locks the file per process: the writer and gfix need it to themselves.
    TDatabase::Close(db.ConnectionName());
    // gfix inherits the lock folder of this process.
    TDatabase::PrepareEnvironment();

    for (int round = 1; round <= Rounds; ++round) {
        const quint32 writerSeed = random.generate();
        Round(round, writerSeed, random.bounded(MinDelayMs, MaxDelayMs + 1));
        TDatabase::Close(CheckConnection);
        if (QTest::currentTestFailed())
            return;
    }

    // A sweep moves the oldest interesting transaction past the killed ones: whatever they left
    // behind must not come to light then.
    const TGfixResult sweep = Gfix(FPath, {QStringLiteral("-sweep")});
    QVERIFY2(sweep.IsSilent(), qPrintable(QStringLiteral("gfix -sweep says:\n") + sweep.Text));
    try {
        TDatabase::Open(CheckConnection, FPath, QString());
        VerifyFile(QStringLiteral("after the sweep"));
        const QDate from(2000, 1, 1);
        QDate newest = from;
        for (const TStoredDraw& d : FExpected)
            newest = std::max(newest, d.Date);
        const QDate middle = from.addDays(from.daysTo(newest) / 2);
        const QList<std::pair<QDate, QDate>> periods = {{from, middle},
                                                        {middle.addDays(1), newest},
                                                        {middle.addDays(-30), middle.addDays(30)},
                                                        {newest, newest},
                                                        {newest.addDays(1), newest.addDays(400)}};
        for (const auto& [periodFrom, periodTo] : periods) {
            if (QTest::currentTestFailed())
                break;
            CompareAllStatistics(CheckConnection, FLottery, periodFrom, periodTo);
        }
    } catch (const EDrawscopeError& e) {
        TDatabase::Close(CheckConnection);
        QFAIL(
            qPrintable(QStringLiteral("after the sweep the file cannot be read: ") + e.Message()));
    }
    TDatabase::Close(CheckConnection);
    if (QTest::currentTestFailed())
        return;
    // Once the sweep has removed what the kills left, the validation finds no error. It may still
    // warn, for instance about an index level that lacks the node of a page split that a kill cut
    // short; the checks above show that every lookup still finds its rows.
    const TGfixResult last = Gfix(FPath, {QStringLiteral("-v"), QStringLiteral("-full")});
    ++FTotals.Validations;
    QVERIFY2(last.Errors.isEmpty() && last.Other.isEmpty(),
             qPrintable(QStringLiteral("gfix -v -full after the sweep says:\n") + last.Text));
    if (!last.IsSilent())
        qInfo("gfix -v -full after the sweep warns:\n%s", qPrintable(last.Text));

    qInfo("Kills %d: before the writer was ready %d, between writes %d, inside an add %d, inside "
          "an update %d",
          FTotals.Kills, FTotals.KilledBeforeReady, FTotals.KilledBetweenWrites,
          FTotals.KilledInsideAdd, FTotals.KilledInsideUpdate);
    qInfo("Committed adds %d, committed updates %d, cut-off writes found whole in the file %d, "
          "draws in the file %d",
          FTotals.CommittedAdds, FTotals.CommittedUpdates, FTotals.CutOffWritesFound,
          int(FExpected.size()));
    QStringList findings;
    for (auto it = FTotals.RoundsWithFinding.cbegin(); it != FTotals.RoundsWithFinding.cend(); ++it)
        findings.append(QStringLiteral("%1 after %2 kills").arg(it.key()).arg(it.value()));
    qInfo("Committed writes lost %d; %d validations; before the sweep: %s", FTotals.Lost,
          FTotals.Validations,
          findings.isEmpty() ? "nothing found" : qPrintable(findings.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestDurability)
#include "tst_durability.moc"
