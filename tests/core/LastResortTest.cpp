// An error that escapes an event's handler stops at the dispatch: app.log
// has it once in the console's form while the same cause repeats, the event
// counts as not handled and the program goes on.
#include "core/ConsoleApplication.h"
#include "platform/Error.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPushButton>
#include <functional>
#include <stdexcept>

namespace {

class LastResortTest : public testsupport::ProgramFolderTest {};

// An object whose event handler does what it is told.
class Raiser : public QObject {
  public:
    std::function<void()> onEvent;
    int handled = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++handled;
        if (onEvent) onEvent();
        return true;
    }
};

} // namespace

TEST_F(LastResortTest, AnEscapedErrorIsLoggedOnceWhileItRepeatsAndTheProgramGoesOn) {
    auto& app = *static_cast<QApplication*>(QCoreApplication::instance());
    Raiser r;
    QEvent user(QEvent::User);
    auto lines = [this] {
        return QString::fromLatin1(readFile(QStringLiteral("app.log")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };

    // A handler that does not raise: its own answer, nothing logged.
    EXPECT_TRUE(lastresort::dispatch(app, &r, &user));
    EXPECT_TRUE(lines().isEmpty());

    struct Step {
        const char* name;
        std::function<void()> raise;
        int repeats;
        const char* logged; // the new line's text, null: none
    } steps[] = {
        {"subscript out of range, on every tick", [] { platform::raise(platform::ErrSubscript); }, 5,
         "Error 9 (Subscript out of range) in QObject, event User: stopped there, the console goes on"},
        {"another cause", [] { platform::raise(platform::ErrOverflow); }, 2, "Error 6 (Overflow)"},
        {"the first cause again", [] { platform::raise(platform::ErrSubscript); }, 1,
         "Error 9 (Subscript out of range)"},
        {"no error of the console's", [] { throw std::runtime_error("bad thing"); }, 3,
         "Error 0 (bad thing)"},
        {"not even a std::exception", [] { throw 42; }, 1, "Error 0 (an error of an unknown kind)"},
    };
    int expectedLines = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        r.onEvent = s.raise;
        const int before = r.handled;
        for (int i = 0; i < s.repeats; ++i)
            EXPECT_FALSE(lastresort::dispatch(app, &r, &user));
        EXPECT_EQ(r.handled, before + s.repeats);
        const QStringList l = lines();
        ASSERT_EQ(l.size(), ++expectedLines) << qPrintable(l.join('\n'));
        EXPECT_TRUE(l.back().contains(QLatin1String(s.logged))) << qPrintable(l.back());
    }

    // Still dispatching as before.
    r.onEvent = nullptr;
    EXPECT_TRUE(lastresort::dispatch(app, &r, &user));
    EXPECT_EQ(lines().size(), expectedLines);

    // A click whose slot raises, as a button's handler does: the error comes
    // up through the button's signal and the widget's event handling.
    QPushButton button;
    button.resize(40, 20);
    int pressed = 0;
    QObject::connect(&button, &QPushButton::pressed, [&] {
        ++pressed;
        platform::raise(platform::ErrSubscript);
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(lastresort::dispatch(app, &button, &press));
    EXPECT_EQ(pressed, 1);
    ASSERT_EQ(lines().size(), expectedLines + 1);
    EXPECT_TRUE(lines().back().contains(
        QStringLiteral("Error 9 (Subscript out of range) in QPushButton, event MouseButtonPress")))
        << qPrintable(lines().back());
}
