#include "uDatabase.h"

#include "uQuery.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

#include <unistd.h>

void TDatabase::PrepareEnvironment()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString name = QStringLiteral("drawscope-firebird");
    if (base.isEmpty() || !QFileInfo(base).isWritable()) {
        base = QDir::tempPath();
        name += QStringLiteral("-%1").arg(::getuid());
    }
    const QString path = QDir(base).filePath(name);
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(path));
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

void TDatabase::Open(const QString& AConnectionName, const QString& APath, const QString& APassword)
{
    if (!QSqlDatabase::isDriverAvailable(DriverName()))
        throw EDatabaseError(
            QStringLiteral("The Firebird driver of Qt (QIBASE) is not installed."));
    QSqlDatabase db = QSqlDatabase::contains(AConnectionName)
                          ? QSqlDatabase::database(AConnectionName, false)
                          : QSqlDatabase::addDatabase(DriverName(), AConnectionName);
    db.setDatabaseName(APath);
    db.setUserName(UserName());
    const QFileInfo file(APath);
    if (!file.exists()) {
        // A folder that cannot be read hides its files: say which it is.
        const QFileInfo folder(file.absolutePath());
        if (folder.exists() && (!folder.isReadable() || !folder.isExecutable()))
            throw EDatabaseError(QStringLiteral("The folder %1 cannot be read.")
                                     .arg(QDir::toNativeSeparators(folder.absoluteFilePath())));
        throw EDatabaseError(QStringLiteral("The database file %1 does not exist.")
                                 .arg(QDir::toNativeSeparators(APath)));
    }
    if (!file.isReadable())
        throw EDatabaseError(QStringLiteral("The database file %1 cannot be read.")
                                 .arg(QDir::toNativeSeparators(APath)));
    if (!file.isWritable())
        throw EDatabaseError(QStringLiteral("The database file %1 cannot be written; Drawscope "
                                            "needs to write to it.")
                                 .arg(QDir::toNativeSeparators(APath)));
    // The password stays in the connection only while it opens.
    db.setPassword(APassword);
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db.setPassword(QString());
        const QString text = DatabaseErrorText(error.driverText(), error.databaseText());
        if (text.contains(QLatin1String("Database already opened with engine instance")))
            throw EDatabaseError(QStringLiteral("The database %1 is in use by another program; "
                                                "Drawscope may be running already.")
                                     .arg(QDir::toNativeSeparators(APath)));
        throw EDatabaseError(text);
    }
    db.setPassword(QString());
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
