#pragma once

#include <QString>

// Opening the embedded Firebird database.
class TDatabase
{
public:
    // Points Firebird's lock files at a folder of the current user's own, unless FIREBIRD_LOCK
    // is set already: the default folder is not usable by a normal user once root has used
    // Firebird, and two users must not share one. Call before the first connection.
    static void PrepareEnvironment();

    // The folder of the lock files of the current user (FIREBIRD_LOCK).
    static QString LockFolder();

    // The database password of the installation, from the settings file (key
    // "database/password"); empty when the file has none. Never shown or logged.
    static QString ReadPassword(const QString& ASettingsFile);

    // Opens the database file at APath on a new connection named AConnectionName, embedded, as
    // SYSDBA. Throws EDatabaseError with the driver's message when that fails, or with the
    // program's own in ALanguage where it knows the reason; the connection name is then left
    // registered but closed.
    static void Open(const QString& AConnectionName, const QString& APath, const QString& APassword,
                     const QString& ALanguage = QStringLiteral("en"));

    // Closes and forgets the connection; nothing happens for a name that is not registered.
    static void Close(const QString& AConnectionName);

    static QString DriverName() { return QStringLiteral("QIBASE"); }
    static QString UserName() { return QStringLiteral("SYSDBA"); }
};
