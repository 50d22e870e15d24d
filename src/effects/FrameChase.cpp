/*
 * Forwards the generators' calls to the playback frame, the playback engine, the stage plot and
 * the fixture list, and holds no state of its own. FrameChase works on the current playback, while
 * FrameMacroPlayback takes the playback number from its caller, so a movement macro can run on a
 * playback that is not the current one.
 */
#include "effects/FrameChase.h"

#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/StagePlot.h"
#include "patch/fixtureList.h"
#include "platform/Numeric.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QListWidget>
#include <algorithm>

namespace effects {

namespace {
// Read afresh at each call, so a change of currentPlayback between two calls sends the second one
// to the new playback.
int current() {
    return ZLC1::currentPlayback;
}
} // namespace

int FrameChase::maxSteps() {
    return frmPlayBackManager::instance().getMaxSteps(current());
}

void FrameChase::setMaxSteps(int steps) {
    frame::routes().setMaxStepsValue(current(), steps);
}

bool FrameChase::chasing() {
    return frame::routes().getChaserFlag(current());
}

int FrameChase::value(long channel, long step) {
    return frame::routes().sendChaserValueFromPlayback(channel, step, current());
}

void FrameChase::write(long channel, long step, int value) {
    frame::routes().recieveChaserValueData(channel, step, value, current(), false);
}

long FrameChase::total(long channel, long fromStep) {
    return frame::routes().getChaserValueTotal(channel, current(), fromStep);
}

bool FrameChase::mayWrite(long channel) {
    return services::playbackEngine().checkPriorities(channel, false);
}

bool FrameChase::stageSelected(int fixture) {
    return services::stagePlot().isSelected(fixture);
}

// Rows count from 0 and fixtures from 1, so fixture 5 is row 4. No window, no list or no such row
// all count as not selected.
bool FrameChase::listSelected(int fixture) {
    if (!fixtureList::exists()) return false;
    QListWidget* list = fixtureList::instance().List1;
    QListWidgetItem* row = list ? list->item(fixture - 1) : nullptr;
    return row && row->isSelected();
}

void FrameChase::fillInOthers(int fixture) {
    miscGlobalFunctions::fillInOtherActiveFixturesOnCurrentPlayback(fixture);
}

void FrameChase::centreOf(int fixture, int& pan, int& tilt) {
    returnXYCenter(current(), fixture, pan, tilt);
}

void FrameChase::dedicate(const QString& type, int steps) {
    frame::routes().dedicatePlayback(type, steps);
}

int FrameChase::addUndo() {
    return frame::routes().addUndo(current());
}

void FrameChase::takeMainFadeTimes() {
    frame::routes().SendMefadeTimeFromMain(current(), true);
}

void FrameChase::setAltered(bool altered) {
    frame::routes().setAlteredPlayback(current(), altered);
}

void FrameChase::go() {
    frmPlayBackManager::instance().playLoadedSequence(current(), true, true, false);
}

// x and y go in as well as out: the frame works on 32-bit copies that start with the caller's
// values and are copied back afterwards.
void returnXYCenter(int playback, int fixture, int& x, int& y) {
    int32_t cx = x, cy = y;
    frame::routes().returnCenter(playback, fixture, cx, cy);
    x = cx;
    y = cy;
}

// clsMovementMacro::stopShape asks this and leaves the macro running when the answer is 10.
int FrameMacroPlayback::priority(int playback) {
    return frmPlayBackManager::instance().reportPlayBackPriority(playback);
}

int FrameMacroPlayback::currentStep(int playback) {
    return frame::routes().returnCurrentStep(playback);
}

long FrameMacroPlayback::chaseType(int playback) {
    return frame::routes().returnChaseType(playback);
}

int FrameMacroPlayback::value(long channel, long step, int playback) {
    return frame::routes().sendChaserValueFromPlayback(channel, step, playback);
}

void FrameMacroPlayback::write(long channel, long step, int value, int playback) {
    frame::routes().recieveChaserValueData(channel, step, value, playback, false);
}

void FrameMacroPlayback::sendEvent(int playback, const playback::clsEvent& event) {
    frame::routes().sendEventToPlayback(playback, event);
}

// The frame timer's interval; clsMovementMacro turns it into ticks per second, so 25 ms gives 40,
// and 0 or less gives 0.
int FrameMacroPlayback::tickIntervalMs() {
    return frmPlayBackManager::instance().HiResTimer1.interval();
}

} // namespace effects
