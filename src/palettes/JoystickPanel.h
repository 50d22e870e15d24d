#pragma once
// The Joystick Shape page's aiming controls: the joystick frame (a left drag
// aims the selected fixtures in 16-bit pan and tilt, a right drag moves the
// shape centre while the chase runs, one icon per selected fixture follows
// the live levels), the pan and tilt labels, the locks, and the move panel
// of held arrows, step sizes, the fan switch and the 360-degree flip.
#include "palettes/PanTiltLogic.h"

#include <QWidget>
#include <functional>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;

namespace platform {
class Timer;
}

namespace palettes {

class JoystickPanel;

class JoystickFrame : public QWidget {
    Q_OBJECT
  public:
    explicit JoystickFrame(JoystickPanel* panel);
    // Frame size in twips.
    float widthTwips() const;
    float heightTwips() const;
    QLabel* centerImage = nullptr;
    // One icon per selected fixture with a pan channel (index 0 the template).
    std::vector<QLabel*> icons;
    // Where the pointer was last put (frame pixels); empty when the session
    // could not place it.
    QPoint lastWarp;
    bool warped = false;
    bool isOverCenterMarker(float xTwips, float yTwips) const;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    void warpTo(float xTwips, float yTwips);
    JoystickPanel* panel_;
};

class JoystickPanel : public QWidget {
    Q_OBJECT
  public:
    explicit JoystickPanel(QWidget* parent = nullptr);
    ~JoystickPanel() override;

    JoystickFrame* frmJoystick = nullptr;
    // The arrows, step sizes and fan, left of the frame.
    QWidget* frmMove = nullptr;
    QLabel* lblPan = nullptr;
    QLabel* lblTilt = nullptr;
    QPushButton *cUp = nullptr, *cDown = nullptr, *cLeft = nullptr, *cRight = nullptr;
    QPushButton *c1 = nullptr, *c128 = nullptr, *c255 = nullptr;
    QPushButton* FanButton = nullptr;
    QPushButton *cLockPan = nullptr, *cLockTilt = nullptr;
    QPushButton* command360Flip = nullptr;

    bool panLocked = false, tiltLocked = false;
    long panSpread = 0, tiltSpread = 0;
    // The coarse step of a nudge; the control wing raises it with its turn speed.
    long nudgeIncrement = 1;
    bool movingCenter = false;
    long shapeCenterX = 0, shapeCenterY = 0;
    long editStep = 0;

    // Aims at a frame point (twips), the left drag's work.
    void aimAt(float xTwips, float yTwips);
    // Lays out (with loadTheIcons) or moves the fixture icons from the live levels.
    void loadAllSelectedFixturePositions(bool loadTheIcons);
    // Puts the centre marker on a shape centre (pan, tilt 0..255).
    void showCenter(double x, double y);
    // The marker on a fixture's shape centre over the current playback's
    // steps; nothing for no fixture or no playback.
    void showFixtureCenter(long fixture);
    // The shape panel's size sliders along the frame's bottom and right
    // edges, its centre button in the corner between them.
    void attachShapeControls(QSlider* sizeX, QSlider* sizeY, QPushButton* centre);
    // After each aim (the shape panel drops the step's Position events once
    // a centre was moved).
    std::function<void()> afterAim;

    // The move panel, as its buttons and the control wing use it.
    long nudgeStepSize() const;
    bool fanOn() const;
    void clickFan();
    void cycleNudgeStepSize();
    void chooseStepSize(QPushButton* b);
    void toggleLock(bool pan);
    // The wing's one nudge (tilt -1 up, 1 down; pan -1 left, 1 right).
    void nudgePanTilt(int tiltDirection, int panDirection);
    // An arrow pressed and released at once (0 left, 1 right, 2 up, 3 down).
    void nudgeOnce(int arrow);
    void tickHeldNudge();
    void flip360();

  signals:
    // A right drag moved the shape centre while the chase runs; the shape
    // panel rebuilds the shape around it.
    void centreMoved(long x, long y);

  private:
    friend class JoystickFrame;
    void holdArrow(QPushButton* b, bool down);
    NudgeDirection heldDirection() const;
    void tickHeldNudgeOnce();
    QGridLayout* grid_ = nullptr;
    platform::Timer* moveTimer_ = nullptr;
    QString lastMoveError_;
    QPushButton* held_ = nullptr;
};

} // namespace palettes
