// The console's side of the Art-Net integration test (artnet_ola_test.sh): run
// inside the console's network namespace, it starts Art-Net from the settings
// and sends universes 1 and 2 for a few seconds while answering polls.
#include "core/Main.h"
#include "core/ZLC1.h"
#include "dmxio/DmxMain.h"
#include "dmxio/clsArtNet.h"
#include "platform/Timer.h"
#include "playback/frame/OutputSink.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// The levels the test expects OLA to read back.
uint8_t expectedLevel(int universe, int channel) {
    return static_cast<uint8_t>(universe == 1 ? (channel * 7) % 256 : (255 - channel) % 256);
}
} // namespace

class ArtNetNamespacePeer : public testsupport::ProgramFolderTest {};

TEST_F(ArtNetNamespacePeer, SendsUniversesOneAndTwo) {
    const QByteArray card = qgetenv("CORVANTA_ARTNET_PEER");
    if (card.isEmpty()) GTEST_SKIP() << "run by artnet_ola_test.sh inside a network namespace";
    const int seconds = qEnvironmentVariableIntValue("CORVANTA_ARTNET_SECONDS");
    // A real peer answers in real time: the reply pacing must see the clock move.
    platform::ManualTime::enable(false);
    ZLC1::initialiseForStartup();
    ZLC1::numberOfChannels = 1024;
    ZLC1::dmxValues.redim(1, 1024, 0);
    writeFile(QStringLiteral("zlc.ini"), "[ArtNet]\nEnabled=1\nNetworkCard=" + card + "\n");
    DmxMain::startArtNet();
    ASSERT_TRUE(Main::artNetEnabled) << DmxMain::myArtnet().lastStatus().toStdString();
    uint8_t levels[512];
    QElapsedTimer t;
    t.start();
    int ticks = 0;
    // Bounded: at most the given seconds (20 at most), one tick each 50 ms.
    while (t.elapsed() < 1000L * std::clamp(seconds, 1, 20)) {
        for (OutputSink* s : DmxMain::outputSinks()) {
            const int u = s->universeNumber();
            for (int i = 0; i < 512; ++i)
                levels[i] = expectedLevel(u, i + 1);
            s->sendDmxData(levels);
        }
        DmxMain::myArtnet().poll();
        ++ticks;
        QThread::msleep(50);
    }
    EXPECT_GT(ticks, 10);
    std::printf("ticks %d poll replies %d\n", ticks, DmxMain::myArtnet().pollRepliesSent());
    EXPECT_GT(DmxMain::myArtnet().pollRepliesSent(), 0);
    DmxMain::stopArtnet();
    ZLC1::resetToEmpty();
    platform::ManualTime::enable(true);
}
