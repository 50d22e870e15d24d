/*
 * Routes each playback-frame call either to a function the test has assigned or to a base service.
 * A FrameCalls object carries the assignable functions itself, and its inner Fake looks there
 * afresh on every call, so a test can assign, swap or drop one halfway through. An assigned
 * function replaces the base call and does not add to it. The two free functions supply ready-made
 * bases: one that is wholly absent, and one that lets the window's own calls through. FrameCalls
 * has to stay alive as long as the code under test may call the service.
 */
#pragma once
// Fakes, for one test, of the services the frame, the masters and the
// playback engine call, and of the frame's own service.
//
// FrameCalls stands for the frame's service: a call the test has not set
// goes where it went before the fake came (the frame's own service when the
// test put it in place, else the default of an absent frame); the fake
// passed as base decides that. PanelCalls (support/PlaybackCalls.h) stands
// for what the frame and the engine call of the windows above them. The
// services that were there come back at the end of the scope.
#include "core/services/PlaybackFrame.h"
#include "playback/engine/StepEvents.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/PlaybackCalls.h"
#include "support/ScopedService.h"

#include <functional>
#include <optional>

namespace testsupport {

// The frame without its window: every call does what an absent frame does.
inline services::PlaybackFrame& absentFrame() {
    // Built on the first call and kept until the program ends, so the reference can serve as a
    // base for an object of any scope. Since the function is inline, every test source that
    // includes this header shares the one object.
    static services::AbsentPlaybackFrame frame;
    return frame;
}

// The frame window's own calls (its registry, tick, caption and playback
// creation) as the frame answers them, without the masters and the step
// tables: the frame a test gets that creates the frame window without
// starting through installAllSeams().
inline services::PlaybackFrame& frameWindowOnly() {
    // Calls not forwarded here keep the absent frame's answer: grandMaster(), thecurrentStep() and
    // saveTheSequence(), for example, never reach the window. A call that a test expects the real
    // window to answer needs its own forwarding line.
    struct Window : services::AbsentPlaybackFrame {
        // Bound when the static object below is constructed, which is on the first call of
        // frameWindowOnly(). A test that never asks for this base therefore does not touch the
        // frame's service through it, and later calls reuse the same reference without asking
        // service() again.
        services::PlaybackFrame& f = frmPlayBackManager::service();
        void reDimAllPlaybackControls() override { f.reDimAllPlaybackControls(); }
        int documentCount() override { return f.documentCount(); }
        int getMaxSteps(int p) override { return f.getMaxSteps(p); }
        void setTickEnabled(bool on) override { f.setTickEnabled(on); }
        bool tickEnabled() override { return f.tickEnabled(); }
        void setCaption(const QString& c) override { f.setCaption(c); }
        void setUpMasterTick() override { f.setUpMasterTick(); }
        void clkAddPlaybackControl(int n, bool fromMain, bool makeVisible, bool live) override {
            f.clkAddPlaybackControl(n, fromMain, makeVisible, live);
        }
        void stopDMXOutput() override { f.stopDMXOutput(); }
        int reportPlayBackPriority(int n) override { return f.reportPlayBackPriority(n); }
        bool returnIfPlaybackIsBlind(int n) override { return f.returnIfPlaybackIsBlind(n); }
        void setTickInterval(int ms) override { f.setTickInterval(ms); }
        void loadSequenceInDoc(int n, const QString& file) override { f.loadSequenceInDoc(n, file); }
        void playLoadedSequence(int n) override { f.playLoadedSequence(n); }
        bool valueBeneath(long c, int me, int32_t& v, int& dimmer) override {
            return f.valueBeneath(c, me, v, dimmer);
        }
        bool fadeTimesOf(int p, long s, float t[5]) override { return f.fadeTimesOf(p, s, t); }
        void setClipboardSource(int p, int s) override { f.setClipboardSource(p, s); }
        void clipboardSource(int& p, int& s) override { f.clipboardSource(p, s); }
    };
    static Window window;
    return window;
}

// An empty function means "not set", and that is the state all of them start in. Keeping them in a
// struct of their own lets clear() overwrite the whole set with a fresh one while the fake stays
// installed. A function added here takes effect only once Fake has an override that looks at it.
struct FrameCallsHooks {
    std::function<bool(long)> getChaserFlag;
    std::function<void(long)> updatePlaybacksColorMixers;
    std::function<void(long, long, long)> adjustPlayBackValuesInRealTime;
    std::function<long(long, long, long)> getChaserValueTotal;
    std::function<int(long, long, long)> sendChaserValueFromPlayback;
    std::function<void(long, long, int, long, bool)> recieveChaserValueData;
    std::function<void()> reDimAllPlaybackControls;
    std::function<int()> documentCount;
    std::function<int(int)> getMaxSteps;
    std::function<int(int)> thecurrentStep;
    std::function<bool(int)> getRecordPlusLast;
    std::function<void(int, const playback::clsEvent&)> sendEventToPlayback;
    // Setting and reading the tick are two independent hooks. If a test only records
    // setTickEnabled(true), the base never hears of it, and tickEnabled() goes on answering from
    // the base; a test that needs the two to agree sets both.
    std::function<void(bool)> setTickEnabled;
    std::function<bool()> tickEnabled;
    std::function<void(const QString&)> setCaption;
    std::function<void()> setUpMasterTick;
    // The three flags are fromMain, makeVisible and live, in that order. The signature shows only
    // bools, so a lambda that names them in another order still compiles and reads the wrong flag.
    std::function<void(int, bool, bool, bool)> clkAddPlaybackControl;
    std::function<void()> stopDMXOutput;
    std::function<int(int)> reportPlayBackPriority;
    std::function<bool(int)> returnIfPlaybackIsBlind;
    std::function<void(bool)> blackOutPlaybacks;
    std::function<void(int, const QString&)> setPageBlackoutButton;
    std::function<void(const int32_t*, long)> submasterValueMem;
    std::function<void(const int32_t*, long)> masterFaderValueMem;
    std::function<void(int, const QString&, const QString&)> loadAnotherFader;
    std::function<int()> grandMaster;
    // The look beneath a playback, step times, the scene clipboard's source,
    // the submaster panel's faders.
    std::function<bool(long channel, int me, int32_t& value, int& dimmer)> valueBeneath;
    // As a parameter, times[5] is just a pointer to the caller's array. The hook writes its
    // results there, and the compiler does not check that it stays within five entries.
    std::function<bool(int playback, long step, float times[5])> fadeTimesOf;
    std::function<void(int playback, int step)> setClipboardSource;
    std::function<void(int& playback, int& step)> clipboardSource;
    std::function<int()> highestSubmasterFader;
    std::function<void(int fader, double percent)> setSubmasterFader;
    // For the show core.
    std::function<void(int)> setTickInterval;
    std::function<void()> resizeMyArrays;
    std::function<void(int, bool)> refreshShortcuts;
    // Narrower than the service call: the hook gets the playback number but not the doNotAskMe
    // flag, so a test cannot check that flag through it.
    std::function<void(int)> saveTheSequence;
    std::function<void(int)> clearSequenceInChaser;
    std::function<void(int)> hidePlayback;
    std::function<void(bool)> setFrameFrameless;
    std::function<bool(int)> slotVisible;
    std::function<int(int)> slotPlaybackNumber;
    std::function<QString(int)> slotCaption;
    std::function<void(int, const QString&)> loadSequenceInDoc;
    std::function<void(int)> playLoadedSequence;
    // Separate from playLoadedSequence: setting one leaves the other going to the base, so a test
    // that must catch both ways of starting a sequence sets both.
    std::function<void(int, bool, bool, bool)> playLoadedSequenceWith;
    std::function<void(int, int)> setMaxStepsValue;
};

// Objects can be nested, because the default base is whatever service is in place at that moment.
// If an outer one sets documentCount to return 4 and an inner one leaves it unset, the call passes
// through the inner fake to the outer and gives 4. If the inner returns 7, the answer is 7 until
// its scope ends, then 4 again. They have to end in the reverse order of their creation.
class FrameCalls : public FrameCallsHooks {
  public:
    // base: where the calls the test has not set go; by default the service
    // in place when the fake comes.
    explicit FrameCalls(services::PlaybackFrame& base = services::playbackFrame())
        : fake_(this, base), scoped_(fake_) {}
    // The fake holds a pointer to the object that owns it. A copy's fake would still look up the
    // hooks of the original, and would dangle once that one is gone. Deleting the copies also
    // rules out moves.
    FrameCalls(const FrameCalls&) = delete;
    FrameCalls& operator=(const FrameCalls&) = delete;
    // Every call back to its base.
    void clear() { static_cast<FrameCallsHooks&>(*this) = {}; }

  private:
    // Deriving from the absent frame means a service method without an override here still
    // compiles, but it answers as an absent frame and skips the base. A method added to the
    // service therefore needs a hook and an override in this struct.
    struct Fake : services::AbsentPlaybackFrame {
        FrameCallsHooks* h;
        // Held by reference and fixed at construction, so the base has to outlive the fake. Both
        // free functions above meet this with their static objects.
        services::PlaybackFrame& b;
        Fake(FrameCallsHooks* hooks, services::PlaybackFrame& base) : h(hooks), b(base) {}
        bool getChaserFlag(long p) override {
            // The test is whether a hook is present, not what it returns: a hook answering false
            // gives false, and the base is not asked. Calling an empty std::function would throw
            // std::bad_function_call, so the check has to come first.
            return h->getChaserFlag ? h->getChaserFlag(p) : b.getChaserFlag(p);
        }
        void updatePlaybacksColorMixers(long p) override {
            // Both arms are void, so the conditional works as an if/else in which exactly one side
            // runs.
            h->updatePlaybacksColorMixers ? h->updatePlaybacksColorMixers(p)
                                          : b.updatePlaybacksColorMixers(p);
        }
        void adjustPlayBackValuesInRealTime(long p, long c, long v) override {
            h->adjustPlayBackValuesInRealTime ? h->adjustPlayBackValuesInRealTime(p, c, v)
                                              : b.adjustPlayBackValuesInRealTime(p, c, v);
        }
        long getChaserValueTotal(long c, long p, long first) override {
            return h->getChaserValueTotal ? h->getChaserValueTotal(c, p, first)
                                          : b.getChaserValueTotal(c, p, first);
        }
        int sendChaserValueFromPlayback(long c, long s, long p) override {
            return h->sendChaserValueFromPlayback ? h->sendChaserValueFromPlayback(c, s, p)
                                                  : b.sendChaserValueFromPlayback(c, s, p);
        }
        void recieveChaserValueData(long c, long s, int v, long p, bool fromPreset) override {
            h->recieveChaserValueData ? h->recieveChaserValueData(c, s, v, p, fromPreset)
                                      : b.recieveChaserValueData(c, s, v, p, fromPreset);
        }
        void reDimAllPlaybackControls() override {
            h->reDimAllPlaybackControls ? h->reDimAllPlaybackControls() : b.reDimAllPlaybackControls();
        }
        int documentCount() override { return h->documentCount ? h->documentCount() : b.documentCount(); }
        int getMaxSteps(int p) override { return h->getMaxSteps ? h->getMaxSteps(p) : b.getMaxSteps(p); }
        int thecurrentStep(int p) override {
            return h->thecurrentStep ? h->thecurrentStep(p) : b.thecurrentStep(p);
        }
        bool getRecordPlusLast(int p) override {
            return h->getRecordPlusLast ? h->getRecordPlusLast(p) : b.getRecordPlusLast(p);
        }
        void sendEventToPlayback(int p, const playback::clsEvent& ev) override {
            // The event is passed on by reference, without a copy. A hook that wants to look at it
            // after the call has to store its own copy.
            h->sendEventToPlayback ? h->sendEventToPlayback(p, ev) : b.sendEventToPlayback(p, ev);
        }
        void setTickEnabled(bool on) override {
            h->setTickEnabled ? h->setTickEnabled(on) : b.setTickEnabled(on);
        }
        bool tickEnabled() override { return h->tickEnabled ? h->tickEnabled() : b.tickEnabled(); }
        void setCaption(const QString& c) override { h->setCaption ? h->setCaption(c) : b.setCaption(c); }
        void setUpMasterTick() override { h->setUpMasterTick ? h->setUpMasterTick() : b.setUpMasterTick(); }
        void clkAddPlaybackControl(int n, bool fromMain, bool makeVisible, bool live) override {
            h->clkAddPlaybackControl ? h->clkAddPlaybackControl(n, fromMain, makeVisible, live)
                                     : b.clkAddPlaybackControl(n, fromMain, makeVisible, live);
        }
        void stopDMXOutput() override { h->stopDMXOutput ? h->stopDMXOutput() : b.stopDMXOutput(); }
        int reportPlayBackPriority(int n) override {
            return h->reportPlayBackPriority ? h->reportPlayBackPriority(n) : b.reportPlayBackPriority(n);
        }
        bool returnIfPlaybackIsBlind(int n) override {
            return h->returnIfPlaybackIsBlind ? h->returnIfPlaybackIsBlind(n) : b.returnIfPlaybackIsBlind(n);
        }
        void blackOutPlaybacks(bool on) override {
            h->blackOutPlaybacks ? h->blackOutPlaybacks(on) : b.blackOutPlaybacks(on);
        }
        void setPageBlackoutButton(int colour, const QString& caption) override {
            h->setPageBlackoutButton ? h->setPageBlackoutButton(colour, caption)
                                     : b.setPageBlackoutButton(colour, caption);
        }
        void submasterValueMem(const int32_t* levels, long count) override {
            // The hook receives the caller's pointer and count as they are; a test that compares
            // the levels later copies them inside the hook.
            h->submasterValueMem ? h->submasterValueMem(levels, count) : b.submasterValueMem(levels, count);
        }
        void masterFaderValueMem(const int32_t* levels, long count) override {
            h->masterFaderValueMem ? h->masterFaderValueMem(levels, count)
                                   : b.masterFaderValueMem(levels, count);
        }
        void loadAnotherFader(int n, const QString& alias, const QString& text) override {
            h->loadAnotherFader ? h->loadAnotherFader(n, alias, text) : b.loadAnotherFader(n, alias, text);
        }
        int grandMaster() override { return h->grandMaster ? h->grandMaster() : b.grandMaster(); }
        bool valueBeneath(long c, int me, int32_t& v, int& dimmer) override {
            // The value and the dimmer come back through the references. With a hook set the base
            // writes neither, so whatever the hook leaves alone keeps the caller's earlier
            // content.
            return h->valueBeneath ? h->valueBeneath(c, me, v, dimmer) : b.valueBeneath(c, me, v, dimmer);
        }
        bool fadeTimesOf(int p, long s, float t[5]) override {
            return h->fadeTimesOf ? h->fadeTimesOf(p, s, t) : b.fadeTimesOf(p, s, t);
        }
        void setClipboardSource(int p, int s) override {
            h->setClipboardSource ? h->setClipboardSource(p, s) : b.setClipboardSource(p, s);
        }
        void clipboardSource(int& p, int& s) override {
            h->clipboardSource ? h->clipboardSource(p, s) : b.clipboardSource(p, s);
        }
        int highestSubmasterFader() override {
            return h->highestSubmasterFader ? h->highestSubmasterFader() : b.highestSubmasterFader();
        }
        void setSubmasterFader(int fader, double percent) override {
            h->setSubmasterFader ? h->setSubmasterFader(fader, percent) : b.setSubmasterFader(fader, percent);
        }
        void setTickInterval(int ms) override {
            h->setTickInterval ? h->setTickInterval(ms) : b.setTickInterval(ms);
        }
        void resizeMyArrays() override { h->resizeMyArrays ? h->resizeMyArrays() : b.resizeMyArrays(); }
        void refreshShortcuts(int p, bool all) override {
            h->refreshShortcuts ? h->refreshShortcuts(p, all) : b.refreshShortcuts(p, all);
        }
        void saveTheSequence(int p, bool doNotAskMe) override {
            // Only the base receives doNotAskMe; with a hook set, the flag is dropped here.
            h->saveTheSequence ? h->saveTheSequence(p) : b.saveTheSequence(p, doNotAskMe);
        }
        void clearSequenceInChaser(int p) override {
            h->clearSequenceInChaser ? h->clearSequenceInChaser(p) : b.clearSequenceInChaser(p);
        }
        void hidePlayback(int p) override { h->hidePlayback ? h->hidePlayback(p) : b.hidePlayback(p); }
        void setFrameFrameless(bool on) override {
            h->setFrameFrameless ? h->setFrameFrameless(on) : b.setFrameFrameless(on);
        }
        bool slotVisible(int i) override { return h->slotVisible ? h->slotVisible(i) : b.slotVisible(i); }
        int slotPlaybackNumber(int i) override {
            return h->slotPlaybackNumber ? h->slotPlaybackNumber(i) : b.slotPlaybackNumber(i);
        }
        QString slotCaption(int i) override { return h->slotCaption ? h->slotCaption(i) : b.slotCaption(i); }
        void loadSequenceInDoc(int n, const QString& file) override {
            h->loadSequenceInDoc ? h->loadSequenceInDoc(n, file) : b.loadSequenceInDoc(n, file);
        }
        void playLoadedSequence(int n) override {
            h->playLoadedSequence ? h->playLoadedSequence(n) : b.playLoadedSequence(n);
        }
        void playLoadedSequenceWith(int n, bool fadeFrom, bool autoMode, bool reload) override {
            h->playLoadedSequenceWith ? h->playLoadedSequenceWith(n, fadeFrom, autoMode, reload)
                                      : b.playLoadedSequenceWith(n, fadeFrom, autoMode, reload);
        }
        void setMaxStepsValue(int p, int steps) override {
            h->setMaxStepsValue ? h->setMaxStepsValue(p, steps) : b.setMaxStepsValue(p, steps);
        }
    };
    // Declared before scoped_ because members are built in order and destroyed in reverse: the
    // fake exists before it is installed, and is still alive while scoped_ puts the former service
    // back. Swapping the two would hand scoped_ a reference to an object not yet constructed.
    Fake fake_;
    ScopedService<services::PlaybackFrame> scoped_;
};

} // namespace testsupport
