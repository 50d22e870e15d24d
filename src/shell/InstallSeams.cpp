#include "shell/InstallSeams.h"

#include "buttons/AutomationService.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/services/ButtonScreen.h"
#include "core/services/ProfileEditor.h"

#include "buttons/sequenceProperties.h"
#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/DmxInterfaces.h"
#include "core/services/FixtureList.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PatchStage.h"
#include "core/services/PlaybackEditors.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "dmxio/DmxMain.h"
#include "effects/EffectsService.h"
#include "fixtures/Light_Editor.h"
#include "matrix/MatrixService.h"
#include "palettes/PresetModelService.h"
#include "palettes/frmPalettes.h"
#include "patch/NewWhat.h"
#include "patch/StagePlotSeams.h"
#include "patch/fixtureList.h"
#include "platform/IniFile.h"
#include "platform/WidgetLook.h"
#include "playback/engine/EngineService.h"
#include "playback/engine/PlaybackEditorsService.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/PlaybackShortcutFrame.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/engine/frmShowPresetData.h"
#include "playback/frame/MasterFader.h"
#include "playback/frame/MastersSeams.h"
#include "playback/frame/OutputThread.h"
#include "playback/frame/frmPlayBackManager.h"
#include "programmer/DeviceReopen.h"
#include "programmer/FixtureRoles.h"
#include "programmer/KeyShortcuts.h"
#include "programmer/MouseWheelHook.h"
#include "shell/ConsoleMenus.h"
#include "shell/ConsolePanel.h"
#include "shell/ProgrammerService.h"
#include "shell/WindowHost.h"
#include "shell/WindowPlacement.h"
#include "shell/WindowRouter.h"
#include "shell/clsMonitors.h"
#include "shell/frmTop.h"
#include "showcontrol/MIDIEngine.h"
#include "showcontrol/audio/BeatDetectService.h"
#include "showcontrol/media/MediaService.h"
#include "showcontrol/scheduler/SchedulerService.h"
#include "visualizer/Renderer.h"
#include "visualizer/VisualizerService.h"
#include "visualizer/yarvexVisualizerForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmapCache>
#include <QScreen>

void installAllSeams() {
    // The style caches a pixmap for each look a control is drawn in, keyed by
    // its palette; a press or a fade that recolours a button makes new ones, so
    // a console left running would fill the cache to its limit and keep it
    // full. The console's flat controls redraw cheaply: a small cache is enough.
    QPixmapCache::setCacheLimit(shell::styleCacheLimitKb);
    // The cache's names of those pictures stay few only while each look is
    // drawn through one palette.
    platform::installSteadyPaletteStyle();
    // Each service is registered once in the program; test programs start
    // through here in more than one test.
    static const bool registered = [] {
        services::install(shell::windowHost());
        services::install(DmxMain::service());
        services::install(playback::engineService());
        services::install(playback::editorsService());
        services::install(NewWhat::service());
        services::install(Light_Editor::service());
        services::install<services::MidiService>(showcontrol::MIDIEngine::instance());
        services::install(stageplotseams::service());
        services::install(fixtureList::service());
        services::install(frmPlayBackManager::service());
        services::install(shell::programmerService());
        services::install(frmTop::service());
        services::install<services::Scheduler>(showcontrol::SchedulerService::service());
        services::install<services::BeatDetector>(showcontrol::BeatDetectService::service());
        services::install<services::MediaPlayer>(showcontrol::MediaService::service());
        // The output's monitor choice asks through the shell's monitor dialog.
        showcontrol::MediaService::service().chooseMonitor = [](QWidget* owner, QRect& monitor) {
            const clsMonitors monitors;
            const clsMonitor* d = monitors.monitor(monitors.ShowMonitorDialog(
                QStringLiteral("Choose a monitor"), QStringLiteral("Virtual Desktop"), owner));
            if (!d) return false;
            monitor = QRect(int(d->Left), int(d->Top), int(d->width), int(d->Height));
            return true;
        };
        // A button's picture shows what the output shows of its playing media.
        sequenceProperties::instance().preview.mediaPicture = [](const QString& name) {
            return showcontrol::MediaService::service().mediaPicture(name);
        };
        services::install(palettes::service());
        services::install(palettes::frmPalettes::service());
        services::install(frmSequenceShortcuts::service());
        services::install<services::ButtonAutomation>(buttons::AutomationService::service());
        services::install(visualizer::service());
        services::install(effects::service());
        services::install(matrix::service());
        return true;
    }();
    (void)registered;
    frmPlayBackManager::installSeams();
    frame::installMasterSeams();
    frmPlayBackControl::sequenceReader() = playback::readSequenceIntoPlayback;
    programmer::installKeyShortcuts();
    programmer::installDeviceArrival();
    programmer::installMouseWheelHooks();
    Main::installSeams();
    shell::installConsoleMenus();
    shell::installConsolePanel();
    shell::installWindowPlacement();
}

namespace shell {

void openConsoleWindows() {
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    // Without a window manager nobody maximises the frame: it covers the
    // screen by itself.
    if (QScreen* screen = QGuiApplication::primaryScreen()) frame.setGeometry(screen->availableGeometry());
    frame.showMaximized();
    services::appShell().showWindow(win::topBar);
    Main& console = Main::instance();
    // Opened again, the console keeps its one sub-window: a second one would
    // be left empty in the frame, lying over whatever is under it.
    auto* sub = qobject_cast<QMdiSubWindow*>(console.parentWidget());
    if (!sub || sub->mdiArea() != frame.mdiArea()) {
        sub = frame.mdiArea()->addSubWindow(&console, Qt::FramelessWindowHint);
        sub->setAttribute(Qt::WA_DeleteOnClose, false); // the console window lives until the program ends
        // A sub-window left at no size squeezes the console to nothing the
        // first time anything lays it out while hidden (a screenshot, say).
        sub->resize(console.size());
    }
    sub->hide();
    // The first step any playback reaches fills the grand master window's
    // level memory: built here, the operator's first press does not wait
    // for the window to be made inside the tick that sends it.
    MasterFader::instance();
    // The first use of OpenGL loads the driver and asks the display for its
    // configurations, which only this thread may do (some 100 ms): asked here,
    // before a show runs, the 3D view's first opening does not hold the tick.
    visualizer::glSupport();
}

void stopConsoleThreads() {
    // Windows closed on the way out asked to be deleted by an event loop
    // that has ended: their destructors run now, while the display stands.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    visualizer::yarvexVisualizerForm::unload();
    services::buttonAutomation().stopServer();
    services::mediaPlayer().unloadMediaWindows();
    playback::outputThread().stop();
    platform::iniEndBackgroundWrites();
}

} // namespace shell
