#include "platform/KeyRepeat.h"

#include "platform/Timer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <optional>

namespace platform {

namespace {

class KeyRepeatFilter final : public QObject {
  public:
    KeyRepeatFilter() {
        wait_.setInterval(keyRepeatPairWaitMs);
        wait_.onTick = [this] { deliverHeld(); };
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (delivering_ || (type != QEvent::KeyPress && type != QEvent::KeyRelease)) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (type == QEvent::KeyRelease) {
            if (key->isAutoRepeat()) return true;
            // Only the keyboard's own events come in pairs; a release made by
            // the program (no scan code) goes on at once.
            deliverHeld();
            if (key->nativeScanCode() == 0) return false;
            held_ = Held{watched,
                         key->key(),
                         key->modifiers(),
                         key->nativeScanCode(),
                         key->nativeVirtualKey(),
                         key->nativeModifiers(),
                         key->text(),
                         key->timestamp()};
            wait_.setEnabled(true);
            return true;
        }
        if (held_) {
            if (key->nativeScanCode() == held_->scanCode && key->timestamp() == held_->timestamp) {
                // A repeat: the key never came up.
                held_.reset();
                wait_.setEnabled(false);
                return false;
            }
            deliverHeld();
        }
        return false;
    }

  private:
    struct Held {
        QPointer<QObject> receiver;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode, virtualKey, nativeModifiers;
        QString text;
        quint64 timestamp;
    };

    void deliverHeld() {
        wait_.setEnabled(false);
        if (!held_) return;
        const Held h = *held_;
        held_.reset();
        if (!h.receiver) return;
        QKeyEvent release(QEvent::KeyRelease, h.key, h.modifiers, h.scanCode, h.virtualKey, h.nativeModifiers,
                          h.text);
        release.setTimestamp(h.timestamp);
        delivering_ = true;
        QCoreApplication::sendEvent(h.receiver, &release);
        delivering_ = false;
    }

    std::optional<Held> held_;
    Timer wait_;
    bool delivering_ = false;
};

} // namespace

void installKeyRepeatFilter() {
    static KeyRepeatFilter* filter = nullptr;
    if (!QCoreApplication::instance()) return;
    if (!filter) filter = new KeyRepeatFilter();
    // Installed again, it moves in front of the filters installed since.
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace platform
