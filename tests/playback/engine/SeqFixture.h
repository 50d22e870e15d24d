#pragma once
// Playbacks for the sequence, transport and recording tests: engines with
// their operations, numbered, with priorities the ownership rule can ask for.
#include "core/ZLC1.h"
#include "playback/engine/PlaybackEngine.h"
#include "playback/engine/PlaybackOps.h"
#include "support/FrameCalls.h"
#include "support/PlaybackCalls.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <deque>
#include <memory>
#include <vector>

namespace seqtest {

struct Playback {
    std::unique_ptr<playback::PlaybackEngine> engine;
    std::unique_ptr<playback::PlaybackOps> ops;
    playback::PlaybackEngine& e() { return *engine; }
    playback::PlaybackOps& o() { return *ops; }
};

class SeqTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        makeShow(512, 16);
    }
    void TearDown() override {
        playbacks.clear();
        playback::ownership::setPriorityLookup(nullptr);
        fakes.clear();
        window.on = {};
        frameCalls_.clear();
        ProgramFolderTest::TearDown();
    }
    void makeShow(long channels, long patched) {
        playbacks.clear();
        playbacktest::makeShow(channels, patched);
        ZLC1::showFileName = folder() + QStringLiteral("/Configurations/Show.ZCF");
        fakes.clear();
        window.on = {};
        frameCalls_.clear();
        playback::ownership::setPriorityLookup([this](int n) {
            for (auto& p : playbacks)
                if (p.engine->myPlaybackNumber == n) return int(p.engine->playbackPriority);
            return 0;
        });
    }
    Playback& add(int number, int priority = 5) {
        Playback p;
        p.engine = std::make_unique<playback::PlaybackEngine>();
        p.engine->host.tickIntervalMs = [] { return 50; };
        p.engine->setMyPlayBackNumber(number);
        p.engine->playbackPriority = priority;
        p.ops = std::make_unique<playback::PlaybackOps>(*p.engine);
        p.ops->window = &window;
        p.engine->host.cueListCleared = [o = p.ops.get()](bool whole) { o->cueListCleared(whole); };
        playbacks.push_back(std::move(p));
        return playbacks.back();
    }
    // A cue list: steps[s][c] is channel c + 1 in step s + 1; the playback owns
    // every channel the list names.
    static void cueList(Playback& p, const std::vector<std::vector<int>>& steps, float fade = 0.2f) {
        int n = static_cast<int>(steps.size());
        p.e().setMaxSequenceSteps(n);
        for (size_t s = 0; s < steps.size(); ++s) {
            const long step = static_cast<long>(s + 1);
            for (size_t c = 0; c < steps[s].size(); ++c) {
                p.e().setChaserValue(static_cast<long>(c + 1), step, steps[s][c]);
                ZLC1::channelOwner(static_cast<long>(c + 1)) = static_cast<qint16>(p.e().myPlaybackNumber);
            }
            p.e().fadeUpTimes(step) = fade;
            p.e().fadeDownTimes(step) = fade;
        }
    }
    // The services the operations call, and the window every playback here has.
    testsupport::PlaybackCalls fakes;
    testsupport::PlaybackWindowFake window;
    std::deque<Playback> playbacks; // references stay valid as playbacks are added
    // What the engine calls of the windows above it and of the masters.
    testsupport::PanelCalls& panel_ = fakes;
    testsupport::FrameCalls frameCalls_{testsupport::absentFrame()};
};

} // namespace seqtest
