#include "uShutdownSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t Received = 0;
int PipeFds[2] = {-1, -1};
TShutdownSignals* Instance = nullptr;

// Only async-signal-safe calls here: note the signal and wake the event loop.
void Handler(int ASignal)
{
    const int saved = errno;
    Received = ASignal;
    const unsigned char byte = static_cast<unsigned char>(ASignal);
    [[maybe_unused]] const ssize_t written = ::write(PipeFds[1], &byte, 1);
    errno = saved;
}

void InstallHandlers()
{
    struct sigaction action = {};
    action.sa_handler = Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        struct sigaction current = {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN &&
            !(current.sa_flags & SA_SIGINFO))
            continue; // started with the signal ignored (nohup): keep it so
        ::sigaction(signal, &action, nullptr);
    }
}

// The engine's shutdown callback: a shutdown that the engine starts on SIGINT or SIGTERM is
// refused, the program ends by itself and closes its connections on the way; every other
// shutdown (at exit) goes ahead.
int VetoSignalShutdown(const int AReason, const int, void*)
{
    const int kReasonSignal = -5; // fb_shutrsn_signal
    return AReason == kReasonSignal ? 1 : 0;
}

void VetoEngineShutdown()
{
    static bool done = false;
    if (done)
        return;
    // The client library is loaded by Qt's Firebird driver; nothing is loaded here.
    void* library = ::dlopen("libfbclient.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return;
    using TCallback = int (*)(const int, const int, void*);
    using TRegister = long (*)(long*, TCallback, const int, void*);
    const auto registerCallback =
        reinterpret_cast<TRegister>(::dlsym(library, "fb_shutdown_callback"));
    if (registerCallback) {
        long status[20] = {};
        const int kConfirmation = 1; // fb_shut_confirmation
        registerCallback(status, VetoSignalShutdown, kConfirmation, nullptr);
        done = true;
    }
    ::dlclose(library);
}

} // namespace

TShutdownSignals::TShutdownSignals()
{
    if (::pipe2(PipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    FNotifier = new QSocketNotifier(PipeFds[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TShutdownSignals::ReadPipe);
    InstallHandlers();
}

TShutdownSignals::~TShutdownSignals()
{
    Instance = nullptr;
}

TShutdownSignals* TShutdownSignals::Install()
{
    if (!Instance)
        Instance = new TShutdownSignals();
    return Instance;
}

int TShutdownSignals::Received()
{
    return ::Received;
}

void TShutdownSignals::ReclaimFromEngine()
{
    if (!Instance)
        return;
    VetoEngineShutdown();
    InstallHandlers();
}

void TShutdownSignals::ReadPipe()
{
    unsigned char byte = 0;
    while (::read(PipeFds[0], &byte, 1) == 1)
        emit Requested(int(byte));
}
