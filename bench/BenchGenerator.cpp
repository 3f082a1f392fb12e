/*
 * Builds and prepares the benchmark's draw histories. BuildTemplate runs cmake in script mode to
 * create an empty database from the scripts. PrepareHistory then does one of three things: reuses
 * a finished file for a given shape and count, resumes a ".partial" file whose draw count matches
 * its saved progress, or copies the template and generates from scratch. Generate writes kBatch
 * draws per transaction through add_draw and records its progress in a ".generation" side file
 * after every commit. Finish renames the partial file and its side file into place and reopens the
 * connection on the result.
 */
#include "BenchGenerator.h"

#include "uDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

namespace Bench {

void Fail(const QString& AMessage)
{
    // Throwing instead of exiting lets destructors of open connections and folders run on the way
    // back to main().
    throw EDrawscopeError(AMessage);
}

void BuildTemplate(const QString& APath)
{
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    // cmake -P runs the creation script. The isql tool, the script folder and the target path
    // reach it as -D variables, and build-time macros supply their values.
    cmake.start(QStringLiteral(DRAWSCOPE_CMAKE_COMMAND),
                {QStringLiteral("-DISQL=" DRAWSCOPE_ISQL),
                 QStringLiteral("-DSCRIPTS_DIR=" DRAWSCOPE_DB_DIR),
                 QStringLiteral("-DDATABASE=") + APath, QStringLiteral("-P"),
                 QStringLiteral(DRAWSCOPE_CREATE_DB_SCRIPT)});
    // Waits at most 300000 ms. A timeout and a non-zero exit code both fail, and the merged output
    // becomes the message.
    if (!cmake.waitForFinished(300000) || cmake.exitCode() != 0)
        Fail(QStringLiteral("building the database from the scripts failed: ") +
             QString::fromLocal8Bit(cmake.readAll()));
}

// Parameter names are given without the leading colon. Every row is fetched before returning.
QList<TRow> Select(const QString& ASql, const TParams& AParams)
{
    TQuery q(kConnection);
    q.SetSQL(ASql);
    for (const auto& p : AParams)
        q.SetParam(p.first, p.second);
    q.Open();
    return q.Rows();
}

void Exec(const QString& ASql, const TParams& AParams)
{
    TQuery q(kConnection);
    q.SetSQL(ASql);
    for (const auto& p : AParams)
        q.SetParam(p.first, p.second);
    q.Execute();
}

namespace {

int LotteryId(const TShape& AShape)
{
    const QList<TRow> rows =
        Select(QStringLiteral("SELECT id FROM lotteries WHERE lottery_name = :n ORDER BY id"),
               {{QStringLiteral("n"), AShape.Name}});
    // ORDER BY id takes the lowest id when several lotteries share the name. A result of 0 means
    // "not found", and the callers test for that.
    return rows.isEmpty() ? 0 : rows.first().Int(QStringLiteral("id"));
}

int DrawCount(int ALottery)
{
    // COUNT(*) always yields exactly one row, so first() has a row to read.
    return Select(QStringLiteral("SELECT COUNT(*) AS n FROM draws WHERE lottery_id = :l"),
                  {{QStringLiteral("l"), ALottery}})
        .first()
        .Int(QStringLiteral("n"));
}

// Beside a kept file, so that a reused history still reports what its generation cost.
void SaveGeneration(const QString& APath, const TGeneration& AGeneration)
{
    // Four space-separated figures: total seconds, ms per draw of the last batch, that batch's
    // draw count, and the number of draws done.
    QFile file(APath + QStringLiteral(".generation"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QStringLiteral("%1 %2 %3 %4")
                       .arg(AGeneration.Seconds)
                       .arg(AGeneration.LastBatchMsPerDraw)
                       .arg(AGeneration.LastBatchDraws)
                       .arg(AGeneration.Done)
                       .toUtf8());
}

TGeneration LoadGeneration(const QString& APath)
{
    TGeneration g;
    QFile file(APath + QStringLiteral(".generation"));
    // Without a side file the defaults are returned: Seconds -1 (unknown) and Done 0.
    if (!file.open(QIODevice::ReadOnly))
        return g;
    const QStringList parts = QString::fromUtf8(file.readAll()).split(QLatin1Char(' '));
    // Any other number of parts keeps the defaults. Done 0 then makes PrepareHistory start the
    // file over instead of resuming it.
    if (parts.size() == 4) {
        g.Seconds = parts[0].toDouble();
        g.LastBatchMsPerDraw = parts[1].toDouble();
        g.LastBatchDraws = parts[2].toInt();
        g.Done = parts[3].toInt();
    }
    return g;
}

// One draw a day from AFirst, oldest first, through add_draw, into APath. The driver's
// transaction is used directly so that a batch of draws shares one commit. The progress is kept
// beside the file after each batch, so that an interrupted generation goes on from APrior (the
// random draws are replayed up to there).
TGeneration Generate(const TShape& AShape, int ALottery, int ACount, QDate AFirst,
                     const QString& APath, const TGeneration& APrior)
{
    QSqlDatabase db = QSqlDatabase::database(kConnection);
    // The seed depends only on the count, so a given count always produces the same sequence of
    // draws. Replaying relies on this.
    TDrawMaker maker(AShape, 20240501u + quint32(ACount));
    // Draws already in the file are regenerated and discarded, so the draws written after a resume
    // are those an uninterrupted run would have written.
    for (int i = 0; i < APrior.Done; ++i) {
        maker.Main();
        maker.Extra();
    }
    QElapsedTimer timer;
    timer.start();
    int done = APrior.Done;
    // A prior Seconds of -1 (unknown) counts as 0 when the total is accumulated.
    const double priorSeconds = std::max(0.0, APrior.Seconds);
    int shown = -1;
    TGeneration result = APrior;
    while (done < ACount) {
        const qint64 batchStart = timer.nsecsElapsed();
        const int batchFirst = done;
        if (!db.transaction())
            Fail(db.lastError().text());
        {
            QSqlQuery q(db);
            if (!q.prepare(QStringLiteral("EXECUTE PROCEDURE add_draw(:l, :d, :m, :e)")))
                Fail(q.lastError().text());
            // Example: with ACount 2500 and kBatch 1000, the batches end at 1000, 2000 and 2500.
            const int end = std::min(ACount, done + kBatch);
            for (; done < end; ++done) {
                q.bindValue(QStringLiteral(":l"), ALottery);
                // Draw i is dated AFirst plus i days, so a resumed run continues the dates right
                // after the last stored draw.
                q.bindValue(QStringLiteral(":d"), AFirst.addDays(done));
                q.bindValue(QStringLiteral(":m"), maker.Main());
                q.bindValue(QStringLiteral(":e"), maker.Extra());
                if (!q.exec())
                    Fail(q.lastError().text());
            }
            // The prepared statement is released inside the block, before the commit.
            q.finish();
        }
        if (!db.commit())
            Fail(db.lastError().text());
        result.LastBatchDraws = done - batchFirst;
        // A batch is never empty because done < ACount on entering the loop. Example: 2.5e9 ns
        // over 1000 draws gives 2.5 ms per draw.
        result.LastBatchMsPerDraw =
            (timer.nsecsElapsed() - batchStart) / 1e6 / result.LastBatchDraws;
        result.Done = done;
        // Seconds accumulate across interruptions: the prior runs' time plus this run's elapsed
        // time.
        result.Seconds = priorSeconds + timer.elapsed() / 1000.0;
        SaveGeneration(APath, result);
        // The qint64 product keeps done*100 from overflowing for large counts. The line is
        // rewritten in place with \r, and only when the whole percentage changes.
        const int percent = int(qint64(done) * 100 / ACount);
        if (percent != shown) {
            shown = percent;
            std::fprintf(stderr, "\r  generating %s draws of %s: %3d%%, %.0f s",
                         qPrintable(Grouped(ACount)), qPrintable(AShape.Name), percent,
                         result.Seconds);
            std::fflush(stderr);
        }
    }
    std::fprintf(stderr, "\n");
    return result;
}

TPrepared Finish(TPrepared AResult, const QString& APartial, const TGeneration& AGeneration)
{
    AResult.Generation = AGeneration;
    TDatabase::Close(kConnection);
    // The old side file is removed first because QFile::rename does not replace an existing file.
    QFile::remove(AResult.Path + QStringLiteral(".generation"));
    if (!QFile::rename(APartial, AResult.Path) ||
        !QFile::rename(APartial + QStringLiteral(".generation"),
                       AResult.Path + QStringLiteral(".generation")))
        Fail(QStringLiteral("cannot rename ") + APartial);
    // Reopened under the final name so the caller finds the connection open on the file.
    TDatabase::Open(kConnection, AResult.Path, QString());
    return AResult;
}

} // namespace

TPrepared PrepareHistory(const QString& AFolder, const QString& ATemplate, const TShape& AShape,
                         int ACount)
{
    TPrepared result;
    result.Path =
        QDir(AFolder).filePath(QStringLiteral("bench-%1-%2.fdb").arg(AShape.Tag).arg(ACount));
    // An existing file is kept only if its lottery exists and holds exactly ACount draws.
    // Otherwise it is deleted and rebuilt.
    if (QFileInfo::exists(result.Path)) {
        TDatabase::Open(kConnection, result.Path, QString());
        result.LotteryId = LotteryId(AShape);
        if (result.LotteryId != 0 && DrawCount(result.LotteryId) == ACount) {
            result.Reused = true;
            result.Generation = LoadGeneration(result.Path);
            return result;
        }
        TDatabase::Close(kConnection);
        QFile::remove(result.Path);
    }
    const QString partial = result.Path + QStringLiteral(".partial");
    if (QFileInfo::exists(partial)) {
        TDatabase::Open(kConnection, partial, QString());
        result.LotteryId = LotteryId(AShape);
        const TGeneration prior = LoadGeneration(partial);
        // A partial file is resumed only when its stored draws equal the saved progress. An
        // interruption between a commit and the save leaves a batch more than Done, and that file
        // is started over.
        if (result.LotteryId != 0 && prior.Done > 0 && DrawCount(result.LotteryId) == prior.Done) {
            // The oldest stored date is the start date, because draw i was dated first plus i
            // days.
            const QDate first =
                Select(
                    QStringLiteral("SELECT MIN(draw_date) AS d FROM draws WHERE lottery_id = :l"),
                    {{QStringLiteral("l"), result.LotteryId}})
                    .first()
                    .Date(QStringLiteral("d"));
            std::fprintf(stderr, "  going on with %s after %s draws\n", qPrintable(partial),
                         qPrintable(Grouped(prior.Done)));
            return Finish(result, partial,
                          Generate(AShape, result.LotteryId, ACount, first, partial, prior));
        }
        TDatabase::Close(kConnection);
    }
    // Removes any partial file that could not be resumed before the template is copied over it.
    QFile::remove(partial);
    if (!QFile::copy(ATemplate, partial))
        Fail(QStringLiteral("cannot copy the database to ") + partial);
    // Makes the copy readable and writable by its owner, whatever permissions the template
    // carries.
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    TDatabase::Open(kConnection, partial, QString());
    // SeedLotteryId 0 means the scripts do not create this lottery. It is inserted here with the
    // shape's ranges under country 1.
    if (AShape.SeedLotteryId == 0)
        Exec(QStringLiteral("INSERT INTO lotteries (country_id, lottery_name, main_count, "
                            "main_start, main_finish, extra_count, extra_start, extra_finish) "
                            "VALUES (1, :n, :mc, :ms, :mf, :ec, :es, :ef)"),
             {{QStringLiteral("n"), AShape.Name},
              {QStringLiteral("mc"), AShape.MainCount},
              {QStringLiteral("ms"), AShape.MainStart},
              {QStringLiteral("mf"), AShape.MainFinish},
              {QStringLiteral("ec"), AShape.ExtraCount},
              {QStringLiteral("es"), AShape.ExtraStart},
              {QStringLiteral("ef"), AShape.ExtraFinish}});
    result.LotteryId = LotteryId(AShape);
    if (result.LotteryId == 0)
        Fail(QStringLiteral("the lottery \"%1\" is missing").arg(AShape.Name));
    // Dates start ACount - 1 days before today so that the newest daily draw falls on today.
    // Example: 365 draws start 364 days ago.
    return Finish(result, partial,
                  Generate(AShape, result.LotteryId, ACount,
                           QDate::currentDate().addDays(1 - ACount), partial, TGeneration()));
}

} // namespace Bench
