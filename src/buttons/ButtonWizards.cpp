/*
 * Leads the user through creating a sequence, multi or auto-pilot button. The start window's radio
 * choice opens the matching wizard, the user presses buttons on the screen while it stays up, and
 * its Save hands the typed name to the automation service. Each window is one long-lived object
 * that closing merely hides, so open() has to put back the starting state. The auto-pilot choices
 * (time or beats, minutes, beats, recording) are kept in the service's AutoPilot object, not in
 * the wizard, and the current step decides when presses are recorded.
 */
#include "buttons/ButtonWizards.h"

#include "buttons/AutomationService.h"
#include "buttons/ButtonScreenModel.h"
#include "core/Formontop.h"
#include "core/WindowNames.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "platform/WidgetLook.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The prompts double as markers: a name box that still holds its prompt counts as not filled in,
// so neither text can be used as a button name in its own wizard.
const QString kMultiPrompt = QStringLiteral("Enter Multi Button Name Here");
const QString kPilotPrompt = QStringLiteral("Enter Auto Pilot Button Name Here");

// The caller must set the object name first, because the style sheet selects the window by it.
// Call this before the window is shown, since setWindowFlags hides a visible widget.
void styleWizard(QWidget* w, const QString& title) {
    w->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    w->setWindowTitle(title);
    w->setAutoFillBackground(true);
    // The #name selector keeps the dark background on the window itself; a plain QWidget rule
    // would also colour the boxes and buttons inside it.
    w->setStyleSheet(QStringLiteral("QWidget#%1{background:#404040} QLabel{color:white}"
                                    "QRadioButton{font: bold 10pt Arial}")
                         .arg(w->objectName()));
    platform::setCaptionColour(w, Qt::white); // the radio dots stay dark on their circles
}

QLabel* titleLabel(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background:#ff0000; color:white; font: bold 12pt Arial"));
    return l;
}

// Top at 0.45 of the screen's height, centred across it.
void placeWizard(QWidget* w) {
    // The size must be settled before the move, as the centring uses the width. On a 1920 by 1000
    // area starting at 0,0 a 400 wide window goes to x = (1920 - 400) / 2 = 760 and y = 450.
    w->adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        w->move(r.left() + (r.width() - w->width()) / 2, r.top() + int(r.height() * 0.45));
    }
    w->show();
    w->raise();
}

// The name box's prompt goes at the first click or key.
void clearPrompt(QLineEdit* box, const QString& prompt) {
    // Text other than the prompt is kept, so clicking into the name of a multi button being edited
    // does not wipe it. The black colour is set in both cases.
    if (box->text() == prompt) box->clear();
    box->setStyleSheet(QStringLiteral("color:black; background:white"));
}

buttons::AutomationService& automation() {
    return buttons::AutomationService::service();
}

} // namespace

// ---------------------------------------------------------------- start

frmStartWizard& frmStartWizard::instance() {
    // Built at the first call, which must come after the QApplication exists, and never deleted,
    // so no widget is destroyed during static cleanup at exit.
    static frmStartWizard* w = new frmStartWizard();
    return *w;
}

frmStartWizard::frmStartWizard() {
    setObjectName(QStringLiteral("frmStartWizard"));
    styleWizard(this, QStringLiteral("Task"));
    auto* v = new QVBoxLayout(this);
    // The index ties caption, explanation and radio button together, and cmdStart_Click reads it
    // as 0 sequence, 1 multi, otherwise auto-pilot. A new order here needs the same change there.
    const char* captions[3] = {"Sequence Button", "Multi Button", "Auto Pilot Button"};
    const char* explain[3] = {
        "This option will allow the user to create a look or sequence of looks and create a button on the "
        "current page.",
        "This option will allow the user to create a button that activates multiple Sequence buttons at one "
        "time. ",
        "This option will allow the user to create a list of buttons that will automatically be pressed in "
        "order, "
        "automatically pressing the buttons every 32 or 64 beats."};
    for (int i = 0; i < 3; ++i) {
        optWizardType[i] = new QRadioButton(QLatin1String(captions[i]), this);
        v->addWidget(optWizardType[i]);
        auto* l = new QLabel(QLatin1String(explain[i]), this);
        l->setWordWrap(true);
        l->setFixedWidth(360);
        v->addWidget(l);
    }
    // Radio buttons with the same parent exclude each other, so checking one is enough to clear
    // the other two.
    optWizardType[0]->setChecked(true);
    cmdStart = new QPushButton(QStringLiteral("Start"), this);
    v->addWidget(cmdStart);
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
}

void frmStartWizard::open() {
    // The window is reused, so without this the previous choice would still be checked.
    optWizardType[0]->setChecked(true);
    placeWizard(this);
}

void frmStartWizard::cmdStart_Click() {
    // Closing hides the window but keeps the object, so the radio buttons can still be read below.
    close();
    if (optWizardType[0]->isChecked()) {
        // A sequence button: the sequence wizard, loaded afresh.
        auto& shell = services::appShell();
        shell.unloadWindow(win::sequenceWizard);
        shell.showWindow(win::sequenceWizard);
        // The lookup can give null, in which case the wizard is neither placed nor raised above
        // the others.
        if (QWidget* w = shell.windowByName(win::sequenceWizard)) {
            placeWizard(w);
            Formontop::setFormOnTop(*w, Formontop::HWND_TOPMOST);
        }
    } else if (optWizardType[1]->isChecked()) {
        // Must come before open(), which would otherwise fill the name box with the multi button
        // last being edited instead of the prompt.
        automation().screen().currentMultiEditing.clear();
        frmMultiWizard::instance().open();
        services::appShell().playbackMode();
    } else {
        frmAutoPilotWizard::instance().open();
        services::appShell().playbackMode();
    }
}

// ---------------------------------------------------------------- multi

frmMultiWizard& frmMultiWizard::instance() {
    static frmMultiWizard* w = new frmMultiWizard();
    return *w;
}

frmMultiWizard::frmMultiWizard() {
    setObjectName(QStringLiteral("frmMultiWizard"));
    styleWizard(this, QStringLiteral("Multi Button Wizard"));
    auto* v = new QVBoxLayout(this);
    lblTitle = titleLabel(this, QStringLiteral("~Multi Button Wizard~"));
    v->addWidget(lblTitle);
    lblInstuctions = new QLabel(this);
    lblInstuctions->setWordWrap(true);
    lblInstuctions->setFixedWidth(380);
    v->addWidget(lblInstuctions);
    txtFileName = new QLineEdit(this);
    // The filter lets this window see clicks and keys before the box does, to clear the prompt and
    // to take Enter as Save.
    txtFileName->installEventFilter(this);
    v->addWidget(txtFileName);
    cmdNext = new QPushButton(QStringLiteral("Save"), this);
    v->addWidget(cmdNext);
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
}

void frmMultiWizard::open() {
    // With a mode set, setWizardMode has already written its own title and text. Without one both
    // are written again, because an earlier mode may have left its words in the reused window.
    if (mode_.isEmpty()) {
        lblTitle->setText(QStringLiteral("~Multi Button Wizard~"));
        lblInstuctions->setText(QStringLiteral(
            "On the pages above press/stack all the Sequence buttons you would like to include into the "
            "Multi "
            "Button(Hold the shift key down to stack buttons).Then Press the Save Button to save the Multi "
            "Button."));
    }
    // While a multi button is being edited its name is offered, so saving can keep it; otherwise
    // the prompt is shown.
    const QString editing = automation().screen().currentMultiEditing.trimmed();
    txtFileName->setText(editing.isEmpty() ? kMultiPrompt : editing);
    txtFileName->setStyleSheet(QStringLiteral("color:grey; background:white"));
    placeWizard(this);
}

// An empty mode is ignored, so this cannot switch back to saving the running buttons; closing the
// window does that. The value is tested just for being empty or not.
void frmMultiWizard::setWizardMode(const QString& mode) {
    if (mode.isEmpty()) return;
    mode_ = mode;
    lblInstuctions->setText(
        QStringLiteral("All active sequences on all playbacks will be saved, saving the entire "
                       "look you currently have. Please enter a name for this look below."));
    lblTitle->setText(QStringLiteral("Multi From all Playbacks"));
}

// Saves either all visible playbacks or the running buttons, depending on mode_. A refused save
// leaves the window open for another try, except when the running-buttons save fails and
// shortcutCollection is empty: there is nothing to correct in the wizard then, so it closes.
void frmMultiWizard::cmdNext_Click() {
    buttons::ButtonScreenModel& screen = automation().screen();
    // An untouched prompt is passed on as an empty name, so the prompt itself never becomes a
    // button's name.
    const QString name = txtFileName->text() == kMultiPrompt ? QString() : txtFileName->text();
    if (!mode_.isEmpty()) {
        if (!automation().multi().saveVisiblePlaybacksAsMulti(screen, name)) return;
        services::appShell().playbackMode();
        // Closing also clears mode_ through closeEvent, so the next opening saves the running
        // buttons again.
        close();
        return;
    }
    // With no button running the refusal ends the wizard too.
    if (automation().multi().saveRunningButtonsAsMulti(screen, name) || screen.shortcutCollection.isEmpty())
        close();
}

void frmMultiWizard::closeEvent(QCloseEvent* e) {
    // Done here rather than after saving, so that closing from the title bar ends the mode too.
    mode_.clear();
    QWidget::closeEvent(e);
}

bool frmMultiWizard::eventFilter(QObject* o, QEvent* e) {
    if (o == txtFileName) {
        // The click is not swallowed: it goes on to the base class, and the box still gets focus
        // and cursor.
        if (e->type() == QEvent::MouseButtonPress) clearPrompt(txtFileName, kMultiPrompt);
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Checked before the prompt is cleared, so Enter on an untouched box reaches
            // cmdNext_Click with the prompt still there to be recognised.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                cmdNext_Click();
                return true;
            }
            // Runs before the box handles the key, so the first typed character lands in an empty
            // box instead of inside the prompt.
            clearPrompt(txtFileName, kMultiPrompt);
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------- auto-pilot

frmAutoPilotWizard& frmAutoPilotWizard::instance() {
    static frmAutoPilotWizard* w = new frmAutoPilotWizard();
    return *w;
}

frmAutoPilotWizard::frmAutoPilotWizard() {
    setObjectName(QStringLiteral("frmAutoPilotWizard"));
    styleWizard(this, QStringLiteral("Auto Pilot Wizard"));
    auto* v = new QVBoxLayout(this);
    lblTitle = titleLabel(this, QStringLiteral("~Auto Pilot Button Wizard~"));
    v->addWidget(lblTitle);
    lblInstuctions = new QLabel(this);
    lblInstuctions->setWordWrap(true);
    lblInstuctions->setFixedWidth(380);
    lblInstuctions->setMinimumHeight(90); // the longest step text, wrapped
    v->addWidget(lblInstuctions);
    auto* row = new QHBoxLayout;
    cmdTime = new QPushButton(QStringLiteral("Time"), this);
    txtTime = new QLineEdit(QStringLiteral("1"), this);
    cmdBeats = new QPushButton(QStringLiteral("Beats"), this);
    txtBeats = new QLineEdit(QStringLiteral("32"), this);
    // The casts give the braced list one element type; with both QPushButton and QLineEdit
    // pointers it could not be deduced.
    for (QWidget* w : {static_cast<QWidget*>(cmdTime), static_cast<QWidget*>(txtTime),
                       static_cast<QWidget*>(cmdBeats), static_cast<QWidget*>(txtBeats)})
        row->addWidget(w);
    v->addLayout(row);
    txtFileName = new QLineEdit(this);
    txtFileName->installEventFilter(this);
    v->addWidget(txtFileName);
    auto* buttonsRow = new QHBoxLayout;
    cmdBack = new QPushButton(QStringLiteral("Back"), this);
    cmdNext = new QPushButton(QStringLiteral("Next"), this);
    buttonsRow->addWidget(cmdBack);
    buttonsRow->addWidget(cmdNext);
    v->addLayout(buttonsRow);
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    // Each click swaps the choice, whichever of the two is clicked.
    connect(cmdTime, &QPushButton::clicked, this, [this] { chooseTime(!automation().autoPilot().timeMode); });
    connect(cmdBeats, &QPushButton::clicked, this,
            [this] { chooseTime(!automation().autoPilot().timeMode); });
    // textChanged also fires when setText alters the text, so typing and program changes both
    // reach the AutoPilot at once; there is no later step that copies the boxes.
    connect(txtTime, &QLineEdit::textChanged, this,
            [](const QString& t) { automation().autoPilot().minutes = platform::val(t); });
    connect(txtBeats, &QLineEdit::textChanged, this,
            [](const QString& t) { automation().autoPilot().beats = platform::val(t); });
}

// Stores the choice in the AutoPilot and lights the matching button red; the empty style sheet
// returns the other to its normal look. The click handlers read the choice back from there to
// invert it.
void frmAutoPilotWizard::chooseTime(bool time) {
    automation().autoPilot().timeMode = time;
    const QString lit = QStringLiteral("background:#ff0000; color:white");
    platform::setStyleSheetIfChanged(cmdTime, time ? lit : QString());
    platform::setStyleSheetIfChanged(cmdBeats, time ? QString() : lit);
}

void frmAutoPilotWizard::open() {
    txtTime->setText(QStringLiteral("1"));
    txtBeats->setText(QStringLiteral("32"));
    chooseTime(false);
    txtFileName->setText(kPilotPrompt);
    txtFileName->setStyleSheet(QStringLiteral("color:grey; background:white"));
    // From step 0 the call below moves to step 1 and draws it. The caption may still be "Save"
    // from an earlier run, but a step under 3 counts as Next, so nothing is saved.
    step_ = 0;
    cmdNext_Click();
    placeWizard(this);
}

// Draws the window for step_ and switches recording to match: 1 sets the interval, 2 collects
// button presses, 3 asks for the name. Both Next and Back come through here, so recording follows
// the step in either direction.
void frmAutoPilotWizard::showStep() {
    buttons::AutoPilot& pilot = automation().autoPilot();
    const bool interval = step_ <= 1;
    for (QWidget* w : {static_cast<QWidget*>(cmdTime), static_cast<QWidget*>(txtTime),
                       static_cast<QWidget*>(cmdBeats), static_cast<QWidget*>(txtBeats)})
        w->setVisible(interval);
    txtFileName->setVisible(step_ >= 3);
    // cmdNext_Click reads this caption to tell Save from Next, so the two texts must stay in
    // agreement.
    cmdNext->setText(step_ >= 3 ? QStringLiteral("Save") : QStringLiteral("Next"));
    cmdBack->setText(QStringLiteral("Back"));
    if (step_ <= 1) {
        lblInstuctions->setText(QStringLiteral(
            "Set the time interval (in minutes or number of beats per minute) by selecting from the menu "
            "below. "
            "You may override this feature during playback later if you wish.  Press next to Continue."));
        // Reached by Back from step 2 as well, where it stops the collecting.
        pilot.setRecording(false);
    } else if (step_ == 2) {
        lblInstuctions->setText(QStringLiteral("On the pages above press all the Sequence buttons in the "
                                               "order to be pressed on Auto Pilot. Remember "
                                               "the Top of the button releases all but the one being pressed "
                                               "and the bottom Stacks the Buttons. When "
                                               "Done Press Next."));
        // Back from the name step turns recording on again, so further buttons can be pressed.
        pilot.setRecording(true);
    } else {
        lblInstuctions->setText(
            QStringLiteral("Once you have selected all the sequence buttons you want to play on Auto Pilot, "
                           "Enter the Name for "
                           "this new Auto Pilot Button below and press the Save button."));
        // Buttons pressed while the name is being typed are not collected.
        pilot.setRecording(false);
    }
    // Each step shows other widgets, so the window is fitted to what is visible now.
    adjustSize();
}

// One button serves as Next and Save. After open() the step is 1; two clicks lead to 2 and 3,
// where the caption becomes "Save", and the third click saves.
void frmAutoPilotWizard::cmdNext_Click() {
    if (cmdNext->text() != QLatin1String("Save") || step_ < 3) {
        ++step_;
        showStep();
        return;
    }
    // Just the untouched prompt is refused here; an emptied box goes on to save(), and the window
    // stays open when that returns false.
    if (txtFileName->text() == kPilotPrompt) {
        platform::msgBox(QStringLiteral("Enter Name for Auto Pilot Button"));
        return;
    }
    if (automation().autoPilot().save(automation().screen(), txtFileName->text())) close();
}

void frmAutoPilotWizard::cmdBack_Click() {
    // Step 1 is the lowest step Back can reach; there the click merely redraws.
    if (step_ > 1) --step_;
    showStep();
}

bool frmAutoPilotWizard::eventFilter(QObject* o, QEvent* e) {
    if (o == txtFileName) {
        if (e->type() == QEvent::MouseButtonPress) clearPrompt(txtFileName, kPilotPrompt);
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // The name box is visible at step 3 alone, so Enter acts as Save; with the prompt
            // untouched it brings up the message box.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                cmdNext_Click();
                return true;
            }
            clearPrompt(txtFileName, kPilotPrompt);
        }
    }
    return QWidget::eventFilter(o, e);
}

void frmAutoPilotWizard::closeEvent(QCloseEvent* e) {
    // Closed before its name step, the wizard ends the collection, so the
    // buttons pressed afterwards only play.
    automation().autoPilot().setRecording(false);
    QWidget::closeEvent(e);
}
