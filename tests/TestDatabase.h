#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// A fresh database built from db/*.sql in a temporary folder, open on a connection of its own.
// The scripts run once per test process; every fixture then gets its own copy of that file.
class TTestDatabase
{
public:
    TTestDatabase();
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase&) = delete;
    TTestDatabase& operator=(const TTestDatabase&) = delete;

    QString Path() const { return FPath; }
    QString ConnectionName() const { return FConnectionName; }
    QString Folder() const { return FDir.path(); }

    // Opens one more connection to the same file; closed by the fixture's destructor.
    QString OpenAnotherConnection();

    // Runs a statement through the project's statement helper (a test shortcut).
    void Exec(const QString& ASql);

    // The database file made from the scripts, built on first use.
    static QString TemplatePath();

private:
    QTemporaryDir FDir;
    QString FPath;
    QString FConnectionName;
    QStringList FExtraConnections;
};

// Writes a draw through add_draw on AConnection and returns its id. The lottery is a QVariant so
// that a test can also send none (a null) and see the procedure refuse it.
int AddDraw(const QString& AConnection, const QVariant& ALottery, QDate ADate, const QString& AMain,
            const QString& AExtra);
// Changes a draw through update_draw on AConnection.
void UpdateDraw(const QString& AConnection, const QVariant& AId, QDate ADate, const QString& AMain,
                const QString& AExtra);
