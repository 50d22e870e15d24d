/*
 * Gives a test hooks for thirteen services through StagePlotCalls, and for the stage plot's own
 * service through StagePlotFake. In both, a fake sits in the service's slot for the life of the
 * object and passes each hooked call to a std::function, or gives a fixed answer while that is
 * empty. The two cover different services and can be used side by side. Some calls have no hook at
 * all and keep their fixed answer whatever the test sets.
 */
#pragma once
// Fakes, for one test, of the services the stage plot and the show core call
// and of the stage plot's own service. Each call does nothing (and answers what an
// absent subsystem answers) until the test sets it; the services that were
// there come back at the end of the scope.
#include "core/MidiService.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/EffectGenerators.h"
#include "core/services/FixtureList.h"
#include "core/services/LedMatrix.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/PresetModel.h"
#include "core/services/ProfileEditor.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "core/services/Visualizer.h"
#include "support/ScopedService.h"

#include <functional>
#include <memory>
#include <optional>

namespace testsupport {

namespace detail {
// R and A are deduced from the hook's signature and from the arguments, and the two must agree
// exactly. A long hook therefore needs 0L and not 0 as its fallback, and a mismatch fails to
// compile instead of converting. Arguments alone never deduce a reference, so a hook that takes
// const QString& needs its types named at the call, as in callOr<bool, const
// QString&>(h->formIsLoaded, false, n).
template <class R, class... A> R callOr(const std::function<R(A...)>& f, R otherwise, A... a) {
    return f ? f(a...) : otherwise;
}
// Follows the same deduction as callOr: a hook taking (long, int) accepts just a long and an int.
// Changing a parameter's type in a hook means changing the service's override with it, and the
// compiler points out the one that was forgotten.
template <class... A> void callIf(const std::function<void(A...)>& f, A... a) {
    if (f) f(a...);
}
} // namespace detail

// The calls the stage plot and the patch windows make of other subsystems.
struct StagePlotCallsHooks {
    // Top bar.
    std::function<bool()> quillonControlWing;
    // Only reports the new state. The quillonControlWing hook does not see it, so a test that
    // needs the value to stick must keep a variable that both hooks use.
    std::function<void(bool)> setQuillonControlWing;
    std::function<void(const QString&)> changeButtonColors;
    std::function<void()> refreshCurrentLayer;
    std::function<void()> cmdProgramingMode_Click;
    // Console window / programmer.
    std::function<void(int)> selectgroup_Click;
    std::function<void(int)> checkGroupSelected;
    std::function<void(int)> setShiftButton;
    std::function<void()> popupGroupMenu;
    std::function<void(int, const QString&)> setGroupMenuEntry;
    std::function<void(bool)> popupFixtureMenu;
    std::function<void(const QString&)> setMatrixToDelete;
    std::function<void()> clkDeleteMatrix_Click;
    std::function<void()> clkeditFixtureproperties_Click;
    std::function<void(long, int)> highLightFixture;
    std::function<QString()> userMode;
    // Asked with the window's name, so one hook has to answer for all windows; comparing the name
    // lets it report some as loaded and others not.
    std::function<bool(const QString&)> formIsLoaded;
    std::function<void(bool, long)> listselect;
    std::function<void()> removefixture_Click;
    std::function<void()> renamefixture_Click;
    std::function<void()> clkEditFixtureDefinition_Click;
    // Palette window.
    std::function<void()> refreshButtons;
    std::function<void()> updateCurrentActivePalettePreset;
    std::function<bool()> userPageShown;
    std::function<void(bool)> readInFadersForCurrentFixture;
    std::function<void()> setWheelValuesFromValuemem;
    // Frame window.
    std::function<bool(long)> getChaserFlag;
    std::function<void(long)> updatePlaybacksColorMixers;
    // The playback comes first here, second in getChaserValueTotal, and third in
    // sendChaserValueFromPlayback. As these parameters are all long, a hook that mixes them up
    // still compiles, so check the order against the overrides in FrameFake.
    std::function<void(long, long, long)> adjustPlayBackValuesInRealTime;
    std::function<long(long, long, long)> getChaserValueTotal;
    std::function<int(long, long, long)> sendChaserValueFromPlayback;
    // Takes the value as an int in third place and the playback as a long after it; the last flag
    // tells whether the data came from a preset.
    std::function<void(long, long, int, long, bool)> recieveChaserValueData;
    // Fixture list and fixture properties.
    std::function<bool()> fixtureListMouseDown;
    std::function<void(long, bool)> fixtureListSetSelected;
    // Not tied to fixtureListSetSelected: selecting rows through that hook leaves this count at
    // its fallback of 0 unless the test works it out itself.
    std::function<long()> fixtureListSelCount;
    std::function<bool()> fixtureListFindMode;
    std::function<bool()> fixturePropertiesVisible;
    // Effect generators.
    std::function<void(const QString&, const QString&)> setStrobeCaptions;
    std::function<bool()> shapeGeneratorVisible;
    std::function<void()> refreshShape_Click;
    std::function<void()> getCHannelsForSelectedFixtures;
    // 3D visualizer, MIDI, button screen shortcuts, matrix window.
    std::function<void(long)> visualizerSelectFixture;
    std::function<bool()> midiShiftHeld;
    std::function<void(int, int)> shortcutsKeyDown;
    std::function<void(int, int)> shortcutsKeyUp;
    std::function<void(const QString&)> editMatrix;
    // AppShell: show core calls.
    std::function<void(const QString&)> loadWindow;
    std::function<void(const QString&)> showWindow;
    std::function<void(const QString&)> unloadWindow;
    // The pointer is passed straight on and is never deleted here, so the widget stays the test's
    // to keep alive and to destroy. With no hook every name gives a null pointer.
    std::function<QWidget*(const QString&)> windowByName;
    // With no hook this is a default QRect, which is null, with a width and height of 0; code that
    // places windows by it needs a real rectangle from the test.
    std::function<QRect()> paletteWindowTwips;
    std::function<QRect()> topBarTwips;
    std::function<void(const QString&)> splashStatus;
    std::function<void()> closeSplash;
    // switchMyDualMode and switchSoftwareMode do not change this answer. A test that follows a
    // mode change has to flip its own flag in those hooks and return it here.
    std::function<bool()> dualMode;
    std::function<void()> programmingMode;
    std::function<void()> playbackMode;
    std::function<void()> switchSoftwareMode;
    std::function<void()> switchMyDualMode;
    std::function<void(bool)> setProgrammingModeEnabled;
    std::function<void(bool)> setSaveControlsEnabled;
    // PlaybackFrame: show core calls.
    std::function<void(int)> setTickInterval;
    std::function<void()> resizeMyArrays;
    std::function<void(int, bool, bool, bool)> clkAddPlaybackControl;
    std::function<void(int, bool)> refreshShortcuts;
    // Gets the playback alone; the service's second argument, a bool, is dropped on the way, so a
    // test cannot check it through this hook.
    std::function<void(int)> saveTheSequence;
    std::function<void(int)> clearSequenceInChaser;
    std::function<void(int)> hidePlayback;
    std::function<void(bool)> setFrameFrameless;
    // The slot hooks below are not limited by this count. A test that answers 3 here must also
    // make slotVisible, slotPlaybackNumber and slotCaption give matching answers for those slots.
    std::function<int()> documentCount;
    std::function<bool(int)> slotVisible;
    std::function<int(int)> slotPlaybackNumber;
    std::function<QString(int)> slotCaption;
    std::function<void(int, const QString&)> loadSequenceInDoc;
    std::function<void(int)> playLoadedSequence;
    // Programmer: show core calls.
    std::function<void()> stopCurrentPlayback;
    std::function<void(int)> fixtureLayout;
    std::function<void()> loadsyncmem;
    std::function<void(int, int)> deriveFixtureRoles;
    std::function<void()> findSyncChannels;
    std::function<void()> refreshLoadedFixtureTypes;
    std::function<void()> newPlayback;
    // As this hook returns an optional, it can answer nullopt even when set, which lets one test
    // move between having a sequence name and having none.
    std::function<std::optional<QString>()> returnSequenceNameForCurrentChaser;
    std::function<void(int, const QString&)> fixtureRenamed;
    // ButtonScreen: show core calls.
    std::function<void()> loadPageButtons;
    std::function<void()> pressActivePageButton;
    std::function<void(bool)> setButtonTimer;
    std::function<void()> deleteAllPages;
    std::function<void()> refreshCurrentlyPlaying;
    std::function<void(int, int, bool)> buttonScreenKey;
    // ButtonAutomation: show core calls.
    std::function<void()> stopServer;
    std::function<void()> updateWebInterface;
    // PaletteWindow: show core calls.
    std::function<void()> showColourPage;
    // PresetModel: show core calls.
    std::function<void()> makePaletteFolders;
    std::function<void()> createPalettes;
    std::function<void(const QString&)> alterSequenceFileUsingPresetData;
    // EffectGenerators: show core calls.
    std::function<void()> checkShapeFolders;
    // ProfileEditor: show core calls.
    std::function<void(const QString&)> loadFixtureInEditor;
};

// Being derived from the hooks lets a test write calls.refreshButtons = ... directly on the
// object. Seven of its services are also faked by PlaybackCalls. While both exist, the one made
// last answers for those seven, and hooks set for them on the other stay silent until it ends.
class StagePlotCalls : public StagePlotCallsHooks {
  public:
    // Takes over all thirteen slots in one go. Nothing in the code under test should have kept a
    // pointer to an earlier service before this point, as such a pointer would pass the fakes by.
    StagePlotCalls()
        : appShell_(appShellFake_), programmer_(programmerFake_), palettes_(paletteFake_),
          presets_(presetsFake_), frame_(frameFake_), list_(listFake_), effects_(effectsFake_),
          visualizer_(visualizerFake_), midi_(midiFake_), buttons_(buttonsFake_), matrix_(matrixFake_),
          buttonScreen_(buttonScreenFake_), profileEditor_(profileEditorFake_) {}
    // A copy would hold fakes that still point at the hooks of the first object, and would put the
    // same slots back a second time.
    StagePlotCalls(const StagePlotCalls&) = delete;
    StagePlotCalls& operator=(const StagePlotCalls&) = delete;
    // Every call back to doing nothing.
    void clear() { static_cast<StagePlotCallsHooks&>(*this) = {}; }

  private:
    using H = StagePlotCallsHooks;
    // Adds two fixed overrides, oneConsole and printOnTopBar, to the hooked ones. AppShell calls
    // not listed here, such as the showTime that PlaybackCalls offers, stay with the absent base.
    struct AppShellFake : services::AbsentAppShell {
        H* h;
        explicit AppShellFake(H* hooks) : h(hooks) {}
        // Has no hook, so a test cannot get the single-console case through this fake.
        bool oneConsole() override { return false; }
        void printOnTopBar(const QString&) override {}
        bool quillonControlWing() override { return detail::callOr(h->quillonControlWing, false); }
        void setQuillonControlWing(bool on) override { detail::callIf(h->setQuillonControlWing, on); }
        void changeButtonColors(const QString& l) override {
            // The type is named because deduction from l alone would give QString, which clashes
            // with the const QString& in the hook's signature. The same holds for each call below
            // that carries a text.
            detail::callIf<const QString&>(h->changeButtonColors, l);
        }
        void refreshCurrentLayer() override { detail::callIf(h->refreshCurrentLayer); }
        void cmdProgramingMode_Click() override { detail::callIf(h->cmdProgramingMode_Click); }
        void loadWindow(const QString& name) override { detail::callIf<const QString&>(h->loadWindow, name); }
        void showWindow(const QString& name) override { detail::callIf<const QString&>(h->showWindow, name); }
        void unloadWindow(const QString& name) override {
            detail::callIf<const QString&>(h->unloadWindow, name);
        }
        QWidget* windowByName(const QString& name) override {
            // Both R and the argument type are spelled out, since template arguments are given in
            // order and the second cannot be named without the first.
            return detail::callOr<QWidget*, const QString&>(h->windowByName, static_cast<QWidget*>(nullptr),
                                                            name);
        }
        QRect paletteWindowTwips() override { return detail::callOr<QRect>(h->paletteWindowTwips, QRect()); }
        QRect topBarTwips() override { return detail::callOr<QRect>(h->topBarTwips, QRect()); }
        void splashStatus(const QString& text) override {
            detail::callIf<const QString&>(h->splashStatus, text);
        }
        void closeSplash() override { detail::callIf(h->closeSplash); }
        bool dualMode() override { return detail::callOr(h->dualMode, false); }
        void programmingMode() override { detail::callIf(h->programmingMode); }
        void playbackMode() override { detail::callIf(h->playbackMode); }
        void switchSoftwareMode() override { detail::callIf(h->switchSoftwareMode); }
        void switchMyDualMode() override { detail::callIf(h->switchMyDualMode); }
        void setProgrammingModeEnabled(bool enable) override {
            detail::callIf(h->setProgrammingModeEnabled, enable);
        }
        void setSaveControlsEnabled(bool enable) override {
            detail::callIf(h->setSaveControlsEnabled, enable);
        }
    };
    // Stands for the same service as ConsoleFake in PlaybackCalls, with a different choice of
    // calls. The one they share is returnSequenceNameForCurrentChaser; progress bars and the
    // blackout are hooked only over there.
    struct ProgrammerFake : services::AbsentProgrammer {
        H* h;
        explicit ProgrammerFake(H* hooks) : h(hooks) {}
        void selectgroup_Click(int i) override { detail::callIf(h->selectgroup_Click, i); }
        void checkGroupSelected(int i) override { detail::callIf(h->checkGroupSelected, i); }
        void setShiftButton(int v) override { detail::callIf(h->setShiftButton, v); }
        void popupGroupMenu() override { detail::callIf(h->popupGroupMenu); }
        void setGroupMenuEntry(int i, const QString& c) override {
            // The int has to be named as well, because the list of argument types is filled from
            // the left and the QString reference is the second.
            detail::callIf<int, const QString&>(h->setGroupMenuEntry, i, c);
        }
        void popupFixtureMenu(bool pixel) override { detail::callIf(h->popupFixtureMenu, pixel); }
        void setMatrixToDelete(const QString& m) override {
            detail::callIf<const QString&>(h->setMatrixToDelete, m);
        }
        void clkDeleteMatrix_Click() override { detail::callIf(h->clkDeleteMatrix_Click); }
        void clkeditFixtureproperties_Click() override { detail::callIf(h->clkeditFixtureproperties_Click); }
        void highLightFixture(long f, int mode) override { detail::callIf(h->highLightFixture, f, mode); }
        // Falls back to an empty text, so code that compares the mode with a name takes its
        // no-match branch until the test sets the hook.
        QString userMode() override { return detail::callOr(h->userMode, QString()); }
        void listselect(bool mouse, long row) override { detail::callIf(h->listselect, mouse, row); }
        void removefixture_Click() override { detail::callIf(h->removefixture_Click); }
        void renamefixture_Click() override { detail::callIf(h->renamefixture_Click); }
        void clkEditFixtureDefinition_Click() override { detail::callIf(h->clkEditFixtureDefinition_Click); }
        bool formIsLoaded(const QString& n) override {
            return detail::callOr<bool, const QString&>(h->formIsLoaded, false, n);
        }
        void stopCurrentPlayback() override { detail::callIf(h->stopCurrentPlayback); }
        void fixtureLayout(int fromFixture) override { detail::callIf(h->fixtureLayout, fromFixture); }
        void loadsyncmem() override { detail::callIf(h->loadsyncmem); }
        void deriveFixtureRoles(int first, int last) override {
            detail::callIf(h->deriveFixtureRoles, first, last);
        }
        void findSyncChannels() override { detail::callIf(h->findSyncChannels); }
        void refreshLoadedFixtureTypes() override { detail::callIf(h->refreshLoadedFixtureTypes); }
        void newPlayback() override { detail::callIf(h->newPlayback); }
        std::optional<QString> returnSequenceNameForCurrentChaser() override {
            // R must be named here: std::nullopt has a type of its own, and deducing R from it
            // would clash with the optional that the hook returns.
            return detail::callOr<std::optional<QString>>(h->returnSequenceNameForCurrentChaser,
                                                          std::nullopt);
        }
        void fixtureRenamed(int fixture, const QString& name) override {
            detail::callIf<int, const QString&>(h->fixtureRenamed, fixture, name);
        }
    };
    struct PaletteFake : services::AbsentPaletteWindow {
        H* h;
        explicit PaletteFake(H* hooks) : h(hooks) {}
        void refreshButtons() override { detail::callIf(h->refreshButtons); }
        void updateCurrentActivePalettePreset() override {
            detail::callIf(h->updateCurrentActivePalettePreset);
        }
        bool userPageShown() override { return detail::callOr(h->userPageShown, false); }
        // The flag is handed on as it is; its meaning is the service's, and a hook sees true when
        // the caller asks for no loading.
        void readInFadersForCurrentFixture(bool noLoad) override {
            detail::callIf(h->readInFadersForCurrentFixture, noLoad);
        }
        void setWheelValuesFromValuemem() override { detail::callIf(h->setWheelValuesFromValuemem); }
        void showColourPage() override { detail::callIf(h->showColourPage); }
    };
    struct PresetsFake : services::AbsentPresetModel {
        H* h;
        explicit PresetsFake(H* hooks) : h(hooks) {}
        void makePaletteFolders() override { detail::callIf(h->makePaletteFolders); }
        void createPalettes() override { detail::callIf(h->createPalettes); }
        void alterSequenceFileUsingPresetData(const QString& file) override {
            detail::callIf<const QString&>(h->alterSequenceFileUsingPresetData, file);
        }
    };
    // The only fake in this class for the playback frame. PlaybackCalls leaves that service alone,
    // so the two can be combined without a clash over it.
    struct FrameFake : services::AbsentPlaybackFrame {
        H* h;
        explicit FrameFake(H* hooks) : h(hooks) {}
        bool getChaserFlag(long p) override { return detail::callOr(h->getChaserFlag, false, p); }
        void updatePlaybacksColorMixers(long p) override { detail::callIf(h->updatePlaybacksColorMixers, p); }
        void adjustPlayBackValuesInRealTime(long p, long c, long v) override {
            detail::callIf(h->adjustPlayBackValuesInRealTime, p, c, v);
        }
        long getChaserValueTotal(long c, long p, long first) override {
            // The L is needed: a plain 0 would make R an int while the hook returns a long, and
            // the call would not compile. The next method returns an int and so takes a plain 0.
            return detail::callOr(h->getChaserValueTotal, 0L, c, p, first);
        }
        int sendChaserValueFromPlayback(long c, long s, long p) override {
            return detail::callOr(h->sendChaserValueFromPlayback, 0, c, s, p);
        }
        void recieveChaserValueData(long c, long s, int v, long p, bool fromPreset) override {
            detail::callIf(h->recieveChaserValueData, c, s, v, p, fromPreset);
        }
        void setTickInterval(int ms) override { detail::callIf(h->setTickInterval, ms); }
        void resizeMyArrays() override { detail::callIf(h->resizeMyArrays); }
        void clkAddPlaybackControl(int number, bool fromConsole, bool visible, bool live) override {
            detail::callIf(h->clkAddPlaybackControl, number, fromConsole, visible, live);
        }
        void refreshShortcuts(int playback, bool all) override {
            detail::callIf(h->refreshShortcuts, playback, all);
        }
        // The unnamed flag ends here. To let tests see it, widen the hook to (int, bool) and pass
        // it on; existing hooks that take one int would then no longer fit.
        void saveTheSequence(int playback, bool) override { detail::callIf(h->saveTheSequence, playback); }
        void clearSequenceInChaser(int playback) override {
            detail::callIf(h->clearSequenceInChaser, playback);
        }
        void hidePlayback(int playback) override { detail::callIf(h->hidePlayback, playback); }
        void setFrameFrameless(bool frameless) override { detail::callIf(h->setFrameFrameless, frameless); }
        int documentCount() override { return detail::callOr(h->documentCount, 0); }
        bool slotVisible(int slot) override { return detail::callOr(h->slotVisible, false, slot); }
        int slotPlaybackNumber(int slot) override { return detail::callOr(h->slotPlaybackNumber, 0, slot); }
        QString slotCaption(int slot) override {
            // The 0 and empty fallbacks describe a frame without documents: no slot is visible,
            // its playback number is 0 and its caption is empty.
            return detail::callOr<QString, int>(h->slotCaption, QString(), slot);
        }
        void loadSequenceInDoc(int playback, const QString& file) override {
            detail::callIf<int, const QString&>(h->loadSequenceInDoc, playback, file);
        }
        void playLoadedSequence(int playback) override { detail::callIf(h->playLoadedSequence, playback); }
    };
    // Keeps no rows. Selecting, counting and the find mode are separate hooks, and the list looks
    // empty and idle until they are set.
    struct ListFake : services::AbsentFixtureList {
        H* h;
        explicit ListFake(H* hooks) : h(hooks) {}
        bool fixtureListMouseDown() override { return detail::callOr(h->fixtureListMouseDown, false); }
        void fixtureListSetSelected(long r, bool on) override {
            detail::callIf(h->fixtureListSetSelected, r, on);
        }
        long fixtureListSelCount() override { return detail::callOr(h->fixtureListSelCount, 0L); }
        bool fixtureListFindMode() override { return detail::callOr(h->fixtureListFindMode, false); }
        bool fixturePropertiesVisible() override {
            return detail::callOr(h->fixturePropertiesVisible, false);
        }
    };
    struct EffectsFake : services::AbsentEffectGenerators {
        H* h;
        explicit EffectsFake(H* hooks) : h(hooks) {}
        // Does nothing and has no hook, so calls that resize the foggers go unnoticed by a test.
        void redimFoggers(long) override {}
        // Both texts are passed by reference. They belong to the caller, so a hook that wants them
        // after it returns has to store its own copies.
        void setStrobeCaptions(const QString& s, const QString& c) override {
            detail::callIf<const QString&, const QString&>(h->setStrobeCaptions, s, c);
        }
        bool shapeGeneratorVisible() override { return detail::callOr(h->shapeGeneratorVisible, false); }
        void refreshShape_Click() override { detail::callIf(h->refreshShape_Click); }
        void getCHannelsForSelectedFixtures() override { detail::callIf(h->getCHannelsForSelectedFixtures); }
        void checkShapeFolders() override { detail::callIf(h->checkShapeFolders); }
    };
    struct VisualizerFake : services::AbsentVisualizer {
        H* h;
        explicit VisualizerFake(H* hooks) : h(hooks) {}
        void visualizerSelectFixture(long f) override { detail::callIf(h->visualizerSelectFixture, f); }
    };
    // MidiFake overrides the one MIDI call that has a hook, the shift state; a test presses shift
    // by making midiShiftHeld answer true.
    struct MidiFake : services::AbsentMidiService {
        H* h;
        explicit MidiFake(H* hooks) : h(hooks) {}
        // The method is const, as the service demands. Calling the hook is still allowed, because
        // h is a pointer to the hooks and only the pointer itself is const here.
        bool midiShiftHeld() const override { return detail::callOr(h->midiShiftHeld, false); }
    };
    // Fakes the button automation, while the struct of the same name in PlaybackCalls fakes the
    // button screen. Here the button screen has its own ButtonScreenFake below.
    struct ButtonsFake : services::AbsentButtonAutomation {
        H* h;
        explicit ButtonsFake(H* hooks) : h(hooks) {}
        // Key presses can reach a test by two ways: this one for the shortcuts, with separate
        // hooks for down and up, and buttonScreenKey, where a single hook tells them apart by its
        // last argument.
        void shortcutsKeyDown(int k, int s) override { detail::callIf(h->shortcutsKeyDown, k, s); }
        void shortcutsKeyUp(int k, int s) override { detail::callIf(h->shortcutsKeyUp, k, s); }
        void stopServer() override { detail::callIf(h->stopServer); }
        void updateWebInterface() override { detail::callIf(h->updateWebInterface); }
    };
    struct MatrixFake : services::AbsentLedMatrix {
        H* h;
        explicit MatrixFake(H* hooks) : h(hooks) {}
        void editMatrix(const QString& m) override { detail::callIf<const QString&>(h->editMatrix, m); }
    };

    struct ButtonScreenFake : services::AbsentButtonScreen {
        H* h;
        explicit ButtonScreenFake(H* hooks) : h(hooks) {}
        void loadPageButtons() override { detail::callIf(h->loadPageButtons); }
        void pressActivePageButton() override { detail::callIf(h->pressActivePageButton); }
        void setButtonTimer(bool on) override { detail::callIf(h->setButtonTimer, on); }
        void deleteAllPages() override { detail::callIf(h->deleteAllPages); }
        void refreshCurrentlyPlaying() override { detail::callIf(h->refreshCurrentlyPlaying); }
        // One hook takes both directions, with down true for a press and false for a release, so a
        // test that counts presses has to look at it.
        void buttonScreenKey(int key, int shift, bool down) override {
            detail::callIf(h->buttonScreenKey, key, shift, down);
        }
    };
    // Matters to a test that opens a fixture for editing: the hook gets the file that was asked
    // for, and no editor window is made.
    struct ProfileEditorFake : services::AbsentProfileEditor {
        H* h;
        explicit ProfileEditorFake(H* hooks) : h(hooks) {}
        void loadFixtureInEditor(const QString& file) override {
            detail::callIf<const QString&>(h->loadFixtureInEditor, file);
        }
    };

    // These come before the scopes below, and that order must be kept: the scopes are destroyed
    // first and take each fake out of its slot while it is still whole. A new fake goes in this
    // block, and its scope in the next.
    AppShellFake appShellFake_{this};
    ProgrammerFake programmerFake_{this};
    PaletteFake paletteFake_{this};
    PresetsFake presetsFake_{this};
    FrameFake frameFake_{this};
    ListFake listFake_{this};
    EffectsFake effectsFake_{this};
    VisualizerFake visualizerFake_{this};
    MidiFake midiFake_{this};
    ButtonsFake buttonsFake_{this};
    MatrixFake matrixFake_{this};
    ButtonScreenFake buttonScreenFake_{this};
    ProfileEditorFake profileEditorFake_{this};
    // A new service needs a member here and an entry in the constructor's list; without the entry
    // the class does not compile, since ScopedService has no default constructor.
    ScopedService<services::AppShell> appShell_;
    ScopedService<services::Programmer> programmer_;
    ScopedService<services::PaletteWindow> palettes_;
    ScopedService<services::PresetModel> presets_;
    ScopedService<services::PlaybackFrame> frame_;
    ScopedService<services::FixtureList> list_;
    ScopedService<services::EffectGenerators> effects_;
    ScopedService<services::Visualizer> visualizer_;
    // The slot is chosen by the interface named in the angle brackets, not by the fake's type, so
    // this must be the very interface through which the code under test looks up the service.
    ScopedService<services::MidiService> midi_;
    ScopedService<services::ButtonAutomation> buttons_;
    ScopedService<services::LedMatrix> matrix_;
    ScopedService<services::ButtonScreen> buttonScreen_;
    ScopedService<services::ProfileEditor> profileEditor_;
};

// The stage plot's own service, as the windows that call it see it.
struct StagePlotHooks {
    // The answer is asked per fixture. It is not linked to setSelected or returnFixtureSelectList,
    // so a test with a selection keeps one set of its own and lets the three hooks use it.
    std::function<bool(int)> isSelected;
    std::function<void(int, bool)> setSelected;
    std::function<void(int, int, float, float)> formMouseDown;
    std::function<void(int, int, float, float)> formMouseUp;
    std::function<QString()> returnFixtureSelectList;
    // A layer's name and isCurrentLayerMatrix are separate answers; a test on a matrix layer sets
    // both, as the name alone leaves the other at false.
    std::function<QString()> currentFixtureLayer;
    std::function<bool()> isCurrentLayerMatrix;
    std::function<void()> setFixturePosition;
    std::function<void()> refreshIcons;
    std::function<void(long)> layoutIcons;
    std::function<void(bool)> setSimulationTimer;
    std::function<void()> creategroup_Click;
    std::function<void()> setGroup;
    std::function<void(const QString&)> setStagePlotPicture;
    std::function<void(int)> removeFixtureIcon;
    std::function<void(int, int)> formKeyUp;
    std::function<void(long)> releaseAllHighlight;
    std::function<void(const QString&)> appendToCommandLine;
};

// For tests of windows that call the stage plot, where StagePlotCalls is for tests of what the
// stage plot itself calls. It takes over the StagePlot slot alone.
class StagePlotFake : public StagePlotHooks {
  public:
    // Installs the fake at once. fake_ is declared before scoped_, so it exists when its address
    // goes into the slot and still exists when the slot is given back.
    StagePlotFake() : scoped_(fake_) {}
    StagePlotFake(const StagePlotFake&) = delete;
    StagePlotFake& operator=(const StagePlotFake&) = delete;
    // The cast limits the assignment to the hooks, so the fake stays installed and its pointer
    // stays good; assigning to the whole object would not compile with its copy deleted. Do not
    // call this from inside a hook, as it would destroy the function that is running.
    void clear() { static_cast<StagePlotHooks&>(*this) = {}; }

  private:
    // Mixes hooked calls with fixed ones. The fixed ones have empty bodies or constant answers, so
    // a test can neither see nor steer them. To open one up, add a hook to StagePlotHooks and pass
    // the call on here.
    struct Fake : services::AbsentStagePlot {
        StagePlotHooks* h;
        explicit Fake(StagePlotHooks* hooks) : h(hooks) {}
        bool isSelected(int f) override { return detail::callOr(h->isSelected, false, f); }
        void setSelected(int f, bool on) override { detail::callIf(h->setSelected, f, on); }
        QString returnFixtureSelectList() override {
            return detail::callOr(h->returnFixtureSelectList, QString());
        }
        // Stays 0 even when the isSelected hook answers true, and returnFirstFixture below does
        // too. Code that asks for the count before it looks at single fixtures sees an empty
        // selection.
        long returnSelectCount() override { return 0; }
        long returnFirstFixture() override { return 0; }
        bool anyFixturesHiglighted() override { return false; }
        void getOutOfHighLightForPresetSave() override {}
        // Hooked, unlike the other highlight calls around it: anyFixturesHiglighted is fixed at
        // false, and entering a highlight does nothing.
        void releaseAllHighlight(long except) override { detail::callIf(h->releaseAllHighlight, except); }
        void selectNextFixture() override {}
        void selectPreviousFixture() override {}
        void selectAndHighlightFixture(long) override {}
        // Button, shift state and position go to the hook unchanged, in the order the service
        // gives them; no selection follows from the click.
        void formMouseDown(int b, int s, float x, float y) override {
            detail::callIf(h->formMouseDown, b, s, x, y);
        }
        void formMouseUp(int b, int s, float x, float y) override {
            detail::callIf(h->formMouseUp, b, s, x, y);
        }
        void formKeyUp(int k, int s) override { detail::callIf(h->formKeyUp, k, s); }
        void appendToCommandLine(const QString& t) override {
            detail::callIf<const QString&>(h->appendToCommandLine, t);
        }
        // Gives a null rectangle with no way to change it, so code that places itself against the
        // stage plot gets no position from it.
        QRect screenRect() override { return {}; }
        QString currentFixtureLayer() override { return detail::callOr(h->currentFixtureLayer, QString()); }
        // The change is dropped, so currentFixtureLayer goes on giving the same answer as before
        // it.
        void changeFixtureLayer(const QString&) override {}
        bool isCurrentLayerMatrix() override { return detail::callOr(h->isCurrentLayerMatrix, false); }
        void setFixturePosition() override { detail::callIf(h->setFixturePosition); }
        void refreshIcons() override { detail::callIf(h->refreshIcons); }
        void layoutIcons(long first) override { detail::callIf(h->layoutIcons, first); }
        void forceRefresh() override {}
        void setSimulationTimer(bool on) override { detail::callIf(h->setSimulationTimer, on); }
        // Ignores its four arguments and has no hook; a test cannot tell from this fake whether a
        // fixture was switched.
        void turnOnorOffaFixture(long, bool, long, bool) override {}
        void creategroup_Click() override { detail::callIf(h->creategroup_Click); }
        void setStagePlotPicture(const QString& p) override {
            detail::callIf<const QString&>(h->setStagePlotPicture, p);
        }
        void removeFixtureIcon(int f) override { detail::callIf(h->removeFixtureIcon, f); }
        void editexistgroup_Click() override {}
        void savechagestogroup_Click() override {}
        void deletegroupclick_Click() override {}
        void setGroup() override { detail::callIf(h->setGroup); }
        void changeTextBackground_Click() override {}
        void changeTextColor_Click() override {}
    };
    // Gets the hooks base of the enclosing object, which is ready before this member is built and
    // outlives it.
    Fake fake_{this};
    ScopedService<services::StagePlot> scoped_;
};

} // namespace testsupport
