// The windows whose controls scale with them, on a full-HD and a laptop
// screen: the controls keep their proportions as the window is resized, and
// every label and button is wide enough for its text.
#include "core/Main.h"
#include "core/ShowFile.h"
#include "core/WindowNames.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/MediaPlayer.h"
#include "shell/InstallSeams.h"
#include "shell/frmMultiPlayBackNotice.h"
#include "shell/frmTop.h"
#include "support/ScreenChild.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks window layouts in separate processes, one for each screen size, and judges them from the
// parent test. An environment variable tells the two sides apart: the layout test skips without
// it, and the launching test skips with it, so a child does not start further children. In the
// child, each window is shown, its scaling controls are noted as fractions of the window, and the
// same fractions are expected after resizing. The parent sees only the child's exit code and
// output.
bool isScaleChild() {
    return qEnvironmentVariableIsSet("CORVANTA_SCALE_CHILD");
}

// A control's place and size as fractions of its window. A control at x = 100 in a window 400 wide
// has x = 0.25 and belongs at 125 when the width is 500. The pointer is borrowed from the window.
struct Relative {
    QWidget* control;
    double x, y, w, h;
};

std::vector<Relative> scaled(QWidget& window) {
    std::vector<Relative> out;
    const double W = window.width(), H = window.height();
    // Only direct children are taken, because x() and y() count from the parent and would not be
    // window positions for deeper controls.
    for (QWidget* c : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        // A control the window places on another one follows that one
        // (checked below), not the window's proportions.
        if (c->property("Tag").toString() == QLatin1String("Size") && !c->property("placedOn").isValid())
            out.push_back({c, c->x() / W, c->y() / H, c->width() / W, c->height() / H});
    return out;
}

class ScaledWindowsChild : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true; // the start-up may report what this folder lacks
        allowUnusedAnswers = true;
        startConsoleOnEmptyShow();
        QApplication::processEvents();
    }

    // The proportions hold when the window grows by a quarter and when it
    // comes back; every label and button fits its text at the size the
    // window opened with.
    void check(const char* what, QWidget* window) {
        SCOPED_TRACE(what);
        // A failed ASSERT leaves only this function, so the test still goes on to the next window.
        ASSERT_NE(window, nullptr);
        ASSERT_FALSE(window->isHidden());
        const QSize opened = window->size();
        const std::vector<Relative> design = scaled(*window);
        // With an empty list the comparisons below would pass without having looked at anything.
        EXPECT_FALSE(design.empty()) << "no control scales";
        const QString shot = testsupport::screenshotFolder() +
                             QStringLiteral("/scaled_%1_%2.png").arg(QLatin1String(what)).arg(screenTag());
        EXPECT_TRUE(window->grab().save(shot));
        // A window opened at 400 by 300 goes to 500 by 375 and back. The opened size must come
        // last, because the text checks after the loop measure at whatever size is left.
        for (const QSize size : {QSize(opened.width() * 5 / 4, opened.height() * 5 / 4), opened}) {
            window->resize(size);
            // The size is read back from the window, since its own limits may have kept it from
            // taking the one requested.
            const double W = window->width(), H = window->height();
            for (const Relative& r : design) {
                SCOPED_TRACE(r.control->objectName().toStdString());
                // Positions are whole pixels, so scaling rounds them; 2 pixels of difference are
                // allowed.
                EXPECT_NEAR(r.control->x(), r.x * W, 2);
                EXPECT_NEAR(r.control->y(), r.y * H, 2);
                EXPECT_NEAR(r.control->width(), r.w * W, 2);
                if (!qobject_cast<QComboBox*>(r.control)) {
                    EXPECT_NEAR(r.control->height(), r.h * H, 2);
                }
            }
            for (QWidget* c : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                const QVariant on = c->property("placedOn");
                if (!on.isValid()) continue;
                // The property holds the object name of the control underneath. Both rectangles
                // count from their parents, so the overlap test relies on the two sharing one.
                const QWidget* base = window->findChild<QWidget*>(on.toString());
                ASSERT_NE(base, nullptr) << on.toString().toStdString();
                EXPECT_TRUE(base->geometry().intersects(c->geometry()))
                    << c->objectName().toStdString() << " lies on " << on.toString().toStdString();
            }
        }
        for (QLabel* l : window->findChildren<QLabel*>()) {
            // Wrapped labels need no full-width line, and the tags of a marked-up text would be
            // measured as if they were shown. Other texts are measured line by line, since only
            // the longest line has to fit.
            if (!l->isVisibleTo(window) || l->wordWrap() || l->text().contains(QLatin1Char('<'))) continue;
            for (const QString& line : l->text().split(QLatin1Char('\n')))
                EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(line))
                    << "label " << l->objectName().toStdString() << " \"" << line.toStdString() << "\"";
        }
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(window) || b->text().isEmpty()) continue;
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()))
                << "button " << b->objectName().toStdString() << " \"" << b->text().toStdString() << "\"";
        }
    }

    // Gives a tag such as 1280x800 for the picture's name, so the runs on different screens do not
    // overwrite each other's files.
    static QString screenTag() {
        const QSize s = QGuiApplication::primaryScreen()->size();
        return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
    }
};

} // namespace

TEST_F(ScaledWindowsChild, TheScaledWindowsKeepTheirProportions) {
    if (!isScaleChild()) GTEST_SKIP() << "run by ScaledWindows on a screen of its size";
    auto& shell = services::appShell();
    for (const auto& [what, name] :
         {std::pair{"group_submasters", win::pageSubmasters}, std::pair{"strobe", win::strobe},
          std::pair{"fog", win::fog}, std::pair{"audio_trigger", win::beatDetect}}) {
        shell.showWindow(name);
        // Pending show and layout events are handled first, so that the opened size is settled
        // before check() records it.
        QApplication::processEvents();
        check(what, shell.windowByName(name));
    }
    frmTop::instance().cmdProgramingMode_Click();
    QApplication::processEvents();
    check("console", &Main::instance());
    frmMultiPlayBackNotice& notice = frmMultiPlayBackNotice::showOverConsole();
    check("save_notice", &notice);
    notice.close();
}

TEST(ScaledWindows, OnAFullHdAndALaptopScreen) {
    if (isScaleChild()) GTEST_SKIP() << "the child checks itself";
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const testsupport::ChildRun run =
            testsupport::runOnScreen(size, QStringLiteral("ScaledWindowsChild.*"),
                                     QStringLiteral("CORVANTA_SCALE_CHILD"), QStringLiteral("1"));
        const QByteArray& out = run.output;
        // Without a finished run the exit code says nothing about the layouts.
        ASSERT_TRUE(run.finished) << out.toStdString();
        EXPECT_EQ(run.exitCode, 0) << out.toStdString();
        // A run that skips its test or matches none also exits with 0, so the line reporting one
        // passed test is required as well.
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    }
}
