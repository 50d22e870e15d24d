#include "platform/Timer.h"
#include "platform/Arr.h"
#include "platform/Dialogs.h"
#include "platform/ThreadPriority.h"
#include "platform/TickPump.h"
#include "support/TestEnv.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <grp.h>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;

TEST(ManualTime, FiresDueTimersInOrderAndNeverReenters) {
    Timer a, b;
    std::vector<QString> log;
    const qint64 t0 = nowMs(); // an earlier test may have stepped the clock
    a.setInterval(50);
    b.setInterval(65);
    a.onTick = [&] {
        log.push_back(QStringLiteral("a%1").arg(nowMs() - t0));
        a.fire(); // a handler re-entered from inside itself is dropped
    };
    b.onTick = [&] { log.push_back(QStringLiteral("b%1").arg(nowMs() - t0)); };
    a.setEnabled(true);
    b.setEnabled(true);
    ManualTime::advance(130);
    EXPECT_EQ(log, (std::vector<QString>{"a50", "b65", "a100", "b130"}));
    a.setEnabled(false);
    ManualTime::advance(100);
    EXPECT_EQ(log.back(), QStringLiteral("b195"));
}

// A test that ran on the real clock with timers armed by hand-stepped time
// once made the next step spin for ever.
TEST(ManualTime, AStepOnTheRealClockFiresNothingAndReturns) {
    Timer t;
    int fired = 0;
    t.onTick = [&] { ++fired; };
    t.setInterval(5);
    t.setEnabled(true);
    ManualTime::enable(false);
    ManualTime::advance(20);
    ManualTime::enable(true);
    EXPECT_EQ(fired, 0);
    ManualTime::advance(5);
    EXPECT_EQ(fired, 1) << "back on hand-stepped time the timer steps again";
}

TEST(Arr, GrowsKeepingContentsAndRefusesOutOfRange) {
    Arr<int> v(1, 3, 7);
    v(2) = 5;
    v.redim(1, 5, 9);
    EXPECT_EQ(v(1), 7);
    EXPECT_EQ(v(2), 5);
    EXPECT_EQ(v(5), 9);
    v.redim(1, 2);
    EXPECT_EQ(v.ubound(), 2);
    try {
        v(3) = 1;
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrSubscript);
    }
    EXPECT_THROW(v(0), Error);
    Arr2<int> t;
    t.redim(1, 8, 0, 3);
    t(8, 3) = 4;
    t.redim(1, 8, 0, 10);
    EXPECT_EQ(t(8, 3), 4);
    EXPECT_THROW(t(9, 0), Error);
}

TEST(DialogScript, AnswersInOrderAndRecordsPrompts) {
    DialogScript s;
    s.answer(vbNo).answer(QStringLiteral("/tmp/x.ZCF"));
    EXPECT_EQ(msgBox("Save?", vbYesNo), vbNo);
    EXPECT_EQ(openFileDialog("Open", "/tmp", "*.ZCF"), QStringLiteral("/tmp/x.ZCF"));
    EXPECT_TRUE(s.exhausted());
    int unexpected = 0;
    s.onUnexpected = [&](const Prompt&) { ++unexpected; };
    EXPECT_EQ(msgBox("Again?", vbYesNo), vbCancel);
    EXPECT_EQ(unexpected, 1);
    EXPECT_EQ(s.texts(), (QStringList{"Save?", "Open", "Again?"}));
}

// Work nobody at the console waits on: no prompt takes a queued answer, each
// answers what changes nothing, and its text is told as a notice, once while
// the same text repeats; a scope without any prompt ends the repeat.
TEST(PromptsAsNotices, AnswerWithoutWaitingAndTellARepeatedTextOnce) {
    DialogScript s;
    s.answer(vbYes);
    {
        PromptsAsNotices quiet;
        EXPECT_EQ(msgBox("Replace?", vbYesNo), vbNo);
        EXPECT_EQ(msgBox("Replace?", vbYesNo), vbNo);
        EXPECT_EQ(msgBox("Retry?", vbRetryCancel), vbCancel);
        EXPECT_EQ(msgBox("Gone", vbOKOnly), vbOK);
        EXPECT_EQ(inputBox("Name?"), QString());
        EXPECT_EQ(saveFileDialog("Save As", "/tmp", "*.ZCF"), QString());
        int colour = 5;
        EXPECT_FALSE(colorDialog(colour));
        EXPECT_EQ(colour, 5);
    }
    {
        PromptsAsNotices quiet;
        msgBox("Save As"); // the text last told: its cause repeats
    }
    { PromptsAsNotices quiet; }
    {
        PromptsAsNotices quiet;
        msgBox("Save As");
    }
    EXPECT_EQ(msgBox("Save?", vbYesNo), vbYes) << "outside the scope the script answers again";
    QStringList told;
    for (const Prompt& p : s.prompts())
        told << (p.kind == Prompt::Notify ? QStringLiteral("notice: ") : QStringLiteral("box: ")) + p.text;
    EXPECT_EQ(told, (QStringList{"notice: Replace?", "notice: Retry?", "notice: Gone", "notice: Name?",
                                 "notice: Save As", "notice: Save As", "box: Save?"}));
    EXPECT_TRUE(s.exhausted());
}

// While the user-interface thread waits for slow work (a save), the pump runs
// the work elsewhere and keeps the tick at its deadlines on this thread; where
// no tick may run (with hand-stepped time, inside the tick itself) the work
// simply runs here.
TEST(TickPump, KeepsTheTickWhileTheWorkRunsElsewhereAndOnlyWhereItMay) {
    ManualTime::enable(false);
    struct Back {
        ~Back() { ManualTime::enable(true); }
    } back;
    Timer tick(nullptr, true);
    std::vector<std::thread::id> tickThreads;
    int full = 0;
    tick.onTick = [&] { ++full; };
    TickPump::install(tick, [&] {
        EXPECT_TRUE(TickPump::inPumpedTick());
        tickThreads.push_back(std::this_thread::get_id());
    });
    struct Off {
        Timer& t;
        ~Off() { TickPump::uninstall(t); }
    } off{tick};
    tick.setInterval(5);
    tick.setEnabled(true);

    std::thread::id workThread;
    TickPump::whileTicking([&] {
        workThread = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
    });
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_GE(tickThreads.size(), 4u) << "an 80 ms wait at a 5 ms tick";
    EXPECT_EQ(full, 0) << "nothing but the pumped tick runs meanwhile";
    for (const auto& t : tickThreads)
        EXPECT_EQ(t, std::this_thread::get_id());
    EXPECT_FALSE(TickPump::inPumpedTick());

    // What the work raised reaches the caller.
    EXPECT_THROW(TickPump::whileTicking([] { raise(ErrDiskFull, QStringLiteral("full")); }), Error);

    // Inside the tick, and with the tick stopped, the work runs here.
    tickThreads.clear();
    tick.onTick = [&] { TickPump::whileTicking([&] { workThread = std::this_thread::get_id(); }); };
    tick.fire();
    EXPECT_EQ(workThread, std::this_thread::get_id());
    tick.setEnabled(false);
    workThread = {};
    TickPump::whileTicking([&] { workThread = std::this_thread::get_id(); });
    EXPECT_EQ(workThread, std::this_thread::get_id());
    EXPECT_TRUE(tickThreads.empty());
}

// A timer aimed at a time of its own (the master tick) keeps that time in the
// pump, and work that would overlap it lets it run first only when it is due
// within the work's time; an interval timer says no time, so nothing waits.
TEST(TickPump, AnAimedTickIsKeptAndRunsBeforeWorkThatWouldOverlapIt) {
    ManualTime::enable(false);
    struct Back {
        ~Back() { ManualTime::enable(true); }
    } back;
    Timer tick(nullptr, true);
    int pumped = 0;
    std::vector<double> ranAt;
    tick.onTick = [] {};
    TickPump::install(tick, [&] {
        ++pumped;
        ranAt.push_back(nowMsF());
        tick.scheduleAt(nowMsF() + 30);
    });
    struct Off {
        Timer& t;
        ~Off() { TickPump::uninstall(t); }
    } off{tick};
    tick.setInterval(30);
    tick.setEnabled(true);

    TickPump::keepTheNextTick(1000);
    EXPECT_EQ(pumped, 0) << "an interval timer names no time to wait for";

    const double due = nowMsF() + 8;
    tick.scheduleAt(due);
    TickPump::keepTheNextTick(2);
    EXPECT_EQ(pumped, 0) << "due later than the work takes";
    TickPump::keepTheNextTick(50);
    ASSERT_EQ(pumped, 1);
    EXPECT_GE(ranAt.back(), due) << "never before its time";

    // The pump keeps the aimed time, not the interval after the last run.
    pumped = 0;
    tick.scheduleAt(nowMsF() + 4);
    TickPump::whileTicking([] { std::this_thread::sleep_for(std::chrono::milliseconds(75)); });
    EXPECT_GE(pumped, 2);
    EXPECT_LE(pumped, 4);

    // A tick due just after the work ends is run before the pump returns:
    // the caller's rest would make it late.
    pumped = 0;
    ranAt.clear();
    tick.setEnabled(false);
    tick.setEnabled(true);
    const double soon = nowMsF() + 30;
    tick.scheduleAt(soon);
    TickPump::whileTicking([] { std::this_thread::sleep_for(std::chrono::milliseconds(25)); });
    ASSERT_GE(pumped, 1) << "the tick due as the work ended was left to the event loop";
    EXPECT_GE(ranAt.front(), soon);
}

namespace {
// The kernel's own word for the calling thread (the thread library's call
// answers from a copy of its own).
int policyOfThisThread() {
    return sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
}
int niceOfThisThread() {
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}
} // namespace

// A hold lifts the thread above every ordinary one only while it lasts: holds
// nest, the last one's end gives the thread back its own niceness, and a
// thread started meanwhile comes out ordinary rather than real-time.
TEST(OnTimeHold, NestsGivesTheNicenessBackAndStartsThreadsOrdinary) {
    const int nice = niceOfThisThread();
    ASSERT_EQ(policyOfThisThread(), SCHED_OTHER);
    {
        OnTimeHold outer;
        if (!OnTimeHold::held()) GTEST_SKIP() << "this system refuses real-time scheduling";
        EXPECT_EQ(policyOfThisThread(), SCHED_RR);
        { OnTimeHold inner; }
        EXPECT_TRUE(OnTimeHold::held()) << "the outer hold still lasts";
        EXPECT_EQ(policyOfThisThread(), SCHED_RR);
        int started = -1;
        std::thread([&started] { started = policyOfThisThread(); }).join();
        EXPECT_EQ(started, SCHED_OTHER);
    }
    EXPECT_FALSE(OnTimeHold::held());
    EXPECT_EQ(policyOfThisThread(), SCHED_OTHER);
    EXPECT_EQ(niceOfThisThread(), nice);
}

namespace {
// Drops every right of the process (a child of the test's): an ordinary user
// from here on, with the limits it has.
bool becomeNobody() {
    const gid_t nogroup = 65534;
    const uid_t nobody = 65534;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(nogroup, nogroup, nogroup) != 0 ||
                           setresuid(nobody, nobody, nobody) != 0))
        return false;
    // Without the right, a niceness below the thread's own is refused.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, tid);
    return setpriority(PRIO_PROCESS, tid, nice - 1) != 0;
}

// Holds and ends twice as an ordinary user that may use real-time
// priorities by its limit alone (the usual grant of an audio group). Where
// the limit cannot be had (a container that may not raise it), the first
// hold is taken while the process still has its rights, which leaves the
// thread in the state such a user's hold puts it in, and only ends as the
// ordinary user. 0, or what went wrong.
int holdAndEndAsAnOrdinaryUser() {
    rlimit rt{};
    getrlimit(RLIMIT_RTPRIO, &rt);
    rt.rlim_cur = std::max<rlim_t>(rt.rlim_max, geteuid() == 0 ? 10 : 0);
    rt.rlim_max = rt.rlim_cur;
    const bool byLimit = rt.rlim_cur >= 5 && setrlimit(RLIMIT_RTPRIO, &rt) == 0;
    std::optional<OnTimeHold> first;
    if (!byLimit) {
        first.emplace();
        if (!OnTimeHold::held()) return 10;
    }
    if (!becomeNobody()) return 11;
    for (int round = 0; round < (byLimit ? 2 : 1); ++round) {
        {
            std::optional<OnTimeHold> hold;
            if (!first) hold.emplace();
            if (!OnTimeHold::held()) return 1;
            if (policyOfThisThread() != SCHED_RR) return 2;
            first.reset();
        }
        if (policyOfThisThread() != SCHED_OTHER) return 3;
        if (OnTimeHold::held()) return 4;
        // Threads started after an end still come out ordinary.
        int started = -1;
        std::thread([&started] { started = policyOfThisThread(); }).join();
        if (started != SCHED_OTHER) return 5;
    }
    return 0;
}
} // namespace

// A user the system grants real time by a limit, not by the right to change
// scheduling, may not clear the flag that starts its threads ordinary: the
// hold's end must keep it, or the system refuses the end and the thread
// stays real-time for the rest of the run. Each hold ends with the thread
// ordinary, and held() says what the thread is.
TEST(OnTimeHold, EndsForAUserGrantedRealTimeByALimitAlone) {
    if (geteuid() != 0) {
        rlimit rt{};
        if (getrlimit(RLIMIT_RTPRIO, &rt) != 0 || rt.rlim_max < 5)
            GTEST_SKIP() << "needs root to make an ordinary user with real-time rights, or a real-time "
                            "limit (ulimit -r) of 5 or more for this one";
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(holdAndEndAsAnOrdinaryUser());
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    if (code == 10) GTEST_SKIP() << "this system refuses real-time scheduling";
    if (code == 11) GTEST_SKIP() << "the child could not become an ordinary user";
    const char* what[] = {"",
                          "the hold was refused",
                          "the hold did not make the thread real-time",
                          "the hold's end left the thread real-time",
                          "held() said held after the end",
                          "a thread started after the end came out real-time"};
    EXPECT_EQ(code, 0) << (code > 0 && code < 6 ? what[code] : "an unknown failure");
}

// An aimed timer holds its thread for its own work only: while the thread
// waits for the timer's wake and in its handler until the handler releases
// it. Any other event handled in between (here a posted call, and one of a
// loop the handler runs inside itself, as a dialog does) runs at the
// thread's own priority, and the hold comes back as the thread waits again,
// ahead of the wake.
TEST(OnTimeHold, AnAimedTimerHoldsOnlyItsWaitAndItsOwnWork) {
    {
        OnTimeHold probe;
        if (!OnTimeHold::held()) GTEST_SKIP() << "this system refuses real-time scheduling";
    }
    ManualTime::enable(false);
    struct Back {
        ~Back() { ManualTime::enable(true); }
    } back;
    Timer tick(nullptr, true);
    tick.setInterval(40);
    tick.setEnabled(true);
    // The timer's guard watches the thread's waits from its first hold on;
    // this test's look at the waits comes after the guard's own.
    tick.scheduleAt(nowMsF() + 4);
    tick.setEnabled(false);
    tick.setEnabled(true);
    struct Seen {
        int ticks = 0, waitsHeld = 0, waitsOrdinary = 0, othersHeld = 0, othersOrdinary = 0;
        int othersBeforeTheWake = 0;
        bool heldInTick = true, heldAfterRelease = false, heldInNestedLoop = false;
    } seen;
    bool wakeDue = false;
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     [&] { (OnTimeHold::held() ? seen.waitsHeld : seen.waitsOrdinary) += wakeDue ? 1 : 0; });
    auto other = [&] {
        QTimer::singleShot(0, &loop, [&] {
            (OnTimeHold::held() ? seen.othersHeld : seen.othersOrdinary)++;
            if (wakeDue) ++seen.othersBeforeTheWake;
        });
    };
    tick.onTick = [&] {
        wakeDue = false;
        seen.heldInTick = seen.heldInTick && OnTimeHold::held();
        if (++seen.ticks == 1) {
            QEventLoop nested;
            QTimer::singleShot(0, &nested, [&] {
                seen.heldInNestedLoop = OnTimeHold::held();
                nested.quit();
            });
            nested.exec();
        }
        tick.releaseHold();
        seen.heldAfterRelease = seen.heldAfterRelease || OnTimeHold::held();
        if (seen.ticks < 6) {
            // The next wake within the hold time: held from when the thread
            // waits again, but not for the other event that comes first.
            tick.scheduleAt(nowMsF() + 4);
            wakeDue = true;
            other();
        } else {
            QTimer::singleShot(0, &loop, [&] { loop.quit(); });
        }
    };
    tick.scheduleAt(nowMsF() + 4);
    wakeDue = true;
    other();
    loop.exec();
    EXPECT_EQ(seen.ticks, 6);
    EXPECT_TRUE(seen.heldInTick) << "the timer's own handler runs held";
    EXPECT_FALSE(seen.heldInNestedLoop) << "an event of a loop inside the handler is not the handler's";
    EXPECT_FALSE(seen.heldAfterRelease);
    EXPECT_EQ(seen.othersHeld, 0) << "another event ran held";
    EXPECT_GT(seen.othersBeforeTheWake, 0) << "no other event came between an aim and its wake";
    EXPECT_GT(seen.waitsHeld, 0);
    EXPECT_EQ(seen.waitsOrdinary, 0) << "the thread waited for a wake unheld";
    tick.setEnabled(false);
    EXPECT_FALSE(OnTimeHold::held());

    // A handler that names no next time leaves the thread ordinary.
    tick.setEnabled(true);
    tick.onTick = [&] { loop.quit(); };
    tick.scheduleAt(nowMsF() + 30);
    loop.exec();
    EXPECT_FALSE(OnTimeHold::held()) << "the handler named no next time";
    tick.setEnabled(false);
}
