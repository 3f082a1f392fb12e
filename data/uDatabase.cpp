#include "uDatabase.h"

#include "uBackgroundWork.h"
#include "uQuery.h"
#include "uShutdownSignals.h"
#include "uTranslations.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>

#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace {

// A folder for lock files of the user's own: readable and writable by nobody else.
void MakePrivateFolder(const QString& APath)
{
    if (QFileInfo::exists(APath) || !QDir().mkpath(APath))
        return;
    QFile::setPermissions(APath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs when the process ends by exit() with connections still open, e.g. when Qt ends it on a
// broken connection to the display: without it the engine's own exit handler shuts the client
// library down first, and Qt's list of connections, destroyed after it, detaches through the
// dead library and crashes.
// A write running on a connection of another thread ends first, and closes that connection
// itself.
void CloseAllAtExit()
{
    WaitForBackgroundWork(30000);
    for (const QString& name : QSqlDatabase::connectionNames())
        TDatabase::Close(name);
}

// Copies the engine's module of character sets from the system's folder AFrom to ATo, unless
// the copy there has the same size and time already. A link would not do: the engine then
// loads the module but reports each of its character sets as not installed. A copy that
// cannot be made leaves the engine without those character sets, which the program's own
// database does not use.
void CopyCharacterSets(const QString& AFrom, const QString& ATo)
{
    const QString name = QStringLiteral("libfbintl.so");
    const QFileInfo source(QDir(AFrom).filePath(name));
    const QString target = QDir(ATo).filePath(name);
    const QFileInfo copy(target);
    if (!source.isFile() || (copy.isFile() && copy.size() == source.size() &&
                             copy.lastModified() == source.lastModified()))
        return;
    QFile in(source.filePath());
    if (!QDir().mkpath(ATo) || !in.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = in.readAll();
    // Written whole, given the source's time and moved into place: another process of the same
    // folder may load it now.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.flush())
        return;
    out.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
    out.commit();
}

// The engine's settings for this program and the Firebird tools it starts: the system's own,
// with one change. Garbage collection is done by the connections that meet old record versions,
// as Firebird's classic server does, instead of by a thread of the engine: Firebird 3.0 now and
// then hangs at exit joining that thread (gfix, isql and the program alike), and a single-user
// program gains nothing from it. The engine reads its settings from the folder that FIREBIRD
// names; the plugins and messages keep their places. The module of the character sets beyond
// UTF-8 is looked for in that folder, so a copy of the system's goes there: without it the
// engine has none of them and logs its failure to load the module once for each. A FIREBIRD
// set by the user is left alone.
void UsePrivateEngineSettings(const QString& ALockFolder)
{
    if (qEnvironmentVariableIsSet("FIREBIRD"))
        return;
    const QString folder = QDir(ALockFolder).filePath(QStringLiteral("engine"));
    MakePrivateFolder(folder);
    QByteArray settings;
    QByteArray plugins;
    QString intl;
    const QString debianIntl = QDir(QLibraryInfo::path(QLibraryInfo::LibrariesPath))
                                   .filePath(QStringLiteral("firebird/3.0/intl"));
    for (const auto& [system, systemIntl] :
         {std::pair{QStringLiteral("/etc/firebird/3.0"), debianIntl},
          std::pair{QStringLiteral("/opt/firebird"), QStringLiteral("/opt/firebird/intl")}}) {
        QFile conf(QDir(system).filePath(QStringLiteral("firebird.conf")));
        if (!conf.open(QIODevice::ReadOnly))
            continue;
        settings = conf.readAll();
        QFile pluginsConf(QDir(system).filePath(QStringLiteral("plugins.conf")));
        if (pluginsConf.open(QIODevice::ReadOnly))
            plugins = pluginsConf.readAll();
        intl = systemIntl;
        break;
    }
    settings += "\n# Drawscope: garbage collection by the connections, no engine thread for it.\n"
                "GCPolicy = cooperative\n";
    // Written whole and moved into place: another process of the same folder may read it now.
    auto write = [&folder](const QString& AName, const QByteArray& AContent) {
        const QString path = QDir(folder).filePath(AName);
        QFile current(path);
        if (current.open(QIODevice::ReadOnly) && current.readAll() == AContent)
            return true;
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(AContent) == AContent.size() &&
               file.commit();
    };
    if (!write(QStringLiteral("firebird.conf"), settings) ||
        (!plugins.isEmpty() && !write(QStringLiteral("plugins.conf"), plugins)))
        return; // the engine then keeps the system's settings
    if (!intl.isEmpty())
        CopyCharacterSets(intl, QDir(folder).filePath(QStringLiteral("intl")));
    qputenv("FIREBIRD", QFile::encodeName(folder));
}

} // namespace

void TDatabase::PrepareEnvironment()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK")) {
        // A folder named but not made yet is made as the default one would be; one that cannot
        // be made is reported by the instance lock, which is the first to need it.
        const QString named = QDir::cleanPath(qEnvironmentVariable("FIREBIRD_LOCK"));
        MakePrivateFolder(named);
        UsePrivateEngineSettings(named);
        return;
    }
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString name = QStringLiteral("drawscope-firebird");
    if (base.isEmpty() || !QFileInfo(base).isWritable()) {
        base = QDir::tempPath();
        name += QStringLiteral("-%1").arg(::getuid());
    }
    const QString path = QDir(base).filePath(name);
    MakePrivateFolder(path);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(path));
    UsePrivateEngineSettings(path);
}

QString TDatabase::LockFolder()
{
    PrepareEnvironment();
    return qEnvironmentVariable("FIREBIRD_LOCK");
}

QString TDatabase::ReadPassword(const QString& ASettingsFile)
{
    // Read by hand rather than with QSettings, which would cut a password at ";" or take
    // quotes and backslashes as escapes: the value is everything after "password=".
    QFile file(ASettingsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString section;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && section.compare(QLatin1String("database"), Qt::CaseInsensitive) == 0 &&
            line.left(eq).trimmed().compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

void TDatabase::Open(const QString& AConnectionName, const QString& APath, const QString& APassword,
                     const QString& ALanguage)
{
    const auto text = [&](const char* AKey) {
        return TTranslations::Message(ALanguage, QLatin1String(AKey));
    };
    if (!QSqlDatabase::isDriverAvailable(DriverName()))
        throw EDatabaseError(text("DB_DRIVER_MISSING"));
    QSqlDatabase db = QSqlDatabase::contains(AConnectionName)
                          ? QSqlDatabase::database(AConnectionName, false)
                          : QSqlDatabase::addDatabase(DriverName(), AConnectionName);
    db.setDatabaseName(APath);
    db.setUserName(UserName());
    // The driver has loaded the client library: its shutdown on a signal is vetoed before the
    // first attach installs the engine's handlers.
    TShutdownSignals::ReclaimFromEngine();
    const QFileInfo file(APath);
    if (!file.exists()) {
        // A folder that cannot be read hides its files: say which it is.
        const QFileInfo folder(file.absolutePath());
        if (folder.exists() && (!folder.isReadable() || !folder.isExecutable()))
            throw EDatabaseError(text("DB_FOLDER_UNREADABLE")
                                     .arg(QDir::toNativeSeparators(folder.absoluteFilePath())));
        throw EDatabaseError(text("DB_FILE_MISSING").arg(QDir::toNativeSeparators(APath)));
    }
    if (!file.isReadable())
        throw EDatabaseError(text("DB_FILE_UNREADABLE").arg(QDir::toNativeSeparators(APath)));
    if (!file.isWritable())
        throw EDatabaseError(text("DB_FILE_READONLY").arg(QDir::toNativeSeparators(APath)));
    // The password stays in the connection only while it opens.
    db.setPassword(APassword);
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db.setPassword(QString());
        const QString reason = DatabaseErrorText(error.driverText(), error.databaseText());
        if (reason.contains(QLatin1String("Database already opened with engine instance")))
            throw EDatabaseError(text("DB_IN_USE").arg(QDir::toNativeSeparators(APath)));
        throw EDatabaseError(reason);
    }
    db.setPassword(QString());
    // Handlers of exit() run in the reverse order of their registration: this one, registered
    // after the engine's, runs before it.
    static const bool closeAtExit [[maybe_unused]] = std::atexit(CloseAllAtExit) == 0;
    // The engine has put its handlers of SIGINT and SIGTERM in place of the program's: put
    // those back.
    TShutdownSignals::ReclaimFromEngine();
}

void TDatabase::Close(const QString& AConnectionName)
{
    if (!QSqlDatabase::contains(AConnectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(AConnectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(AConnectionName);
}
