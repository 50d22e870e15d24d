// The joystick page's controls offscreen after the program's start-up: a
// left press in the frame aims the selection in 16-bit steps and holds the
// pointer, a press on the centre marker only grabs the centre, the locks keep
// an axis, the move panel's step sizes, fan switch and wing nudge.
#include "palettes/JoystickPanel.h"

#include "PresetShow.h"
#include "core/services/PlaybackEngine.h"
#include "platform/Twips.h"
#include "shell/InstallSeams.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

using namespace presettest;

struct Priorities : services::AbsentPlaybackEngine {
    bool checkPriorities(long, bool) override { return true; }
};

class JoystickPanelTest : public PresetShow {
  protected:
    void SetUp() override {
        PresetShow::SetUp();
        allowUnexpectedPrompts = true;
        installAllSeams();
        frame.adjustPlayBackValuesInRealTime = [](long, long, long) {};
        frame.getChaserFlag = [](long) { return false; };
        ClsFixture& p = profile(1, {"pan", "pan fine", "tilt", "tilt fine"});
        p.panChannel = 1;
        p.panFineChannel = 2;
        p.tiltChannel = 3;
        p.tiltFineChannel = 4;
        for (int start : {1, 11}) {
            const int f = patch(1, start);
            fixturePanChannel(f) = qint16(start);
            fixturePanFineChannel(f) = qint16(start + 1);
            fixtureTiltChannel(f) = qint16(start + 2);
            fixtureTiltFineChannel(f) = qint16(start + 3);
            selected.insert(f);
        }
        panel.frmJoystick->setFixedSize(platform::twipsToPixels(3000), platform::twipsToPixels(3000));
        panel.show();
        panel.loadAllSelectedFixturePositions(true);
    }
    void mouse(QEvent::Type type, Qt::MouseButton b, float xTwips, float yTwips) {
        const QPointF at(xTwips / 15.0, yTwips / 15.0);
        QMouseEvent e(type, at, panel.frmJoystick->mapToGlobal(at), b,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b),
                      Qt::NoModifier);
        QCoreApplication::sendEvent(panel.frmJoystick, &e);
    }

    Priorities priorities;
    testsupport::ScopedService<services::PlaybackEngine> engineScope{priorities};
    palettes::JoystickPanel panel;
};

TEST_F(JoystickPanelTest, ALeftPressAimsTheSelectionAndHoldsThePointer) {
    EXPECT_FLOAT_EQ(panel.frmJoystick->widthTwips(), 3000);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, 1000, 1350);
    for (int start : {1, 11}) {
        EXPECT_EQ(dmxValues(start), 161);
        EXPECT_EQ(dmxValues(start + 1), 47);
        EXPECT_EQ(dmxValues(start + 2), 128);
        EXPECT_EQ(dmxValues(start + 3), 0);
    }
    EXPECT_EQ(panel.lblPan->text(), QStringLiteral("161 :PAN: 41263"));
    EXPECT_EQ(panel.lblTilt->text(), QStringLiteral("128 :TILT: 32768"));
    // Offscreen there is no pointer to place: the frame holds the mouse.
    EXPECT_FALSE(panel.frmJoystick->warped);
    EXPECT_EQ(panel.frmJoystick->lastWarp, QPoint(57, 80));
    EXPECT_EQ(QWidget::mouseGrabber(), panel.frmJoystick);
    // Dragging past the far edge aims as the edge.
    mouse(QEvent::MouseMove, Qt::LeftButton, 3600, 2900);
    EXPECT_EQ(dmxValues(1), 0);
    EXPECT_EQ(dmxValues(3), 0);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 3600, 2900);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // The icons follow the live levels.
    panel.loadAllSelectedFixturePositions(false);
    ASSERT_EQ(panel.frmJoystick->icons.size(), 3u);
    EXPECT_EQ(panel.frmJoystick->icons[1]->pos(), QPoint(180, 180));

    // A press on the centre marker (grown by 50 twips) only grabs the centre.
    panel.showCenter(128, 128);
    dmxValues(1) = 7;
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, 1340, 1340);
    EXPECT_TRUE(panel.movingCenter);
    EXPECT_EQ(dmxValues(1), 7);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    const QString png = testsupport::screenshotFolder() + QStringLiteral("/palette_joystick_panel.png");
    ASSERT_TRUE(panel.grab().save(png));
}

TEST_F(JoystickPanelTest, LocksStepSizesAndTheFanSwitch) {
    panel.cLockPan->click();
    EXPECT_TRUE(panel.panLocked);
    EXPECT_EQ(panel.cLockPan->text(), QStringLiteral("Locked"));
    dmxValues(1) = 99;
    panel.aimAt(1000, 1000);
    EXPECT_EQ(dmxValues(1), 99);
    EXPECT_EQ(dmxValues(3), 161);
    panel.cLockPan->click();
    EXPECT_FALSE(panel.panLocked);

    EXPECT_EQ(panel.nudgeStepSize(), 256);
    const long cycle[] = {32, 127, 256};
    for (long want : cycle) {
        panel.cycleNudgeStepSize();
        EXPECT_EQ(panel.nudgeStepSize(), want);
    }
    panel.c1->click();
    EXPECT_EQ(panel.nudgeStepSize(), 32);

    // The wing's nudge up on the 32 step moves the fine tilt, whatever the increment.
    dmxValues(3) = 100;
    dmxValues(4) = 0;
    panel.nudgeIncrement = 5;
    panel.nudgePanTilt(-1, 0);
    EXPECT_EQ(dmxValues(3), 100);
    EXPECT_EQ(dmxValues(4), 32);
    EXPECT_EQ(panel.nudgeIncrement, 1);

    // Fan mode: the wing's down widens the tilt fan.
    panel.FanButton->click();
    EXPECT_TRUE(panel.fanOn());
    dmxValues(3) = 100;
    dmxValues(13) = 156;
    for (int i = 0; i < 127; ++i)
        panel.nudgePanTilt(1, 0);
    EXPECT_EQ(panel.tiltSpread, 254);
    EXPECT_EQ(dmxValues(3), 1);
    EXPECT_EQ(dmxValues(13), 255);
    panel.FanButton->click();
    EXPECT_EQ(panel.FanButton->text(), QStringLiteral("Fan Off"));
}

} // namespace
