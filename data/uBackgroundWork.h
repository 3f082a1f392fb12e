#pragma once

#include <functional>

// Runs AWork on a thread of its own and returns when it has ended. Meanwhile the calling
// thread's event loop runs, so that its windows keep painting (disable what must not be
// touched). What AWork throws is thrown again here, on the calling thread. An application
// that quits meanwhile ends the loop early; the call still waits for AWork.
void RunInBackground(const std::function<void()>& AWork);

// Waits until no work started by RunInBackground is running any more, for at most AMsecs;
// false when some is still running then. For the end of the process: a write that has begun
// ends before the connections are closed under it.
bool WaitForBackgroundWork(int AMsecs);
