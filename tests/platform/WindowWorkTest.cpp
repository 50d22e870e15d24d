#include "platform/WindowWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

using platform::WindowWork;

namespace {
struct Holding {
    Holding() { WindowWork::setHolding(true); }
    ~Holding() {
        WindowWork::setHolding(false);
        WindowWork::run();
    }
};
} // namespace

// Outside the frame's making the work runs at once; inside it waits, each
// owner's part once as asked last, in the order first asked, and the work of
// an owner that has gone is left out.
TEST(WindowWork, WaitsForTheFrameOnceForEachPartAndSkipsOwnersThatWent) {
    QObject label, face;
    auto gone = std::make_unique<QObject>();
    QString drawn;
    WindowWork::later(&label, 0, [&] { drawn += "now "; });
    EXPECT_EQ(drawn, "now ");
    drawn.clear();
    {
        Holding h;
        WindowWork::later(&label, 0, [&] { drawn += "step1 "; });
        WindowWork::later(&face, 3, [&] { drawn += "face3 "; });
        WindowWork::later(gone.get(), 0, [&] { drawn += "gone "; });
        WindowWork::later(&label, 0, [&] { drawn += "step2 "; });
        WindowWork::later(&face, 4, [&] { drawn += "face4 "; });
        gone.reset();
        EXPECT_TRUE(drawn.isEmpty()) << "nothing before the frame is out";
        WindowWork::setHolding(false);
        WindowWork::run();
        EXPECT_EQ(drawn, "step2 face3 face4 ");
    }
}

// Work a tick queued and no windows' place ran (a pumped tick) runs from the
// event loop; a loop run while the frame is still being made (a dialog's)
// leaves it queued.
TEST(WindowWork, WorkNoTickRanRunsFromTheEventLoopOnceTheFrameIsOut) {
    QObject owner;
    int runs = 0;
    WindowWork::setHolding(true);
    WindowWork::later(&owner, 0, [&] { ++runs; });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "the frame is still being made";
    WindowWork::setHolding(false);
    WindowWork::later(&owner, 1, [&] { runs += 10; });
    EXPECT_EQ(runs, 10) << "asked outside the frame: at once";
    WindowWork::setHolding(true);
    WindowWork::later(&owner, 2, [&] { runs += 100; });
    WindowWork::setHolding(false);
    for (int i = 0; i < 5 && runs < 111; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(runs, 111);
}

// Work asked outside the frame while the same part's older work still waits
// from a pumped tick: the newer stands, the older is dropped, and another
// part's waiting work still runs.
TEST(WindowWork, WorkAskedAtOnceDropsTheOlderWorkOfItsPartThatStillWaits) {
    QObject label;
    QString shown;
    WindowWork::setHolding(true);
    WindowWork::later(&label, 0, [&] { shown = "step 3"; });
    WindowWork::later(&label, 1, [&] { shown += " lit"; });
    WindowWork::setHolding(false);
    WindowWork::later(&label, 0, [&] { shown = "step 4"; });
    EXPECT_EQ(shown, "step 4");
    for (int i = 0; i < 5 && !shown.endsWith("lit"); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(shown, "step 4 lit");
}
