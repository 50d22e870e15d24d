/*
 * Writes a three-channel profile to disk, opens it for patching by two routes, and checks that
 * three copies land on consecutive channel blocks. Both routes end at the same visible patch
 * dialog, so everything after the opening step is shared between them. The dialog, the editor and
 * the stage plot are reached through instance() and outlive a single test, so the set-up and the
 * clean-up put them back themselves. Answers to prompts are given before the action that raises
 * the prompt.
 */
#include "core/Main.h"
#include "core/ZLC1.h"
#include "fixtures/FixProfileFile.h"
#include "fixtures/Light_Editor.h"
#include "patch/NewWhat.h"
#include "patch/fixture.h"
#include "shell/InstallSeams.h"
#include "support/TestEnv.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace ZLC1;

class FixtureDropTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::resetToEmpty();
        ZLC1::initialiseForStartup();
        installAllSeams();
        // No patch dialog left loaded, on another show's channels, by an
        // earlier test.
        if (NewWhat::exists() && NewWhat::instance().isLoaded()) NewWhat::instance().Form_Unload();
        // No icons left on the stage plot by an earlier test.
        fixture::instance().layoutIcons(1);
    }
    void TearDown() override {
        if (NewWhat::exists() && NewWhat::instance().isLoaded()) NewWhat::instance().Form_Unload();
        Light_Editor::instance().hide();
        ProgramFolderTest::TearDown();
    }
};

// A profile dropped on the console, or loaded with the editor's "Load New
// Fixture", opens the patch dialog on it; "Load / Patch Fixtures" then
// patches its channels.
TEST_F(FixtureDropTest, AProfileOpenedForPatchingIsPatchedWithItsChannels) {
    fixprofile::FixProfile p;
    p.name = QStringLiteral("Spot 250");
    const QStringList roles{QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("dimmer")};
    p.channels.resize(3);
    for (int c = 0; c < 3; ++c)
        p.channels[size_t(c)].attribute = roles[c];
    p.fixtureType = QStringLiteral("Moving Yoke");
    writeFile(QStringLiteral("Drop/Spot 250.FIX"), fixprofile::encode(p));
    const QString path = file(QStringLiteral("Drop/Spot 250.FIX"));

    const std::pair<const char*, std::function<void()>> routes[] = {
        {"dropped on the console", [&] { Main::instance().Form_OLEDragDrop({path}); }},
        {"Load New Fixture",
         [&] {
             Light_Editor::instance().show();
             // The path is queued before the click, because the handler asks for the file while
             // the click is still running.
             dialogs().answer(path);
             Light_Editor::instance().loadNewFixture_Click();
         }},
    };
    for (const auto& [what, open] : routes) {
        SCOPED_TRACE(what);
        // Each route starts from an empty show again; otherwise the second would add to the three
        // fixtures of the first, and neither the count of 3 nor the start at channel 1 would hold.
        ZLC1::resetToEmpty();
        ZLC1::initialiseForStartup();
        open();
        ASSERT_TRUE(Light_Editor::instance().isVisible());
        NewWhat& nw = NewWhat::instance();
        ASSERT_TRUE(nw.isVisible());
        nw.Text1[1]->setText(QStringLiteral("3"));
        ASSERT_TRUE(nw.newOKbutton->isEnabled());
        dialogs().answer(platform::vbOK);
        nw.newOKbutton->click();

        EXPECT_EQ(dialogs().texts().last(), QStringLiteral("3 Spot 250(s) loaded"));
        ASSERT_EQ(numberOfFixtures, 3);
        for (int f = 1; f <= 3; ++f) {
            SCOPED_TRACE(f);
            // With three channels a fixture, numbers 1, 2 and 3 start at 1, 4 and 7; fixture 2 has
            // pan on 4, tilt on 5 and dimmer on 6.
            const int start = 1 + (f - 1) * 3;
            EXPECT_EQ(fixtureStartChannel(f), start);
            EXPECT_EQ(fixturePanChannel(f), start);
            EXPECT_EQ(fixtureTiltChannel(f), start + 1);
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(channelProperty(start + j), roles[j]);
        }
        // Channel_prop counts from 1 and roles from 0, so entry 2 is roles[1].
        EXPECT_EQ(lightClasses(fixtureLightClass(1)).Channel_prop(2), QStringLiteral("tilt"));
    }
}
