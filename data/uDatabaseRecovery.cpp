#include "uDatabaseRecovery.h"

#include "uDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A validation of a large file takes minutes; a tool still running after this has hung.
const int ToolTimeoutMs = 30 * 60 * 1000;

QString Stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// A repair may lose a draw whose derived rows stay, or rows of a draw that stays, and a lost
// draw in the middle of a history leaves every later running value wrong. So the derived rows
// are built anew from the texts of the draws that came through: every draw is added again, in
// the order of the dates and with its id, so that each is the newest so far and its rows cost
// little. The restore leaves the indexes off, for a foreign key over the lost draws would fail;
// they come back once the rows that break it are gone, each key before the foreign keys on it.
const char RebuildScript[] = R"(
DELETE FROM mark_triplets;
DELETE FROM mark_pairs;
DELETE FROM mark_numbers;
DELETE FROM lottery_marks;
DELETE FROM draw_triplets;
DELETE FROM draw_pairs;
DELETE FROM draw_numbers;
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
DECLARE n VARCHAR(63);
BEGIN
    FOR SELECT TRIM(rdb$index_name) FROM rdb$indices
        WHERE COALESCE(rdb$system_flag, 0) = 0 AND rdb$index_inactive = 1
        ORDER BY IIF(rdb$foreign_key IS NULL, 0, 1) INTO n DO
        EXECUTE STATEMENT 'ALTER INDEX "' || n || '" ACTIVE';
END^
SET TERM ;^
COMMIT;
CREATE TABLE drawscope_repair (id INTEGER, lottery_id INTEGER, draw_date DATE,
    main_numbers VARCHAR(1000), extra_numbers VARCHAR(1000));
COMMIT;
INSERT INTO drawscope_repair SELECT id, lottery_id, draw_date, main_numbers, extra_numbers
    FROM draws;
DELETE FROM draws;
SET TERM ^;
EXECUTE BLOCK AS
DECLARE i INTEGER;
DECLARE l INTEGER;
DECLARE d DATE;
DECLARE m VARCHAR(1000);
DECLARE x VARCHAR(1000);
BEGIN
    FOR SELECT id, lottery_id, draw_date, main_numbers, extra_numbers FROM drawscope_repair
        ORDER BY lottery_id, draw_date, id INTO i, l, d, m, x DO
    BEGIN
        INSERT INTO draws (id, lottery_id, draw_date, main_numbers, extra_numbers)
        VALUES (:i, :l, :d, :m, :x);
        EXECUTE PROCEDURE link_draw(i);
    END
END^
SET TERM ;^
COMMIT;
DROP TABLE drawscope_repair;
COMMIT;
)";

} // namespace

TDatabaseRecovery::TDatabaseRecovery(QString ADatabasePath) : FPath(std::move(ADatabasePath)) {}

QString TDatabaseRecovery::MarkerPath(const QString& ADatabasePath)
{
    return ADatabasePath + QStringLiteral(".open");
}

bool TDatabaseRecovery::WasLeftOpen() const
{
    return QFileInfo::exists(MarkerPath(FPath)) && QFileInfo::exists(FPath);
}

QString TDatabaseRecovery::ToolPath(const QString& AName)
{
    // Debian names Firebird's isql "isql-fb"; Firebird's own packages keep their tools apart.
    const QStringList names = AName == QLatin1String("isql")
                                  ? QStringList{QStringLiteral("isql-fb"), QStringLiteral("isql")}
                                  : QStringList{AName};
    for (const QString& name : names) {
        const QString found = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/bin"), QStringLiteral("/usr/lib/firebird/3.0/bin"),
                   QStringLiteral("/opt/firebird/bin")});
        if (!found.isEmpty())
            return found;
    }
    return {};
}

TDatabaseRecovery::TRun TDatabaseRecovery::RunTool(const QString& AName, const QStringList& AArgs,
                                                   const QByteArray& AInput)
{
    TRun run;
    const QString program = ToolPath(AName);
    if (program.isEmpty()) {
        run.Output = QStringLiteral("Firebird's %1 is not installed.").arg(AName);
        return run;
    }
    // The tools open the file with the engine of their own process; they share the program's
    // lock folder so that they see whoever else has the file open.
    TDatabase::PrepareEnvironment();
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, QStringList{QStringLiteral("-user"), TDatabase::UserName()} + AArgs);
    if (!tool.waitForStarted()) {
        run.Output = tool.errorString();
        return run;
    }
    run.Started = true;
    if (!AInput.isEmpty())
        tool.write(AInput);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(ToolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        run.Crashed = true;
        run.Output = QString::fromLocal8Bit(tool.readAll()) +
                     QStringLiteral("\n%1 did not finish.").arg(AName);
        return run;
    }
    run.Output = QString::fromLocal8Bit(tool.readAll()).trimmed();
    run.Crashed = tool.exitStatus() == QProcess::CrashExit;
    run.ExitCode = tool.exitCode();
    return run;
}

TDatabaseRecovery::TValidation TDatabaseRecovery::ValidateFile(const QString& APath)
{
    // -n: validation only; without it gfix would already correct what it meets.
    const TRun run =
        RunTool(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"),
                                         QStringLiteral("-n"), QDir::toNativeSeparators(APath)});
    TValidation result;
    result.Report = run.Output;
    if (!run.Started)
        return result;
    if (run.Crashed) {
        result.State = TState::Damaged;
        result.Report = QStringLiteral("The engine crashed while reading the file.\n") + run.Output;
        return result;
    }
    // Someone else has the file open: that says nothing about the file.
    if (run.Output.contains(QLatin1String("already opened with engine instance")) ||
        run.Output.contains(QLatin1String("lock time-out")))
        return result;
    static const QRegularExpression errorCount(
        QStringLiteral("Number of [A-Za-z ]+ errors\\s*:\\s*(\\d+)"));
    bool errors = run.ExitCode != 0;
    for (auto it = errorCount.globalMatch(run.Output); it.hasNext();)
        errors = errors || it.next().captured(1).toInt() > 0;
    result.State = errors ? TState::Damaged : TState::Sound;
    return result;
}

void TDatabaseRecovery::ClearStaleLockFiles(const QString& ALockFolder)
{
    // Every process that maps the file holds a shared lock on it: an exclusive one that is
    // granted at once means that nobody does.
    const QDir folder(ALockFolder);
    for (const QString& name :
         folder.entryList({QStringLiteral("fb*_trace")}, QDir::Files | QDir::NoSymLinks)) {
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

TDatabaseRecovery::TValidation TDatabaseRecovery::Validate() const
{
    // Even a read-only validation attaches, and an attachment writes the header page: the
    // file that may be damaged is looked at through a copy.
    const QFileInfo info(FPath);
    QTemporaryDir work(info.dir().filePath(QStringLiteral(".drawscope-check-XXXXXX")));
    const QString copy = work.filePath(info.fileName());
    if (!work.isValid() || !QFile::copy(FPath, copy)) {
        TValidation result;
        result.Report = QStringLiteral("No room for a copy of %1 to check.")
                            .arg(QDir::toNativeSeparators(FPath));
        return result;
    }
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    // A killed writer leaves what its transaction had begun: record versions without their
    // index entries, a data page that its pointer page does not list yet. The validation counts
    // them as errors, although no reader ever meets them and the next sweep removes them; so
    // the copy is swept first, and only what the sweep leaves is damage. A sweep that fails on
    // the file, or crashes the engine, found damage itself.
    const TRun sweep = RunTool(QStringLiteral("gfix"), {QStringLiteral("-sweep"), copy});
    if (sweep.Started && (sweep.Crashed || sweep.ExitCode != 0)) {
        TValidation result;
        result.State = TState::Damaged;
        result.Report = QStringLiteral("gfix -sweep: ") + sweep.Output;
        return result;
    }
    return ValidateFile(copy);
}

bool TDatabaseRecovery::CorrectWarnings() const
{
    const TRun run = RunTool(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"),
                                                      QDir::toNativeSeparators(FPath)});
    static const QRegularExpression errorCount(
        QStringLiteral("Number of [A-Za-z ]+ errors\\s*:\\s*(\\d+)"));
    bool errors = !run.Started || run.Crashed || run.ExitCode != 0;
    for (auto it = errorCount.globalMatch(run.Output); it.hasNext();)
        errors = errors || it.next().captured(1).toInt() > 0;
    return !errors;
}

QString TDatabaseRecovery::KeepCopy(QString& AError) const
{
    const QFileInfo info(FPath);
    const QString copy = info.dir().filePath(
        QStringLiteral("%1-damaged-%2.%3").arg(info.completeBaseName(), Stamp(), info.suffix()));
    if (!QFile::copy(FPath, copy)) {
        AError =
            QStringLiteral("The copy %1 could not be written.").arg(QDir::toNativeSeparators(copy));
        return {};
    }
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

int TDatabaseRecovery::CountDraws(const QString& APath)
{
    const TRun run =
        RunTool(QStringLiteral("isql"), {QStringLiteral("-q"), QDir::toNativeSeparators(APath)},
                "SET HEADING OFF;\nSELECT 'DRAWS ' || COUNT(*) FROM draws;\n");
    static const QRegularExpression count(QStringLiteral("^DRAWS (\\d+)\\s*$"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = count.match(run.Output);
    if (run.Crashed || !m.hasMatch())
        return -1;
    return m.captured(1).toInt();
}

TDatabaseRecovery::TRepair TDatabaseRecovery::Repair() const
{
    TRepair result;
    const QFileInfo info(FPath);
    // Beside the database, so that the repaired file is moved into place, not copied.
    QTemporaryDir work(info.dir().filePath(QStringLiteral(".drawscope-repair-XXXXXX")));
    if (!work.isValid()) {
        result.Error = QStringLiteral("No room for the repair beside %1: %2")
                           .arg(QDir::toNativeSeparators(FPath), work.errorString());
        return result;
    }
    // Every tool attaches and writes to what it opens: it gets copies, never the file itself.
    const QString counted = work.filePath(QStringLiteral("count.FDB"));
    const QString damaged = work.filePath(QStringLiteral("damaged.FDB"));
    if (!QFile::copy(FPath, counted) || !QFile::copy(FPath, damaged)) {
        result.Error = QStringLiteral("The file could not be copied for the repair.");
        return result;
    }
    QFile::setPermissions(counted, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(damaged, QFile::ReadOwner | QFile::WriteOwner);
    result.DrawsBefore = CountDraws(counted);
    QFile::remove(counted);

    QStringList said;
    auto step = [&](const QString& ATool, const QStringList& AArgs,
                    const QByteArray& AInput = QByteArray()) {
        const TRun run = RunTool(ATool, AArgs, AInput);
        said.append(ATool + QLatin1Char(' ') + AArgs.join(QLatin1Char(' ')) +
                    QStringLiteral(":\n") + run.Output);
        if (!run.Started || run.Crashed || run.ExitCode != 0) {
            result.Error = run.Crashed ? QStringLiteral("%1 crashed on the file.").arg(ATool)
                                       : QStringLiteral("%1 failed: %2").arg(ATool, run.Output);
            return false;
        }
        return true;
    };
    QString repaired;
    const QString backup = work.filePath(QStringLiteral("backup.fbk"));
    const QString restored = work.filePath(QStringLiteral("restored.FDB"));
    // -ignore: go on past the errors that it cannot mend. -g: no garbage collection, which
    // would write to the damaged pages; -ig: go on past what fails its checks. The restore
    // builds every page anew and leaves the indexes off (-i) for the rebuild below.
    if (step(QStringLiteral("gfix"), {QStringLiteral("-mend"), QStringLiteral("-full"),
                                      QStringLiteral("-ignore"), damaged}) &&
        step(QStringLiteral("gbak"), {QStringLiteral("-b"), QStringLiteral("-g"),
                                      QStringLiteral("-ig"), damaged, backup}) &&
        step(QStringLiteral("gbak"),
             {QStringLiteral("-c"), QStringLiteral("-i"), backup, restored}))
        repaired = restored;
    // -b: a failing statement stops the script, and isql then ends with an error.
    if (!repaired.isEmpty() &&
        !step(QStringLiteral("isql"), {QStringLiteral("-b"), QStringLiteral("-q"), repaired},
              RebuildScript))
        repaired.clear();
    if (repaired.isEmpty()) {
        result.Report = said.join(QLatin1Char('\n'));
        return result;
    }
    const TValidation check = ValidateFile(repaired);
    said.append(QStringLiteral("gfix -v -full -n:\n") + check.Report);
    result.Report = said.join(QLatin1Char('\n'));
    if (check.State != TState::Sound) {
        result.Error = QStringLiteral("The repaired file still has errors.");
        return result;
    }
    result.DrawsAfter = CountDraws(repaired);
    if (result.DrawsAfter < 0) {
        result.Error = QStringLiteral("The repaired file cannot be read.");
        return result;
    }
    QFile::setPermissions(repaired, info.permissions());
    if (!QFile::remove(FPath) || !QFile::rename(repaired, FPath)) {
        result.Error = QStringLiteral("The repaired file could not replace %1.")
                           .arg(QDir::toNativeSeparators(FPath));
        return result;
    }
    QFile::remove(MarkerPath(FPath));
    result.Repaired = true;
    return result;
}

TOpenMarker::TOpenMarker(const QString& ADatabasePath)
    : FMarker(TDatabaseRecovery::MarkerPath(ADatabasePath))
{
    QFile marker(FMarker);
    // The content is for a person who finds the file; its presence alone is the signal.
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        marker.write(QStringLiteral("Drawscope has this database open (process %1, since %2).\n")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QDateTime::currentDateTime().toString(Qt::ISODate))
                         .toUtf8());
}

TOpenMarker::~TOpenMarker()
{
    QFile::remove(FMarker);
}
