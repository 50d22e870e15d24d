// The frames a fixed show sends, tick after tick, against a checksum table
// recorded once from a known-good build. Any change to how the tick reaches
// its values (caches, indexes, flags) must leave every byte of every frame as
// it was.
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/PlaybackFrame.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/OutputSink.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/FrameCalls.h"
#include "support/ScopedService.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QString>
#include <array>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Folds every frame it is given into one running checksum (FNV-1a, 64 bits).
class HashingSink : public OutputSink {
  public:
    explicit HashingSink(int universe) : universe_(universe) {}
    int universeNumber() const override { return universe_; }
    void sendDmxData(const uint8_t* levels512) override {
        for (int i = 0; i < 512; ++i)
            mix(*hash, levels512[i]);
    }
    static void mix(uint64_t& h, uint8_t byte) {
        h ^= byte;
        h *= 1099511628211ull;
    }
    uint64_t* hash = nullptr;

  private:
    int universe_;
};

constexpr int kTicks = 160;
constexpr int kBlock = 10; // ticks per checksum

// Three universes; four chases started a few ticks apart, each fading,
// delaying and following on its own times; two moving heads with fine
// channels; inverted channels; a blind playback; a live edit; a crossfade
// from the live output; a fade-out to the look beneath.
std::vector<uint64_t> runShow() {
    auto& frame = frmPlayBackManager::instance();
    frame.reDimAllPlaybackControls();
    frame.clearSinks();
    playbacktest::makeShow(1536, 1536);
    for (long c = 1; c <= 1536; ++c) {
        ZLC1::channelFadeOut(c) = c % 3 == 0;
        ZLC1::channelFade(c) = c % 13 != 0;
        ZLC1::channelInvert(c) = c % 7 == 0;
        if (c % 17 == 0) ZLC1::channelProperty(c) = QStringLiteral("none");
    }
    // Two moving heads: pan, pan fine, tilt, tilt fine.
    ZLC1::numberOfFixtures = 2;
    const long heads[2] = {20, 700};
    for (int f = 0; f < 2; ++f) {
        const long b = heads[f];
        ZLC1::channelProperty(b) = QStringLiteral("pan");
        ZLC1::channelProperty(b + 1) = QStringLiteral("pan fine");
        ZLC1::channelProperty(b + 2) = QStringLiteral("tilt");
        ZLC1::channelProperty(b + 3) = QStringLiteral("tilt fine");
        for (long c = b; c <= b + 3; ++c) {
            ZLC1::channelFade(c) = true;
            ZLC1::channelFadeOut(c) = false;
        }
        ZLC1::fixturePanChannel(f + 1) = static_cast<qint16>(b);
        ZLC1::fixturePanFineChannel(f + 1) = static_cast<qint16>(b + 1);
        ZLC1::fixtureTiltChannel(f + 1) = static_cast<qint16>(b + 2);
        ZLC1::fixtureTiltFineChannel(f + 1) = static_cast<qint16>(b + 3);
    }

    uint64_t hash = 14695981039346656037ull;
    std::vector<std::unique_ptr<HashingSink>> sinks;
    for (int u = 1; u <= 3; ++u) {
        sinks.push_back(std::make_unique<HashingSink>(u));
        sinks.back()->hash = &hash;
        frame.addSink(sinks.back().get());
    }
    Main::DMXDongle = true;

    // Chase k owns a block of channels, with a part shared with chase k+1
    // and (chases 1 and 3) one of the moving heads.
    struct Chase {
        long first, last;
        int steps;
        float up, down, delayUp, delayDown, follow;
        int dimmer;
    };
    const Chase chases[4] = {
        {1, 300, 4, 0.35f, 0.5f, 0.1f, 0.0f, 0.05f, 80},
        {250, 600, 3, 0.6f, 0.25f, 0.0f, 0.0f, 0.0f, 100},
        {560, 1100, 5, 0.2f, 0.45f, 0.0f, 0.15f, 0.1f, 65},
        {1000, 1536, 2, 0.75f, 0.75f, 0.05f, 0.05f, 0.0f, 100},
    };
    frmPlayBackControl* p[4] = {};
    for (int k = 0; k < 4; ++k) {
        frame.clkAddPlaybackControl(k + 1, false, true, false);
        p[k] = frame.findPlayback(k + 1);
        const Chase& ch = chases[k];
        int steps = ch.steps;
        p[k]->setMaxSequenceSteps(steps);
        for (long s = 1; s <= ch.steps; ++s) {
            for (long c = ch.first; c <= ch.last; ++c)
                p[k]->setChaserValue(c, s, static_cast<int32_t>((c * (31 + 6 * k) + s * 97) % 256));
            p[k]->fadeUpTimes(s) = ch.up * static_cast<float>(s % 2 + 1);
            p[k]->fadeDownTimes(s) = ch.down;
            p[k]->delayUpTimes(s) = ch.delayUp;
            p[k]->delayDownTimes(s) = ch.delayDown;
            p[k]->followTimes(s) = ch.follow;
        }
        for (long c = ch.first; c <= ch.last; ++c) {
            ZLC1::channelOwner(c) = static_cast<qint16>(k + 1);
            p[k]->setChannelTaken(c, true);
        }
        p[k]->dimmerSliderValue = ch.dimmer;
        p[k]->blindTimestamp = 10 + k;
    }
    // The heads move in fractions of a level, so the fine channels change.
    for (long s = 1; s <= 4; ++s) {
        p[0]->setChaserValue(20, s, static_cast<int32_t>(30 + 50 * s));
        p[0]->setChaserValue(22, s, static_cast<int32_t>(200 - 37 * s));
    }
    for (long s = 1; s <= 5; ++s) {
        p[2]->setChaserValue(700, s, static_cast<int32_t>(11 + 41 * s));
        p[2]->setChaserValue(702, s, static_cast<int32_t>(250 - 29 * s));
    }
    p[3]->dimmerScalesAll = true;

    std::vector<uint64_t> sums;
    for (int tick = 1; tick <= kTicks; ++tick) {
        switch (tick) {
        case 1:
            p[0]->cmdGo_Click();
            break;
        case 4:
            p[1]->cmdGo_Click();
            break;
        case 9:
            p[2]->cmdGo_Click();
            break;
        case 15:
            p[3]->cmdGo_Click();
            break;
        case 30:
            p[1]->setBlindMode(true);
            break;
        case 40:
            // A live edit takes a few channels of chase 3 for chase 1.
            for (long c = 580; c <= 590; ++c) {
                ZLC1::channelOwner(c) = 1;
                ZLC1::dmxValues(c) = 140;
            }
            ZLC1::channelLone(600) = true;
            ZLC1::channelSpotlight(601) = true;
            break;
        case 55:
            p[1]->setBlindMode(false);
            p[2]->dimmerSliderValue = 90;
            break;
        case 70: {
            p[0]->fadeFromCurrentFadeUpTime = 0.4f;
            int step = -1;
            p[0]->fadeFromCurrent(step, true, 0);
            break;
        }
        case 85:
            ZLC1::channelSpotlight(601) = false;
            ZLC1::channelFade(1200) = false;
            ZLC1::channelFadeOut(1201) = true;
            break;
        case 100: {
            // Chase 2 fades out onto what the others hold beneath it.
            p[1]->fadeFromCurrentScene = true;
            p[1]->fadeFromCurrentFadeDownTime = 0.5f;
            bool real = true;
            playback::opsOf(*p[1]).fadeOutFromCurrent(real, 0);
            break;
        }
        case 125:
            p[3]->setBlindMode(true);
            break;
        default:
            break;
        }
        frame.runMasterTick();
        for (long c = 1; c <= 1536; ++c) {
            const uint32_t v = static_cast<uint32_t>(ZLC1::dmxValues(c));
            for (int b = 0; b < 4; ++b)
                HashingSink::mix(hash, static_cast<uint8_t>(v >> (8 * b)));
        }
        if (tick % kBlock == 0) {
            sums.push_back(hash);
            hash = 14695981039346656037ull;
        }
    }
    frame.reDimAllPlaybackControls();
    frame.clearSinks();
    return sums;
}

class TickOutputReferenceTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        frmPlayBackManager::instance().HiResTimer1.setEnabled(false);
        frmPlayBackManager::instance().HiResTimer1.setInterval(50);
    }
    void TearDown() override {
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        frmPlayBackManager::instance().clearSinks();
        ProgramFolderTest::TearDown();
    }
    testsupport::PanelCalls panel_;
    // The frame as it answers for itself, with the look beneath a fading
    // playback, as in the program.
    testsupport::FrameCalls frameCalls_{frmPlayBackManager::service()};
};

// Recorded from the tick as it stood before its per-tick work was cached, and
// again when the heads' fine bytes came to follow a moving coarse level on
// every tick: compared channel by channel with the earlier build, only the
// four fine channels differ.
const std::array<uint64_t, kTicks / kBlock> kReference = {
    0xd508f89841ee1f39ull, 0x2f643095a86fd70full, 0x2a84c26db7102fa7ull, 0x82abe36e5cf8a37dull,
    0x17324854562801f7ull, 0xce9517de15b12fccull, 0x6d065e6f5d1e3479ull, 0x25682dc95c16c525ull,
    0x7a2b163c4efb3a69ull, 0xe6517bb3160cd8d5ull, 0xe25870e95b90b6afull, 0xa2ace51bddc5895dull,
    0x12d84bcb85773651ull, 0x847a24d1d73b0901ull, 0xd0cb5fe0f6df8167ull, 0x21230ff5059ad54cull,
};

} // namespace

TEST_F(TickOutputReferenceTest, EveryFrameMatchesTheRecordedChecksums) {
    const std::vector<uint64_t> sums = runShow();
    ASSERT_EQ(sums.size(), kReference.size());
    QString table;
    for (size_t i = 0; i < sums.size(); ++i)
        table += QString::asprintf("0x%016llxull,%s", static_cast<unsigned long long>(sums[i]),
                                   i % 4 == 3 ? "\n" : " ");
    for (size_t i = 0; i < sums.size(); ++i)
        EXPECT_EQ(sums[i], kReference[i])
            << "ticks " << i * kBlock + 1 << " to " << (i + 1) * kBlock << "; this build gives:\n"
            << table.toStdString();
}
