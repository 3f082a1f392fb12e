#pragma once

#include <QObject>

class QSocketNotifier;

// The signals that ask a process to end (SIGINT, SIGTERM, SIGHUP), turned into something the
// program acts on between two steps of its own work: a flag that a loop without events can
// read, and a Qt signal delivered by the event loop. The embedded Firebird engine installs
// handlers of its own for SIGINT and SIGTERM on its first attach and shuts itself down on them,
// leaving the program with a dead connection; this unit keeps the signals for the program.
class TShutdownSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers once; call early in main(), before the first connection. Later
    // calls return the same object.
    static TShutdownSignals* Install();

    // The signal that asked the process to end, or 0 while none has come.
    static int Received();

    // Keeps the signals from the engine once it has attached: its shutdown on a signal is
    // vetoed through its shutdown callbacks, and the handlers of Install() are put back in
    // place of the engine's. Does nothing before Install().
    static void ReclaimFromEngine();

    // The exit status of a process that a signal ended: 128 and the signal's number.
    static int ExitStatus(int ASignal) { return 128 + ASignal; }

    ~TShutdownSignals() override;

signals:
    // A request to end came in; emitted on the thread of the event loop, once per signal.
    void Requested(int ASignal);

private:
    TShutdownSignals();
    void ReadPipe();

    QSocketNotifier* FNotifier = nullptr;
};
