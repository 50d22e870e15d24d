// The services as the program registers them: none is left to its Absent
// implementation, a service is registered only once, and a test's own
// implementation gives way to the registered one again.
#include "core/Services.h"
#include "buttons/AutomationService.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/Host.h"
#include "core/MidiService.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "core/services/DmxInterfaces.h"
#include "core/services/EffectGenerators.h"
#include "core/services/FixtureList.h"
#include "core/services/LedMatrix.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PatchStage.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/PresetModel.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "dmxio/DmxMain.h"
#include "effects/EffectsService.h"
#include "palettes/PresetModelService.h"
#include "palettes/frmPalettes.h"
#include "patch/NewWhat.h"
#include "patch/StagePlotSeams.h"
#include "patch/fixtureList.h"
#include "platform/Error.h"
#include "playback/engine/EngineService.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/ProgrammerService.h"
#include "shell/frmTop.h"
#include "showcontrol/audio/BeatDetectService.h"
#include "showcontrol/media/MediaService.h"
#include "showcontrol/scheduler/SchedulerService.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

namespace {

// Every test starts with the full registration done. The process keeps its services between tests,
// so this relies on installAllSeams() accepting a repeated call, which
// ASecondRegistrationIsRefused checks.
class ServicesTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Set before the seams are installed, so that it already holds while the services are
        // being registered.
        allowUnexpectedPrompts = true;
        installAllSeams();
    }
};

TEST_F(ServicesTest, NoServiceIsLeftAbsent) {
    EXPECT_EQ(services::absentServices(), QStringList{});
    // These two are checked by type, not by address. A null cast means that the registered object
    // is neither the Absent class nor derived from it.
    EXPECT_EQ(dynamic_cast<services::AbsentHost*>(&services::host()), nullptr);
    EXPECT_EQ(dynamic_cast<services::AbsentMidiService*>(&services::midi()), nullptr);
    // Comparing addresses is stricter than comparing types: a second instance of the right class
    // would fail here, because the rest of the program reaches the owner's own object.
    EXPECT_EQ(&services::paletteWindow(), &palettes::frmPalettes::service());
    EXPECT_EQ(&services::mediaPlayer(), &showcontrol::MediaService::service());
    EXPECT_EQ(&services::dmxInterfaces(), &DmxMain::service());
    EXPECT_EQ(&services::playbackEngine(), &playback::engineService());
    EXPECT_EQ(&services::stagePlot(), &stageplotseams::service());
    EXPECT_EQ(&services::fixtureList(), &fixtureList::service());
    EXPECT_EQ(&services::playbackFrame(), &frmPlayBackManager::service());
    EXPECT_EQ(&services::programmer(), &shell::programmerService());
    EXPECT_EQ(&services::appShell(), &frmTop::service());
    EXPECT_EQ(&services::scheduler(), &showcontrol::SchedulerService::service());
    EXPECT_EQ(&services::beatDetector(), &showcontrol::BeatDetectService::service());
    EXPECT_EQ(&services::presetModel(), &palettes::service());
    EXPECT_EQ(&services::buttonScreen(), &frmSequenceShortcuts::service());
    EXPECT_EQ(&services::effectGenerators(), &effects::service());
    EXPECT_EQ(&services::buttonAutomation(), &buttons::AutomationService::service());
}

TEST_F(ServicesTest, ASecondRegistrationIsRefused) {
    // Adds nothing to the Absent class. It only has to be a different object from the one already
    // registered.
    struct Other : services::AbsentDmxInterfaces {
    } other;
    EXPECT_THROW(services::install<services::DmxInterfaces>(other), platform::Error);
    // The refusal must come before the slot is written, so the first registration still answers
    // after the exception.
    EXPECT_EQ(&services::dmxInterfaces(), &DmxMain::service());
    // Starting through the registration again registers nothing twice.
    EXPECT_NO_THROW(installAllSeams());
}

TEST_F(ServicesTest, ATestsImplementationGivesWayAtTheEndOfItsScope) {
    // Declared outside the inner block, so the fake outlives its time in service and its record
    // can be read afterwards.
    struct Media : services::AbsentMediaPlayer {
        QString faded;
        void mediaDoneWithFade(const QString& f) override { faded = f; }
    } media;
    {
        // The destructor of this object puts the former implementation back, so the closing brace
        // is the moment of the change.
        testsupport::ScopedService<services::MediaPlayer> inPlace(media);
        // Called through the accessor and not on the fake itself, so the recorded name proves that
        // callers are routed to it.
        services::mediaPlayer().mediaDoneWithFade(QStringLiteral("Intro.zsq"));
        EXPECT_EQ(&services::mediaPlayer(), &media);
    }
    EXPECT_EQ(media.faded, QStringLiteral("Intro.zsq"));
    // The program's own media player is back.
    EXPECT_EQ(&services::mediaPlayer(), &showcontrol::MediaService::service());
}

// A test's fake derived from an Absent implementation counts as absent while
// it stands in front of the program's own.
TEST_F(ServicesTest, AFakeDerivedFromAnAbsentImplementationCountsAsAbsent) {
    struct Media : services::AbsentMediaPlayer {
    } media;
    {
        testsupport::ScopedService<services::MediaPlayer> inPlace(media);
        // The whole list is compared: the replaced service is named once and no other service
        // appears.
        EXPECT_EQ(services::absentServices(), QStringList{QLatin1String(services::MediaPlayer::serviceName)});
    }
    // The list follows what is in service at the moment of the call, so the name is gone once the
    // scope has ended.
    EXPECT_EQ(services::absentServices(), QStringList{});
}

} // namespace
