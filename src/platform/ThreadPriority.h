#pragma once
// Scheduling for the threads whose timing the audience sees (the wire that
// paces the DMX frames): real-time round-robin where the system allows it,
// otherwise the highest niceness the process may take, so that a busy
// machine delays them as little as it can.
namespace platform {

// Raises the calling thread; false when neither was allowed (the thread then
// keeps the ordinary priority).
bool makeThisThreadTimeCritical();

// For the user-interface thread, which runs the master tick: above ordinary
// threads by niceness (a busy loop there must never lock the machine up), as
// far as the process may; real-time only for the short holds below. Threads
// it starts afterwards inherit it.
bool raiseThisThread();
// Back to the ordinary niceness: for a thread started from a raised one that
// does work the tick must not wait for (a view's drawing).
void makeThisThreadOrdinary();

// Holds the calling thread on time while it lives, for the raised
// user-interface thread as it waits for a deadline it must keep: real-time
// round-robin below the wire, where the system allows it (threads started
// meanwhile come out ordinary). Holds nest; the thread goes back to its
// niceness when the last one on it ends, so each must end on the thread that
// made it. Where the system grants real time by a limit alone, the thread
// keeps starting its threads ordinary after its first hold (at niceness 0).
class OnTimeHold {
  public:
    OnTimeHold();
    ~OnTimeHold();
    OnTimeHold(const OnTimeHold&) = delete;
    OnTimeHold& operator=(const OnTimeHold&) = delete;
    // Whether this thread runs held now (false where the system refused).
    static bool held();
    // Whether the system has refused a hold for want of the right to one.
    static bool refused();
};

} // namespace platform
