#pragma once
// Reaches the console's windows by their names for the areas below the shell
// (start-up, show load, the console window), which cannot name their classes.
#include <QString>

class QWidget;

namespace shell {

// The window of that name, created on first use; nullptr for a window the
// console does not have yet.
QWidget* windowByName(const QString& name);
// Installs showCore().loadWindow, showWindow and unloadWindow.
void installWindowRouter();

} // namespace shell
