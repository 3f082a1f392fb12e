#include "uBackgroundWork.h"

#include "uErrors.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <exception>
#include <memory>

namespace {

// How many works run. Never destroyed: the process's exit handlers ask for it after static
// objects may have gone.
struct TRunning
{
    QMutex Mutex;
    QWaitCondition Ended;
    int Count = 0;
};

TRunning& Running()
{
    static TRunning* running = new TRunning;
    return *running;
}

void WorkEnded()
{
    const QMutexLocker lock(&Running().Mutex);
    --Running().Count;
    Running().Ended.wakeAll();
}

} // namespace

void RunInBackground(const std::function<void()>& AWork)
{
    std::exception_ptr failure;
    {
        const QMutexLocker lock(&Running().Mutex);
        ++Running().Count;
    }
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            AWork();
        } catch (...) {
            failure = std::current_exception();
        }
        WorkEnded();
    }));
    QEventLoop loop;
    // Queued to this thread: a thread that ends before the loop runs is not missed.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    if (!thread->isRunning() && !thread->isFinished()) { // the system gave no thread
        WorkEnded();
        throw EDrawscopeError(QStringLiteral("The system could not start a thread for the work."));
    }
    if (!thread->isFinished())
        loop.exec();
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}

bool WaitForBackgroundWork(int AMsecs)
{
    const QDeadlineTimer deadline(AMsecs);
    const QMutexLocker lock(&Running().Mutex);
    while (Running().Count > 0)
        if (!Running().Ended.wait(&Running().Mutex, deadline))
            return Running().Count == 0;
    return true;
}
