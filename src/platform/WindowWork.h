#pragma once
// Window work that the master tick's engine asks for (a step number, a
// button's face, a panel's figures) while the tick makes its frame: it waits
// until the frame is out, so that a press's tick, which moves more windows
// than any other, publishes as fast as an ordinary one. Outside such a tick
// the work runs at once, and work of the same owner and part still waiting
// from an earlier tick is dropped: it is older.
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace platform {

class WindowWork {
  public:
    // Runs `work` now, or, while the frame is being made (holding), once it
    // is out: at the next run(), or from the event loop if the tick that
    // queued it shows no windows (a pumped tick, a catch-up step). Work for
    // the same owner and part queued again replaces the earlier one in its
    // place, so a face is drawn once as it stands last. Work whose owner has
    // gone is left out.
    static void later(QObject* owner, int part, std::function<void()> work);
    // Set by the master tick around the part of a tick before its frame send.
    static void setHolding(bool on);
    static bool holding();
    // The queued work, in order (work it queues meanwhile runs at once).
    static void run();

  private:
    struct Item {
        QPointer<QObject> owner;
        const QObject* key;
        int part;
        std::function<void()> work;
    };
    static std::vector<Item>& queue();
};

} // namespace platform
