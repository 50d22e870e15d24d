#pragma once
// What the schedule grid's cell editors offer and write: the choosers'
// lists, the Start cell as the time picker's fields, the trigger a new
// button row takes, and the length a sequence file's steps add up to.
#include "showcontrol/scheduler/ScheduleFile.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace showcontrol::editing {

enum Column { eventType = 0, eventToExecute, trigger, day, start, length, playback };

// The chooser's items for the Event Type, Trigger, Day and Playback columns
// (each begins with an empty item); empty for the other columns.
QStringList chooserItems(int column);

// The Start cell as hours, minutes, seconds and hundredths. Read by their
// places in "hh:mm:ss.cc"; nothing for an empty cell.
struct StartFields {
    int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};
std::optional<StartFields> startFields(const QString& cell);
QString startText(const StartFields& f);

// The Trigger a Sequence or Multi Button row gets when its own is empty:
// the one of the data row above, else "Relative Time". Rows count from 1.
QString defaultTrigger(const std::vector<ScheduleRow>& rows, int row);

// The sequence buttons of a page folder as the chooser lists them
// (show\page\file), in name order; `pattern` picks "*.zsq" or "*.mul".
QStringList pageButtonItems(const QString& show, const QString& page, const QString& pattern);

// The Length of a "Sequence Shortcut" row: the fade times of the steps of the
// sequence file (below the program's Sequences folder) summed, as
// " 12.5  secs". Only the file is read; nothing when it cannot be read.
std::optional<QString> sequenceShortcutLength(const QString& relative);

// The Length of a "Start Media File" row from the file's length in seconds:
// whole minutes and the remaining seconds, each rounded halves to even, as
// "mm:ss".
QString mediaLengthText(double seconds);

} // namespace showcontrol::editing
