#pragma once
// The master shortcut list: the show's sequence files behind the master
// buttons (button n shows list element n + 1), its two arrangements, the
// relative path a dropped file is stored under and the window's typed button
// number.
#include <QString>
#include <QStringList>
#include <functional>

namespace buttons::master {

constexpr int buttonCount = 511;

// The part of a full path below the program's "Sequences" folder; empty for a
// path no longer than that folder and one character.
QString extractFolderAndSequence(const QString& fullPath);

// The list as stored: elements 1..N of the show's list in order (index 0 of
// the QStringList is element 1).
// Every non-blank element sorted without regard to case goes onto buttons 1
// to 511; element 1 is emptied, later elements keep their entries.
QStringList arrangeAlphabetically(const QStringList& list);
// The assigned buttons by their sequence's preferred playback (0 to 8; any
// other number, or an unreadable file, counts as 0), in button order within a
// playback. playbackOf returns the file's playback text as a number.
QStringList arrangeByPlayback(const QStringList& list,
                              const std::function<double(const QString&)>& playbackOf);

// What a key does to the typed number the window keeps in its caption.
struct TypedKey {
    int press = 0;           // the master button to press (0: none)
    bool pressTyped = false; // a press of the typed number was asked for
    bool toConsole = false;  // the key goes on to the console's key commands
};
// caption is the window's caption (it holds the typed number once the first
// key emptied the title); channels is the show's channel count.
TypedKey typedKeyDown(QString& caption, const QString& title, int keyCode, int channels);

} // namespace buttons::master
