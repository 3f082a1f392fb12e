#include "uDatabase.h"

#include "uQuery.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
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

QString TDatabase::ReadPassword(const QString& ASettingsFile)
{
    if (!QFileInfo::exists(ASettingsFile))
        return {};
    QSettings settings(ASettingsFile, QSettings::IniFormat);
    return settings.value(QStringLiteral("database/password")).toString();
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
    db.setPassword(APassword);
    if (!QFileInfo::exists(APath))
        throw EDatabaseError(QStringLiteral("The database file %1 does not exist.")
                                 .arg(QDir::toNativeSeparators(APath)));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db.setPassword(QString());
        throw EDatabaseError(DatabaseErrorText(error.driverText(), error.databaseText()));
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
