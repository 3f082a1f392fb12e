/*
 * Builds one lock file per database in the shared lock folder, named from a hash of the database's
 * path, and explains in the user's language why it could not be taken. The constructor only names
 * the file. TryLock takes it, and FailureMessage reads the lock's last error, so it means
 * something only after a failed TryLock.
 */
#include "uInstanceLock.h"

#include "uDatabase.h"
#include "uTranslations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

TInstanceLock::TInstanceLock(const QString& ADatabasePath)
{
    const QFileInfo file(ADatabasePath);
    // Resolving links makes two spellings of one existing file share a lock; a file not yet made
    // falls back to its absolute path.
    const QString path = file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
    // The first 16 hex characters of the SHA-1 keep the name short, and the same path always gives
    // the same name.
    const QByteArray key =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    FLock = std::make_unique<QLockFile>(
        QDir(TDatabase::LockFolder())
            .filePath(QStringLiteral("drawscope-%1.lock").arg(QString::fromLatin1(key))));
    FLock->setStaleLockTime(0); // only a lock whose process is gone is stale
}

TInstanceLock::~TInstanceLock() = default;

bool TInstanceLock::TryLock()
{
    // Checking isLocked first lets a repeated call on a held lock succeed; tryLock(0) returns at
    // once instead of waiting.
    return FLock->isLocked() || FLock->tryLock(0);
}

QString TInstanceLock::FailureMessage(const QString& ALanguage) const
{
    // LockFailedError means another process holds the lock. Any other error is put down to the
    // folder: read-only when it exists as a directory, missing otherwise.
    if (FLock->error() == QLockFile::LockFailedError)
        return AlreadyRunningMessage(ALanguage);
    const QString folder = TDatabase::LockFolder();
    const QFileInfo info(folder);
    const QString key = info.isDir() ? QStringLiteral("LOCK_FOLDER_READONLY")
                                     : QStringLiteral("LOCK_FOLDER_MISSING");
    return TTranslations::Message(ALanguage, key).arg(QDir::toNativeSeparators(folder));
}

QString TInstanceLock::AlreadyRunningMessage(const QString& ALanguage)
{
    return TTranslations::Message(ALanguage, QStringLiteral("ALREADY_RUNNING"));
}
