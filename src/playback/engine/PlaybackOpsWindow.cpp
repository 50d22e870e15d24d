// The operations kept with each playback window: one PlaybackOps object held by
// a child of the window, so it lives and dies with it.
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmPlayBackControl.h"

#include <QObject>

namespace playback {

namespace {

// What the operations ask of the window, answered by the window.
class WindowCalls final : public PlaybackWindowCalls {
  public:
    explicit WindowCalls(frmPlayBackControl& p) : p_(p) {}
    void showWindow() override { p_.setVisible(true); }
    bool windowVisible() override { return p_.Visible(); }
    void displaySequenceData() override { p_.displaySequenceData(); }
    void setCaption(const QString& caption) override { p_.setCaption(caption); }

  private:
    frmPlayBackControl& p_;
};

class OpsHolder : public QObject {
  public:
    explicit OpsHolder(frmPlayBackControl& p) : QObject(&p), ops(p), calls(p) {
        setObjectName(QStringLiteral("PlaybackOps"));
        p.host.cueListCleared = [this](bool whole) { ops.cueListCleared(whole); };
        ops.window = &calls;
    }
    PlaybackOps ops;
    WindowCalls calls;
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
