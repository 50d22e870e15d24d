#pragma once
// Keys as the console knows them: a held key is one press and its repeats,
// and comes up once. X11 sends each repeat of a held key as a release and a
// press of the same moment. Qt marks most of those pairs as repeats, but when
// the release is read before its press has arrived the pair comes unmarked,
// and a bump button would go off and on again.
//
// The application filter installed here swallows the marked releases, and
// holds back an unmarked release from the keyboard for a moment: a press of
// the same key and the same time stamp after it shows it was a repeat, and it
// is dropped; anything else, or the wait running out, delivers it as it came.
#include <QtGlobal>

namespace platform {

// How long an unmarked release waits for the press of its pair.
constexpr int keyRepeatPairWaitMs = 50;

// The filter installed last sees the events first: install it after the
// other application key filters (installing it again moves it to the front).
void installKeyRepeatFilter();

} // namespace platform
