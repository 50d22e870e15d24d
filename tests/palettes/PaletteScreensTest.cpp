// Every page of the palette window and the preset level adjuster as the
// console opens them on a full HD and on a laptop screen: the console starts
// on an empty show with one patched fixture, and a child of this program
// takes the screenshots on an offscreen screen of each size.
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/StagePlot.h"
#include "fixtures/ClsFixture.h"
#include "palettes/JoystickPanel.h"
#include "palettes/PaletteFolders.h"
#include "palettes/PresetFile.h"
#include "palettes/ShapePanel.h"
#include "palettes/frmPalettes.h"
#include "support/ScopedService.h"
#include "support/ScreenChild.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <memory>

using namespace ZLC1;

namespace {

bool isScreensChild() {
    return qEnvironmentVariableIsSet("CORVANTA_PALETTE_SCREENS_CHILD");
}

// Fixture 1 selected on the stage plot.
struct OneSelected : services::AbsentStagePlot {
    bool isSelected(int f) override { return f == 1; }
    long returnSelectCount() override { return 1; }
};

class PaletteScreensChild : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true; // the start-up may report what this folder lacks
        allowUnusedAnswers = true;
        startConsoleOnEmptyShow();
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(PaletteScreensChild, EveryPageAndTheAdjusterShowWhole) {
    if (!isScreensChild()) GTEST_SKIP() << "run by PaletteScreens on a screen of its size";
    auto p = std::make_shared<ClsFixture>();
    p->setChannel_prop(1, QStringLiteral("color"));
    p->setChannel_prop(2, QStringLiteral("dimmer"));
    p->ChannelsUsed = 2;
    p->taken = true;
    p->setProperties(1, 2, QStringLiteral("Red"));
    p->setFrom(1, 2, 10);
    p->setToo(1, 2, 60);
    lightClasses.set(1, p);
    lightClassCount = std::max<qint32>(lightClassCount, 1);
    numberOfFixtures = 1;
    fixtureLightClass(1) = 1;
    fixtureStartChannel(1) = 1;
    fixtureName(1) = QStringLiteral("Spot 1");
    channelProperty(1) = QStringLiteral("color");
    channelProperty(2) = QStringLiteral("dimmer");
    groupNames(1) = QStringLiteral("Front Wash");
    groupMembers(1) = QStringLiteral("1,");
    palettes::makeFolders();
    for (const auto& [name, colour] : {std::pair{"Red", "255"}, std::pair{"Green", "65280"}}) {
        palettes::usf::Preset preset;
        palettes::usf::Entry e;
        e.fixtureNumber = 1;
        e.channelName = QStringLiteral("color");
        e.rangeName = QStringLiteral("Red");
        preset.entries = {e};
        preset.name = QLatin1String(name);
        preset.fixtureList = QStringLiteral("1,");
        preset.representation = QLatin1String(colour);
        writeFile(QStringLiteral("Palettes/Demo/Color/") + QLatin1String(name) + QStringLiteral(".USF"),
                  palettes::usf::encode(preset));
    }
    OneSelected plot;
    testsupport::ScopedService<services::StagePlot> selection(plot);

    services::appShell().showWindow(win::palettes);
    palettes::frmPalettes& w = palettes::frmPalettes::instance();
    w.dock();
    QApplication::processEvents();
    const QSize s = QGuiApplication::primaryScreen()->size();
    const QString tag = QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
    const auto shot = [&](const QString& what) {
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(testsupport::screenshotFolder() +
                                  QStringLiteral("/palette_%1_%2.png").arg(what, tag)));
        // Every caption of the frame shows whole.
        for (QPushButton* b : w.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!b->isVisibleTo(&w) || b->text().isEmpty()) continue;
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()))
                << what.toStdString() << ": " << b->objectName().toStdString();
        }
    };
    for (const char* t : palettes::frmPalettes::tabNames()) {
        w.tab(QLatin1String(t))->click();
        shot(QLatin1String(t));
    }
    // The Joystick page: the move panel left of the square frame at its
    // middle height, the shape panel whole right of it.
    w.tab(QStringLiteral("cmdMisc1"))->click();
    QApplication::processEvents();
    const auto inWindow = [&w](const QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
    const QRect frame = inWindow(w.joystick()->frmJoystick), move = inWindow(w.joystick()->frmMove),
                shapes = inWindow(w.shapePanel());
    ASSERT_TRUE(w.joystick()->frmMove->isVisible());
    EXPECT_LE(move.right(), frame.left());
    EXPECT_GE(move.left(), 0);
    EXPECT_NEAR(move.center().y(), frame.center().y(), 2);
    EXPECT_GE(shapes.left(), frame.right());
    EXPECT_LE(shapes.right(), w.width());
    const QRect locks = inWindow(w.joystick()->command360Flip).united(inWindow(w.joystick()->cLockPan));
    EXPECT_FALSE(locks.intersects(move)) << "the locks and the flip stand clear of the arrows";
    EXPECT_LE(locks.bottom(), frame.bottom());
    w.cmdColor_Click();
    ASSERT_GE(w.presetButtonCount(), 2);
    w.pressPresetLabel(1, 1, 0);
    w.releasePreset(1, 1);
    ASSERT_NE(w.vsldrAdjust, nullptr);
    EXPECT_TRUE(w.vsldrAdjust->isVisible());
    EXPECT_GE(w.lblPropertyName->contentsRect().width(),
              w.lblPropertyName->fontMetrics().horizontalAdvance(w.lblPropertyName->text()));
    shot(QStringLiteral("adjuster"));

    // The colour picture spans the page whenever the window changes size
    // after the page was built (as a window manager or a new screen does):
    // built while the window was narrow, it is whole once the window grows.
    auto* picture = w.findChild<QLabel*>(QStringLiteral("pctColorPalette"));
    ASSERT_NE(picture, nullptr);
    QWidget* placed = w.parentWidget() ? w.parentWidget() : &w;
    const QSize docked = placed->size();
    auto resizeTo = [&](QSize size) {
        placed->resize(size);
        if (placed != &w) w.resize(size);
        QApplication::processEvents();
    };
    resizeTo(QSize(docked.width() / 2, docked.height()));
    w.cmdColor_Click();
    QApplication::processEvents();
    for (const QSize size : {docked, QSize(docked.width() * 3 / 4, docked.height())}) {
        resizeTo(size);
        ASSERT_TRUE(picture->isVisible());
        const int page = picture->parentWidget()->parentWidget()->width(); // the preset page's viewport
        const int expected = std::max(60, page - 2500 / 15);
        EXPECT_NEAR(picture->width(), expected, 2) << "page " << page << " px wide";
        EXPECT_NEAR(picture->visibleRegion().boundingRect().width(), expected, 2) << "cut by the page";
    }
    resizeTo(docked);
    shot(QStringLiteral("colour_picture"));
}

TEST(PaletteScreens, OnAFullHdAndALaptopScreen) {
    if (isScreensChild()) GTEST_SKIP() << "the child checks itself";
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const testsupport::ChildRun run =
            testsupport::runOnScreen(size, QStringLiteral("PaletteScreensChild.*"),
                                     QStringLiteral("CORVANTA_PALETTE_SCREENS_CHILD"), QStringLiteral("1"));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
    }
}
