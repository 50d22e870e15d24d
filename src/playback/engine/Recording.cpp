// Recording the live output into steps and editing the cue list in place:
// record, record and add, the store of the live levels, the console's time
// boxes, copy and paste through the scene clipboard, insert, delete and the
// step command strings.
#include "playback/engine/PlaybackOps.h"

#include "core/ErrorReport.h"
#include "core/Host.h"
#include "core/MainState.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/PresetModel.h"
#include "core/services/Programmer.h"
#include "platform/Error.h"
#include "platform/Numeric.h"

#include <algorithm>
#include <cmath>

namespace playback {

namespace {

using OwnerT = std::remove_reference_t<decltype(ZLC1::channelOwner(1))>;

// Rounds in the current floating-point mode, by default halves to even: 2.5 gives 2 and 3.5 gives
// 4.
int32_t roundI(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

bool isPatched(long c) {
    return ZLC1::channelProperty(c) != QLatin1String("none");
}

// Colours match by prefix, so a name with a suffix after "red" still counts, but "dimmer" must
// match whole. insertscene uses this to choose the channels a blackout sets to 0.
bool isColourOrDimmer(const QString& p) {
    return p.startsWith(QLatin1String("green")) || p.startsWith(QLatin1String("red")) ||
           p.startsWith(QLatin1String("blue")) || p == QLatin1String("dimmer");
}

// Grows the console's step tables to the largest cue list of the playbacks,
// never shrinking them.
void growGlobalSteps(long atLeast) {
    const long target = std::max<long>(MainState::checkForLargestChaser(), atLeast);
    if (ZLC1::stepFadeUpTimes.ubound(2) < target) MainState::reDimMyVariables(static_cast<qint32>(target));
}

} // namespace

// The smaller of the two channel counts, so a loop up to it stays inside both the playback's own
// tables and the console's.
long PlaybackOps::channelsInUse() const {
    return std::min<long>(e.channelCount(), ZLC1::numberOfChannels);
}

// Copies every channel whoever owns it, and overwrites the target completely. Callers that shift a
// run of steps must therefore choose a direction that reads each step before it is overwritten.
void PlaybackOps::copyStep(long to, long from) {
    const long n = e.channelCount();
    for (long c = 1; c <= n; ++c)
        e.setChaserValue(c, to, e.chaserValue(c, from));
    e.fadeUpTimes(to) = e.fadeUpTimes(from);
    e.fadeDownTimes(to) = e.fadeDownTimes(from);
    // The sequence's own fade times go with the step too: the cue-list grid
    // shows them, and a step moved without them shows another step's times.
    e.sequenceFadeUpTimes(to) = e.sequenceFadeUpTimes(from);
    e.sequenceFadeDownTimes(to) = e.sequenceFadeDownTimes(from);
    e.delayUpTimes(to) = e.delayUpTimes(from);
    e.delayDownTimes(to) = e.delayDownTimes(from);
    e.followTimes(to) = e.followTimes(from);
    e.sceneNames(to) = e.sceneNames(from);
    e.sceneCommands(to) = e.sceneCommands(from);
    e.nextScenes(to) = e.nextScenes(from);
    e.waitForGo(to) = e.waitForGo(from);
}

// With addscene the playback moves on first and the live output is stored in the step it reaches;
// without it the output goes into the current step and the playback advances afterwards.
void PlaybackOps::recordScene(bool addscene) {
    if (addscene) {
        e.recordPending = true;
        ZLC1::sequenceChanged = true;
        e.recordPlusLast = true;
    }
    if (!addscene && e.currentStep == 0) {
        e.currentStep = 1;
        setTriggerType(1);
    }
    if (addscene) {
        // On the last step the list grows by one before the move, with room for one step more: at
        // step 4 of 4, maxSteps becomes 5 and the tables are sized for 6.
        if (e.currentStep >= e.maxSteps) {
            ++e.maxSteps;
            growGlobalSteps(e.maxSteps + 1);
            reDimKeeping(e.maxSteps + 1);
        }
        e.recordPending = true;
        e.advanceStep(true); // moves the pointers only, and ends the pending record
    }
    // Must follow the advance above, because it writes to whatever step is current.
    setFadeTimesFromMainDesk(false);
    const long C = e.currentStep;
    const long n = channelsInUse();
    const int me = e.myPlaybackNumber;
    for (long c = 1; c <= n; ++c) {
        if (ZLC1::channelOwner(c) != me) continue;
        const int32_t L = ZLC1::dmxValues(c);
        // A channel whose output lies outside 0 to 255 keeps the value the step already held.
        if (L >= 0 && L <= 255) e.setChaserValue(c, C, L);
    }
    if (e.sceneNames(C).isEmpty()) e.sceneNames(C) = QStringLiteral("Scene ") + QString::number(C);
    // The step takes over the wait flag of the one before it, so step 5 copies step 4; step 0
    // keeps its own.
    e.waitForGo(C) = C >= 1 ? e.waitForGo(C - 1) : e.waitForGo(0);
    if (!e.recordPending) services::programmer().showFadetimeOnMain();
    if (e.maxSteps > e.currentStep) e.recordPending = false;
    if (!addscene) e.advanceStep(false);
    if (addscene && e.maxSteps < 2) {
        if (!window->windowVisible()) window->showWindow();
    }
}

void PlaybackOps::updateCurrentSceneValues() {
    // recordScene sets this flag when it adds a step, and while it is set the live levels are not
    // stored back.
    if (e.recordPlusLast) return;
    try {
        updateDimmerFactor();
        const long C = e.currentStep;
        const long n = channelsInUse();
        const int me = e.myPlaybackNumber;
        const double factor = e.dimmerFactor;
        for (long c = 1; c <= n; ++c) {
            if (ZLC1::channelOwner(c) != me) continue;
            const int32_t L = ZLC1::dmxValues(c);
            // These channels' output is divided by the dimmer factor, so the step holds the
            // undimmed level: output 100 at factor 0.5 is stored as 200. The step gets a rounded
            // whole number, while the channel level keeps its fraction.
            if (ZLC1::channelFadeOut(c) || e.dimmerScalesAll) {
                if (factor > 0) {
                    e.setChaserValue(c, C, roundI(L / factor));
                    e.setChannelLevel(c, static_cast<float>(L / factor));
                } else {
                    // At factor 0 the undimmed level cannot be worked out from the output, so 0
                    // replaces the step's value.
                    e.setChaserValue(c, C, 0);
                    e.setChannelLevel(c, 0);
                }
            } else {
                e.setChaserValue(c, C, L);
                e.setChannelLevel(c, static_cast<float>(L));
            }
        }
        setFadeTimesFromMainDesk(false);
    } catch (const std::exception& ex) {
        host::msgBox(QStringLiteral("Error Updateing Values, UpdateCurrentSceneValues:") + errorText(ex));
    }
}

// Boxes 0 to 4 hold fade up, fade down, delay up, delay down and follow time, and box 5 the next
// scene. All six are read before anything is written, so a missing box leaves every step as it
// was.
void PlaybackOps::setFadeTimesFromMainDesk(bool allSteps) {
    double t[6];
    for (int i = 0; i < 6; ++i) {
        const std::optional<QString> box = services::programmer().consoleTimeBox(i);
        if (!box) return; // no console window: nothing to copy
        t[i] = platform::val(*box);
    }
    const long first = allSteps ? 0 : e.currentStep;
    const long last = allSteps ? e.maxSteps : e.currentStep;
    const long cap = e.stepCapacity();
    auto times = [&](long s) {
        e.fadeUpTimes(s) = e.sequenceFadeUpTimes(s) = static_cast<float>(t[0]);
        e.fadeDownTimes(s) = e.sequenceFadeDownTimes(s) = static_cast<float>(t[1]);
        e.delayUpTimes(s) = static_cast<float>(t[2]);
        e.delayDownTimes(s) = static_cast<float>(t[3]);
        e.followTimes(s) = static_cast<float>(t[4]);
    };
    for (long s = first; s <= last; ++s) {
        // Stops one short of the last slot because a pending record also writes step s + 1: with
        // capacity 10, step 8 is the last one taken.
        if (s > e.maxSteps || s >= cap - 1) continue;
        times(s);
        // A box value of -1 or less leaves the step's next scene alone, and so does a running
        // timer.
        if (t[5] > -1 && !e.timerRunning) e.nextScenes(s) = roundI(t[5]);
        if (e.sceneNames(s).isEmpty()) e.sceneNames(s) = QStringLiteral("Scene ") + QString::number(s);
        if (e.recordPending) times(s + 1);
    }
}

// Applies a single time box to all steps and to the slot after the last one; step 0 is left out.
// Box 5, the next scene, is refused by the range check.
void PlaybackOps::setAllFadeValues(int txtIndex) {
    if (txtIndex < 0 || txtIndex > 4) return;
    const std::optional<QString> box = services::programmer().consoleTimeBox(txtIndex);
    if (!box) return;
    const float v = static_cast<float>(platform::val(*box));
    for (long s = 1; s <= e.maxSteps + 1; ++s) {
        switch (txtIndex) {
        case 0:
            e.fadeUpTimes(s) = e.sequenceFadeUpTimes(s) = v;
            break;
        case 1:
            e.fadeDownTimes(s) = e.sequenceFadeDownTimes(s) = v;
            break;
        case 2:
            e.delayUpTimes(s) = v;
            break;
        case 3:
            e.delayDownTimes(s) = v;
            break;
        default:
            e.followTimes(s) = v;
            break;
        }
    }
}

void PlaybackOps::clkCopyScene_Click() {
    const long n = std::min<long>(channelsInUse(), ZLC1::sceneClipboard.ubound());
    for (long c = 1; c <= n; ++c)
        ZLC1::sceneClipboard(c) = e.chaserValue(c, e.currentStep);
    // Remembers where the levels came from, because the clipboard holds no times and a paste looks
    // them up by this playback and step.
    services::playbackFrame().setClipboardSource(e.myPlaybackNumber, e.currentStep);
}

// A step value written by an editor: taken only when the console's current
// playback may take the channel; a step beyond the cue list extends it.
void PlaybackOps::updateChaserValue(long channel, long step, int32_t value) {
    // Makes room before the write: with capacity 10, a write to step 9 first asks for 10.
    if (step >= e.stepCapacity() - 1) reDimKeeping(static_cast<int>(step + 1));
    if (ownership::checkPriorities(channel) && value >= 0 && value <= 255) {
        ZLC1::channelLone(channel) = false;
        ZLC1::channelOwner(channel) = static_cast<OwnerT>(platform::checkedInt16(e.myPlaybackNumber));
        e.setChannelTaken(channel, true);
        e.setChaserValue(channel, step, value);
        if (!e.theSequenceFilename.isEmpty()) {
            e.alteredPlayback = true;
            e.livePlaybackName = libParsePath::parsePath(e.theSequenceFilename, 4);
        }
    }
    if (step > e.maxSteps) {
        e.maxSteps = static_cast<int>(step + 1);
        reDimKeeping(e.maxSteps + 1);
    }
}

void PlaybackOps::clkPasteScene_Click() {
    try {
        const long n = std::min<long>(channelsInUse(), ZLC1::sceneClipboard.ubound());
        for (long c = 1; c <= n; ++c) {
            if (e.currentStep == 0) e.currentStep = 1;
            // A negative entry marks a channel the paste must not touch; insertscene writes -1 for
            // this.
            if (ZLC1::sceneClipboard(c) < 0) continue;
            updateChaserValue(c, e.currentStep, ZLC1::sceneClipboard(c));
        }
        int fromPlayback = 0, fromStep = 0;
        services::playbackFrame().clipboardSource(fromPlayback, fromStep);
        float t[5] = {0, 0, 0, 0, 0};
        if (!services::playbackFrame().fadeTimesOf(fromPlayback, fromStep, t))
            std::fill(std::begin(t), std::end(t), 0.0f);
        long here = 0;
        e.setMyFadeTimes(here, t[0], t[1], t[2], t[3], t[4]);
        // Goes back one step so that the forward command starts from the step before the pasted
        // one: after a paste into step 4 it starts from 3.
        e.currentStep = std::max(0, e.currentStep - 1);
        cmdFoward_Click();
    } catch (const std::exception& ex) {
        host::msgBox(QStringLiteral("Error Pasting Scene: ") + errorText(ex));
    }
}

// Fills the clipboard, moves the later steps up by one, then lets the paste write the new step.
// The clipboard's earlier content is therefore not preserved.
void PlaybackOps::insertscene(bool after, bool blackOut) {
    ++e.maxSteps;
    reDimKeeping(e.maxSteps + 1);
    const long C = e.currentStep;
    const int P = ZLC1::currentPlayback;
    const long n = std::min<long>(channelsInUse(), ZLC1::sceneClipboard.ubound());
    for (long c = 1; c <= n; ++c) {
        const bool ownedByP = isPatched(c) && ZLC1::channelOwner(c) == P;
        if (!blackOut) {
            if (ownedByP) ZLC1::sceneClipboard(c) = roundI(e.channelLevel(c));
        } else if (ownedByP) {
            if (isColourOrDimmer(ZLC1::channelProperty(c))) {
                ZLC1::sceneClipboard(c) = 0;
            } else {
                // Channels other than colours and dimmers keep the current step's value through a
                // blackout. The wait flag is set before the shift below, so the copy into step C +
                // 1 carries it too.
                ZLC1::sceneClipboard(c) = e.chaserValue(c, C);
                e.waitForGo(C) = true;
            }
        } else {
            ZLC1::sceneClipboard(c) = -1;
        }
    }
    // After the shift, step C + 1 holds the times step C had, so the paste finds them there.
    if (blackOut) services::playbackFrame().setClipboardSource(P, static_cast<int>(C + 1));
    auto& presets = services::presetModel();
    // Runs from the end down so that no step is overwritten before it is copied. With 4 steps and
    // C = 2, it copies 4 to 5, 3 to 4 and 2 to 3. The presets' step numbers follow in the same
    // order, so an entry just moved is not moved again.
    for (long i = e.maxSteps; i >= C + 1; --i) {
        copyStep(i, i - 1);
        presets.changeMyStepNumber(i - 1, i);
    }
    // Moving forward first makes the paste land behind the old step instead of in its place.
    if (after) cmdFoward_Click();
    clkPasteScene_Click();
}

void PlaybackOps::clkDeleteScene_Click() {
    const int me = e.myPlaybackNumber;
    const long n = e.channelCount();
    auto& presets = services::presetModel();
    // Must come before the renumbering below, which gives the deleted step's number to the step
    // after it.
    presets.removeEventIfInCurrentStep(e.currentStep, false);
    // Runs upwards, each step taking the next one's content: deleting step 2 of 4 copies 3 to 2
    // and 4 to 3. On the last step the loop does nothing and only the count drops.
    for (long i = e.currentStep; i <= e.maxSteps - 1; ++i) {
        if (i < 0) continue;
        copyStep(i, i + 1);
        // Each vacated step is cleared on owned channels and then refilled by the next pass, so
        // only the old last step stays at 0.
        for (long c = 1; c <= std::min<long>(n, ZLC1::numberOfChannels); ++c)
            if (ZLC1::channelOwner(c) == me) e.setChaserValue(c, i + 1, 0);
        presets.changeMyStepNumber(i + 1, i);
    }
    if (e.maxSteps > 0) --e.maxSteps;
    window->displaySequenceData();
    cmdBack_Click();
}

// A step number below 1 means the current step. A failure is shown in a message and answered with
// an empty string.
QString PlaybackOps::getSceneStringLong(long stepNumber) {
    try {
        return e.sceneCommands(stepNumber < 1 ? e.currentStep : stepNumber);
    } catch (const std::exception& ex) {
        host::msgBox(QStringLiteral("Error Getting Scene String:") + errorText(ex));
        return QString();
    }
}

void PlaybackOps::setSceneStringLong(const QString& theString, long stepNumber) {
    try {
        if (stepNumber == 0) {
            // On step 0 a step is recorded first, and the command then goes to whichever step is
            // current after that.
            if (e.currentStep == 0) recordScene(true);
            e.sceneCommands(e.currentStep) = theString;
        } else if (stepNumber >= 1 && stepNumber <= e.maxSteps) {
            e.sceneCommands(stepNumber) = theString;
        }
        // Reached even when the step number matched nothing and no command was stored, so the call
        // still makes this playback the current one.
        ZLC1::currentPlayback = static_cast<decltype(ZLC1::currentPlayback)>(e.myPlaybackNumber);
    } catch (const platform::Error& ex) {
        host::msgBox(QStringLiteral("Error ") + QString::number(ex.number()) + QStringLiteral(" (") +
                     errorText(ex) +
                     QStringLiteral(") in procedure setSceneStringLong of Form frmPlayBackControl"));
    } catch (const std::exception& ex) {
        host::msgBox(QStringLiteral("Error 0 (") + errorText(ex) +
                     QStringLiteral(") in procedure setSceneStringLong of Form frmPlayBackControl"));
    }
}

} // namespace playback
