#include "platform/KeyPreview.h"

#include "platform/InputCodes.h"

#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace platform {

bool firstKeyReceiver(const QWidget* w) {
    if (const QWidget* grabber = QWidget::keyboardGrabber()) return w == grabber;
    const QWidget* top = w->window();
    const QWidget* focus = top->focusWidget();
    return w == (focus ? focus : top);
}

bool takesTypedText(const QWidget* w) {
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

KeyPreview::KeyPreview(QWidget* window, Heard heard) : QObject(window), heard_(std::move(heard)) {
    watch(window);
}

void KeyPreview::watch(QObject* o) {
    if (!o->isWidgetType()) return;
    o->installEventFilter(this);
    for (QObject* child : o->children())
        watch(child);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::ChildAdded) {
        watch(static_cast<QChildEvent*>(e)->child());
        return false;
    }
    const bool down = e->type() == QEvent::KeyPress;
    if (!down && e->type() != QEvent::KeyRelease) return false;
    auto* w = static_cast<QWidget*>(watched);
    // The same key passes every parent on its way up: it is heard where it
    // starts only.
    if (!firstKeyReceiver(w) || takesTypedText(w)) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (!down && key->isAutoRepeat()) return false;
    heard_(keyCodeOf(key), shiftOf(key->modifiers()), down);
    return false;
}

} // namespace platform
