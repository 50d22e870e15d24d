#include "programmer/KeyShortcuts.h"

#include "core/Main.h"
#include "core/MidiService.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/EffectGenerators.h"
#include "platform/InputCodes.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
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
        QWidget* window = consoleWindowOf(w);
        if (!window) return false;
        // What is typed into the sequence details is text, not a command.
        if (window->objectName() == QLatin1String("Main") && ZLC1::typingInSequenceDetails) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        const int code = platform::keyCodeOf(key);
        const int shift = platform::shiftOf(key->modifiers());
        // A key bound to a button or a page of the button screen is its own.
        if (services::buttonAutomation().shortcutKeyBound(code)) return false;
        if (down) {
            Keyshortcuts(code, shift);
        } else if (!key->isAutoRepeat()) {
            // A held key repeats as release and press; only the real release counts.
            keyshortcutsup(code, shift);
        }
        return false; // the window still has its own use of the key
    }
};

} // namespace

bool spaceKeyHeld() {
    return spaceHeld();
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
}

} // namespace programmer
