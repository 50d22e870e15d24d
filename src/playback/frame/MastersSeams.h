#pragma once
// The masters' side of the frame's service: the submaster panel's columns
// and level memory, the grand master window's memory, the group page's grand
// master and blackout button. installMasterSeams() points the remaining
// seams (the group page's MIDI handlers) at their windows and lights the
// column of the active playback.
#include <QString>
#include <cstdint>

namespace frame {
void installMasterSeams();

namespace masters {
// The console's blackout reaches every visible playback.
void blackOutPlaybacks(bool blackOut);
// The group page's blackout button wears the top bar's look.
void setPageBlackoutButton(int colour, const QString& caption);
void loadAnotherFader(int number, const QString& alias, const QString& text);
void submasterValueMem(const int32_t* levels, long count);
void masterFaderValueMem(const int32_t* levels, long count);
int grandMaster();
// The submaster panel's faders from DMX input: how many there are, and
// playback n's fader set to percent as if it had been moved by hand.
int highestSubmasterFader();
void setSubmasterFader(int fader, double percent);
} // namespace masters
} // namespace frame
