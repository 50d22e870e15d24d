// Refreshing a playback's channels from its changed file, or from its own cue
// list when it has no file to trust.
#include "SeqFixture.h"
#include "playback/engine/SequenceFile.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace seqtest;

namespace {

class RefreshTest : public SeqTest {
  protected:
    // Playback 1 with two steps on channels 1..5 (channel 5: 0 then 100),
    // saved, standing on step 2 with the timer stopped.
    Playback& saved() {
        Playback& p = add(1);
        cueList(p, {{1, 1, 1, 1, 0}, {2, 2, 2, 2, 100}});
        path = folder() + QStringLiteral("/Sequences/Show/R.ZSQ");
        EXPECT_TRUE(p.o().saveSequence(true, 0, QStringLiteral("1"), 0, path, true));
        p.o().cmdFoward_Click();
        p.o().cmdFoward_Click();
        EXPECT_EQ(p.e().currentStep, 2);
        return p;
    }
    // Changes the saved file: channel c of step s, or the trailer's mask.
    void poke(long s, long c, int v) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        b[zsq::levelOffset(2, 1, s, c)] = char(v);
        f.seek(0);
        f.write(b);
    }
    void pokeMask(long c) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        b[zsq::recordOffset(zsq::trailerRecord(2, 1)) + c - 1] = char(255);
        f.seek(0);
        f.write(b);
    }
    QString path;
};

TEST_F(RefreshTest, ChangedValueOfTheCurrentStepReachesTheOutput) {
    struct Case {
        const char* name;
        bool running, fadeOut;
        int level, dmx;
    };
    const Case cases[] = {
        {"stopped", false, false, 200, 200},
        {"stopped, fade-out channel at dimmer 50", false, true, 200, 100},
        {"running fade channel: the fade carries it", true, false, 100, 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        makeShow(512, 16);
        Playback& p = saved();
        ZLC1::channelFadeOut(5) = k.fadeOut;
        p.o().changeDimmerValue(50);
        p.e().timerRunning = k.running;
        ZLC1::dmxValues(5) = 100;
        poke(2, 5, 200);
        p.o().refreshPlaybackChannels();
        EXPECT_EQ(p.e().chaserValue(5, 2), 200);
        EXPECT_FLOAT_EQ(p.e().channelLevel(5), float(k.level));
        EXPECT_EQ(ZLC1::dmxValues(5), k.dmx);
        EXPECT_EQ(p.e().currentStep, 2);
    }
}

TEST_F(RefreshTest, OnlyTheMaskTakesChannelsAndAManualEditStays) {
    Playback& p = saved();
    ZLC1::channelLone(3) = true; // pulled out by a manual edit
    poke(1, 3, 77);
    poke(1, 9, 50); // a channel nobody owns
    pokeMask(11);
    p.o().refreshPlaybackChannels();
    EXPECT_EQ(p.e().chaserValue(3, 1), 1);
    EXPECT_TRUE(ZLC1::channelLone(3));
    EXPECT_EQ(p.e().chaserValue(9, 1), 50);
    EXPECT_EQ(ZLC1::channelOwner(9), 0);
    EXPECT_EQ(ZLC1::channelOwner(11), 1);

    // During a fade-out-and-clear nothing is refreshed.
    poke(1, 4, 66);
    p.e().stopAndClearAfterFadeOut = true;
    p.o().refreshPlaybackChannels();
    EXPECT_EQ(p.e().chaserValue(4, 1), 1);
}

TEST_F(RefreshTest, WithoutItsFileAPlaybackRetakesWhatItsCueListUses) {
    Playback& p = saved();
    ASSERT_TRUE(QFile::remove(path));
    p.e().setChaserValue(12, 1, 40); // unowned
    p.e().setChaserValue(13, 1, 40); // another playback's
    ZLC1::channelOwner(13) = 2;
    ZLC1::channelLone(12) = true;
    p.o().refreshPlaybackChannels();
    EXPECT_EQ(ZLC1::channelOwner(12), 1);
    EXPECT_FALSE(ZLC1::channelLone(12));
    EXPECT_EQ(ZLC1::channelOwner(13), 2);

    // A live playback takes every channel its steps use, and unowned ones it lights.
    p.e().iAmLivePlayback = true;
    p.e().setChannelLevel(14, 30);
    p.o().refreshPlaybackChannels();
    EXPECT_EQ(ZLC1::channelOwner(13), 1);
    EXPECT_EQ(ZLC1::channelOwner(14), 1);
}

} // namespace
