// Damaged sequence files: the record reader and the count check take them
// or refuse them with ErrBadFormat, and the load into a playback that refuses
// one leaves the playback's cue list and file name as they were.
#include "SeqFixture.h"
#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "playback/engine/SequenceFile.h"
#include "support/Mutations.h"

#include <bit>
#include <cstdint>
#include <exception>
#include <gtest/gtest.h>
#include <limits>
#include <utility>
#include <vector>

using namespace seqtest;

namespace {

constexpr long steps = 3;
// Record offsets of the fields a reader takes counts from.
constexpr qint64 stepCountAt = 516;
constexpr qint64 trailerFlagAt = 568;
constexpr qint64 universeTotalAt = 574;
constexpr qint64 fadeFlagAt = 570;
constexpr qint64 sceneNameAt = 518;
constexpr qint64 playbackTextAt = 578;

// A one-universe file of three steps; channel 1 is 123 in step 1 and channel
// 2 is 45 in step 2.
QByteArray threeSteps() {
    QByteArray out;
    zsq::SequenceRecord r;
    r.fadeFlag = -1;
    r.motionFadeFlag = -1;
    r.setPlaybackText(QStringLiteral("0"));
    for (long s = 1; s <= steps; ++s) {
        r.levelBytes.fill(0);
        if (s == 1) r.levelBytes[0] = 123;
        if (s == 2) r.levelBytes[1] = 45;
        r.stepCount = int16_t(steps);
        r.setSceneName(QStringLiteral("Step %1").arg(s));
        r.sceneTime = 2;
        out += zsq::encode(r);
    }
    r.levelBytes.fill(0);
    r.levelBytes[2] = 255;
    r.trailerFlag = -1;
    r.fadeFlag = 0;
    r.setSceneName(QStringLiteral("1.5"));
    r.setPlaybackText(QStringLiteral("1"));
    r.universeTotal = 1;
    out += zsq::encode(r);
    for (long s = 1; s <= steps; ++s) {
        zsq::StepRecord t;
        t.fadeUpTime = t.fadeDownTime = 0.4f;
        t.setMarker();
        t.setCommand(QStringLiteral("1,cmd%1,0,0").arg(s));
        out += zsq::encode(t);
    }
    r.levelBytes.fill(0);
    out += zsq::encode(r);
    return out;
}

testsupport::MutationPlan plan(quint32 seed, const QByteArray& good) {
    testsupport::MutationPlan p;
    p.seed = seed;
    p.everyLengthUpTo = 2 * zsq::recordSize + 8;
    p.spreadLengths = 40;
    p.maxRandomLength = 8 * zsq::recordSize;
    const qint64 last = good.size() - zsq::recordSize;
    p.counts = {{stepCountAt, 2},
                {last + trailerFlagAt, 2},
                {last + universeTotalAt, 4},
                {steps * zsq::recordSize + trailerFlagAt, 2},
                {steps * zsq::recordSize + universeTotalAt, 4}};
    return p;
}

// Numbers out of range in each text the readers convert: the trailer's
// fade-down time (its fade flag on, so the load takes it), the trailer's
// trigger mode and record 1's preferred playback. `refuse` marks the cases
// the load must refuse: a number beyond the double range in a trailer.
struct NumberCase {
    testsupport::Mutant mutant;
    bool refuse = false;
    bool number = false;
};

std::vector<NumberCase> numberCases(const QByteArray& good) {
    const qint64 trailer = steps * zsq::recordSize;
    struct Field {
        const char* name;
        qint64 at;
        int width;
        bool trailer;
    };
    const Field fields[] = {{"fade-down time", trailer + sceneNameAt, zsq::sceneNameWidth, true},
                            {"trigger mode", trailer + playbackTextAt, zsq::playbackTextWidth, true},
                            {"preferred playback", playbackTextAt, zsq::playbackTextWidth, false}};
    struct Text {
        const char* text;
        bool beyondDouble;
    };
    const Text texts[] = {{"1e999", true},      {"-1e999", true},  {"1D400", true},
                          {" +9.9e+308", true}, {"1e-999", false}, {"&HFFFFFFFFFFFFFFFFFFFF", false}};
    std::vector<NumberCase> out;
    for (const Field& f : fields)
        for (const Text& t : texts) {
            QByteArray b = good;
            b.replace(f.at, f.width, QByteArray(t.text).leftJustified(f.width, ' '));
            testsupport::putLittleEndian(b, trailer + fadeFlagAt, 2, -1);
            out.push_back({{QStringLiteral("%1 \"%2\"").arg(QLatin1String(f.name), QLatin1String(t.text)), b},
                           f.trailer && t.beyondDouble,
                           true});
        }
    return out;
}

// Reads what the playback's load reads; empty when the data was taken or
// refused as documented.
std::string check(const QByteArray& data, long universesToRead) {
    return testsupport::readOrRefused([&] {
        const zsq::Counts c = zsq::checkCounts(data, universesToRead);
        platform::FieldReader in(data);
        for (long n = 1; n <= c.records; ++n) {
            in.seek(zsq::recordOffset(n));
            zsq::readSequenceRecord(in);
            in.seek(zsq::recordOffset(n));
            zsq::readStepRecord(in);
        }
        long blocks = c.universes;
        if (universesToRead >= 0 && universesToRead < blocks) blocks = universesToRead;
        for (long u = 1; u <= blocks; ++u) {
            in.seek(zsq::recordOffset(zsq::trailerRecord(c.steps, u)));
            const zsq::SequenceRecord t = zsq::readSequenceRecord(in);
            zsq::fadeDownFromText(t.sceneNameText());
            zsq::triggerFromText(t.playbackTextText());
        }
    });
}

class SequenceLoadRobustness : public SeqTest {
  protected:
    // Loads each damaged file into a playback that holds `good`: a refused
    // file leaves the playback's cue list and file name as they were.
    void loadEach(const QByteArray& good, const std::vector<NumberCase>& cases) {
        writeFile(QStringLiteral("Sequences/Show/Good.ZSQ"), good);
        const QString goodPath = file(QStringLiteral("Sequences/Show/Good.ZSQ"));
        const QString badPath = file(QStringLiteral("Sequences/Show/Bad.ZSQ"));
        // Accepted damaged files may ask their own questions; each case looks
        // at the prompt that matters itself.
        dialogs().onUnexpected = [](const platform::Prompt&) {};
        Playback& p = add(1);
        auto loadGood = [&] {
            p.o().loadSeqenceIntoMemory(goodPath, 0);
            ASSERT_EQ(p.e().theSequenceFilename, goodPath);
            ASSERT_EQ(p.e().maxSteps, steps);
            ASSERT_EQ(p.e().chaserValue(1, 1), 123);
        };
        loadGood();
        const QString firstName = p.e().sceneNames(1);
        ASSERT_TRUE(firstName.startsWith(QStringLiteral("Step 1")));
        for (const NumberCase& k : cases) {
            const testsupport::Mutant& m = k.mutant;
            SCOPED_TRACE(m.what.toStdString());
            writeFile(QStringLiteral("Sequences/Show/Bad.ZSQ"), m.bytes);
            const size_t before = dialogs().prompts().size();
            try {
                p.o().loadSeqenceIntoMemory(badPath, 0);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the load let through " << e.what();
            }
            const bool refused =
                dialogs().prompts().size() > before &&
                dialogs().prompts().back().text.startsWith(QStringLiteral("Sequence Not Recognized "));
            if (k.refuse) {
                EXPECT_TRUE(refused);
            }
            if (k.number) {
                EXPECT_EQ(playback::PlaybackOps::checkPlaybackNumber(badPath), 1);
            }
            if (refused || m.bytes.isEmpty()) {
                EXPECT_EQ(p.e().theSequenceFilename, goodPath);
                EXPECT_EQ(p.e().maxSteps, steps);
                EXPECT_EQ(p.e().chaserValue(1, 1), 123);
                EXPECT_EQ(p.e().chaserValue(2, 2), 45);
                EXPECT_EQ(p.e().sceneNames(1), firstName);
            } else if (p.e().theSequenceFilename != badPath) {
                // Taken in part: only a file for more universes than the show
                // has ends so, and it says so and is no longer the playback's.
                EXPECT_TRUE(p.e().theSequenceFilename.isEmpty()) << p.e().theSequenceFilename.toStdString();
                ASSERT_GT(dialogs().prompts().size(), before);
                EXPECT_TRUE(
                    dialogs().prompts().back().text.startsWith(QStringLiteral("This Sequence cannot")))
                    << dialogs().prompts().back().text.toStdString();
            }
            loadGood();
        }
    }
};

} // namespace

TEST(SequenceFileRobustness, DamagedFilesAreReadOrRefused) {
    const QByteArray good = threeSteps();
    ASSERT_TRUE(check(good, -1).empty());
    std::vector<testsupport::Mutant> cases = testsupport::mutate(good, plan(21, good));
    for (const NumberCase& k : numberCases(good))
        cases.push_back(k.mutant);
    for (const auto& m : cases)
        for (long universes : {-1L, 1L}) {
            const std::string failure = check(m.bytes, universes);
            EXPECT_TRUE(failure.empty()) << m.what.toStdString() << " (" << universes << "): " << failure;
        }
}

TEST_F(SequenceLoadRobustness, RefusedFilesLeaveThePlaybackAsItWas) {
    const QByteArray good = threeSteps();
    testsupport::MutationPlan small = plan(22, good);
    small.everyLengthUpTo = 64;
    small.spreadLengths = 60;
    small.byteFlips = 60;
    small.burstFlips = 20;
    small.randomFiles = 20;
    std::vector<NumberCase> cases;
    for (auto& m : testsupport::mutate(good, small))
        cases.push_back({std::move(m)});
    loadEach(good, cases);
}

// Every number the load takes from a text is converted before the playback
// changes: one beyond the double range refuses the file as a whole.
TEST_F(SequenceLoadRobustness, NumbersOutOfRangeInTheTextsRefuseTheWholeFile) {
    const QByteArray good = threeSteps();
    loadEach(good, numberCases(good));
}

// The refresh reads the playback's file again: a damaged one is refused or
// read by its own counts, and a refusal changes no step of the cue list.
TEST_F(SequenceLoadRobustness, RefreshFromADamagedFileKeepsTheCueList) {
    const QByteArray good = threeSteps();
    const QString path = file(QStringLiteral("Sequences/Show/Good.ZSQ"));
    writeFile(QStringLiteral("Sequences/Show/Good.ZSQ"), good);
    dialogs().onUnexpected = [](const platform::Prompt&) {};
    Playback& p = add(1);
    std::vector<testsupport::Mutant> cases;
    {
        // A file of no steps: one trailer and the closing record.
        QByteArray none = good.mid(steps * zsq::recordSize, zsq::recordSize) + good.right(zsq::recordSize);
        testsupport::putLittleEndian(none, stepCountAt, 2, 0);
        cases.push_back({QStringLiteral("no steps"), none});
    }
    testsupport::MutationPlan small = plan(23, good);
    small.everyLengthUpTo = 32;
    small.spreadLengths = 40;
    small.byteFlips = 40;
    small.burstFlips = 10;
    small.randomFiles = 10;
    for (auto& m : testsupport::mutate(good, small))
        cases.push_back(std::move(m));
    for (const auto& m : cases) {
        SCOPED_TRACE(m.what.toStdString());
        writeFile(QStringLiteral("Sequences/Show/Good.ZSQ"), good);
        p.o().loadSeqenceIntoMemory(path, 0);
        ASSERT_EQ(p.e().maxSteps, steps);
        writeFile(QStringLiteral("Sequences/Show/Good.ZSQ"), m.bytes);
        const size_t before = dialogs().prompts().size();
        try {
            p.o().refreshPlaybackChannels();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the refresh let through " << e.what();
        }
        const bool refused =
            dialogs().prompts().size() > before &&
            dialogs().prompts().back().text.startsWith(QStringLiteral("Sequence Not Recognized "));
        if (refused || m.bytes.isEmpty() || m.what == QLatin1String("no steps")) {
            EXPECT_EQ(p.e().maxSteps, steps);
            for (long s = 1; s <= steps; ++s)
                for (long c = 1; c <= 4; ++c)
                    EXPECT_EQ(p.e().chaserValue(c, s), (s == 1 && c == 1)   ? 123
                                                       : (s == 2 && c == 2) ? 45
                                                                            : 0)
                        << "channel " << c << " step " << s;
        }
    }
}

// Step times a damaged file holds beyond any use: tiny floats (a follow of
// 1e-40 s made the follow's progress 2.7e+40 %, which no int holds), no
// number, infinity. Loaded and played, each gives a progress of 0 to 100 and
// bar ends the int range holds.
TEST_F(SequenceLoadRobustness, StepTimesBeyondUseInAFileAreClampedWhereTheyAreRead) {
    const struct {
        const char* what;
        float seconds;
        float taken; // as the cue list holds it
    } cases[] = {
        {"tiny", 3.7e-39f, 0.001f},
        {"smallest", 1.4e-45f, 0.001f},
        {"tiny below zero", -1e-40f, -0.001f},
        {"no number", std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {"infinite", std::numeric_limits<float>::infinity(), 0.0f},
        {"huge", 3e38f, 3e38f},
    };
    // Fade up, fade down, delay up, delay down and follow of step 1.
    const qint64 step1 = zsq::recordOffset(zsq::stepTimingRecord(steps, 1, 1));
    std::vector<std::pair<int, int>> progress, ends;
    fakes.setProgressValue = [&](int bar, int v) { progress.push_back({bar, v}); };
    fakes.setProgressMax = [&](int bar, int v) { ends.push_back({bar, v}); };
    ZLC1::currentPlayback = 1;
    Playback& p = add(1);
    for (const auto& c : cases)
        for (int field = 0; field < 5; ++field) {
            SCOPED_TRACE(testing::Message() << c.what << ", time " << field);
            QByteArray b = threeSteps();
            testsupport::putLittleEndian(b, step1 + 4 * field, 4, std::bit_cast<uint32_t>(c.seconds));
            writeFile(QStringLiteral("Sequences/Show/Times.ZSQ"), b);
            p.o().loadSeqenceIntoMemory(file(QStringLiteral("Sequences/Show/Times.ZSQ")), 0);
            ASSERT_EQ(p.e().maxSteps, steps);
            const float taken[] = {p.e().fadeUpTimes(1), p.e().fadeDownTimes(1), p.e().delayUpTimes(1),
                                   p.e().delayDownTimes(1), p.e().followTimes(1)};
            // A fade of no time lasts a second.
            EXPECT_EQ(taken[field], field < 2 && c.taken == 0 ? 1.0f : c.taken);
            progress.clear();
            ends.clear();
            p.e().advanceStep(false);
            p.e().timerRunning = true;
            for (int t = 0; t < 4; ++t)
                p.e().tmrPlayBackEvent_Timer();
            for (const auto& [bar, v] : progress)
                EXPECT_TRUE(v >= 0 && v <= 100) << "bar " << bar << " at " << v;
            for (const auto& [bar, v] : ends)
                EXPECT_GE(v, 0) << "bar " << bar;
            p.e().timerRunning = false;
        }
}
