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
} // namespace shell
