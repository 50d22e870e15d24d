#pragma once
// The requests to end the program that come from outside it: SIGTERM (a
// system shutdown, a service manager's stop), SIGINT (Ctrl+C in a terminal)
// and SIGHUP (the terminal closed). The signal handler only writes the
// signal's number into a pipe; a socket notifier on the GUI loop reads it
// and hands it to the program's own shutdown, so no Qt or console code ever
// runs inside the handler. A second request while the first is being served
// ends the process at once (exit status 128 + the signal), for the operator
// whose shutdown hangs.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace platform {

class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    // Catches the three signals for the life of the object; onSignal runs on
    // the thread that made it (the GUI thread), once, with the signal's
    // number. Only one may exist at a time; a second construction throws.
    explicit TerminationSignals(std::function<void(int)> onSignal, QObject* parent = nullptr);
    // Gives the signals back their default action.
    ~TerminationSignals() override;

    // "SIGTERM", "SIGINT", "SIGHUP" (else "signal N"), for the log.
    static QString name(int signal);

  private:
    void readPipe();
    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    bool delivered_ = false;
};

} // namespace platform
