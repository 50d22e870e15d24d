// The show-level commands of the console window: loading a show with the
// refresh of everything that depends on it, and the small services around it.
#include "core/ErrorReport.h"
#include "core/Main.h"
#include "core/ShowIO.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "platform/Dialogs.h"

#include <QLineEdit>

using namespace ZLC1;

namespace {
void setTick(bool on) {
    services::playbackFrame().setTickEnabled(on);
}
void setSimulation(bool on) {
    services::stagePlot().setSimulationTimer(on);
}
} // namespace

bool Main::loadConfiguration(const QString& file, int action) {
    return showio::loadConfiguration(file, action);
}
void Main::clear(long fromHowMany, long toHowMany, bool reDimMe) {
    showio::clear(fromHowMany, toHowMany, reDimMe);
}
void Main::showLoadStatus(const QString& text) {
    showio::showLoadStatus(text);
}
void Main::saveConfiguration(bool askForOverwrite, bool askForFilename, bool renaming) {
    showio::saveConfiguration(askForOverwrite, askForFilename, renaming);
}
void Main::backUpConfiguration(bool silent) {
    showio::backUpConfiguration(silent);
}
void Main::resaveShow(const QString& newShowName) {
    showio::resaveShow(newShowName);
}

void Main::LOADCONFIG_Click() {
    try {
        loadTheConfiguration(true, QString());
    } catch (const std::exception& e) {
        platform::msgBox(errorText(e));
    }
}

void Main::loadTheConfiguration(bool askForFile, const QString& filePath) {
    // The file is chosen and read with the output running: a rig must not go
    // dark while the operator looks for a show. A cancel, a bad file or a
    // running playback ends here with the show, the output and the windows
    // as they were.
    const auto load = showio::prepareLoad(filePath, askForFile ? 1 : 0);
    if (!load) return;
    setTick(false);
    setSimulation(false);
    services::buttonAutomation().stopServer();
    services::appShell().unloadWindow(win::fixtureList);
    services::appShell().unloadWindow(win::visualizer);
    showio::replaceShow(*load);
    if (showLoaded) {
        fixturesLaidOut = numberOfFixtures;
        services::programmer().fixtureLayout(1);
        services::programmer().loadsyncmem();
        services::appShell().loadWindow(win::fixtureList);
        for (long k = lightClasses.lbound(); k <= lightClasses.ubound(); ++k)
            if (!lightClasses.isEmpty(k)) lightClasses(k).findColorGoboDimmerChannels();
        for (long f = 1; f <= numberOfFixtures; ++f) {
            fixtureGoboRotationChannel(f) = 0;
            fixtureShutterChannel(f) = 0;
            fixtureIsColorMixer(f) = false;
            fixturePanChannel(f) = 0;
            fixtureTiltChannel(f) = 0;
            fixtureTiltFineChannel(f) = 0;
            fixturePanFineChannel(f) = 0;
            fixtureDimmerChannel(f) = 0;
            fixtureFogChannel(f) = 0;
            fixtureFanChannel(f) = 0;
            if (areaPanMax(f) == 0) {
                areaPanMax(f) = 255;
                areaPanMin(f) = 0;
                areaTiltMax(f) = 255;
                areaTiltMin(f) = 0;
            }
        }
        // Each fixture's roles read only its own cleared tables, so they
        // are derived together, the patch's names read once.
        services::programmer().deriveFixtureRoles(1, numberOfFixtures);
        for (long c = 1; c <= numberOfChannels; ++c)
            channelFixture(c) = 0;
        getFixtureDimmersandFoggers();
        services::programmer().findSyncChannels();
        for (long c = 1; c <= numberOfChannels; ++c)
            if (strobeRateLow(c) > 0) strobePending(c) = true;
    }
    // These run after a load that failed while replacing the show too, so
    // the tick, the timers and the windows always come back.
    services::playbackFrame().clkAddPlaybackControl(0, true, false, false);
    services::programmer().refreshLoadedFixtureTypes();
    services::playbackFrame().refreshShortcuts(1, true);
    setTick(true);
    services::appShell().programmingMode();
    services::paletteWindow().showColourPage();
    setSimulation(true);
    services::buttonAutomation().updateWebInterface();
    services::appShell().switchSoftwareMode();
}

void Main::updateSequenceDetails(const QString& text) {
    txtSequenceDetails->setText(text);
}

void Main::updateLoadedPlaybackCollection() {
    loadedPlaybacks.clear();
    try {
        const int slotTotal = services::playbackFrame().documentCount();
        for (int i = 1; i <= slotTotal; ++i) {
            if (!services::playbackFrame().slotVisible(i)) continue;
            const QString key = QString::number(services::playbackFrame().slotPlaybackNumber(i));
            bool present = false;
            for (const auto& item : loadedPlaybacks)
                present = present || item.first == key;
            if (present) continue;
            loadedPlaybacks.emplace_back(key, services::playbackFrame().slotCaption(i));
        }
    } catch (const std::exception&) {
        // The rebuild ends quietly with what it has.
    }
}
