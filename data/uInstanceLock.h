#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Keeps a second Drawscope of the same user off a database that one already has open: the
// embedded engine allows one process per database file.
class TInstanceLock
{
public:
    explicit TInstanceLock(const QString& ADatabasePath);
    ~TInstanceLock();

    // False while another running Drawscope holds the database, or when the lock file cannot
    // be made; a lock left behind by one that crashed is taken over.
    bool TryLock();

    // Why TryLock failed, in ALanguage: another Drawscope has the database, or the folder of
    // the lock files is missing or cannot be written.
    QString FailureMessage(const QString& ALanguage) const;

    static QString AlreadyRunningMessage(const QString& ALanguage = QStringLiteral("en"));

private:
    std::unique_ptr<QLockFile> FLock;
};
