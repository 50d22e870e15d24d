#pragma once
// Key preview for a console window: every key pressed or released in the
// window, whichever of its controls has the focus, is heard once, as the
// console's key code and shift state (platform/InputCodes.h), before the
// control acts on it. Controls made later (a page strip rebuilt) are watched
// as they are added. A control that takes typed text keeps its keys, and the
// keyboard's auto-repeat releases are not heard: a held key is one press.
#include <QObject>
#include <functional>

class QWidget;

namespace platform {

class KeyPreview final : public QObject {
  public:
    using Heard = std::function<void(int keyCode, int shift, bool down)>;
    KeyPreview(QWidget* window, Heard heard);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void watch(QObject* o);
    Heard heard_;
};

// The widget a key event goes to first: a key that a control ignores climbs
// to its parents, and each step passes the event filters again.
bool firstKeyReceiver(const QWidget* w);
// A control the operator types text into: Delete, End and the space bar
// edit it.
bool takesTypedText(const QWidget* w);

} // namespace platform
