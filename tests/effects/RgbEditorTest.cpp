// The RGB editor window: the colour list and its swatches, the preview drawn
// off screen, the step slider's rules, and profiles saved and loaded.
#include "EffectsFakes.h"
#include "effects/frmRGBEditor.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// These tests drive the one editor window that frmRGBEditor::instance() hands out, against a rig
// whose frame can be set running with a given step count and lists the calls it receives. As the
// window outlives a single test, SetUp clears the profile so that colours of an earlier test do
// not count. Colours are packed with red in the lowest byte, so pure red is 255. They go into the
// list first, and then the tests look at the swatches, the preview, the step count or the saved
// file.
constexpr qint32 colour(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

class RgbEditorTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        rig = std::make_unique<effectstest::Rig>(512);
        w = &frmRGBEditor::instance();
        w->clearProfile();
    }
    std::unique_ptr<effectstest::Rig> rig;
    frmRGBEditor* w = nullptr;
};

TEST_F(RgbEditorTest, ColoursShowAsSwatchesAndPreviewBandsAndAClickRemovesOnlyThatPosition) {
    for (qint32 c : {colour(255, 0, 0), colour(0, 255, 0), colour(255, 0, 0)})
        w->addColorToList(c);
    w->redrawColorList();
    ASSERT_EQ(w->lblColor.size(), 3u);
    // Three colours: bands 24 pixels thick, centred 12.8 pixels apart.
    const QImage preview = w->previewImage();
    EXPECT_EQ(preview.size(), QSize(40, 40));
    // At 24 pixels thick and 12.8 apart the bands overlap. Row 6 still lies in the first band but
    // shows green, because a later colour is painted over an earlier one; row 39 is past the last
    // band.
    EXPECT_EQ(preview.pixelColor(5, 0), QColor(255, 0, 0));
    EXPECT_EQ(preview.pixelColor(5, 6), QColor(0, 255, 0));
    EXPECT_EQ(preview.pixelColor(5, 30), QColor(255, 0, 0));
    EXPECT_EQ(preview.pixelColor(5, 39), QColor(0, 0, 0));
    // Not running: the step slider stands at 2 x C.
    EXPECT_EQ(w->hsldrNumberOfSteps->value(), 6);
    w->show();
    EXPECT_TRUE(w->grab().save(testsupport::screenshotFolder() + QStringLiteral("/rgb_editor.png")));
    // Positions count from 1. Red stands at 1 and 3, so a removal by colour instead of by position
    // would take both.
    w->removeColor(3);
    EXPECT_EQ(w->colorList, (std::vector<qint32>{colour(255, 0, 0), colour(0, 255, 0)}));
    EXPECT_EQ(w->cmdCreateChase->property("themecolor").toInt(), 255);
    w->hide();
}

TEST_F(RgbEditorTest, TheStepSlidersChangeTakesAtLeastTwentySteps) {
    w->hsldrNumberOfSteps->setMaximum(30);
    w->hsldrNumberOfSteps->setValue(5);
    w->stepsChange();
    EXPECT_EQ(w->lblSteps->text(), QStringLiteral("5"));
    EXPECT_EQ(w->stepCount, 20);
    w->stepsScroll();
    EXPECT_EQ(w->stepCount, 5);
}

TEST_F(RgbEditorTest, SavingWritesTheProfileAndItsPreviewAndLoadingReadsThemBack) {
    for (qint32 c : {colour(1, 2, 3), colour(4, 5, 6), colour(7, 8, 9)})
        w->addColorToList(c);
    w->stepCount = 12;
    w->phaseOffset = 2;
    dialogs().answer(file(QStringLiteral("RGB/warm.ZCP")));
    w->saveRGBShortcut();
    // One record a colour: 3 x 32 = 96 bytes.
    EXPECT_EQ(readFile(QStringLiteral("RGB/warm.ZCP")).size(), 96);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("images/RGB/warm.bmp"))));

    w->clearProfile();
    rig->frame.running = true;
    rig->frame.maxSteps = 32;
    w->openRGBShortcut(file(QStringLiteral("RGB/warm.ZCP")));
    EXPECT_EQ(w->colorList.size(), 3u);
    EXPECT_EQ(w->phaseOffset, 2);
    // The file holds 12 steps, but the running chase's 32 win.
    EXPECT_EQ(w->stepCount, 32);

    // A cancelled Open changes nothing.
    dialogs().answer(QString());
    w->openRGBShortcut(QString());
    EXPECT_EQ(w->colorList.size(), 3u);
}

TEST_F(RgbEditorTest, ExecutingAProfileBuildsAtLeastTwentyStepsOrTheRunningChasesLength) {
    for (qint32 c : {colour(255, 0, 0), colour(0, 255, 0), colour(0, 0, 255)})
        w->addColorToList(c);
    w->stepCount = 6;
    dialogs().answer(file(QStringLiteral("RGB/three.ZCP")));
    w->saveRGBShortcut();
    // The profile is saved with 6 steps. A stopped chase and one of 12 steps both end at the
    // minimum of 20; only 40 is above it.
    const struct {
        bool running;
        int steps;
        const char* built;
    } cases[] = {{false, 0, "steps 1 20"}, {true, 12, "steps 1 20"}, {true, 40, "steps 1 40"}};
    for (const auto& c : cases) {
        rig->frame.running = c.running;
        rig->frame.maxSteps = c.steps;
        // The first two cases expect the same call, so without clearing the second could pass on
        // the first one's entry.
        rig->frame.calls.clear();
        w->executeRGBProfile(file(QStringLiteral("RGB/three.ZCP")));
        EXPECT_TRUE(rig->frame.calls.contains(QLatin1String(c.built))) << c.built << " " << c.steps;
    }
}

} // namespace
