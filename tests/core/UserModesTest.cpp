/*
 * Checks the stored password and the user mode against a zlc.ini in the fixture's folder. The
 * fixture reads and writes one entry, theThing under Status, directly, so a test can plant a value
 * before the code runs and see afterwards what it left on disk. Dialog answers are queued before
 * the call that asks for them, and the recorded prompts are examined after it.
 */
#include "core/UserModes.h"

#include "core/miscGlobalFunctions.h"
#include "support/TestEnv.h"

using namespace usermodes;

namespace {

class UserModesTest : public testsupport::ProgramFolderTest {
  protected:
    QString ini() const { return file(QStringLiteral("zlc.ini")); }
    QString stored() const {
        return miscGlobalFunctions::readIniValue(ini(), QStringLiteral("Status"), QStringLiteral("theThing"),
                                                 QStringLiteral("<none>"));
    }
    void store(const QString& v) {
        miscGlobalFunctions::writeIniValue(ini(), QStringLiteral("Status"), QStringLiteral("theThing"), v);
    }
};

} // namespace

TEST_F(UserModesTest, PlainPasswordIsAcceptedOnceAndReplacedByItsHash) {
    store(QStringLiteral("secret1"));
    QString record = readPasswordRecord();
    EXPECT_TRUE(isHashRecord(record));
    EXPECT_EQ(stored(), record);
    // The whole file is searched, so a plain copy left under another key or section would fail
    // here too.
    EXPECT_FALSE(readFile(QStringLiteral("zlc.ini")).contains("secret1"));
    EXPECT_TRUE(passwordMatches(QStringLiteral("secret1"), record));
    EXPECT_FALSE(passwordMatches(QStringLiteral("secret2"), record));
    // Read again: the hash stays as it is.
    EXPECT_EQ(readPasswordRecord(), record);
}

TEST_F(UserModesTest, MissingPasswordIsTheInstallationDefault) {
    QString record = readPasswordRecord();
    EXPECT_TRUE(passwordMatches(QStringLiteral("vormelta"), record));
    EXPECT_EQ(stored(), QStringLiteral("<none>")); // nothing written
    EXPECT_EQ(readUserMode(), programmerUser);

    // With theThing still missing, this entry takes the place of the built-in default password.
    miscGlobalFunctions::writeIniValue(ini(), QStringLiteral("Status"), QStringLiteral("defaultPassword"),
                                       QStringLiteral("venue"));
    EXPECT_TRUE(passwordMatches(QStringLiteral("venue"), readPasswordRecord()));
}

TEST_F(UserModesTest, ModeChangeNeedsThePassword) {
    QString record = hashPassword(QStringLiteral("pw"));
    // A refusal shows a message box after the password prompt, so an OK is queued behind the wrong
    // password and two prompts are counted.
    dialogs().answer(QStringLiteral("wrong")).answer(platform::vbOK);
    EXPECT_FALSE(confirmModeChange(userOnly, record));
    EXPECT_EQ(readUserMode(), programmerUser);
    ASSERT_EQ(dialogs().prompts().size(), 2u);
    EXPECT_EQ(dialogs().prompts()[0].text, QStringLiteral("Please Enter Password"));
    EXPECT_EQ(dialogs().prompts()[1].text, QStringLiteral("Password Incorrect, Please try again"));

    dialogs().answer(QStringLiteral("pw"));
    EXPECT_TRUE(confirmModeChange(playbackOnly, record));
    EXPECT_EQ(readUserMode(), playbackOnly);
}

TEST_F(UserModesTest, PasswordChangeNeedsTheCurrentOneAndTwoEqualAnswers) {
    QString record = hashPassword(QStringLiteral("old"));
    store(record);
    struct Case {
        const char *current, *first, *second;
        bool changes;
    } cases[] = {
        {"bad", "n1", "n1", false},
        {"old", "n1", "n2", false},
        {"old", "n1", "n1", true},
    };
    // The row that succeeds has to stay last: it replaces the stored value, and a refused row
    // after it would no longer find that value equal to record.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        dialogs().answer(QString::fromLatin1(c.current));
        // A wrong current password ends the change before a new one is asked for, so only the
        // "old" rows queue two more answers.
        if (QLatin1String(c.current) == QLatin1String("old"))
            dialogs().answer(QString::fromLatin1(c.first)).answer(QString::fromLatin1(c.second));
        QString next = changePassword(record);
        EXPECT_EQ(!next.isEmpty(), c.changes);
        if (c.changes) {
            EXPECT_TRUE(passwordMatches(QStringLiteral("n1"), stored()));
            EXPECT_FALSE(passwordMatches(QStringLiteral("old"), stored()));
        } else {
            EXPECT_EQ(stored(), record);
        }
    }
    // No message was shown for the refusals.
    for (const auto& p : dialogs().prompts())
        EXPECT_NE(p.kind, platform::Prompt::Message);
}
