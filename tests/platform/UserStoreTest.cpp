/*
 * Writes text values to the user store and reads them back by application, section and key. The
 * store's folder is a process-wide setting, so the fixture points it below the test's own folder
 * before each test and resets it before the base class tears down.
 */
#include "platform/UserStore.h"
#include "support/TestEnv.h"

#include <QDir>

namespace {

class UserStoreTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        platform::setUserStoreFolder(file(QStringLiteral("user/config")));
    }
    void TearDown() override {
        platform::setUserStoreFolder(QString());
        ProgramFolderTest::TearDown();
    }
};

TEST_F(UserStoreTest, AValueIsReadBackUnderItsOwnApplicationSectionAndKey) {
    EXPECT_EQ(platform::userStoreRead("corvanta", "Startup", "Main"), "");
    // These four writes differ from the first in one part each, so a part left out of the lookup
    // shows up: without the section, "1,2,3,4" would come back here.
    platform::userStoreWrite("corvanta", "Startup", "Main", "1200,450,6000,4000");
    platform::userStoreWrite("corvanta", "Startup", "fixture", "0,0,100,100");
    platform::userStoreWrite("corvanta", "Other", "Main", "1,2,3,4");
    platform::userStoreWrite("another", "Startup", "Main", "5,6,7,8");
    EXPECT_EQ(platform::userStoreRead("corvanta", "Startup", "Main"), "1200,450,6000,4000");
    EXPECT_EQ(platform::userStoreRead("corvanta", "Other", "Main"), "1,2,3,4");
    EXPECT_EQ(platform::userStoreRead("another", "Startup", "Main"), "5,6,7,8");
    platform::userStoreWrite("corvanta", "Startup", "Main", "0,0,10,10");
    EXPECT_EQ(platform::userStoreRead("corvanta", "Startup", "Main"), "0,0,10,10");
    EXPECT_EQ(platform::userStoreRead("corvanta", "Startup", "fixture"), "0,0,100,100");
    EXPECT_TRUE(QDir(file("user/config")).exists()) << "the folder is made on the first write";
}

} // namespace
