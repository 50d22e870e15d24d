/*
 * Turns each note from the control wing into calls on WingControls, and keeps the wing's LEDs in
 * step with the page shown. receive() runs the stages in a fixed order: joystick, wheels, faders,
 * keys, preset keys. The joystick and wheel stages can end the handling early, so a note they
 * consume never reaches the later ones. The stages share used_, which becomes the return value,
 * and nudgeIncrement_, which accelerate() sets from the time between presses before a wheel is
 * stepped. The free functions at the end move a single cursor over a page's preset frames and
 * depend on no decoder state.
 */
#include "palettes/WingDecoder.h"

#include "core/MainState.h"
#include "core/MidiService.h"
#include "core/Services.h"
#include "core/services/AppShell.h"
#include "platform/Numeric.h"
#include "platform/Timer.h"

#include <cmath>
#include <exception>

namespace palettes {

namespace {

// Encoder k (0 .. 7) has its push note at 52 + 5k, the same spacing that wheelStage and faderStage
// use to get a wheel or fader from a note.
constexpr int encoderPushes[] = {52, 57, 62, 67, 72, 77, 82, 87};

services::MidiService& midi() {
    return services::midi();
}

// Asked afresh at each use, because receive() can click the mode button partway through a note and
// the later stages must see the result.
bool programmingMode() {
    return services::appShell().programingMode();
}

long number(const QString& text) {
    return long(platform::val(text));
}

} // namespace

bool WingDecoder::shift() const {
    return midi().midiShiftHeld();
}

void WingDecoder::led(int note, bool on) {
    if (on)
        midi().sendWingNoteOn(1, note, 127);
    else
        midi().sendWingNoteOff(1, note, 0);
}

// The wing's repeat filter: a run of one key acts on every third message.
bool WingDecoder::passes(long key) {
    return !midi().checkRepeatedValue(key);
}

bool WingDecoder::receive(const QString& channel, const QString& noteText, const QString& velocityText) {
    if (!midi().quillonControlWing() || number(channel) != 1) return false;
    used_ = false;
    try {
        const int note = int(number(noteText));
        const int velocity = int(number(velocityText));
        // A key from 16 to 45, other than 39 and 40, clicks the programming mode button first when
        // the mode is off. This comes before the stages because several of them do nothing outside
        // that mode.
        if (!programmingMode() && note > 15 && note < 46 && note != 39 && note != 40)
            services::appShell().cmdProgramingMode_Click();
        // Note 47 is the shift key: held from its press until its velocity 0 message. It is stored
        // before the stages run, since they read it through shift().
        if (note == 47) midi().setMidiShiftHeld(velocity > 0);
        if (velocity > 0) accelerate();

        const bool joystick =
            c_.shownPage() == wingpage::joystick && !MainState::mainHasPanTiltWheels() && programmingMode();
        if (joystick) {
            if (!joystickStage(note, velocity)) return used_;
        } else if (c_.shapeMovingCenter()) {
            // A note that does not go to the joystick stage abandons a shape centre move still
            // under way.
            c_.cancelCenterMove();
        }
        if (!wheelStage(note, velocity)) return used_;
        faderStage(note, velocity);
        // keyStage compares the key as text, so surrounding blanks have to go first.
        keyStage(noteText.trimmed(), velocity);
        presetKeys(note, velocity);
    } catch (const std::exception&) {
        // A failing step ends the handling; what was used so far stands.
    }
    return used_;
}

// Sets the wheel step from the time since the previous pressed note, whichever key that was. Gaps
// of 0.05 s or more give a step of 1, and shorter ones add one per hundredth of a second saved: at
// 0.02 s the bonus is 0.03 * 100 = 3, so the step is 4. The largest step is 6, at a gap of 0.
// lastTime_ starts far in the past, so the first note gets a step of 1.
void WingDecoder::accelerate() {
    const double now = double(platform::nowMs()) / 1000.0;
    interval_ = float(now - lastTime_);
    lastTime_ = now;
    // The clock is monotonic, so an interval is never negative; one of a
    // second or more gives no bonus.
    if (interval_ >= 1 || interval_ < 0) {
        acceleration_ = 0;
    } else {
        acceleration_ = float(platform::roundHalfEven(double(0.05f - interval_) * 1000.0) / 1000.0);
        acceleration_ = acceleration_ > 0 ? acceleration_ * 100 : 0;
    }
    nudgeIncrement_ = acceleration_ > 0 ? long(platform::roundHalfEven(double(acceleration_) + 1)) : 1;
}

// The joystick page's rows, tried in order; the first match acts.
const WingDecoder::JoystickRow WingDecoder::joystickRows[] = {
    {91, 92, &WingDecoder::jsNudge},     {94, 95, &WingDecoder::jsNudge},
    {93, 93, &WingDecoder::jsStepSize},  {96, 96, &WingDecoder::jsStepSize},
    {50, 51, &WingDecoder::jsSize},      {55, 56, &WingDecoder::jsSize},
    {60, 61, &WingDecoder::jsArrow},     {65, 66, &WingDecoder::jsArrow},
    {70, 72, &WingDecoder::jsShape},     {86, 87, &WingDecoder::jsFan},
    {75, 76, &WingDecoder::jsStepShift}, {80, 81, &WingDecoder::jsFixtureOffset},
};

// The tilt direction is the first argument: 91 and 92 nudge pan by -1 and +1, 95 nudges tilt by
// -1, and 94 takes the default with tilt +1.
WingDecoder::Row WingDecoder::jsNudge(WingDecoder& d, int note) {
    switch (note) {
    case 91:
        d.c_.nudgePanTilt(0, -1);
        break;
    case 92:
        d.c_.nudgePanTilt(0, 1);
        break;
    case 95:
        d.c_.nudgePanTilt(-1, 0);
        break;
    default:
        d.c_.nudgePanTilt(1, 0);
        break;
    }
    return Row::used;
}

WingDecoder::Row WingDecoder::jsStepSize(WingDecoder& d, int) {
    d.c_.cycleNudgeStepSize();
    return Row::usedGoOn;
}

// Notes 50 and 51 shrink and grow axis 0, 55 and 56 do the same for axis 1. The multiples of five
// are the downward turns.
WingDecoder::Row WingDecoder::jsSize(WingDecoder& d, int note) {
    d.c_.stepShapeSize(note >= 55 ? 1 : 0, note % 5 == 0 ? -1 : 1);
    return Row::used;
}

WingDecoder::Row WingDecoder::jsArrow(WingDecoder& d, int note) {
    const int arrow = note == 60 ? 0 : note == 61 ? 1 : note == 65 ? 2 : 3;
    d.c_.arrowOnce(arrow);
    return Row::used;
}

WingDecoder::Row WingDecoder::jsShape(WingDecoder& d, int note) {
    // 71 and 72 both step forward and share the repeat key 71, so a mix of the two counts as one
    // run in the filter.
    const long key = note == 70 ? 70 : 71;
    if (!d.passes(key)) return Row::ended;
    d.c_.stepShape(note == 70 ? -1 : 1);
    return Row::used;
}

WingDecoder::Row WingDecoder::jsFan(WingDecoder& d, int) {
    d.c_.clickFan();
    return Row::used;
}

// Keeps the step shift within 0 .. totalSteps(). At a bound the note falls through to the later
// stages, and the repeat filter is asked only once the step is known to be possible.
WingDecoder::Row WingDecoder::jsStepShift(WingDecoder& d, int note) {
    const long shiftNow = d.c_.stepShift();
    const bool within = note == 75 ? shiftNow - 1 >= 0 : d.c_.totalSteps() >= shiftNow + 1;
    if (!within) return Row::fallThrough;
    if (!d.passes(note)) return Row::ended;
    d.c_.setStepShift(note == 75 ? shiftNow - 1 : shiftNow + 1);
    return Row::used;
}

WingDecoder::Row WingDecoder::jsFixtureOffset(WingDecoder& d, int note) {
    const long offset = d.c_.fixtureOffset();
    const long to = note == 80 ? offset - 1 : offset + 1;
    // The offset may run from -1 to 512; a step beyond either end leaves the note to the later
    // stages.
    if (to < -1 || to > 512) return Row::fallThrough;
    if (!d.passes(note)) return Row::ended;
    d.c_.setFixtureOffset(to);
    return Row::used;
}

// False when the handling ends here.
bool WingDecoder::joystickStage(int note, int velocity) {
    // Velocity 0 or 1 counts as a release here. The note still goes on, so the key stages get to
    // see the release of their own keys.
    if (velocity <= 1) {
        c_.joystickReleaseRight();
        return true;
    }
    for (const JoystickRow& row : joystickRows) {
        if (note < row.first || note > row.last) continue;
        // The row's result sets two things: whether the note counts as used, and whether the later
        // stages still run. A note held back by the repeat filter ends here without counting as
        // used.
        switch (row.act(*this, note)) {
        case Row::used:
            used_ = true;
            return false;
        case Row::usedGoOn:
            used_ = true;
            return true;
        case Row::ended:
            return false;
        case Row::fallThrough:
            return true;
        }
    }
    return true;
}

// Moves a wheel by the accelerated step within 0 .. 255. From 250 with a step of 6 the target is
// 256: with capAtBound the wheel is set to 255 and dragged, without it the level stays at 250.
// Only a step that lands in range sets used_ and, with shift held, spreads the wheel.
void WingDecoder::stepWheel(int wheel, int direction, bool capAtBound) {
    const long value = number(c_.wheelLevel(wheel));
    const long to = value + direction * nudgeIncrement_;
    if (to >= 256 || to < 0) {
        if (!capAtBound) return;
        // Held at the bound; the note stays free for the next handler.
        c_.setWheelLevel(wheel, QString::number(to < 0 ? 0 : 255));
        c_.dragWheel(wheel, shift());
        return;
    }
    c_.setWheelLevel(wheel, QString::number(to));
    c_.dragWheel(wheel, shift());
    if (shift()) c_.spreadWheel(wheel, direction);
    used_ = true;
}

bool WingDecoder::wheelStage(int note, int velocity) {
    if (!programmingMode()) return true;
    if (note >= 50 && note <= 87 && velocity > 0 && c_.shownPage() != wingpage::faders) {
        // Each encoder owns five notes: 50 + 5w turns wheel w down and 51 + 5w turns it up. Note
        // 56 gives (56 - 51) / 5 = wheel 1 up, and 55 gives wheel 1 down. The push notes match
        // neither test.
        if ((note - 51) % 5 == 0 && velocity > 1) stepWheel((note - 51) / 5, 1, true);
        if ((note - 50) % 5 == 0 && velocity > 1) stepWheel((note - 50) / 5, -1, true);
    }
    if (velocity > 0 && !MainState::mainHasPanTiltWheels()) {
        struct Turn {
            int note, wheel, direction;
        };
        // Without pan and tilt wheels in the main window, these notes drive wheels 9 and 10. They
        // are reported as used and end the handling even if the wheel was already at its bound.
        static const Turn turns[] = {{91, 9, -1}, {92, 9, 1}, {94, 10, -1}, {95, 10, 1}};
        for (const Turn& t : turns) {
            if (t.note != note) continue;
            stepWheel(t.wheel, t.direction, false);
            used_ = true;
            return false;
        }
    }
    return true;
}

void WingDecoder::faderStage(int note, int velocity) {
    if (c_.shownPage() != wingpage::faders || !programmingMode()) return;
    if (note >= 50 && note <= 87 && velocity > 0) {
        for (int base : {50, 51, 52}) {
            if ((note - base) % 5 != 0) continue;
            // The banks shift the fader number: note 62 is a push with (62 - 52) / 5 = 2, so fader
            // 3 in the first bank, 11 with bank2_ set and 19 with bank3_ set.
            const int f = (note - base) / 5 + (bank2_ ? 9 : 1) + (bank3_ ? 16 : 0);
            if (c_.faderExists(f)) {
                if (base == 50) {
                    c_.decreaseFader(f);
                } else if (base == 51) {
                    c_.increaseFader(f);
                } else {
                    // A push climbs to the next of 127 and 255, then returns to 0 and releases the
                    // fader: 40 becomes 127, 127 becomes 255, 255 becomes 0.
                    const long v = c_.faderValue(f);
                    if (v >= 0 && v <= 126) {
                        c_.updateFader(f, 127);
                    } else if (v >= 127 && v <= 254) {
                        c_.updateFader(f, 255);
                    } else if (v == 255) {
                        c_.updateFader(f, 0);
                        c_.releaseFader(f);
                    }
                }
                used_ = true;
            }
            break;
        }
    }
    // On this page 88 and 89 step the selected fader; keyStage ignores them here, so they do not
    // also move the preset cursor.
    if ((note == 88 || note == 89) && c_.selectedFader() > 0) {
        if (note == 88)
            c_.decreaseFader(c_.selectedFader());
        else
            c_.increaseFader(c_.selectedFader());
        used_ = true;
    }
}

void WingDecoder::keyStage(const QString& key, int velocity) {
    const int page = c_.shownPage();
    const bool noPresets = page == wingpage::joystick || page == wingpage::matrix || page == wingpage::faders;
    if (key == QLatin1String("33")) {
        if (shift()) {
            c_.releaseSelectedChannels();
            if (velocity > 0) used_ = true;
        } else {
            // Both press and release are passed on, with the direction of the key as the argument.
            c_.clickInit(velocity > 0);
            used_ = true;
        }
        return;
    }
    const long n = number(key);
    // The text must be the plain decimal form, so "016" does not count as page key 16. Page keys
    // act on release, but the press is reported as used too. With shift held, any of them presses
    // the create button instead of changing page.
    if (n >= 16 && n <= 31 && key == QString::number(n)) {
        if (velocity == 0) {
            if (shift())
                c_.pressCreateButton();
            else
                c_.showPage(int(n));
        }
        used_ = true;
        return;
    }
    if (key == QLatin1String("46")) {
        if (programmingMode()) {
            if (velocity > 0) {
                c_.pressReleaseButton();
                used_ = true;
            } else {
                used_ = false;
            }
        } else {
            used_ = true;
        }
        return;
    }
    // These act on release. A visible adjust slider takes precedence and steps on every release,
    // while the preset cursor moves only when the repeat filter lets the key through.
    if (key == QLatin1String("88") || key == QLatin1String("89")) {
        if (noPresets || velocity != 0) return;
        const int delta = key == QLatin1String("88") ? -1 : 1;
        if (c_.adjustSliderVisible()) {
            c_.stepAdjustSlider(delta);
            used_ = true;
        } else if (passes(n)) {
            if (delta < 0)
                c_.movePreviousHighLight();
            else
                c_.moveNextHighLight();
            used_ = true;
        }
        return;
    }
    // Press and release form a pair: the press triggers the highlighted preset and the release
    // refreshes the window. Shift with 113 deletes the preset on the press and skips both.
    if (key == QLatin1String("90") || key == QLatin1String("113")) {
        if (noPresets) return;
        if (key == QLatin1String("113") && shift()) {
            if (velocity > 0) c_.deleteHighlightedPreset();
            return;
        }
        if (velocity > 0)
            c_.pressHighlightedPreset();
        else
            c_.refreshAfterWingPress();
        used_ = true;
        return;
    }
    if (key == QLatin1String("114") || key == QLatin1String("115") || key == QLatin1String("116")) {
        if (page != wingpage::faders || velocity != 0) return;
        // This has to come before the flags are set, because it resets the banks and darkens the
        // three bank LEDs. Afterwards 115 gives faders 9 .. 16 and 116 gives 17 .. 24.
        turnMidiDisplay(wingpage::faders);
        if (n == 114) bank1_ = true;
        if (n == 115) bank2_ = true;
        if (n == 116) bank3_ = true;
        c_.drawFaderNumbers();
        led(int(n), true);
        used_ = true;
    }
}

void WingDecoder::presetKeys(int note, int velocity) {
    if (!programmingMode() || note < 0 || note > 15) return;
    // The count is over the buttons in use, from 0, and shift adds 16: note 3 is the fourth button
    // in use, shift with note 3 the twentieth.
    const int n = note + (shift() ? 16 : 0);
    if (c_.pressPresetInUse(n, velocity > 0)) used_ = true;
}

// Does nothing unless the wing is in control. Choosing the Faders page also drops any bank picked
// earlier, so faderStage starts again at fader 1.
void WingDecoder::turnMidiDisplay(int exceptFor) {
    if (!midi().quillonControlWing()) return;
    for (int key = 16; key <= 31; ++key)
        if (key != exceptFor) led(key, false);
    if (exceptFor == wingpage::faders) {
        for (int key : {114, 115, 116})
            led(key, false);
        MainState::wingFadeTimeAdjust = false;
        bank1_ = true;
        bank2_ = bank3_ = false;
        led(wingpage::faders, true);
        return;
    }
    if (exceptFor == wingpage::color || exceptFor == wingpage::joystick)
        MainState::wingFadeTimeAdjust = false;
    for (int key : {114, 115, 116})
        led(key, false);
    led(exceptFor, true);
}

// Darkens the whole set before lighting the chosen one, so two sets are never lit together. An
// empty name stands for the joystick set only while that page is shown and the main window has pan
// and tilt wheels; otherwise the LEDs stay dark.
void WingDecoder::showActiveWheels(const QString& turnOn) {
    for (int key : {90, 93, 96})
        led(key, false);
    QString set = turnOn;
    if (set.isEmpty() && MainState::mainHasPanTiltWheels() && c_.shownPage() == wingpage::joystick)
        set = QStringLiteral("joystick");
    for (int key : encoderPushes)
        led(key, false);
    if (set == QLatin1String("palettes")) {
        led(90, true);
    } else if (set == QLatin1String("joystick")) {
        led(93, true);
        led(96, true);
        for (int key : encoderPushes)
            led(key, true);
    }
}

// Index 0 is the create button and can't hold the cursor, which leaves 0 free to mean that no
// preset is highlighted.
int highlightedPreset(const std::vector<PresetFrame>& frames) {
    for (std::size_t i = 1; i < frames.size(); ++i)
        if (frames[i].cursor) return int(i);
    return 0;
}

void clearPresetHighlights(std::vector<PresetFrame>& frames) {
    for (PresetFrame& f : frames) {
        f.cursor = false;
        f.borderWidth = 3;
    }
}

namespace {

// Searches from .. to inclusive, upwards or downwards by the sign of step, which must not be 0.
// Indexes outside the presets are skipped, and 0 means nothing was found.
int firstInUse(const std::vector<PresetFrame>& frames, int from, int to, int step) {
    for (int i = from; step > 0 ? i <= to : i >= to; i += step)
        if (i >= 1 && i < int(frames.size()) && frames[std::size_t(i)].inUse) return i;
    return 0;
}

// Clearing first keeps at most one frame marked. The target must be a valid index, as firstInUse
// returns when it finds one.
void markCursor(std::vector<PresetFrame>& frames, int target) {
    clearPresetHighlights(frames);
    frames[std::size_t(target)].cursor = true;
    frames[std::size_t(target)].borderWidth = 4;
}

} // namespace

// Wraps at the end: with 2 and 5 in use and the cursor on 5, nothing follows, so the second search
// finds 2. With no cursor the search starts at 1. If no preset is in use, or the list is empty,
// the frames stay as they are.
void moveNextHighLight(std::vector<PresetFrame>& frames) {
    const int last = int(frames.size()) - 1;
    int target = firstInUse(frames, highlightedPreset(frames) + 1, last, 1);
    if (!target) target = firstInUse(frames, 1, last, 1);
    if (target) markCursor(frames, target);
}

void movePreviousHighLight(std::vector<PresetFrame>& frames) {
    if (frames.size() < 2) return;
    const int h = highlightedPreset(frames);
    if (h == 0) {
        // No cursor yet: button 1 takes it, whatever its use or width.
        frames[1].cursor = true;
        return;
    }
    const int last = int(frames.size()) - 1;
    // Searches below the cursor, then wraps from the top: with 2 and 5 in use and the cursor on 2,
    // button 1 is not in use, so the cursor goes to 5. A sole preset in use keeps the cursor.
    int target = h <= 1 ? 0 : firstInUse(frames, h - 1, 1, -1);
    if (!target) target = firstInUse(frames, last, 1, -1);
    if (target) markCursor(frames, target);
}

} // namespace palettes
