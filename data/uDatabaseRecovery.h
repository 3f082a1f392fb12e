#pragma once

#include <QString>
#include <QStringList>

// A run of the program that did not end cleanly (killed, crashed, the machine went down) may
// have left a database whose pages were written only in part. Such a file can make the engine
// that reads it fail or crash, so it is checked before the program opens it, and repaired into a
// new file on request; the damaged file itself is never written to.
//
// Every look at a file that may be damaged runs Firebird's own tools (gfix, gbak, isql) in a
// process of their own: a crash of the engine there is a finding, not the end of the program.
class TDatabaseRecovery
{
public:
    enum class TState
    {
        Sound,     // the validation found no error (warnings left by a kill are harmless)
        Damaged,   // the validation found errors, or the engine failed on the file
        Unchecked, // the validation could not run (tool missing, file in use)
    };

    struct TValidation
    {
        TState State = TState::Unchecked;
        QString Report; // what the tool said, for the user and the tests
    };

    struct TRepair
    {
        bool Repaired = false; // the new file is sound and has replaced the damaged one
        int DrawsBefore = -1;  // draws readable in the damaged file; -1 when it cannot be read
        int DrawsAfter = -1;   // draws in the repaired file
        QString Error;         // why the repair failed, if it did
        QString Report;
    };

    explicit TDatabaseRecovery(QString ADatabasePath);

    // The marker beside the database that says a run has it open: "DRAWSCOPE.FDB.open".
    static QString MarkerPath(const QString& ADatabasePath);
    // True when a run had the database open and never came to its clean end.
    bool WasLeftOpen() const;

    // Removes from Firebird's lock folder the trace storage that no live process uses. The
    // engine guards it with a process-shared mutex that is not robust: a process killed while it
    // held it leaves every later one waiting there forever, before any file is opened.
    static void ClearStaleLockFiles(const QString& ALockFolder);

    // Firebird's full validation (as gfix -v -full) of a swept copy of the file beside it.
    TValidation Validate() const;

    // Runs Firebird's validation with its routine corrections (as gfix -v -full) on the file
    // itself; only for a file that Validate found sound. A kill can leave a pointer page with
    // stale flags for one of its data pages (such as "secondary versions only"), which the
    // validation only warns about, but which hides that page from every scan of its table while
    // an index still leads to its rows; the validation sets the flags from the pages themselves.
    // False when the tool could not run or found errors.
    bool CorrectWarnings() const;

    // Copies the damaged file beside it under a name with the time, such as
    // "DRAWSCOPE-damaged-20250301-142501.FDB"; returns the copy's path, or empty with AError.
    QString KeepCopy(QString& AError) const;

    // Repairs into a new file; when that is sound it replaces the database and the marker goes.
    // gfix -mend first drops what cannot be read (a backup of the damaged file alone stops at
    // the first broken record), then gbak makes a backup that skips what fails its checks and
    // restores it anew (mending alone leaves errors behind).
    TRepair Repair() const;

    // The number of draws in a file as the engine reads it in a process of its own; -1 when it
    // cannot.
    static int CountDraws(const QString& APath);

    // The path of one of Firebird's tools ("gfix", "gbak", "isql"); empty when it is missing.
    static QString ToolPath(const QString& AName);

private:
    struct TRun
    {
        bool Crashed = false;
        bool Started = false;
        int ExitCode = 0;
        QString Output;
    };
    static TRun RunTool(const QString& AName, const QStringList& AArgs,
                        const QByteArray& AInput = QByteArray());
    static TValidation ValidateFile(const QString& APath);

    QString FPath;
};

// Marks the database as open for as long as the object lives: the marker is written on creation
// and removed by the destructor, which only a clean end of the program reaches.
class TOpenMarker
{
public:
    explicit TOpenMarker(const QString& ADatabasePath);
    ~TOpenMarker();
    TOpenMarker(const TOpenMarker&) = delete;
    TOpenMarker& operator=(const TOpenMarker&) = delete;

private:
    QString FMarker;
};
