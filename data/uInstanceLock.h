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

    // False while another running Drawscope holds the database; a lock left behind by one
    // that crashed is taken over.
    bool TryLock();

    static QString AlreadyRunningMessage()
    {
        return QStringLiteral("Drawscope is already running with this database. Switch to its "
                              "window; this one closes.");
    }

private:
    std::unique_ptr<QLockFile> FLock;
};
