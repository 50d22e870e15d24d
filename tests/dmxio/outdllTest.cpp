/*
 * Runs the port card functions against simulated I/O ports, so no real hardware is touched. The
 * fixture installs its own simulator before a test and removes it afterwards; a test adds cards at
 * chosen base addresses, calls outdll, and then compares the recorded port writes or the card's
 * memory. The detected base is shared through ZLC1::portCardBase, which is reset after each test.
 */
#include "dmxio/outdll.h"
#include "core/ZLC1.h"
#include "platform/Error.h"
#include "platform/PortIo.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {
class PortCardTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        platform::setPortIo(&io);
    }
    void TearDown() override {
        platform::setPortIo(nullptr);
        // The base is global, so a card found in one test would otherwise still be set in the
        // next.
        ZLC1::portCardBase = 0;
        ProgramFolderTest::TearDown();
    }
    platform::SimPortIo io;
};
} // namespace

TEST_F(PortCardTest, DetectionFindsTheHighestBaseThatAnswers) {
    struct Case {
        std::vector<int> cards;
        long found;
    } cases[] = {{{}, 0}, {{0x140}, 0x140}, {{0x100, 0x160}, 0x160}};
    for (const auto& c : cases) {
        platform::SimPortIo sim;
        for (int b : c.cards)
            sim.addCard(b);
        platform::setPortIo(&sim);
        // Starts from a base no case expects, so the 0 for no card proves that detection stores
        // its result even when it finds nothing.
        ZLC1::portCardBase = 99;
        EXPECT_EQ(outdll::detectPortCard(0), c.found);
        EXPECT_EQ(ZLC1::portCardBase, c.found);
    }
}

TEST_F(PortCardTest, AddressIsWrittenZeroFirstThenLowAndHigh) {
    io.addCard(0x100);
    EXPECT_EQ(outdll::writeCardValue(0x100, 1024, 7), 0);
    // Base and base + 1 take the low and high address bytes, base + 2 the value. Address 1024 is
    // 0x0400, hence low 0 and high 4 after both were zeroed.
    const std::vector<std::pair<int, int>> expected = {
        {0x100, 0}, {0x101, 0}, {0x100, 0}, {0x101, 4}, {0x102, 7}};
    EXPECT_EQ(io.writes, expected);
    EXPECT_EQ(io.memory(0x100, 1024), 7);
    EXPECT_EQ(outdll::readCardValue(0x100, 1024), 7);
}

TEST_F(PortCardTest, ValuesThatAreNoByteOrNoAddressAreRefused) {
    // Values must lie in 0 to 255 and addresses in 0 to 65535. The check comes before the first
    // port write, as the empty record shows.
    EXPECT_THROW(outdll::writeCardValue(0x100, 0, 256), platform::Error);
    EXPECT_THROW(outdll::writeCardValue(0x100, 0, -1), platform::Error);
    EXPECT_THROW(outdll::writeCardValue(0x100, 65536, 1), platform::Error);
    EXPECT_THROW(outdll::readCardValue(0x100, -1), platform::Error);
    EXPECT_TRUE(io.writes.empty());
}

TEST_F(PortCardTest, RealPortsStayOffUnlessTheSettingSwitchesThemOn) {
    EXPECT_FALSE(outdll::usePortAccessFromSettings());
    EXPECT_FALSE(platform::realPortIoEnabled());
}

TEST_F(PortCardTest, UploadAndEraseGoThroughTheSimulatedCardUnlessTheCardIsEnabled) {
    io.addCard(0x140);
    writeFile(QStringLiteral("card.bin"), QByteArray("\x05\x06\x07", 3));
    // The upload finds the card itself and stores its base.
    outdll::uploadCardFile(file(QStringLiteral("card.bin")));
    EXPECT_FALSE(platform::realPortIoEnabled());
    EXPECT_EQ(ZLC1::portCardBase, 0x140);
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(io.memory(0x140, a), 5 + a) << a;
    writeFile(QStringLiteral("card.bin"), QByteArray(2048, '\x11'));
    outdll::uploadCardFile(file(QStringLiteral("card.bin")));
    EXPECT_EQ(io.memory(0x140, 1023), 0x11);
    EXPECT_EQ(io.memory(0x140, 1024), 0) << "the upload clears 1024..1535";
    EXPECT_EQ(io.memory(0x140, 1536), 0x11);
    outdll::eraseAll();
    EXPECT_FALSE(platform::realPortIoEnabled());
    EXPECT_EQ(io.memory(0x140, 1536), 0);
    EXPECT_EQ(io.memory(0x140, 1023), 0x11) << "below 1024 stays";
}
