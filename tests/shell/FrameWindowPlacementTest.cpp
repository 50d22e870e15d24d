// Where a window inside the frame opens: never over the top bar.
#include "core/ZLC1.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/WindowPlacement.h"
#include "shell/frmTop.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class FrameWindowPlacementTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true; // the start-up may report what this folder lacks
        ZLC1::resetToEmpty();
        ZLC1::initialiseForStartup();
        installAllSeams();
        shell::openConsoleWindows();
        // Pending show and layout events have to run before the test reads any geometry.
        QApplication::processEvents();
    }
};

TEST_F(FrameWindowPlacementTest, AWindowOfTheFrameOpensUnderTheTopBarAndInsideTheFrame) {
    QMdiArea* area = frmPlayBackManager::instance().mdiArea();
    QWidget* bar = frmTop::instance().parentWidget();
    ASSERT_TRUE(bar && bar->isVisible());
    // The bar shares its parent with the frame's windows, so both geometries use the same
    // coordinates and can be compared directly.
    ASSERT_EQ(bar->parentWidget(), area->viewport());
    const QRect barPlace = bar->geometry();
    // QRect::bottom() is the last row inside the rectangle, so a bar of 60 rows from 0 ends at 59
    // and the first free row is 60.
    const int under = barPlace.bottom() + 1;
    const int width = area->viewport()->width();
    const int room = area->viewport()->height() - under;
    // The last case needs 130 rows below the bar, 30 of gap and 100 of window, so a smaller frame
    // would spoil the table.
    ASSERT_GT(room, 200);
    const struct {
        const char* what;
        QRect place;
        QRect expected;
    } cases[] = {
        {"at the frame's corner", QRect(0, 0, 300, 100), QRect(0, under, 300, 100)},
        {"over the bar's middle", QRect(400, 10, 300, 100), QRect(400, under, 300, 100)},
        {"over the bar, off the right edge", QRect(width - 100, 5, 300, 100),
         QRect(width - 300, under, 300, 100)},
        {"taller than the room under the bar", QRect(50, 0, 300, room + 80), QRect(50, under, 300, room)},
        {"already under the bar", QRect(20, under + 30, 300, 100), QRect(20, under + 30, 300, 100)},
    };
    // In a viewport 1000 wide, the case off the right edge asks for x 900 and has to end at 700,
    // where its 300 columns just fit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* content = new QWidget;
        QMdiSubWindow* sub = area->addSubWindow(content, Qt::FramelessWindowHint);
        // The place is set before show(), so the test sees what the opening does to it.
        sub->setGeometry(c.place);
        sub->show();
        QApplication::processEvents();
        EXPECT_EQ(sub->geometry(), c.expected);
        EXPECT_FALSE(sub->geometry().intersects(bar->geometry()));
        delete sub;
    }
    // The bar itself keeps its place when it is shown again.
    bar->hide();
    // Showing the bar sends it through an opening too, and it must not be pushed below its own
    // place.
    bar->show();
    EXPECT_EQ(bar->geometry(), barPlace);
}

} // namespace
