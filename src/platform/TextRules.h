#pragma once
// The console's own text rules.
#include <QString>

namespace platform {

// Trims blanks (spaces only) at both ends, as the console trims names and
// fields; tabs and line ends stay.
QString trimBlanks(const QString& t);

} // namespace platform
