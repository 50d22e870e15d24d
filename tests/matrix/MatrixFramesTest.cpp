/*
 * Checks the conversion between matrix frames and chase steps in both directions, along with the
 * frame store, colour splitting and the list of flagged matrices. An in-memory step table takes
 * the place of a playback: framesToSteps writes channel values into it and stepsToFrames rebuilds
 * frames from it. The fixture layout lives in the ZLC1 globals, emptied before each test, so a
 * test has to lay out its pixels before it converts.
 */
#include "matrix/MatrixFrames.h"
#include "MatrixShow.h"
#include "platform/Error.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <map>

using namespace matrix;

namespace {

// Keyed by channel and step, so a channel written twice counts once in the size checks, while
// order keeps the channel of each write in sequence.
class Steps : public StepTable {
  public:
    void write(long channel, long step, int value) override {
        values[{channel, step}] = value;
        order.push_back(channel);
    }
    int read(long channel, long step) override {
        // A pair that was not written reads as 0, so the tests also check the size of values to
        // tell a written 0 from a missing one.
        auto it = values.find({channel, step});
        return it == values.end() ? 0 : it->second;
    }
    std::map<std::pair<long, long>, int> values;
    std::vector<long> order;
};

constexpr int red = 255, green = 65280, blue = 16711680;

Frame solid(int colour, int pixels) {
    auto f = std::make_shared<ClsColours>();
    for (int i = 0; i < pixels; ++i)
        f->SetColor(i, colour);
    return f;
}

class MatrixFramesTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        matrixshow::reset();
    }
};

} // namespace

TEST_F(MatrixFramesTest, FramesBecomeStepsOfThreeValuesPerPixelAndReadBack) {
    matrixshow::grid(QStringLiteral("Wall"), 4, 2);
    ClsMatrix store;
    store.append(solid(red, 8));
    store.append(solid(blue, 8));
    auto third = solid(green, 8);
    third->SetColor(5, rgbColour(10, 20, 30)); // column 2, row 2
    store.append(third);
    Steps steps;
    framesToSteps(&store, QStringLiteral("Wall"), 4, steps);
    EXPECT_EQ(steps.values.size(), 3u * 8u * 3u);
    // The first pixel's parts are written red, blue, green, so this pins the sequence of writes as
    // well as their values.
    EXPECT_EQ((std::vector<long>(steps.order.begin(), steps.order.begin() + 3)),
              (std::vector<long>{1, 3, 2}));
    const int expected[3][3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    for (long step = 1; step <= 3; ++step)
        for (long j = 1; j <= 8; ++j) {
            if (step == 3 && j == 6) continue;
            const long start = 3 * (j - 1) + 1;
            for (int part = 0; part < 3; ++part)
                EXPECT_EQ(steps.read(start + part, step), expected[step - 1][part]) << step << " " << j;
        }
    // Index 5 at width 4 is column 2 of row 2, fixture 6, whose channels start at 3 * 5 + 1 = 16.
    EXPECT_EQ(steps.read(16, 3), 10);
    EXPECT_EQ(steps.read(17, 3), 20);
    EXPECT_EQ(steps.read(18, 3), 30);

    // Frames count from 0 and steps from 1, so frame 0 comes back from step 1.
    const Store back = stepsToFrames(3, QStringLiteral("Wall"), 4, steps);
    ASSERT_EQ(back->Count(), 3);
    for (long f = 0; f < 3; ++f)
        for (long i = 0; i < 8; ++i)
            EXPECT_EQ(back->GetFrame(f)->GetColor(i), store.GetFrame(f)->GetColor(i)) << f << " " << i;
}

TEST_F(MatrixFramesTest, APixelLeftOfColumnOneOrAboveRowOneIsSkippedBothWays) {
    matrixshow::grid(QStringLiteral("Wall"), 2, 1);
    matrixshow::pixel(3, QStringLiteral("Wall"), 0, 1, 7);
    matrixshow::pixel(4, QStringLiteral("Wall"), 1, 0, 10);
    ClsMatrix store;
    store.append(solid(red, 2));
    Steps steps;
    framesToSteps(&store, QStringLiteral("Wall"), 2, steps);
    EXPECT_EQ(steps.values.size(), 6u);
    EXPECT_EQ(steps.read(7, 1), 0);
    // Planted on the skipped fixtures' red channels. At width 2, column 0 of row 1 would land on
    // index -1, and SetColor throws on a negative index.
    steps.values[{7, 1}] = 99;
    steps.values[{10, 1}] = 99;
    const Store back = stepsToFrames(1, QStringLiteral("Wall"), 2, steps);
    EXPECT_EQ(back->GetFrame(0)->Count(), 2);
    EXPECT_EQ(back->GetFrame(0)->GetColor(1), red);
}

TEST_F(MatrixFramesTest, AGapIsNeverWrittenAndOtherMatricesAreLeftAlone) {
    matrixshow::pixel(1, QStringLiteral("Wall"), 1, 1, 1);
    matrixshow::pixel(2, QStringLiteral("Wall"), 2, 1, 4);
    matrixshow::pixel(3, QStringLiteral("Wall"), 4, 1, 7);
    matrixshow::pixel(4, QStringLiteral("Floor"), 3, 1, 10);
    // The width is the highest column used, 4, not the number of Wall pixels, 3.
    EXPECT_EQ(findMatrixBounds(QStringLiteral("Wall")).width, 4);
    ClsMatrix store;
    store.append(solid(red, 4));
    Steps steps;
    framesToSteps(&store, QStringLiteral("Wall"), 4, steps);
    // Three Wall fixtures of three channels; neither the empty column 3 nor the Floor fixture adds
    // an entry.
    EXPECT_EQ(steps.values.size(), 9u);
    EXPECT_EQ(steps.read(7, 1), 255);
    EXPECT_EQ(steps.read(10, 1), 0);
}

TEST_F(MatrixFramesTest, FrameStoresGrowShareAndEmpty) {
    ClsMatrix store;
    auto f = std::make_shared<ClsColours>();
    store.SetFrame(5, f);
    // Setting index 5 grows the store to six entries and leaves the skipped ones null.
    EXPECT_EQ(store.Count(), 6);
    EXPECT_EQ(store.GetFrame(2), nullptr);
    EXPECT_EQ(store.GetFrame(-1), nullptr);
    store.GetFrame(5)->SetColor(3, blue);
    EXPECT_EQ(f->GetColor(3), blue); // shared, not copied
    EXPECT_EQ(f->GetColor(9), 0);
    // Writing index 3 made the frame four long; reading index 9 gave 0 without growing it.
    EXPECT_EQ(f->Count(), 4);
    store.setWidth(4);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_THROW(f->SetColor(-1, 1), platform::Error);
    const RgbParts p = splitColor(0x0000FF);
    EXPECT_EQ((std::array<int, 3>{p.red, p.green, p.blue}), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(MatrixFramesTest, TheMatrixListNamesEachFlaggedMatrixOnce) {
    matrixshow::pixel(1, QStringLiteral("Wall"), 1, 1, 1);
    matrixshow::pixel(2, QStringLiteral("Floor"), 1, 1, 4);
    matrixshow::pixel(3, QStringLiteral("Wall"), 2, 1, 7);
    matrixshow::pixel(4, QStringLiteral("Side"), 5, 3, 10);
    ZLC1::fixtureIsMatrix(4).clear(); // named but not flagged
    EXPECT_EQ(matrixList(), (QStringList{QStringLiteral("Wall"), QStringLiteral("Floor")}));
    // Bounds go by the matrix name alone, so the unflagged Side still measures 5 wide, while
    // matrixPixels also wants the flag.
    EXPECT_EQ(findMatrixBounds(QStringLiteral("Side")).width, 5);
    EXPECT_TRUE(matrixPixels(QStringLiteral("Side")).empty());
    EXPECT_EQ(findMatrixBounds(QStringLiteral("None")).height, 0);
}
