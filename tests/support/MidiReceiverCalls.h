/*
 * Stands in for six application services at once and sends selected calls on them to std::function
 * members that a test fills in. A call reaches a fake through its service interface, and the fake
 * looks up the hook of the same name through a pointer to the shared hook table. The hook is read
 * anew at each call, so a test may set, replace or clear it at any time while the object lives.
 * Service methods without an override here keep the behaviour of the Absent base classes.
 */
#pragma once
// Fakes, for one test, of the windows incoming MIDI is offered to: the
// assignment dialog and the master shortcuts (button automation), the button
// screen, the palette window, the group submaster page, the console window
// and the top bar. Each does nothing and takes no message until the test
// sets it; the services that were there come back at the end of the scope.
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "support/ScopedService.h"

#include <functional>

namespace testsupport {

// Kept apart from the class below so that the nested fakes can point to a complete type, and so
// that a test sets hooks directly on the MidiReceiverCalls object.
struct MidiReceiverHooks {
    std::function<bool()> assignDialogVisible;
    // The strings are mutable references: whatever the hook writes into them is seen by the
    // caller.
    std::function<void(QString& note, QString& channel, QString& velocity)> assignRecieveMidi;
    std::function<bool(const QString& note, const QString& channel, const QString& velocity,
                       const QString& sequence)>
        buttonsRecieveMidiNote;
    // Channel comes before note here, unlike the other hooks; as all are strings, a lambda with
    // the two swapped still compiles.
    std::function<bool(const QString& channel, const QString& note, const QString& velocity)>
        palettesRecieveMidiNote;
    // Can both rewrite the caller's strings and answer whether the message was taken.
    std::function<bool(QString& note, QString& channel, QString& velocity)> buttonsRecieveMidiForWing;
    std::function<bool(const QString& note, const QString& channel, const QString& velocity)>
        submastersRecieveMidiNote;
    std::function<void(const QString& note, const QString& channel, const QString& velocity)>
        submastersRecieveMidiGO;
    std::function<bool(const QString& note, const QString& channel, const QString& velocity)>
        mainRecieveMidiNote;
    std::function<bool()> programingMode;
    std::function<void()> cmdProgramingMode_Click;
    std::function<void(bool forward)> stepLayer;
    std::function<void(const QString& note)> switchLayers;
    std::function<void(const QString& text)> showTimeCode;
};

class MidiReceiverCalls : public MidiReceiverHooks {
  public:
    // The fakes are built by their own initialisers before these services, because members are
    // constructed in declaration order, not in the order of this list.
    MidiReceiverCalls()
        : automation_(automationFake_), buttons_(buttonsFake_), palettes_(paletteFake_), frame_(frameFake_),
          programmer_(programmerFake_), bar_(barFake_) {}
    // A copy's fakes would still point to the hooks of the object copied from. Deleting the copy
    // also rules out moves.
    MidiReceiverCalls(const MidiReceiverCalls&) = delete;
    MidiReceiverCalls& operator=(const MidiReceiverCalls&) = delete;

  private:
    using H = MidiReceiverHooks;
    struct AutomationFake : services::AbsentButtonAutomation {
        H* h;
        explicit AutomationFake(H* hooks) : h(hooks) {}
        // The test before the call matters: calling an empty std::function throws
        // std::bad_function_call. Unset, this yields false.
        bool assignDialogVisible() override { return h->assignDialogVisible && h->assignDialogVisible(); }
        void assignRecieveMidi(QString& n, QString& c, QString& v) override {
            if (h->assignRecieveMidi) h->assignRecieveMidi(n, c, v);
        }
    };
    struct ButtonsFake : services::AbsentButtonScreen {
        H* h;
        explicit ButtonsFake(H* hooks) : h(hooks) {}
        bool buttonsRecieveMidiNote(const QString& n, const QString& c, const QString& v,
                                    const QString& s) override {
            return h->buttonsRecieveMidiNote && h->buttonsRecieveMidiNote(n, c, v, s);
        }
        bool buttonsRecieveMidiForWing(QString& n, QString& c, QString& v) override {
            return h->buttonsRecieveMidiForWing && h->buttonsRecieveMidiForWing(n, c, v);
        }
    };
    struct PaletteFake : services::AbsentPaletteWindow {
        H* h;
        explicit PaletteFake(H* hooks) : h(hooks) {}
        bool palettesRecieveMidiNote(const QString& c, const QString& n, const QString& v) override {
            return h->palettesRecieveMidiNote && h->palettesRecieveMidiNote(c, n, v);
        }
    };
    struct FrameFake : services::AbsentPlaybackFrame {
        H* h;
        explicit FrameFake(H* hooks) : h(hooks) {}
        bool submastersRecieveMidiNote(const QString& n, const QString& c, const QString& v) override {
            return h->submastersRecieveMidiNote && h->submastersRecieveMidiNote(n, c, v);
        }
        void submastersRecieveMidiGO(const QString& n, const QString& c, const QString& v) override {
            if (h->submastersRecieveMidiGO) h->submastersRecieveMidiGO(n, c, v);
        }
    };
    struct ProgrammerFake : services::AbsentProgrammer {
        H* h;
        explicit ProgrammerFake(H* hooks) : h(hooks) {}
        bool mainRecieveMidiNote(const QString& n, const QString& c, const QString& v) override {
            return h->mainRecieveMidiNote && h->mainRecieveMidiNote(n, c, v);
        }
    };
    // The hooks are independent: a click does not alter what programingMode answers unless the
    // test's two lambdas share a variable.
    struct BarFake : services::AbsentAppShell {
        H* h;
        explicit BarFake(H* hooks) : h(hooks) {}
        bool programingMode() override { return h->programingMode && h->programingMode(); }
        void cmdProgramingMode_Click() override {
            // The h-> is essential, since the bare name would mean this method and recurse.
            if (h->cmdProgramingMode_Click) h->cmdProgramingMode_Click();
        }
        void stepLayer(bool forward) override {
            if (h->stepLayer) h->stepLayer(forward);
        }
        void switchLayers(const QString& n) override {
            if (h->switchLayers) h->switchLayers(n);
        }
        void showTimeCode(const QString& t) override {
            if (h->showTimeCode) h->showTimeCode(t);
        }
    };

    // Keep the fakes above the scoped services: destruction runs in reverse, so each fake outlives
    // the service scope that was given it.
    AutomationFake automationFake_{this};
    ButtonsFake buttonsFake_{this};
    PaletteFake paletteFake_{this};
    FrameFake frameFake_{this};
    ProgrammerFake programmerFake_{this};
    BarFake barFake_{this};
    ScopedService<services::ButtonAutomation> automation_;
    ScopedService<services::ButtonScreen> buttons_;
    ScopedService<services::PaletteWindow> palettes_;
    ScopedService<services::PlaybackFrame> frame_;
    ScopedService<services::Programmer> programmer_;
    ScopedService<services::AppShell> bar_;
};

} // namespace testsupport
