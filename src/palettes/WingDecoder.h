#pragma once
// The MIDI control wing on the palette window: a staged decoder of the
// wing's notes (page keys, preset keys, encoders with acceleration, the
// joystick page's nudge and shape controls, the Faders page's banks) and its
// LED feedback. The decoder keeps the wing's own state; what a note does to
// the window goes through WingControls, which the window implements.
#include <QString>
#include <vector>

namespace palettes {

// Page key notes (16 .. 31), in the order of the window's tabs.
namespace wingpage {
constexpr int color = 16, gobo = 17, shutter = 18, beam = 19, function = 20, rotation = 21, speed = 22,
              position = 23, groups = 24, movements = 25, rgb = 26, faders = 27, joystick = 28, matrix = 29,
              media = 30, misc4 = 31;
}

// The palette window as the wing sees it. Every operation defaults to doing
// nothing, so a window can take the wing before it has every control.
class WingControls {
  public:
    virtual ~WingControls() = default;
    // The page key note of the tab shown (wingpage::...), 0 for none.
    virtual int shownPage() { return 0; }
    virtual void showPage(int pageKey) { (void)pageKey; }
    virtual void pressCreateButton() {}

    // Joystick page.
    virtual void joystickReleaseRight() {}
    virtual bool shapeMovingCenter() { return false; }
    virtual void cancelCenterMove() {}
    virtual void nudgePanTilt(int tiltDirection, int panDirection) {
        (void)tiltDirection, (void)panDirection;
    }
    virtual void cycleNudgeStepSize() {}
    // axis 0 the pan size slider, 1 the tilt one.
    virtual void stepShapeSize(int axis, int delta) { (void)axis, (void)delta; }
    // 0 left, 1 right, 2 up, 3 down: lit, held and nudged once.
    virtual void arrowOnce(int arrow) { (void)arrow; }
    virtual void stepShape(int delta) { (void)delta; }
    virtual void clickFan() {}
    virtual long stepShift() { return 0; }
    virtual void setStepShift(long v) { (void)v; }
    virtual long totalSteps() { return 0; }
    virtual long fixtureOffset() { return 0; }
    virtual void setFixtureOffset(long v) { (void)v; }

    // Encoder wheels 0..10: the level as text ("" none), the drag handling
    // as a left-button move at (0, 0), the spread step.
    virtual QString wheelLevel(int wheel) {
        (void)wheel;
        return {};
    }
    virtual void setWheelLevel(int wheel, const QString& level) { (void)wheel, (void)level; }
    virtual void dragWheel(int wheel, bool shift) { (void)wheel, (void)shift; }
    virtual void spreadWheel(int wheel, int direction) { (void)wheel, (void)direction; }

    // Channel faders 1..n of the Faders page.
    virtual bool faderExists(int fader) {
        (void)fader;
        return false;
    }
    virtual long faderValue(int fader) {
        (void)fader;
        return 0;
    }
    virtual void decreaseFader(int fader) { (void)fader; }
    virtual void increaseFader(int fader) { (void)fader; }
    virtual void updateFader(int fader, long value) { (void)fader, (void)value; }
    virtual void releaseFader(int fader) { (void)fader; }
    virtual int selectedFader() { return 0; }
    virtual void drawFaderNumbers() {}

    // Keys.
    virtual void releaseSelectedChannels() {}
    virtual void clickInit(bool down) { (void)down; }
    virtual void pressReleaseButton() {}
    virtual bool adjustSliderVisible() { return false; }
    virtual void stepAdjustSlider(int delta) { (void)delta; }
    virtual void movePreviousHighLight() {}
    virtual void moveNextHighLight() {}
    virtual void pressHighlightedPreset() {}
    virtual void refreshAfterWingPress() {}
    virtual void deleteHighlightedPreset() {}
    // Presses (down) or releases the (n + 1)-th preset button in use; false
    // when the page has no such button.
    virtual bool pressPresetInUse(int n, bool down) {
        (void)n, (void)down;
        return false;
    }
};

class WingDecoder {
  public:
    explicit WingDecoder(WingControls& controls) : c_(controls) {}

    // One decoded note (decimal texts); true when the wing used it.
    bool receive(const QString& channel, const QString& note, const QString& velocity);

    // Page LEDs: every page key dark but `exceptFor`; the Faders page
    // returns to bank 1.
    void turnMidiDisplay(int exceptFor);
    // The LEDs of the active encoder set: "palettes", "joystick" or "".
    void showActiveWheels(const QString& turnOn);

    long nudgeIncrement() const { return nudgeIncrement_; }
    void setNudgeIncrement(long v) { nudgeIncrement_ = v; }
    bool faderBank(int bank) const { return bank == 1 ? bank1_ : bank == 2 ? bank2_ : bank3_; }

  private:
    enum class Row { used, usedGoOn, ended, fallThrough };
    struct JoystickRow {
        int first, last;
        Row (*act)(WingDecoder&, int note);
    };
    static const JoystickRow joystickRows[];
    static Row jsNudge(WingDecoder&, int);
    static Row jsStepSize(WingDecoder&, int);
    static Row jsSize(WingDecoder&, int);
    static Row jsArrow(WingDecoder&, int);
    static Row jsShape(WingDecoder&, int);
    static Row jsFan(WingDecoder&, int);
    static Row jsStepShift(WingDecoder&, int);
    static Row jsFixtureOffset(WingDecoder&, int);

    void accelerate();
    bool joystickStage(int note, int velocity);
    bool wheelStage(int note, int velocity);
    void faderStage(int note, int velocity);
    void keyStage(const QString& noteText, int velocity);
    void presetKeys(int note, int velocity);
    void stepWheel(int wheel, int direction, bool capAtBound);
    bool passes(long key);
    bool shift() const;
    void led(int note, bool on);

    WingControls& c_;
    bool used_ = false;
    long nudgeIncrement_ = 1;
    float interval_ = 0, acceleration_ = 0;
    double lastTime_ = -1e9;
    bool bank1_ = true, bank2_ = false, bank3_ = false;
};

// The preset navigation cursor over the page's highlight frames (index 0 the
// create button): in use, the yellow cursor border and its width.
struct PresetFrame {
    bool inUse = false;
    bool cursor = false;
    int borderWidth = 3;
};
int highlightedPreset(const std::vector<PresetFrame>& frames);
void clearPresetHighlights(std::vector<PresetFrame>& frames);
void moveNextHighLight(std::vector<PresetFrame>& frames);
void movePreviousHighLight(std::vector<PresetFrame>& frames);

} // namespace palettes
