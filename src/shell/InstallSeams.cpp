#include "shell/InstallSeams.h"

#include "dmxio/DmxMain.h"
#include "fixtures/Light_Editor.h"
#include "patch/NewWhat.h"
#include "patch/StagePlotSeams.h"
#include "playback/frame/frmPlayBackManager.h"

void installAllSeams() {
    frmPlayBackManager::installSeams();
    stageplotseams::installSeams();
    Light_Editor::installSeams();
    NewWhat::installSeams();
    DmxMain::installSeams();
}
