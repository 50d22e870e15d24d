/*
 * Runs the dialog that patches new fixtures: a form for start channel, quantity, matrix and fade
 * options beside a grid of channel boxes coloured from the patch. requestedBatch turns the form
 * and the open profile editor into a block of channels, and its fit steers the warning and the
 * patch button. On the press the form goes to patchop as a request, and the dialog unloads before
 * the outcome is finished. Dragging a fixture's start box moves its channels and its sequence
 * data. One instance is kept: unloading hides it and the next load resets its fields.
 */
#include "patch/NewWhat.h"

#include "core/services/StagePlot.h"
#include "platform/InputCodes.h"

#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/PatchStage.h"
#include "fixtures/ClsFixture.h"
#include "fixtures/Light_Editor.h"
#include "patch/PatchMap.h"
#include "patch/SequenceDataMove.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/TickPump.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <limits>

using namespace ZLC1;

namespace {

// Made by the first instance() call and kept when the form unloads, so pointers to its controls
// stay valid between uses.
NewWhat* theDialog = nullptr;

// The low byte is red and the high byte blue. The colours also serve as state: the mouse handlers
// compare a box's back colour with kGrey to see whether it may become a start channel.
constexpr int kGrey = 0x808080;      // patched, not a start channel
constexpr int kFree = 0xE0E0E0;      // RGB 224,224,224
constexpr int kStart = 0xFF0000;     // RGB 0,0,255
constexpr int kHighlight = 0x0000FF; // RGB 255,0,0
constexpr int kYellow = 0x00FFFF;    // RGB 255,255,0
constexpr int kWhite = 0xFFFFFF;

const QString kMoreUniverses = QStringLiteral("Please add More Universes to Patch This Amount Of Fixtures:");
const QString kOccupiedMove = QStringLiteral(
    "Cannot Move fixture, The target channel(s) are occupied. Please Find an available channel. You "
    "can still move this fixture to another universe.");
const QString kExplanation = QStringLiteral(
    "Blue Boxes indicate the fixture start channel. The tooltip will tell you which fixture it is. "
    "Fixtures can be moved to different start channels by draging and dropping.");

double tpp() {
    return platform::screenTwipsPerPixelX();
}
int px(double twips) {
    // Adding 0.5 before the cut rounds to the nearest pixel: at 15 twips per pixel, 5300 twips are
    // 353.33 and become 353.
    return int(twips / tpp() + 0.5);
}
QRect twipsRect(int l, int t, int w, int h) {
    return QRect(px(l), px(t), px(w), px(h));
}

QString iniFile() {
    return miscGlobalFunctions::settingsFile();
}

using platform::buttonOf;
using platform::shiftOf;

// The dialog's making, loading and first showing each take several
// milliseconds of the user-interface thread; each starts just after a tick, so
// that together they never hold the wire's frames.
void afterTheNextTick() {
    platform::TickPump::keepTheNextTick(std::numeric_limits<double>::infinity());
}

} // namespace

// ---------------------------------------------------------------- channel box

ChannelBox::ChannelBox(NewWhat* owner, int index) : QLineEdit(owner), owner_(owner), index_(index) {
    // The box is a mouse target, not an input: without focus, a press on it leaves the typing
    // position in the number boxes alone.
    setReadOnly(true);
    setAlignment(Qt::AlignCenter);
    setFont(QFont(QStringLiteral("Arial"), 6));
    setFrame(true);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}

// A box is drawn as its colour, a frame and its number. The line edit's own
// drawing (the style's panel, a text layout and a cursor, for each of 512
// boxes) held the user-interface thread some 35 ms at the dialog's first
// paint, past the tick's deadline.
void ChannelBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const QPalette& pal = palette();
    p.fillRect(r, pal.color(QPalette::Base));
    p.setPen(pal.color(QPalette::Mid));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so it is
    // shrunk by one to keep the frame inside the box.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The number's layout is kept from one paint to the next and prepared again when the text has
    // changed.
    if (shown_.text() != text()) {
        shown_.setText(text());
        shown_.prepare(QTransform(), font());
    }
    p.setFont(font());
    p.setPen(pal.color(QPalette::Text));
    const QSizeF size = shown_.size();
    p.drawStaticText(QPointF((r.width() - size.width()) / 2.0, (r.height() - size.height()) / 2.0), shown_);
}

void ChannelBox::mousePressEvent(QMouseEvent* e) {
    // The line edit's own press handling is not called, so no text selection starts; the owner
    // decides what the press means.
    owner_->channel_MouseDown(index_, buttonOf(e->button()), shiftOf(e->modifiers()));
}

void ChannelBox::mouseReleaseEvent(QMouseEvent* e) {
    // Qt sends the release to the box that took the press, wherever the pointer is by then. So
    // index_ is the source of the drag and the target has to be looked up. A plain click arrives
    // with source and target equal.
    QWidget* under = QApplication::widgetAt(e->globalPosition().toPoint());
    auto* target = dynamic_cast<ChannelBox*>(under);
    if (!target) {
        // Offscreen there is no window stack to ask; look among the boxes.
        const QPoint p = owner_->mapFromGlobal(e->globalPosition().toPoint());
        // Index 0 is the hidden template, which stands for no channel.
        for (ChannelBox* b : owner_->channel)
            if (b && b->index() > 0 && b->isVisible() && b->geometry().contains(p)) target = b;
    }
    if (target) owner_->channel_DragDrop(index_, target->index());
}

// ---------------------------------------------------------------- window

NewWhat::NewWhat() : QWidget(nullptr) {
    setObjectName(QStringLiteral("NewWhat"));
    setWindowTitle(QStringLiteral("Load Fixture"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("startsCentred", true); // the console opens it centred on the screen
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(64, 64, 64));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    buildControls();
}

NewWhat& NewWhat::instance() {
    // The controls exist once this returns, but the numbered boxes and the starting values of the
    // fields come with load().
    if (!theDialog) theDialog = new NewWhat;
    return *theDialog;
}

bool NewWhat::exists() {
    return theDialog != nullptr;
}

NewWhat::EditorAccess& NewWhat::editor() {
    // Handed out by reference, so hooks that a caller replaces stay replaced for later calls. That
    // is why some users test a hook before calling it.
    static EditorAccess a = profileEditorAccess();
    return a;
}

NewWhat::EditorAccess NewWhat::profileEditorAccess() {
    {
        // Each hook looks the editor up when it is called, not when it is made, so the dialog sees
        // what the editor's fields hold at that moment.
        EditorAccess d;
        d.visible = [] { return Light_Editor::instance().isVisible(); };
        d.profile = [] {
            Light_Editor& ed = Light_Editor::instance();
            patchop::Profile p;
            p.channelCountText = ed.txtFields[0]->text();
            p.className = ed.txtFields[1]->text();
            for (int r = 0; r < ed.gridRows(); ++r)
                p.grid.emplace_back(ed.gridText(r, 0), ed.gridText(r, 1));
            editorLightClassRef();
            p.editorClass = editorLightClass;
            return p;
        };
        d.setClassName = [](const QString& name) { Light_Editor::instance().txtFields[1]->setText(name); };
        d.unload = [] {
            // Form_Unload runs only for a loaded editor, while the window is hidden in either
            // case.
            if (Light_Editor::instance().isLoaded()) Light_Editor::instance().Form_Unload();
            Light_Editor::instance().hide();
        };
        return d;
    }
}

namespace {
// Lets other parts of the program drive the dialog through an interface. The calls go through
// instance() and so make the dialog when it does not exist yet; unloadPatchDialog asks exists()
// first, so that closing never builds a window.
class Service final : public services::PatchStage {
  public:
    void loadPatchDialog() override { NewWhat::instance().load(); }
    void unloadPatchDialog() override {
        if (NewWhat::exists() && NewWhat::instance().isLoaded()) NewWhat::instance().Form_Unload();
    }
    void setPatchDialogState(int state) override { NewWhat::instance().myState = qint16(state); }
    void setPatchDialogEnabled(bool on) override { NewWhat::instance().setEnabled(on); }
    void setPatchDialogVisible(bool on) override { NewWhat::instance().setVisible(on); }
    void setPatchDialogOnTop() override {
        Formontop::setFormOnTop(NewWhat::instance(), Formontop::HWND_TOPMOST);
    }
    void setPatchDialogFixtureCount(const QString& text) override {
        NewWhat::instance().Text1[1]->setText(text);
    }
    void newOKbutton_Click() override { NewWhat::instance().newOKbutton_Click(); }
    // "DMX Channel Configuration": the patch dialog as a view of the channel map.
    void showChannelConfiguration() override {
        if (!NewWhat::exists()) afterTheNextTick();
        NewWhat& dialog = NewWhat::instance();
        // Loaded once, then drawn from the patch as it is now.
        dialog.load();
        // Refilling puts the list back to the first universe, so it is done only when the number
        // of universes has changed; otherwise the user's selection survives.
        if (dialog.cmgUniverseComboListBox->count() != patchmap::universeCount()) dialog.fillUniverseList();
        afterTheNextTick();
        dialog.displayChannelBoxes();
        // Showing the window in this state disables the form's controls. Putting the state back to
        // 0 does not enable them again: that happens in Form_Load, so patching after this view
        // needs an unload and a load.
        dialog.myState = 1;
        afterTheNextTick();
        dialog.show();
        dialog.raise();
        dialog.myState = 0;
    }
};
} // namespace

services::PatchStage& NewWhat::service() {
    static Service s;
    return s;
}

// Runs once, from the constructor. Sizes and places are in twips and pass through twipsRect. Later
// calls of setText on these controls do run the handlers connected here, which is why other
// methods use searching_ or a signal blocker.
void NewWhat::buildControls() {
    auto label = [this](const QString& text, QRect r) {
        auto* l = new QLabel(text, this);
        l->setGeometry(r);
        l->setWordWrap(true);
        return l;
    };
    auto check = [this](const QString& text, QRect r, bool on) {
        auto* c = new QCheckBox(text, this);
        c->setGeometry(r);
        c->setChecked(on);
        c->setStyleSheet(QStringLiteral("color: white;"));
        return c;
    };
    cmgUniverseComboListBox = new QComboBox(this);
    QFont big(QStringLiteral("Arial"), 14);
    big.setBold(true);
    cmgUniverseComboListBox->setFont(big);
    cmgUniverseComboListBox->setToolTip(QStringLiteral("select current universe"));
    cmgUniverseComboListBox->setGeometry(twipsRect(240, 180, 3000, 450));
    connect(cmgUniverseComboListBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { currentUniverse = i + 1; });
    // activated comes from the user's own choice, also when the entry was already current, and not
    // from setCurrentIndex. The drop-down handler has to run first, because the click handler
    // redraws the boxes only when universeListDropped is set.
    connect(cmgUniverseComboListBox, &QComboBox::activated, this, [this](int) {
        cmgUniverseComboListBox_DropDown();
        cmgUniverseComboListBox_Click();
    });
    cmdAddUniverse = new QPushButton(QStringLiteral("Add Universe"), this);
    cmdAddUniverse->setGeometry(twipsRect(3360, 180, 1500, 450));
    connect(cmdAddUniverse, &QPushButton::clicked, this, [this] { cmdAddUniverse_Click(); });

    Label1[0] = label(QStringLiteral("Start at channel ?"), twipsRect(240, 840, 2600, 300));
    Text1[0] = new QLineEdit(QStringLiteral("1"), this);
    Text1[0]->setGeometry(twipsRect(2900, 840, 900, 300));
    UpDown2 = new UpDown(this);
    UpDown2->setGeometry(twipsRect(3820, 840, 300, 300));
    UpDown2->setRange(1, showlimits::channelsPerUniverse);
    Label1[1] = label(QString(), twipsRect(240, 1260, 2600, 600));
    Text1[1] = new QLineEdit(QStringLiteral("1"), this);
    Text1[1]->setGeometry(twipsRect(2900, 1380, 900, 300));
    UpDown1 = new UpDown(this);
    UpDown1->setGeometry(twipsRect(3820, 1380, 300, 300));
    UpDown1->setRange(0, showlimits::channelsPerUniverse);
    // Text1_Change reaches lblChangeStartChannel and newOKbutton, which are made further down, so
    // the text of these two boxes must not change before buildControls has finished.
    for (int i = 0; i < 2; ++i)
        connect(Text1[size_t(i)], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
    // The steppers step the number in their box.
    connect(UpDown2, &UpDown::valueChanged, this, [this](int v) { Text1[0]->setText(QString::number(v)); });
    connect(UpDown1, &UpDown::valueChanged, this, [this](int v) { Text1[1]->setText(QString::number(v)); });

    lblChangeStartChannel = label(QStringLiteral("Change Start Channel!"), twipsRect(240, 1920, 3000, 300));
    lblChangeStartChannel->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblChangeStartChannel->hide();

    InverseTiltcheck = check(QStringLiteral("Inverse Tilt"), twipsRect(240, 2340, 2200, 300), false);
    Inversepancheck = check(QStringLiteral("Inverse Pan"), twipsRect(2500, 2340, 2200, 300), false);
    motionFadeDimmerCheck =
        check(QStringLiteral("Fade  Dimmer Channels"), twipsRect(240, 2700, 4400, 300), true);
    motionfadeColorCheck =
        check(QStringLiteral("Fade  CMY and RGB Channels"), twipsRect(240, 3060, 4400, 300), true);
    Motionfadecheck = check(QStringLiteral("Fade  Pan and Tilt"), twipsRect(240, 3420, 4400, 300), true);
    dmxpilotall =
        check(QStringLiteral("Apply VAZ-ezezo to all channels"), twipsRect(240, 3780, 4400, 300), true);
    // Hidden from the user but still read by readRequest, so the checked state given here goes
    // into the request.
    dmxpilotall->hide();
    chkAutoCreateGroups =
        check(QStringLiteral("Auto Create Fixture Groups"), twipsRect(240, 4140, 4400, 300), true);
    connect(chkAutoCreateGroups, &QCheckBox::clicked, this, [this] { chkAutoCreateGroups_Click(); });

    chkMatrix = check(QStringLiteral("MATRIX"), twipsRect(240, 4680, 1400, 300), false);
    connect(chkMatrix, &QCheckBox::clicked, this, [this] { chkMatrix_Click(); });
    Label1[3] = label(QStringLiteral("Width"), twipsRect(1700, 4560, 900, 240));
    Label1[2] = label(QStringLiteral("Height"), twipsRect(3000, 4560, 900, 240));
    txtX = new QLineEdit(QStringLiteral("1"), this);
    txtX->setGeometry(twipsRect(1700, 4800, 600, 300));
    UpDownX = new UpDown(this);
    UpDownX->setGeometry(twipsRect(2320, 4800, 300, 300));
    Label4 = label(QStringLiteral("X"), twipsRect(2700, 4800, 200, 300));
    txtY = new QLineEdit(QStringLiteral("1"), this);
    txtY->setGeometry(twipsRect(3000, 4800, 600, 300));
    UpDownY = new UpDown(this);
    UpDownY->setGeometry(twipsRect(3620, 4800, 300, 300));
    for (UpDown* u : {UpDownX, UpDownY}) {
        u->setRange(1, showlimits::channelsPerUniverse);
        // Set before valueChanged is connected below; otherwise a change here could run
        // txtXY_Change, which ticks MATRIX.
        u->setValue(1);
    }
    // textEdited reports typing and not setText, so the reset in Form_Load does not tick MATRIX.
    // For the same reason the steppers, which use setText, have to call txtXY_Change themselves.
    connect(txtX, &QLineEdit::textEdited, this, [this] { txtXY_Change(); });
    connect(txtY, &QLineEdit::textEdited, this, [this] { txtXY_Change(); });
    // A step is a change of the box's text, as typing is.
    connect(UpDownX, &UpDown::valueChanged, this, [this](int v) {
        txtX->setText(QString::number(v));
        txtXY_Change();
    });
    connect(UpDownY, &UpDown::valueChanged, this, [this](int v) {
        txtY->setText(QString::number(v));
        txtXY_Change();
    });
    txtMatrixName = new QLineEdit(patchop::noMatrixName, this);
    txtMatrixName->setGeometry(twipsRect(240, 5220, 3660, 300));
    // A line edit has no clicked signal, so the press that clears the placeholder name is caught
    // in eventFilter.
    txtMatrixName->installEventFilter(this);

    cmdSelectView = new QPushButton(QStringLiteral("Select View To Patch Into"), this);
    cmdSelectView->setGeometry(twipsRect(240, 5760, 3660, 400));
    viewMenu = new QMenu(cmdSelectView);
    cmdSelectView->setMenu(viewMenu);

    newOKbutton = new QPushButton(QStringLiteral("Load / Patch Fixtures"), this);
    newOKbutton->setGeometry(twipsRect(240, 6420, 3660, 500));
    connect(newOKbutton, &QPushButton::clicked, this, [this] { newOKbutton_Click(); });
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setGeometry(twipsRect(240, 7080, 3660, 400));
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });

    Label2 = label(QString(), twipsRect(240, 7680, 4560, 1500));

    // Takes place 0 of the vector, so that channel[i] is the box of channel i. loadChannelBoxes
    // copies its geometry for the boxes it makes.
    auto* tmpl = new ChannelBox(this, 0);
    tmpl->setText(QStringLiteral("88888"));
    tmpl->setGeometry(twipsRect(4920, 180, 420, 225));
    tmpl->hide();
    channel.push_back(tmpl);
}

void NewWhat::load() {
    // Calling this again while the form is loaded changes nothing, so what the user has typed is
    // kept.
    if (!loaded_) Form_Load();
}

void NewWhat::Form_Load() {
    try {
        miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("GET"));
        // Set before the work that may throw: a load that ends in the message below still counts
        // as loaded, and load() does not try again until Form_Unload.
        loaded_ = true;
        showChanged = true;
        myState = 0;
        // A fresh window: a view-only use before left nothing disabled.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->setEnabled(true);
        setWindowTitle(QStringLiteral("Load Fixture"));
        // What was typed before the last unload is gone.
        searching_ = true;
        // With searching_ set, Text1_Change leaves the fit alone for both boxes.
        // displayChannelBoxes works it out later, once the universe list and the channel boxes are
        // ready.
        Text1[0]->setText(QStringLiteral("1"));
        Text1[1]->setText(QStringLiteral("1"));
        searching_ = false;
        Text1[1]->setEnabled(true);
        UpDown1->setEnabled(true);
        chkMatrix->setChecked(false);
        txtX->setText(QStringLiteral("1"));
        txtY->setText(QStringLiteral("1"));
        // The boxes may have held "1" already, which changes no text.
        for (UpDown* u : {UpDown1, UpDown2, UpDownX, UpDownY}) {
            // Unblocked, a stepper going back from 4 to 1 would write into its box, and the X and
            // Y steppers would also tick MATRIX, which was cleared just above.
            const QSignalBlocker quiet(u);
            u->setValue(1);
        }
        txtMatrixName->setText(patchop::noMatrixName);
        const QString cls = editor().profile ? editor().profile().className.trimmed() : QString();
        Label1[1]->setText(QStringLiteral("How many ") + cls + QStringLiteral("(s)") + QLatin1Char(' ') +
                           QStringLiteral("would you like to add?"));
        // Has to come before displayChannelBoxes, which takes the universe from the list. The
        // boxes are then made, placed and coloured in that order; on a later load they exist
        // already and none is made.
        fillUniverseList();
        afterTheNextTick();
        loadChannelBoxes();
        arrangeChannelBoxes();
        afterTheNextTick();
        displayChannelBoxes();
        populateView();
        // A missing entry counts as on. setChecked does not emit clicked, so reading the setting
        // does not write it back to the file.
        chkAutoCreateGroups->setChecked(
            platform::val(miscGlobalFunctions::readIniValue(
                iniFile(), QStringLiteral("Auto"), QStringLiteral("Groups"), QStringLiteral("1"))) != 0);
        Label2->setText(kExplanation);
    } catch (const platform::Error& e) {
        platform::msgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" (") +
                         errorText(e) + QStringLiteral(") in procedure Form_Load of Form NewWhat"));
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error 0 (") + errorText(e) +
                         QStringLiteral(") in procedure Form_Load of Form NewWhat"));
    }
}

void NewWhat::Form_Activate() {
    // State 0 is the patching form; a state above 0 turns the dialog into a view. The universe
    // list and the channel boxes stay enabled, so the user can still look through the universes.
    // Running this several times gives the same result.
    if (myState <= 0) return;
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == cmgUniverseComboListBox || dynamic_cast<ChannelBox*>(w)) continue;
        w->setEnabled(false);
    }
    setWindowTitle(QStringLiteral("Dmx Configuration"));
}

void NewWhat::Form_Unload() {
    // The window is hidden, not destroyed: the controls keep their contents until Form_Load resets
    // them. Clearing loaded_ is what makes the next load() do that.
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
    loaded_ = false;
    hide();
}

void NewWhat::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void NewWhat::closeEvent(QCloseEvent* e) {
    // Closing the window unloads this form alone, whereas Cancel_Click also unloads the profile
    // editor.
    Form_Unload();
    e->accept();
}

void NewWhat::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Openers set myState, show the window and may reset myState at once:
    // the view-only switch is taken while the window is being shown.
    Form_Activate();
}

bool NewWhat::eventFilter(QObject* watched, QEvent* e) {
    // The event is passed on after the name is cleared, so the same press still puts the cursor
    // into the box.
    if (watched == txtMatrixName && e->type() == QEvent::MouseButtonPress) txtMatrixName_Click();
    return QWidget::eventFilter(watched, e);
}

qint32 NewWhat::universeIndex() const {
    // Counts from 0, while currentUniverse counts from 1. An empty list reports -1, which becomes
    // 0. Box 5 of the third universe is channel 2 * 512 + 5 = 1029.
    return std::max(0, cmgUniverseComboListBox->currentIndex());
}

// ---------------------------------------------------------------- operations

void NewWhat::setStartEnd(qint32& theStart, qint32& theEnd, qint32& theUniverse) {
    // The show may have grown since the list was filled.
    if (cmgUniverseComboListBox->count() != patchmap::universeCount()) fillUniverseList();
    // Must follow the refill above, which sets currentUniverse back to 1.
    currentUniverse = theUniverse;
    {
        const QSignalBlocker quiet(cmgUniverseComboListBox);
        cmgUniverseComboListBox->setCurrentIndex(theUniverse - 1);
    }
    // Box numbers within the universe, with the end not included: 10 and 14 mark boxes 10 to 13.
    // The next displayChannelBoxes uses them and then clears them, so this call has to come before
    // it.
    highlightFirst = theStart;
    highlightEnd = theEnd;
}

QString NewWhat::decimaltobinary(qint32& n) {
    return patchmap::decimaltobinary(n);
}

bool NewWhat::areChannelsFree(qint32 first, qint32 last) const {
    return patchmap::areChannelsFree(first, last);
}

// Works out the block of channels that the form asks for at this moment, without changing
// anything. A start that is not a number or is out of range, or a closed profile editor, gives
// back a Batch with nothing filled in.
NewWhat::Batch NewWhat::requestedBatch() const {
    Batch b;
    const QString startText = Text1[0]->text();
    if (!platform::isNumeric(startText)) return b;
    const double start = platform::val(startText);
    // The editor has to be open because the number of channels per fixture and the class name are
    // read from it.
    if (start <= 0 || start > 1.0e6 || !(editor().visible && editor().visible())) return b;
    const patchop::Profile p = editor().profile();
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The clamp keeps a very
    // large typed number within what qint32 can hold.
    auto whole = [](double v) { return qint32(std::clamp(platform::roundHalfEven(v), -1.0e7, 1.0e7)); };
    b.channels = whole(platform::val(p.channelCountText));
    b.quantity = whole(platform::val(Text1[1]->text()));
    b.className = p.className;
    // Counted through the whole show, unlike the start given to checkBlock: start 10 in the second
    // universe is 1 * 512 + 10 = 522.
    b.firstStart = universeIndex() * patchmap::universeSize + whole(start);
    b.layout = patchmap::checkBlock(universeIndex(), whole(start), b.channels, b.quantity);
    return b;
}

bool NewWhat::checkPatchFits() {
    return requestedBatch().layout.fit == patchmap::Fit::Fits;
}

void NewWhat::showFit(const Batch& batch) {
    using patchmap::Fit;
    const Fit fit = batch.layout.fit;
    // The warning and the button are set apart from each other: a block past the end shows the
    // warning and still leaves the button usable.
    lblChangeStartChannel->setVisible(fit != Fit::Fits);
    // A batch that does not fit for a reason the press can explain keeps the
    // button: the explanation waits for the press, so typing is never cut
    // short by a message (a box that took the focus would take the next key).
    newOKbutton->setEnabled(fit == Fit::Fits || fit == Fit::PastEnd || fit == Fit::Straddles ||
                            fit == Fit::TooLarge);
}

void NewWhat::Text1_Change(int index) {
    // The stepper beside the box steps on from the number typed.
    UpDown* stepper = index == 0 ? UpDown2 : UpDown1;
    if (platform::isNumeric(Text1[size_t(index)]->text())) {
        // Breaks the circle between box and stepper. Without it the stepper's valueChanged would
        // rewrite the box while the user types, turning "05" into "5". The clamp keeps the
        // conversion to int within range.
        const QSignalBlocker quiet(stepper);
        stepper->setValue(int(std::clamp(platform::val(Text1[size_t(index)]->text()), -1.0e6, 1.0e6)));
    }
    // Comes after the stepper is set, so the stepper also follows the numbers written by the
    // search for a free start.
    if (searching_) return;
    showFit(requestedBatch());
}

void NewWhat::loadChannelBoxes() {
    // Starts at the current size, so a second call adds no boxes and each new box lands at the
    // place that equals its channel number.
    for (int i = int(channel.size()); i <= patchmap::universeSize; ++i) {
        // Made a quarter of the universe at a time, each quarter after a tick.
        if (i % 128 == 0) afterTheNextTick();
        auto* b = new ChannelBox(this, i);
        b->setGeometry(channel[0]->geometry());
        b->setText(QString::number(i));
        // Polished here, in its quarter, rather than all 512 at the first show.
        b->ensurePolished();
        channel.push_back(b);
    }
}

void NewWhat::arrangeChannelBoxes() {
    // Boxes step by 380 twips from 5300. The 17th stands at 11380 and the next would be at 11760,
    // past 11700, so a row holds 17 boxes and 512 channels take 31 rows. The step is less than the
    // box width of 420, so neighbours overlap by 40 twips.
    int left = 5300, top = 180;
    for (int i = 1; i <= patchmap::universeSize; ++i) {
        if (i > 1) {
            left += 380;
            if (left > 11700) {
                left = 5300;
                top += 300;
            }
        }
        channel[size_t(i)]->setGeometry(twipsRect(left, top, 420, 225));
    }
    // top is that of the last row, 180 + 30 * 300 = 9180, which makes the window 9980 twips high.
    setFixedSize(px(12300), px(top + 800));
}

void NewWhat::paintBox(int index, int back, int text, const QString& tip) {
    ChannelBox* b = channel[size_t(index)];
    // Each opening paints all 512 boxes again: one that keeps its look costs
    // nothing (a new palette restyles the box).
    if (size_t(index) < boxColours_.size() && boxColours_[size_t(index)] == std::pair(back, text) &&
        b->toolTip() == tip)
        return;
    QPalette pal = b->palette();
    pal.setColor(QPalette::Base, platform::toQColor(back));
    pal.setColor(QPalette::Text, platform::toQColor(text));
    b->setPalette(pal);
    b->setToolTip(tip);
    // Grey boxes belong to a fixture but do not start it, so a drag that is to move the fixture
    // cannot begin there.
    b->setCursor(back == kGrey ? Qt::ForbiddenCursor : Qt::SizeAllCursor);
    // New entries hold 0 and 0. The back colours that displayChannelBoxes passes are not 0, so the
    // first painting of a box is never skipped as unchanged.
    if (boxColours_.size() <= size_t(index)) boxColours_.resize(size_t(index) + 1, {0, 0});
    boxColours_[size_t(index)] = {back, text};
}

int NewWhat::boxBackColour(int index) const {
    // A box that was never painted reports 0, which differs from kGrey and so counts as not taken.
    return size_t(index) < boxColours_.size() ? boxColours_[size_t(index)].first : 0;
}
int NewWhat::boxTextColour(int index) const {
    return size_t(index) < boxColours_.size() ? boxColours_[size_t(index)].second : 0;
}

// Recolours the boxes from the patch for the selected universe, then looks for a start channel
// where the requested batch fits. Call it after any change to the patch, the universe or the
// highlight.
void NewWhat::displayChannelBoxes() {
    const qint32 u = universeIndex();
    searching_ = true;
    // Every redraw drops the typed start channel and goes back to 1, so that the search below
    // begins at the front of the universe.
    Text1[0]->setText(QStringLiteral("1"));
    searching_ = false;
    if (int(channel.size()) <= patchmap::universeSize) {
        loadChannelBoxes();
        arrangeChannelBoxes();
    }
    for (int i = 1; i <= patchmap::universeSize; ++i) {
        const qint32 c = u * patchmap::universeSize + i;
        ChannelBox* b = channel[size_t(i)];
        if (const QString number = QString::number(i); b->text() != number) b->setText(number);
        // Later rules override earlier ones: grey for a channel in use, blue where a fixture name
        // is stored, red for the highlight. A fixture of 4 channels at 10 with its name on channel
        // 10 shows box 10 blue and 11 to 13 grey.
        int back = channelProperty(c).trimmed() != QLatin1String("none") ? kGrey : kFree;
        int text = 0;
        QString tip;
        if (!channelFixtureName(c).trimmed().isEmpty()) {
            back = kStart;
            text = kWhite;
            tip = channelFixtureName(c).trimmed() + QLatin1Char(' ') + channelProperty(c);
        }
        if (highlightFirst <= i && i < highlightEnd) {
            back = kHighlight;
            text = kYellow;
        }
        paintBox(i, back, text, tip);
        b->setVisible(true);
    }
    // Both at 0 match no box, so the highlight lasts for one drawing.
    highlightFirst = 0;
    highlightEnd = 0;
    fixturesLaidOut = 0;

    Batch batch = requestedBatch();
    if (myState == 0) {
        searching_ = true;
        // Steps the start up by one until the batch fits. With channels 1 to 8 taken and two
        // fixtures of 4 channels wanted, it stops at 9, where 9 to 16 are free. The limit of one
        // universe of tries ends the search when nothing fits.
        for (int tries = 0; tries < patchmap::universeSize; ++tries) {
            batch = requestedBatch();
            const patchmap::Fit fit = batch.layout.fit;
            // Past the end of the show or larger than a universe: no later start fits either.
            if (fit == patchmap::Fit::Fits || fit == patchmap::Fit::PastEnd || fit == patchmap::Fit::TooLarge)
                break;
            Text1[0]->setText(QString::number(qint64(platform::val(Text1[0]->text())) + 1));
            batch = requestedBatch();
        }
        searching_ = false;
    }
    showFit(batch);
}

void NewWhat::fillUniverseList() {
    // clear() reports index -1, which the connected handler would turn into currentUniverse 0.
    // With the signals blocked, currentUniverse has to be set by hand at the end.
    const QSignalBlocker quiet(cmgUniverseComboListBox);
    cmgUniverseComboListBox->clear();
    for (qint32 u = 1; u <= patchmap::universeCount(); ++u)
        cmgUniverseComboListBox->addItem(QStringLiteral("Universe ") + QString::number(u));
    cmgUniverseComboListBox->setCurrentIndex(0);
    currentUniverse = 1;
}

void NewWhat::populateView() {
    try {
        // Deletes the actions the menu owns together with their connections, so loading again
        // leaves no doubled entries.
        viewMenu->clear();
        auto add = [this](const QString& key, const QString& text) {
            QAction* a = viewMenu->addAction(text);
            a->setData(key);
            connect(a, &QAction::triggered, this, [this, text] { cmdSelectView_Choose(text); });
        };
        add(QStringLiteral("View 1"), QStringLiteral("View 1"));
        for (qint32 v = 1; v <= numberOfFixtures; ++v)
            if (!viewNames(v).isEmpty()) add(QStringLiteral("f") + viewNames(v), viewNames(v));
        QString layer = services::stagePlot().currentFixtureLayer();
        if (layer.isEmpty()) layer = QStringLiteral("View 1");
        cmdSelectView->setText(layer);
        // Kept in step with the button's caption, because readRequest sends myView and does not
        // read the caption.
        myView = layer;
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("error in populateView: ") + errorText(e));
    }
}

// ---------------------------------------------------------------- handlers

void NewWhat::channel_MouseDown(int index, int, int shift) {
    try {
        // The press that begins a drag also passes here, so taking hold of a blue box puts its
        // number into the start field.
        if (boxBackColour(index) != kGrey) Text1[0]->setText(QString::number(index));
        if (shift == 1 &&
            platform::msgBox(
                QStringLiteral(" Are you sure you want to reset this channel to nothing, This function is "
                               "not reversable and should only be done by an expert"),
                platform::vbYesNoCancel) == platform::vbYes) {
            // Empties the three entries of this one channel; the other channels of the same
            // fixture keep theirs.
            const qint32 c = (currentUniverse - 1) * patchmap::universeSize + index;
            channelProperty(c) = QStringLiteral("none");
            channelFixtureName(c).clear();
            channelFixtureType(c).clear();
            displayChannelBoxes();
        }
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral(" error: ") + errorText(e));
    }
}

void NewWhat::channel_Click(int index) {
    // Grey boxes cannot become a start, and in the view state a click sets nothing.
    if (myState != 0 || boxBackColour(index) == kGrey) return;
    Text1[0]->setText(QString::number(index));
}

void NewWhat::channel_DragDrop(int source, int target) {
    try {
        unsetCursor();
        const qint32 u = universeIndex();
        const qint32 base = u * patchmap::universeSize;
        const qint32 f = patchmap::fixtureStartingAt(base + source);
        // No fixture starts at the source box, so the gesture is taken as a click on the box where
        // it ended.
        if (f == 0) {
            channel_Click(target);
            return;
        }
        const qint32 k = lightClasses(fixtureLightClass(f)).ChannelsUsed;
        const qint32 oldStart = fixtureStartChannel(f);
        const qint32 newStart = base + target;
        // The last channel is included: 8 channels from 100 end at 107.
        const qint32 last = newStart + k - 1;
        // A fixture is fed from one universe: a move must not carry it across.
        if (k >= 1 && newStart != oldStart && target + k - 1 > patchmap::universeSize) {
            const patchmap::Layout span = patchmap::layoutFixtures(newStart, k, 1);
            platform::msgBox(
                patchmap::spanMessage(span, newStart, k, lightClasses(fixtureLightClass(f)).Name));
            return;
        }
        // A block that would run past the last channel is as occupied as a patched one.
        if (k < 1 || last > numberOfChannels || !areChannelsFree(newStart, last)) {
            if (newStart != oldStart) {
                platform::msgBox(kOccupiedMove);
            } else {
                // The fixture was dropped on its own start box, as by a plain click. Its own
                // channels make the block count as occupied, and instead of an error the fixture's
                // whole block is highlighted.
                highlightFirst = target;
                highlightEnd = target + k;
                displayChannelBoxes();
            }
            return;
        }
        // The patch is changed first, because the redraw below reads its colours and names from
        // it.
        patchmap::moveFixtureChannels(oldStart, newStart, k);
        patchmap::refreshLoadedFixtureTypes();
        displayChannelBoxes();
        // Sequence data is addressed by channel within the universe. For 4 channels moved from 522
        // to 532 with base 512 the call gets 10, 20, 14, 23 and universe 2: the third number is
        // one past the old block, the fourth is the last channel of the new one.
        const long oldIn = oldStart - base, newIn = newStart - base;
        sequencemove::moveSequenceData(oldIn, newIn, oldIn + k, last - base, u + 1);
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error Moving Fixture Start Channel:") + errorText(e));
    }
}

void NewWhat::cmgUniverseComboListBox_DropDown() {
    universeListDropped = true;
}

void NewWhat::cmgUniverseComboListBox_Click() {
    currentUniverse = universeIndex() + 1;
    // The flag is taken down after the redraw, so another call without a new choice from the list
    // does not reset the start field.
    if (universeListDropped) {
        displayChannelBoxes();
        universeListDropped = false;
    }
}

void NewWhat::cmdAddUniverse_Click() {
    try {
        patchmap::addUniverse();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cmdAddUniverse_Click"), e);
        // When adding fails, the list and the boxes stay as they were.
        return;
    }
    fillUniverseList();
    displayChannelBoxes();
    // The list goes back to its first universe, so nothing else on the
    // dialog would show that a universe was added.
    Label2->setText(QStringLiteral("Universe ") + QString::number(patchmap::universeCount()) +
                    QStringLiteral(" added: choose it in the list above.\n") + kExplanation);
}

void NewWhat::cmdSelectView_Choose(const QString& caption) {
    cmdSelectView->setText(caption);
    myView = caption;
}

void NewWhat::chkAutoCreateGroups_Click() {
    miscGlobalFunctions::writeIniValue(iniFile(), QStringLiteral("Auto"), QStringLiteral("Groups"),
                                       chkAutoCreateGroups->isChecked() ? QStringLiteral("1")
                                                                        : QStringLiteral("0"));
}

void NewWhat::chkMatrix_Click() {
    const bool on = chkMatrix->isChecked();
    // In a matrix the quantity is width times height, so it cannot be typed. setChecked emits no
    // clicked signal, so code that ticks the box has to call this itself.
    Text1[1]->setEnabled(!on);
    UpDown1->setEnabled(!on);
}

void NewWhat::txtXY_Change() {
    // The steppers step on from the numbers in the boxes.
    for (auto [box, stepper] : {std::pair{txtX, UpDownX}, std::pair{txtY, UpDownY}})
        if (platform::isNumeric(box->text())) {
            // Unblocked, setting the stepper would write its box and call this method again.
            const QSignalBlocker quiet(stepper);
            stepper->setValue(int(std::clamp(platform::val(box->text()), -1.0e6, 1.0e6)));
        }
    if (!platform::isNumeric(txtX->text()) || !platform::isNumeric(txtY->text())) {
        platform::msgBox(QStringLiteral("Numbers Only"));
        return;
    }
    const double count = platform::val(txtY->text()) * platform::val(txtX->text());
    // 4 by 8 writes 32 into the quantity box, and its change handler then checks the fit again.
    Text1[1]->setText(platform::numberText(count));
    chkMatrix->setChecked(true);
    chkMatrix_Click();
}

void NewWhat::txtMatrixName_Click() {
    // Only the placeholder is cleared; a name the user has typed survives further clicks.
    if (txtMatrixName->text() == patchop::noMatrixName) txtMatrixName->clear();
}

void NewWhat::Cancel_Click() {
    if (editor().unload) editor().unload();
    Form_Unload();
}

patchop::Request NewWhat::readRequest() const {
    patchop::Request r;
    // The numbers are handed over as typed, so reading them is left to patchop.
    r.startText = Text1[0]->text();
    r.quantityText = Text1[1]->text();
    r.universeIndex = universeIndex();
    r.view = myView;
    r.matrix = chkMatrix->isChecked();
    // The height is not sent on its own: the quantity holds width times height, as written by
    // txtXY_Change.
    r.matrixWidthText = txtX->text();
    r.matrixName = txtMatrixName->text();
    r.motionFade = Motionfadecheck->isChecked();
    r.inverseTilt = InverseTiltcheck->isChecked();
    r.inversePan = Inversepancheck->isChecked();
    r.fadeColor = motionfadeColorCheck->isChecked();
    r.fadeDimmer = motionFadeDimmerCheck->isChecked();
    r.dmxPilotAll = dmxpilotall->isChecked();
    r.autoGroups = chkAutoCreateGroups->isChecked();
    return r;
}

void NewWhat::newOKbutton_Click() {
    // What the change rule saw is told now, on the press, and nothing is patched.
    const Batch batch = requestedBatch();
    // Tested before anything is handed to patchop, so a refused press leaves the patch and the
    // form as they are and the user can correct the start.
    if (batch.layout.fit == patchmap::Fit::PastEnd) {
        platform::msgBox(kMoreUniverses + patchmap::pastEndDescription(batch.layout, batch.firstStart,
                                                                       batch.quantity, batch.className));
        return;
    }
    if (batch.layout.fit == patchmap::Fit::Straddles || batch.layout.fit == patchmap::Fit::TooLarge) {
        platform::msgBox(
            patchmap::spanMessage(batch.layout, batch.firstStart, batch.channels, batch.className));
        return;
    }
    const patchop::Profile p = editor().profile();
    const patchop::Outcome o = patchop::newOKbutton(readRequest(), p);
    // A stopped patch leaves the dialog open with its entries.
    if (o.kind == patchop::Outcome::Stopped) return;
    // The outcome may carry another class name than the editor shows; it is written back only when
    // it is set and differs, and while the editor's hook exists.
    if (!o.className.isEmpty() && o.className != p.className.trimmed() && editor().setClassName)
        editor().setClassName(o.className);
    // finishPatch receives the outcome and nothing from the form, so the dialog can close before
    // it runs.
    Form_Unload();
    patchop::finishPatch(o);
}
