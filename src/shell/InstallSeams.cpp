#include "shell/InstallSeams.h"

#include "core/CoreSeams.h"
#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/Main.h"
#include "core/Seams.h"
#include "core/ZLC1.h"
#include "core/services/DmxInterfaces.h"
#include "core/services/PatchStage.h"
#include "core/services/PlaybackEngine.h"
#include "dmxio/DmxMain.h"
#include "fixtures/Light_Editor.h"
#include "patch/NewWhat.h"
#include "patch/StagePlotSeams.h"
#include "patch/fixture.h"
#include "patch/fixtureList.h"
#include "patch/frmFixtureProperties.h"
#include "platform/Dialogs.h"
#include "playback/engine/EngineService.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/MastersSeams.h"
#include "playback/frame/frmPlayBackManager.h"
#include "programmer/FixtureRoles.h"
#include "shell/ConsoleMenus.h"
#include "shell/WindowRouter.h"
#include "shell/frmTop.h"
#include "showcontrol/MIDIEngine.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace {

// "View/Edit Start Channel": the fixture properties of the current fixture,
// just left of the stage plot and level with the fixture's icon.
void clkeditFixtureproperties_Click() {
    using namespace ZLC1;
    const long f = currentFixtureNumber;
    frmFixtureProperties& dialog = frmFixtureProperties::instance();
    ClsFixture& profile = lightClasses(fixtureLightClass(f));
    dialog.myFixtureName = QStringLiteral("Fixture Name: ") + channelFixtureName(currentStartChannel);
    dialog.myFixtureProfileClass = QStringLiteral("Profile Definition: ") + profile.Name;
    dialog.myFixtureNumber = f;
    dialog.myStartChannel = fixtureStartChannel(f);
    dialog.myChannelUsed = QString::number(profile.ChannelsUsed);
    fixture& plot = fixture::instance();
    const QPoint plotOrigin = plot.mapToGlobal(QPoint(0, 0));
    const int iconTop = f >= 1 && f < plot.iconCount() ? plot.Flable[size_t(f)]->y() : 0;
    dialog.move(plotOrigin.x() - dialog.frameGeometry().width(), plotOrigin.y() + iconTop);
    dialog.show();
    dialog.showDetails();
    Formontop::setFormOnTop(dialog, Formontop::HWND_TOPMOST);
}

// "Edit Fixture Definition": the profile editor on the current fixture's light class.
void clkEditFixtureDefinition_Click() {
    try {
        const long cls = ZLC1::fixtureLightClass(ZLC1::currentFixtureNumber);
        ZLC1::lightClasses(cls); // created empty when missing
        Light_Editor& editor = Light_Editor::instance();
        editor.show();
        editor.raise();
        editor.loadClass25IntoMe(ZLC1::lightClasses.get(cls));
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral(" Error in Edit Fixture: ") + errorText(e));
    }
}

// A pick in another window's fixture list: the stage plot takes the list's
// marks as its selection.
void listselect(bool listMouse, long overrideFixture) {
    if (!listMouse) return;
    auto& plot = seams::stagePlot();
    if (plot.formMouseDown) plot.formMouseDown(1, 0, 0, 0);
    if (plot.formMouseUp) plot.formMouseUp(1, 0, 0, 0);
    QListWidget* list = fixtureList::instance().List1;
    if (overrideFixture >= 0 && overrideFixture < list->count())
        list->item(int(overrideFixture))->setSelected(true);
    for (long f = ZLC1::numberOfFixtures; f >= 1; --f) {
        QListWidgetItem* row = f - 1 < list->count() ? list->item(int(f - 1)) : nullptr;
        if (!row || !row->isSelected()) {
            if (plot.setSelected) plot.setSelected(int(f), false);
        } else if (row->text().trimmed() == ZLC1::fixtureName(f).trimmed()) {
            if (plot.setSelected) plot.setSelected(int(f), true);
            ZLC1::currentFixtureNumber = qint32(f);
            ZLC1::currentStartChannel = ZLC1::fixtureStartChannel(f);
            ZLC1::currentLightClass = ZLC1::fixtureLightClass(f);
            if (fixtureList::instance().findFixtureMode)
                if (auto& locate = seams::stagePlotCalls().highLightFixture) locate(f, 0);
        }
    }
    if (auto& refresh = seams::stagePlotCalls().refreshButtons) refresh();
}

} // namespace

void installAllSeams() {
    // Each service is registered once in the program; test programs start
    // through here in more than one test.
    static const bool registered = [] {
        services::install(DmxMain::service());
        services::install(playback::engineService());
        services::install(NewWhat::service());
        services::install<services::MidiService>(showcontrol::MIDIEngine::instance());
        services::install(frmTop::service());
        return true;
    }();
    (void)registered;
    frmPlayBackManager::installSeams();
    frame::installMasterSeams();
    frmPlayBackControl::sequenceReader() = playback::readSequenceIntoPlayback;
    shell::installWindowRouter();
    // Before the stage plot, which fills the layout seam only while it is empty.
    programmer::installSeams();
    stageplotseams::installSeams();
    Light_Editor::installSeams();
    Main::installSeams();
    frmTop::installSeams();
    shell::installConsoleMenus();

    seams::stagePlotCalls().clkeditFixtureproperties_Click = clkeditFixtureproperties_Click;
    auto& patch = seams::patchCalls();
    patch.clkEditFixtureDefinition_Click = clkEditFixtureDefinition_Click;
    patch.listselect = listselect;
    seams::showCore().showChannelConfiguration = [] {
        NewWhat& dialog = NewWhat::instance();
        dialog.myState = 1;
        dialog.show();
        dialog.raise();
        dialog.myState = 0;
    };
    playback::opsCalls().consoleTimeBox = [](int box) {
        if (box < 0 || box >= int(Main::instance().txtfadeTime.size())) return QString();
        return Main::instance().txtfadeTime[size_t(box)]->text();
    };
    showcontrol::installSeams();
}

namespace shell {

void openConsoleWindows() {
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    // Without a window manager nobody maximises the frame: it covers the
    // screen by itself.
    if (QScreen* screen = QGuiApplication::primaryScreen()) frame.setGeometry(screen->availableGeometry());
    frame.showMaximized();
    if (auto& show = seams::showCore().showWindow) show(seams::win::topBar);
    Main& console = Main::instance();
    QMdiSubWindow* sub = frame.mdiArea()->addSubWindow(&console, Qt::FramelessWindowHint);
    sub->hide();
}

} // namespace shell
