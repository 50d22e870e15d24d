// The console window: the strip along the bottom of the frame through which
// the operator drives the current playback, its hidden menus, and its
// window-level handlers. Start-up, shutdown and the show commands are in
// Startup.cpp, Shutdown.cpp and ShowCommands.cpp.
#include "core/Main.h"

#include "core/AppLog.h"
#include "core/FixtureNumbers.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PatchStage.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/ProfileEditor.h"
#include "platform/Error.h"
#include "platform/WidgetLook.h"

#include "core/services/PaletteWindow.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "platform/InputCodes.h"

#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/ShowIO.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QUrl>

namespace {

// The static pointer is handed out by reference so that instance() can assign it while exists()
// can look at it without creating anything. It starts null and is set once the first console is
// fully constructed.
Main*& theConsole() {
    static Main* m = nullptr;
    return m;
}

int px(double twips) {
    return platform::twipsToPixels(twips);
}
// Position and size are converted separately, each with its own rounding, so a converted right
// edge is the converted left plus the converted width and not the converted right edge of the
// twips rectangle.
QRect pixels(const QRect& t) {
    return QRect(px(t.x()), px(t.y()), px(t.width()), px(t.height()));
}

// Shown without blocking and made top-most.
void showOnTop(const QString& name) {
    // The window is shown before it is looked up, so a window that comes into being on being shown
    // can still be found. If the lookup gives null, the top-most step is skipped without an error.
    services::appShell().showWindow(name);
    if (QWidget* w = services::appShell().windowByName(name))
        Formontop::setFormOnTop(*w, Formontop::HWND_TOPMOST);
}

// Shift state as the console passes it: 1 Shift, 2 Ctrl, 4 Alt.
int shiftState(Qt::KeyboardModifiers m) {
    return platform::shiftOf(m);
}

} // namespace

// Creates the console on the first call and returns the same object afterwards. The pointer is
// stored after the constructor has returned, so nothing the constructor runs may call instance():
// it would still find null and start a second console.
Main& Main::instance() {
    if (!theConsole()) theConsole() = new Main();
    return *theConsole();
}

// Lets a caller ask whether the console is there without building it, which instance() would do.
bool Main::exists() {
    return theConsole() != nullptr;
}

// Start text for the six step-time boxes that buildControls creates: boxes 0 and 1, the two fade
// times, begin at "1.0" and boxes 2 to 5 at "0". An index outside 0 to 5 gives a null string
// instead of reading past the table.
QString Main::fadeTimeStartText(int box) {
    static const char* const text[6] = {"1.0", "1.0", "0", "0", "0", "0"};
    return box >= 0 && box < 6 ? QLatin1String(text[box]) : QString();
}

// The order matters. Font and palette are set before buildControls because that step measures the
// BlackOut label's text and copies the inherited fonts and palettes. The window has its design
// size and its controls before sizer_ records them, since those are the proportions later resizes
// start from. The menus come before the clearGroupMenu hook that works on them.
Main::Main() : QWidget(nullptr) {
    setObjectName(QStringLiteral("Main"));
    reportBackgroundWritesFailing();
    setWindowFlags(Qt::FramelessWindowHint);
    // Closing the window hides it and does not destroy it, so the pointer kept by theConsole()
    // stays valid for later instance() calls.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true); // dropped files raise the drop handler
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    setFont(f);
    // The design size in twips. At 15 twips to a pixel this is 940 by 117 pixels, and the
    // rectangles in buildControls use the same units and origin.
    resize(px(14100), px(1755));
    buildControls();
    sizer_.GetLocation(*this); // before the window docks itself
    buildMenus();
    // Gives the show code a way to empty the group menu without knowing this class. It returns how
    // many entries went. "Deselect All Groups" is not in groupEntries_, so it stays in the menu.
    // The lambda holds this, so the console must outlive any call of the hook.
    showio::clearGroupMenu = [this] {
        const int removed = int(groupEntries_.size());
        for (auto& [slot, action] : groupEntries_) {
            groupselect->removeAction(action);
            delete action;
        }
        // The map still holds pointers to the actions just deleted, so it is emptied before
        // anything can look up an entry again.
        groupEntries_.clear();
        return removed;
    };
}

void Main::setAllPlaybacksCaption(const QString& caption) {
    cmdAllPlaybacks->setText(caption);
}

// Sets the value of one fade bar. An index outside pBar is ignored, and so is an unchanged value,
// which would otherwise cost a repaint request on each tick although nothing moved.
void Main::setProgressValue(int bar, int value) {
    if (bar < 0 || bar >= int(pBar.size())) return;
    QProgressBar* b = pBar[size_t(bar)];
    if (b->value() == value) return;
    // A progress bar paints itself on the spot when its chunk moves, and that
    // paint takes everything else waiting in the window with it: the bars
    // follow the fades inside the tick, so they ask for the next update
    // instead (updates turned back on ask for it).
    if (!b->updatesEnabled()) {
        // Someone else has already switched updates off for this bar. The value is set and updates
        // are left off, because switching them on here would end that other suspension too early.
        b->setValue(value);
        return;
    }
    b->setUpdatesEnabled(false);
    b->setValue(value);
    b->setUpdatesEnabled(true);
}

// Set the maximum before the value that belongs to it. QProgressBar ignores a value above its
// maximum, and it resets itself when a new maximum falls below the current value. Bars outside the
// array are ignored.
void Main::setProgressMax(int bar, int maximum) {
    if (bar >= 0 && bar < int(pBar.size())) pBar[size_t(bar)]->setMaximum(maximum);
}

void Main::setStepNumber(const QString& text, int colour) {
    stepNumber->setText(text);
    // "12:40" is wider than the design's "0": the label grows about its centre.
    const int need = stepNumber->fontMetrics().horizontalAdvance(text) + 2;
    // The label widens and does not shrink again here, so it keeps its width when a short number
    // follows a long one. With x 100 and width 11 the centre is 105; a text needing 40 pixels
    // moves the left edge to 105 - 20 = 85, and the label then covers 85 to 124.
    if (stepNumber->width() < need) {
        const QRect g = stepNumber->geometry();
        stepNumber->setGeometry(g.center().x() - need / 2, g.y(), need, g.height());
    }
    // Each step of a running chase comes here: only a new colour recolours.
    platform::setPaletteColorIfChanged(stepNumber, QPalette::WindowText, platform::toQColor(colour));
}

void Main::setPauseColour(int colour) {
    platform::setPaletteColorIfChanged(cmdPause, QPalette::Button, platform::toQColor(colour));
}

// Creates the console's controls at their design places in twips. Siblings stack in the order they
// are made, so where two controls overlap, the one meant to lie on top has to be created later.
// Keep that in mind when moving lines here.
void Main::buildControls() {
    // The shared last step for a control: object name, geometry converted from twips, tooltip and
    // the "Size" tag. A control added by hand should go through here too, so that it carries the
    // same name and tag as its neighbours.
    auto place = [this](QWidget* w, const char* name, QRect twips, const QString& tip = QString()) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(pixels(twips));
        if (!tip.isEmpty()) w->setToolTip(tip);
        w->setProperty("Tag", QStringLiteral("Size"));
        return w;
    };
    // The font starts from the one inherited from the window, bold Arial, and changes just the
    // point size. Setting it before place() makes no difference to the geometry, which comes from
    // the twips and not from the text.
    auto button = [&](const char* name, QRect t, const QString& caption, const QString& tip = QString()) {
        auto* b = new QPushButton(caption, this);
        QFont bf = b->font();
        bf.setPointSizeF(7.5); // the buttons' captions fit their design widths
        b->setFont(bf);
        place(b, name, t, tip);
        return b;
    };
    auto label = [&](const char* name, QRect t, const QString& caption, const QString& tip = QString()) {
        auto* l = new QLabel(caption, this);
        QFont lf = l->font();
        lf.setPointSizeF(7.5);
        l->setFont(lf);
        place(l, name, t, tip);
        return l;
    };
    // InstantPopup makes a press open the attached menu straight away instead of acting as a
    // click. The menu itself is not attached here.
    auto dropDown = [&](const char* name, QRect t, const QString& caption, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setText(caption);
        b->setPopupMode(QToolButton::InstantPopup);
        QFont bf = b->font();
        bf.setPointSizeF(7.5);
        b->setFont(bf);
        place(b, name, t, tip);
        return b;
    };

    // Playback selector and global actions.
    cmdCreateNew[2] =
        button("cmdCreateNew2", {90, 45, 975, 600}, QStringLiteral("CLEAR ALL"),
               QStringLiteral("Clear and stop all playbacks running ( The SHIFT+Escape key on your "
                              "Keyboard)"));
    lblBlackout = label("lblBlackout", {360, 105, 345, 165}, QStringLiteral("BlackOut"),
                        QStringLiteral("Click here to Close all the Shutters on all Fixtures."));
    // Placed on the CLEAR ALL button at every size (placeBlackoutLabel).
    lblBlackout->setProperty("placedOn", QStringLiteral("cmdCreateNew2"));
    // As wide as its word, still inside the CLEAR ALL button it lies on, so
    // that the word shows whole at every size the window scales to.
    lblBlackout->resize(
        std::min(lblBlackout->sizeHint().width() + 2, cmdCreateNew[2]->geometry().right() - lblBlackout->x()),
        lblBlackout->height());
    cmdOveride = dropDown("cmdOveride", {90, 675, 975, 720}, QStringLiteral("Playback"),
                          QStringLiteral("List of All Playbacks"));
    lblPlayback = label("lblPlayback", {270, 615, 675, 480}, QString());
    cmdAllPlaybacks =
        button("cmdAllPlaybacks", {90, 1425, 975, 255}, QStringLiteral("1"),
               QStringLiteral("Place this playback in Lock Mode(Right click + Shift to activate)"));
    lblMaster = label("lblMaster", {12690, 1440, 390, 270}, QStringLiteral("Master"),
                      QStringLiteral("Click here to Close all the Shutters on all Fixtures."));
    // Lets eventFilter see the label's mouse events; a QLabel has no click signal of its own.
    lblMaster->installEventFilter(this);
    // Hidden: the blackout button widened over the blind button's place
    // covers it; the grand master opens from the toolbar.
    lblMaster->hide();

    // Sequence of the current playback.
    txtSequenceDetails = new QLineEdit(this);
    place(txtSequenceDetails, "txtSequenceDetails", {1200, 60, 1800, 315});
    // Through this filter eventFilter learns when the operator is typing in the box and sets the
    // flag that holds the console's key commands back.
    txtSequenceDetails->installEventFilter(this);
    cmdSceneList = dropDown("cmdSceneList", {1200, 405, 1800, 315}, QStringLiteral("Scene List"),
                            QStringLiteral("List of all scene on Playback"));
    cmdEdit = button("cmdEdit", {1200, 765, 600, 420}, QStringLiteral("Edit Scene"),
                     QStringLiteral("Copy and Paste Scenes on Current Playback"));
    cmdShowProperties = button("cmdShowProperties", {1800, 765, 600, 420}, QStringLiteral("CMD"),
                               QStringLiteral("Commands embeded into the scene"));
    cmdAutoFollow = button("cmdAutoFollow", {2400, 765, 600, 420}, QStringLiteral("Auto GO"),
                           QStringLiteral("Commands embeded into the scene"));
    cmdCreateNew[1] = button("cmdCreateNew1", {1200, 1230, 900, 450}, QStringLiteral("Clear Current PB"),
                             QStringLiteral("Clear /  Release current playback"));
    cmdCreateNew[0] = button("cmdCreateNew0", {2115, 1230, 900, 450}, QStringLiteral("NEW Playback"),
                             QStringLiteral("Load new playback to record a new sequence"));
    cmdSaveMulti = button("cmdSaveMulti", {3105, 1230, 900, 450}, QStringLiteral("Save Multi"),
                          QStringLiteral("This will save all the playbacks running, automatically creating a "
                                         "multi button."));
    cmdUpdateCurrentSequence =
        button("cmdUpdateCurrentSequence", {4035, 1230, 900, 450}, QStringLiteral("Update"),
               QStringLiteral("Update sequence on current playback saving any changes without a dialog box"));
    cmdSaveChanges =
        button("cmdSaveChanges", {4965, 1230, 1815, 450}, QStringLiteral("Save Sequence As Button"),
               QStringLiteral("Save the current look or sequence as a button to the playback screen."));

    // Transport and recording.
    BTON = button("BTON", {3105, 45, 900, 630}, QStringLiteral("Play"),
                  QStringLiteral("Play Loaded Sequence On Current Playback"));
    cmdPause = button("cmdPause", {4965, 60, 900, 630}, QStringLiteral("Pause"),
                      QStringLiteral("Pause current Playback"));
    BT_OFf = button("BT_OFf", {5880, 60, 900, 630}, QStringLiteral("Stop"),
                    QStringLiteral("Stop Current Playback"));
    // An empty field that lies behind both the step number and the direction button. It has to be
    // created before them: made later, it would lie above cmdReverse and take the mouse clicks
    // meant for it.
    Label9 = label("Label9", {4065, 90, 840, 585}, QString());
    stepNumber = label("stepNumber", {4410, 120, 165, 285}, QStringLiteral("0"));
    cmdReverse = button("cmdReverse", {4095, 390, 765, 255}, QStringLiteral("Forward"));
    StepPrevious = button("StepPrevious", {3105, 705, 900, 495}, QStringLiteral("<<"),
                          QStringLiteral("goto Previous Scene "));
    StepFoward =
        button("StepFoward", {4035, 705, 900, 495}, QStringLiteral(">>"), QStringLiteral("goto Next Scene "));
    bt_store = button("bt_store", {4965, 705, 900, 495}, QStringLiteral("Record"),
                      QStringLiteral("Record Over current scene"));
    cmdRecordAndAddScene = button("cmdRecordAndAddScene", {5880, 705, 900, 495}, QStringLiteral("Rec + Add"),
                                  QStringLiteral("Record scene and add new scene"));

    // Step times, their labels and the fade progress bars.
    const int boxLeft[6] = {6975, 7980, 8985, 9975, 10980, 11940};
    // The arrays run in parallel: index i gives the box, its label, the label's object name and
    // the left edge. The names do not follow the index, for example box 4, "Hold Time", has Label5
    // and box 5 has Label4, so look labels up through fadeLabels[i] when you need them by number.
    const char* labelText[6] = {"Fade Up", "Fade Dwn", "Delay Up", "DelayDown", "Hold Time", "Next Scene"};
    const char* labelName[6] = {"lblFadeValues", "lblFadeDown", "Label2", "Label3", "Label5", "Label4"};
    const int barLeft[5] = {6990, 7995, 9000, 9990, 10995};
    const int barTop[5] = {570, 555, 570, 570, 570};
    for (int i = 0; i < 6; ++i) {
        // The last box sits 30 twips lower than the others. Its label is placed relative to the
        // box, at top - 225, and so moves with it: 45 for the first five, 75 for the last.
        const int top = i == 5 ? 300 : 270;
        txtfadeTime[size_t(i)] = new QLineEdit(fadeTimeStartText(i), this);
        // The temporary byte array behind constData() lives until the end of this full statement,
        // and place() copies the name into the widget before then. Keeping the pointer in a
        // variable for later use would leave it dangling.
        place(txtfadeTime[size_t(i)], QStringLiteral("txtfadeTime%1").arg(i).toLatin1().constData(),
              {boxLeft[i], top, 750, 315});
        fadeLabels[size_t(i)] =
            label(labelName[i], {boxLeft[i], top - 225, 750, 210}, QLatin1String(labelText[i]));
        // The window's own text colour is black, which would hardly show on its dark grey
        // background, so these labels get white text in a palette of their own.
        QPalette lp = fadeLabels[size_t(i)]->palette();
        lp.setColor(QPalette::WindowText, Qt::white);
        fadeLabels[size_t(i)]->setPalette(lp);
    }
    // Five bars for six boxes: the fades, the delays and the hold time each have one, while box 5,
    // "Next Scene", has none. Code that walks the boxes must not use the same limit for the bars.
    for (int i = 0; i < 5; ++i) {
        pBar[size_t(i)] = new QProgressBar(this);
        pBar[size_t(i)]->setTextVisible(false);
        place(pBar[size_t(i)], QStringLiteral("pBar%1").arg(i).toLatin1().constData(),
              {barLeft[i], barTop[i], 720, 105});
    }

    // Fades and levels.
    sldrFadetime = new QSlider(Qt::Horizontal, this);
    place(sldrFadetime, "sldrFadetime", {6945, 705, 4590, 450},
          QStringLiteral("Fadetime for current playback"));
    lblSpeed = label("lblSpeed", {6915, 1155, 4590, 255}, QStringLiteral("Playback Fadetime / Fade Speed"));
    chkUseFadetime = new QCheckBox(QStringLiteral("FADETIME Overide"), this);
    place(chkUseFadetime, "chkUseFadetime", {11550, 705, 1125, 450},
          QStringLiteral("Override fadetime programmed into this sequence"));
    chkFade = new QCheckBox(QStringLiteral("  Fade Scenes"), this);
    chkFade->setChecked(true);
    place(chkFade, "chkFade", {11550, 1170, 1125, 420}, QStringLiteral("Fade from scene to scene"));
    sldrDimmer = new QSlider(Qt::Horizontal, this);
    // The range has to come before the value. A new QSlider ends at 99, so setting 100 first would
    // leave the dimmer at 99.
    sldrDimmer->setRange(0, 100);
    sldrDimmer->setValue(100);
    place(sldrDimmer, "sldrDimmer", {6945, 1395, 2700, 255},
          QStringLiteral(
              "Playback dimmer controls intesity level of all fixtures controlled on this playback."));
    lblPlaybackDimmer =
        label("lblPlaybackDimmer", {9690, 1425, 1860, 195}, QStringLiteral("Playback Dimmer"));
    cmdBPM =
        button("cmdBPM", {12735, 90, 660, 750}, QStringLiteral("BPM"), QStringLiteral("BPM for Playback"));
    cmdBlackout = button("cmdBlackout", {12735, 900, 660, 750}, QStringLiteral("B.O."),
                         QStringLiteral("Blackout current playback"));
    cmdBlind = button("cmdBlind", {13425, 75, 570, 1560}, QStringLiteral("Blind"),
                      QStringLiteral("Toggle Blind Mode for current playback"));
    imgCamera = label("imgCamera", {12690, 0, 750, 750}, QString());
    // The label is created after the BPM button and overlaps most of it, from twip 12690 to 13440
    // across and 0 to 750 down. While hidden it neither covers that button nor takes its clicks.
    imgCamera->hide();
    // The check boxes do not pass through the button or label helpers, so they get the small font
    // and the white text here.
    for (QCheckBox* c : {chkUseFadetime, chkFade}) {
        QFont cf = c->font();
        cf.setPointSizeF(7.5);
        c->setFont(cf);
        QPalette cp = c->palette();
        cp.setColor(QPalette::WindowText, Qt::white);
        c->setPalette(cp);
    }
    for (QLabel* l : {lblSpeed, lblPlaybackDimmer, lblBlackout}) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(lp);
    }
}

// Builds the menus as children of the console, though they are opened from elsewhere. Being
// children matters: Toolbar1_ButtonClick finds entries by object name through findChild, which
// searches below this window.
void Main::buildMenus() {
    // Entries whose commands live in the shell carry object names it
    // connects them by; entries whose windows the console does not have yet
    // are shown disabled.
    auto named = [](QAction* a, const char* name) {
        // Returns the action so that naming it can be chained into connect or setVisible. The
        // names are looked up as strings, so a changed name breaks the lookup without a compile
        // error.
        a->setObjectName(QLatin1String(name));
        return a;
    };
    File = new QMenu(QStringLiteral("&File"), this);
    QMenu* load = File->addMenu(QStringLiteral("Load"));
    LOADCONFIG = load->addAction(QStringLiteral("Load Configuration"));
    connect(LOADCONFIG, &QAction::triggered, this, [this] { LOADCONFIG_Click(); });
    QMenu* save = File->addMenu(QStringLiteral("Save"));
    STOREall = save->addAction(QStringLiteral("Save Configuration"));
    // The same arguments as toolbar button 2 uses while the console is active, so both ways of
    // saving the show behave alike.
    connect(STOREall, &QAction::triggered, this, [this] { saveConfiguration(true, true, false); });
    // A hidden entry remains in the menu's list and keeps its object name. Toolbar1_ButtonClick
    // still finds this one under "SaveSeq", so it must not be removed just because the operator
    // never sees it in the menu.
    named(save->addAction(QStringLiteral("Save Sequence")), "SaveSeq")->setVisible(false);
    save->addAction(QStringLiteral("Save Sequence and View Sequence Information"))->setVisible(false);
    named(File->addAction(QStringLiteral("Clear Sequence / New Sequence ")), "clearsequence")
        ->setVisible(false);
    File->addAction(QStringLiteral("Fixture Loader"))->setVisible(false);
    named(File->addAction(QStringLiteral("Fixture Editor")), "Fixture_Editor")->setVisible(false);
    named(File->addAction(QStringLiteral("Clear Configuration / Start New Show")), "clearall")
        ->setVisible(false);
    QAction* backup = File->addAction(QStringLiteral("Backup Current configuration"));
    backup->setVisible(false);
    connect(backup, &QAction::triggered, this, [this] { backUpConfiguration(false); });
    connect(named(File->addAction(QStringLiteral("Quit")), "Programmende"), &QAction::triggered, this,
            [this] { closeProgram(true, QString()); });

    edit = new QMenu(QStringLiteral("Edit"), this);
    edit->addAction(QStringLiteral("Copy Scene"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    edit->addAction(QStringLiteral("Paste Scene"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    edit->addAction(QStringLiteral("Insert Scene"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    named(edit->addAction(QStringLiteral("Insert Blackout Scene")), "clkInsertBlackoutScene")
        ->setEnabled(false);
    edit->addAction(QStringLiteral("Remove Scene"))->setShortcut(QKeySequence(Qt::Key_Delete));
    named(edit->addAction(QStringLiteral("Show Embeded Preset Data")), "clkShowPresetData")
        ->setEnabled(false);
    named(edit->addAction(
              QStringLiteral("Re-Create all assigned Sequences With updated Palete Preset information")),
          "clkRefreshSequences")
        ->setVisible(false);
    for (const char* hidden : {"Merge Scene", "Copy Sequence", "Paste Sequence", "Merge Sequence"})
        edit->addAction(QLatin1String(hidden))->setVisible(false);

    Prefrences = new QMenu(QStringLiteral("Advanced"), this);
    for (const char* hidden : {"Show Loaded Playbacks", "PlayBack Manager ", "Visualizers"})
        Prefrences->addAction(QLatin1String(hidden))->setVisible(false);
    QMenu* dmxView = Prefrences->addMenu(QStringLiteral("Dmx View"));
    clkViewDmxOutWindow = dmxView->addAction(QStringLiteral("Dmx Output Window"));
    connect(clkViewDmxOutWindow, &QAction::triggered, this, [this] { clkViewDmxOutWindow_Click(); });
    dmxChannelConfigurationClick = dmxView->addAction(QStringLiteral("DMX Channel Configuration"));
    connect(dmxChannelConfigurationClick, &QAction::triggered, this,
            [this] { dmxChannelConfigurationClick_Click(); });
    clkPatchList = dmxView->addAction(QStringLiteral("Patch List"));
    connect(clkPatchList, &QAction::triggered, this, [this] { clkPatchList_Click(); });
    clkSubmasters = Prefrences->addAction(QStringLiteral("Playback Submasters"));
    connect(clkSubmasters, &QAction::triggered, this, [this] { showSubmasterPanel(); });
    // The windows the console's toolbar and preferences open, reachable here
    // while those are not on screen.
    dmxView->addSeparator();
    connect(dmxView->addAction(QStringLiteral("Fixture List")), &QAction::triggered, this,
            [this] { showFixtureListWindow(); });
    connect(dmxView->addAction(QStringLiteral("DMX Input")), &QAction::triggered, this,
            [] { showOnTop(win::dmxInput); });
    connect(named(dmxView->addAction(QStringLiteral("Master Sequence Shortcuts")), "clkMasterShortcuts"),
            &QAction::triggered, this, [this] { showShortcutsWindow(); });
    connect(dmxView->addAction(QStringLiteral("DMX Recording")), &QAction::triggered, this,
            [] { showOnTop(QStringLiteral("Dmxrecord")); });
    named(dmxView->addAction(QStringLiteral("DMX Timing")), "clkDmxTiming");
    QMenu* rgb = Prefrences->addMenu(QStringLiteral("RGB and Matrix"));
    connect(named(rgb->addAction(QStringLiteral("L.E.D. / RGB Editor")), "clkRGBEditor"), &QAction::triggered,
            this, [] { showOnTop(win::rgbEditor); });
    named(rgb->addAction(QStringLiteral("Vesko Matrix ")), "clkViewVeskoPixel")->setEnabled(false);
    QMenu* tools = Prefrences->addMenu(QStringLiteral("Advanced Tools"));
    connect(named(tools->addAction(QStringLiteral("Advanced FX Tool")), "clkShapeGenerator"),
            &QAction::triggered, this, [] { showOnTop(win::shapeGenerator); });
    named(tools->addAction(QStringLiteral("TimeLine Button Scheduler")), "schedulerclick")->setEnabled(false);
    for (const char* hidden : {"Matrix Creator", "TimeLine Editor", "Media Player"})
        Prefrences->addAction(QLatin1String(hidden))->setVisible(false);

    groupselect = new QMenu(QStringLiteral("Groups"), this);
    // Must be the first entry of this menu: selectgroup(0) returns whatever action stands at
    // position 0. The group entries are inserted after it, by addGroupEntry.
    connect(groupselect->addAction(QStringLiteral("Deselect All Groups ")), &QAction::triggered, this,
            [this] { selectgroup_Click(0); });

    editfixture = new QMenu(QStringLiteral("Edit Current Fixture"), this);
    for (const char* e : {"SOLO/Spotlight Mode", "Rename Fixture"})
        editfixture->addAction(QLatin1String(e));
    clkViewStrobeSettings = editfixture->addAction(QStringLiteral("Strobe Settings"));
    connect(clkViewStrobeSettings, &QAction::triggered, this,
            [] { services::appShell().showWindow(win::strobeSettings); });
    clkeditFixtureproperties = editfixture->addAction(QStringLiteral("View/Edit Start Channel"));
    connect(clkeditFixtureproperties, &QAction::triggered, this,
            [] { services::programmer().clkeditFixtureproperties_Click(); });
    clkEditFixtureDefinition = editfixture->addAction(QStringLiteral("Edit Fixture Definition"));
    connect(clkEditFixtureDefinition, &QAction::triggered, this,
            [] { services::programmer().clkEditFixtureDefinition_Click(); });
    clkLayerList = editfixture->addMenu(QStringLiteral("Change Fixture View/Layer"));
    clkLayerList->setObjectName(QStringLiteral("clkLayerList"));
    // "View 1" is also the layer name selectgroup_Click falls back to for a fixture without one,
    // so the two texts have to match.
    clkLayerList->addAction(QStringLiteral("View 1"));
    clkChangeTextBackColor = editfixture->addAction(QStringLiteral("Change Text BackColor"));
    connect(clkChangeTextBackColor, &QAction::triggered, this,
            [] { services::stagePlot().changeTextBackground_Click(); });
    // This entry and the next exclude each other: popupFixtureMenu shows one and hides the other,
    // depending on whether a matrix pixel was clicked. disableSaveMenu enables and disables both
    // together.
    removefixture = editfixture->addAction(QStringLiteral("Remove Currently Selected Fixture(s)"));
    ClkDeleteMatrix = editfixture->addAction(QStringLiteral("Remove This MATRIX"));

    Prefs = new QMenu(QStringLiteral("Preferences"), this);
    Prefs->addAction(QStringLiteral("Main Desk"));
    AboutAll = new QMenu(QStringLiteral("&About"), this);
    AboutAll->addAction(QStringLiteral("Help Me!"));
    connect(named(AboutAll->addAction(QStringLiteral("Shortcuts Defined")), "clkShortcutsDefined"),
            &QAction::triggered, this, [] { services::appShell().showWindow(win::shortcutsDefined); });
    AboutAll->addAction(QStringLiteral("Enable Joystick"));
    setdmxpilotvalues = new QMenu(QStringLiteral("Set Vaz-Ezezo Values"), this);
    for (const char* e : {"View Properties for Current Channel",
                          "Reset Minimum And Maximum for Current Fader", "Toggle Channel Stand Alone mode"})
        setdmxpilotvalues->addAction(QLatin1String(e));

    // The position in this list plus one is the number Toolbar1_ButtonClick switches on. "Patch
    // Fixtures" stands at index 3 and is case 4. Inserting or moving a text here therefore means
    // renumbering the cases there.
    Toolbar1 = QStringList{QStringLiteral("Start New Sequence on current Playback"),
                           QStringLiteral("Save Sequence on Current Playback"),
                           QStringLiteral("New Show / Configuration"),
                           QStringLiteral("Patch Fixtures"),
                           QStringLiteral("Main DMX Window"),
                           QStringLiteral("Fixture List"),
                           QStringLiteral("Shape Generator"),
                           QStringLiteral("Palletes"),
                           QStringLiteral("Master Sequence Shortcuts"),
                           QStringLiteral("Playback Submasters"),
                           QStringLiteral("Fog Controller"),
                           QStringLiteral("Main Scheduler"),
                           QStringLiteral("Midi Scheduler"),
                           QStringLiteral("DMX Input"),
                           QStringLiteral("Media Player"),
                           QStringLiteral("Audio Trigger"),
                           QStringLiteral("3D Visualizer"),
                           QStringLiteral("Sequence Wizard"),
                           QStringLiteral("Master Dimmer"),
                           QStringLiteral("Blackout")};
}

// ---- user modes ----

void Main::disableSaveMenu(bool enable) {
    // The argument is the new enabled state: true switches the saving and removing controls on,
    // false switches them off, whatever the method's name suggests. The casts give the list one
    // element type, as the loop cannot deduce it from different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(cmdSaveChanges), static_cast<QWidget*>(cmdUpdateCurrentSequence),
                       static_cast<QWidget*>(cmdSaveMulti), static_cast<QWidget*>(cmdCreateNew[0])})
        w->setEnabled(enable);
    ClkDeleteMatrix->setEnabled(enable);
    removefixture->setEnabled(enable);
    services::appShell().setSaveControlsEnabled(enable);
}

// ---- group menu ----

QAction* Main::selectgroup(int index) const {
    // Index 0 is the "Deselect All Groups" entry, which is not in the map; value(0) gives null for
    // an empty menu. Other numbers come from the map and give null when that group has no entry,
    // so callers have to test the result.
    if (index == 0) return groupselect->actions().value(0);
    auto it = groupEntries_.find(index);
    return it == groupEntries_.end() ? nullptr : it->second;
}

// One call covers three cases, chosen by the caption and by whether the entry exists. For group 3,
// "Wash" adds an entry, a following "Spots" renames it, and an empty caption removes it again.
// Numbers below 1 are ignored, which protects the "Deselect All Groups" entry at 0.
void Main::setGroupMenuEntry(int index, const QString& caption) {
    if (index < 1) return;
    auto it = groupEntries_.find(index);
    if (caption.isEmpty()) {
        if (it == groupEntries_.end()) return;
        // The action leaves the menu and is deleted while the iterator is still valid; erase comes
        // last because it ends the iterator's life.
        groupselect->removeAction(it->second);
        delete it->second;
        groupEntries_.erase(it);
        return;
    }
    if (it != groupEntries_.end()) {
        it->second->setText(caption);
        return;
    }
    addGroupEntry(index, caption);
}

// The index must not have an entry yet: storing the new action would replace the old pointer in
// the map while the old action stayed in the menu. setGroupMenuEntry and loadsyncmem both check
// this before they call.
void Main::addGroupEntry(int index, const QString& caption) {
    auto* action = new QAction(caption, groupselect);
    action->setCheckable(true);
    // The number is captured by value when the entry is made. If groups are renumbered, the
    // entries must be rebuilt, as deleteAGroup does, or a click would act on the wrong group.
    connect(action, &QAction::triggered, this, [this, index] { selectgroup_Click(index); });
    // Keeps the menu in number order whatever the order of the calls. With entries 1 and 4
    // present, adding 2 finds 4 as the next higher key and inserts before it; adding 5 finds none,
    // and a null position appends.
    auto next = groupEntries_.upper_bound(index);
    groupselect->insertAction(next == groupEntries_.end() ? nullptr : next->second, action);
    groupEntries_[index] = action;
}

// Fills the menu from the show's group arrays, counted from 1. Groups whose member list is blank
// get no entry, so the numbers in the menu may have gaps. An entry that already exists raises an
// error, therefore the menu has to be emptied through clearGroupMenu before this is called again.
void Main::loadsyncmem() {
    for (int i = 1; i <= int(ZLC1::groupMembers.ubound()); ++i) {
        if (ZLC1::groupMembers(i).trimmed().isEmpty()) continue;
        if (groupEntries_.count(i)) platform::raise(platform::ErrSubscript); // loaded already
        addGroupEntry(i, ZLC1::groupNames(i)); // an empty name still gets its entry
    }
}

void Main::checkGroupSelected(int index) {
    // Entries are visited by number; a gap ends the walk.
    const int n = int(groupEntries_.size()) + 1;
    for (int i = 1; i <= n - 1; ++i) {
        QAction* entry = selectgroup(i);
        if (!entry) return;
        // setChecked does not emit triggered, so ticking an entry here does not lead back into
        // selectgroup_Click.
        entry->setChecked(i == index);
    }
}

// Handles a click on a group entry in one of three ways: it deletes the group if a deletion is
// waiting, clears the selection for index 0, or else selects the group's fixtures on the plot.
// Failures end in the message box below and do not reach the menu's signal.
void Main::selectgroup_Click(int index) {
    auto& plot = services::stagePlot();
    // The selection is cleared by handing the plot a press followed by a release, the same path a
    // click on it takes. selectFixtures does the same.
    auto clearSelection = [&plot] {
        plot.formMouseDown(1, 0, 0, 0);
        plot.formMouseUp(1, 0, 0, 0);
    };
    try {
        if (ZLC1::groupDeletePending) {
            // "Deselect All Groups" is no group that could be deleted, so the click is ignored and
            // the deletion goes on waiting for a real entry.
            if (index < 1) return;
            deleteAGroup(index);
            // deleteAGroup asks the operator first. The request is dropped whichever answer is
            // given, so the next click on a group selects again.
            ZLC1::groupDeletePending = false;
            ZLC1::showChanged = true;
            return;
        }
        if (index == 0) {
            ZLC1::groupEditing = false;
            clearSelection();
            return;
        }
        ZLC1::groupEditIndex = qint16(index);
        // Without a modifier key the new group replaces the selection; with one held, its fixtures
        // are added to those already selected.
        if (shiftButton == 0) clearSelection();
        // A group's members are fixtures of the show; the plot shows the
        // layer of its first one.
        const std::vector<long> members =
            fixturenumbers::parse(ZLC1::groupMembers(index), ZLC1::numberOfFixtures);
        // Stops here when the list holds no fixture of the show. The code below takes
        // members.front(), which is undefined on an empty vector.
        if (members.empty()) platform::raise(platform::ErrSubscript);
        // Walks the list backwards so that the first member is selected last. Members 3, 5, 8 are
        // selected as 8, 5, 3, which leaves 3 as the latest selection, the same fixture whose
        // layer is shown below.
        for (auto f = members.rbegin(); f != members.rend(); ++f)
            plot.setSelected(int(*f), true);
        QString layer = ZLC1::fixtureLayer(members.front());
        if (layer.isEmpty()) layer = QStringLiteral("View 1");
        // The layer is changed only when it differs from the one already on the plot. An empty
        // layer name has been turned into "View 1" just before, so it compares equal when that
        // view is showing.
        if (layer != plot.currentFixtureLayer()) plot.changeFixtureLayer(layer);
        plot.formMouseUp(1, 0, 0, 0);
        checkGroupSelected(index);
        services::paletteWindow().refreshButtons();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("error, Please delete group and try operation again ") +
                         errorText(e));
    }
}

// Asks, then closes the gap in the group arrays and rebuilds the menu. Groups above the deleted
// one move down a number, so group numbers held elsewhere from before the call may name a
// different group afterwards.
void Main::deleteAGroup(int index) {
    if (platform::msgBox(QStringLiteral(" Are you sure you would like to delete the Group ") +
                             ZLC1::groupNames(index),
                         platform::vbYesNo) != platform::vbYes)
        return;
    const int top = int(ZLC1::groupMembers.ubound());
    // Each later group moves one place down. Deleting 2 of 4 copies 3 to 2 and 4 to 3. Names and
    // members have to move together, as they are matched by index alone. If the last group is
    // deleted, the loop does nothing.
    for (int i = index; i < top; ++i) {
        ZLC1::groupNames(i) = ZLC1::groupNames(i + 1);
        ZLC1::groupMembers(i) = ZLC1::groupMembers(i + 1);
    }
    // After the move the top place still holds a copy of the last group; clearing it keeps that
    // group from appearing twice.
    ZLC1::groupNames(top).clear();
    ZLC1::groupMembers(top).clear();
    // The old entries must go first: loadsyncmem raises an error on a number that already has one.
    if (showio::clearGroupMenu) showio::clearGroupMenu();
    loadsyncmem();
}

void Main::renameAGroup(int index) {
    const QString name = platform::inputBox(QStringLiteral("Please Enter New Group Name"),
                                            QStringLiteral("Enter New Group Name"), ZLC1::groupNames(index));
    // An empty answer keeps the old name. Just the array is changed here; the caption in the menu
    // follows when setGroupMenuEntry is called or the menu is rebuilt.
    if (!name.isEmpty()) ZLC1::groupNames(index) = name;
}

// Replaces the plot's selection with the listed fixtures. An empty string leaves the selection
// alone, while a list without any fixture of the show still clears it, because the clearing comes
// before the parsing. Errors go to the log and not to a message box, so the operator is not
// interrupted.
void Main::selectFixtures(const QString& theFixtures) {
    if (theFixtures.isEmpty()) return;
    try {
        auto& plot = services::stagePlot();
        plot.formMouseDown(1, 0, 0, 0);
        plot.formMouseUp(1, 0, 0, 0);
        // The list comes from outside the console: only fixtures of the show.
        const std::vector<long> fixtures = fixturenumbers::parse(theFixtures, ZLC1::numberOfFixtures);
        for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
            plot.setSelected(int(*f), true);
            // Overwritten on each pass. As the list is walked backwards, the class that remains is
            // that of the first fixture in it.
            ZLC1::currentLightClass = ZLC1::fixtureLightClass(*f);
        }
    } catch (const platform::Error& e) {
        // The platform error is caught first because it carries a number and a description to log;
        // other exceptions have no number and are logged as 0 below.
        writeAppLog(QStringLiteral("Error %1 (%2) in procedure selectFixtures of Form Main")
                        .arg(e.number())
                        .arg(e.description()));
    } catch (const std::exception& e) {
        writeAppLog(
            QStringLiteral("Error 0 (%1) in procedure selectFixtures of Form Main").arg(errorText(e)));
    }
}

void Main::popupGroupMenu() {
    // Opening goes through a replaceable function, set by installSeams unless another was put
    // there before. While none is set, the request does nothing.
    if (popupMenu) popupMenu(groupselect);
}

void Main::popupFixtureMenu(bool matrixPixel) {
    // The visibility is set before the menu opens, since the default opener runs the menu and
    // returns only after it has closed.
    ClkDeleteMatrix->setVisible(matrixPixel);
    removefixture->setVisible(!matrixPixel);
    if (popupMenu) popupMenu(editfixture);
}

// ---- window openers ----

void Main::showFixtureListWindow() {
    showOnTop(win::fixtureList);
    // Besides showing the window, its being open is noted in the "Windows" section of the
    // settings. Code that opens this window should come through here, since showOnTop alone writes
    // no setting.
    miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Windows"),
                                       QStringLiteral("fixtureList"), QStringLiteral("True"));
}

void Main::showSubmasterPanel() {
    showOnTop(win::submaster);
    miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Windows"),
                                       QStringLiteral("subMaster"), QStringLiteral("True"));
}

void Main::showGrandMasterWindow() {
    showOnTop(win::masterFader);
}

void Main::clkPatchList_Click() {
    showOnTop(win::patchList);
}

void Main::clkViewDmxOutWindow_Click() {
    showOnTop(win::dmxOutput);
}

void Main::dmxChannelConfigurationClick_Click() {
    services::patchStage().showChannelConfiguration();
}

// True only while the console sits in an MDI subwindow and that one is active in its area. As a
// window of its own, without such a parent, the console gives false.
bool Main::isActiveFrameWindow() const {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    return sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
}

void Main::Toolbar1_ButtonClick(int button) {
    // Commands of the shell are reached through the menu entries it
    // connected, so the console does not depend on the shell.
    auto trigger = [this](const char* entry) {
        // Triggering the menu action runs whatever is connected to it, just as choosing the entry
        // would. A name that matches no action is ignored.
        if (auto* a = findChild<QAction*>(QLatin1String(entry))) a->trigger();
    };
    switch (button) {
    case 1: // "Start New Sequence on current Playback"
        trigger("clearsequence");
        break;
    case 2: // "Save Sequence on Current Playback"
        // With the console itself active the button saves the show.
        if (isActiveFrameWindow())
            saveConfiguration(true, true, false);
        else
            trigger("SaveSeq");
        break;
    case 3: // "New Show / Configuration"
        trigger("clearall");
        break;
    case 4: // "Patch Fixtures"
        trigger("Fixture_Editor");
        break;
    case 5: // "Main DMX Window"
        clkViewDmxOutWindow_Click();
        break;
    case 6: // "Fixture List"
        // Cases like this one use the opener method instead of showOnTop, because the method also
        // writes the window's setting.
        showFixtureListWindow();
        break;
    case 7: // "Shape Generator"
        showOnTop(win::shapeGenerator);
        break;
    case 8: // "Palletes"
        services::appShell().showWindow(win::palettes);
        break;
    case 9: // "Master Sequence Shortcuts"
        showShortcutsWindow();
        break;
    case 10: // "Playback Submasters"
        showSubmasterPanel();
        break;
    case 11: // "Fog Controller"
        showOnTop(win::fog);
        break;
    case 12: // "Main Scheduler"
        trigger("schedulerclick");
        break;
    case 13: // "Midi Scheduler": the schedule drawn as tracks
        showOnTop(win::timeline);
        break;
    case 14: // "DMX Input"
        showOnTop(win::dmxInput);
        break;
    case 15: // "Media Player"
        services::appShell().showWindow(win::mediaPlayer);
        break;
    case 16: // "Audio Trigger"
        showOnTop(win::beatDetect);
        miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Windows"),
                                           QStringLiteral("AudioTrigger"), QStringLiteral("True"));
        break;
    case 17: // "3D Visualizer"
        showOnTop(win::visualizer);
        break;
    case 18: // "Sequence Wizard"
        showOnTop(win::sequenceWizard);
        break;
    case 19: // "Master Dimmer"
        showGrandMasterWindow();
        break;
    case 20: // "Blackout"
        services::programmer().lblBlackout_Click();
        break;
    default:
        break;
    }
}

void Main::installSeams() {
    // An opener that is already set is kept, so a replacement can be installed beforehand. The
    // default shows the menu at the mouse pointer and blocks until it closes.
    if (!popupMenu) popupMenu = [](QMenu* m) { m->exec(QCursor::pos()); };
}

// ---- window-level handlers ----

void Main::Form_Resize() {
    // The controls are scaled first, because the BlackOut label is then placed from the new
    // geometry of the CLEAR ALL button. In the other order it would be placed from the old size
    // and then scaled once more.
    sizer_.ResizeControls(*this);
    placeBlackoutLabel();
}

void Main::placeBlackoutLabel() {
    // "BlackOut" lies on the top of the CLEAR ALL button, whose caption is
    // centred: on a smaller screen the scaled button is too low for both at
    // their design places, so the label's letters (capitals and lower case
    // without descenders) keep above the caption's, placed from the button
    // alone at every size, and made smaller only where even the button's
    // top is too low for them.
    QPushButton* clear = cmdCreateNew[2];
    if (!clear || !lblBlackout) return;
    const QRect b = clear->geometry();
    const QFontMetrics cfm = clear->fontMetrics();
    // The top of the caption's capitals: the text line is centred in the button, then ascent minus
    // capital height is skipped. For a button at y 3, 40 high, with a font of height 12, ascent 10
    // and capital height 7, this is 3 + 14 + 10 - 7 = 20.
    const int captionInkTop = b.y() + (b.height() - cfm.height()) / 2 + cfm.ascent() - cfm.capHeight();
    // Two pixels stay free above the caption and two below the button's top edge. In the example
    // the label's letters may reach down to 18 and have 18 - 5 = 13 pixels of room.
    const int inkBottom = captionInkTop - 2, inkRoom = inkBottom - (b.y() + 2);
    QFont f = lblBlackout->font();
    QFontMetrics lfm(f);
    // Shrinks the font in proportion when its capitals are too tall: 7.5 points with capitals of 7
    // pixels and room for 5 becomes about 5.4 points. With less than 5 pixels of room the font is
    // left as it is. A font set in pixels reports no positive point size and is skipped as well.
    if (lfm.capHeight() > inkRoom && inkRoom >= 5 && f.pointSizeF() > 0) {
        f.setPointSizeF(f.pointSizeF() * inkRoom / lfm.capHeight());
        lblBlackout->setFont(f);
        // The metrics belong to the font they were made from, so they are taken again for the
        // smaller one before the position is worked out.
        lfm = QFontMetrics(f);
    }
    // The design offset as a share of the button: the label starts 105 - 45 = 60 twips below the
    // top of a button 600 high. A button 40 pixels high gives 4 pixels.
    const int designTop = b.y() + b.height() * 60 / 600;
    // Takes the design place, moved up if the baseline would pass inkBottom, but not so far that
    // the capitals come closer than 2 pixels to the button's top. With the numbers above and the
    // same metrics for the label: the smaller of 7 and 18 - 10 = 8 is 7, the lower limit is 5 - 3
    // = 2, so the label stays at 7.
    const int top =
        std::max(b.y() + 2 - (lfm.ascent() - lfm.capHeight()), std::min(designTop, inkBottom - lfm.ascent()));
    // The same kind of share across: 360 - 90 = 270 twips of the button's 975. A button 65 pixels
    // wide gives 18.
    const int left = b.x() + b.width() * 270 / 975;
    const int width = std::min(lblBlackout->sizeHint().width() + 2, b.right() - left);
    // A QLabel centres its text vertically by default; the calculation above holds only if the
    // line starts at the label's top edge.
    lblBlackout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblBlackout->setGeometry(left, top, std::max(1, width), lfm.height());
}

void Main::Form_KeyDown(int keyCode, int shift) {
    // While the operator types into the sequence details, keys must not fire playback buttons.
    // eventFilter sets and clears this flag, and Form_KeyUp tests it in the same way.
    if (ZLC1::typingInSequenceDetails) return;
    services::buttonScreen().buttonScreenKey(keyCode, shift, true);
}

void Main::Form_KeyUp(int keyCode, int shift) {
    if (ZLC1::typingInSequenceDetails) return;
    services::buttonScreen().buttonScreenKey(keyCode, shift, false);
}

void Main::Form_MouseDown(int, int shift) {
    if (shift != 0) ZLC1::shiftClickFlag = 0; // any of Shift, Ctrl or Alt
}

void Main::Form_MouseUp(int, int shift) {
    // Tests for Shift alone: Shift with Ctrl arrives as 3 and does not count. A plain Shift click
    // therefore sets the flag to 0 on the press and to -1 on the release.
    if (shift == 1) ZLC1::shiftClickFlag = -1;
}

void Main::Form_LostFocus() {
    ZLC1::shortcutsHaveFocus = 1;
}

void Main::Form_Deactivate() {
    storeConsolePosition();
}

void Main::showShortcutsWindow() {
    services::appShell().showWindow(win::shortcuts);
    miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Windows"),
                                       QStringLiteral("Shortcuts"), QStringLiteral("True"));
}

// Acts on a drop of exactly one file and chooses by its extension, compared in capitals with the
// dot, so "a.zsq" and "A.ZSQ" are treated alike. Other extensions are ignored without a message.
void Main::Form_OLEDragDrop(const QStringList& files) {
    if (files.size() != 1) return;
    try {
        const QString path = files.front();
        const QString ext = libParsePath::parsePath(path, 5).toUpper();
        if (ext == QLatin1String(".ZSQ")) {
            // The sequence has to be loaded into the current playback before it is played; an
            // exception from the loading skips the playing and goes to the message below.
            services::playbackFrame().loadSequenceInDoc(ZLC1::currentPlayback, path);
            services::playbackFrame().playLoadedSequence(ZLC1::currentPlayback);
        } else if (ext == QLatin1String(".FIX")) {
            services::appShell().showWindow(win::profileEditor);
            services::profileEditor().loadFixtureInEditor(path);
        } else if (ext == QLatin1String(".ZCF") || ext == QLatin1String(".ZPR")) {
            platform::msgBox(QStringLiteral(" Not Suported Yet"));
        }
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error Occured: ") + errorText(e));
    }
}

void Main::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void Main::keyPressEvent(QKeyEvent* e) {
    // The button screen gets the key first. QWidget's own handler then ignores the event, which
    // passes it on to the parent widget.
    Form_KeyDown(platform::keyCodeOf(e), shiftState(e->modifiers()));
    QWidget::keyPressEvent(e);
}

void Main::keyReleaseEvent(QKeyEvent* e) {
    Form_KeyUp(platform::keyCodeOf(e), shiftState(e->modifiers()));
    QWidget::keyReleaseEvent(e);
}

void Main::mousePressEvent(QMouseEvent* e) {
    Form_MouseDown(int(e->button()), shiftState(e->modifiers()));
    QWidget::mousePressEvent(e);
}

void Main::mouseReleaseEvent(QMouseEvent* e) {
    Form_MouseUp(int(e->button()), shiftState(e->modifiers()));
    QWidget::mouseReleaseEvent(e);
}

void Main::dragEnterEvent(QDragEnterEvent* e) {
    // Without this acceptance Qt would not deliver the drop at all. Links that are no local files
    // are accepted here too and sorted out in dropEvent.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void Main::dropEvent(QDropEvent* e) {
    QStringList files;
    // Only local files are counted, so one file dropped together with a web link still makes a
    // list of one and is opened.
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) files << u.toLocalFile();
    Form_OLEDragDrop(files);
}

void Main::changeEvent(QEvent* e) {
    // The event arrives both when the window becomes active and when it stops being so; the second
    // test picks out the loss, and the console's position is stored at that moment.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) Form_Deactivate();
    QWidget::changeEvent(e);
}

// Key preview: the window sees keys before its controls do; while the
// sequence-details box has the focus, key commands are suspended.
bool Main::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lblMaster && e->type() == QEvent::MouseButtonRelease) {
        // Returning true ends the event here, so the label and its parent do not see the release.
        showGrandMasterWindow();
        return true;
    }
    if (watched == txtSequenceDetails) {
        // Clicked, pressed or keyed into: the console's shortcuts keep away.
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress ||
            e->type() == QEvent::KeyPress)
            ZLC1::typingInSequenceDetails = true;
        if (e->type() == QEvent::FocusOut) ZLC1::typingInSequenceDetails = false;
    }
    // The events of the text box are watched and not consumed, so it goes on working as an
    // ordinary line edit.
    return QWidget::eventFilter(watched, e);
}

void Main::useseqfadecheck_Click() {
    services::playbackFrame().updateDisplayData(int(ZLC1::currentPlayback));
}
