/*
 * Starts and stops the current playback and brings the console's display in line with it. Both
 * functions work on currentPlayback and pass the run commands to the playback frame or its routes.
 * The console window is touched only when Main::exists() says there is one.
 */
#include "programmer/PlayStop.h"

#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/EffectGenerators.h"
#include "platform/Colour.h"
#include "platform/WidgetLook.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QLabel>
#include <QPushButton>

using namespace ZLC1;

namespace programmer {

namespace {
constexpr int kPlayingGreen = 0xC000;
}

void play(int chaserToPlay, bool fromChaser) {
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    const int current = int(currentPlayback);
    if (Main::exists()) Main::instance().useseqfadecheck_Click();
    if (fromChaser) {
        frame.playLoadedSequence(current, false, false, false);
        frame::routes().setChaseMode(current, 1, false);
    }
    if (current == chaserToPlay && Main::exists()) {
        QLabel* step = Main::instance().stepNumber;
        platform::setPaletteColorIfChanged(step, QPalette::WindowText, platform::toQColor(kPlayingGreen));
    }
    // The shape range runs from step 1 to the count that giveMeMaxStepsInDoc writes into steps: 8
    // steps give 1 to 8.
    int steps = 0;
    frame.giveMeMaxStepsInDoc(current, steps);
    services::effectGenerators().setShapeStepRange(1, steps);
}

void stopchase(int mode, bool fromChase) {
    if (mode == 1) {
        for (long c = 1; c <= numberOfChannels; ++c)
            if (channelOwner(c) == currentPlayback && !channelSpotlight(c)) channelLone(c) = false;
        // Playback 0 is not stopped, though the loop above has run for it.
        if (currentPlayback != 0 && fromChase) frame::routes().stopLoadedSequence(int(currentPlayback));
    } else if (mode == 2) {
        const bool running = frame::routes().getChaserFlag(int(currentPlayback));
        if (!Main::exists()) return;
        QPushButton* stop = Main::instance().BT_OFf;
        stop->setToolTip(running ? QStringLiteral("Sequence Paused") : QStringLiteral("Sequence Resumed"));
        stop->update();
    }
}

} // namespace programmer
