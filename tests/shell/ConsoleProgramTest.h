#pragma once
// A data folder laid out as the first start does, the program's services
// installed and the console's windows open, with its pop-up menus and its
// end of program kept from blocking or quitting the test.
#include "core/DataFolder.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "patch/fixture.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/TestEnv.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace testsupport {

class ConsoleProgramTest : public ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::resetToEmpty();
        ZLC1::initialiseForStartup();
        ASSERT_TRUE(datafolder::prepare(folder()));
        installAllSeams();
        shell::openConsoleWindows();
        fixture::instance().layoutIcons(1);
        Main::popupMenu = [](QMenu*) {};
        Main::programEnded = false;
        Main::endProgram = [](int) {};
    }
};

} // namespace testsupport
