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
// threads by niceness alone (a busy loop there must never lock the machine
// up), as far as the process may. Threads it starts afterwards inherit it.
bool raiseThisThread();
// Back to the ordinary niceness: for a thread started from a raised one that
// does work the tick must not wait for (a view's drawing).
void makeThisThreadOrdinary();

} // namespace platform
