#include "programmer/KeyShortcuts.h"

#include "core/Main.h"
#include "core/MidiService.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/EffectGenerators.h"
#include "platform/InputCodes.h"
#include "platform/KeyRepeat.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>
#include <exception>

namespace programmer {

namespace {

bool& spaceHeld() {
    static bool held = false;
    return held;
}

// The windows whose keys are the console's live keys. The dialogs with keys
// of their own (profile editor, patch, message boxes) are not among them.
const QStringList& consoleWindows() {
    static const QStringList names{QStringLiteral("Main"),
                                   QStringLiteral("frmPlayBackControl"),
                                   QStringLiteral("fixtureList"),
                                   QStringLiteral("Submaster"),
                                   QStringLiteral("MasterFader"),
                                   QStringLiteral("fixture"),
                                   QStringLiteral("frmTop"),
                                   QStringLiteral("frmPageSubmasters"),
                                   QStringLiteral("Shortcuts"),
                                   QStringLiteral("Scheduler"),
                                   QStringLiteral("ShapeGeneratorWin"),
                                   QStringLiteral("dialogFileShapes"),
                                   QStringLiteral("frmSequenceShortcuts"),
                                   QStringLiteral("yarvexVisualizerForm"),
                                   QStringLiteral("frmStrobe"),
                                   QStringLiteral("frmFogControl"),
                                   QStringLiteral("BeatDetect"),
                                   QStringLiteral("frmMediaPlayer")};
    return names;
}

// The console window a widget belongs to, or nullptr.
QWidget* consoleWindowOf(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (consoleWindows().contains(w->objectName())) return w;
        if (w->isWindow()) return nullptr;
    }
    return nullptr;
}

// The frame's own parts around the console windows it holds: a console
// window's border (it keeps the focus after a click on a window without a
// control that takes it, or when the control that had it goes), the area
// behind the windows, the frame itself. The windows with keys of their own
// stay out, border and all.
bool framePart(QWidget* w) {
    if (auto* border = qobject_cast<QMdiSubWindow*>(w))
        return border->widget() && consoleWindows().contains(border->widget()->objectName());
    if (qobject_cast<QMdiArea*>(w) || qobject_cast<QMdiArea*>(w->parentWidget())) return true;
    return w->isWindow() && w->objectName() == QLatin1String("frmPlayBackManager");
}

// The widget a key goes to first: a key an ignoring child leaves climbs to
// its parents, and each step passes the application's filters again.
bool firstReceiver(QWidget* w) {
    if (QWidget* grabber = QWidget::keyboardGrabber()) return w == grabber;
    QWidget* top = w->window();
    QWidget* focus = top->focusWidget();
    return w == (focus ? focus : top);
}

// A control that takes typed text: Delete, End and the space bar edit it.
bool takesText(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) return !line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(w)) return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return !plain->isReadOnly();
    return qobject_cast<QAbstractSpinBox*>(w) != nullptr;
}

class KeyShortcutFilter final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const bool down = e->type() == QEvent::KeyPress;
        if (!down && e->type() != QEvent::KeyRelease) return false;
        if (!watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!firstReceiver(w) || takesText(w)) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        // The repeats of a held key are presses only (platform/KeyRepeat.h).
        if (!down && key->isAutoRepeat()) return true;
        QWidget* window = consoleWindowOf(w);
        const bool frame = !window && framePart(w);
        if (!window && !frame) return false;
        // What is typed into the sequence details is text, not a command.
        if (window && window->objectName() == QLatin1String("Main") && ZLC1::typingInSequenceDetails)
            return false;
        const int code = platform::keyCodeOf(key);
        const int shift = platform::shiftOf(key->modifiers());
        // A key bound to a button or a page of the button screen is its own;
        // the frame's parts have no key handler to hand it there, so this does.
        if (services::buttonAutomation().shortcutKeyBound(code)) {
            if (frame) services::buttonScreen().buttonScreenKey(code, shift, down);
            return false;
        }
        if (down)
            Keyshortcuts(code, shift);
        else
            keyshortcutsup(code, shift);
        return false; // the window still has its own use of the key
    }
};

} // namespace

bool spaceKeyHeld() {
    return spaceHeld();
}

void releaseLiveKeys() {
    spaceHeld() = false;
}

void Keyshortcuts(int keyCode, int shift) {
    if (ZLC1::typingInSequenceDetails || shift != 0) return;
    using namespace platform::keycode;
    try {
        switch (keyCode) {
        case Space:
            if (spaceHeld()) return;
            services::effectGenerators().pressStrobeAll();
            spaceHeld() = true;
            break;
        case End:
            services::midi().tapTempo();
            break;
        case Delete:
            services::appShell().cmdBlackOut_Click();
            break;
        case Insert:
            services::effectGenerators().pressFog();
            break;
        case Pause:
            services::appShell().cmdMasterPause_Click();
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
        // A live key never stops the show with a message.
    }
}

void keyshortcutsup(int keyCode, int shift) {
    using namespace platform::keycode;
    if (keyCode == Insert) services::effectGenerators().releaseFog();
    if (keyCode == Space) {
        services::effectGenerators().releaseStrobeAll();
        spaceHeld() = false;
    }
    if (keyCode == Escape && shift == 1) {
        // As the console's CLEAR ALL button does.
        if (Main::exists()) Main::instance().cmdCreateNew[2]->click();
        services::buttonScreen().pressActivePageButton();
    }
}

void installKeyShortcuts() {
    static KeyShortcutFilter filter;
    if (qApp) qApp->installEventFilter(&filter);
    // Last, so that it sees the keys first and this filter and every window
    // see a held key come up once.
    platform::installKeyRepeatFilter();
}

} // namespace programmer
