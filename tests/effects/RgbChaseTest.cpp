// The colour-chase builder and the RGB profile file: the colour tables, the
// phase shift, CMY inversion, segments, long lists, and the ZCP layout.
#include "effects/RgbChase.h"
#include "EffectsFakes.h"
#include "core/ZLC1.h"
#include "effects/RgbProfileFile.h"
#include "platform/Error.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

constexpr qint32 colour(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}
const qint32 A = colour(255, 0, 0), B = colour(0, 255, 0), C = colour(0, 0, 255);

QStringList rgbNames() {
    return {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"), QStringLiteral("white"),
            QStringLiteral("amber")};
}

class RgbChaseTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true;
        rig = std::make_unique<effectstest::Rig>(512);
    }
    // The red channel's steps 1..n of the fixture starting at `start`.
    std::vector<int> redSteps(long start, long n) {
        std::vector<int> v;
        for (long s = 1; s <= n; ++s)
            v.push_back(rig->frame.value(start, s));
        return v;
    }
    std::unique_ptr<effectstest::Rig> rig;
};

TEST(RgbTables, ListRepeatsAndWhiteAndAmberFollowTheComponents) {
    const auto t = effects::rgb::makeTables({A, B, C}, 5);
    std::vector<qint16> reds(t.red.begin() + 1, t.red.begin() + 11);
    EXPECT_EQ(reds, (std::vector<qint16>{255, 0, 0, 255, 0, 0, 255, 0, 0, 255}));
    const auto o = effects::rgb::makeTables({colour(255, 128, 0), colour(255, 255, 255)}, 1);
    EXPECT_EQ(o.red[1], 255);
    EXPECT_EQ(o.green[1], 128);
    EXPECT_EQ(o.blue[1], 0);
    EXPECT_EQ(o.white[1], 0);
    EXPECT_EQ(o.amber[1], 255);
    EXPECT_EQ(o.white[2], 255);
}

TEST_F(RgbChaseTest, ThreeColoursOverFiveStepsShiftEachGroupOfFixtures) {
    // Six RGB fixtures, fixture offset 2, phase offset 3.
    for (int f = 0; f < 6; ++f)
        rig->addFixture(1 + 10 * f, rgbNames());
    for (int f = 1; f <= 6; ++f)
        rig->stage.picked.insert(f);
    effects::rgb::buildColorChase(1, {A, B, C}, {5, 3, 2});
    // Sample A B C A B; the first group runs one step ahead: B C A B A.
    EXPECT_EQ(redSteps(1, 5), (std::vector<int>{0, 0, 255, 0, 255}));
    EXPECT_EQ(redSteps(11, 5), redSteps(1, 5));
    // The second group runs 4 steps ahead: B A B C A; the third group's
    // phase 7 lies beyond the 5 steps and starts again at 1.
    EXPECT_EQ(redSteps(21, 5), (std::vector<int>{0, 255, 0, 0, 255}));
    EXPECT_EQ(redSteps(41, 5), redSteps(1, 5));
    EXPECT_EQ(rig->frame.calls.back(), QStringLiteral("play 1 0 1"));
    EXPECT_TRUE(rig->frame.calls.contains(QStringLiteral("steps 1 5")));
}

TEST_F(RgbChaseTest, ACmyFixtureGetsTheInvertedComponents) {
    rig->addFixture(1, {QStringLiteral("cyan"), QStringLiteral("magenta"), QStringLiteral("yellow")});
    rig->stage.picked = {1};
    effects::rgb::buildColorChase(1, {A}, {4, 0, 0});
    for (long s = 1; s <= 4; ++s) {
        EXPECT_EQ(rig->frame.value(1, s), 0) << s;
        EXPECT_EQ(rig->frame.value(2, s), 255) << s;
        EXPECT_EQ(rig->frame.value(3, s), 255) << s;
    }
}

TEST_F(RgbChaseTest, SegmentsReadAheadAndLongChasesAreBuiltWhole) {
    // Eleven segments with N = 10 reach entry 21 of the tables.
    QStringList names;
    for (int n = 1; n <= 11; ++n)
        names << QStringLiteral("red%1").arg(n) << QStringLiteral("green%1").arg(n)
              << QStringLiteral("blue%1").arg(n);
    names << QStringLiteral("red") << QStringLiteral("green") << QStringLiteral("blue");
    ClsFixture& cls = rig->addFixture(1, names);
    ASSERT_TRUE(cls.rgbMulti);
    ASSERT_EQ(cls.redChannel11, 31);
    rig->stage.picked = {1};
    std::vector<qint32> colours;
    for (int i = 0; i < 25; ++i)
        colours.push_back(colour(i * 10, 0, 0));
    effects::rgb::buildColorChase(1, colours, {10, 0, 0});
    // Segment n at step s shows the colour of step s + n (before the shift,
    // which moves only the first segment and the plain channels).
    EXPECT_EQ(rig->frame.value(4, 1), 20);    // segment 2, step 1: colour 3
    EXPECT_EQ(rig->frame.value(31, 10), 200); // segment 11, step 10: colour 21
    EXPECT_TRUE(rig->frame.calls.contains(QStringLiteral("steps 1 10")));
}

TEST_F(RgbChaseTest, AProfileIsThirtyTwoBytesPerColourAndShorterSavesTruncate) {
    effects::zcp::RgbProfile p;
    p.colours = {A, B, C};
    p.stepCount = 20;
    p.phaseOffset = 2;
    p.fixtureOffset = 1;
    const QString path = file(QStringLiteral("three.ZCP"));
    effects::zcp::writeFile(path, p);
    const QByteArray bytes = readFile(QStringLiteral("three.ZCP"));
    ASSERT_EQ(bytes.size(), 96);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(bytes.mid(r * 32, 12), QByteArray(12, '\0'));
        EXPECT_EQ(bytes.at(r * 32 + 28), 3);
    }
    EXPECT_EQ(bytes.mid(12, 4), QByteArray::fromHex("ff000000"));
    const auto back = effects::zcp::readFile(path);
    EXPECT_EQ(back.colours, p.colours);
    EXPECT_EQ(back.stepCount, 20);
    EXPECT_EQ(back.phaseOffset, 2);
    EXPECT_EQ(back.fixtureOffset, 1);

    p.colours = {C, A};
    effects::zcp::writeFile(path, p);
    EXPECT_EQ(readFile(QStringLiteral("three.ZCP")).size(), 64);
    EXPECT_EQ(effects::zcp::readFile(path).colours, (std::vector<qint32>{C, A}));
}

TEST_F(RgbChaseTest, ReadingAMissingProfileRaisesAndCreatesNothing) {
    const QString path = file(QStringLiteral("none.ZCP"));
    EXPECT_NE(testsupport::errorNumberOf([&] { effects::zcp::readFile(path); }), 0);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(effects::zcp::decode(QByteArray()).colours.empty());
}

TEST(RgbPreview, BandThickness) {
    const std::pair<int, int> cases[] = {{1, 72}, {3, 24}, {16, 4}, {0, 1}};
    for (auto [count, t] : cases)
        EXPECT_EQ(effects::zcp::bandThickness(count), t) << count;
}

} // namespace
