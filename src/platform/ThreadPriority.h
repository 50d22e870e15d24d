#pragma once
// Scheduling for the threads whose timing the audience sees (the wire that
// paces the DMX frames): real-time round-robin where the system allows it,
// otherwise the highest niceness the process may take, so that a busy
// machine delays them as little as it can.
namespace platform {

// Raises the calling thread; false when neither was allowed (the thread then
// keeps the ordinary priority).
bool makeThisThreadTimeCritical();

} // namespace platform
