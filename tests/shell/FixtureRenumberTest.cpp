#include "core/ZLC1.h"
#include "fixtures/ClsFixture.h"
#include "patch/PatchMap.h"
#include "patch/PatchOperation.h"
#include "patch/fixture.h"
#include "patch/frmFixtureProperties.h"
#include "platform/InputCodes.h"
#include "shell/InstallSeams.h"
#include "support/PatchShow.h"
#include "support/TestEnv.h"

#include <QLineEdit>
#include <QSpinBox>

using namespace ZLC1;

namespace {

class FixtureRenumberTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true; // the stage plot may miss its pictures
        ZLC1::resetToEmpty();
        ZLC1::initialiseForStartup();
        installAllSeams();
    }
    void TearDown() override {
        fixture::instance().hide();
        ProgramFolderTest::TearDown();
    }
    // Patches `count` fixtures of a profile at `start` and lays them out as
    // the patch dialog's finish does.
    static void patch(const QString& name, const QStringList& attributes, int start, int count) {
        patchshow::patchProfile(name, attributes, start, count);
    }
};

// Renumbering exchanges names and places; each number keeps its channels and
// profile, so a command naming the number reaches the fixture on its channels.
TEST_F(FixtureRenumberTest, TheNumberKeepsItsChannelsAndProfile) {
    patch(QStringLiteral("Spot"), {QStringLiteral("pan"), QStringLiteral("dimmer")}, 1, 1);
    patch(QStringLiteral("Par"), {QStringLiteral("dimmer")}, 10, 2);
    ASSERT_EQ(numberOfFixtures, 3);
    const qint16 spotClass = fixtureLightClass(1), parClass = fixtureLightClass(3);
    ASSERT_NE(spotClass, parClass);
    fixtureIconX(1) = 111;
    fixtureIconX(3) = 333;

    frmFixtureProperties& d = frmFixtureProperties::instance();
    d.myFixtureNumber = 1;
    d.myStartChannel = fixtureStartChannel(1);
    d.myChannelUsed = QStringLiteral("2");
    d.showDetails();
    d.show();
    d.udChangeFixtureNumber->setValue(3);
    dialogs().answer(platform::vbYes);
    d.close();

    EXPECT_EQ(fixtureName(1), QStringLiteral("Par 2"));
    EXPECT_EQ(fixtureName(3), QStringLiteral("Spot 1"));
    EXPECT_EQ(fixtureIconX(1), 333);
    EXPECT_EQ(fixtureIconX(3), 111);
    // Also after the derivation a show load runs: the names link the numbers
    // to the same channels.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(fixtureStartChannel(1), 1);
        EXPECT_EQ(fixtureLightClass(1), spotClass);
        EXPECT_EQ(fixturePanChannel(1), 1);
        EXPECT_EQ(fixtureDimmerChannel(1), 2);
        EXPECT_EQ(fixtureStartChannel(3), 11);
        EXPECT_EQ(fixtureLightClass(3), parClass);
        EXPECT_EQ(fixtureDimmerChannel(3), 11);
        EXPECT_EQ(fixtureStartChannel(2), 10);
        patchmap::refreshLoadedFixtureTypes();
    }

    fixture& plot = fixture::instance();
    plot.show();
    plot.txtCommandLine->setText(QStringLiteral("1 @ 100"));
    plot.txtCommandLine_KeyUp(platform::keycode::Enter, 0);
    EXPECT_EQ(dmxValues(2), 255) << "fixture 1's dimmer";
    EXPECT_EQ(dmxValues(11), 0) << "fixture 3's dimmer";
    EXPECT_EQ(dmxValues(10), 0);
}

} // namespace
