#pragma once

// A show "Gig" whose button screen opens on a page "Songs" of two-step
// sequences (and an empty page "Encore"), with the program's own seams and
// windows in place: what the button screen's window tests start from.
#include "core/ZLC1.h"
#include "core/services/ButtonScreen.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <initializer_list>

namespace testsupport {

class GigPageTest : public ProgramFolderTest {
  protected:
    // Writes the songs (and whatever `extraFiles` adds to the page) and opens
    // the page, as the console's start does.
    template <typename ExtraFiles>
    void openGig(std::initializer_list<const char*> songs, ExtraFiles extraFiles) {
        allowUnexpectedPrompts = true;
        playbacktest::makeShow(512, 16);
        installAllSeams();
        shell::openConsoleWindows();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        ZLC1::showName = QStringLiteral("Gig");
        ZLC1::showFileName = QStringLiteral("Gig.ZCF");
        for (const char* n : songs)
            writeFile(QStringLiteral("Sequences/Gig/Songs/%1.ZSQ").arg(QLatin1String(n)),
                      twoSteps(200, 100, false, 0));
        extraFiles();
        QDir().mkpath(file(QStringLiteral("Sequences/Gig/Encore")));
        services::buttonScreen().loadPageButtons();
        services::buttonScreen().pressActivePageButton();
    }
    void openGig(std::initializer_list<const char*> songs) {
        openGig(songs, [] {});
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }
};

} // namespace testsupport
