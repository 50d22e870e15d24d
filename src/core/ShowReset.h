#pragma once
// The program's one reset: what New and Load begin with, and what every test
// of testsupport::ProgramFolderTest starts from. Each area puts back what it
// keeps of the show through its own service (the auto-pilot and the button
// timers, the beat detector's capture and metronome, the locate and the live
// keys, the fixture list's rows, the stage plot's view and the top bar's view
// selection, the update window), then the tables the show file stores are
// emptied. The show's name, its file and the playbacks are the caller's: New
// and Load end the earlier show's playbacks first
// (showio::endEarlierShowsOutput).
namespace showreset {

void resetShow();

} // namespace showreset
