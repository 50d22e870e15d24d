/*
 * Turns calls that name a playback by number, name or sequence file into calls on the playback
 * windows the frame manager holds in its slots. Routes for one target look the window up with
 * first, while those that must reach several walk the slots from 1 to count() and step over empty
 * ones. Many routes do nothing, or return 0, false or an empty string, when no window matches; a
 * few create the window first. The steps and times live in the windows, so the routes share only
 * the manager's currentPreset and the global ZLC1::currentPlayback, which some of them move as a
 * side effect.
 */
#include "playback/frame/PlaybackRouting.h"

#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/services/PaletteWindow.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/WidgetLook.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QCheckBox>
#include <QPalette>
#include <algorithm>
#include <atomic>

namespace playback::ownership {

// The atomic pre-increment gives concurrent callers different numbers. The first call returns 1,
// so 0 is not handed out until the counter has wrapped right round.
int32_t nextBlindStamp() {
    static std::atomic<int32_t> stamp{0};
    return ++stamp;
}

} // namespace playback::ownership

namespace frame {

using playback::opsOf;

// Built on the first call, so the manager's instance is not asked for here any earlier; every
// later call returns the same object.
PlaybackRoutes& routes() {
    static PlaybackRoutes r(frmPlayBackManager::instance());
    return r;
}

// ---------------------------------------------------------------------------
// Variants

int PlaybackRoutes::count() const {
    // This is the upper bound of a slot walk, not a tally of usable windows: slots run from 1 to
    // this number inclusive, and a slot inside that range can still be null.
    return f_.DocumentCount;
}

// Takes a slot number, which is not the playback number a window carries in myPlaybackNumber.
// Callers test the result for null.
frmPlayBackControl* PlaybackRoutes::at(int slot) const {
    return f_.slot(slot);
}

// Takes a playback number, not a slot. Callers treat a null result as "no such playback".
frmPlayBackControl* PlaybackRoutes::first(int n) const {
    return f_.findPlayback(n);
}

// Two windows can carry the same number, and fn runs for each of them in slot order. A caller that
// assigns an answer inside fn therefore ends up with the value from the highest matching slot. The
// count is read once, so slots that fn adds past it are not visited.
void PlaybackRoutes::forEach(int n, const std::function<void(frmPlayBackControl&)>& fn) const {
    const int c = count();
    for (int i = 1; i <= c; ++i)
        if (frmPlayBackControl* p = at(i); p && p->myPlaybackNumber == n) fn(*p);
}

// Hidden windows are reached too unless visibleOnly is set. As in forEach, the bound is fixed
// before the first call of fn.
void PlaybackRoutes::broadcast(const std::function<void(frmPlayBackControl&)>& fn, bool visibleOnly) const {
    const int c = count();
    for (int i = 1; i <= c; ++i)
        if (frmPlayBackControl* p = at(i); p && (!visibleOnly || p->Visible())) fn(*p);
}

void PlaybackRoutes::forEachByName(const QString& baseName,
                                   const std::function<void(frmPlayBackControl&)>& fn) const {
    // Without this guard an empty name would equal the parsed name of any playback whose sequence
    // name is empty, and fn would run on it. One-character names are turned away as well.
    if (baseName.size() <= 1) return;
    broadcast([&](frmPlayBackControl& p) {
        if (libParsePath::parsePath(p.returnCurrentSequence(true), 4) == baseName) fn(p);
    });
}

// The window is looked up a second time after the add, because the add's own result is not used.
// That lookup can still give null, so callers test what they get.
frmPlayBackControl* PlaybackRoutes::firstOrMake(int n, bool fromMain, bool makeVisible) {
    if (frmPlayBackControl* p = first(n)) return p;
    f_.clkAddPlaybackControl(n, fromMain, makeVisible, false);
    return first(n);
}

// Acts only while there are no slots at all, and creates the current playback, not the one a
// caller is about to ask for. With no slots, currentPlayback 1 and a request for playback 3,
// window 1 is asked for and the lookup of 3 can still fail.
void PlaybackRoutes::makeCurrentWhenEmpty() {
    if (count() == 0) f_.clkAddPlaybackControl(ZLC1::currentPlayback, false, false, false);
}

// ---------------------------------------------------------------------------
// Transport and steps

void PlaybackRoutes::fadeFromCurrent(int playBackNumber, int& fadeTo) {
    if (frmPlayBackControl* p = first(playBackNumber)) p->fadeFromCurrent(fadeTo, true, 0);
}

namespace {

// Only a positive time switches the override on. Zero or less drops the flag but keeps the stored
// times: after 2.5 and then 0, both fields still hold 2.5 with the flag false.
void overrideTimes(frmPlayBackControl& p, float crossFadeTime) {
    if (crossFadeTime > 0) {
        p.fadeFromCurrentFadeDownTime = crossFadeTime;
        p.fadeFromCurrentFadeUpTime = crossFadeTime;
        p.overRideCrossFadeTimes = true;
    } else {
        p.overRideCrossFadeTimes = false;
    }
}

} // namespace

void PlaybackRoutes::fadeFromCurrentOverride(int playBackNumber, int& fadeTo, float crossFadeTime) {
    frmPlayBackControl* p = first(playBackNumber);
    if (!p) return;
    // The times and the flag are put in place before the fade is started, so the fade finds them
    // already set.
    overrideTimes(*p, crossFadeTime);
    opsOf(*p).fadeFromCurrentOveride(fadeTo);
}

void PlaybackRoutes::setCurrentCrossfadeTime(int playBackNumber, float crossFadeTime) {
    forEach(playBackNumber, [&](frmPlayBackControl& p) {
        overrideTimes(p, crossFadeTime);
        // Switching the override off must not start a fade, so only a positive time does. The
        // variable is declared afresh for each playback, so anything one call writes to it cannot
        // reach the next.
        if (crossFadeTime > 0) {
            int one = 1;
            p.fadeFromCurrent(one, true, 0);
        }
    });
}

// Creates the playback, hidden, when its number is not there yet, so a step command also works on
// a number that has no window. stepBackWards does the same.
void PlaybackRoutes::StepFoward(int playBackNumber) {
    if (frmPlayBackControl* p = firstOrMake(playBackNumber, true, false)) opsOf(*p).cmdFoward_Click();
}

void PlaybackRoutes::stepBackWards(int playBackNumber) {
    if (frmPlayBackControl* p = firstOrMake(playBackNumber, true, false)) opsOf(*p).cmdBack_Click();
}

void PlaybackRoutes::stopLoadedSequence(int playBackNumber) {
    const int c = count();
    // Walks the slots itself because the first window with the number may not qualify. If two
    // windows share the number with priorities 10 and 5, the first is passed over and the second
    // is cleared; only one window is cleared per call.
    for (int i = 1; i <= c; ++i) {
        frmPlayBackControl* p = at(i);
        if (p && p->myPlaybackNumber == playBackNumber && p->returnMyPlayBackPriority() < 10) {
            opsOf(*p).cmdClear_Click();
            return;
        }
    }
}

void PlaybackRoutes::fadeOutSequence(int playBackNumber) {
    if (frmPlayBackControl* p = first(playBackNumber)) {
        // The flag is true here, while clearAllLivePlaybacks and refreshAlteredPlayback pass false
        // to the same operation.
        bool real = true;
        opsOf(*p).fadeOutFromCurrent(real, 0);
    }
}

void PlaybackRoutes::stopFadeout(int playBackNumber) {
    if (frmPlayBackControl* p = first(playBackNumber)) opsOf(*p).stopFadeout();
}

void PlaybackRoutes::clearSequenceInChaser(int playBackNumber) {
    if (frmPlayBackControl* p = first(playBackNumber)) p->clearsequence();
    // The preset name is dropped even when no playback has this number.
    f_.currentPreset.clear();
}

void PlaybackRoutes::loadSequence(int playBackNumber) {
    if (frmPlayBackControl* p = first(playBackNumber)) opsOf(*p).loadSequence();
}

void PlaybackRoutes::setCurrentStep(int playBackNumber, int32_t theStep) {
    if (frmPlayBackControl* p = first(playBackNumber)) p->setCurrentStep(theStep);
}

void PlaybackRoutes::setWaitForGO(int playBackNumber, bool theValue) {
    if (frmPlayBackControl* p = first(playBackNumber)) p->setWaitForGO(theValue);
}

void PlaybackRoutes::setMaxStepsValue(int playBackNumber, int& maxStepNumber) {
    if (frmPlayBackControl* p = first(playBackNumber)) p->setMaxSequenceSteps(maxStepNumber);
}

void PlaybackRoutes::setChaseMode(int playBackNumber, long chaseMode, bool save) {
    if (frmPlayBackControl* p = first(playBackNumber)) opsOf(*p).setAutoTrigger(chaseMode, save);
}

void PlaybackRoutes::setPause(int theplayback, bool all) {
    // With all set, theplayback is ignored and hidden windows are included. No on or off value is
    // passed to setTimerStatus, so a caller that needs a given state has to read it with
    // getChaserFlag.
    if (all)
        broadcast([](frmPlayBackControl& p) { p.setTimerStatus(); });
    else if (frmPlayBackControl* p = first(theplayback))
        p->setTimerStatus();
}

void PlaybackRoutes::setTimerStatus(int theplayback, bool all) {
    setPause(theplayback, all);
}

void PlaybackRoutes::reverseChase(bool theValue) {
    // Has no number of its own, so it follows ZLC1::currentPlayback at the moment of the call.
    if (frmPlayBackControl* p = first(ZLC1::currentPlayback)) p->setReverseChase(theValue);
}

// ---------------------------------------------------------------------------
// Scenes and recording

void PlaybackRoutes::pressRecord(int playBackNumber, bool add) {
    // Callers hand currentPlayback itself, so when it moves from 0 to 1 the
    // number being recorded into moves with it.
    if (ZLC1::currentPlayback == 0) {
        ZLC1::currentPlayback = 1;
        // Only a 0 moves along. A call for playback 4 while currentPlayback is 0 still records
        // into 4, though currentPlayback becomes 1.
        if (playBackNumber == 0) playBackNumber = 1;
    }
    // A missing playback is created visible here, unlike the stepping routes, which create it
    // hidden. The undo entry is added after the scene has been recorded.
    if (frmPlayBackControl* p = firstOrMake(playBackNumber, true, true)) {
        opsOf(*p).recordScene(add);
        opsOf(*p).addUndo();
    }
}

void PlaybackRoutes::sendEventToPlayback(int theChaser, const playback::clsEvent& theEvent) {
    if (frmPlayBackControl* p = first(theChaser)) opsOf(*p).recieveEvent(theEvent);
}

std::shared_ptr<playback::EventStore> PlaybackRoutes::getMyEventCollection(int theChaser) {
    frmPlayBackControl* p = first(theChaser);
    // A missing playback gives a null pointer, not an empty store, so callers must test it before
    // use.
    return p ? opsOf(*p).returnCollection() : nullptr;
}

void PlaybackRoutes::startAudioMatrix(const QString& matrixName, int frontColor, int backColor, int eqType,
                                      int theplayback) {
    forEach(theplayback, [&](frmPlayBackControl& p) {
        opsOf(p).startAudioMatrix(matrixName, frontColor, backColor, eqType);
    });
}

void PlaybackRoutes::stopAudioMatrix(int theplayback) {
    forEach(theplayback, [](frmPlayBackControl& p) { opsOf(p).stopActiveSoundToMatrix(); });
}

void PlaybackRoutes::movePanAndTilt(int increment, long channel) {
    // The channel is checked before it is used as an index into channelOwner; one outside the
    // range is ignored.
    if (!ZLC1::channelOwner.inRange(channel)) return;
    const int owner = ZLC1::channelOwner(channel);
    // The owner is a playback number, so the move goes to every window that carries it.
    forEach(owner, [&](frmPlayBackControl& p) { opsOf(p).movementMoveChannel(channel, increment); });
}

void PlaybackRoutes::returnCenter(int theplayback, long fixture, int32_t& x, int32_t& y) {
    // With no such playback, x and y keep whatever the caller put in them, so they should be set
    // beforehand.
    if (frmPlayBackControl* p = first(theplayback)) opsOf(*p).returnCenter(fixture, x, y);
}

int32_t PlaybackRoutes::undo(int theplayback) {
    frmPlayBackControl* p = first(theplayback);
    return p ? opsOf(*p).undo() : 0;
}

int32_t PlaybackRoutes::addUndo(int theplayback) {
    frmPlayBackControl* p = first(theplayback);
    return p ? opsOf(*p).addUndo() : 0;
}

void PlaybackRoutes::clearUndo(int theplayback) {
    if (frmPlayBackControl* p = first(theplayback)) opsOf(*p).clearUndo();
}

void PlaybackRoutes::updateSceneValues(int theChaser) {
    if (frmPlayBackControl* p = first(theChaser)) opsOf(*p).updateCurrentSceneValues();
}

void PlaybackRoutes::deleteScene(int thePlaybackNumber) {
    if (frmPlayBackControl* p = first(thePlaybackNumber)) opsOf(*p).clkDeleteScene_Click();
}

void PlaybackRoutes::insertscene(int thePlaybackNumber, bool blackOut) {
    if (frmPlayBackControl* p = first(thePlaybackNumber)) opsOf(*p).insertscene(false, blackOut);
}

void PlaybackRoutes::insertSceneAfter(int thePlaybackNumber, bool blackOut) {
    if (frmPlayBackControl* p = first(thePlaybackNumber)) opsOf(*p).insertscene(true, blackOut);
}

void PlaybackRoutes::copyscene(int thePlaybackNumber) {
    if (frmPlayBackControl* p = first(thePlaybackNumber)) opsOf(*p).clkCopyScene_Click();
}

void PlaybackRoutes::pastescene(int thePlaybackNumber) {
    if (frmPlayBackControl* p = first(thePlaybackNumber)) opsOf(*p).clkPasteScene_Click();
}

void PlaybackRoutes::returnFadeTimes(int playBackNumberToCopyFrom, long step, int playBackToPasteTo) {
    try {
        // The values start at 0, so if the source playback does not exist the target is given five
        // zeros.
        float up = 0, down = 0, delayDown = 0, delayUp = 0, follow = 0;
        if (frmPlayBackControl* from = first(playBackNumberToCopyFrom))
            from->giveMeFadeTimes(step, up, down, delayDown, delayUp, follow);
        if (frmPlayBackControl* to = first(playBackToPasteTo)) {
            // The target is addressed with step 0, not with the source's step number, and through
            // a local variable, so the caller's step is unaffected.
            long current = 0;
            to->setMyFadeTimes(current, up, down, delayDown, delayUp, follow);
        }
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error in returnFades: ") + QString::fromUtf8(e.what()));
    }
}

void PlaybackRoutes::setSceneName(int playBackNumber, long& stepNumber, const QString& scenename) {
    if (frmPlayBackControl* p = first(playBackNumber)) p->setSceneNameForPlayback(stepNumber, scenename);
}

QString PlaybackRoutes::getSceneName(int playBackNumber, long stepNumber) {
    frmPlayBackControl* p = first(playBackNumber);
    return p ? p->getSceneNameForPlayback(stepNumber) : QString();
}

void PlaybackRoutes::setSceneStringLong(int theplayback, const QString& theString, long stepNumber) {
    if (frmPlayBackControl* p = first(theplayback)) opsOf(*p).setSceneStringLong(theString, stepNumber);
}

QString PlaybackRoutes::getSceneStringLong(int theplayback, long stepNumber) {
    frmPlayBackControl* p = first(theplayback);
    return p ? opsOf(*p).getSceneStringLong(stepNumber) : QString();
}

// The route finds the playback and passes the 16-bit arguments; the
// playback's own step-value operations do the rest.
int PlaybackRoutes::recieveChaserValueData(long channel, long stepNumber, int32_t theValue, long chasernumber,
                                           bool fromPreset) {
    // Runs before the channel is tested, so even a call with channel 0 creates the current
    // playback when there are no slots. The return value is 0 on every path and tells the caller
    // nothing.
    makeCurrentWhenEmpty();
    if (channel <= 0) return 0;
    frmPlayBackControl* p = first(int(chasernumber));
    if (!p) return 0;
    // The results are dropped: the calls are made for their check alone, and the values are passed
    // on unchanged. They come after the lookup, so a missing playback returns 0 without them.
    platform::checkedInt16(channel);
    platform::checkedInt16(stepNumber);
    opsOf(*p).updateChaserValue(channel, stepNumber, theValue, p->myPlaybackNumber, fromPreset);
    return 0;
}

int32_t PlaybackRoutes::sendChaserValueFromPlayback(long channel, long stepNumber, long chasernumber) {
    makeCurrentWhenEmpty();
    frmPlayBackControl* p = first(int(chasernumber));
    if (!p) return 0;
    platform::checkedInt16(channel);
    platform::checkedInt16(stepNumber);
    return opsOf(*p).sendChaserValue(channel, stepNumber, p->myPlaybackNumber);
}

long PlaybackRoutes::getChaserValueTotal(long channel, long chasernumber, long startStep) {
    makeCurrentWhenEmpty();
    frmPlayBackControl* p = first(int(chasernumber));
    if (!p) return 0;
    platform::checkedInt16(channel);
    return opsOf(*p).getChaserValueTotal(channel, p->myPlaybackNumber, startStep);
}

void PlaybackRoutes::SendMefadeTimeFromMain(int theplayback, bool all) {
    if (frmPlayBackControl* p = first(theplayback)) opsOf(*p).setFadeTimesFromMainDesk(all);
}

void PlaybackRoutes::setAllStepsFadeTime(int theplayback, int theTextIndex) {
    if (frmPlayBackControl* p = first(theplayback)) opsOf(*p).setAllFadeValues(theTextIndex);
}

// ---------------------------------------------------------------------------
// Fades, times and levels

void PlaybackRoutes::setoverRideCrossFadeTimes(int playBackNumber, bool theState) {
    // Changes only the flag, on every window with the number. The stored times remain and count
    // again once the flag is set.
    forEach(playBackNumber, [&](frmPlayBackControl& p) { p.overRideCrossFadeTimes = theState; });
}

void PlaybackRoutes::setfadeInStatusfadeTimes(float UpTime, float downtime, int theplayback) {
    frmPlayBackControl* p = first(theplayback);
    if (!p) return;
    // One time may be 0 as long as the other is not: 0 up and 3 down switches the override on with
    // exactly those times. With both at 0 the flag goes off and the earlier times stay stored.
    if (UpTime + downtime != 0.0f) {
        p->fadeFromCurrentFadeDownTime = downtime;
        p->fadeFromCurrentFadeUpTime = UpTime;
        p->overRideCrossFadeTimes = true;
    } else {
        p->overRideCrossFadeTimes = false;
    }
}

void PlaybackRoutes::getfadeInStatusfadeTimes(float& UpTime, float& downtime, int theplayback) {
    // Reads the stored times whether or not the override flag is on, and leaves both arguments
    // untouched when the playback is missing.
    if (frmPlayBackControl* p = first(theplayback)) {
        downtime = p->fadeFromCurrentFadeDownTime;
        UpTime = p->fadeFromCurrentFadeUpTime;
    }
}

void PlaybackRoutes::setFadeInStatus(int theplayback, bool theStatus) {
    if (frmPlayBackControl* p = first(theplayback)) p->setFadeStatus(theStatus);
}

bool PlaybackRoutes::getFadeInStatus(int theplayback) {
    frmPlayBackControl* p = first(theplayback);
    return p && opsOf(*p).getFadeStatus(false);
}

void PlaybackRoutes::setUseSequenceFadetime(int playBackNumber, bool valueBool) {
    if (frmPlayBackControl* p = first(playBackNumber)) opsOf(*p).setUseSequenceFadetime(valueBool);
}

bool PlaybackRoutes::getSequencefadetimeStatus(int playBackNumber) {
    bool answer = false;
    // Each match overwrites the answer, so with duplicate numbers the highest slot decides; with
    // no match the answer is false.
    forEach(playBackNumber, [&](frmPlayBackControl& p) { answer = p.getUseSequenceFadetime(); });
    return answer;
}

void PlaybackRoutes::setUseMotionfade(int playBackNumber, bool theBool) {
    frmPlayBackControl* p = first(playBackNumber);
    if (!p) return;
    // Stored before the boxes are touched: setChecked emits toggled when the state changes, and a
    // slot connected to it then already reads the new value.
    p->useMotionfade = theBool;
    // Both boxes show it, whichever playback the console shows.
    p->chkUseMotionfade->setChecked(theBool);
    // The console's box is reached only when Main exists, and its pointer is tested too, so the
    // route also works without the console window.
    if (Main::exists())
        if (QCheckBox* fade = Main::instance().chkFade) fade->setChecked(theBool);
}

bool PlaybackRoutes::getUseMotionfade(int theplayback) {
    frmPlayBackControl* p = first(theplayback);
    return p && p->useMotionfade;
}

void PlaybackRoutes::setFadeTimeSliderValue(int theplayback, int theValue) {
    const int c = count();
    for (int i = 1; i <= c; ++i) {
        frmPlayBackControl* p = at(i);
        // Number 0 stands for all playbacks, hidden ones included.
        if (!p || (theplayback != 0 && p->myPlaybackNumber != theplayback)) continue;
        p->setFadeTimeSliderValue(theValue);
        // A single playback gets only the slider value and the search ends at the first match. The
        // switch away from sequence fade times below is made only in the call for all.
        if (theplayback != 0) return;
        // The playback itself, not the first with its number: a duplicate
        // number must time from the slider too.
        opsOf(*p).setUseSequenceFadetime(false);
    }
}

void PlaybackRoutes::setCrossFade(float position, const QString& thePlaybackName) {
    forEachByName(thePlaybackName, [&](frmPlayBackControl& p) {
        playback::PlaybackOps& ops = opsOf(p);
        // The position is set before manual crossfade is switched on, so manual mode starts from
        // the given position.
        ops.setCrossFadeStatus(position);
        ops.setManualCrossfade(true);
    });
}

void PlaybackRoutes::setLiveCrossFadeFlag(bool status, const QString& thePlaybackName,
                                          float fadeOverRideTime) {
    forEachByName(thePlaybackName, [&](frmPlayBackControl& p) {
        opsOf(p).setManualCrossfade(status);
        // A time of 0 or less leaves the stored times alone. Unlike overrideTimes, this does not
        // touch overRideCrossFadeTimes.
        if (fadeOverRideTime > 0) {
            p.fadeFromCurrentFadeDownTime = fadeOverRideTime;
            p.fadeFromCurrentFadeUpTime = fadeOverRideTime;
        }
    });
}

int PlaybackRoutes::getDimmerValue(int theplayback) {
    frmPlayBackControl* p = first(theplayback);
    return p ? p->getDimmerValue() : 0;
}

float PlaybackRoutes::getSliderValue(int theplayback) {
    frmPlayBackControl* p = first(theplayback);
    return p ? opsOf(*p).getSliderValue() : 0.0f;
}

void PlaybackRoutes::adjustGranmaster() {
    broadcast([](frmPlayBackControl& p) { opsOf(p).changeGrandMaster(); });
}

void PlaybackRoutes::blackOutPlaybacks(int thePlaybackNumber, bool theState, bool allPlaybacks,
                                       bool byPassValues, bool bypassSwitch) {
    const int count = f_.DocumentCount;
    for (int i = 1; i <= count; ++i) {
        frmPlayBackControl* p = f_.slot(i);
        if (!p) continue;
        // The named playback is taken even when hidden; the others only if allPlaybacks is set and
        // they are visible. For number 3 with allPlaybacks, a hidden 3 and a visible 1 are
        // switched and a hidden 4 is not.
        const bool takes = p->myPlaybackNumber == thePlaybackNumber || (allPlaybacks && p->Visible());
        if (!takes) continue;
        opsOf(*p).blackOutMyControlledShutters(true, theState, byPassValues, bypassSwitch);
        // Without allPlaybacks one window is enough, so a duplicate in a later slot keeps its
        // state.
        if (!allPlaybacks) return;
    }
}

bool PlaybackRoutes::reportBlackoutStatus(int theplayback) {
    frmPlayBackControl* p = first(theplayback);
    return p && p->returnMyBlackOutStatus();
}

// ---------------------------------------------------------------------------
// Queries

int32_t PlaybackRoutes::returnCurrentStep(int playBackNumber) {
    frmPlayBackControl* p = first(playBackNumber);
    return p ? p->returnMyCurrentStep() : 0;
}

int32_t PlaybackRoutes::thecurrentStep(int theplayback) {
    int32_t answer = 0;
    // The last match wins here, while returnCurrentStep asks only the window that first finds. If
    // number 4 sits in slots 2 and 5, this reports the step of slot 5.
    forEach(theplayback, [&](frmPlayBackControl& p) { answer = p.returnMyCurrentStep(); });
    return answer;
}

int32_t PlaybackRoutes::theNextStep(int theplayback) {
    int32_t answer = 0;
    forEach(theplayback, [&](frmPlayBackControl& p) { answer = p.returnMyNextStep(); });
    return answer;
}

bool PlaybackRoutes::getChaserFlag(int theplayback) {
    frmPlayBackControl* p = first(theplayback);
    return p && p->getTimerStatus();
}

bool PlaybackRoutes::getCurrentAutoGo(int theplayback) {
    frmPlayBackControl* p = first(theplayback);
    return p && p->returnCurrentAutoGO();
}

long PlaybackRoutes::returnChaseType(int thePlaybackNumber) {
    long answer = 0;
    forEach(thePlaybackNumber, [&](frmPlayBackControl& p) { answer = opsOf(p).getTriggerType(); });
    return answer;
}

bool PlaybackRoutes::returnGoMode(int theplayback) {
    frmPlayBackControl* p = first(theplayback);
    return p && opsOf(*p).getTriggerType() == 3;
}

bool PlaybackRoutes::getRecordPlusLast(int theplayback) {
    frmPlayBackControl* p = first(theplayback);
    return p && p->getRecordPlusLast();
}

bool PlaybackRoutes::returnFadeOutStatus(int thePlaybackNumber) {
    bool answer = false;
    forEach(thePlaybackNumber, [&](frmPlayBackControl& p) { answer = p.stopAndClearAfterFadeOut; });
    return answer;
}

QString PlaybackRoutes::getCurrentSequence(int theplayback, int& playBackNumber) {
    frmPlayBackControl* p = first(theplayback);
    if (!p) return QString();
    // Written only when the playback exists; otherwise the caller's number stays as it was and the
    // returned name is empty.
    playBackNumber = p->myPlaybackNumber;
    return p->returnCurrentSequence(false);
}

QString PlaybackRoutes::getPlaybackAlias(int theplayback) {
    frmPlayBackControl* p = first(theplayback);
    if (!p) return QString();
    // An ordinary playback answers the literal "No", which callers must not take for a name. An
    // empty string means the playback is missing or its live name is empty.
    if (!p->iAmLivePlayback && !p->alteredPlayback) return QStringLiteral("No");
    return p->livePlaybackName;
}

bool PlaybackRoutes::isAlteredPlayback() {
    bool any = false;
    broadcast([&](frmPlayBackControl& p) { any = any || p.alteredPlayback; });
    return any;
}

namespace {

// A name relative to the "Sequences" folder, its separators either way round.
QString sequencesPath(const QString& relative) {
    // Both kinds of separator end up as a forward slash, so "a\b" and "a/b" give the same path.
    // The callers compare that path exactly, case included, with theSequenceFilename.
    QString r = relative;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return platform::inProgramFolder(QStringLiteral("Sequences")) + QLatin1Char('/') + r;
}

} // namespace

bool PlaybackRoutes::returnIfFilenameIsLoaded(const QString& theFilename, int& theChaser) {
    const QString full = sequencesPath(theFilename);
    const int c = count();
    for (int i = 1; i <= c; ++i)
        if (frmPlayBackControl* p = at(i); p && p->theSequenceFilename == full) {
            theChaser = p->myPlaybackNumber;
            return true;
        }
    return false;
}

bool PlaybackRoutes::returnIfFilenameIsRunning(const QString& theFilename, int& theChaser) {
    const QString full = sequencesPath(theFilename);
    const int c = count();
    for (int i = 1; i <= c; ++i)
        if (frmPlayBackControl* p = at(i); p && p->theSequenceFilename == full && p->getTimerStatus()) {
            theChaser = p->myPlaybackNumber;
            return true;
        }
    return false;
}

bool PlaybackRoutes::stopFadeOutStatusByName(const QString& theSequence) {
    bool answer = false;
    broadcast([&](frmPlayBackControl& p) {
        // Compared with the stored filename as it stands: no folder is added and no separators are
        // changed, unlike in returnIfFilenameIsLoaded.
        if (p.theSequenceFilename != theSequence) return;
        // Read before stopFadeout, so the answer is the state from before the stop. All matches
        // are stopped, and the last one gives the answer.
        answer = p.stopAndClearAfterFadeOut;
        opsOf(p).stopFadeout();
    });
    return answer;
}

int PlaybackRoutes::getPlayBackWithName(const QString& theName) {
    const int c = count();
    for (int i = 1; i <= c; ++i)
        if (frmPlayBackControl* p = at(i); p && p->Visible() && p->originalHeading == theName)
            return p->myPlaybackNumber;
    return 0;
}

// ---------------------------------------------------------------------------
// Priority and channels

void PlaybackRoutes::setPlaybackPriority(int theplayback, int32_t priority, bool Refresh) {
    frmPlayBackControl* p = first(theplayback);
    if (!p) return;
    playback::PlaybackOps& ops = opsOf(*p);
    // A refresh is done while the old priority still holds; the takeover comes last so that it
    // works with the new one. Swapping setPriority and the takeover would share out the channels
    // by the old priority.
    if (Refresh) ops.refreshPlaybackChannels();
    p->setPriority(priority);
    ops.takeOverHighPriorityChannels();
}

void PlaybackRoutes::refreshPlaybackChannels(int thePlaybackNumber) {
    forEach(thePlaybackNumber, [](frmPlayBackControl& p) {
        opsOf(p).refreshPlaybackChannels();
        opsOf(p).takeOverHighPriorityChannels();
    });
}

void PlaybackRoutes::refreshVisiblePlaybacks() {
    // Visible windows only, and with no takeover of high-priority channels afterwards, unlike
    // refreshPlaybackChannels.
    broadcast([](frmPlayBackControl& p) { opsOf(p).refreshPlaybackChannels(); }, true);
}

void PlaybackRoutes::refreshPlaybackUsingSequence(const QString& sequenceName) {
    const int c = count();
    for (int i = 1; i <= c; ++i)
        if (frmPlayBackControl* p = at(i);
            p && libParsePath::parsePath(p->theSequenceFilename, 4).trimmed() == sequenceName) {
            opsOf(*p).refreshPlaybackChannels();
            return;
        }
}

// ---------------------------------------------------------------------------
// Live playbacks and headings

void PlaybackRoutes::setPlaybackAlias(const QString& theString, int& theplayback, const QString& fromPreset) {
    if (!services::paletteWindow().palettesLiveMode()) return;
    bool anySteps = false;
    const int c = count();
    // One playback with steps settles the question, so the walk stops there. While all are empty
    // no live window is made and only the preset is remembered.
    for (int i = 1; i <= c && !anySteps; ++i)
        if (frmPlayBackControl* p = at(i); p && p->giveMeMaxStep() > 0) anySteps = true;
    if (anySteps) {
        f_.clkAddPlaybackControl(0, false, true, true);
        // Read back straight after the add: the caller's theplayback is changed to the current
        // number, and the search below relies on it.
        theplayback = ZLC1::currentPlayback;
        const int c2 = count();
        for (int i = 1; i <= c2; ++i) {
            frmPlayBackControl* p = at(i);
            // The number alone is not enough, since an ordinary playback can share it; the live
            // flag picks the right window.
            if (!p || p->myPlaybackNumber != theplayback || !p->iAmLivePlayback) continue;
            p->livePlaybackName = theString;
            const bool effectKind = fromPreset == QLatin1String("shape") ||
                                    fromPreset == QLatin1String("rgb-fx") ||
                                    fromPreset == QLatin1String("Joystick Shape");
            // The three effect kinds are not recorded as a scene, and neither is a window that
            // already has steps, so an existing step is not added to.
            if (!effectKind && p->giveMeMaxStep() == 0) {
                opsOf(*p).recordScene(true);
                p->setRecordPlusLast(false);
            }
            p->setCaption(QStringLiteral("Live:") + theString);
            return;
        }
    }
    // Reached when no playback had steps, or when no live window with the new number turned up.
    // The path that names a live window returns before this.
    f_.currentPreset = fromPreset;
}

void PlaybackRoutes::pressRecordInLiveMode(int theplayback) {
    if (!services::paletteWindow().palettesLiveMode()) return;
    const int c = count();
    for (int i = 1; i <= c; ++i)
        if (frmPlayBackControl* p = at(i); p && p->myPlaybackNumber == theplayback && p->iAmLivePlayback) {
            opsOf(*p).recordScene(false);
            return;
        }
}

void PlaybackRoutes::clearAllLivePlaybacks() {
    broadcast([](frmPlayBackControl& p) {
        // Altered playbacks are faded out along with the live ones, hidden or not. The preset is
        // cleared afterwards even if none qualified.
        if (!p.iAmLivePlayback && !p.alteredPlayback) return;
        bool real = false;
        opsOf(p).fadeOutFromCurrent(real, 0);
    });
    f_.currentPreset.clear();
}

bool PlaybackRoutes::refreshAlteredPlayback(const QString& theplayback, bool allPlaybacks) {
    bool reloaded = false;
    // Fixed before the loop, so windows that the reloads add beyond it are not visited in the same
    // pass.
    const int c = count();
    for (int i = 1; i <= c; ++i) {
        frmPlayBackControl* p = at(i);
        if (!p || !p->alteredPlayback) continue;
        const QString file = p->theSequenceFilename;
        if (!allPlaybacks && libParsePath::parsePath(file, 4) != theplayback) continue;
        int doc = 0;
        // The file is loaded again before the altered playback is faded out. currentPlayback
        // follows each load, so after several reloads it holds the number from the last one.
        ZLC1::currentPlayback = static_cast<qint16>(f_.loadSequenceInDoc(doc, file, false, false, 100, 0));
        bool real = false;
        opsOf(*p).fadeOutFromCurrent(real, 0);
        // Cleared so that the next call does not load the same file again for this playback.
        p->alteredPlayback = false;
        reloaded = true;
    }
    return reloaded;
}

void PlaybackRoutes::dedicatePlayback(const QString& theType, int stepsProposed) {
    // A visible playback that already has the heading is simply made current; nothing is added or
    // renamed.
    if (const int n = getPlayBackWithName(theType)) {
        ZLC1::currentPlayback = static_cast<qint16>(n);
        return;
    }
    const int steps = f_.getMaxSteps(ZLC1::currentPlayback);
    // The current playback is reused when it has at most one step or exactly the proposed count.
    // With 4 proposed, 0, 1 or 4 steps keep it and 6 steps add a new one. currentPlayback is then
    // read again for the heading.
    if (steps != stepsProposed && steps > 1) f_.clkAddPlaybackControl(0, false, true, false);
    setOriginalHeading(ZLC1::currentPlayback, theType);
}

void PlaybackRoutes::setOriginalHeading(int theplayback, const QString& theString) {
    if (frmPlayBackControl* p = first(theplayback)) p->originalHeading = theString;
}

void PlaybackRoutes::setAlteredPlayback(int theplayback, bool theBool) {
    if (frmPlayBackControl* p = first(theplayback)) p->alteredPlayback = theBool;
}

std::vector<clsLivePlayback> PlaybackRoutes::returnLivePlaybacks() {
    std::vector<clsLivePlayback> list;
    broadcast(
        [&](frmPlayBackControl& p) {
            if (!p.iAmLivePlayback && !p.alteredPlayback) return;
            // The alias is looked up by number, not taken from p, so with duplicate numbers it
            // comes from the window that first finds.
            list.push_back({p.myPlaybackNumber, getPlaybackAlias(p.myPlaybackNumber)});
        },
        true);
    return list;
}

// ---------------------------------------------------------------------------
// Saving

bool PlaybackRoutes::saveSequence(int playBackNumber, long theplayback, const QString& autoPlay,
                                  long saveMode, const QString& theString) {
    // The first flag is on only when theString has text. A missing playback gives false.
    if (frmPlayBackControl* p = first(playBackNumber))
        return opsOf(*p).saveSequence(!theString.isEmpty(), theplayback, autoPlay, saveMode, theString,
                                      false);
    return false;
}

void PlaybackRoutes::updateSequence(int playBackNumber) {
    if (frmPlayBackControl* p = first(playBackNumber)) opsOf(*p).updateSave();
}

void PlaybackRoutes::saveTheSequence(int playBackNumber, bool DoNotAskMe) {
    frmPlayBackControl* p = first(playBackNumber);
    if (!p) return;
    // The flag reads the other way round from its name: true asks.
    if (DoNotAskMe)
        opsOf(*p).saveSequence(false, 0, QString(), 0, QString(), false);
    else
        opsOf(*p).saveSequence(true, playBackNumber, QString(), 0, QString(), false);
}

QStringList PlaybackRoutes::saveMultiSequences(const QString& autoPlay, const QString& theString) {
    QStringList saved;
    const int c = count();
    for (int i = 1; i <= c; ++i) {
        frmPlayBackControl* p = at(i);
        if (!p || !p->Visible()) continue;
        const int n = p->myPlaybackNumber;
        // The number keeps the names of differently numbered playbacks apart: "Show" gives "Show
        // 1" and "Show 3" for playbacks 1 and 3.
        const QString name = theString + QLatin1Char(' ') + QString::number(n);
        // Moved before recording and saving, and not put back: after the loop it holds the number
        // of the last visible playback.
        ZLC1::currentPlayback = static_cast<qint16>(n);
        opsOf(*p).setUseSequenceFadetime(true);
        // An empty playback is saved as the look on stage.
        if (f_.getMaxSteps(n) == 0) {
            opsOf(*p).recordScene(true);
            opsOf(*p).addUndo();
        }
        // Only names whose save reported success are returned, so the list can be shorter than the
        // number of visible playbacks.
        if (opsOf(*p).saveSequence(true, 0, autoPlay, -1, name, false)) saved << name;
    }
    return saved;
}

// ---------------------------------------------------------------------------
// Fall-back levels

int32_t PlaybackRoutes::returnValueforStep1(long theChannel, int callingPlayback, bool& stacked,
                                            int& theRemotePlayback) {
    // Goes from the highest slot down, so among several playbacks with a value the one in the
    // highest slot wins.
    for (int i = count(); i >= 1; --i) {
        frmPlayBackControl* p = at(i);
        if (!p || p->myPlaybackNumber == callingPlayback || !p->Visible()) continue;
        const int32_t v = p->returnValueOfStep1(theChannel);
        // -1 clears stacked and the search goes on; other negative values are passed over without
        // touching it. If slots 3, 2 and 1 give -1, -2 and 120, stacked goes false, stays false,
        // then turns true and 120 is returned.
        if (v == -1) {
            stacked = false;
            continue;
        }
        // 0 counts as a value and ends the search. If none is found the result is -1, and
        // theRemotePlayback keeps what the caller had in it.
        if (v >= 0) {
            stacked = true;
            theRemotePlayback = p->myPlaybackNumber;
            return v;
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Windows

void PlaybackRoutes::updateDisplayData(int playBackNumber) {
    frmPlayBackControl* p = first(playBackNumber);
    // A hidden window is left alone, so its display may be behind until it is next updated.
    if (!p || !p->Visible()) return;
    playback::opsOf(*p).window->displaySequenceData();
}

void PlaybackRoutes::showPlayback(int thePlaybackNumber) {
    if (frmPlayBackControl* p = first(thePlaybackNumber)) {
        // Shown first, because a widget can hold the keyboard focus only while it is visible.
        p->setVisible(true);
        p->setFocus();
    }
}

void PlaybackRoutes::showPlaybackMenu(int thePlaybackNumber) {
    forEach(thePlaybackNumber, [](frmPlayBackControl& p) {
        p.showPlaybackWindow();
        p.showMenu();
    });
}

void PlaybackRoutes::hidePlayback(int thePlaybackNumber) {
    if (frmPlayBackControl* p = first(thePlaybackNumber)) p->setVisible(false);
}

void PlaybackRoutes::resetBackColor() {
    broadcast([](frmPlayBackControl& p) {
        platform::setPaletteColorIfChanged(&p, QPalette::Window, QColor(64, 64, 64));
        // Qt does not paint a child widget's Window colour by itself unless this is on, so the
        // palette change alone might not show.
        p.setAutoFillBackground(true);
    });
}

void PlaybackRoutes::resizeMyArrays() {
    // Never below the steps a playback holds: it must not lose its later
    // steps.
    broadcast([](frmPlayBackControl& p) {
        // The floor is 20: a playback with 7 steps gets 20, one with 35 keeps 35.
        int steps = std::max(20, int(p.giveMeMaxStep()));
        p.reDimForStepCount(steps);
    });
}

// Returns a slot number, not a playback number. With no match it falls back to 1, so a result of 1
// does not prove that slot 1 has the caption.
int PlaybackRoutes::returnDocNumberWithCaption(const QString& caption) {
    const int c = count();
    for (int i = 1; i <= c; ++i)
        if (frmPlayBackControl* p = at(i); p && p->Caption() == caption) return i;
    return 1;
}

} // namespace frame
