#pragma once

class TShutdownSignals;

// Ends the windowed program on a request to end from outside as closing its window would: an
// open dialog is cancelled (its input discarded, as Cancel would), every window closes, and
// the event loop ends with status 0, so that main() closes the database as usual. A draw that
// is being written when the request comes is written to its end first.
class TCloseOnSignal
{
public:
    static void Connect(TShutdownSignals* ASignals);
    // What a request does; public for tests.
    static void CloseAll();
};
