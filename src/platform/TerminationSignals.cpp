#include "platform/TerminationSignals.h"

#include "platform/Error.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int caught[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
// How many requests arrived, and the first one's signal; lock-free, so the
// handler may touch them.
std::atomic<int> g_requests{0};
std::atomic<int> g_first{0};
// Whether a further request may end the process now, and the exit status a
// further request left while it might not.
std::atomic<bool> g_mayEnd{true};
std::atomic<int> g_deferredExit{0};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);
bool g_caught = false;
bool g_listening = false;

extern "C" void onTerminationSignal(int signal) {
    if (g_requests.fetch_add(1) > 0) {
        if (g_mayEnd.load()) _exit(128 + signal);
        int none = 0;
        g_deferredExit.compare_exchange_strong(none, 128 + signal);
        // workKept() may have run between the two looks: then it is this
        // handler that ends the process.
        if (g_mayEnd.load()) _exit(g_deferredExit.load());
        return;
    }
    const int saved = errno;
    g_first.store(signal);
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe cannot happen: only the first request is written.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void setHandler(void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    for (int s : caught)
        sigaddset(&sa.sa_mask, s);
    sa.sa_flags = SA_RESTART;
    for (int s : caught)
        ::sigaction(s, &sa, nullptr);
}

} // namespace

void TerminationSignals::catchFromNow() {
    if (g_caught) return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        platform::raise(ErrPathFileAccess, QStringLiteral("No pipe for the termination signals"));
    g_requests = 0;
    g_first = 0;
    g_mayEnd = true;
    g_deferredExit = 0;
    g_caught = true;
    setHandler(onTerminationSignal);
}

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (g_listening)
        platform::raise(ErrInvalidCall, QStringLiteral("The termination signals are already caught"));
    catchFromNow();
    g_listening = true;
    // A request that came before is in the pipe already: the notifier
    // reports it at the loop's first turn.
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
}

TerminationSignals::~TerminationSignals() {
    setHandler(SIG_DFL);
    notifier_->setEnabled(false);
    for (int& fd : g_pipe) {
        ::close(fd);
        fd = -1;
    }
    g_requests = 0;
    g_first = 0;
    g_mayEnd = true;
    g_deferredExit = 0;
    g_caught = false;
    g_listening = false;
}

int TerminationSignals::requested() {
    return g_first.load();
}

void TerminationSignals::guardUnsavedWork() {
    g_mayEnd.store(false);
}

void TerminationSignals::workKept() {
    g_mayEnd.store(true);
    if (const int code = g_deferredExit.load()) _exit(code);
}

QString TerminationSignals::name(int signal) {
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("signal %1").arg(signal);
    }
}

void TerminationSignals::readPipe() {
    unsigned char byte = 0;
    if (::read(g_pipe[0], &byte, 1) != 1) return;
    // The shutdown runs once; what the handler has let through after it is
    // its own business (it ends the process).
    if (delivered_) return;
    delivered_ = true;
    notifier_->setEnabled(false);
    if (onSignal_) onSignal_(int(byte));
}

} // namespace platform
