/*
 * Shows the pages of sequence buttons and turns mouse, key, menu, timer and remote input into
 * calls on a ButtonScreenModel, which holds the page and button state. The model reaches the
 * playbacks through a port over the playback frame and answers through callbacks that redraw the
 * page, the strip or one button. The button labels are a fixed pool reused for whichever page is
 * open, so an index means the same button in the model and in cmdSequence. Other parts of the
 * program enter through a service object that creates and loads the window when a call needs it.
 */
#include "buttons/frmSequenceShortcuts.h"

#include "buttons/AutomationService.h"
#include "buttons/ButtonFileOps.h"
#include "buttons/ButtonWizards.h"
#include "buttons/frmAssignKeyboardShortcut.h"
#include "buttons/frmButtonTimers.h"
#include "buttons/frmSequencePageOptions.h"
#include "buttons/sequenceProperties.h"
#include "playback/engine/PlaybackOps.h"

#include "core/Formontop.h"
#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/LookPictures.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/InputCodes.h"
#include "platform/KeyPreview.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"
#include "platform/WindowWork.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/engine/frmShowPresetData.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPageSubmasters.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <algorithm>

using buttons::ButtonScreenModel;
using buttons::Picture;

namespace {

// The model's coordinates and the layout constants are in twips, Qt's are in pixels. px goes one
// way and tw the other, so a value has to be converted exactly once on its way across.
int px(double twips) {
    return platform::twipsToPixels(twips);
}
double tw(double pixels) {
    return platform::pixelsToTwips(pixels);
}

// The playbacks as the frame holds them.
class FramePort : public buttons::PlaybackPort {
  public:
    int documentCount() override { return frmPlayBackManager::instance().DocumentCount; }
    QString sequenceOf(int p) override {
        int n = 0;
        return frame::routes().getCurrentSequence(p, n);
    }
    // Go mode, auto go and the chaser flag are separate states of a playback; one of them is
    // enough to count as running, so testing a single one would miss the other two.
    bool isRunning(int p) override {
        auto& r = frame::routes();
        return r.returnGoMode(p) || r.getCurrentAutoGo(p) || r.getChaserFlag(p);
    }
    long triggerType(int p) override { return frame::routes().returnChaseType(p); }
    void setTriggerType(int p, long type) override { frame::routes().setChaseMode(p, type, true); }
    int priority(int p) override { return frmPlayBackManager::instance().reportPlayBackPriority(p); }
    void setPriority(int p, int priority, bool refresh) override {
        frame::routes().setPlaybackPriority(p, priority, refresh);
    }
    bool stopFadeOutByName(const QString& fullFile) override {
        return frame::routes().stopFadeOutStatusByName(fullFile);
    }
    // The answer comes back through the second argument, not the return value, and stays 0 when
    // the call leaves it untouched.
    int playbackHolding(const QString& relativeFile) override {
        int n = 0;
        frame::routes().returnIfFilenameIsLoaded(relativeFile, n);
        return n;
    }
    // Passes document 0 together with the caller's crossfade and speed. loadInto makes the same
    // call with the wanted playback as the document, no crossfade and a speed of 0.
    int load(const QString& fullFile, bool crossfade, int dimmer, int speed) override {
        int doc = 0;
        return frmPlayBackManager::instance().loadSequenceInDoc(doc, fullFile, false, crossfade, dimmer,
                                                                speed);
    }
    int loadInto(int p, const QString& fullFile, int dimmer) override {
        int doc = p;
        return frmPlayBackManager::instance().loadSequenceInDoc(doc, fullFile, false, false, dimmer, 0);
    }
    void fadeOut(int p) override { frame::routes().fadeOutSequence(p); }
    void hide(int p) override { frame::routes().hidePlayback(p); }
    void refreshChannels(int p) override { frame::routes().refreshPlaybackChannels(p); }
    void setDimmer(int p, int level, bool proportional) override {
        frmPlayBackManager::instance().setDimmerValue(level, p, proportional);
    }
    // Works by moving the slider of the submaster page, so whatever hangs on that slider follows.
    // If the slider is not there, the percentage is dropped without a message.
    void setGrandMaster(int percent) override {
        frmPageSubmasters& page = frmPageSubmasters::instance();
        if (page.sldrGrandMaster) page.sldrGrandMaster->setValue(percent);
    }
    // Groups count from 1 to 10. The range is tested before column(group) is called, so a number
    // outside it never reaches the lookup; the slider itself may also be null.
    void setGroupSubMaster(int group, int level) override {
        frmPageSubmasters& page = frmPageSubmasters::instance();
        if (group < 1 || group > 10 || !page.column(group).sldrGroupSubMaster) return;
        page.column(group).sldrGroupSubMaster->setValue(level);
    }
    void clickBlackOut() override { frmPageSubmasters::instance().cmdBlackOut_Click(); }
    void groupGo(int group) override {
        if (group >= 1 && group <= 10) frmPageSubmasters::instance().cmdGo_MouseDown(group, 1);
    }
    // Plays a whole click on the column's button, the press and then the release, where groupGo
    // sends a press alone.
    void groupForward(int group) override {
        if (group < 1 || group > 10) return;
        frmPageSubmasters::instance().cmdNextSequence_MouseDown(group, 1);
        frmPageSubmasters::instance().cmdNextSequence_MouseUp(group);
    }
    void groupBack(int group) override {
        if (group < 1 || group > 10) return;
        frmPageSubmasters::instance().CmdPreviousSequence_MouseDown(group, 1);
        frmPageSubmasters::instance().CmdPreviousSequence_MouseUp(group);
    }
    // findPlayback gives null for a playback it does not find, and the step is then dropped.
    void stepFadeTime(int p, bool up) override {
        frmPlayBackControl* c = frmPlayBackManager::instance().findPlayback(p);
        if (!c) return;
        if (up)
            playback::opsOf(*c).increaseFadeTimeSliderValue();
        else
            playback::opsOf(*c).decreaseFadeTimeSliderValue();
    }
    void togglePause(int p) override { frame::routes().setPause(p, false); }
    void goLoaded(int p) override {
        frmPlayBackManager::instance().playLoadedSequence(p, false, false, false);
    }
    void setGroupsCurrentSequence(int group, const QString& name) override {
        if (group >= 1 && group <= 10) frmPageSubmasters::instance().setGroupsCurrrentSequence(group, name);
    }
    void clearSequence(int p) override { frame::routes().clearSequenceInChaser(p); }
    void refreshUsingSequence(const QString& name) override {
        frame::routes().refreshPlaybackUsingSequence(name);
    }
    void setFadeTime(int p, int time) override {
        frame::routes().setUseSequenceFadetime(p, false);
        frame::routes().setFadeTimeSliderValue(p, time);
    }
    void stepBack(int p) override { frame::routes().stepBackWards(p); }
    void stepForward(int p) override { frame::routes().StepFoward(p); }
    // The same call as goLoaded except for the third argument, which is true here.
    void playAuto(int p) override {
        frmPlayBackManager::instance().playLoadedSequence(p, false, true, false);
    }
};

// The fill for a button whose face has no picture. Multi buttons share the colours of the plain
// ones; drawButtonFace adds the word MULTI, which tells them apart.
QColor pictureColour(Picture p) {
    switch (p) {
    case Picture::Off:
    case Picture::MultiOff:
        return QColor(0x50, 0x50, 0x50);
    case Picture::On:
    case Picture::MultiOn:
        return QColor(0x20, 0xb0, 0x30);
    case Picture::Locked:
        return QColor(0xc0, 0x30, 0x30);
    case Picture::Audio:
        return QColor(0x30, 0x70, 0xd0);
    case Picture::LockedAudio:
        return QColor(0x90, 0x30, 0xb0);
    }
    // Reached by a picture value that none of the cases names.
    return Qt::gray;
}

// Lets exists() answer without calling instance(), which would build the window as a side effect.
bool exists_ = false;

} // namespace

// The flag turns true after the constructor has returned, so code that runs during construction
// still sees false. The window is held by a static pointer, so it is not destroyed along with the
// statics at exit.
frmSequenceShortcuts& frmSequenceShortcuts::instance() {
    static frmSequenceShortcuts* w = [] {
        auto* f = new frmSequenceShortcuts();
        exists_ = true;
        return f;
    }();
    return *w;
}

bool frmSequenceShortcuts::exists() {
    return exists_;
}

// Makes the children, menus, timers and model callbacks. Places that depend on the window's size
// are set in resizeEvent, the page buttons after the first are made by rebuildStrip, and the pages
// are read in Form_Load. model_ is built from *port_, so port_ must be initialised first; the
// order of the member declarations decides that, not the order of this list.
frmSequenceShortcuts::frmSequenceShortcuts()
    : port_(std::make_unique<FramePort>()), model_(std::make_unique<ButtonScreenModel>(*port_)) {
    setObjectName(QStringLiteral("frmSequenceShortcuts"));
    setWindowTitle(QStringLiteral("Sequence Shortcuts"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    setPalette(pal);
    imgPravik = look::background();
    imgPravikOff = look::face(look::Face::Off);
    imgPravikOn = look::face(look::Face::On);
    imgPravikLocked = look::face(look::Face::Locked);
    imgPravikAudioOn = look::face(look::Face::AudioOn);
    imgPravikLockAndAudio = look::face(look::Face::LockAndAudio);
    imgPravikOffMulti = look::face(look::Face::OffMulti);
    imgPravikOnMulti = look::face(look::Face::OnMulti);
    resize(px(14130), px(8000));

    frmPages = new QFrame(this);
    frmPages->setObjectName(QStringLiteral("frmPages"));
    frmPages->setGeometry(px(180), px(10), px(14130 - 900), px(465));
    // Only the strip itself: a background the buttons took from it would be
    // drawn through a new palette at each of their paints.
    frmPages->setStyleSheet(QStringLiteral("QFrame#frmPages{background:#404040}"));
    auto* add = new QPushButton(QStringLiteral("Add New Page"), frmPages);
    add->setObjectName(QStringLiteral("cmdPages0"));
    add->setGeometry(px(45), 0, px(1395), px(450));
    // 0 is this button's place in cmdPages. Real pages count from 1, in cmdPages as in the model's
    // list.
    connect(add, &QPushButton::clicked, this, [this] { model_->openPage(0); });
    cmdPages.push_back(add);
    cmdPageLeft = new QPushButton(QStringLiteral("<"), frmPages);
    cmdPageRight = new QPushButton(QStringLiteral(">"), frmPages);
    for (QPushButton* b : {add, cmdPageLeft, cmdPageRight}) {
        QPalette face = b->palette();
        face.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
        face.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
        b->setPalette(face);
    }
    // Slides the strip to the left and so uncovers later pages, as long as the last button still
    // reaches past the frame's right edge. With buttons 90 wide, a frame of 300 and the last
    // button at 250, 340 is more than 300, so the offset goes from 0 to -90 and the last button
    // lands at 160.
    connect(cmdPageLeft, &QPushButton::clicked, this, [this] {
        const int w = cmdPages[0]->width();
        if (cmdPages.back()->x() + w > frmPages->width()) stripOffset_ -= w;
        rebuildStrip();
    });
    // Gives back the whole button widths the other arrow took, so the offset comes to rest at
    // exactly 0, where the first button stands at its own place.
    connect(cmdPageRight, &QPushButton::clicked, this, [this] {
        if (stripOffset_ < 0) stripOffset_ += cmdPages[0]->width();
        rebuildStrip();
    });

    // Index 0 gets a label too, although buttons count from 1, so a model index can be used here
    // unchanged. The labels stay hidden until redrawPage gives them a button. A QLabel has no
    // click signal, so their mouse and key input is taken in eventFilter.
    for (int i = 0; i <= buttons::maxButtons; ++i) {
        auto* b = new QLabel(this);
        b->setObjectName(QStringLiteral("cmdSequence%1").arg(i));
        b->resize(px(buttons::buttonWidth), px(buttons::buttonHeight));
        b->hide();
        // A clicked button keeps the focus, so the arrow keys step its playback.
        b->setFocusPolicy(Qt::ClickFocus);
        b->installEventFilter(this);
        cmdSequence[size_t(i)] = b;
    }

    sldrGrandMaster = new QSlider(Qt::Horizontal, this);
    sldrGrandMaster->setObjectName(QStringLiteral("sldrGrandMaster"));
    sldrGrandMaster->setRange(0, 100);
    sldrGrandMaster->setValue(100);
    // Every move the operator makes (drag, a click on the groove, the keys,
    // the wheel) is one action; a move made by the program is none.
    connect(sldrGrandMaster, &QSlider::actionTriggered, this, [this] { sldrGrandMaster_Scroll(); });
    lblGrandMaster = new QLabel(QStringLiteral("Master Dimmer"), this);
    lblGrandMaster->setAlignment(Qt::AlignCenter);
    lblGrandMaster->setStyleSheet(QStringLiteral("color:#808080; font: bold 10pt Arial"));
    fraTapSync = new QGroupBox(QStringLiteral("Tap Sync"), this);
    fraTapSync->setStyleSheet(
        QStringLiteral("QGroupBox, QRadioButton { color:#808080; font: bold 8pt Arial }"));
    optAll[0] = new QRadioButton(QStringLiteral("Global"), fraTapSync);
    optAll[1] = new QRadioButton(QStringLiteral("Audio Only"), fraTapSync);
    optAll[1]->setChecked(true);
    lblNewButton = new QLabel(QStringLiteral("New Button Area"), this);
    lblNewButton->setObjectName(QStringLiteral("lblNewButton"));
    lblNewButton->setAlignment(Qt::AlignCenter);
    lblNewButton->setWordWrap(true);
    platform::setStyleSheetIfChanged(lblNewButton, QStringLiteral("color:#C0C0C0; font: bold 11pt Arial"));
    lblNewButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A label lies on the page itself, under every button: a button put on
    // the new-button place (a wizard's, one not yet moved) shows over it.
    lblNewButton->lower();

    // One menu serves all the button labels. The actions hold no index; those that name a button
    // take the model's selection at the moment they run, so the selection has to be right before
    // the menu opens.
    clkMenu = new QMenu(this);
    QAction* moveCopy = clkMenu->addAction(QStringLiteral("Move/Copy Button "));
    moveCopy->setObjectName(QStringLiteral("clkMoveShortcutPage"));
    connect(moveCopy, &QAction::triggered, this, [this] { clkMoveShortcutPage_Click(); });
    QAction* move = clkMenu->addAction(QStringLiteral("Move Button Position"));
    connect(move, &QAction::triggered, this, [this] {
        buttons::ButtonScreenModel& m = *model_;
        // Must be set before the call: the callback returns at once while movingButtonIndex is 0
        // or less.
        m.movingButtonIndex = m.selectedButtonIndex;
        m.beginButtonMove();
    });
    cmdEditButton = clkMenu->addAction(QStringLiteral("Edit Button Sequence on Playback"));
    connect(cmdEditButton, &QAction::triggered, this, [this] { model_->editButtonSequence(); });
    QAction* adjust = clkMenu->addAction(QStringLiteral("Adjust Fade In and Fade Out Times"));
    connect(adjust, &QAction::triggered, this, [this] { clkAdjustFadeInFadeOut_Click(); });
    QAction* keyboard = clkMenu->addAction(QStringLiteral("Assign/Delete  Keyboard Shortcut"));
    connect(keyboard, &QAction::triggered, this,
            [] { frmAssignKeyboardShortcut::openFromScreen(QStringLiteral("keyboard"), false); });
    clkAssignMidiNote = clkMenu->addAction(QStringLiteral("Assign/Delete MIDI Note"));
    connect(clkAssignMidiNote, &QAction::triggered, this,
            [] { frmAssignKeyboardShortcut::openFromScreen(QStringLiteral("midi"), false); });
    QAction* setTimer = clkMenu->addAction(QStringLiteral("Set To Timer"));
    setTimer->setObjectName(QStringLiteral("clkSetTimer"));
    connect(setTimer, &QAction::triggered, this, [this] {
        frmButtonTimers& d = frmButtonTimers::instance();
        d.update(model_->currentPage, model_->selectedButtonName);
        d.show();
        // Above the frame, as the console's other dialogs are: a click on
        // the button screen behind it hid it under the main window.
        Formontop::setFormOnTop(d, Formontop::HWND_TOPMOST);
        d.raise();
    });
    QAction* renameButton = clkMenu->addAction(QStringLiteral("Rename Button"));
    renameButton->setObjectName(QStringLiteral("clkRenameShortcut"));
    connect(renameButton, &QAction::triggered, this, [this] { buttons::renameSelectedButton(*model_); });
    QAction* deleteButton = clkMenu->addAction(QStringLiteral("Delete Button"));
    deleteButton->setObjectName(QStringLiteral("clkDeleteShortcut"));
    connect(deleteButton, &QAction::triggered, this, [this] { buttons::deleteSelectedButton(*model_); });
    QAction* viewPresets = clkMenu->addAction(QStringLiteral("Show Embedded Preset Data"));
    viewPresets->setObjectName(QStringLiteral("clkViewPresetData"));
    connect(viewPresets, &QAction::triggered, this, [this] { clkViewPresetData_Click(); });
    QAction* refresh = clkMenu->addAction(QStringLiteral("Refresh This Button Sequence"));
    refresh->setObjectName(QStringLiteral("clkRefreshButtonSequecne"));
    connect(refresh, &QAction::triggered, this,
            [this] { port_->refreshUsingSequence(model_->selectedButtonName.trimmed()); });
    clkBumpOption = clkMenu->addAction(QStringLiteral("Bump Button"));
    clkBumpOption->setCheckable(true);
    clkBumpOption->setObjectName(QStringLiteral("clkBumpOption"));
    // A checkable action flips its own mark when clicked. The mark is then set from the model, so
    // it shows what toggleBump left there even when the toggle changed nothing. setChecked does
    // not send triggered, so this does not loop.
    connect(clkBumpOption, &QAction::triggered, this, [this] {
        buttons::toggleBump(*model_);
        clkBumpOption->setChecked(model_->bumpChecked);
    });

    clkPageMenu = new QMenu(this);
    QAction* renamePage = clkPageMenu->addAction(QStringLiteral("Rename Page"));
    renamePage->setObjectName(QStringLiteral("clkRenamePage"));
    connect(renamePage, &QAction::triggered, this, [this] { buttons::renameCurrentPage(*model_); });
    QAction* deletePage = clkPageMenu->addAction(QStringLiteral("Delete Page"));
    deletePage->setObjectName(QStringLiteral("clkDeletePage"));
    connect(deletePage, &QAction::triggered, this, [this] { model_->deleteCurrentPage(); });
    QAction* pageKey = clkPageMenu->addAction(QStringLiteral("Assign/Delete Keyboard Shortcut"));
    // The same dialog serves buttons and pages: the flag is true here and false in the button
    // menu.
    connect(pageKey, &QAction::triggered, this,
            [] { frmAssignKeyboardShortcut::openFromScreen(QStringLiteral("keyboard"), true); });
    QAction* pageMidi = clkPageMenu->addAction(QStringLiteral("Assign/Delete MIDI Shortcut"));
    connect(pageMidi, &QAction::triggered, this,
            [] { frmAssignKeyboardShortcut::openFromScreen(QStringLiteral("midi"), true); });
    QAction* duplicatePage = clkPageMenu->addAction(QStringLiteral("Duplicate Page"));
    duplicatePage->setObjectName(QStringLiteral("clkDuplicatePage"));
    connect(duplicatePage, &QAction::triggered, this, [this] { buttons::duplicateCurrentPage(*model_); });

    cmdSizeUpDown = new QLabel(QStringLiteral("\u25B2\u25BC"), this);
    cmdSizeUpDown->setObjectName(QStringLiteral("cmdSizeUpDown"));
    cmdSizeUpDown->setAlignment(Qt::AlignCenter);
    cmdSizeUpDown->setStyleSheet(QStringLiteral("background:black;color:#808080"));
    cmdSizeUpDown->installEventFilter(this);

    // Blinks the new-button area between two greys. It runs from setFlashButton until
    // resetNewButtonArea stops it.
    tmrLapse.setInterval(250);
    tmrLapse.onTick = [this] {
        lapseDark_ = !lapseDark_;
        platform::setBackgroundFill(lblNewButton,
                                    lapseDark_ ? QColor(0x30, 0x30, 0x30) : QColor(0x40, 0x40, 0x40));
    };

    // Switched on and off by the model through its buttonTimer callback, and by the service
    // through setButtonTimer.
    buttonTimer.setInterval(100);
    buttonTimer.onTick = [this] { model_->runButtonTimerTick(); };

    ButtonScreenModel& m = *model_;
    // Drawn once the tick's frame is out when a fade's tick changed them.
    m.buttonChanged = [this](int i) {
        platform::WindowWork::later(this, i, [this, i] { drawButtonFace(i); });
    };
    // Buttons pass their own index, which is 1 or more, so the 0 used here for the whole page is
    // shared with no button.
    m.pageChanged = [this] { platform::WindowWork::later(this, 0, [this] { redrawPage(); }); };
    m.stripChanged = [this] { rebuildStrip(); };
    m.contextMenu = [this](int i) { popupButtonMenu(i); };
    m.startWizard = [] { frmStartWizard::instance().open(); };
    m.bringToFront = [this](int i) { cmdSequence[size_t(i)]->raise(); };
    m.buttonTimer = [this](bool on) { buttonTimer.setEnabled(on); };
    m.placementPrompt = [this] { setFlashButton(); };
    // While a button is carried, the labels let mouse events through, so moves and the release
    // reach the window's own mouseMoveEvent and mouseReleaseEvent. Tracking is needed because the
    // move starts from a menu, with no mouse button held, and Qt would then send no moves. The
    // strip is disabled so that no other page is opened halfway. mouseReleaseEvent undoes all
    // three.
    m.beginButtonMove = [this] {
        const int i = model_->movingButtonIndex;
        if (i <= 0) return;
        cmdSequence[size_t(i)]->raise();
        for (QLabel* b : cmdSequence)
            b->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        frmPages->setEnabled(false);
        setMouseTracking(true);
        resetNewButtonArea();
    };
    // The model gets an empty mode while Main does not exist yet.
    m.userMode = [] { return Main::exists() ? Main::instance().userMode : QString(); };

    buildAutoPilotFrame();

    // In Playback Mode the screen, a button or a page button has the focus:
    // their keys press the buttons bound to them as from any console window.
    new platform::KeyPreview(this, [](int key, int shift, bool down) {
        services::buttonScreen().buttonScreenKey(key, shift, down);
    });
}

// ---------------------------------------------------------------- auto-pilot strip

namespace {

// The automation service owns the auto-pilot, so the strip keeps no copy of its state.
buttons::AutoPilot& pilot() {
    return buttons::AutomationService::service().autoPilot();
}

// The strip's buttons have two looks, dark (1) and lit (2), made with the button.
void lightUp(platform::LookButton* b, bool lit) {
    b->setLook(lit ? 2 : 1);
}

// Ten significant digits without trailing zeros: 1.0 becomes "1" and 2.5 stays "2.5".
QString numberText(double v) {
    return QString::number(v, 'g', 10);
}

} // namespace

// Builds the strip hidden. Its handlers write to pilot(), and the lit and dark looks are brought
// up to date in one place, refreshAutoPilotFrame, which is bound to the pilot's changed callback.
void frmSequenceShortcuts::buildAutoPilotFrame() {
    frmDmxPilot = new QFrame(this);
    frmDmxPilot->setObjectName(QStringLiteral("frmDmxPilot"));
    frmDmxPilot->setFrameShape(QFrame::NoFrame);
    frmDmxPilot->setStyleSheet(QStringLiteral("QFrame#frmDmxPilot{background:black}"));
    frmDmxPilot->setToolTip(QStringLiteral("This allows you to manage auto-pilot buttons"));
    const auto button = [this](const char* name, const char* text) {
        auto* b = new platform::LookButton(QLatin1String(text), frmDmxPilot);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
        // The order of these two calls gives the looks their numbers, which lightUp relies on.
        b->addLook({QColor(0x20, 0x20, 0x20), QColor(0xC0, 0xC0, 0xC0), QColor(0x80, 0x80, 0x80), 1});
        b->addLook({QColor(0xFF, 0, 0), Qt::white, QColor(0x80, 0x80, 0x80), 1});
        lightUp(b, false);
        return b;
    };
    const auto box = [this](const char* name, const char* text) {
        auto* t = new QLineEdit(QLatin1String(text), frmDmxPilot);
        t->setObjectName(QLatin1String(name));
        t->setAlignment(Qt::AlignCenter);
        t->setStyleSheet(
            QStringLiteral("QLineEdit{background:black;color:white;font:bold 8pt Arial;border:1px "
                           "solid #606060}"));
        return t;
    };
    // Fills the caller's array with the up arrow at 0 and the down arrow at 1. The click handlers
    // and the layout below count on that order.
    const auto upDown = [this](const char* name, std::array<QToolButton*, 2>& arrows) {
        auto* w = new QWidget(frmDmxPilot);
        w->setObjectName(QLatin1String(name));
        for (int i = 0; i < 2; ++i) {
            auto* a = new QToolButton(w);
            a->setObjectName(QLatin1String(name) + (i == 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
            a->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
            a->setFocusPolicy(Qt::NoFocus);
            a->setStyleSheet(QStringLiteral("QToolButton{background:#303030;border:1px solid #606060}"));
            arrows[size_t(i)] = a;
        }
        return w;
    };
    cmdTime = button("cmdTime", "Time");
    txtTime = box("txtTime", "1");
    UdTime = upDown("UdTime", UdTimeArrows);
    cmdBeats = button("cmdBeats", "Beats");
    txtBeats = box("txtBeats", "32");
    UdBeat = upDown("UdBeat", UdBeatArrows);
    cmdStart = button("cmdStart", "Start");
    cmdStart->setToolTip(QStringLiteral("This allows you to save Changes to auto-pilot buttons"));
    lstSequences = new QListWidget(frmDmxPilot);
    lstSequences->setObjectName(QStringLiteral("lstSequences"));
    lstSequences->setToolTip(QStringLiteral("List of buttons in the auto-pilot running"));
    lstSequences->setStyleSheet(QStringLiteral("QListWidget{background:#C0C0C0;color:black;font:8pt Arial}"));
    lstSequences->setFocusPolicy(Qt::NoFocus);
    // Mouse events on a list view go to its viewport, so a filter on the list itself would not see
    // the clicks.
    lstSequences->viewport()->installEventFilter(this);
    lblInsertPrompt =
        new QLabel(QStringLiteral("Press The Button On the Pages Above to Insert NOW"), frmDmxPilot);
    lblInsertPrompt->setObjectName(QStringLiteral("lblInsertPrompt"));
    lblInsertPrompt->setStyleSheet(QStringLiteral("color:yellow;font:bold 8pt Arial"));
    lblInsertPrompt->hide();
    clkAutoPilotMenu = new QMenu(this);
    QAction* del = clkAutoPilotMenu->addAction(QStringLiteral("Delete Event"));
    del->setObjectName(QStringLiteral("clkDeleteAutoEvent"));
    // Qt does not support exceptions that leave a slot, so a failure ends here in a message box.
    connect(del, &QAction::triggered, this, [] {
        try {
            pilot().deleteSelected();
        } catch (const std::exception& e) {
            platform::msgBox(QStringLiteral("Error deleting AutoPilot sequence shortcut:") + errorText(e));
        }
    });
    QAction* insert = clkAutoPilotMenu->addAction(QStringLiteral("Insert Event"));
    insert->setObjectName(QStringLiteral("clkInsertAutoEvent"));
    connect(insert, &QAction::triggered, this, [] { pilot().beginInsert(); });

    // Both buttons make the same call, so a click on the mode already lit swaps as well.
    connect(cmdTime, &QPushButton::clicked, this, [] { pilot().swapMode(); });
    connect(cmdBeats, &QPushButton::clicked, this, [] { pilot().swapMode(); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { pilot().startStop(*model_); });
    // The boxes are read leniently: what does not begin with a number is 0.
    connect(txtTime, &QLineEdit::textEdited, this,
            [](const QString& t) { pilot().minutes = platform::val(t); });
    connect(txtBeats, &QLineEdit::textEdited, this,
            [](const QString& t) { pilot().beats = platform::val(t); });
    for (int i = 0; i < 2; ++i) {
        connect(UdTimeArrows[size_t(i)], &QToolButton::clicked, this, [this, i] { UdTime_Click(i == 0); });
        connect(UdBeatArrows[size_t(i)], &QToolButton::clicked, this, [this, i] { UdBeat_Click(i == 0); });
    }
    pilot().changed = [this] { refreshAutoPilotFrame(); };
    frmDmxPilot->hide();
}

// Steps from what the box shows and stays within 0 to 10: at 10 the up arrow changes nothing, and
// text that is no number counts as 0, so up gives 1. setText does not send textEdited, so the
// value is passed to the pilot by hand.
void frmSequenceShortcuts::UdTime_Click(bool up) {
    const double v = std::clamp(platform::val(txtTime->text()) + (up ? 1 : -1), 0.0, 10.0);
    txtTime->setText(numberText(v));
    pilot().setWait(true, v);
}

// Moves by 16 within 0 to 5000: 32 goes to 48 or 16, and 10 going down stops at 0 instead of -6.
// The false flag marks the value as beats, where UdTime_Click passes true.
void frmSequenceShortcuts::UdBeat_Click(bool up) {
    const double v = std::clamp(platform::val(txtBeats->text()) + (up ? 16 : -16), 0.0, 5000.0);
    txtBeats->setText(numberText(v));
    pilot().setWait(false, v);
}

// Needs lblGrandMaster in its final place, because the strip hangs from that label's top edge. In
// a window too low for it, the strip stops at 0 instead of starting above the window.
void frmSequenceShortcuts::placeAutoPilotFrame() {
    // Above the master dimmer and the tap sync, at the bottom left.
    const int w = px(5390), h = px(1500);
    frmDmxPilot->setGeometry(px(10), std::max(0, lblGrandMaster->y() - h - px(60)), w, h);
    const int row = px(330), gap = px(45), top = px(255);
    lblInsertPrompt->setGeometry(px(45), px(15), w - px(90), px(225));
    const auto line = [&](int r, QPushButton* b, QLineEdit* t, QWidget* ud,
                          std::array<QToolButton*, 2>& arrows) {
        const int y = top + r * (row + gap);
        b->setGeometry(px(45), y, px(900), row);
        t->setGeometry(px(990), y, px(700), row);
        ud->setGeometry(px(1700), y, px(300), row);
        // The lower arrow takes what the upper one leaves, so an odd height is filled completely:
        // 23 pixels split into 11 and 12.
        arrows[0]->setGeometry(0, 0, ud->width(), row / 2);
        arrows[1]->setGeometry(0, row / 2, ud->width(), row - row / 2);
    };
    line(0, cmdTime, txtTime, UdTime, UdTimeArrows);
    line(1, cmdBeats, txtBeats, UdBeat, UdBeatArrows);
    cmdStart->setGeometry(px(45), top + 2 * (row + gap), px(1955), row);
    lstSequences->setGeometry(px(2090), top, w - px(2135), h - top - px(45));
}

// Brings the whole strip in line with the pilot. It is visible while the pilot has members or
// something running, and hides itself when both are empty.
void frmSequenceShortcuts::refreshAutoPilotFrame() {
    const buttons::AutoPilot& a = pilot();
    const bool loaded = !a.members.empty() || !a.running.isEmpty();
    frmDmxPilot->setVisible(loaded);
    if (loaded) frmDmxPilot->raise();
    const QStringList entries = a.listEntries();
    QStringList shown;
    for (int i = 0; i < lstSequences->count(); ++i)
        shown << lstSequences->item(i)->text();
    // Refilled only when the entries differ, because clearing an unchanged list would throw away
    // its scroll position for nothing.
    if (shown != entries) {
        lstSequences->clear();
        lstSequences->addItems(entries);
    }
    // Checked against the list as it now stands, so an index left over from a longer list, or a
    // negative one, clears the selection instead of pointing past the end.
    if (a.selected >= 0 && a.selected < lstSequences->count())
        lstSequences->setCurrentRow(a.selected);
    else
        lstSequences->clearSelection();
    lightUp(cmdTime, a.timeMode);
    lightUp(cmdBeats, !a.timeMode);
    cmdBeats->setText(a.beatsCaption);
    lightUp(cmdStart, a.stepping);
    cmdStart->setText(a.startCaption);
    // What the operator is typing stays as typed.
    if (platform::val(txtTime->text()) != a.minutes) txtTime->setText(numberText(a.minutes));
    // Compared as numbers, not as text: "032" is left alone while the pilot holds 32.
    if (platform::val(txtBeats->text()) != a.beats) txtBeats->setText(numberText(a.beats));
    lblInsertPrompt->setVisible(a.insertPending());
}

// Does its work once per window. The flag is set before the loading, so a call that arrives while
// the strip is being loaded returns at once instead of starting a second load.
void frmSequenceShortcuts::Form_Load() {
    if (loaded_) return;
    loaded_ = true;
    loadStrip();
    // The web remote starts with the screen it presses on, when the
    // settings enable it.
    services::buttonAutomation().startServer(0);
    loadBackImage();
}

// Looks for the jpg first and for the bmp only if there is no jpg, so a jpg that cannot be read is
// not replaced by the bmp. The file is read into a local picture first, and the one in use is
// given up only after that has worked.
bool frmSequenceShortcuts::loadBackImage() {
    QString file = platform::inProgramFolder(QStringLiteral("background.jpg"));
    if (!MainState::FileExists(file)) file = platform::inProgramFolder(QStringLiteral("background.bmp"));
    if (!MainState::FileExists(file)) return false;
    QPixmap picture;
    if (!picture.load(file)) {
        // A damaged file must not blank the screen the show is played from.
        writeAppLog(QStringLiteral("loadBackImage: not a picture: ") + file);
        return false;
    }
    backGroundImage = picture;
    backgroundOverride = true;
    update();
    return true;
}

// Stretches the picture over the whole window without keeping its proportions. Without a picture,
// the dark palette fill from the constructor is what shows.
void frmSequenceShortcuts::paintEvent(QPaintEvent*) {
    if (!backgroundOverride || backGroundImage.isNull()) return;
    QPainter p(this);
    p.drawPixmap(rect(), backGroundImage);
}

// Reads the page list, with a second try for a saved show that has no button folder. Only
// platform::Error is caught here; any other exception goes on to the caller.
void frmSequenceShortcuts::loadStrip() {
    try {
        model_->loadPageButtons();
    } catch (const platform::Error& e) {
        // A show saved before it had buttons has no folder of its own yet.
        const QString inConfigurations =
            platform::inProgramFolder(QStringLiteral("Configurations/")) + ZLC1::showFileName;
        const bool saved = MainState::FileExists(ZLC1::showFileName) ||
                           MainState::FileExists(platform::findCaseInsensitive(inConfigurations));
        // The folder is made only when the path was missing, the show file exists, either under
        // its name as it stands or in Configurations, and the show name passes isSafeName, since
        // it becomes part of the path. In all other cases the error is logged and no folder
        // appears.
        if (e.number() != platform::ErrPathNotFound || !saved || !platform::isSafeName(ZLC1::showName)) {
            writeAppLog(QStringLiteral("loadPageButtons:") + e.description());
            return;
        }
        // mkpath also creates missing parents and succeeds when the folder is already there.
        QDir().mkpath(platform::inProgramFolder(QStringLiteral("Sequences/")) + ZLC1::showName);
        try {
            model_->loadPageButtons();
        } catch (const platform::Error& again) {
            writeAppLog(QStringLiteral("loadPageButtons:") + again.description());
        }
    }
}

// Gives the model the new size in twips, the unit of its button positions, and then lays out the
// children. The order counts: the left arrow is placed from the right one, the master label from
// its slider, and the auto-pilot strip from the master label, so it comes last.
void frmSequenceShortcuts::resizeEvent(QResizeEvent*) {
    model_->windowWidth = tw(width());
    model_->windowHeight = tw(height());
    // The lower limit keeps the strip from getting a tiny or negative width in a narrow window.
    frmPages->setGeometry(px(180), px(10), std::max(px(3000), width() - px(900)), px(465));
    cmdPageRight->setGeometry(frmPages->width() - px(480), px(30), px(480), px(375));
    cmdPageLeft->setGeometry(cmdPageRight->x() - px(480), px(30), px(480), px(375));
    sldrGrandMaster->setGeometry(px(10), height() - px(700), px(3795), px(465));
    lblGrandMaster->setGeometry(px(10), sldrGrandMaster->y() - px(240), px(3795), px(240));
    fraTapSync->setGeometry(px(3900), height() - px(940), px(1500), px(705));
    optAll[0]->setGeometry(px(90), px(220), px(1350), px(220));
    optAll[1]->setGeometry(px(90), px(450), px(1350), px(220));
    lblNewButton->setGeometry(width() - px(1275), height() - px(1305), px(1275), px(1305));
    cmdSizeUpDown->setGeometry(width() / 2 - px(825) / 2, height() - px(720), px(825), px(720));
    cmdSizeUpDown->raise();
    placeAutoPilotFrame();
}

// Matches the strip to the model's pages: takes surplus buttons off the end, adds missing ones
// there, then sets place, caption and look. Because buttons come and go at the end alone, the
// index captured by each click handler stays that button's place in the list.
void frmSequenceShortcuts::rebuildStrip() {
    const auto& pages = model_->pages;
    while (cmdPages.size() > pages.size()) {
        delete cmdPages.back();
        cmdPages.pop_back();
    }
    while (cmdPages.size() < std::max<size_t>(pages.size(), 1)) {
        auto* b = new platform::LookButton(frmPages);
        b->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
        // By running (2) and open (1), from 1.
        for (const bool running : {false, true})
            for (const bool open : {false, true})
                b->addLook({running ? QColor(0, 0xFF, 0) : QColor(0x40, 0x40, 0x40),
                            running ? Qt::black : Qt::white,
                            open ? QColor(0, 0xFF, 0) : QColor(0x80, 0x80, 0x80), 2});
        const int index = int(cmdPages.size());
        b->setObjectName(QStringLiteral("cmdPages%1").arg(index));
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, index] { model_->openPage(index); });
        cmdPages.push_back(b);
    }
    for (size_t i = 0; i < cmdPages.size(); ++i) {
        QPushButton* b = cmdPages[i];
        b->setGeometry(px(45) + stripOffset_ + int(i) * px(1395), 0, px(1395), px(450));
        if (i == 0) continue;
        b->setText(pages[i].caption);
        b->setToolTip(pages[i].name);
        const bool open = int(i) == model_->highlightedPage;
        // Look numbers follow the order of the addLook calls above. A page that is open but not
        // running gets 1 + 0 + 1 = 2, one that is both gets 1 + 2 + 1 = 4. The cast gives null for
        // a plain QPushButton, which has no looks.
        if (auto* look = dynamic_cast<platform::LookButton*>(b))
            look->setLook(1 + (pages[i].running ? 2 : 0) + (open ? 1 : 0));
        b->show();
    }
    // A new child is stacked above its older siblings, so page buttons made just now would cover
    // the arrows.
    cmdPageLeft->raise();
    cmdPageRight->raise();
}

// Goes through the whole pool and not just the buttons of the page, so labels left from a fuller
// page disappear: going from 12 buttons to 5 hides labels 6 to 12.
void frmSequenceShortcuts::redrawPage() {
    rebuildStrip();
    const auto& m = *model_;
    for (int i = 1; i <= buttons::maxButtons; ++i) {
        QLabel* b = cmdSequence[size_t(i)];
        if (i > m.currentPageButtonCount || !m.buttons[size_t(i)].visible) {
            b->hide();
            continue;
        }
        // Drawn before it is shown, so the label does not appear for a moment with its face from
        // the previous page.
        drawButtonFace(i);
        b->show();
    }
}

// The picture returned may be null; drawButtonFace then draws a plain coloured box with words on
// it. The result refers to a member, so it follows any later change of that member.
const QPixmap& frmSequenceShortcuts::faceFor(Picture picture) const {
    switch (picture) {
    case Picture::Off:
        return imgOff;
    case Picture::On:
        return imgOn[0];
    case Picture::Locked:
        return imgOn[1];
    case Picture::Audio:
        return imgOn[2];
    case Picture::LockedAudio:
        return imgOn[3];
    case Picture::MultiOff:
        return imgMulti[0];
    case Picture::MultiOn:
        return imgMulti[1];
    }
    return imgOff;
}

// Paints one button from the model's state into a pixmap and gives it to the label. Each part goes
// over the ones before it, so the order of the blocks decides what covers what. Index 0 and
// indexes past the current page are refused, which matters because the redraw is put off and the
// page may have fewer buttons by the time it runs.
void frmSequenceShortcuts::drawButtonFace(int index) {
    if (index <= 0 || index > model_->currentPageButtonCount) return;
    if (isVisible()) model_->lightWingPad(index);
    const buttons::Button& s = model_->buttons[size_t(index)];
    QLabel* b = cmdSequence[size_t(index)];
    b->move(px(s.left), px(s.top));
    // A new QPixmap has undefined content, so it is filled on both branches. The transparent fill
    // lets the page show through wherever a face is see-through.
    QPixmap pm(b->size());
    const QPixmap& face = faceFor(s.picture);
    if (face.isNull())
        pm.fill(pictureColour(s.picture));
    else
        pm.fill(Qt::transparent);
    QPainter p(&pm);
    const double w = pm.width(), h = pm.height();
    if (face.isNull()) {
        p.setPen(QColor(0x10, 0x10, 0x10));
        p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(pm.rect(), face);
    }
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    f.setBold(true);
    p.setFont(f);
    // The look's caps are dark; the plain fallbacks are light.
    p.setPen(face.isNull() ? Qt::black : Qt::white);
    const QString name = s.name.trimmed();
    const QFontMetrics fm(f);
    const int line = fm.height();
    if (fm.horizontalAdvance(name) >= w || name.contains(QLatin1Char('.'))) {
        // A name as wide as the button, or one with a dot, is cut in the middle by character count
        // and not at a space. "Chorus.wide" has 11 characters, 5.5 rounds to 6, and the lines read
        // "Chorus" and ".wide".
        const int half = int(platform::roundHalfEven(name.size() / 2.0));
        const QString a = name.left(half), c = name.mid(half);
        p.drawText(QRectF(0, h / 3.7, w, line), Qt::AlignHCenter, a);
        p.drawText(QRectF(0, h / 3.7 + line, w, line), Qt::AlignHCenter, c);
    } else {
        p.drawText(QRectF(0, h / 3.7, w, line), Qt::AlignHCenter, name);
    }
    if (s.kind == buttons::ButtonKind::Multi || s.kind == buttons::ButtonKind::AutoPilot ||
        s.kind == buttons::ButtonKind::Timeline) {
        const QString word = s.kind == buttons::ButtonKind::Multi       ? QStringLiteral("MULTI")
                             : s.kind == buttons::ButtonKind::AutoPilot ? QStringLiteral("AUTO")
                                                                        : QStringLiteral("TIMELINE");
        // The multi faces carry their word already; the others cover it.
        if (face.isNull() || s.kind != buttons::ButtonKind::Multi) {
            if (!face.isNull())
                p.fillRect(QRectF(w * 0.06, h - line - 6, w * 0.88, line + 3), QColor(0x2c, 0x2e, 0x32));
            p.setPen(Qt::white);
            p.drawText(QRectF(0, h - line - 4, w, line), Qt::AlignHCenter, word);
        }
    } else if (face.isNull() && (s.picture == Picture::Locked || s.picture == Picture::LockedAudio)) {
        p.setPen(Qt::white);
        p.drawText(QRectF(w / 2, h - line - 4, w / 2, line), Qt::AlignHCenter, QStringLiteral("LOCK"));
    }
    // AUDIO takes the left half of the bottom line and LOCK the right half, so a button that is
    // locked and has audio can show both words side by side. With a real face neither word is
    // written.
    if (face.isNull() && (s.picture == Picture::Audio || s.picture == Picture::LockedAudio)) {
        p.setPen(Qt::white);
        p.drawText(QRectF(0, h - line - 4, w / 2, line), Qt::AlignHCenter, QStringLiteral("AUDIO"));
    }
    if (s.fading) {
        p.fillRect(QRectF(0, 0, w, h / 3), QColor(0x80, 0x80, 0x80));
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawText(QRectF(0, h / 11, w, line), Qt::AlignHCenter, QStringLiteral(" FADING OUT "));
    }
    const QString label = model_->getMyKeyboardShortcut(index, s.name);
    if (!label.isEmpty()) {
        QFont k(QStringLiteral("Arial"));
        // One character gets the large size; two or more get the small one, to take less of the
        // button's width.
        k.setPointSizeF(label.size() >= 2 ? 7 : 10);
        p.setFont(k);
        p.setPen(Qt::black);
        // With a point, drawText takes the baseline and not the top of the text. Without the
        // ascent the label would lie above the pixmap's upper edge.
        p.drawText(QPointF(1, QFontMetrics(k).ascent()), label);
    }
    if (model_->isButtonTimerActive(s.name)) {
        // The timer mark: a small clock in the top right corner.
        const double d = px(200), x = w - d - px(20), y = px(20);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(0x20, 0x20, 0x20));
        p.drawEllipse(QRectF(x, y, d, d));
        p.drawLine(QPointF(x + d / 2, y + d / 2), QPointF(x + d / 2, y + d * 0.2));
        p.drawLine(QPointF(x + d / 2, y + d / 2), QPointF(x + d * 0.75, y + d / 2));
        p.setBrush(Qt::NoBrush);
    }
    // A bar along the top edge shows the fade level: at 40 it covers 40 percent of the width, and
    // at 100 it is left out.
    if (s.fadePercent < 100)
        p.fillRect(QRectF(0, 0, w * s.fadePercent / 100.0, h / 20), QColor(0x40, 0x40, 0x40));
    // The painter is still alive here, and the pixmap must not be shared with the label while it
    // is being painted on.
    p.end();
    b->setPixmap(pm);
    b->setToolTip(s.name);
}

// Sets the height from the saved setting, 0.84 of the primary screen's height when it is "True"
// and 0.625 otherwise: 840 or 625 on a screen 1000 pixels high. A missing setting counts as
// "False". In the dual layout nothing but the height changes.
void frmSequenceShortcuts::sizeForm() {
    const QString expand = miscGlobalFunctions::readIniValue(
        miscGlobalFunctions::settingsFile(), QStringLiteral("expandShortcutWindow"), QStringLiteral("value"),
        QStringLiteral("False"));
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1280, 800);
    const bool tall = expand.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    // Inside the frame the window's holder is what is placed.
    QWidget* box = parentWidget() ? parentWidget() : this;
    QRect g = box->geometry();
    g.setHeight(int((tall ? 0.84 : 0.625) * screen.height()));
    // The dual layout keeps the screen where the second display has it.
    if (!dualViewMode) {
        // QRect::setLeft keeps the right edge where it is and so changes the width, which is why
        // the width is set after it.
        g.setLeft(0);
        g.setWidth(int(0.995 * screen.width()));
        // Right under the top bar.
        if (const QWidget* bar = services::appShell().windowByName(win::topBar)) {
            const QWidget* barBox = bar->parentWidget() ? bar->parentWidget() : bar;
            // The bar's position can be used only when both boxes have the same parent; otherwise
            // the two are measured from different origins, and the top stays where it was.
            if (barBox->parentWidget() == box->parentWidget()) g.moveTop(barBox->y() + barBox->height());
        }
    }
    box->setGeometry(g);
    // The geometry went to the holder, so the window inside has to be stretched to fill it.
    if (box != this) resize(box->size());
}

// Switches between the two heights, except in the two restricted user modes. The setting is
// written first because sizeForm reads it back.
void frmSequenceShortcuts::cmdSizeUpDown_Click() {
    const QString mode = model_->userMode();
    if (mode == QLatin1String("Playback Only") || mode == QLatin1String("User Only")) return;
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1280, 800);
    // Judged by the actual height and not by the saved setting. On a screen 900 pixels high
    // sizeForm cuts 562.5 down to 562 while qRound gives 563 here, so the normal height still
    // counts as not expanded.
    const bool expand = height() <= qRound(screen.height() * 0.625);
    miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(),
                                       QStringLiteral("expandShortcutWindow"), QStringLiteral("value"),
                                       expand ? QStringLiteral("True") : QStringLiteral("False"));
    sizeForm();
}

// Starts the wait for a place on the page: sets the model's flag, starts the blinking and widens
// the label to a band across the window. The mouse handlers and autoAssignPosition take the prompt
// down again once the flag is cleared.
void frmSequenceShortcuts::setFlashButton() {
    model_->flashButton = true;
    tmrLapse.setEnabled(true);
    lblNewButton->setText(QStringLiteral(
        "Click Screen To Automatically Place New Button or Move Button To desired Position On Page"));
    lblNewButton->setGeometry(0, lblNewButton->y(), width(), px(1305));
    // The size handle stays in front of the band's middle: the prompt reads
    // along the band's top, above it.
    lblNewButton->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblNewButton->setContentsMargins(0, px(60), 0, 0);
    // The selection is looked up again by name, because a button just added may not be the one the
    // old index meant. An answer outside 1 to 200 leaves the old selection.
    const int i = model_->returnButtonIndex(model_->selectedButtonName);
    if (i > 0 && i <= 200) model_->selectedButtonIndex = i;
    services::buttonAutomation().updateWebInterface();
}

// Restores the look of the area and stops the blinking, but leaves the model's flashButton alone;
// whoever ends the wait has to see to that flag. beginButtonMove calls it too, to clear a prompt
// before a button is carried.
void frmSequenceShortcuts::resetNewButtonArea() {
    tmrLapse.setEnabled(false);
    lblNewButton->setText(QStringLiteral("New Button Area"));
    lblNewButton->setAlignment(Qt::AlignCenter);
    lblNewButton->setContentsMargins(0, 0, 0, 0);
    platform::setBackgroundFill(lblNewButton, QColor());
    lblNewButton->setGeometry(width() - px(1160), height() - px(1305), px(1160), px(1305));
}

// Opens the fade dialog for the selected button. A button that is off is pressed first, so its
// sequence is started before the dialog opens; for one that is on, its playback is made the
// current one. A button with any other tag gets no dialog.
void frmSequenceShortcuts::clkAdjustFadeInFadeOut_Click() {
    buttons::ButtonScreenModel& m = *model_;
    const int i = m.selectedButtonIndex;
    if (i <= 0 || i > m.currentPageButtonCount) return;
    // A copy and not a reference, because the press below may change the button's own tag.
    const QString tag = m.buttons[size_t(i)].tag;
    sequenceProperties& dialog = sequenceProperties::instance();
    const bool multi = tag.startsWith(QLatin1String("multi"));
    if (tag == QLatin1String("off") || tag == QLatin1String("multi off")) {
        m.releaseAllOnPage(0);
        // The arguments are those of a plain left click at the button's corner: mouse button 1, no
        // shift keys, position 0, 0.
        m.pressSequenceButton(i, 1, 0, 0, 0);
    } else if (tag == QLatin1String("on") || tag == QLatin1String("multi on")) {
        ZLC1::currentPlayback = qint16(m.returnButtonPlayback(m.buttons[size_t(i)].name));
    } else {
        return;
    }
    // The press above may have begun a hold count. It is cleared and the timer stopped before the
    // dialog opens, so that no hold runs on behind it.
    m.holdTicks = 0;
    m.holdActive = false;
    buttonTimer.setEnabled(false);
    dialog.multiAdjust = multi;
    const buttons::Button& b = m.buttons[size_t(i)];
    // The dialog is given the button's lower right corner, in twips like the rest of the model's
    // positions.
    dialog.showFadeAdjust(int(b.left + buttons::buttonWidth), int(b.top + buttons::buttonHeight));
}

// Shows the presets stored with the selected button. The name is the last part of the path
// show/page/name, so an empty result from validName ends it here. When updateGridData finds
// nothing, a message takes the place of the dialog.
void frmSequenceShortcuts::clkViewPresetData_Click() {
    const buttons::ButtonScreenModel& m = *model_;
    const QString name = buttons::validName(m.selectedButtonName);
    if (name.isEmpty()) return;
    try {
        frmShowPresetData& d = frmShowPresetData::instance();
        d.myFilename = ZLC1::showName + QLatin1Char('/') + m.currentPage + QLatin1Char('/') + name;
        if (!d.updateGridData(true)) {
            platform::msgBox(QStringLiteral(" No Presets Embedded Into This Sequence Button "));
            return;
        }
        d.show();
        // Beside the button, kept inside the screen.
        QWidget* shown = d.window();
        const int i = m.selectedButtonIndex;
        if (i > 0 && i <= m.currentPageButtonCount) {
            const QPoint at = cmdSequence[size_t(i)]->mapTo(this, QPoint(0, 0));
            // If the dialog would pass the window's right edge, it is moved left until the two
            // edges meet, but not beyond 0. A button at 900 in a window 1000 wide with a dialog of
            // 300 gives 700.
            const int left =
                at.x() + shown->width() > width() ? std::max(0, width() - shown->width()) : at.x();
            const QPoint global = mapToGlobal(QPoint(left, at.y()));
            // move() takes the parent's coordinates for a child and screen coordinates for a
            // top-level window, so the point is mapped back when there is a parent.
            shown->move(shown->parentWidget() ? shown->parentWidget()->mapFromGlobal(global) : global);
        }
        shown->raise();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Show Embedded Preset Data:") + errorText(e));
    }
}

void frmSequenceShortcuts::sldrGrandMaster_Scroll() {
    // An action reports the knob's new position before the value follows it.
    const int v = sldrGrandMaster->sliderPosition();
    model_->grandMaster = v;
    port_->setGrandMaster(v);
    // Turns 0 to 100 into a grey from 0 to 250, so the slider brightens with the level: 100 gives
    // 250, and 33 gives 82.5, which rounds to the even 82.
    const int c = int(platform::roundHalfEven(v * 2.5));
    platform::setBackgroundFill(sldrGrandMaster, QColor(c, c, c));
}

// Gives -1 for an object that is no sequence button; eventFilter uses that to hand the event on.
int frmSequenceShortcuts::indexOf(QObject* o) const {
    for (size_t i = 0; i < cmdSequence.size(); ++i)
        if (cmdSequence[i] == o) return int(i);
    return -1;
}

// Fills the shared move/copy dialog from the current selection and shows it near the button. If
// the pages cannot be listed, a message is shown and the dialog is left unopened.
void frmSequenceShortcuts::clkMoveShortcutPage_Click() {
    buttons::ButtonScreenModel& m = *model_;
    frmSequencePageOptions& d = frmSequencePageOptions::instance();
    d.clearPages();
    try {
        for (const QString& page : buttons::listPages())
            d.AddPage(page);
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error Moving Button:") + errorText(e));
        return;
    }
    if (m.selectedButtonIndex <= 0) return;
    d.txtSequenceName->setText(m.selectedButtonName);
    d.currentPageName = m.currentPage;
    // The dialog keeps this pointer and uses it when its command is clicked, long after this
    // function has returned, so the model has to outlive the dialog's use of it.
    d.model = &m;
    if (QWidget* b = cmdSequence[size_t(m.selectedButtonIndex)]) {
        const QPoint at = b->mapToGlobal(QPoint(0, 0));
        d.move(at.x(), at.y() + d.height());
    }
    d.show();
}

// Editing on a playback and bump are offered for the tags "on" and "off". A multi button gets the
// edit entry back under another caption, and because all buttons share the menu, the usual caption
// is restored first; otherwise a plain button would show the one left by a multi button.
void frmSequenceShortcuts::popupButtonMenu(int index) {
    const QString tag = model_->buttons[size_t(index)].tag;
    const bool sequence = tag == QLatin1String("on") || tag == QLatin1String("off");
    cmdEditButton->setEnabled(sequence);
    clkBumpOption->setEnabled(sequence);
    cmdEditButton->setText(QStringLiteral("Edit Button Sequence on Playback"));
    if (tag == QLatin1String("multi on") || tag == QLatin1String("multi off")) {
        cmdEditButton->setEnabled(true);
        cmdEditButton->setText(QStringLiteral("Edit Multi Button"));
    }
    clkAssignMidiNote->setText(services::midi().quillonControlWing()
                                   ? QStringLiteral("Assign/Delete to Control Wing")
                                   : QStringLiteral("Assign/Delete Midi Note."));
    clkBumpOption->setChecked(model_->bumpChecked);
    // While the window is hidden the entries are still set, but no menu opens.
    if (isVisible()) clkMenu->popup(QCursor::pos());
}

namespace {
// 1 is left and 2 is right; any other button, side buttons included, counts as 4.
int mouseCode(Qt::MouseButton b) {
    return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : 4;
}
// Shift adds 1, Ctrl 2 and Alt 4, so Ctrl with Alt gives 6.
int shiftCode(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}
} // namespace

// One filter serves the auto-pilot list, the size handle, the page buttons and the sequence
// labels, tested in that order. Returning true ends the event here; false lets the widget handle
// it as well.
bool frmSequenceShortcuts::eventFilter(QObject* o, QEvent* e) {
    // The labels get this filter before buildAutoPilotFrame has made the list, so an event during
    // construction can arrive while the pointer is still null.
    if (lstSequences && o == lstSequences->viewport() && e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton) {
            QListWidgetItem* at = lstSequences->itemAt(me->position().toPoint());
            // A click below the last entry is passed on as -1. The false returned below leaves the
            // list its own handling of the click.
            pilot().clickEntry(*model_, at ? lstSequences->row(at) : -1);
        } else if (isVisible()) {
            clkAutoPilotMenu->popup(QCursor::pos());
        }
        return false;
    }
    if (o == cmdSizeUpDown && e->type() == QEvent::MouseButtonRelease) {
        cmdSizeUpDown_Click();
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        // Starts at 1 because entry 0 is the add button and has no page menu. The test against the
        // model's list covers a strip that still has more buttons than the model has pages.
        for (size_t i = 1; i < cmdPages.size(); ++i)
            if (o == cmdPages[i] && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton &&
                i < model_->pages.size()) {
                // The menu's actions work on the current page, so the clicked page becomes current
                // by name without being opened.
                model_->currentPage = model_->pages[i].name;
                if (isVisible()) clkPageMenu->popup(QCursor::pos());
                return true;
            }
    }
    const int index = indexOf(o);
    if (index < 0) return QWidget::eventFilter(o, e);
    const QEvent::Type type = e->type();
    // The model sees the key first, and false then lets it go on to the label and its parents.
    if (type == QEvent::KeyPress) {
        model_->buttonKeyDown(index, platform::keyCodeOf(static_cast<QKeyEvent*>(e)));
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(o, e);
    auto* me = static_cast<QMouseEvent*>(e);
    switch (type) {
    case QEvent::MouseButtonPress:
        // The mouse press goes to beginButtonPress and the release to pressSequenceButton, so one
        // click makes two calls. The position is measured from the label's corner and converted to
        // twips.
        model_->beginButtonPress(index, mouseCode(me->button()), shiftCode(me->modifiers()),
                                 tw(me->position().x()), tw(me->position().y()));
        return true;
    case QEvent::MouseButtonRelease:
        model_->pressSequenceButton(index, mouseCode(me->button()), shiftCode(me->modifiers()),
                                    tw(me->position().x()), tw(me->position().y()));
        return true;
    case QEvent::MouseButtonDblClick:
        // Qt sends a double click in place of the second press, so beginButtonPress is not called
        // for it. A bump button that is not yet on is pressed here instead; the release that
        // follows is handled as usual.
        if (buttons::isBump(model_->currentPage, model_->selectedButtonName) &&
            !buttons::wordIsOn(model_->buttons[size_t(index)].tag))
            model_->pressSequenceButton(index, 1, 0, 0, 0);
        return true;
    default:
        return QWidget::eventFilter(o, e);
    }
}

// The model clears flashButton once it has placed the button, and the prompt is taken down on that
// change alone. If the flag is still set, the prompt stays until the mouse is released.
void frmSequenceShortcuts::mousePressEvent(QMouseEvent*) {
    const bool waiting = model_->flashButton;
    model_->placeButtonOnPage();
    if (waiting && !model_->flashButton) resetNewButtonArea();
}

// Resets the area only if a placement was pending and this call ended it, so the ordinary look is
// not touched for nothing.
void frmSequenceShortcuts::autoAssignPosition(const QString& name) {
    const bool waiting = model_->flashButton;
    if (model_->autoAssignPosition(name) && waiting && !model_->flashButton) resetNewButtonArea();
}

void frmSequenceShortcuts::mouseMoveEvent(QMouseEvent* e) {
    model_->followPageMouse(tw(e->position().x()), tw(e->position().y()));
}

// Drops a carried button: the model ends the move first, then the labels, the strip and the
// tracking go back to how they were before beginButtonMove. The labels have to take mouse events
// again, or no button could be clicked. Releasing any mouse button also ends a placement still
// pending.
void frmSequenceShortcuts::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && model_->movingButtonIndex > 0) {
        model_->endButtonMove();
        for (QLabel* b : cmdSequence)
            b->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        frmPages->setEnabled(true);
        setMouseTracking(false);
    }
    if (model_->flashButton) {
        model_->flashButton = false;
        resetNewButtonArea();
    }
}

// ---------------------------------------------------------------- the service

namespace {
class ScreenService : public services::ButtonScreen {
    // Creates the window on first use and loads it, so the model has read its pages before a call
    // reaches it. Methods that must not build the window avoid this or ask exists() first.
    static ButtonScreenModel& m() {
        frmSequenceShortcuts& w = frmSequenceShortcuts::instance();
        w.Form_Load();
        return w.model();
    }

  public:
    void loadPageButtons() override {
        frmSequenceShortcuts& w = frmSequenceShortcuts::instance();
        w.Form_Load();
        // Form_Load reads the strip the first time only, so this call is what brings in the pages
        // on later ones.
        w.loadStrip();
    }
    void pressActivePageButton() override { m().pressActivePageButton(); }
    void startUpSequencesFromIniFile() override { m().startUpSequencesFromIniFile(); }
    void setButtonTimer(bool on) override {
        frmSequenceShortcuts& w = frmSequenceShortcuts::instance();
        w.buttonTimer.setEnabled(on);
    }
    void deleteAllPages() override { m().deleteAllPages(); }
    void refreshCurrentlyPlaying() override { m().refreshCurrentlyPlaying(); }
    // Goes to the button automation without m(), so a key press does not build the window.
    void buttonScreenKey(int key, int shift, bool down) override {
        if (down)
            services::buttonAutomation().shortcutsKeyDown(key, shift);
        else
            services::buttonAutomation().shortcutsKeyUp(key, shift);
    }
    QString currentPage() override { return m().currentPage; }
    // The prompt appears only after the position has been saved. A platform::Error skips it and is
    // written to the log, so the caller is not told.
    void saveNewButtonPosition(const QString& buttonName) override {
        ButtonScreenModel& s = m();
        try {
            s.saveNewButtonPosition(buttonName, false);
            frmSequenceShortcuts::instance().setFlashButton();
        } catch (const platform::Error& e) {
            writeAppLog(QStringLiteral("saveNewButtonPosition:") + e.description());
        }
    }
    // Page 0 is refused because it is the add button. The page is opened when it is not the
    // current one, and then tested again, since openPage may have left another page open; the
    // button number is checked against the count of the page now shown. A refusal gives false and
    // presses nothing.
    bool pressWebButton(int button, int page) override {
        ButtonScreenModel& model = m();
        if (page < 1 || size_t(page) >= model.pages.size()) return false;
        if (model.currentPageIndex != page) model.openPage(page);
        if (model.currentPageIndex != page || button < 1 || button > model.currentPageButtonCount)
            return false;
        // A left click at the button's corner, reported without a modal box.
        model.beginButtonPress(button, 1, 0, 0, 0);
        model.pressSequenceButton(button, 1, 0, 0, 0, false);
        return true;
    }
    void unloadSequenceProperties() override {
        sequenceProperties& d = sequenceProperties::instance();
        if (d.isVisible()) d.close();
    }
    void showSequenceProperties() override { sequenceProperties::instance().showOnTop(); }
    void openSequencePropertiesFor(int playback) override {
        sequenceProperties::instance().showForSave(playback);
    }
    void refreshPageOnly() override { m().refreshPageOnly(); }
    // Renews a preview that already exists; without the .bmp nothing is drawn. The events come
    // from the playback, else from the common collection, and with neither an empty store is used,
    // so the dialog always gets one.
    void updateButtonPicture(const QString& sequence, int playback) override {
        if (!QFile::exists(sequence + QStringLiteral(".bmp"))) return;
        std::shared_ptr<playback::EventStore> events = frame::routes().getMyEventCollection(playback);
        if (!events) events = playback::eventCollection();
        sequenceProperties& d = sequenceProperties::instance();
        d.checkImageComposition(events ? *events : playback::EventStore());
        d.saveSequencePreview(sequence, true);
    }
    // Asks exists() first, so the question does not create the window; until there is one the
    // answer is false.
    bool tapSyncGlobal() override {
        return frmSequenceShortcuts::exists() && frmSequenceShortcuts::instance().optAll[0]->isChecked();
    }
    void processSequenceButtonFromScheduler(const QString& file) override {
        m().processSequenceButtonFromScheduler(file);
    }
    void startMultiButton(const QString& file) override {
        // Called for its effect alone: the window and its pages are loaded before the automation
        // starts the multi button.
        m();
        buttons::AutomationService::service().startMultiButton(file);
    }
    void updateCurrentPage() override { m().updateCurrentPage(); }
    bool firstLoadDone() override { return frmSequenceShortcuts::exists() && m().firstLoad; }
    bool buttonsRecieveMidiNote(const QString& note, const QString& channel, const QString& velocity,
                                const QString& sequence) override {
        return m().recieveMidiNote(note, channel, velocity, sequence);
    }
    bool buttonsRecieveMidiForWing(QString& note, QString& channel, QString& velocity) override {
        return m().recieveMidiForWing(note, channel, velocity);
    }
    // Without a window there is no fade of its buttons to check, so the call is dropped instead of
    // building one.
    void checkDoneWithFadeDelay() override {
        if (frmSequenceShortcuts::exists()) frmSequenceShortcuts::instance().model().checkDoneWithFadeDelay();
    }
    void doneWithFade(bool byPass) override { m().doneWithFade(byPass); }
    void updateFadeOutText(const QString& file, int percent) override {
        m().updateFadeOutText(file, percent);
    }
    // The page has no group areas: no group has a highlighted button, so
    // these leave the group page as it is.
    void pressGoFromSubmaster(int, int, float, int) override {}
    std::optional<QString> highlightNextButtonInGroup(int) override { return std::nullopt; }
    std::optional<QString> highlightPreviousButtonInGroup(int) override { return std::nullopt; }
    void adjustCurrentPageGroup(int group, int value) override { m().adjustCurrentPageGroup(group, value); }
    void placeButtonInGroup(int group) override { m().placeButtonInGroup(group); }
    int returnButtonIndexForGroup(int) override { return 0; }
    void releaseAllOnPage(int button) override { m().releaseAllOnPage(button); }
};
} // namespace

// The service object holds no state of its own. Asking for it does not create the window; the
// first call that needs the window does.
services::ButtonScreen& frmSequenceShortcuts::service() {
    static ScreenService s;
    return s;
}
