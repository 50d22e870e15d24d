#pragma once
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/Timer.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

class Environment : public ::testing::Environment {
  public:
    void SetUp() override;
};

// A dialog script that remembers what was queued, so that a test can be told
// which of its answers no prompt ever took.
class TestDialogs : public platform::DialogScript {
  public:
    TestDialogs& answer(platform::Answer a);
    // The queued answers no prompt has taken yet, in queue order.
    std::vector<platform::Answer> unused() const;

  private:
    std::vector<platform::Answer> queued_;
};

// Readable answers in failure messages: message-box results by name.
std::string describe(const platform::Answer& a);

// The console's windows as a test found them: the top-level windows and the
// frame's sub-windows, with their places, their visibility and the frame's
// stacking order. Restoring hides what the test opened and puts back what it
// moved, resized, hid or raised, so that the next test meets the same screen.
class WindowsSnapshot {
  public:
    void take();
    void restore() const;

  private:
    struct Window {
        QPointer<QWidget> widget;
        QRect geometry;
        bool hidden = true;
    };
    std::vector<Window> windows_;
    // Per frame, its sub-windows from the bottom up.
    std::vector<std::vector<QPointer<QWidget>>> stacks_;
};

// A fixture that starts from the program's own reset (showreset::resetShow,
// as New and Load run it) with no control holding the focus, its own empty
// program folder and a dialog script that fails the test on any prompt it
// was not told to expect, and on any answer the test queued that no prompt
// took. It leaves the console's windows as it found them.
class ProgramFolderTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    QString folder() const { return dir_->path(); }
    QString file(const QString& relative) const { return dir_->path() + QLatin1Char('/') + relative; }
    // Writes a file below the program folder, creating folders as needed.
    void writeFile(const QString& relative, const QByteArray& bytes);
    QByteArray readFile(const QString& relative) const;
    // The program's own start (its seams, its windows, Main's load) on an
    // empty 512-channel show named in zlc.ini, as the window tests need it.
    void startConsoleOnEmptyShow();
    TestDialogs& dialogs() { return *script_; }
    bool allowUnexpectedPrompts = false;
    // Only for a test that pins a prompt the program does not yet show; say why.
    bool allowUnusedAnswers = false;

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TestDialogs> script_;
    WindowsSnapshot windows_;
};

// The error number that f raises (0 when it raises none), and its description.
template <typename F> int errorNumberOf(F&& f, QString* description = nullptr) {
    try {
        f();
    } catch (const platform::Error& e) {
        if (description) *description = e.description();
        return e.number();
    }
    return 0;
}

// Path of a fixture file in tests/data.
QString dataFile(const QString& name);

// The folder this run's screenshots go to: $CORVANTA_SCREENSHOTS, or else a
// folder of the run's own under the temporary folder, made on first use, so
// that a build tree may be read-only and two runs never overwrite each
// other's pictures. A failing test names it in its output; a run whose tests
// all passed removes the folder it made (a given one stays).
QString screenshotFolder();
// Installs the listener that names that folder under a failing test.
void nameScreenshotFolderOnFailure();

} // namespace testsupport

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
