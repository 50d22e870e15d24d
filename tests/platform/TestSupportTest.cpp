/*
 * Tests the test support itself: that the fixture's tear-down reports queued answers no prompt
 * took, and that readOrRefused tells a good outcome from a bad one. The first test drives a
 * fixture object by hand, from SetUp through answers and prompts to TearDown, and catches the
 * failure that the last step reports. The second hands over small functions that return, raise or
 * throw.
 */
#include "support/Mutations.h"
#include "support/TestEnv.h"

#include <gtest/gtest-spi.h>
#include <stdexcept>

using namespace platform;

namespace {

// The program-folder fixture driven by hand, so that the failure its tear-down
// reports can be caught and read.
class Probe : public testsupport::ProgramFolderTest {
  public:
    // The base class leaves TestBody pure virtual, so a Probe could not be created without one;
    // the test calls SetUp and TearDown itself.
    void TestBody() override {}
    using ProgramFolderTest::allowUnexpectedPrompts;
    using ProgramFolderTest::allowUnusedAnswers;
    using ProgramFolderTest::dialogs;
    using ProgramFolderTest::SetUp;
    using ProgramFolderTest::TearDown;
};

} // namespace

TEST(ProgramFolderTestScript, AnswersNoPromptTookFailTheTestByName) {
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        std::vector<Prompt::Kind> prompts;
        bool allowUnused;
        std::string failure; // "" = the tear-down passes
    };
    const std::vector<Case> cases = {
        {"every answer taken",
         {vbYes, QStringLiteral("/tmp/a.ZCF")},
         {Prompt::Message, Prompt::Open},
         false,
         ""},
        {"the last answers are the unused ones",
         {vbYes, vbNo, QStringLiteral("/tmp/a.ZCF")},
         {Prompt::Message},
         false,
         "2 queued answer(s) no prompt took: vbNo, \"/tmp/a.ZCF\""},
        {"a notice takes no answer",
         {vbOK},
         {Prompt::Notify},
         false,
         "1 queued answer(s) no prompt took: vbOK"},
        {"a prompt with none waiting takes none", {}, {Prompt::Message, Prompt::Input}, false, ""},
        {"taken ones before an unexpected prompt are not counted twice",
         {vbCancel},
         {Prompt::Message, Prompt::Message},
         false,
         ""},
        {"a colour is shown as its number", {0x00FF00}, {}, false, "no prompt took: 65280"},
        {"allowed by the test", {vbRetry}, {}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Probe p;
        p.SetUp();
        // Some rows raise more prompts than they queue answers for; they are here to test the
        // count of unused answers.
        p.allowUnexpectedPrompts = true;
        p.allowUnusedAnswers = c.allowUnused;
        for (const auto& a : c.answers)
            p.dialogs().answer(a);
        for (auto kind : c.prompts) {
            if (kind == Prompt::Message) msgBox(QStringLiteral("Sure?"), vbYesNo);
            if (kind == Prompt::Notify) notify(QStringLiteral("Done"));
            if (kind == Prompt::Input) inputBox(QStringLiteral("Name"));
            if (kind == Prompt::Open) openFileDialog(QStringLiteral("Open"), QStringLiteral("/tmp"), "*.ZCF");
        }
        // EXPECT_NONFATAL_FAILURE wants exactly one failure containing the text, so rows that
        // should pass call TearDown directly, where a failure counts against this test.
        if (c.failure.empty())
            p.TearDown();
        else
            EXPECT_NONFATAL_FAILURE(p.TearDown(), c.failure);
    }
}

// An empty string means a good outcome, which covers both a completed read and an ErrBadFormat
// refusal; the flag tells these two apart.
TEST(ReadOrRefused, OnlyAReadOrABadFormatRefusalIsGood) {
    struct Case {
        const char* what;
        std::function<void()> read;
        std::string failure;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"read", [] {}, "", false},
        {"refused as a bad format", [] { platform::raise(ErrBadFormat); }, "", true},
        {"refused with another error", [] { platform::raise(ErrSubscript); }, "refused with error 9", false},
        {"another exception", [] { throw std::out_of_range("index 7"); }, "threw index 7", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so a call that never sets the flag fails
        // the check.
        bool refused = !c.refused;
        EXPECT_EQ(testsupport::readOrRefused(c.read, &refused), c.failure);
        EXPECT_EQ(refused, c.refused);
    }
}
