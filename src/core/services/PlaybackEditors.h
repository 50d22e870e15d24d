#pragma once
// Services of the playback's editing windows that a playback window opens:
// the time keypad, the command builder, the shortcut frame and the step
// event window. A playback is named by its number.
#include "core/Services.h"

#include <QPoint>

class QWidget;

namespace services {

class AbsentPlaybackEditors;

class PlaybackEditors {
  public:
    using Absent = AbsentPlaybackEditors;
    static constexpr const char* serviceName = "playback editors";
    virtual ~PlaybackEditors() = default;

    // The time keypad for a cell of the cue-list grid (column 2..7 of the
    // step's row), placed at the pointer (screen pixels). The keypad writes
    // its value through frmPlayBackControl::setGridCell.
    virtual void openTimeKeypad(int playback, int step, int column, QPoint screenPos) = 0;
    // The command builder for the current step's command, at the pointer.
    virtual void openCommandBuilder(int playback, QPoint screenPos) = 0;
    // Builds the shortcut buttons on the playback window's shortcut frame.
    virtual void loadShortcutsOnFrame(int playback, QWidget* frame) = 0;
};

// The playback editors absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentPlaybackEditors : public PlaybackEditors {
  public:
    void openTimeKeypad(int playback, int step, int column, QPoint screenPos) override {
        (void)playback;
        (void)step;
        (void)column;
        (void)screenPos;
    }
    void openCommandBuilder(int playback, QPoint screenPos) override {
        (void)playback;
        (void)screenPos;
    }
    void loadShortcutsOnFrame(int playback, QWidget* frame) override {
        (void)playback;
        (void)frame;
    }
};

inline PlaybackEditors& playbackEditors() {
    return get<PlaybackEditors>();
}

} // namespace services
