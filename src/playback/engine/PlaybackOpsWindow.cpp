// The operations kept with each playback window: one PlaybackOps object held by
// a child of the window, so it lives and dies with it.
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/PlaybackShortcutFrame.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/engine/frmShowPresetData.h"

#include <QObject>

namespace playback {

namespace {

// What the operations ask of the window, answered by the window: its
// showing, caption and cue list, its shortcut buttons' marks, and the step
// event window that follows the events the playback receives.
class WindowCalls final : public PlaybackWindowCalls {
  public:
    explicit WindowCalls(frmPlayBackControl& p) : p_(p) {}
    void showWindow() override { p_.setVisible(true); }
    bool windowVisible() override { return p_.Visible(); }
    void displaySequenceData() override { p_.displaySequenceData(); }
    void setCaption(const QString& caption) override { p_.setCaption(caption); }
    void frameShortcutsCheck(const QString& sequence) override {
        PlaybackShortcutFrame::of(p_).checkActivePlaybacks(sequence);
    }
    void refreshStepEventWindow() override {
        if (frmShowPresetData::exists() && frmShowPresetData::instance().isVisible())
            frmShowPresetData::instance().updateGridData(false);
    }

  private:
    frmPlayBackControl& p_;
};

class OpsHolder : public QObject {
  public:
    explicit OpsHolder(frmPlayBackControl& p) : QObject(&p), ops(p), window(p) {
        setObjectName(QStringLiteral("PlaybackOps"));
        p.host.cueListCleared = [this](bool whole) { ops.cueListCleared(whole); };
        ops.window = &window;
    }
    PlaybackOps ops;
    WindowCalls window;
};

} // namespace

PlaybackOps& opsOf(frmPlayBackControl& playback) {
    for (QObject* child : playback.children())
        if (auto* h = dynamic_cast<OpsHolder*>(child)) return h->ops;
    return (new OpsHolder(playback))->ops;
}

void readSequenceIntoPlayback(frmPlayBackControl& playback, const QString& file, bool crossFade) {
    opsOf(playback).loadSeqenceIntoMemory(file, crossFade ? 1 : 0);
}

} // namespace playback
