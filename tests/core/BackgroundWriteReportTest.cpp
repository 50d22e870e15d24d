// A settings write that fails in the background (a timer's, the network's,
// the delayed writer's) reaches the operator as one line in app.log and the
// title's status text, never as a message box, once while the cause repeats.
#include "core/ErrorReport.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "platform/DurableFile.h"
#include "platform/IniFile.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

class BackgroundWriteReportTest : public testsupport::ProgramFolderTest {
  protected:
    struct Shell : services::AbsentAppShell {
        QStringList shown;
        bool oneConsole() override { return true; }
        void printOnTopBar(const QString& text) override { shown << text; }
    } shell;
    testsupport::ScopedService<services::AppShell> shellInPlace{shell};
    // Only the reports about this test's files: a window an earlier test left
    // may store its place while the disk is "full" and is reported the same way.
    QStringList ours() const {
        QStringList out;
        for (const QString& m : shell.shown)
            if (m.contains(file(QStringLiteral("zlc.ini"))) || m.contains(QLatin1String("shortcutsStatus.ini")))
                out << m;
        return out;
    }
    QString full(const char* name) const {
        return QStringLiteral("Disk full: cannot write \"") + file(QLatin1String(name)) +
               QStringLiteral("\" (No space left on device)");
    }
};

TEST_F(BackgroundWriteReportTest, IsLoggedAndShownInTheTitleOnceWhileTheCauseRepeats) {
    reportBackgroundWritesFailing();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    platform::iniFlushPending();
    writeFile("zlc.ini", "[Main]\r\nA=0\r\n");
    writeFile("Sequences/Gig/shortcutsStatus.ini", "[Buttons]\r\nIntro=on\r\n");
    {
        platform::WriteFault disk(platform::WriteFault::Write, ENOSPC);
        for (int i = 1; i <= 3; ++i)
            miscGlobalFunctions::writeIniValue(file("zlc.ini"), "Main", "A", QString::number(i));
        EXPECT_TRUE(ours().isEmpty()) << "shown from the event loop, never inside the writer";
        QCoreApplication::processEvents();
        ASSERT_EQ(ours(), QStringList{full("zlc.ini")});

        // The delayed writer's failure comes from its own thread the same way.
        platform::iniWriteSoon(file("Sequences/Gig/shortcutsStatus.ini"), "Buttons", "Intro", "off");
        QElapsedTimer t;
        t.start();
        while (ours().size() < 2 && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_EQ(ours().size(), 2);
    EXPECT_EQ(ours()[1], full("Sequences/Gig/shortcutsStatus.ini"));
    const QString log = QString::fromLatin1(readFile("app.log"));
    EXPECT_EQ(log.count(full("zlc.ini")), 1) << log.toStdString();
    EXPECT_EQ(log.count(full("Sequences/Gig/shortcutsStatus.ini")), 1) << log.toStdString();
    EXPECT_EQ(readFile("zlc.ini"), "[Main]\r\nA=0\r\n");
    EXPECT_EQ(readFile("Sequences/Gig/shortcutsStatus.ini"), "[Buttons]\r\nIntro=on\r\n");
}

} // namespace
