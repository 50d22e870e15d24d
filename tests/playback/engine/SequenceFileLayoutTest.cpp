// The sequence file's layout, field by field: a file of three steps over two
// universes put together here from the record tables loads into the right
// parts of a playback, and the playback's save writes exactly these bytes.
// Every field holds a value of its own, so two fields that trade places in
// both the record reader and writer are caught, which a save-and-load round
// trip cannot catch.
#include "SeqFixture.h"
#include "support/ByteBuilder.h"

#include <gtest/gtest.h>

using namespace seqtest;
using testsupport::ByteBuilder;

namespace {

// Two universes of three step records plus a trailer, then three timing records and the closing
// one: 2 * (3 + 1) + 3 + 1 = 12 records, the count buildFile checks at its end.
constexpr long S = 3, U = 2;
constexpr int me = 1;
constexpr long preferredPlayback = 5;
// Channels with levels, and channels the playback owns without a level.
const std::vector<long> levelChannels = {1, 2, 512, 513, 600, 1024};
// One in each universe: 7 is position 6 of the first mask, 700 is position (700 - 1) % 512 = 187
// of the second.
const std::vector<long> maskOnlyChannels = {7, 700};

// k stays below 10, so no two pairs of step and channel share a level: step 2 with k = 2 (channel
// 512) gives 22.
int levelOf(long s, size_t k) {
    return int(10 * s + long(k)); // 10..65, one per step and channel
}
float sceneTimeOf(long s) {
    return 0.75f + float(s);
}
QString sceneNameOf(long s) {
    return QStringLiteral("Scene %1").arg(s);
}
// The five times of a step timing record, field 1 (fade up) to 5 (follow).
float timeOf(int field, long s) {
    // Eighths are exact in a float, so the tests can compare with EXPECT_EQ: delay up (field 3) of
    // step 2 is 3.25.
    return float(field) + 0.125f * float(s);
}
// Gives 2, 3, 1 for steps 1 to 3, so no step names itself and none holds 0.
int32_t nextSceneOf(long s) {
    return int32_t(s % 3 + 1);
}
bool waitsOf(long s) {
    return s == 2;
}
QString commandOf(long s) {
    return QStringLiteral("1,Cue%1,2,0").arg(s);
}
constexpr float fromCurrentUp = 2.25f;
// The trailer stores this time as text, so the number and the text below must be changed together.
constexpr float fromCurrentDown = 1.5f;
const QByteArray fromCurrentDownText = "1.5";
const QByteArray triggerText = "0"; // Play Trigger

// Channels count from 1, hence the - 1: 512 is still universe 1 and 513 is the first of universe
// 2.
long universeOf(long c) {
    return (c - 1) / 512 + 1;
}

// One 608-byte main record. Steps, trailers and the closing record share this layout, but a
// trailer gives several fields another meaning.
struct MainFields {
    QByteArray levels = QByteArray(512, '\0');
    float sceneTime = 0;
    QByteArray sceneName;
    int16_t trailerFlag = 0;
    int16_t fadeFlag = 0;
    int16_t motionFadeFlag = 0;
    int32_t universeTotal = 0;
    QByteArray playbackText;
};

// The order and widths here are the layout itself: 512 + 4 + 2 + 50 + 2 + 2 + 2 + 4 + 30 = 608
// bytes. Moving a call moves every field behind it.
void putMain(ByteBuilder& b, const QString& what, const MainFields& f) {
    b.field(what + " levelBytes").raw(f.levels);
    b.field(what + " sceneTime").f32(f.sceneTime);
    b.field(what + " stepCount").i16(int(S));
    b.field(what + " sceneName").fixed(f.sceneName, 50);
    b.field(what + " trailerFlag").i16(f.trailerFlag);
    b.field(what + " fadeFlag").i16(f.fadeFlag);
    b.field(what + " motionFadeFlag").i16(f.motionFadeFlag);
    b.field(what + " universeTotal").i32(f.universeTotal);
    b.field(what + " playbackText").fixed(f.playbackText, 30);
}

ByteBuilder buildFile() {
    ByteBuilder b;
    // Declared outside the loop because the step records of universe 2 repeat fields of the
    // trailer written before them.
    MainFields trailer;
    for (long u = 1; u <= U; ++u) {
        for (long s = 1; s <= S; ++s) {
            MainFields r;
            for (size_t k = 0; k < levelChannels.size(); ++k)
                if (universeOf(levelChannels[k]) == u)
                    r.levels[qsizetype((levelChannels[k] - 1) % 512)] = char(levelOf(s, k));
            r.sceneTime = sceneTimeOf(s);
            r.sceneName = sceneNameOf(s).toLatin1();
            // Universe 1 carries the playback's flags and preferred playback;
            // later universes repeat the preceding trailer's.
            r.fadeFlag = u == 1 ? -1 : trailer.fadeFlag;
            r.motionFadeFlag = 0;
            // No trailer comes before universe 1, so its step records hold 0; those of universe 2
            // hold the total.
            r.universeTotal = u == 1 ? 0 : int32_t(U);
            r.playbackText = u == 1 ? QByteArray::number(qlonglong(preferredPlayback)) : trailer.playbackText;
            putMain(b, QStringLiteral("universe %1 step %2").arg(u).arg(s), r);
        }
        // A fresh record, or the mask of universe 1 would stay set in the trailer of universe 2.
        trailer = MainFields();
        for (long c : levelChannels)
            if (universeOf(c) == u) trailer.levels[qsizetype((c - 1) % 512)] = char(255);
        for (long c : maskOnlyChannels)
            if (universeOf(c) == u) trailer.levels[qsizetype((c - 1) % 512)] = char(255);
        // In a trailer the scene time is the fade-up time from the current scene, and the scene
        // name holds the fade-down time as text.
        trailer.sceneTime = fromCurrentUp;
        trailer.sceneName = fromCurrentDownText;
        trailer.trailerFlag = -1;
        trailer.fadeFlag = -1; // fade from the current scene
        trailer.motionFadeFlag = 0;
        trailer.universeTotal = int32_t(U);
        trailer.playbackText = triggerText;
        putMain(b, QStringLiteral("universe %1 trailer").arg(u), trailer);
    }
    // Must stand in the order of timeOf's fields 1 to 5; they fill bytes 0 to 19 of the timing
    // record.
    const char* times[] = {"fadeUpTime", "fadeDownTime", "delayUpTime", "delayDownTime", "followTime"};
    for (long s = 1; s <= S; ++s) {
        const QString what = QStringLiteral("step %1 ").arg(s);
        for (int f = 1; f <= 5; ++f)
            b.field(what + QLatin1String(times[f - 1])).f32(timeOf(f, s));
        b.field(what + "reserved 20").zeros(4);
        b.field(what + "nextScene").i32(nextSceneOf(s));
        b.field(what + "spareFlag").i16(-1);
        b.field(what + "reserved 30").zeros(4);
        b.field(what + "waitFlag").i16(waitsOf(s) ? -1 : 0);
        b.field(what + "marker").raw("IsNewSequenc");
        // These 48 zero bytes bring the position from 48 to 96, where the 512-byte command starts
        // and fills the record to 608.
        b.field(what + "reserved 48").zeros(18 + 18 + 4 + 4 + 4);
        b.field(what + "commandText").fixed(commandOf(s).toLatin1(), 512);
    }
    // The closing record is the last trailer once more with its mask cleared; flags, total and
    // texts stay.
    MainFields closing = trailer;
    closing.levels.fill('\0');
    putMain(b, QStringLiteral("closing record"), closing);
    // EXPECT and not ASSERT, since an ASSERT returns without a value and this function has to
    // return the builder.
    EXPECT_EQ(b.pos(), 12 * 608);
    return b;
}

class SequenceFileLayoutTest : public SeqTest {
  protected:
    void SetUp() override {
        SeqTest::SetUp();
        makeShow(1024, 1024);
        // Comes after makeShow, which clears the fakes and would drop this hook.
        fakes.currentPage = [] { return QStringLiteral("Page 1"); };
    }
    QString cueFile() const { return folder() + QStringLiteral("/Sequences/Show/Page 1/Cue.ZSQ"); }
};

} // namespace

TEST_F(SequenceFileLayoutTest, LoadTakesEveryFieldFromItsPlace) {
    writeFile(QStringLiteral("Sequences/Show/Page 1/Cue.ZSQ"), buildFile().bytes);
    Playback& p = add(me);
    // The 0 makes the load take the fade from the current scene out of the file instead of keeping
    // the playback's own settings.
    p.o().loadSeqenceIntoMemory(cueFile(), 0);

    EXPECT_EQ(p.e().maxSteps, S);
    EXPECT_EQ(p.e().universeCount, U);
    for (long s = 1; s <= S; ++s) {
        SCOPED_TRACE(testing::Message() << "step " << s);
        for (size_t k = 0; k < levelChannels.size(); ++k)
            EXPECT_EQ(p.e().chaserValue(levelChannels[k], s), levelOf(s, k))
                << "channel " << levelChannels[k];
        for (long c : maskOnlyChannels)
            EXPECT_EQ(p.e().chaserValue(c, s), 0) << "channel " << c;
        // Scene names keep the blanks that fill their 50 bytes, while the commands below come back
        // without padding.
        EXPECT_EQ(p.e().sceneNames(s), sceneNameOf(s).leftJustified(50, QLatin1Char(' ')));
        EXPECT_EQ(p.e().sceneTimes(s), sceneTimeOf(s));
        EXPECT_EQ(p.e().fadeUpTimes(s), timeOf(1, s));
        EXPECT_EQ(p.e().sequenceFadeUpTimes(s), timeOf(1, s));
        EXPECT_EQ(p.e().fadeDownTimes(s), timeOf(2, s));
        EXPECT_EQ(p.e().sequenceFadeDownTimes(s), timeOf(2, s));
        EXPECT_EQ(p.e().delayUpTimes(s), timeOf(3, s));
        EXPECT_EQ(p.e().delayDownTimes(s), timeOf(4, s));
        EXPECT_EQ(p.e().followTimes(s), timeOf(5, s));
        EXPECT_EQ(p.e().nextScenes(s), nextSceneOf(s));
        EXPECT_EQ(p.e().waitForGo(s), waitsOf(s));
        EXPECT_EQ(p.e().sceneCommands(s), commandOf(s));
    }
    // The trailers' masks take the channels, levels or not; no others.
    for (long c : levelChannels)
        EXPECT_EQ(ZLC1::channelOwner(c), me) << "channel " << c;
    for (long c : maskOnlyChannels)
        EXPECT_EQ(ZLC1::channelOwner(c), me) << "channel " << c;
    // Neighbours of channels that are taken, so a mask read one position off would show here.
    for (long c : {3L, 8L, 514L, 701L})
        EXPECT_EQ(ZLC1::channelOwner(c), 0) << "channel " << c;
    // Record 1's flags, the trailers' fade from the current scene, the last
    // trailer's trigger text, record 1's preferred playback.
    EXPECT_TRUE(p.e().useSequenceFadeTime);
    EXPECT_FALSE(p.e().useMotionfade);
    EXPECT_TRUE(p.e().fadeFromCurrentScene);
    EXPECT_EQ(p.e().fadeFromCurrentFadeUpTime, fromCurrentUp);
    EXPECT_EQ(p.e().fadeFromCurrentFadeDownTime, fromCurrentDown);
    EXPECT_EQ(p.o().getTriggerType(), 3); // Play Trigger
    // These two queries read the file on disk, not the loaded cue list; passing false leaves the
    // playback's own fade setting alone.
    EXPECT_EQ(playback::PlaybackOps::checkPlaybackNumber(cueFile()), preferredPlayback);
    EXPECT_TRUE(p.o().getFadeStatus(false));
}

// Sets the playback by hand instead of loading a file, so a mistake in the load cannot hide one in
// the save.
TEST_F(SequenceFileLayoutTest, SavePutsEveryFieldInItsPlace) {
    Playback& p = add(me);
    int steps = int(S);
    p.e().setMaxSequenceSteps(steps);
    for (long s = 1; s <= S; ++s) {
        for (size_t k = 0; k < levelChannels.size(); ++k)
            p.e().setChaserValue(levelChannels[k], s, levelOf(s, k));
        p.e().sceneNames(s) = sceneNameOf(s);
        p.e().sceneTimes(s) = sceneTimeOf(s);
        p.e().fadeUpTimes(s) = timeOf(1, s);
        p.e().fadeDownTimes(s) = timeOf(2, s);
        p.e().delayUpTimes(s) = timeOf(3, s);
        p.e().delayDownTimes(s) = timeOf(4, s);
        p.e().followTimes(s) = timeOf(5, s);
        p.e().nextScenes(s) = nextSceneOf(s);
        p.e().waitForGo(s) = waitsOf(s);
        p.e().sceneCommands(s) = commandOf(s);
    }
    // The save builds the trailers' masks from channel ownership, so channels 7 and 700 must be
    // owned although they have no level.
    for (long c : levelChannels)
        ZLC1::channelOwner(c) = me;
    for (long c : maskOnlyChannels)
        ZLC1::channelOwner(c) = me;
    p.e().useSequenceFadeTime = true;
    p.e().useMotionfade = false;
    p.e().fadeFromCurrentScene = true;
    p.e().fadeFromCurrentFadeUpTime = fromCurrentUp;
    p.e().fadeFromCurrentFadeDownTime = fromCurrentDown;

    ASSERT_TRUE(p.o().saveSequence(true, preferredPlayback, QString::fromLatin1(triggerText), 0,
                                   QStringLiteral("Cue"), false));
    // An empty string means no difference.
    EXPECT_EQ(buildFile().differenceFrom(readFile(QStringLiteral("Sequences/Show/Page 1/Cue.ZSQ"))),
              QString());
}
