// The preset model as the program reaches it after its own start-up.
#include "palettes/PaletteFolders.h"
#include "palettes/PresetModelService.h"

#include "PresetShow.h"
#include "core/Dialog.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/PresetModel.h"
#include "shell/InstallSeams.h"

namespace {

using namespace presettest;

class PresetServiceTest : public PresetShow {
  protected:
    void SetUp() override {
        PresetShow::SetUp();
        allowUnexpectedPrompts = true;
        installAllSeams();
    }
};

TEST_F(PresetServiceTest, TheProgramRegistersTheModelAndItsCallsReachIt) {
    ASSERT_EQ(&services::presetModel(), &palettes::service());
    ClsFixture& head = profile(1, {QStringLiteral("pan"), QStringLiteral("color")});
    range(head, 2, 1, QStringLiteral("Red"), 40, 49);
    patch(1, 1);

    // After a patch the folders are made and the category presets written.
    services::presetModel().makePaletteFolders();
    EXPECT_EQ(QDir(file(QStringLiteral("Palettes/Club"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
              14);
    services::presetModel().createPalettes();
    EXPECT_EQ(preset(QStringLiteral("Color/Red.USF")).entries.size(), 1u);
    EXPECT_EQ(palettes::paletteModel().colorCollection.Count(), 1);

    // A sequence's events, as the playback has just loaded them, are replayed
    // into that playback's steps.
    auto ev = std::make_shared<playback::clsEvent>();
    ev->eventType = QStringLiteral("Color");
    ev->eventName = QStringLiteral("Red");
    ev->setEventFixtureNumbers(QStringLiteral("1,"));
    ev->eventStepNumber = 2;
    playback::eventCollection() = std::make_shared<playback::EventStore>(playback::EventStore{ev});
    miscGlobalFunctions::setPresetEmbedMode(1);
    channelOwner(2) = 3;
    services::presetModel().updatePresetIntoChaser(3);
    EXPECT_EQ(writes, (std::vector<Write>{{2, 2, 40, 3, true}}));
    playback::eventCollection().reset();
}

} // namespace
