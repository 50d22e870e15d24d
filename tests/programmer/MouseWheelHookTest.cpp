/*
 * Sends hand-built wheel events to a window and to a control inside it, and checks which of them
 * reach the handler given to hookMouseWheel. Window counts the turns that get past the hook, while
 * turn builds each event from a global position. A second test checks the hook state of two
 * program windows after installAllSeams.
 */
#include "programmer/MouseWheelHook.h"

#include "patch/fixture.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A window whose controls still see every turn.
class Window : public QWidget {
  public:
    int turnsSeen = 0;

  protected:
    void wheelEvent(QWheelEvent* e) override {
        ++turnsSeen;
        // Ignoring leaves the event unaccepted, as for a control that has no use for the wheel.
        e->ignore();
    }
};

struct Call {
    int keys, rotation, x, y;
    bool operator==(const Call&) const = default;
};

void turn(QWidget* at, QPoint global, int delta, Qt::MouseButtons buttons = {},
          Qt::KeyboardModifiers mods = {}) {
    // The local position is worked out from the global one, so a point outside the widget can be
    // sent as well; sendEvent delivers it at once, without looking up what lies under the pointer.
    QWheelEvent e(at->mapFromGlobal(global), global, QPoint(), QPoint(0, delta), buttons, mods,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(at, &e);
}

TEST(MouseWheelHook, TurnsInsideTheWindowReachItsHandlerAndTheControlsStillSeeThem) {
    Window w;
    w.setGeometry(100, 100, 200, 150);
    auto* child = new Window;
    child->setParent(&w);
    child->setGeometry(10, 10, 50, 50);
    std::vector<Call> calls;
    ASSERT_TRUE(programmer::hookMouseWheel(&w, [&](int k, int r, int x, int y) {
        calls.push_back({k, r, x, y});
    }));
    EXPECT_FALSE(programmer::hookMouseWheel(&w, [](int, int, int, int) {})) << "hooked once";

    const QRect frame = w.frameGeometry();
    const QPoint inside = frame.topLeft() + QPoint(20, 20);
    // The left button gives 1 and Shift 4, so the handler must get keys 5.
    turn(child, inside, 120, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(calls, (std::vector<Call>{{1 | 4, 120, inside.x(), inside.y()}})) << "a turn over a control";
    EXPECT_EQ(child->turnsSeen, 1) << "the control under the pointer still has it";

    calls.clear();
    // QRect::right() is left + width - 1, so this point lies one past the last pixel both ways and
    // still has to count.
    const QPoint corner(frame.left() + frame.width(), frame.top() + frame.height());
    turn(&w, corner, -240, Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(calls, (std::vector<Call>{{2 | 8, -240, corner.x(), corner.y()}}))
        << "the right and bottom edges count";
    calls.clear();
    turn(&w, corner + QPoint(1, 0), 120);
    EXPECT_TRUE(calls.empty()) << "outside the rectangle";
    EXPECT_EQ(w.turnsSeen, 2) << "but the window still sees it";

    programmer::unhookMouseWheel(&w);
    turn(&w, inside, 120);
    EXPECT_TRUE(calls.empty());
    programmer::unhookMouseWheel(&w); // unhooked: nothing changes
    EXPECT_FALSE(programmer::isMouseWheelHooked(&w));
}

class MouseWheelHookProgram : public testsupport::ProgramFolderTest {};

TEST_F(MouseWheelHookProgram, TheStagePlotAndTheFrameAreHookedAsTheProgramStarts) {
    installAllSeams();
    // The second run meets windows that are hooked already; they must still be hooked after it.
    installAllSeams();
    EXPECT_TRUE(programmer::isMouseWheelHooked(&fixture::instance()));
    EXPECT_TRUE(programmer::isMouseWheelHooked(&frmPlayBackManager::instance()));
}

} // namespace
