#pragma once
// The requests to end the program that come from outside it: SIGTERM (a
// system shutdown, a service manager's stop), SIGINT (Ctrl+C in a terminal)
// and SIGHUP (the terminal closed). The signal handler only writes the
// signal's number into a pipe; a socket notifier on the GUI loop reads it
// and hands it to the program's own shutdown, so no Qt or console code ever
// runs inside the handler. A second request while the first is being served
// ends the process at once (exit status 128 + the signal), for the operator
// whose shutdown hangs; once the program guards unsaved work, that waits
// until the first request's shutdown has kept it.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace platform {

class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    // Catches the three signals from now on, before anything listens (the
    // first line of main): a request that comes meanwhile waits in the pipe
    // for the first TerminationSignals object. Calling it again changes nothing.
    static void catchFromNow();

    // Catches the three signals for the life of the object; onSignal runs on
    // the thread that made it (the GUI thread), once, with the signal's
    // number, also for a request that came before the object. Only one may
    // exist at a time; a second construction throws.
    explicit TerminationSignals(std::function<void(int)> onSignal, QObject* parent = nullptr);
    // Gives the signals back their default action.
    ~TerminationSignals() override;

    // The signal of the first request since the signals were caught, 0 while
    // none has come (whether or not onSignal has run for it yet).
    static int requested();

    // From now on the first request's shutdown has work to keep: a further
    // request waits until workKept() instead of ending the process at once.
    static void guardUnsavedWork();
    // The first request's shutdown has kept what it had to keep: a further
    // request, also one that came meanwhile, ends the process at once.
    static void workKept();

    // "SIGTERM", "SIGINT", "SIGHUP" (else "signal N"), for the log.
    static QString name(int signal);

  private:
    void readPipe();
    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    bool delivered_ = false;
};

} // namespace platform
