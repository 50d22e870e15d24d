/*
 * Drives the main playback panel of the console window: transport buttons, faders, recording and
 * clearing, sequence lists, the fixture popup, and the same actions arriving as MIDI notes from
 * the control wing. installConsolePanel() connects the widgets to free handler functions, and
 * recieveMidiNote() calls those handlers directly, so mouse and wing share one path. Most handlers
 * act on the global currentPlayback, pass the request to the playback routes or the playback
 * frame, then bring the captions and colours up to date. Part of the panel's state lives in the
 * buttons themselves, as a "latched" property, a theme colour or a caption that later handlers
 * read back. saveASequence() at the end collects the current playback's steps and writes them to a
 * file.
 */
#include "shell/ConsolePanel.h"

#include "buttons/frmSequenceShortcuts.h"
#include "core/Dialog.h"
#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/ShowIO.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/frmWorkingDialog.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Scheduler.h"
#include "core/services/StagePlot.h"
#include "palettes/frmPalettes.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/InputCodes.h"
#include "platform/ProgramFolder.h"
#include "platform/WidgetLook.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/StepEvents.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPageSubmasters.h"
#include "playback/frame/frmPlayBackManager.h"
#include "programmer/FixtureRemoval.h"
#include "programmer/PlayStop.h"
#include "programmer/SequenceSave.h"
#include "shell/ConsoleMenus.h"
#include "shell/FixtureClipboard.h"
#include "shell/frmMultiPlayBackNotice.h"
#include "shell/frmTop.h"
#include "showcontrol/audio/BeatDetectService.h"
#include "showcontrol/audio/BeatDetector.h"
#include "showcontrol/media/MediaLayers.h"
#include "showcontrol/media/MediaService.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <cmath>

using namespace ZLC1;

namespace shell {

namespace {

// These numbers keep red in the lowest byte, so 255 is full red and 0xC000 touches just the
// middle, green byte. They also serve as state: cmdAutoFollow_MouseUp() compares a button's theme
// with kRed to learn whether it is on.
constexpr int kWhite = 0xFFFFFF;
constexpr int kDarkGrey = 0x404040;
constexpr int kRed = 255;
constexpr int kGreen = 0xC000;

Main& console() {
    return Main::instance();
}
frmPlayBackManager& theFrame() {
    return frmPlayBackManager::instance();
}
frame::PlaybackRoutes& routes() {
    return frame::routes();
}
// Read afresh at each use, because a handler may move currentPlayback halfway through, as the
// clear-all branch of cmdCreateNew_Click() does. The result can be 0 or less; BT_OFf_MouseDown()
// and saveASequence() test for that before using it.
int cp() {
    return currentPlayback;
}

int theme(const QPushButton* b) {
    return frmTop::theme(b);
}
void setTheme(QPushButton* b, int colour) {
    frmTop::setTheme(b, colour);
}

// One slot holds the colour of the button being pressed, whichever button that is. A press
// therefore has to be followed by its own release before another button goes through
// changeButtonColor(), since the second press overwrites what the first one stored.
int& pressedColourSlot() {
    static int slot = 0;
    return slot;
}

// The number is stored as a property next to the palette change, so the colour can be read back in
// the same form it was given, without converting it from a QColor.
void setStepNumberColour(int colour) {
    QLabel* l = console().stepNumber;
    platform::setPaletteColorIfChanged(l, QPalette::WindowText, platform::toQColor(colour));
    l->setProperty("forecolor", colour);
}

void setCaption(QPushButton* b, const QString& text) {
    b->setText(text);
}

} // namespace

// ---- pressed look and latches ----

void changeButtonColor(QPushButton* b) {
    if (!b) return;
    pressedColourSlot() = theme(b);
    setTheme(b, kWhite);
}

void changeButtonColorBack(QPushButton* b) {
    if (!b) return;
    setTheme(b, pressedColourSlot());
}

// The property is the record of the latch, not QPushButton::isDown(), because Qt changes the down
// state by itself on every mouse press and release. A null button, or one that was never latched,
// reads as false.
bool latched(const QPushButton* b) {
    return b && b->property("latched").toBool();
}

// Writes the property that latched() reads and sets the down state so that the button also looks
// held. setDown() emits no pressed or clicked signal, so no handler runs from here.
void setLatched(QPushButton* b, bool on) {
    if (!b) return;
    b->setProperty("latched", on);
    b->setDown(on);
}

// ---- transport ----

void BTON_MouseDown(int, int) {
    changeButtonColor(console().BTON);
}

// Playback starts on the release, while BT_OFf_MouseDown() stops on the press. With the
// all-playbacks lock latched, numbers 1 to 8 are started in turn whatever the current playback is;
// otherwise just the current one is.
void BTON_MouseUp(int, int) {
    setStepNumberColour(kGreen);
    if (latched(console().cmdAllPlaybacks)) {
        for (int n = 1; n <= 8; ++n)
            programmer::play(n, true);
    } else {
        programmer::play(cp(), true);
    }
    changeButtonColorBack(console().BTON);
}

// Locked, the loop runs from the highest playback down to 1 and stops those whose chaser flag is
// set. Unlocked, the current playback is stopped only if its priority is below 10, so one that
// cmdAllPlaybacks_MouseDown() raised to 10 keeps running.
void BT_OFf_MouseDown(int button, int) {
    changeButtonColor(console().BT_OFf);
    frmPlayBackManager& f = theFrame();
    if (latched(console().cmdAllPlaybacks)) {
        for (int n = f.DocumentCount; n >= 1; --n)
            if (routes().getChaserFlag(n)) routes().stopLoadedSequence(n);
    } else if (cp() > 0 && f.reportPlayBackPriority(cp()) < 10) {
        routes().stopLoadedSequence(cp());
    }
    // A Stop by hand also stops a running schedule; the secondary button
    // (a schedule's own "Pause All Chasers") leaves it running.
    if (button == 1 && services::scheduler().relativeTimeGo()) services::scheduler().stopSchedule();
    services::paletteWindow().updateDMXValueDisplay(true);
}

void BT_OFf_MouseUp(int, int) {
    changeButtonColorBack(console().BT_OFf);
}

void cmdPause_MouseDown(int, int) {
    changeButtonColor(console().cmdPause);
}

void cmdPause_MouseUp(int, int) {
    changeButtonColorBack(console().cmdPause);
}

void cmdPause_Click() {
    routes().setPause(cp(), false);
}

// Toggles the lock on a primary press with shift code 1; other presses are ignored. Locking gives
// the current playback priority 10, unlocking gives it 5, and these are the two values that the
// stop, clear-all and caption code look for.
void cmdAllPlaybacks_MouseDown(int button, int shift) {
    if (button != 1 || shift != 1) return;
    QPushButton* lock = console().cmdAllPlaybacks;
    try {
        if (latched(lock)) {
            setLatched(lock, false);
            setTheme(lock, kDarkGrey);
            // The priority must drop to 5 before the caption is fetched:
            // returnSequenceNameForCurrentChaser() reads the priority back and would latch the
            // button and paint it red again if it still found 10.
            routes().setPlaybackPriority(cp(), 5, true);
            setCaption(lock, returnSequenceNameForCurrentChaser());
        } else {
            setLatched(lock, true);
            routes().setPlaybackPriority(cp(), 10, true);
            setTheme(lock, kRed);
        }
        theFrame().UpdateMainDisplay(cp());
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("No Playbacks Active:") + errorText(e));
    }
}

// The button's colour is the state. Red on release means automatic follow was on, so waiting for
// GO is switched on and the button turns black; any other colour switches waiting off and turns it
// red. The wing's "autogo" button gets the opposite of the wait flag, which matches the red state.
void cmdAutoFollow_MouseUp(int, int) {
    QPushButton* b = console().cmdAutoFollow;
    const bool on = theme(b) == kRed;
    routes().setWaitForGO(cp(), on);
    setTheme(b, on ? 0 : kRed);
    frmTop::instance().switchWingButton(QStringLiteral("autogo"), !on);
}

// Latched means that the current playback is blacked out. The button is black during the blackout
// and white otherwise, the same pairing that returnSequenceNameForCurrentChaser() restores when
// another playback becomes current.
void cmdBlackOut_MouseUp(int, int) {
    QPushButton* b = console().cmdBlackout;
    if (latched(b)) {
        setLatched(b, false);
        routes().blackOutPlaybacks(cp(), false, false, false, false);
        setTheme(b, kWhite);
    } else {
        routes().blackOutPlaybacks(cp(), true, false, false, false);
        setTheme(b, 0);
        setLatched(b, true);
    }
}

// The state comes from the playback frame rather than from the button's caption, so the toggle is
// right even if the caption was last drawn for another playback.
void cmdBlind_MouseDown(int button, int) {
    if (button != 1) return;
    QPushButton* b = console().cmdBlind;
    if (!theFrame().returnIfPlaybackIsBlind(cp())) {
        theFrame().setBlind(cp(), true);
        setCaption(b, QStringLiteral("Blind On:"));
        setTheme(b, kRed);
    } else {
        theFrame().setBlind(cp(), false);
        setCaption(b, QStringLiteral("Blind Off:"));
        setTheme(b, kWhite);
    }
}

// The beat goes out on the press, so its moment is that of the finger going down; the release just
// restores the colour. broadcast() hands the beat to the playbacks' operations, not to the current
// playback alone.
void cmdBPM_MouseDown(int button, int) {
    if (button != 1) return;
    setTheme(console().cmdBPM, kRed);
    routes().broadcast([](frmPlayBackControl& p) { playback::opsOf(p).recieveTheBeat(true); });
}

void cmdBPM_MouseUp(int, int) {
    setTheme(console().cmdBPM, kDarkGrey);
}

// The caption decides the direction: "Forward" sends true and becomes "Reverse", anything else
// sends false and becomes "Forward". Code that rewrites this caption therefore also changes what
// the next click does.
void cmdReverse_Click() {
    QPushButton* b = console().cmdReverse;
    const bool forward = b->text() == QLatin1String("Forward");
    routes().reverseChase(forward);
    b->setText(forward ? QStringLiteral("Reverse") : QStringLiteral("Forward"));
}

void chkFade_Click() {
    routes().setUseMotionfade(cp(), console().chkFade->isChecked());
}

// The box and the flag are opposites. A ticked box means the panel's fade-time fader is in charge,
// so the sequence's own fade times are switched off, and an unticked box hands control back to the
// sequence.
void chkUseFadetime_Click() {
    routes().setUseSequenceFadetime(cp(), !console().chkUseFadetime->isChecked());
}

void StepFoward_Click() {
    // A step forward that fails leaves the panel as it was.
    try {
        routes().StepFoward(cp());
    } catch (const std::exception&) {
    }
}

void StepButton_MouseDown(QPushButton* b) {
    changeButtonColor(b);
}

void StepButton_MouseUp(QPushButton* b) {
    changeButtonColorBack(b);
}

// Numbers above 999 get the smaller font: "999" stays at 10 points, "1000" drops to 8. Text that
// isn't a number converts to 0 and keeps 10 points.
void stepNumber_Change() {
    QLabel* l = console().stepNumber;
    QFont f = l->font();
    f.setPointSize(l->text().trimmed().toLongLong() > 999 ? 8 : 10);
    l->setFont(f);
}

// ---- the faders ----

void sldrDimmer_Change() {
    Main& m = console();
    // While dragged the knob's place is ahead of the value.
    const int v = m.sldrDimmer->sliderPosition();
    m.lblPlaybackDimmer->setText(QStringLiteral("Playback Dimmer: %1%").arg(v));
    // Turns the percentage into a grey level: 100 gives 250, 3 gives 7.5 and becomes 8, 1 gives
    // 2.5 and becomes 2.
    const int g = int(std::nearbyint(v * 2.5)); // halves to even
    QPalette p = m.sldrDimmer->palette();
    p.setColor(QPalette::Window, QColor(g, g, g));
    p.setColor(QPalette::Button, QColor(g, g, g));
    platform::setPaletteIfChanged(m.sldrDimmer, p);
    m.sldrDimmer->setAutoFillBackground(true);
    m.sldrDimmer->setProperty("backColor", g | (g << 8) | (g << 16));
}

// Sends the knob's place to the current playback first, then redraws through sldrDimmer_Change(),
// which reads the same slider position, so the caption and the value sent agree.
void sldrDimmer_Scroll() {
    frmPlayBackManager::instance().setDimmerValue(console().sldrDimmer->sliderPosition(), cp(), false);
    sldrDimmer_Change();
}

void sldrFadetime_Change() {
    routes().setFadeTimeSliderValue(cp(), console().sldrFadetime->value());
}

// Taking hold of the fader of a playback whose chaser flag is set also ticks the fade-time box,
// since its value would otherwise compete with the sequence's own times. setChecked() emits no
// clicked signal, so the handler has to be called by hand.
void sldrFadetime_MouseDown() {
    Main& m = console();
    if (routes().getChaserFlag(cp()) && !m.chkUseFadetime->isChecked()) {
        m.chkUseFadetime->setChecked(true);
        chkUseFadetime_Click();
    }
    m.mouseDownOnFade = true;
}

void sldrFadetime_MouseUp() {
    console().mouseDownOnFade = false;
}

// Moves the fader from code as if the operator had dragged it. mouseDownOnFade is true while the
// value is sent and then goes back to what it was, so a drag in progress isn't ended. Values
// beyond the slider's range are clamped to its ends.
void setFadeTimeSlider(int theValue) {
    Main& m = console();
    const bool held = m.mouseDownOnFade;
    m.mouseDownOnFade = true;
    QSlider* s = m.sldrFadetime;
    {
        // The scroll below sends the value once; the change would send it again.
        QSignalBlocker quiet(s);
        s->setValue(std::clamp(theValue, s->minimum(), s->maximum()));
    }
    // Called outright rather than left to valueChanged, because Qt emits that signal only when the
    // value differs; this way the value also reaches the playback when the slider already stood
    // there.
    sldrFadetime_Change();
    m.mouseDownOnFade = held;
    if (!m.chkUseFadetime->isChecked()) {
        m.chkUseFadetime->setChecked(true);
        chkUseFadetime_Click();
    }
}

// ---- solo mode ----

void spotlightModeClick_Click() {
    if (currentLightClass <= 0) return;
    if (!lightClasses.inRange(currentLightClass)) return;
    const long n = lightClasses(currentLightClass).ChannelsUsed;
    const long first = currentStartChannel;
    bool on = false;
    for (long c = first; c < first + n; ++c)
        if (channelSpotlight.inRange(c) && !channelSpotlight(c)) on = true;
    for (long c = first; c < first + n; ++c) {
        if (!channelSpotlight.inRange(c) || !channelLone.inRange(c)) continue;
        channelLone(c) = on;
        channelSpotlight(c) = on;
    }
    if (QAction* solo = console().editfixture->actions().value(0)) {
        solo->setCheckable(true);
        solo->setChecked(on);
    }
    services::stagePlot().setSoloMode(int(currentFixtureNumber), on);
}

void StepPrevious_Click() {
    routes().stepBackWards(cp());
}

// ---- recording and sequences ----

void bt_store_Click() {
    sequenceChanged = true;
    routes().pressRecord(cp(), false);
    console().cmdSaveChanges->setText(QStringLiteral("Save Changes As Button"));
}

void cmdRecordAndAddScene_Click() {
    sequenceChanged = true;
    routes().pressRecord(cp(), true);
}

// The index is the button's place in cmdCreateNew: 0 adds an empty playback, 1 fades out the
// current one, 2 clears. Other values do nothing. The wing calls this with the same indexes for
// notes 43, 44 and 40.
void cmdCreateNew_Click(int index) {
    Main& m = console();
    frmPlayBackManager& f = theFrame();
    auto& plot = services::stagePlot();
    switch (index) {
    case 0:
        f.clkAddPlaybackControl(0, false, true, false);
        f.UpdateMainDisplay(cp());
        setCaption(m.cmdAllPlaybacks, QStringLiteral("New Sequence"));
        break;
    case 1:
        routes().fadeOutSequence(cp());
        services::buttonScreen().refreshCurrentlyPlaying();
        setCaption(m.cmdAllPlaybacks, returnSequenceNameForCurrentChaser());
        break;
    case 2: {
        const bool altered = routes().refreshAlteredPlayback(QStringLiteral("0"), true);
        // Runs before the early return as well, because taking back the live changes can alter
        // which of "Clear Live" and "Clear All" the button has to show.
        showClearAllState();
        if (altered) return; // the first press takes back only the live changes
        if (palettes::frmPalettes::exists()) palettes::frmPalettes::instance().setLiveMode(false);
        const int count = f.DocumentCount;
        for (int n = 1; n <= count; ++n) {
            // Playbacks at priority 10 or above are locked and survive the clear; their sequence,
            // window and steps stay.
            if (f.reportPlayBackPriority(n) >= 10) continue;
            routes().clearSequenceInChaser(n);
            m.txtSequenceDetails->clear();
            routes().hidePlayback(n);
            // No button counts as running once its playback is gone.
            if (frmSequenceShortcuts::exists())
                frmSequenceShortcuts::instance().model().removeAllButtonCollections();
            playback::eventCollection().reset();
        }
        // The playback that was current may just have been cleared and hidden, so the frame is
        // asked for its first one. The cast is there because currentPlayback is a 16-bit number.
        currentPlayback = qint16(f.returnFirstPlayback());
        m.cmdReverse->setText(QStringLiteral("Forward"));
        setCaption(m.cmdAllPlaybacks, QStringLiteral("Empty Playback"));
        plot.formMouseDown(1, 0, 0, 0);
        plot.formMouseUp(1, 0, 0, 0);
        showcontrol::BeatDetectService::service().detector().stopBeat();
        setLatched(m.cmdAllPlaybacks, false);
        setTheme(m.cmdAllPlaybacks, kDarkGrey);
        services::buttonScreen().refreshPageOnly();
        // Media a step started stops with the looks.
        showcontrol::MediaService::service().layers().clearall();
        frmPageSubmasters::instance().resetNextandPreviousSequence();
        services::appShell().unloadWindow(win::programWarning);
        plot.forceRefresh();
        break;
    }
    default:
        break;
    }
}

// Saving works with the sequence's own fade times, so a ticked fade-time box is cleared first and
// its handler called to pass that on. After that an empty playback gets its one step, and only
// then does the properties dialog open, so it finds something to save.
void SaveSeq_Click() {
    QCheckBox* box = console().chkUseFadetime;
    if (box->isChecked()) {
        box->setChecked(false);
        chkUseFadetime_Click();
    }
    // An empty playback is saved as the look on stage: one step, running.
    if (theFrame().getMaxSteps(cp()) == 0) {
        routes().pressRecord(cp(), true);
        theFrame().playLoadedSequence(cp(), false, true, false);
    }
    // The dialog asks for the button's name and options and saves.
    services::buttonScreen().openSequencePropertiesFor(cp());
    if (frmTop::instance().getDualMode()) services::appShell().cmdProgramingMode_Click();
}

void cmdSaveChanges_Click() {
    // A disabled button sends no clicks, but the handler is an ordinary function that other code
    // can call, so the disabled state is checked here too.
    if (!console().cmdSaveChanges->isEnabled()) return;
    if (theFrame().returnNumberOfPlaybacksActive() < 2) {
        SaveSeq_Click();
        return;
    }
    // Several playbacks: the banner offers them all as one multi button.
    frmMultiPlayBackNotice::showOverConsole();
}

void cmdSaveMulti_Click() {
    if (theFrame().returnNumberOfPlaybacksActive() < 2) {
        platform::msgBox(QStringLiteral("More Than 1 Playback must be active to Save Multi button"));
        return;
    }
    services::buttonAutomation().showMultiWizard(QStringLiteral("multiPlaybackMode"));
}

void cmdUpdateCurrentSequence_Click() {
    QCheckBox* box = console().chkUseFadetime;
    if (box->isChecked()) {
        box->setChecked(false);
        chkUseFadetime_Click();
    }
    routes().updateSequence(cp());
}

// Lists the current playback's steps in order and without gaps, so that the position in the list
// equals the step number. Step 2 named "Blue" becomes "Blue (2)", an unnamed step 3 just "3". If a
// name can't be read, a message appears and the steps gathered so far are returned.
QStringList sceneListEntries() {
    QStringList out;
    try {
        const int steps = theFrame().getMaxSteps(cp());
        // The step's number stands apart from its name: glued on, the first
        // step of a scene named "Cue 1" would read as step 11.
        for (long s = 1; s <= steps; ++s) {
            const QString name = routes().getSceneName(cp(), s).trimmed();
            const QString number = QString::number(s);
            out << (name.isEmpty() ? number : name + QStringLiteral(" (") + number + QLatin1Char(')'));
        }
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error in sceneList:") + errorText(e));
    }
    return out;
}

// The position counts from 1 and the list skips no step, so the third entry is step 3 without any
// conversion.
void cmdSceneList_Choose(int position) {
    int step = position;
    routes().fadeFromCurrentOverride(cp(), step, 0);
    routes().setChaseMode(cp(), 0, false);
}

// The collection is brought up to date first, so the list shows the playbacks loaded at the moment
// the menu opens. The captions returned are what cmdOveride_Choose() later turns back into a
// playback number.
QStringList playbackListEntries() {
    Main& m = console();
    m.updateLoadedPlaybackCollection();
    QStringList out;
    for (const auto& entry : m.loadedPlaybacks)
        out << entry.second;
    return out;
}

// Makes the playback with the chosen caption current. The number is set before the display, the
// fixture selection and the palette buttons are refreshed, since these work from currentPlayback.
// If the lookup throws, the current playback stays as it was and no message is shown.
void cmdOveride_Choose(const QString& caption) {
    try {
        currentPlayback = qint16(routes().returnDocNumberWithCaption(caption));
        theFrame().UpdateMainDisplay(cp());
        selectCurrentChaserActiveFixtures();
        services::paletteWindow().refreshButtons();
    } catch (const std::exception&) {
    }
}

// Selects the fixtures that the current playback controls by walking the channels from 1 up and
// picking those it owns. A fixture with several owned channels is simply selected again. If
// channels 5 and 20 are owned and belong to fixtures 2 and 4, both are selected and the plot
// changes to the view of fixture 4, the last one found.
void selectCurrentChaserActiveFixtures() {
    auto& plot = services::stagePlot();
    try {
        plot.formMouseDown(1, 0, 0, 0);
        plot.formMouseUp(1, 0, 0, 0);
        long last = 0;
        for (long ch = 1; ch <= numberOfChannels; ++ch) {
            if (channelOwner(ch) != cp()) continue;
            const long f = channelFixture(ch);
            // Channels without a fixture, or with a number beyond the fixture count, are passed
            // over, so the lookups below stay within range.
            if (f > 0 && f <= numberOfFixtures) {
                plot.setSelected(int(f), true);
                last = f;
            }
        }
        if (last > 0) {
            QString layer = fixtureLayer(last);
            // A fixture with no layer name counts as being on "View 1". The comparison that
            // follows avoids changing the view when it is already showing.
            if (layer.trimmed().isEmpty()) layer = QStringLiteral("View 1");
            if (layer != plot.currentFixtureLayer()) plot.changeFixtureLayer(layer);
        }
        plot.formMouseUp(1, 0, 0, 0);
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("error Selecting Fixtures from Sequence File:") + errorText(e));
    }
}

void copyscene_Click() {
    routes().copyscene(cp());
}
void pastescene_Click() {
    routes().pastescene(cp());
}
void insertscene_Click() {
    try {
        routes().insertscene(cp(), false);
    } catch (const std::exception&) {
    }
}
void removescene_Click() {
    routes().deleteScene(cp());
}

// ---- captions ----

QString returnSequenceNameForCurrentChaser() {
    Main& m = console();
    frmPlayBackManager& f = theFrame();
    const int n = cp();
    int unused = 0;
    const QString number = QString::number(n);
    QString t =
        number + QStringLiteral(" - ") + libParsePath::parsePath(routes().getCurrentSequence(n, unused), 4);
    const QString alias = routes().getPlaybackAlias(n);
    // An alias of "No" stands for no alias; any other replaces the whole caption. For playback 3
    // without alias or sequence name the text is still the bare "3 - ", which the next line turns
    // into "Programmer - 3".
    if (alias != QLatin1String("No")) t = alias;
    if (t == number + QStringLiteral(" - ")) t = QStringLiteral("Programmer - ") + number;

    // Only 5 and 10 touch the lock button; at another priority it keeps the look it had.
    const int priority = f.reportPlayBackPriority(n);
    if (priority == 5) {
        setLatched(m.cmdAllPlaybacks, false);
        setTheme(m.cmdAllPlaybacks, kDarkGrey);
    } else if (priority == 10) {
        setLatched(m.cmdAllPlaybacks, true);
        setTheme(m.cmdAllPlaybacks, kRed);
    }
    // The route's answer is true while the playback is lit, hence the negation for the latch.
    const bool notBlackedOut = routes().reportBlackoutStatus(n);
    setLatched(m.cmdBlackout, !notBlackedOut);
    setTheme(m.cmdBlackout, notBlackedOut ? kWhite : 0);
    const bool blind = f.returnIfPlaybackIsBlind(n);
    m.cmdBlind->setText(blind ? QStringLiteral("Blind On:") : QStringLiteral("Blind Off:"));
    setTheme(m.cmdBlind, blind ? kRed : kWhite);
    m.cmdReverse->setText(QStringLiteral("Forward"));
    return t;
}

// The colour and caption tell the operator what the next press does: with live changes pending it
// takes just those back, otherwise it clears the playbacks. cmdCreateNew_Click() asks the routes
// again when pressed and doesn't rely on this caption.
void showClearAllState() {
    QPushButton* b = console().cmdCreateNew[2];
    if (routes().isAlteredPlayback()) {
        b->setText(QStringLiteral("Clear Live"));
        setTheme(b, 0xFF00);
    } else {
        b->setText(QStringLiteral("Clear All"));
        setTheme(b, 0x4040);
    }
}

// Removes a shortcut entry and, if the operator agrees, its sequence file. dialogIndex counts from
// 0 and the table from 1, so index 4 is entry 5. The answer to the question decides only about the
// file; the entry is emptied either way and the configuration saved.
void removepath_Click() {
    const long entry = dialogIndex + 1;
    if (!shortcutSequences.inRange(entry)) return;
    const QString sequences = platform::inProgramFolder(QStringLiteral("Sequences"));
    QString file;
    try {
        // A stored entry that leads outside the show's sequences names no file.
        file = platform::findCaseInsensitive(platform::resolveInside(sequences, shortcutSequences(entry)));
    } catch (const std::exception&) {
        file.clear();
    }
    // The playback number is taken from the file while it still exists; after the deletion it
    // could no longer be read. It stays 0 if there is no file.
    int preferred = 0;
    if (!file.isEmpty() && QFile::exists(file))
        preferred = int(playback::PlaybackOps::checkPlaybackNumber(file));
    if (platform::msgBox(QStringLiteral("Would you like to delete the Sequence file as well?"),
                         platform::vbOKCancel) == platform::vbOK &&
        !file.isEmpty() && Main::FileExists(file))
        miscGlobalFunctions::deleteToRecycleBin(file, nullptr, true);
    shortcutSequences(entry).clear();
    services::playbackFrame().refreshShortcuts(preferred, false);
    showio::saveConfiguration(false, false, false);
}

// ---- fixture popup ----

void editfixture_Click() {
    if (currentLightClass <= 0 || !lightClasses.inRange(currentLightClass)) return;
    QAction* solo = console().editfixture->actions().value(0);
    const long n = lightClasses(currentLightClass).ChannelsUsed;
    bool all = true;
    for (long ch = currentStartChannel; ch < currentStartChannel + n; ++ch)
        if (!channelSpotlight.inRange(ch) || !channelSpotlight(ch)) all = false;
    solo->setCheckable(true);
    solo->setChecked(all);
    rebuildLayerList();
}

void renamefixture_Click() {
    if (currentLightClass <= 0) return;
    Dialog& d = Dialog::instance();
    d.setUpFixtureRename();
    d.show();
    d.raise();
    // The name is typed at once: the box has the keys, also when the dialog
    // was open already behind the window the operator came from.
    d.activateWindow();
    d.Text1->setFocus();
}

// Searches the existing widgets by object name, hidden ones included, so it tells whether a window
// has been created and not whether it can be seen. It creates nothing itself.
bool formIsLoaded(const QString& name) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name) return true;
    return false;
}

void removefixture_Click() {
    try {
        const bool visualizer = formIsLoaded(win::visualizer);
        if (visualizer) services::appShell().unloadWindow(win::visualizer);
        services::paletteWindow().showColourPage();
        // The selection is noted as names before anything is removed, so the removal loop doesn't
        // depend on fixture numbers or on the selection while the fixture list shrinks.
        QStringList names;
        for (long f = 1; f <= numberOfFixtures; ++f)
            if (services::stagePlot().isSelected(int(f))) names << fixtureName(f);
        const QString question =
            QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENTLY SELECTED FIXTURE(s): ") +
            channelFixtureName(currentStartChannel).trimmed();
        // Even the last fixture goes only after the question, and the show it
        // leaves is saved only where the operator names the file.
        if (platform::msgBox(question, platform::vbYesNo) != platform::vbYes) return;
        if (numberOfFixtures < 2) {
            DialogConfirm::instance().clearConfig(false);
        } else {
            for (const QString& name : names)
                programmer::removeAFixture(name);
            // The refresh runs once after the whole loop rather than after each fixture. If the
            // loop took the last fixture, the configuration is cleared as well.
            programmer::refreshAfterRemoveAFixture();
            if (numberOfFixtures == 0) DialogConfirm::instance().clearConfig(true);
        }
        if (visualizer) services::appShell().showWindow(win::visualizer);
        services::appShell().cmdProgramingMode_Click();
    } catch (const std::exception& e) {
        frmWorkingDialog::unload();
        platform::msgBox(QStringLiteral("remove Fixture: ") + errorText(e));
    }
}

// ---- grand blackout ----

bool returnGrandBlackoutState() {
    return Main::exists() && console().lblBlackout->property("BackStyle").toInt() == 1;
}

// ---- the wing ----

namespace {

// Moves the fade-time fader by delta, but only in the wing's fade-time mode, which note 115
// switches; outside it the answer is false and nothing moves. The sum is clamped, so a step of -10
// from 4 above the minimum stops at the minimum. With the wing's shift held, the value also goes
// to playback number 0.
bool fadeTimeStep(int delta) {
    if (!Main::wingFadeTimeAdjust) return false;
    Main& m = console();
    QSlider* s = m.sldrFadetime;
    if (routes().getChaserFlag(cp())) m.chkUseFadetime->setChecked(true);
    m.mouseDownOnFade = true;
    s->setValue(std::clamp(s->value() + delta, s->minimum(), s->maximum()));
    routes().setFadeTimeSliderValue(cp(), s->value());
    m.mouseDownOnFade = false;
    if (services::midi().midiShiftHeld()) routes().setFadeTimeSliderValue(0, s->value());
    return true;
}

// Note 114 goes one playback back, 116 one forward. The limits are tested first: 114 is refused on
// playback 1, and 116 is refused on playback 3 when the frame has three, as 3 is less than 4.
// Nothing happens on a release or while the palette window shows the user page.
bool switchPlayback(int note, bool press) {
    if (services::paletteWindow().userPageShown()) return false;
    if (note == 114 && cp() < 2) return false;
    if (note == 116 && theFrame().DocumentCount < cp() + 1) return false;
    if (!press) return false;
    currentPlayback = qint16(cp() + (note == 114 ? -1 : 1));
    theFrame().UpdateMainDisplay(cp());
    selectCurrentChaserActiveFixtures();
    services::paletteWindow().refreshButtons();
    return true;
}

// With the wing's shift held the current sequence is updated in place, otherwise the playback is
// saved as a sequence. A disabled "SaveSeq" menu entry blocks both; if the entry can't be found,
// saving goes ahead.
bool saveFromWing() {
    Main& m = console();
    QAction* save = m.findChild<QAction*>(QStringLiteral("SaveSeq"));
    if (save && !save->isEnabled()) return false;
    if (services::midi().midiShiftHeld()) {
        cmdUpdateCurrentSequence_Click();
        return false;
    }
    routes().saveTheSequence(cp(), true);
    return true;
}

} // namespace

// Handles a note from the wing and answers whether it was used. Notes count only when the control
// wing is in use and they come on channel 1. Velocity 0 is a release and anything above it a
// press, so text that isn't a number reads as a release.
bool recieveMidiNote(const QString& theNote, const QString& theChannel, const QString& velocity) {
    auto& midi = services::midi();
    if (!midi.quillonControlWing() || theChannel.trimmed().toInt() != 1) return false;
    const int note = theNote.trimmed().toInt();
    const bool press = velocity.trimmed().toInt() > 0;
    auto& top = frmTop::instance();
    // Notes 16 to 45 belong to programming, so programming mode is entered before they are carried
    // out. Notes 39 and 40, save and clear, are left out and work in the present mode: note 34
    // switches, note 39 does not.
    if (!top.programingMode && note > 15 && note < 46 && note != 39 && note != 40)
        services::appShell().cmdProgramingMode_Click();
    Main& m = console();
    // A press runs the button's mouse-down (and its Click where it has one),
    // a release its mouse-up; the answer is whether the press was used.
    auto button = [press](void (*down)(int, int), void (*click)(), void (*up)(int, int)) {
        if (press) {
            if (down) down(1, 0);
            if (click) click();
        } else if (up) {
            up(1, 0);
        }
        return press;
    };
    // For buttons without a mouse-down handler of their own: the press shows the pressed look and
    // runs the click, and the release gives the colour back.
    auto looked = [press](QPushButton* b, void (*click)()) {
        if (press) {
            changeButtonColor(b);
            click();
        } else {
            changeButtonColorBack(b);
        }
        return press;
    };
    switch (note) {
    case 34:
        return button(BTON_MouseDown, nullptr, BTON_MouseUp);
    case 35:
        return button(cmdPause_MouseDown, cmdPause_Click, cmdPause_MouseUp);
    case 36:
        return button(BT_OFf_MouseDown, nullptr, BT_OFf_MouseUp);
    case 37:
        return looked(m.StepPrevious, StepPrevious_Click);
    case 38:
        return looked(m.StepFoward, StepFoward_Click);
    case 39:
        return press && saveFromWing();
    case 40:
        return looked(m.cmdCreateNew[2], [] { cmdCreateNew_Click(2); });
    case 41:
        if (press) removescene_Click();
        return press;
    case 42:
        return looked(m.cmdRecordAndAddScene, cmdRecordAndAddScene_Click);
    case 43:
        return looked(m.cmdCreateNew[0], [] { cmdCreateNew_Click(0); });
    case 44:
        return looked(m.cmdCreateNew[1], [] { cmdCreateNew_Click(1); });
    case 45:
        // Works on the release because the mouse handler for this button does so too; the press is
        // merely reported as used.
        if (!press) cmdAutoFollow_MouseUp(1, 0);
        return press;
    case 47:
        // Keeps the wing's shift state, which fadeTimeStep() and saveFromWing() read later. The
        // answer is false for both press and release, since shift does nothing by itself.
        midi.setMidiShiftHeld(press);
        return false;
    case 91:
        return fadeTimeStep(10);
    case 92:
        return fadeTimeStep(-10);
    case 93:
    case 117:
        if (press) services::stagePlot().selectPreviousFixture();
        return press;
    case 96:
    case 118:
        if (press) services::stagePlot().selectNextFixture();
        return press;
    case 114:
    case 116:
        return switchPlayback(note, press);
    case 115:
        // The mode flips on the release, so holding the button down changes nothing yet. Note 115
        // is sent back to the wing as on or off to match the new state of the flag that
        // fadeTimeStep() checks.
        if (press) return false;
        if (!Main::wingFadeTimeAdjust) {
            midi.sendWingNoteOn(1, 115, 64);
            Main::wingFadeTimeAdjust = true;
        } else {
            Main::wingFadeTimeAdjust = false;
            midi.sendWingNoteOff(1, 115, 0);
        }
        return true;
    default:
        return false;
    }
}

// ---- wiring ----

namespace {

// Mouse presses and releases of the panel's buttons reach their handlers
// with the console's button and shift codes; the buttons still click.
class PanelMouse : public QObject {
  public:
    using Handler = void (*)(int, int);
    struct Entry {
        Handler down = nullptr;
        Handler up = nullptr;
    };
    explicit PanelMouse(QObject* parent) : QObject(parent) {}
    void watch(QWidget* w, Handler down, Handler up) {
        entries_[w] = {down, up};
        w->installEventFilter(this);
    }

  protected:
    // Returns false on every path, so the widget still gets the event and the normal clicked
    // signal follows. As a filter runs before the widget, a button's mouse-up handler is done
    // before its click handler starts.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseMove && watched == Main::instance().lblBlackout) {
            // Every move over the label comes here: only the first recolours it.
            platform::setPaletteColorIfChanged(Main::instance().lblBlackout, QPalette::WindowText,
                                               platform::toQColor(0xFF0000));
            return false;
        }
        // The label has no entry in the map, so it is dealt with before the lookup. A release of
        // whichever mouse button toggles the blackout.
        if (e->type() == QEvent::MouseButtonRelease && watched == Main::instance().lblBlackout) {
            lblBlackout_Click();
            return false;
        }
        auto it = entries_.find(watched);
        if (it == entries_.end()) return false;
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease) return false;
        auto* me = static_cast<QMouseEvent*>(e);
        // Codes are 1 for the left button, 2 for the right and 4 for others. Handlers that test
        // for 1, such as cmdBlind_MouseDown(), therefore ignore the rest.
        const int button = me->button() == Qt::LeftButton ? 1 : me->button() == Qt::RightButton ? 2 : 4;
        const int shift = platform::shiftOf(me->modifiers());
        Handler h = e->type() == QEvent::MouseButtonPress ? it->second.down : it->second.up;
        if (h) h(button, shift);
        return false;
    }

  private:
    std::map<QObject*, Entry> entries_;
};

// Qt emits released before clicked, so the stored colour is back before the click handler runs. A
// colour set by that handler, as showClearAllState() does for the clear button, is not overwritten
// by this connection.
void pressedLook(PanelMouse* mouse, QPushButton* b) {
    (void)mouse;
    QObject::connect(b, &QPushButton::pressed, b, [b] { changeButtonColor(b); });
    QObject::connect(b, &QPushButton::released, b, [b] { changeButtonColorBack(b); });
}

// A drop-down button's list, rebuilt each time it opens; choosing an entry
// passes its text and its position from 1.
void dropDownList(QToolButton* b, QStringList (*entries)(),
                  const std::function<void(const QString&, int)>& chosen) {
    auto* menu = new QMenu(b);
    b->setMenu(menu);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, entries, chosen] {
        // Clearing deletes the actions the menu owns, and their connections go with them, so
        // reopening the menu doesn't pile up calls for old entries. The text and index are
        // captured by value because the list is gone by the time an entry is chosen.
        menu->clear();
        const QStringList list = entries();
        for (int i = 0; i < list.size(); ++i) {
            const QString text = list[i];
            QObject::connect(menu->addAction(text), &QAction::triggered, menu,
                             [chosen, text, i] { chosen(text, i + 1); });
        }
    });
}

// Finds a menu entry by its exact caption, so renaming the entry in the menu breaks the connection
// without an error. The answer is null if nothing matches, and the callers test for that before
// connecting.
QAction* entryOf(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions())
        if (a->text() == caption) return a;
    return nullptr;
}

} // namespace

// Must run after the console's widgets exist. The guard matters because a second pass would
// connect the signals again, and a toggle handled twice per click would end where it began.
void installConsolePanel() {
    Main& m = console();
    if (m.property("consolePanel").toBool()) return; // connected once per window
    m.setProperty("consolePanel", true);
    // The window is the filter's parent, so the filter lives as long as the widgets it watches and
    // is deleted with the window.
    auto* mouse = new PanelMouse(&m);
    mouse->watch(m.BTON, BTON_MouseDown, BTON_MouseUp);
    mouse->watch(m.BT_OFf, BT_OFf_MouseDown, BT_OFf_MouseUp);
    mouse->watch(m.cmdPause, cmdPause_MouseDown, cmdPause_MouseUp);
    mouse->watch(m.cmdAllPlaybacks, cmdAllPlaybacks_MouseDown, nullptr);
    mouse->watch(m.cmdAutoFollow, nullptr, cmdAutoFollow_MouseUp);
    mouse->watch(m.cmdBlackout, nullptr, cmdBlackOut_MouseUp);
    mouse->watch(m.cmdBlind, cmdBlind_MouseDown, nullptr);
    mouse->watch(m.cmdBPM, cmdBPM_MouseDown, cmdBPM_MouseUp);
    m.lblBlackout->setMouseTracking(true);
    m.lblBlackout->installEventFilter(mouse);
    m.lblBlackout->setProperty("BackStyle", 0);

    // The panel's design colours.
    setTheme(m.cmdAutoFollow, 0);
    setTheme(m.BTON, kDarkGrey);
    setTheme(m.cmdAllPlaybacks, kDarkGrey);
    setTheme(m.cmdBPM, 0x808080);
    setTheme(m.cmdBlackout, kWhite);
    setTheme(m.cmdBlind, kWhite);
    setTheme(m.cmdCreateNew[2], 0x4040);

    auto click = [&m](QPushButton* b, void (*handler)()) {
        QObject::connect(b, &QPushButton::clicked, &m, [handler] { handler(); });
    };
    click(m.cmdPause, cmdPause_Click);
    click(m.cmdReverse, cmdReverse_Click);
    click(m.StepFoward, StepFoward_Click);
    click(m.StepPrevious, StepPrevious_Click);
    mouse->watch(
        m.StepFoward, [](int, int) { StepButton_MouseDown(console().StepFoward); },
        [](int, int) { StepButton_MouseUp(console().StepFoward); });
    mouse->watch(
        m.StepPrevious, [](int, int) { StepButton_MouseDown(console().StepPrevious); },
        [](int, int) { StepButton_MouseUp(console().StepPrevious); });

    // The faders: a drag sends the value, a change from elsewhere only shows it.
    QObject::connect(m.sldrDimmer, &QSlider::valueChanged, &m, [] { sldrDimmer_Change(); });
    QObject::connect(m.sldrDimmer, &QSlider::sliderMoved, &m, [] { sldrDimmer_Scroll(); });
    QObject::connect(m.sldrFadetime, &QSlider::valueChanged, &m, [] { sldrFadetime_Change(); });
    QObject::connect(m.sldrFadetime, &QSlider::sliderPressed, &m, [] { sldrFadetime_MouseDown(); });
    QObject::connect(m.sldrFadetime, &QSlider::sliderReleased, &m, [] { sldrFadetime_MouseUp(); });
    // Called once by hand so that the caption and grey fit the starting value before the first
    // change signal.
    sldrDimmer_Change();
    if (QAction* solo = entryOf(m.editfixture, QStringLiteral("SOLO/Spotlight Mode")))
        QObject::connect(solo, &QAction::triggered, &m, [] { spotlightModeClick_Click(); });
    click(m.bt_store, bt_store_Click);
    click(m.cmdRecordAndAddScene, cmdRecordAndAddScene_Click);
    click(m.cmdSaveChanges, cmdSaveChanges_Click);
    if (QAction* save = m.findChild<QAction*>(QStringLiteral("SaveSeq")))
        QObject::connect(save, &QAction::triggered, &m, [] { SaveSeq_Click(); });
    click(m.cmdSaveMulti, cmdSaveMulti_Click);
    click(m.cmdUpdateCurrentSequence, cmdUpdateCurrentSequence_Click);
    for (QPushButton* b : {m.bt_store, m.cmdRecordAndAddScene, m.cmdSaveChanges, m.cmdCreateNew[0],
                           m.cmdCreateNew[1], m.cmdCreateNew[2]})
        pressedLook(mouse, b);
    for (int i = 0; i < 3; ++i)
        QObject::connect(m.cmdCreateNew[size_t(i)], &QPushButton::clicked, &m,
                         [i] { cmdCreateNew_Click(i); });
    QObject::connect(m.chkFade, &QCheckBox::clicked, &m, [] { chkFade_Click(); });
    // Connected to clicked and not to toggled, so setChecked() from code doesn't reach the
    // handler. That is why the functions that tick or clear this box from code call
    // chkUseFadetime_Click() themselves when the playback has to know.
    QObject::connect(m.chkUseFadetime, &QCheckBox::clicked, &m, [] { chkUseFadetime_Click(); });
    QObject::connect(m.cmdEdit, &QPushButton::clicked, &m, [&m] {
        if (Main::popupMenu) Main::popupMenu(m.edit);
    });
    dropDownList(m.cmdSceneList, sceneListEntries,
                 [](const QString&, int position) { cmdSceneList_Choose(position); });
    dropDownList(m.cmdOveride, playbackListEntries,
                 [](const QString& caption, int) { cmdOveride_Choose(caption); });

    // The Edit popup's whole-scene commands.
    auto editEntry = [&m](const char* caption, void (*handler)()) {
        if (QAction* a = entryOf(m.edit, QLatin1String(caption)))
            QObject::connect(a, &QAction::triggered, &m, [handler] { handler(); });
    };
    editEntry("Copy Scene", copyscene_Click);
    editEntry("Paste Scene", pastescene_Click);
    editEntry("Insert Scene", insertscene_Click);
    editEntry("Remove Scene", removescene_Click);

    // The fixture popup.
    QObject::connect(m.editfixture, &QMenu::aboutToShow, &m, [] { editfixture_Click(); });
    if (QAction* rename = entryOf(m.editfixture, QStringLiteral("Rename Fixture")))
        QObject::connect(rename, &QAction::triggered, &m, [] { renamefixture_Click(); });
    QObject::connect(m.removefixture, &QAction::triggered, &m, [] { removefixture_Click(); });
    installFixtureClipboard(*m.editfixture);
}

} // namespace shell

namespace shell {

// Gathers the current playback's settings, steps and channel flags into one input, has it encoded
// and writes the file. The global file path is set and the changed flag cleared before the work
// starts. Failures end in a message box and are not passed on, so the caller gets no sign of them.
void saveASequence(const QString& sequenceFilename, const QString& autoStart, bool askMe) {
    const QString file = sequenceFilename;
    currentFilePath = file;
    sequenceChanged = false;
    try {
        const int playback = cp();
        // The step tables keep a column for each console slot only.
        if (playback < 1 || playback > ZLC1::stepSlots) platform::raise(platform::ErrSubscript);
        auto& r = routes();
        programmer::SequenceSaveInput in;
        // Whole universes of 512 channels: 1024 channels give 2.
        in.universes = numberOfChannels / 512;
        in.useSequenceFadeTimes = r.getSequencefadetimeStatus(playback);
        in.fadeIn = r.getFadeInStatus(playback);
        float up = 0, down = 0;
        r.getfadeInStatusfadeTimes(up, down, playback);
        in.fadeFromCurrentUp = up;
        bool asHome = true;
        if (askMe)
            asHome = platform::msgBox(
                         QStringLiteral("Do you want to save sequence with current chaser as default home?"),
                         platform::vbYesNo) == platform::vbYes;
        // Stores the playback's number as the sequence's home, or "0" for none. Without askMe no
        // question is put and the current playback becomes the home.
        in.defaultPlayback = asHome ? QString::number(playback) : QStringLiteral("0");
        in.autoStart = autoStart;
        const long steps = services::playbackFrame().getMaxSteps(playback);
        // Reads one cell of a step table, or the given fallback if the playback has more steps
        // than the table has columns. The tables are sized separately, so each is checked against
        // its own upper bound.
        auto at = [playback](auto& table, long s, auto none) {
            return s <= table.ubound(2) ? table(playback, s) : none;
        };
        for (long s = 1; s <= steps; ++s) {
            programmer::SavedStep st;
            st.name = at(ZLC1::stepNames, s, QString());
            st.time = at(ZLC1::stepTimes, s, 0.0f);
            st.fadeUp = at(ZLC1::stepFadeUpTimes, s, 0.0f);
            st.fadeDown = at(ZLC1::stepFadeDownTimes, s, 0.0f);
            st.delayUp = at(ZLC1::stepDelayUpTimes, s, 0.0f);
            st.delayDown = at(ZLC1::stepDelayDownTimes, s, 0.0f);
            st.follow = at(ZLC1::stepFollowTimes, s, 0.0f);
            st.nextStep = at(ZLC1::stepNextScene, s, qint32(0));
            st.waitForGo = at(ZLC1::stepWaitForGo, s, false);
            in.steps.push_back(st);
        }
        // Levels aren't copied in advance; the encoder asks for them by channel and step while it
        // runs. The playback number is captured by value, so the answers keep coming from the
        // playback that was current when the save began.
        in.level = [playback](long channel, long step) {
            return long(routes().sendChaserValueFromPlayback(channel, step, playback));
        };
        // Index 0 is a spare, so channel numbers can be used directly: two universes give 1025
        // places for channels 1 to 1024. Channels beyond the end of the invert table stay false.
        in.inverted.assign(size_t(in.universes * 512 + 1), false);
        for (long c = 1; c <= in.universes * 512 && c <= ZLC1::channelInvert.ubound(); ++c)
            in.inverted[size_t(c)] = ZLC1::channelInvert(c);
        // Built whole before the old file goes, so a refused save leaves it.
        platform::writeFileAtomically(file, programmer::encodeSequenceSave(in));
    } catch (const platform::Error& e) {
        // A bad file name ends the save without a message; other errors are reported.
        if (e.number() == platform::ErrBadFileName) return;
        platform::msgBox(QStringLiteral(" Sequence Not Recognized ") + errorText(e));
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral(" Sequence Not Recognized ") + errorText(e));
    }
}

} // namespace shell
