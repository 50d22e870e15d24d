/*
 * Answers the programmer calls that other windows make through services::Programmer, by passing
 * them on to the console window, the shell's menu and panel handlers and the programmer functions.
 * A small class with no data of its own does the forwarding; the longer jobs are free functions
 * above it, which read and write the shared current fixture, channel, light class and playback in
 * ZLC1. Playback state travels the other way as a PlaybackPanel, which is spread over the
 * console's controls and can lock them. Calls that may come before the console window exists test
 * Main::exists() first and then do nothing or return a neutral value.
 */
#include "shell/ProgrammerService.h"
#include "shell/WindowPlacement.h"

#include "shell/ConsoleMenus.h"

#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "fixtures/Light_Editor.h"
#include "palettes/clsPalettePreset.h"
#include "patch/FixtureIcon.h"
#include "patch/fixture.h"
#include "patch/fixtureList.h"
#include "patch/frmFixtureProperties.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/WidgetLook.h"
#include "platform/WindowWork.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "programmer/Colorpick.h"
#include "programmer/FixtureRemoval.h"
#include "programmer/FixtureRoles.h"
#include "programmer/KeyShortcuts.h"
#include "programmer/Locate.h"
#include "programmer/PlayStop.h"
#include "shell/ConsolePanel.h"
#include "shell/frmTop.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <algorithm>

namespace shell {

namespace {

// "View/Edit Start Channel": the fixture properties of the current fixture,
// just left of the stage plot and level with the fixture's icon.
void clkeditFixtureproperties_Click() {
    using namespace ZLC1;
    // The number is read once, so the title, light class, start channel and icon position below
    // all belong to the same fixture even if the current one changes.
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
    const int iconTop = plot.iconTopInWindow(f);
    // The frame's width, not the client width, is subtracted so that the window border does not
    // overlap the plot. With the plot's origin at (500, 80), a dialog 300 wide and the icon 40
    // down, the dialog goes to (200, 120).
    dialog.move(plotOrigin.x() - dialog.frameGeometry().width(), plotOrigin.y() + iconTop);
    dialog.show();
    dialog.showDetails();
    Formontop::setFormOnTop(dialog, Formontop::HWND_TOPMOST);
}

void setButtonColour(QWidget* b, int colour) {
    platform::setPaletteColorIfChanged(b, QPalette::Button, platform::toQColor(colour));
}

// The panel's controls a playback of priority 10 locks.
std::vector<QWidget*> lockedControls(Main& m) {
    // BT_OFf must stay in this list: showPlaybackOnPanel() reads its enabled state as the record
    // of whether the panel is locked. Without it the lock branch would run again on every refresh
    // and the unlock branch would never run.
    return {m.BT_OFf,     m.cmdCreateNew[1],   m.cmdPause, m.cmdAutoFollow,        m.cmdSaveChanges,
            m.StepFoward, m.StepPrevious,      m.bt_store, m.cmdRecordAndAddScene, m.cmdSceneList,
            m.cmdEdit,    m.cmdShowProperties, m.BTON};
}

// "LOCKED" printed over the console, black at size 40, centred a little up
// and left of the middle.
QLabel& lockedPrint(Main& m) {
    // The label is made on first use and found again by its object name, so repeated locks reuse
    // one label. The console window is its parent and owns it.
    auto* l = m.findChild<QLabel*>(QStringLiteral("lockedPrint"), Qt::FindDirectChildrenOnly);
    if (!l) {
        l = new QLabel(QStringLiteral("LOCKED"), &m);
        l->setObjectName(QStringLiteral("lockedPrint"));
        QFont f = l->font();
        f.setPointSize(40);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
        // The label lies over working controls, so mouse events must pass through it to whatever
        // is beneath.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The size is taken after the font is set; measured earlier, it would fit the default font
        // and cut the text.
        l->adjustSize();
        l->hide();
    }
    return *l;
}

// Spreads one playback's state over the console panel. Times and tempo are written only when their
// show flags are set, so a caller can refresh the rest and leave those boxes as they stand.
void showPlaybackOnPanel(const services::PlaybackPanel& s) {
    Main& m = Main::instance();
    m.stepNumber->setText(s.stepText);
    shell::stepNumber_Change();
    if (s.showTimes) {
        // The loop is bounded by the console's boxes, not by the supplied times, so s.times needs
        // an entry for every box.
        for (size_t i = 0; i < m.txtfadeTime.size(); ++i)
            m.txtfadeTime[i]->setText(s.times[i]);
        // The panel button and the wing's "autogo" button must agree: waiting for Go gives colour
        // 0 and the wing button off, running on by itself gives 255 and on.
        setButtonColour(m.cmdAutoFollow, s.waitForGo ? 0 : 255);
        frmTop::instance().switchWingButton(QStringLiteral("autogo"), !s.waitForGo);
    }
    // Work is done only when the lock changes, not on each refresh. Going from priority 5 to 10
    // disables the controls once; a second call with 10 finds BT_OFf already disabled and skips
    // both branches. A priority above 10 neither locks nor unlocks.
    if (s.priority == 10 && m.BT_OFf->isEnabled()) {
        for (QWidget* w : lockedControls(m))
            w->setEnabled(false);
        QLabel& print = lockedPrint(m);
        // The offsets are in twips and the divisions are whole-number ones: 300 / 15 is 20 pixels
        // and 25 / 15 is 1. On a console of 1000 by 600 the label's top left corner lands at (480,
        // 299).
        const int twipsPerPixel = 15;
        print.move(m.width() / 2 - 300 / twipsPerPixel, m.height() / 2 - 25 / twipsPerPixel);
        print.raise();
        print.show();
    } else if (s.priority < 10 && !m.BT_OFf->isEnabled()) {
        for (QWidget* w : lockedControls(m))
            w->setEnabled(true);
        lockedPrint(m).hide();
    }
    m.cmdShowProperties->setText(s.command);
    shell::fitText(m.cmdShowProperties);
    {
        // Showing the name is no edit of it.
        const QSignalBlocker quiet(m.txtSequenceDetails);
        m.updateSequenceDetails(s.sceneName);
    }
    if (s.showTempo) {
        m.cmdBPM->setText(s.tempo + QStringLiteral(" BPM"));
        shell::fitText(m.cmdBPM);
    }
    services::paletteWindow().updateCurrentActivePalettePreset();
}

// A pick in another window's fixture list: the stage plot takes the list's
// marks as its selection.
void listselect(bool listMouse, long overrideFixture) {
    // Calls that do not come from a mouse pick in the list leave the selection and the current
    // fixture untouched.
    if (!listMouse) return;
    auto& plot = services::stagePlot();
    plot.formMouseDown(1, 0, 0, 0);
    plot.formMouseUp(1, 0, 0, 0);
    // List rows count from 0 and fixtures from 1, so overrideFixture is a row: 4 marks fixture 5.
    // A negative value or one past the end marks nothing extra.
    QListWidget* list = fixtureList::instance().List1;
    if (overrideFixture >= 0 && overrideFixture < list->count())
        list->item(int(overrideFixture))->setSelected(true);
    // Counting down makes the lowest matching fixture the current one, because every match
    // overwrites the last. With fixtures 3 and 7 marked, 7 is set first and 3 remains at the end.
    for (long f = ZLC1::numberOfFixtures; f >= 1; --f) {
        // A fixture without a row in the list is treated like an unmarked one and is deselected on
        // the plot.
        QListWidgetItem* row = f - 1 < list->count() ? list->item(int(f - 1)) : nullptr;
        if (!row || !row->isSelected()) {
            plot.setSelected(int(f), false);
        } else if (row->text().trimmed() == ZLC1::fixtureName(f).trimmed()) {
            // Reached only when the row's text still equals the fixture's name, ignoring outer
            // spaces. A marked row with another text falls through both branches, and that
            // fixture's plot selection stays as it was.
            plot.setSelected(int(f), true);
            ZLC1::currentFixtureNumber = qint32(f);
            // Number, start channel and light class describe one fixture and must be changed
            // together.
            ZLC1::currentStartChannel = ZLC1::fixtureStartChannel(f);
            ZLC1::currentLightClass = ZLC1::fixtureLightClass(f);
            if (fixtureList::instance().findFixtureMode) services::programmer().highLightFixture(f, 0);
        }
    }
    services::paletteWindow().refreshButtons();
}

// "Edit Fixture Definition": the profile editor on the current fixture's light class.
void clkEditFixtureDefinition_Click() {
    // A failure while the class is created or loaded ends in a message box instead of leaving the
    // menu handler as an exception.
    try {
        const long cls = ZLC1::fixtureLightClass(ZLC1::currentFixtureNumber);
        ZLC1::lightClasses(cls); // created empty when missing
        Light_Editor& editor = Light_Editor::instance();
        editor.show();
        editor.raise();
        // get() looks the class up again; the call above has made sure that there is an entry to
        // find, even for a fixture whose light class was missing.
        editor.loadClass25IntoMe(ZLC1::lightClasses.get(cls));
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral(" Error in Edit Fixture: ") + errorText(e));
    }
}

// The renamed fixture's icon, its line of the fixture list and, while the
// fixture properties window shows, its alias label.
void fixtureRenamed(int f, const QString& name) {
    // Icons are indexed by fixture number, so 0 is refused and f must stay below iconCount(). The
    // list is indexed by f - 1, and item() returns null for a row that does not exist.
    fixture& plot = fixture::instance();
    if (f >= 1 && f < plot.iconCount() && plot.Flable[size_t(f)])
        plot.Flable[size_t(f)]->setFixtureName(name, QString::number(f));
    // The exists() tests keep a rename from building windows that nobody has opened.
    if (fixtureList::exists())
        if (QListWidgetItem* line = fixtureList::instance().List1->item(f - 1)) line->setText(name);
    if (frmFixtureProperties::exists() && frmFixtureProperties::instance().isVisible())
        frmFixtureProperties::instance().lblFixturealias->setText(name);
}

// After a live change: the look goes into the current step of the current
// playback unless a multi-step chase runs, replacing that step's events of
// the palette page on show.
void autoRecord() {
    auto& frame = services::playbackFrame();
    const int cp = ZLC1::currentPlayback;
    const int steps = frame.getMaxSteps(cp);
    // A chase of exactly one step still records, since there is no doubt about which step is
    // meant. With the chase flag set, any other count returns before sequenceChanged is touched.
    if (frame.getChaserFlag(cp) && steps != 1) return;
    ZLC1::sequenceChanged = true;
    int step = frame.thecurrentStep(cp);
    // With record-plus-last on, a playback standing on its last step addresses the one after it:
    // step 4 of 4 becomes 5, while step 3 of 4 stays 3. The raised number goes to the event
    // removal; updateSceneValues() gets just the playback.
    if (step == steps && frame.getRecordPlusLast(cp)) ++step;
    // The old events are removed before the new values are stored; in the other order the removal
    // could take out what was just recorded.
    palettes::clsPalettePreset::removeEventIfInCurrentStep(step);
    frame::routes().updateSceneValues(cp);
    if (Main::exists() && Main::instance().cmdSaveChanges)
        Main::instance().cmdSaveChanges->setText(QStringLiteral("Save Changes as Button"));
}

// Forwards the interface to the code that does the work. Several methods share a name with a
// function in this namespace, and the shell:: prefix is what reaches that function; without it the
// method would call itself.
class Service final : public services::Programmer {
  public:
    void selectgroup_Click(int i) override { Main::instance().selectgroup_Click(i); }
    void checkGroupSelected(int i) override { Main::instance().checkGroupSelected(i); }
    void setShiftButton(int v) override { Main::instance().shiftButton = qint16(v); }
    void popupGroupMenu() override { Main::instance().popupGroupMenu(); }
    void setGroupMenuEntry(int i, const QString& c) override { Main::instance().setGroupMenuEntry(i, c); }
    // The fixture menu lists the views as they are when it opens.
    void popupFixtureMenu(bool pixel) override {
        shell::rebuildLayerList();
        Main::instance().popupFixtureMenu(pixel);
    }
    void clkDeleteMatrix_Click() override { shell::ClkDeleteMatrix_Click(); }
    void setMatrixToDelete(const QString& m) override { Main::instance().matrixToDelete = m; }
    void clkeditFixtureproperties_Click() override { shell::clkeditFixtureproperties_Click(); }
    QString userMode() override { return Main::instance().userMode; }
    void listselect(bool listMouse, long overrideFixture) override {
        shell::listselect(listMouse, overrideFixture);
    }
    void clkEditFixtureDefinition_Click() override { shell::clkEditFixtureDefinition_Click(); }
    void clearsequence_Click() override { shell::clearsequence_Click(); }
    // The panel shows the current playback, whichever playback asks.
    void showFadetimeOnMain() override {
        // When the current playback has no control in the frame, findPlayback() gives null and the
        // panel keeps what it shows.
        if (frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(ZLC1::currentPlayback))
            p->showFadetimeOnMain();
    }
    void showPlaybackOnPanel(const services::PlaybackPanel& panel) override {
        shell::showPlaybackOnPanel(panel);
    }
    void highLightFixture(long f, int mode) override { programmer::highLightFixture(f, mode != 0); }
    // Clears what the programmer remembers between operations: the locate state, the colour
    // picker's mode and pick, and the live keys.
    void resetShow() override {
        programmer::locateState() = {};
        programmer::colorPickMode() = 0;
        programmer::colorPicked() = 0;
        programmer::releaseLiveKeys();
    }
    void makeLoneFixture(long channel) override { programmer::makeLoneFixture(channel); }
    void stepchange(long playback) override { programmer::stepchange(playback); }
    void play(int chaser, bool fromChaser) override { programmer::play(chaser, fromChaser); }
    void stopchase(int mode, bool fromChase) override { programmer::stopchase(mode, fromChase); }
    void Keyshortcuts(int key, int shift) override { programmer::Keyshortcuts(key, shift); }
    void keyshortcutsup(int key, int shift) override { programmer::keyshortcutsup(key, shift); }
    void removepath_Click() override { shell::removepath_Click(); }
    void removefixture_Click() override { shell::removefixture_Click(); }
    // The console names the current playback's sequence once it exists.
    std::optional<QString> returnSequenceNameForCurrentChaser() override {
        // nullopt tells the caller that there is no console to ask, which differs from a sequence
        // whose name is empty.
        if (!Main::exists()) return std::nullopt;
        return shell::returnSequenceNameForCurrentChaser();
    }
    // The console's Stop button pressed and released.
    void stopCurrentPlayback() override {
        shell::BT_OFf_MouseDown(1, 0);
        shell::BT_OFf_MouseUp(1, 0);
    }
    // Same press and release as stopCurrentPlayback(), which passes button 1, but with the mouse
    // button chosen by the caller. Both halves are sent so that the handler pair is never left
    // half done.
    void pressStopButton(int button) override {
        shell::BT_OFf_MouseDown(button, 0);
        shell::BT_OFf_MouseUp(button, 0);
    }
    void newPlayback() override { shell::cmdCreateNew_Click(0); }
    void showClearAllState() override { shell::showClearAllState(); }
    void selectCurrentChaserActiveFixtures() override { shell::selectCurrentChaserActiveFixtures(); }
    bool returnGrandBlackoutState() override { return shell::returnGrandBlackoutState(); }
    bool mainRecieveMidiNote(const QString& n, const QString& c, const QString& v) override {
        return shell::recieveMidiNote(n, c, v);
    }
    void renamefixture_Click() override { shell::renamefixture_Click(); }
    bool removeAFixture(const QString& name) override { return programmer::removeAFixture(name); }
    void refreshAfterRemoveAFixture() override { programmer::refreshAfterRemoveAFixture(); }
    bool formIsLoaded(const QString& name) override { return shell::formIsLoaded(name); }
    void showFadeTimeOnConsole(const QString& text) override {
        if (!Main::exists()) return;
        Main& m = Main::instance();
        // One text goes into both of the first two time boxes; setConsoleTimeBox() writes a single
        // one.
        for (size_t box : {0u, 1u})
            if (QLineEdit* edit = m.txtfadeTime[box]) edit->setText(text);
    }
    void fixtureLayout(int first) override { programmer::fixtureLayout(first); }
    void deriveFixtureRoles(int first, int last) override { programmer::deriveFixtureRoles(first, last); }
    void findSyncChannels() override { programmer::findSyncChannels(); }
    void loadsyncmem() override { Main::instance().loadsyncmem(); }
    void deleteAGroup(int i) override { Main::instance().deleteAGroup(i); }
    void renameAGroup(int i) override { Main::instance().renameAGroup(i); }
    void selectFixtures(const QString& list) override { Main::instance().selectFixtures(list); }
    void saveASequence(const QString& file, const QString& autoStart, bool askMe) override {
        shell::saveASequence(file, autoStart, askMe);
    }
    bool fadeSliderHeld() override { return Main::exists() && Main::instance().mouseDownOnFade; }
    void setFadeTimeSlider(int value) override {
        if (Main::exists()) shell::setFadeTimeSlider(value);
    }
    void setUseFadetime(bool on) override {
        if (Main::exists()) Main::instance().chkUseFadetime->setChecked(on);
    }
    void createNew(int index) override { shell::cmdCreateNew_Click(index); }
    void setConsoleTimeBox(int box, const QString& text) override {
        if (!Main::exists()) return;
        Main& m = Main::instance();
        if (box >= 0 && box < int(m.txtfadeTime.size()) && m.txtfadeTime[size_t(box)])
            m.txtfadeTime[size_t(box)]->setText(text);
    }
    // An index out of range, such as -1, yields an optional holding a null string, not an empty
    // optional, so has_value() does not tell a caller that the box is missing.
    std::optional<QString> consoleTimeBox(int box) override {
        Main& m = Main::instance();
        if (box < 0 || box >= int(m.txtfadeTime.size())) return QString();
        return m.txtfadeTime[size_t(box)]->text();
    }
    // The playback panel shows nothing until the console window exists.
    void setAllPlaybacksCaption(const QString& caption) override {
        if (Main::exists()) Main::instance().setAllPlaybacksCaption(caption);
    }
    void setProgressValue(int bar, int value) override {
        if (Main::exists()) Main::instance().setProgressValue(bar, value);
    }
    void setProgressMax(int bar, int maximum) override {
        if (Main::exists()) Main::instance().setProgressMax(bar, maximum);
    }
    void setStepNumber(const QString& text, int colour) override {
        if (!Main::exists()) return;
        // The update is handed to WindowWork instead of being made here. Text and colour are
        // captured by value, because the caller's string may be gone when the work runs.
        platform::WindowWork::later(&Main::instance(), 0, [text, colour] {
            Main::instance().setStepNumber(text, colour);
            shell::stepNumber_Change();
        });
    }
    void setPauseColour(int colour) override {
        if (Main::exists()) Main::instance().setPauseColour(colour);
    }
    // The result says whether there was a console to close; false means that nothing was done and
    // the caller must end the program some other way.
    bool closeProgram() override {
        if (!Main::exists()) return false;
        Main::instance().closeProgram(true, QString());
        return true;
    }
    void lblBlackout_Click() override { shell::lblBlackout_Click(); }
    void refreshLoadedFixtureTypes() override { programmer::refreshLoadedFixtureTypes(); }
    void fixtureRenamed(int f, const QString& name) override { shell::fixtureRenamed(f, name); }
    // Only the display follows: the slider's own change handling writes no
    // playback.
    void setConsoleDimmer(int value) override {
        if (Main::exists()) Main::instance().sldrDimmer->setValue(value);
    }
    void autoRecord() override { shell::autoRecord(); }
};

} // namespace

// The one Service object is built on the first call and lasts until the program ends, so the
// reference stays valid for the registry that installAllSeams() puts it in. Callers see the
// interface alone, as the class is local to this source.
services::Programmer& programmerService() {
    static Service s;
    return s;
}

} // namespace shell
