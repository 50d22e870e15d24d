/*
 * Leads the operator page by page through building a sequence in a playback of its own. Next and
 * Back change wizardPage, and showWizardPage does the work of the page reached: it sets the text,
 * opens the matching palette and, late in the run, presses record. The playback is chosen on page
 * 1 and kept in currentPlayback, which the fade slider, the media button and the Fade Scenes
 * button write to. There is one window for the whole run of the program, so unload resets it by
 * hand and the next showing loads it again.
 */
#include "shell/frmSequenceWizard.h"

#include "buttons/frmSequenceShortcuts.h"
#include "core/Formontop.h"
#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/StagePlot.h"
#include "palettes/ProgrammingTools.h"
#include "palettes/frmPalettes.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "playback/engine/clsEventEngine.h"
#include "playback/frame/PlaybackRouting.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <cmath>

namespace shell {

using namespace ZLC1;

namespace {

// Positions and sizes in this window are given in twips, 1440 to the inch, and turned into pixels
// here.
int px(long twips) {
    return platform::twipsToPixels(double(twips));
}

// The lowest byte is red, then green, then blue, so 255 is pure red and not blue as it would be in
// the usual RRGGBB order.
QColor colourOf(int colorref) {
    return QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

// The raw number is also kept on the button as a property, beside the palette made from it.
void paintButton(QPushButton* b, int colorref) {
    QPalette p = b->palette();
    p.setColor(QPalette::Button, colourOf(colorref));
    p.setColor(QPalette::ButtonText, Qt::white);
    b->setPalette(p);
    b->setAutoFillBackground(true);
    b->setProperty("themeColour", colorref);
}

QFont arial(double points, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Tells whether at least one selected fixture passes the test; with nothing selected the answer is
// false. The test is a plain function pointer, so a lambda passed here cannot capture anything.
bool anySelected(bool (*test)(const ClsFixture&)) {
    for (long n = 1; n <= numberOfFixtures; ++n) {
        if (!services::stagePlot().isSelected(int(n))) continue;
        const long cls = fixtureLightClass(n);
        // A fixture whose class number lies outside 1 to ubound is passed over, as lightClasses
        // must not be indexed with it.
        if (cls < 1 || cls > lightClasses.ubound()) continue;
        if (test(lightClasses(cls))) return true;
    }
    return false;
}

// Red stands for fading on and grey for off; cmdFadeScenes_Click reads the state back from the
// colour.
constexpr int fadeScenesRed = 255;
constexpr int fadeScenesGrey = 0x808080;

// The number in each name is the wizardPage that shows the text. Page 7 has two, picked by what
// the selected fixtures can do.
const QString page2Text = QStringLiteral("Please select the Fixture Group from the Group Palette (on the top "
                                         "left corner of your screen) you would "
                                         "like to create a new sequence for.");
const QString page3Text = QStringLiteral(
    " We are trying to open the shutter of all selected fixtures and turn up the dimmer. If the lights did "
    "not "
    "respond please use the shutter and beam presets or Faders to turn on the fixtures then press next.");
const QString page4Text = QStringLiteral("From the Palette select the COLOR you would like the beam to be "
                                         "for the new sequence then press Next. If "
                                         "you do not want to select a color Press Next");
const QString page5Text = QStringLiteral(
    "From the Palette select the GOBO you would like the beam to be for the new sequence then press Next. If "
    "you do not want to select a gobo Press Next");
const QString page6Text = QStringLiteral(
    "Please Set Fadetime for the sequence you would like to create using the fader below. Keep in mind this "
    "fadetime can be over-riden at anytime during playback. Advanced users may also set gobo rotation, Prism "
    "settings and any other settings desired from the faders on the Pallete above.");
const QString page7aText = QStringLiteral(
    "From the Shape Palette select the Shape for the movement of the new Sequence. You can also change the "
    "offset per fixture for that shape with the up and down buttons below each Shape Preset. If your fixture "
    "does not have pan and tilt just press any shape to continue.");
const QString page7bText = QStringLiteral(
    "From the Palette Select the RGB Macro of the new Sequence. If your fixture does not have RGB channels "
    "just press any RGB Macro.");
const QString page8Text = QStringLiteral(
    "The sequence is now playing back. You can preview the sequence if fixtures are connected with the USB "
    "to "
    "DMX hardware or in the 3d Visualizer window. Would you like to save the Sequence as a Button for recall "
    "later.");

} // namespace

const QString frmSequenceWizard::welcomeText =
    QStringLiteral(
        "Welcome to the Sequence Wizard. This Wizard will take you through the steps of creating a "
        "sequence for playback during a show. Follow the steps and see how easy it is to create a "
        "custom sequence.") +
    QString(63, QLatin1Char(' ')) + QStringLiteral("Press The NEXT Button to Start.");

// Made on the first call and not deleted here: closing the window only hides it, which is why
// unload has to put the controls back one by one.
frmSequenceWizard& frmSequenceWizard::instance() {
    static frmSequenceWizard* w = new frmSequenceWizard;
    return *w;
}

frmSequenceWizard::frmSequenceWizard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSequenceWizard"));
    setWindowTitle(QStringLiteral("Sequence Wizard"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(px(4530), px(5370));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, colourOf(0x404040));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    lblTitle = new QLabel(QStringLiteral("~Sequence Wizard~"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setFont(arial(12, true));
    lblTitle->setAutoFillBackground(true);
    QPalette tp = lblTitle->palette();
    tp.setColor(QPalette::Window, QColor(128, 0, 0));
    tp.setColor(QPalette::WindowText, Qt::white);
    lblTitle->setPalette(tp);
    lblTitle->setGeometry(0, 0, px(4530), px(400));

    lblInstuctions = new QLabel(welcomeText, this);
    lblInstuctions->setObjectName(QStringLiteral("lblInstuctions"));
    lblInstuctions->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblInstuctions->setWordWrap(true);
    lblInstuctions->setFont(arial(9.75, true));
    lblInstuctions->setGeometry(px(120), px(550), px(4290), px(2400));

    cmdAddVideoFile = new QPushButton(QStringLiteral("Add Media File To Sequence"), this);
    cmdAddVideoFile->setObjectName(QStringLiteral("cmdAddVideoFile"));
    cmdAddVideoFile->setGeometry(px(120), px(2880), px(2100), px(400));
    cmdAddVideoFile->hide();
    cmdFadeScenes = new QPushButton(QStringLiteral("Fade Scenes"), this);
    cmdFadeScenes->setObjectName(QStringLiteral("cmdFadeScenes"));
    cmdFadeScenes->setGeometry(px(2310), px(2880), px(2100), px(400));
    paintButton(cmdFadeScenes, fadeScenesRed);
    cmdFadeScenes->hide();
    for (QPushButton* b : {cmdAddVideoFile, cmdFadeScenes})
        b->setFont(arial(7.5, true));
    lblMediaFileName = new QLabel(this);
    lblMediaFileName->setObjectName(QStringLiteral("lblMediaFileName"));
    lblMediaFileName->setWordWrap(true);
    lblMediaFileName->setGeometry(px(120), px(3300), px(4290), px(400));
    lblMediaFileName->hide();

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: #800000; border-radius: 8px; }"));
    Shape1->setGeometry(px(120), px(3720), px(4290), px(760));
    HSlider1 = new QSlider(Qt::Horizontal, this);
    HSlider1->setObjectName(QStringLiteral("HSlider1"));
    // 5000 at the left end down to 1 at the right, as a playback's fade slider.
    HSlider1->setRange(1, 5000);
    // Appearance and controls are inverted together, so that the keys and the wheel agree with the
    // larger values lying on the left.
    HSlider1->setInvertedAppearance(true);
    HSlider1->setInvertedControls(true);
    // Set before the signals are connected below, so this first value is not written to a playback
    // while none has been chosen.
    HSlider1->setValue(1000);
    HSlider1->setGeometry(px(240), px(3780), px(4050), px(300));
    HSlider1->installEventFilter(this);
    lblFadeTime = new QLabel(QStringLiteral("1:00 Seconds"), this);
    lblBPM = new QLabel(QStringLiteral("120 BPM"), this);
    for (QLabel* l : {lblFadeTime, lblBPM}) {
        l->setFont(arial(12, true));
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    }
    lblFadeTime->setObjectName(QStringLiteral("lblFadeTime"));
    lblBPM->setObjectName(QStringLiteral("lblBPM"));
    lblFadeTime->setGeometry(px(240), px(4100), px(2200), px(340));
    lblBPM->setGeometry(px(2600), px(4100), px(1700), px(340));
    showFadeControls(false);

    cmdBack = new QPushButton(QStringLiteral("Back"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdNext = new QPushButton(QStringLiteral("Next"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    // Only the size is set here; resizeEvent gives both buttons their places.
    for (QPushButton* b : {cmdBack, cmdNext})
        b->resize(px(1200), px(400));

    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdAddVideoFile, &QPushButton::clicked, this, [this] { cmdAddVideoFile_Click(); });
    connect(cmdFadeScenes, &QPushButton::clicked, this, [this] { cmdFadeScenes_Click(); });
    // valueChanged comes for a change made by code as well as by hand, and only stores the fade
    // time. The two connections below answer the operator's own moves, which also update the
    // labels and the shape speed.
    connect(HSlider1, &QSlider::valueChanged, this, [this] { HSlider1_Change(); });
    connect(HSlider1, &QSlider::sliderMoved, this, [this] { HSlider1_Scroll(); });
    connect(HSlider1, &QSlider::actionTriggered, this, [this](int action) {
        // A drag raises SliderMove actions too, but sliderMoved already handles those; what is
        // left here is keys, wheel and clicks in the groove.
        if (action != QAbstractSlider::SliderMove) HSlider1_Scroll();
    });
}

// Called at each way in, since the wizard can be driven by a state change before it has been
// shown.
void frmSequenceWizard::ensureLoaded() {
    if (!loaded_) Form_Load();
}

void frmSequenceWizard::Form_Load() {
    // Set first, so that a call that comes back to ensureLoaded during the steps below does not
    // load a second time.
    loaded_ = true;
    services::appShell().cmdProgramingMode_Click();
    // Beside the palette window, which lies inside the frame.
    QWidget& palette = palettes::frmPalettes::instance();
    // The palette's top right corner in screen coordinates becomes the wizard's top left.
    move(palette.mapToGlobal(QPoint(palette.width(), 0)));
    wizardPage = 0;
    wizardActive = false;
    // The beat detector has no capture running while its window is closed,
    // so there is no capture timer to stop here.
}

void frmSequenceWizard::unload() {
    // Must be cleared before hide: hideEvent calls unload while loaded_ is still set, and the two
    // would otherwise call each other.
    loaded_ = false;
    hide();
    wizardActive = false;
    wizardPage = 0;
    cmdNext->setText(QStringLiteral("Next"));
    cmdBack->setText(QStringLiteral("Back"));
    setInstruction(welcomeText);
    for (QWidget* w : {static_cast<QWidget*>(cmdAddVideoFile), static_cast<QWidget*>(cmdFadeScenes),
                       static_cast<QWidget*>(lblMediaFileName)})
        w->hide();
    lblMediaFileName->clear();
    // The painted colour and fadeScenesColour have to change together, because the next click
    // decides by the variable and not by what is seen.
    paintButton(cmdFadeScenes, fadeScenesRed);
    fadeScenesColour = fadeScenesRed;
    showFadeControls(false);
    // With signals on, going back to 1000 would run HSlider1_Change and overwrite the fade time of
    // the playback just finished.
    HSlider1->blockSignals(true);
    HSlider1->setValue(1000);
    HSlider1->blockSignals(false);
    lblFadeTime->setText(QStringLiteral("1:00 Seconds"));
    lblBPM->setText(QStringLiteral("120 BPM"));
}

void frmSequenceWizard::showEvent(QShowEvent* e) {
    // Shown after an unload (or for the first time) it starts afresh.
    ensureLoaded();
    QWidget::showEvent(e);
}

void frmSequenceWizard::hideEvent(QHideEvent* e) {
    // Closed or unloaded by its name, it ends; the window system hiding it
    // (a minimised console) changes nothing.
    QWidget::hideEvent(e);
    if (!e->spontaneous() && loaded_) unload();
}

// With the fixed width of 4530 twips, Back starts at 4530 - 4500 = 30. Next starts at 4530 - 1350
// = 3180 and, being 1200 wide, ends 150 short of the right edge.
void frmSequenceWizard::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int w = width(), h = height();
    cmdNext->move(w - px(1350), h - cmdNext->height() - px(400));
    cmdBack->move(w - px(4500), h - cmdBack->height() - px(400));
}

// Keeps the shared flag in Main true while the mouse is held on the slider. The event is only
// watched, not consumed, so the slider still works as usual.
bool frmSequenceWizard::eventFilter(QObject* watched, QEvent* e) {
    if (watched == HSlider1) {
        if (e->type() == QEvent::MouseButtonPress) Main::instance().mouseDownOnFade = true;
        if (e->type() == QEvent::MouseButtonRelease) Main::instance().mouseDownOnFade = false;
    }
    return QWidget::eventFilter(watched, e);
}

void frmSequenceWizard::setInstruction(const QString& text) {
    lblInstuctions->setText(text);
}

void frmSequenceWizard::showFadeControls(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(Shape1), static_cast<QWidget*>(HSlider1),
                       static_cast<QWidget*>(lblFadeTime), static_cast<QWidget*>(lblBPM)})
        w->setVisible(on);
    if (on) {
        // The coloured panel shares its area with the slider and both labels, so it has to lie
        // beneath them.
        Shape1->lower();
    }
}

// Jumps straight to a page without passing through those before it. State 1 does not stay: it
// chooses a playback and ends on page 2.
void frmSequenceWizard::recieveStateChange(long theNewState) {
    ensureLoaded();
    wizardPage = int(theNewState);
    showWizardPage();
}

void frmSequenceWizard::cmdNext_Click() {
    ensureLoaded();
    // The wizard counts as active from the first Next, not from being shown.
    wizardActive = true;
    // From the welcome text this goes from 0 to 1, and page 1 moves on to 2 by itself, so the
    // first press already shows the group page.
    ++wizardPage;
    showWizardPage();
}

void frmSequenceWizard::cmdBack_Click() {
    ensureLoaded();
    // The caption serves as state: page 8 sets Retry, and page 1 sets Back again.
    if (cmdBack->text() == QLatin1String("Retry")) {
        recieveStateChange(1);
        Formontop::setFormOnTop(*this, Formontop::HWND_TOPMOST);
        cmdAddVideoFile->hide();
        cmdFadeScenes->hide();
        showFadeControls(false);
        lblMediaFileName->hide();
    }
    // The tests run in turn on the changed value. From 6 the result is 5, a plain step back. From
    // 4 it becomes 3 and then 2, so the group is picked again. From 3 it becomes 2 and then 1,
    // which chooses a playback anew and comes back to page 2. On the welcome page it stays 0 and
    // nothing happens.
    if (wizardPage > 1) --wizardPage;
    if (wizardPage == 2) wizardPage = 1;
    if (wizardPage == 3) wizardPage = 2;
    showWizardPage();
}

// Sets currentPlayback to the first slot the wizard may use, or to a newly added one, and clears
// its sequence. Slots count from 1.
void frmSequenceWizard::chooseWizardPlayback() {
    auto& frame = services::playbackFrame();
    const int count = frame.documentCount();
    for (int i = 1; i <= count; ++i) {
        const bool visible = frame.slotVisible(i);
        // Here taken means that the wizard takes the slot: it is hidden, or visible with its
        // chaser flag off. If slots 1 and 2 are visible with the flag on and 3 is hidden, 3 is
        // used.
        const bool taken = visible ? !frame.getChaserFlag(i) : true;
        if (!taken) continue;
        const int n = frame.slotPlaybackNumber(i);
        // A usable slot without a playback number ends the search, and a new control is added
        // instead.
        if (n <= 0) break;
        currentPlayback = n;
        frame::routes().clearSequenceInChaser(n);
        return;
    }
    frame.clkAddPlaybackControl(count + 1, false, false, false);
    // The new control was added at the end, so its number is read from the last slot, with the
    // count asked for afresh.
    currentPlayback = frame.slotPlaybackNumber(frame.documentCount());
    frame::routes().clearSequenceInChaser(currentPlayback);
}

void frmSequenceWizard::showWizardPage() {
    // This local hides the namespace of the same name for ordinary use, yet frame::routes() below
    // still works, because a name before :: is looked up among namespaces and types only.
    auto& frame = services::playbackFrame();
    palettes::frmPalettes& palette = palettes::frmPalettes::instance();
    switch (wizardPage) {
    case 1:
        cmdNext->setText(QStringLiteral("Next"));
        cmdBack->setText(QStringLiteral("Back"));
        chooseWizardPlayback();
        wizardPage = 2;
        // Calls itself once to show page 2, so the operator never rests on page 1.
        showWizardPage();
        break;
    case 2:
        // Back from page 4 arrives here without passing page 1, so what the playback has gathered
        // is cleared here as well.
        frame::routes().clearSequenceInChaser(currentPlayback);
        setInstruction(page2Text);
        palette.cmdGroups_Click();
        break;
    case 3:
        palettes::turnOnLights(false);
        setInstruction(page3Text);
        palette.cmdUser_Click();
        break;
    case 4:
        setInstruction(page4Text);
        palette.cmdColor_Click();
        break;
    case 5:
        // Back from page 6 lands here with the fade controls still showing.
        showFadeControls(false);
        setInstruction(page5Text);
        palette.cmdGobo_Click();
        break;
    case 6:
        showFadeControls(true);
        // The slider signals only when its value changes, so its present value is sent by hand;
        // otherwise an operator who leaves it alone would get whatever fade time the playback had.
        HSlider1_Change();
        setInstruction(page6Text);
        palette.cmdUser_Click();
        break;
    case 7:
        showFadeControls(false);
        // Pan is asked about first, so a selection with both moving and RGB fixtures gets the
        // shape page.
        if (anySelected([](const ClsFixture& c) { return c.panChannel > 0; })) {
            setInstruction(page7aText);
            palette.cmdMovements_Click();
        } else if (anySelected([](const ClsFixture& c) { return c.rgbFixture; })) {
            setInstruction(page7bText);
            palette.cmdRGB_Click();
        } else if (frame.getMaxSteps(currentPlayback) == 0) {
            // With neither pan nor RGB there is nothing to pick, so record is pressed at once if
            // the playback has no steps. The text of page 6 stays up.
            frame::routes().pressRecord(currentPlayback, true);
        }
        break;
    case 8:
        // The step count guards against a second recording, for instance when page 7 has already
        // made one.
        if (frame.getMaxSteps(currentPlayback) == 0) frame::routes().pressRecord(currentPlayback, true);
        // Both captions are tested later: Save lets page 9 go ahead, and Retry changes what Back
        // does.
        cmdNext->setText(QStringLiteral("Save"));
        cmdBack->setText(QStringLiteral("Retry"));
        cmdAddVideoFile->show();
        cmdFadeScenes->show();
        showFadeControls(true);
        setInstruction(page8Text);
        break;
    case 9:
        // Page 9 acts only after page 8 has set the caption; a state change straight to 9 does
        // nothing.
        if (cmdNext->text() != QLatin1String("Save")) break;
        showFadeControls(false);
        services::buttonScreen().openSequencePropertiesFor(currentPlayback);
        wizardPage = 1;
        frmSequenceShortcuts::instance().setFlashButton();
        // Comes last, since it hides the window and puts the page back to 0, replacing the 1 set
        // above.
        unload();
        break;
    default:
        break;
    }
}

void frmSequenceWizard::cmdAddVideoFile_Click() {
    // A step command names its media by the bare file name, looked up in the
    // program's Media folder when the step runs; the chooser starts there.
    const QString folder = playback::clsEventEngine::mediaFolder();
    const QString path =
        platform::openFileDialog(QStringLiteral("Select Media File To Play when Button Is Pressed"), folder,
                                 QStringLiteral("Media files (*.mp4 *.mp3 *.mpg *.avi *.wav *.mid);;"
                                                "WAVE files (*.wav);;MP3 Files (*.mp3);;All Files (*)"));
    // The shortest path let through has five characters, such as a.mp4; an empty or shorter one
    // changes nothing.
    if (path.size() < 5) return;
    // The 8 is the same command number that opens the string built below. No name comes back when
    // the file cannot be stored as a bare name, and then the playback is left untouched.
    const auto name = playback::clsEventEngine::storableName(8, path, QString());
    if (!name) {
        platform::msgBox(QStringLiteral("The step finds its file by name in ") +
                         QDir::toNativeSeparators(folder) +
                         QStringLiteral(". Please choose a file from that folder."));
        return;
    }
    lblMediaFileName->setText(path);
    lblMediaFileName->show();
    // For the name clip.mp4 this gives "8,clip.mp4,100,Auto Insert From Wizard".
    const QString command = QStringLiteral("8,") + *name + QStringLiteral(",100,Auto Insert From Wizard");
    frame::routes().setSceneStringLong(currentPlayback, command, 1);
    auto& frame = services::playbackFrame();
    // The command was put on step 1, so a playback that still has no steps is given a count of 1
    // to include it; an existing count is left alone.
    if (frame.getMaxSteps(currentPlayback) == 0) frame.setMaxStepsValue(currentPlayback, 1);
}

void frmSequenceWizard::cmdFadeScenes_Click() {
    // Worked out from the old colour before it is swapped: grey means fading was off and now goes
    // on. After an unload the button is red, so the first click turns fading off.
    const bool on = fadeScenesColour == fadeScenesGrey;
    fadeScenesColour = on ? fadeScenesRed : fadeScenesGrey;
    paintButton(cmdFadeScenes, fadeScenesColour);
    frame::routes().setUseMotionfade(currentPlayback, on);
}

void frmSequenceWizard::HSlider1_Change() {
    // The raw slider value from 1 to 5000 is passed on; turning it into seconds is done only for
    // the label.
    frame::routes().setFadeTimeSliderValue(currentPlayback, HSlider1->value());
}

void frmSequenceWizard::HSlider1_Scroll() {
    const int value = HSlider1->value();
    frame::routes().setFadeTimeSliderValue(currentPlayback, value);
    // On the shape page the fade sets the shapes' speed as a percentage.
    palettes::frmPalettes& palette = palettes::frmPalettes::instance();
    if (palettes::frmPalettes::themeColor(palette.tab(QStringLiteral("cmdMovements"))) == 255) {
        // A longer fade means a slower shape: 5000 gives 0, 2500 gives 50, and 1 gives 99.98, cut
        // to 99.
        palette.sldrSpeed->setValue(int(std::abs(value / 5000.0 * 100 - 100)));
        // The palette's handler is called by hand after the value is set, as though the operator
        // had moved that slider.
        palette.sldrSpeed_Scroll();
    }
    // The full range stands for three seconds, so 1000 shows as 0.60 and 5000 as 3.00.
    const float t = float(value) * 3.0f / 5000.0f;
    lblFadeTime->setText(QString::number(double(t), 'f', 2) + QStringLiteral(" Seconds"));
    // One beat per fade: 0.6 seconds gives 60 / 0.601 = 99.8, shown as 100BPM, and 3 seconds gives
    // 20BPM. The added 0.001 keeps the divisor clear of zero and tempers the result for very short
    // fades.
    const double bpm = platform::roundHalfEven(60.0 / (double(t) + 0.001));
    lblBPM->setText(QString::number(qint64(bpm)) + QStringLiteral("BPM"));
}

} // namespace shell
