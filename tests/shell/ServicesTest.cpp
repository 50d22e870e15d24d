// The services as the program registers them: which subsystems are still
// their defaults, that a service is registered only once, and that a test's
// own implementation gives way to the registered one again.
#include "core/Services.h"
#include "core/services/AppShell.h"
#include "core/services/DmxInterfaces.h"
#include "core/services/EffectGenerators.h"
#include "core/services/PatchStage.h"
#include "core/services/PlaybackEngine.h"
#include "dmxio/DmxMain.h"
#include "patch/NewWhat.h"
#include "platform/Error.h"
#include "playback/engine/EngineService.h"
#include "shell/InstallSeams.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

namespace {

class ServicesTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true;
        installAllSeams();
    }
};

TEST_F(ServicesTest, SubsystemsNotBuiltYetAreTheDefaults) {
    const QStringList defaults = services::defaults();
    // Printed so that the run shows what is still to come.
    std::printf("services still default: %s\n", qPrintable(defaults.join(QStringLiteral(", "))));
    EXPECT_EQ(defaults, (QStringList{QStringLiteral("effect generators")}));
    EXPECT_EQ(&services::dmxInterfaces(), &DmxMain::service());
    EXPECT_EQ(&services::playbackEngine(), &playback::engineService());
}

TEST_F(ServicesTest, ASecondRegistrationIsRefused) {
    struct Other : services::DmxInterfaces {
    } other;
    EXPECT_THROW(services::install<services::DmxInterfaces>(other), platform::Error);
    EXPECT_EQ(&services::dmxInterfaces(), &DmxMain::service());
    // Starting through the registration again registers nothing twice.
    EXPECT_NO_THROW(installAllSeams());
}

TEST_F(ServicesTest, ATestsImplementationGivesWayAtTheEndOfItsScope) {
    struct Fog : services::EffectGenerators {
        long channels = 0;
        void redimFoggers(long n) override { channels = n; }
    } fog;
    {
        testsupport::ScopedService<services::EffectGenerators> inPlace(fog);
        services::effectGenerators().redimFoggers(1024);
        EXPECT_FALSE(services::defaults().contains(QStringLiteral("effect generators")));
    }
    EXPECT_EQ(fog.channels, 1024);
    EXPECT_TRUE(services::defaults().contains(QStringLiteral("effect generators")));
}

// An absent subsystem answers as if nobody were there and says so once.
TEST_F(ServicesTest, AnAbsentSubsystemDoesNothingAndSaysSoOnce) {
    services::effectGenerators().redimFoggers(1024);
    services::effectGenerators().redimFoggers(2048);
    const QByteArray log = readFile(QStringLiteral("app.log"));
    EXPECT_EQ(log.count("Not built, calls do nothing: effect generators"), 1) << log.constData();
}

} // namespace
