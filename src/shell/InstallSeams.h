#pragma once
// Points every seam at the window that implements it. main() calls this once,
// before the start-up; areas not built yet leave their seams empty.
void installAllSeams();
