#pragma once
// Registers every service's implementation and points every seam at the
// window that implements it. main() calls this once, before the start-up.
void installAllSeams();

namespace shell {
// The style's pixmap cache, in kilobytes, as installAllSeams() bounds it.
constexpr int styleCacheLimitKb = 256;
// Shows the frame maximised with the top bar in it and hosts the console
// window (hidden until the start-up places it), as the program starts.
void openConsoleWindows();
// Stops and joins every thread of the console's own, whatever ended the
// program (Close, SIGTERM, the end of a benchmark's show): the 3D view's
// render thread (its window is unloaded), the web remote's server, the wire
// and the settings writer; the media windows close too. Called after the
// event loop, before the application object goes: the X display it closes
// must not be drawn on by a thread still running.
void stopConsoleThreads();
} // namespace shell
