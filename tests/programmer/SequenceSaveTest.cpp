/*
 * Encodes a small sequence of two universes and reads its records back, then checks that a level
 * outside 0 to 255 makes the encoder throw and that a next step past the end is saved as 1.
 */
#include "programmer/SequenceSave.h"
#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "playback/engine/SequenceFile.h"

#include <gtest/gtest.h>

namespace {

programmer::SequenceSaveInput twoUniversesOfTwoSteps() {
    programmer::SequenceSaveInput in;
    in.universes = 2;
    in.steps.resize(2);
    in.steps[0].name = QStringLiteral("One");
    in.steps[1].name = QStringLiteral("Two");
    // Channels count from 1 across universes and 512 fill the first, so 513 opens the second.
    // Steps count from 1 as well, which gives levels 101 and 102.
    in.level = [](long channel, long step) { return channel == 513 ? 100 + step : 0; };
    in.useSequenceFadeTimes = true;
    in.fadeIn = true;
    in.defaultPlayback = QStringLiteral("3");
    in.autoStart = QStringLiteral("2");
    return in;
}

} // namespace

TEST(SequenceSave, LaterUniversesCarryWhatTheFirstTrailerSet) {
    const QByteArray bytes = programmer::encodeSequenceSave(twoUniversesOfTwoSteps());
    ASSERT_EQ(bytes.size(), 9 * zsq::recordSize) << "2 x (2 + 1) + 2 + 1 records";
    platform::FieldReader in(bytes);
    std::vector<zsq::SequenceRecord> r;
    // A universe is its steps followed by a trailer: records 0 and 1 are steps, 2 is the trailer,
    // and 3 to 5 repeat this for the second universe.
    for (int i = 0; i < 6; ++i)
        r.push_back(zsq::readSequenceRecord(in));
    EXPECT_EQ(r[0].universeTotal, 0);
    EXPECT_EQ(r[0].playbackTextText().trimmed(), QStringLiteral("3"));
    EXPECT_EQ(r[2].universeTotal, 2);
    EXPECT_EQ(r[2].playbackTextText().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(r[3].universeTotal, 2) << "kept from the first trailer";
    EXPECT_EQ(r[3].playbackTextText().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(r[3].levelBytes[0], 101) << "channel 513 is the second universe's first";
    EXPECT_EQ(r[4].levelBytes[0], 102);
    EXPECT_EQ(r[5].sceneNameText().trimmed(), QStringLiteral("Two"));
    EXPECT_EQ(zsq::checkCounts(bytes).universes, 2);
}

TEST(SequenceSave, ALevelThatIsNoByteRefusesTheWholeSave) {
    for (long bad : {-1L, 256L}) {
        auto in = twoUniversesOfTwoSteps();
        // Channel 600 lies in the second universe and only its last step is bad, so the error must
        // surface although the other levels are valid.
        in.level = [bad](long channel, long step) { return channel == 600 && step == 2 ? bad : 0; };
        try {
            programmer::encodeSequenceSave(in);
            ADD_FAILURE() << bad << " was saved";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), platform::ErrOverflow);
        }
    }
}

TEST(SequenceSave, ANextStepBeyondTheEndStartsAgain) {
    struct Case {
        // Only a step past the end goes back to 1: 7 of 5 does, while 5 of 5 and 0 are kept.
        long next, steps, saved;
    } cases[] = {{7, 5, 1}, {5, 5, 5}, {0, 5, 0}, {2, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(programmer::savedNextStep(c.next, c.steps), c.saved) << c.next << " of " << c.steps;
}
