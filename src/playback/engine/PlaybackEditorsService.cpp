#include "playback/engine/PlaybackEditorsService.h"

#include "core/services/PlaybackEditors.h"
#include "playback/engine/PlaybackShortcutFrame.h"
#include "playback/engine/frmCommandViewer.h"
#include "playback/engine/frmKeyPad.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"

namespace playback {

namespace {
class Service final : public services::PlaybackEditors {
  public:
    // The keypad writes into the current row of the active playback
    // window's grid: the row the operator clicked.
    void openTimeKeypad(int, int, int column, QPoint screenPos) override {
        frmKeyPad::openFor(QStringLiteral("theGrid"), column, screenPos);
    }
    void openCommandBuilder(int, QPoint screenPos) override { frmCommandViewer::open(screenPos); }
    void loadShortcutsOnFrame(int playback, QWidget*) override {
        if (frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(playback))
            PlaybackShortcutFrame::of(*p).loadShortcutsOnFrame();
    }
};
} // namespace

services::PlaybackEditors& editorsService() {
    static Service s;
    return s;
}

} // namespace playback
