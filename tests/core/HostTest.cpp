// The show state, the codecs and the engine prompt through the host: the
// windows' dialogs once they are registered, a test's script, or app.log.
#include "core/Host.h"
#include "core/ErrorReport.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "shell/InstallSeams.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Answers yes to each message box and keeps its text and style. It passes nothing on, so a message
// that lands here does not reach the dialog script.
class RecordingHost : public services::AbsentHost {
  public:
    int msgBox(const QString& prompt, int style, const QString&) override {
        prompts << prompt;
        styles << style;
        return platform::vbYes;
    }
    QStringList prompts;
    QList<int> styles;
};

TEST(HostTest, WithoutWindowsOrScriptAPromptIsLoggedAndCancelled) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The program folder is shared by the whole process: it is kept here and put back at the end,
    // and in between app.log goes to the temporary folder.
    const QString before = platform::programFolder();
    platform::setProgramFolder(dir.path());
    // An active script would answer the prompts below, and nothing would be logged as unanswered.
    ASSERT_EQ(platform::DialogScript::active(), nullptr);
    // The answer is cancel although the box offers only yes and no, so a caller must not take "not
    // no" for a yes. A box with only OK gives OK.
    EXPECT_EQ(services::AbsentHost().msgBox(QStringLiteral("Save the show?"), platform::vbYesNo, QString()),
              platform::vbCancel);
    EXPECT_EQ(services::AbsentHost().msgBox(QStringLiteral("Saved."), platform::vbOKOnly, QString()),
              platform::vbOK);
    EXPECT_TRUE(
        services::AbsentHost().inputBox(QStringLiteral("Name?"), QString(), QStringLiteral("x")).isEmpty());
    // A refused colour dialog must leave the caller's colour as it was.
    int colour = 7;
    EXPECT_FALSE(services::AbsentHost().colorDialog(colour));
    EXPECT_EQ(colour, 7);
    const QByteArray log = platform::readWholeFile(dir.path() + QStringLiteral("/app.log"));
    EXPECT_TRUE(log.contains("Unanswered prompt: Save the show?")) << log.constData();
    EXPECT_TRUE(log.contains("Unanswered prompt: Name?"));
    platform::setProgramFolder(before);
}

class HostScriptTest : public testsupport::ProgramFolderTest {};

TEST_F(HostScriptTest, AScriptAnswersTheDefaultHostAndTheWindowsHostAlike) {
    // The answers are used up in order: the no goes to the message box, the path to the file
    // dialog after the seams are installed.
    dialogs().answer(platform::vbNo).answer(QStringLiteral("/tmp/x.zsq"));
    EXPECT_EQ(services::AbsentHost().msgBox(QStringLiteral("Replace?"), platform::vbYesNo, QString()),
              platform::vbNo);
    installAllSeams();
    EXPECT_FALSE(services::absentServices().contains(QStringLiteral("windows")));
    EXPECT_EQ(host::saveFileDialog(QStringLiteral("Save Sequence File"), folder(), QStringLiteral("*.zsq")),
              QStringLiteral("/tmp/x.zsq"));
    EXPECT_EQ(dialogs().texts(),
              (QStringList{QStringLiteral("Replace?"), QStringLiteral("Save Sequence File")}));
}

TEST_F(HostScriptTest, TheModelsErrorReportsReachTheHostInPlace) {
    RecordingHost fake;
    testsupport::ScopedService<services::Host> scoped(fake);
    reportError(QStringLiteral("blackout"), platform::Error(platform::ErrOverflow));
    ASSERT_EQ(fake.prompts.size(), 1);
    EXPECT_TRUE(fake.prompts[0].startsWith(QStringLiteral("error in blackout: ")));
    // The script saw no prompt, so the report went to the host put in place for this scope.
    EXPECT_TRUE(dialogs().prompts().empty());
}

} // namespace
