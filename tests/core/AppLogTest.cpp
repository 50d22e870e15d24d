/*
 * Pins down the text log by its exact bytes: messages go in through writeAppLog or the error
 * report functions, and app.log in the program folder is then compared as a whole, line ends
 * included. The fixture sets the clock by hand, so the time in the expected lines is known. One
 * error report is checked as a message box, two as log lines.
 */
#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "support/TestEnv.h"

#include <QDir>
#include <stdexcept>

namespace {

class AppLogTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Day 19 cannot pass for a month, so the expected stamp 19/12/2026 also proves the
        // day-first order.
        platform::ManualTime::setDateTime(QDateTime(QDate(2026, 12, 19), QTime(4, 10, 1)));
    }
};

TEST_F(AppLogTest, EachCallAppendsOneLineWithTimeAndMessage) {
    writeAppLog(QStringLiteral("Error in Sequence Step"));
    // The leading space survives, and the accented letter lands as the single Latin-1 byte E9, not
    // as two UTF-8 bytes.
    writeAppLog(QString::fromUtf8(" Fade From caf\u00e9"));
    EXPECT_EQ(readFile("app.log"), QByteArray("#Time:19/12/2026 04:10:01Error in Sequence Step#\r\n"
                                              "#Time:19/12/2026 04:10:01 Fade From caf\xe9#\r\n"));
}

TEST_F(AppLogTest, KeepsWhatTheLogHeldBefore) {
    writeFile("app.log", "old line\r\n");
    writeAppLog(QStringLiteral("x"));
    EXPECT_EQ(readFile("app.log"), QByteArray("old line\r\n#Time:19/12/2026 04:10:01x#\r\n"));
}

TEST_F(AppLogTest, AFailedWriteReachesNoCaller) {
    QDir().mkpath(file("app.log")); // a folder where the log should be
    EXPECT_NO_THROW(writeAppLog(QStringLiteral("lost")));
}

TEST_F(AppLogTest, ErrorReportsNameTheOperationAndTheDescription) {
    // The answer is queued before the call, because reportError puts up a message box.
    dialogs().answer(platform::vbOK);
    reportError(QStringLiteral("fillInOtherActiveFixturesOnCurrentPlayback"),
                platform::Error(platform::ErrSubscript));
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_EQ(dialogs().prompts()[0].text,
              QStringLiteral("error in fillInOtherActiveFixturesOnCurrentPlayback: ") +
                  platform::describeError(platform::ErrSubscript));

    reportErrorToLog(QStringLiteral("Error setting fadetime:"),
                     platform::Error(platform::ErrOverflow, "Overflow"));
    reportErrorToLog(QStringLiteral("PaintPreview Error:"), std::runtime_error("bad picture"));
    EXPECT_EQ(readFile("app.log"),
              QByteArray("#Time:19/12/2026 04:10:01Error setting fadetime:Overflow#\r\n"
                         "#Time:19/12/2026 04:10:01PaintPreview Error:bad picture#\r\n"));
}

} // namespace
