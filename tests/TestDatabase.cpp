/*
 * Builds one database file per test process by running a CMake script that feeds the schema
 * scripts to the isql tool. Each TTestDatabase then gets a private copy in its own temporary
 * folder, opened on a connection with a unique name. AddDraw and UpdateDraw call the add_draw and
 * update_draw procedures with bound parameters on the connection they are given.
 */
#include "TestDatabase.h"

#include "uDatabase.h"
#include "uQuery.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// Shared by the fixtures and OpenAnotherConnection across the process, so no two connections get
// the same name.
QAtomicInt connectionCounter;

QString BuildTemplate()
{
    // Static, so the template outlives this call and every fixture that copies it; the folder is
    // removed when the process ends.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TEMPLATE.FDB"));
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(DRAWSCOPE_CMAKE_COMMAND),
                {QStringLiteral("-DISQL=" DRAWSCOPE_ISQL),
                 QStringLiteral("-DSCRIPTS_DIR=" DRAWSCOPE_DB_DIR),
                 QStringLiteral("-DDATABASE=") + path, QStringLiteral("-P"),
                 QStringLiteral(DRAWSCOPE_CREATE_DB_SCRIPT)});
    // Two minutes at most. A timeout or a non-zero exit aborts the process with the script's
    // merged output.
    if (!cmake.waitForFinished(120000) || cmake.exitCode() != 0)
        qFatal("Building the test database failed: %s", cmake.readAll().constData());
    return path;
}

} // namespace

QString TTestDatabase::TemplatePath()
{
    // A function-local static: the build runs once, on the first call, and C++ makes that
    // initialization thread-safe.
    static const QString path = BuildTemplate();
    return path;
}

TTestDatabase::TTestDatabase()
{
    TDatabase::PrepareEnvironment();
    FPath = FDir.filePath(QStringLiteral("DRAWSCOPE.FDB"));
    // Each fixture's folder is new, so the copy finds no file in the way, and the template stays
    // untouched for later fixtures.
    if (!QFile::copy(TemplatePath(), FPath))
        qFatal("Copying the test database failed");
    // Owner read and write make the copy writable whatever permissions the template file has.
    QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner);
    FConnectionName = QStringLiteral("test-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    TDatabase::Open(FConnectionName, FPath, QString());
}

TTestDatabase::~TTestDatabase()
{
    // This runs before the members are destroyed, so every connection is closed before FDir
    // deletes the folder with the file.
    for (const QString& name : FExtraConnections)
        TDatabase::Close(name);
    TDatabase::Close(FConnectionName);
}

QString TTestDatabase::OpenAnotherConnection()
{
    const QString name = QStringLiteral("test-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    TDatabase::Open(name, FPath, QString());
    FExtraConnections.append(name);
    return name;
}

void TTestDatabase::Exec(const QString& ASql)
{
    TQuery query(FConnectionName);
    query.SetSQL(ASql);
    query.Execute();
}

int AddDraw(const QString& AConnection, const QVariant& ALottery, QDate ADate, const QString& AMain,
            const QString& AExtra)
{
    TQuery q(AConnection);
    q.SetSQL(QStringLiteral("EXECUTE PROCEDURE add_draw(:lottery_id, :draw_date, :main_numbers, "
                            ":extra_numbers)"));
    q.SetParam(QStringLiteral("lottery_id"), ALottery);
    q.SetParam(QStringLiteral("draw_date"), ADate);
    q.SetParam(QStringLiteral("main_numbers"), AMain);
    q.SetParam(QStringLiteral("extra_numbers"), AExtra);
    // Open rather than Execute, because add_draw returns the new id as a row.
    q.Open();
    // value with a default avoids reading past the end when no row comes back.
    return q.Rows().value(0, TRow(QSqlRecord())).Int(QStringLiteral("draw_id"));
}

void UpdateDraw(const QString& AConnection, const QVariant& AId, QDate ADate, const QString& AMain,
                const QString& AExtra)
{
    TQuery q(AConnection);
    q.SetSQL(QStringLiteral("EXECUTE PROCEDURE update_draw (:draw_id, :draw_date, :main_numbers, "
                            ":extra_numbers)"));
    q.SetParam(QStringLiteral("draw_id"), AId);
    q.SetParam(QStringLiteral("draw_date"), ADate);
    q.SetParam(QStringLiteral("main_numbers"), AMain);
    q.SetParam(QStringLiteral("extra_numbers"), AExtra);
    q.Execute();
}
