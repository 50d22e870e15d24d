#pragma once
// The message pump long loops call between items, so a window stays
// responsive without re-entering the loop that called it.
namespace newDoEvents {

// Lets the user interface process its waiting events once, unless a pump is
// already running (then it does nothing).
void doEventsIfPending();
// Whether a pump is running now.
bool pumping();

} // namespace newDoEvents
