#pragma once
// Reaches the console's windows by their names for the areas below the shell
// (start-up, show load, the console window), which cannot name their classes.
#include <QRect>
#include <QString>

#include "shell/DualViewLayout.h"

class QWidget;

namespace shell {

// The window of that name, created on first use; nullptr for a window the
// console does not have yet.
QWidget* windowByName(const QString& name);
// The same, hosted in the frame's document area when it is one of its windows
// (what the application shell's service answers).
QWidget* hostedWindow(const QString& name);
// Created and hosted; shown and raised; hidden (windows are kept until the
// program ends).
void loadWindow(const QString& name);
void showWindow(const QString& name);
void unloadWindow(const QString& name);

// The strip under the button screen that the strobe window (at the right,
// under the fixture list), the fog window (at the left) and the audio trigger
// panel (in the middle) share with the group submaster page (the whole
// strip, under them): the place of one of them in the frame's document area.
QRect stripPlace(const QString& name);
// Puts that window at its place in the strip.
void placeInStrip(const QString& name);

// The two-display layout for the displays and the frame as they are now
// (meaningful only while there are two displays).
DualViewPlaces currentDualViewPlaces();
// Keeps the frame at its place over both displays: a window manager that
// places a window leaving its maximised state after the request would move
// it onto the second display.
void holdFrameAt(const QRect& frame);
// Ends that hold (the one-display layout maximises the frame).
void releaseFrame();

} // namespace shell
