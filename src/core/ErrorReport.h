#pragma once
// The two ways an operation that traps its own errors reports them: a message
// box "error in <operation>: <description>", or a line in app.log.
#include "platform/Error.h"

#include <QString>
#include <exception>

// The description of any error: a platform::Error's description (or its
// number's standard text), otherwise the exception's own text.
QString errorText(const std::exception& e);

// Message box "error in " + operation + ": " + description.
void reportError(const QString& operation, const std::exception& e);

// app.log line: text followed at once by the description.
void reportErrorToLog(const QString& text, const std::exception& e);

// Where a write made in the background (the settings files, the delayed
// writes of button states) reports that it failed: a line in app.log and the
// text in the title's status, never a message box, since these writes run
// from timers and the network. Made by the console window.
void reportBackgroundWritesFailing();

// Tells the operator, in a message box and in app.log, that the settings file
// at `path` exists but cannot be read, and that the console goes on without
// it and leaves it as it is; nothing when it can be read or is missing.
// Returns whether it told.
bool reportUnreadableSettings(const QString& path);
