#include "shell/InstallSeams.h"

#include "dmxio/DmxMain.h"
#include "fixtures/Light_Editor.h"
#include "patch/NewWhat.h"
#include "patch/StagePlotSeams.h"
#include "playback/frame/frmPlayBackManager.h"
#include "programmer/FixtureRoles.h"
#include "shell/WindowRouter.h"
#include "showcontrol/MIDIEngine.h"

void installAllSeams() {
    frmPlayBackManager::installSeams();
    shell::installWindowRouter();
    // Before the stage plot, which fills the layout seam only while it is empty.
    programmer::installSeams();
    stageplotseams::installSeams();
    Light_Editor::installSeams();
    NewWhat::installSeams();
    DmxMain::installSeams();
    showcontrol::installSeams();
}
