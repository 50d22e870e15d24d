#pragma once
// Points the seams of the masters at their windows: the submaster panel's
// columns and level memory, the grand master window's memory, the group
// page's grand master and its MIDI handlers, and the step values of the
// frame's routes.
namespace frame {
void installMasterSeams();
} // namespace frame
