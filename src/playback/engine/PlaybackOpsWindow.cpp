// The operations kept with each playback window: one PlaybackOps object held by
// a child of the window, so it lives and dies with it. The first one installs
// the calls that the frame answers (the look beneath a playback, the times of
// another playback's step, the scene clipboard's source).
#include "core/ZLC1.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QObject>

namespace playback {

namespace {

class OpsHolder : public QObject {
  public:
    explicit OpsHolder(frmPlayBackControl& p) : QObject(&p), ops(p) {
        setObjectName(QStringLiteral("PlaybackOps"));
        p.host.cueListCleared = [this](bool whole) { ops.cueListCleared(whole); };
    }
    PlaybackOps ops;
};

void installFrameCalls() {
    auto& calls = opsCalls();
    if (!calls.valueBeneath)
        calls.valueBeneath = [](long channel, int me, int32_t& value, int& dimmer) {
            const frmPlayBackManager& f = frmPlayBackManager::instance();
            for (int i = f.DocumentCount; i >= 1; --i) {
                frmPlayBackControl* p = f.slot(i);
                if (!p || p->myPlaybackNumber == me || !p->Visible()) continue;
                const int32_t v = p->returnValueOfStep1(channel);
                if (v < 0) continue;
                value = v;
                dimmer = p->getDimmerValue();
                return true;
            }
            return false;
        };
    if (!calls.fadeTimesOf)
        calls.fadeTimesOf = [](int number, long step, float t[5]) {
            frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(number);
            if (!p) return false;
            p->giveMeFadeTimes(step, t[0], t[1], t[2], t[3], t[4]);
            return true;
        };
    if (!calls.setClipboardSource)
        calls.setClipboardSource = [](int number, int step) {
            frmPlayBackManager& f = frmPlayBackManager::instance();
            f.sceneMemoryBelongsToPlayBackNumber = static_cast<int16_t>(number);
            f.sceneCopiedFrom = step;
        };
    // The console mirrors the current playback, whichever playback asks.
    if (!calls.showFadetimeOnMain)
        calls.showFadetimeOnMain = [] {
            if (frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(ZLC1::currentPlayback))
                p->showFadetimeOnMain();
        };
    if (!calls.displaySequenceData)
        calls.displaySequenceData = [] {
            if (frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(ZLC1::currentPlayback))
                p->displaySequenceData();
        };
    if (!calls.clipboardSource)
        calls.clipboardSource = [](int& number, int& step) {
            const frmPlayBackManager& f = frmPlayBackManager::instance();
            number = f.sceneMemoryBelongsToPlayBackNumber;
            step = f.sceneCopiedFrom;
        };
}

} // namespace

PlaybackOps& opsOf(frmPlayBackControl& playback) {
    for (QObject* child : playback.children())
        if (auto* h = dynamic_cast<OpsHolder*>(child)) return h->ops;
    installFrameCalls();
    return (new OpsHolder(playback))->ops;
}

void readSequenceIntoPlayback(frmPlayBackControl& playback, const QString& file, bool crossFade) {
    opsOf(playback).loadSeqenceIntoMemory(file, crossFade ? 1 : 0);
}

} // namespace playback
