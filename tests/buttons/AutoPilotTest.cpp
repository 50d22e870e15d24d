// Auto-pilot buttons pressed on pages made here, on the manual clock and
// through the automation that installAllSeams() registers: stepping by
// minutes and by beats across pages, the list's jump, delete and wait
// editing, and members that name nothing safe.
#include "buttons/AutomationService.h"
#include "buttons/ButtonScreenModel.h"
#include "core/ShowFile.h"
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "core/MidiService.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "platform/Timer.h"
#include "shell/InstallSeams.h"
#include "showcontrol/audio/BeatDetectService.h"

#include "FakePlaybacks.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using namespace buttons;

ButtonListRecord byTime(const char* name, const char* page, float minutes, bool release = true) {
    ButtonListRecord m;
    m.name = QLatin1String(name);
    m.page = QLatin1String(page);
    m.timeBool = true;
    m.theTime = minutes;
    m.releaseActive = release;
    return m;
}

ButtonListRecord byBeats(const char* name, const char* page, float beats) {
    ButtonListRecord m = byTime(name, page, 0);
    m.timeBool = false;
    m.beatBool = true;
    m.theBeat = beats;
    return m;
}

class AutoPilotTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        installAllSeams();
        ZLC1::showName = QStringLiteral("Gig");
        for (const char* f : {"Main/A", "Main/B", "Other/D"})
            writeFile(QStringLiteral("Sequences/Gig/%1.ZSQ").arg(QLatin1String(f)), "zsq");
        screen.loadPageButtons();
        AutomationService::service().useScreen(&screen);
    }
    void TearDown() override {
        pilot().pressed(screen, QString(), false);
        AutomationService::service().useScreen(nullptr);
        ProgramFolderTest::TearDown();
    }
    void makePilot(const std::vector<ButtonListRecord>& members) {
        writeButtonList(file(QStringLiteral("Sequences/Gig/Main/Tour.ZTO")), members);
        screen.openPage(1);
        ASSERT_EQ(screen.currentPage, QStringLiteral("Main"));
    }
    void pressPilot() {
        if (screen.currentPage != QLatin1String("Main")) screen.openPage(1);
        screen.pressSequenceButton(screen.returnButtonIndex(QStringLiteral("Tour")), 1, 0, 562, 600);
    }
    AutoPilot& pilot() { return AutomationService::service().autoPilot(); }
    bool plays(const char* name) { return port.holding(QLatin1String(name)) > 0; }
    buttonstest::FakePlaybacks port;
    ButtonScreenModel screen{port};
};

TEST_F(AutoPilotTest, StepsByMinutesThenByBeatsAcrossPagesAndRoundAgain) {
    makePilot({byTime("A", "Main", 2), byTime("B", "Main", 1, false), byBeats("D", "Other", 4)});
    pressPilot();
    EXPECT_TRUE(plays("A")); // the first member at once
    EXPECT_FALSE(plays("B"));
    platform::ManualTime::advance(119000);
    EXPECT_FALSE(plays("B"));
    platform::ManualTime::advance(1000);
    EXPECT_TRUE(plays("B"));
    // B's minute ran from A's press: D follows on the next tick, on its page.
    EXPECT_FALSE(plays("D"));
    platform::ManualTime::advance(250);
    EXPECT_TRUE(plays("D"));
    EXPECT_EQ(screen.currentPage, QStringLiteral("Other"));
    EXPECT_FALSE(pilot().timeMode);

    platform::ManualTime::advance(10 * 60000); // beats, not minutes, are awaited now
    port.playbacks.clear();
    for (int i = 0; i < 3; ++i)
        services::buttonAutomation().recieveBeat();
    platform::ManualTime::advance(250);
    EXPECT_FALSE(plays("A"));
    services::buttonAutomation().recieveBeat();
    platform::ManualTime::advance(250);
    EXPECT_TRUE(plays("A")); // round again, back on Main
    EXPECT_EQ(screen.currentPage, QStringLiteral("Main"));
    EXPECT_EQ(pilot().step, 1);

    pressPilot(); // off: the stepping ends
    EXPECT_FALSE(pilot().stepping);
    EXPECT_TRUE(pilot().members.empty());
    port.playbacks.clear();
    platform::ManualTime::advance(5 * 60000);
    EXPECT_TRUE(port.playbacks.empty());
}

TEST_F(AutoPilotTest, TheListJumpsDeletesTheSelectedMemberAndSavesEditedWaits) {
    makePilot({byTime("A", "Main", 5), byTime("B", "Main", 5), byTime("A", "../Main", 5),
               byTime("../Main/B", "Main", 5)});
    pressPilot();
    EXPECT_EQ(pilot().listEntries().front(), QStringLiteral("A  Release: True"));
    port.playbacks.clear();
    pilot().clickEntry(screen, 2); // a page that is no safe name: nothing pressed
    pilot().clickEntry(screen, 3);
    EXPECT_TRUE(port.playbacks.empty());
    EXPECT_EQ(pilot().startCaption, QStringLiteral("Save Changes"));

    pilot().clickEntry(screen, 1);
    EXPECT_TRUE(plays("B"));
    pilot().setWait(false, 48); // only member 2 changes
    pilot().clickEntry(screen, 2);
    pilot().deleteSelected();  // the selected third member goes, not another
    pilot().startStop(screen); // "Save Changes"
    const std::vector<ButtonListRecord> back =
        readButtonList(file(QStringLiteral("Sequences/Gig/Main/Tour.ZTO")));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].name, QStringLiteral("B"));
    EXPECT_EQ(back[1].theBeat, 48.f);
    EXPECT_EQ(back[0].theBeat, 0.f);
    EXPECT_EQ(back[2].name, QStringLiteral("../Main/B"));
    EXPECT_EQ(pilot().startCaption, QStringLiteral("Start"));
}

// A beat past the count moves the step timer's next check a second away and
// never switches on a timer that was off; the step follows only while an
// auto-pilot is named.
TEST_F(AutoPilotTest, ABeatPastTheCountOnlyResetsTheTimersInterval) {
    makePilot({byBeats("A", "Main", 2), byBeats("B", "Main", 2)});
    pressPilot();
    const platform::Timer* timer = AutomationService::service().autoPilotTimer();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->enabled());
    EXPECT_EQ(timer->interval(), 250);
    for (int i = 0; i < 3; ++i)
        services::buttonAutomation().recieveBeat();
    EXPECT_TRUE(plays("B")) << "the third beat steps at once";
    EXPECT_TRUE(timer->enabled());
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_EQ(pilot().beatsCaption, QStringLiteral("Beats:0"));

    pilot().startStop(screen); // Stop: the timer goes off, no auto-pilot is named
    ASSERT_FALSE(timer->enabled());
    port.playbacks.clear();
    for (int i = 0; i < 3; ++i)
        services::buttonAutomation().recieveBeat();
    EXPECT_FALSE(timer->enabled()) << "a beat does not restart a stopped auto-pilot";
    EXPECT_TRUE(port.playbacks.empty());
    EXPECT_EQ(pilot().beatsCaption, QStringLiteral("Beats:3"));
}

} // namespace

namespace {

// The wing's release-all key (note 46, outside Programming Mode) stops the
// running auto-pilot: its button goes off and the stepping ends.
TEST_F(AutoPilotTest, TheWingsReleaseAllKeyStopsTheRunningAutoPilot) {
    makePilot({byTime("A", "Main", 2), byTime("B", "Main", 1)});
    pressPilot();
    ASSERT_TRUE(pilot().stepping);
    const int tour = screen.returnButtonIndex(QStringLiteral("Tour"));
    ASSERT_TRUE(wordIsOn(screen.buttons[size_t(tour)].tag));
    services::midi().setQuillonControlWing(true);
    if (services::appShell().programingMode()) services::appShell().playbackMode();
    QString note = QStringLiteral("46"), channel = QStringLiteral("1"), velocity = QStringLiteral("127");
    EXPECT_TRUE(screen.recieveMidiForWing(note, channel, velocity));
    services::midi().setQuillonControlWing(false);
    EXPECT_FALSE(wordIsOn(screen.buttons[size_t(tour)].tag));
    EXPECT_FALSE(pilot().stepping);
    port.playbacks.clear();
    platform::ManualTime::advance(5 * 60000);
    EXPECT_FALSE(plays("B")) << "no member follows";
}

} // namespace

// The show's load is the program's reset: the auto-pilot of the show before
// is neither loaded nor stepping after it, and its timer presses nothing.
TEST_F(AutoPilotTest, AShowLoadLeavesNoAutoPilotOfTheShowBefore) {
    makePilot({byTime("A", "Main", 1), byTime("B", "Main", 1)});
    pressPilot();
    ASSERT_TRUE(pilot().stepping);
    ASSERT_FALSE(pilot().members.empty());
    showcontrol::BeatDetectService::service().detector().doStop(); // the metronome beats on

    showfile::ShowFileData next;
    next.resize(512);
    writeFile(QStringLiteral("Configurations/Next.ZCF"), showfile::write(next));
    showio::loadConfiguration(file(QStringLiteral("Configurations/Next.ZCF")), 0);
    ASSERT_TRUE(ZLC1::showLoaded);

    EXPECT_FALSE(pilot().stepping);
    EXPECT_TRUE(pilot().members.empty());
    EXPECT_TRUE(pilot().loaded.isEmpty());
    EXPECT_TRUE(pilot().running.isEmpty());
    EXPECT_TRUE(screen.runningAutoPilot.isEmpty());
    ASSERT_NE(AutomationService::service().autoPilotTimer(), nullptr);
    EXPECT_FALSE(AutomationService::service().autoPilotTimer()->enabled());
    EXPECT_FALSE(showcontrol::BeatDetectService::service().detector().metronomeOn());
    port.playbacks.clear();
    platform::ManualTime::advance(3 * 60000);
    EXPECT_TRUE(port.playbacks.empty()) << "a member pressed after the load";
}
