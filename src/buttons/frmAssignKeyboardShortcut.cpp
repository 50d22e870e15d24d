/*
 * Shows one small window that binds a key or a MIDI note to a button or a page and stores the
 * result in the shortcut files. open() builds the widget from a copy of the Parameters, and
 * Form_Load() fills it according to the mode. Input then arrives through keyPressed() or
 * recieveMidi(), which put the candidate into the labels; those labels are the working state that
 * Save and Delete read back. Both end in finish(), which hides the window and queues its deletion.
 * current() tracks the live window, so exists() must be asked before instance() is used.
 */
#include "buttons/frmAssignKeyboardShortcut.h"

#include "buttons/AutomationService.h"
#include "buttons/KeyboardShortcuts.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/Formontop.h"
#include "core/MidiService.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Dialogs.h"
#include "platform/InputCodes.h"
#include "platform/Numeric.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using miscGlobalFunctions::removeIniKey;
using miscGlobalFunctions::writeIniValue;

namespace {

int px(double twips) {
    return platform::twipsToPixels(twips);
}

// The QPointer turns null by itself when the widget is destroyed, whether by open(), the close box
// or the deletion that finish() queues, so no path has to reset it.
QPointer<frmAssignKeyboardShortcut>& current() {
    static QPointer<frmAssignKeyboardShortcut> dialog;
    return dialog;
}

// Form_Load() runs on every call before the model is handed out, so no caller in this file reaches
// the model ahead of it.
buttons::ButtonScreenModel& screenModel() {
    frmSequenceShortcuts& s = frmSequenceShortcuts::instance();
    s.Form_Load();
    return s.model();
}

// n counts from 1 while section() counts from 0: of "60,2" field 1 is "60" and field 2 is "2". An
// absent part comes back empty, which leaves its label blank when nothing is assigned.
QString field(const QString& text, int n) {
    return text.section(QLatin1Char(','), n - 1, n - 1);
}

} // namespace

frmAssignKeyboardShortcut& frmAssignKeyboardShortcut::open(const Parameters& p, bool topMost) {
    // The earlier dialog is destroyed at once, not queued, so references obtained from instance()
    // are dead after this. It may be one that finish() has already queued; Qt drops the pending
    // deletion with the object.
    if (current()) {
        current()->hide();
        delete current().data();
    }
    auto* d = new frmAssignKeyboardShortcut(p);
    current() = d;
    if (topMost) Formontop::setFormOnTop(*d, Formontop::HWND_TOPMOST);
    d->show();
    d->activateWindow();
    d->setFocus();
    return *d;
}

// For a page theShortcutName stays empty, which is how the rest of the dialog tells a page from a
// button. Latch and proportional are looked up for buttons alone.
void frmAssignKeyboardShortcut::openFromScreen(const QString& mode, bool forPage) {
    buttons::ButtonScreenModel& m = screenModel();
    const bool midiMode = mode == QLatin1String("midi");
    Parameters p;
    p.theCurrentPage = m.currentPage;
    p.theMyMode = mode;
    if (forPage) {
        p.theCurrentShortcut =
            midiMode ? m.getMyKeyboardShortcut(0, m.currentPage) : m.getPageShortcut(m.currentPage);
    } else {
        p.theShortcutName = m.selectedButtonName;
        p.theCurrentShortcut = m.getMyKeyboardShortcut(m.selectedButtonIndex, QString());
        const QString a = midiMode ? m.getMyKeyboardShortcut(0, p.theShortcutName) : p.theCurrentShortcut;
        const QString file = midiMode ? buttons::midiShortcutsFile() : buttons::keyboardShortcutsFile();
        // The section is the assigned key or note, and the entry name carries the button: for
        // button Red on key F1 the latch is entry TriggerRed in section F1. Buttons sharing a
        // section therefore keep separate settings.
        p.latch = miscGlobalFunctions::readIniValue(file, a.trimmed(),
                                                    QStringLiteral("Trigger") + p.theShortcutName, QString());
        if (midiMode)
            p.proportional = miscGlobalFunctions::readIniValue(
                file, a.trimmed(), QStringLiteral("Proportional") + p.theShortcutName, QString());
    }
    open(p, true);
}

bool frmAssignKeyboardShortcut::exists() {
    return !current().isNull();
}

frmAssignKeyboardShortcut& frmAssignKeyboardShortcut::instance() {
    return *current();
}

frmAssignKeyboardShortcut::frmAssignKeyboardShortcut(const Parameters& p) : QWidget(nullptr), p_(p) {
    setObjectName(QStringLiteral("frmAssignKeyboardShortcut"));
    // The close box destroys the widget without saving, and current() turns null with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("frmAssignKeyboardShortcut { background: white; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedSize(px(4800), px(4300));
    setFocusPolicy(Qt::StrongFocus);

    lblInstructions = new QLabel(this);
    lblInstructions->setGeometry(0, 0, px(4800), px(500));
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    lblInstructions->setStyleSheet(QStringLiteral("background: black; color: white; font-weight: bold;"));
    lblNameLable = new QLabel(QStringLiteral("Button Name:"), this);
    lblNameLable->setGeometry(px(150), px(600), px(1300), px(300));
    lblSequenceName = new QLabel(this);
    lblSequenceName->setGeometry(px(1450), px(600), px(3200), px(300));
    lblSequenceName->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // This box covers the same area as the four note and channel labels created next, so one set
    // must be hidden while the other shows; showNoteLabels() does the switching.
    lblKey = new QLabel(this);
    lblKey->setGeometry(px(150), px(1000), px(4500), px(900));
    lblKey->setAlignment(Qt::AlignCenter);
    lblKey->setFrameShape(QFrame::Box);
    lblNoteLabel = new QLabel(QStringLiteral("NOTE"), this);
    lblNoteLabel->setGeometry(px(600), px(1000), px(1500), px(300));
    lblNoteLabel->setAlignment(Qt::AlignCenter);
    lblChannelLbl = new QLabel(QStringLiteral("CHANNEL"), this);
    lblChannelLbl->setGeometry(px(2700), px(1000), px(1500), px(300));
    lblChannelLbl->setAlignment(Qt::AlignCenter);
    lblNote = new QLabel(this);
    lblNote->setGeometry(px(600), px(1300), px(1500), px(600));
    lblChannel = new QLabel(this);
    lblChannel->setGeometry(px(2700), px(1300), px(1500), px(600));
    for (QLabel* l : {lblNote, lblChannel}) {
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setPointSize(16);
        l->setFont(f);
    }
    chkProportional = new QCheckBox(QStringLiteral("MIDI Proportional"), this);
    chkProportional->setGeometry(px(150), px(2050), px(2400), px(300));
    chkBumpLatch[0] = new QCheckBox(QStringLiteral("Latch"), this);
    chkBumpLatch[0]->setGeometry(px(150), px(2450), px(1500), px(300));
    // Latch is the starting choice, and it stands wherever setLatchFrom() is not called or leaves
    // an empty value alone.
    chkBumpLatch[0]->setChecked(true);
    chkBumpLatch[1] = new QCheckBox(QStringLiteral("Bump"), this);
    chkBumpLatch[1]->setGeometry(px(1800), px(2450), px(1500), px(300));
    // Ticking one unticks the other; unticking leaves the other alone.
    for (int i = 0; i < 2; ++i)
        connect(chkBumpLatch[i], &QCheckBox::toggled, this, [this, i](bool on) {
            // Unticking the other box fires its own toggled(false), which this test ignores, so
            // the two handlers cannot chase each other.
            if (on) chkBumpLatch[1 - i]->setChecked(false);
        });
    cmdSaveShortcut = new QPushButton(this);
    cmdSaveShortcut->setGeometry(px(150), px(2950), px(4500), px(500));
    cmdDeleteShortcut = new QPushButton(this);
    cmdDeleteShortcut->setGeometry(px(150), px(3550), px(4500), px(500));
    cmdDeleteShortcut->setStyleSheet(QStringLiteral("background: rgb(192, 0, 0); color: white;"));
    // No child may take the focus, or a key such as Space would work a button or check box and not
    // reach keyPressEvent(). The loop has to follow the creation of the last child.
    for (QWidget* w : findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);
    connect(cmdSaveShortcut, &QPushButton::clicked, this, [this] { cmdSaveShortcut_Click(); });
    connect(cmdDeleteShortcut, &QPushButton::clicked, this, [this] { cmdDeleteShortcut_Click(); });
    Form_Load();
}

// Does nothing without a wing or when the button already has an assignment. Otherwise the dialog
// opens in MIDI mode with no current shortcut, so the next usable wing control is saved as the
// button's first one.
void frmAssignKeyboardShortcut::assignQuillonWing(const QString& button) {
    buttons::ButtonScreenModel& m = screenModel();
    if (!services::midi().quillonControlWing() || !m.getMyKeyboardShortcut(0, button).isEmpty()) return;
    Parameters p;
    p.theShortcutName = button;
    p.theCurrentPage = m.currentPage;
    p.theMyMode = QStringLiteral("midi");
    open(p, false);
}

bool frmAssignKeyboardShortcut::midiMode() const {
    return p_.theMyMode.compare(QLatin1String("midi"), Qt::CaseInsensitive) == 0;
}

bool frmAssignKeyboardShortcut::wing() const {
    return services::midi().quillonControlWing();
}

// "1" ticks Latch and any other non-empty text ticks Bump; the toggled handlers untick the
// opposite box. For an empty value the caller chooses between Bump and leaving the boxes as they
// are.
void frmAssignKeyboardShortcut::setLatchFrom(const QString& latch, bool emptyChecksBump) {
    if (latch.isEmpty()) {
        if (emptyChecksBump) chkBumpLatch[1]->setChecked(true);
        return;
    }
    chkBumpLatch[latch == QLatin1String("1") ? 0 : 1]->setChecked(true);
}

// Hiding the number labels does not clear them. Save and Delete in MIDI mode still read lblNote
// and lblChannel while lblKey shows a wing control's name.
void frmAssignKeyboardShortcut::showNoteLabels(bool on) {
    for (QLabel* l : {lblNoteLabel, lblChannelLbl, lblNote, lblChannel})
        l->setVisible(on);
    lblKey->setVisible(!on);
}

void frmAssignKeyboardShortcut::Form_Load() {
    QString caption, save, del;
    if (!midiMode()) {
        chkProportional->hide();
        showNoteLabels(false);
        lblKey->setText(p_.theCurrentShortcut);
        setLatchFrom(p_.latch, false);
        caption = QStringLiteral("Press The Key");
        save = QStringLiteral("Save Keyboard Shortcut");
        del = QStringLiteral("Delete Keyboard Shortcut");
    } else {
        chkProportional->show();
        chkProportional->setChecked(platform::val(p_.proportional) == 1);
        lblNote->setText(field(p_.theCurrentShortcut, 1));
        lblChannel->setText(field(p_.theCurrentShortcut, 2));
        showNoteLabels(true);
        if (!wing()) {
            setLatchFrom(p_.latch, true);
            caption = QStringLiteral("Press The MIDI Note");
            save = QStringLiteral("Save MIDI Shortcut");
            del = QStringLiteral("Delete MIDI Shortcut");
        } else {
            const double note = platform::val(lblNote->text());
            // Notes below 16 take over a stored latch and otherwise keep Latch ticked, while notes
            // above 96 that have a wing label fall back to Bump when none is stored. So 5 without
            // a stored value stays on Latch, and a labelled 100 without one goes to Bump. Notes
            // from 16 to 96 leave the default.
            if ((note < 16 && !p_.latch.isEmpty()) ||
                (note > 96 && !buttons::wingLabel(p_.theCurrentShortcut).isEmpty()))
                setLatchFrom(p_.latch, true);
            // Below channel 2 the control is shown by its wing name; from channel 2 up the note
            // and channel numbers stay visible.
            if (platform::val(lblChannel->text()) < 2) {
                showNoteLabels(false);
                lblKey->setText(buttons::wingLabel(p_.theCurrentShortcut));
            }
            caption = QStringLiteral("Press The Assignable Button or Move the Fader On the Control Wing");
            save = QStringLiteral("Save Assignment");
            del = QStringLiteral("Delete Assignment");
        }
    }
    lblSequenceName->setText(p_.theShortcutName.isEmpty() ? p_.theCurrentPage : p_.theShortcutName);
    setWindowTitle(caption);
    lblInstructions->setText(caption);
    cmdSaveShortcut->setText(save);
    cmdDeleteShortcut->setText(del);
}

void frmAssignKeyboardShortcut::keyPressEvent(QKeyEvent* e) {
    keyPressed(platform::keyCodeOf(e));
}

// Only proposes a key: the name goes into lblKey and nothing is written until Save. A key already
// held by this same button is accepted without a question.
void frmAssignKeyboardShortcut::keyPressed(int keyCode) {
    if (midiMode()) return;
    const QString name = buttons::keyName(keyCode);
    auto& shortcuts = buttons::AutomationService::service().shortcuts();
    const QString holder = shortcuts.returnIfShortcutIsAssigned(name);
    // Cleared for each press, so that agreeing to take one key and then choosing a free one does
    // not cost the first key's holder its shortcut.
    takenFrom_.clear();
    if (!holder.isEmpty() && holder != p_.theShortcutName) {
        // The dialog gives up its topmost place and goes to the back before asking, otherwise it
        // could cover the question.
        Formontop::setFormOnTop(*this, Formontop::HWND_NOTOPMOST);
        lower();
        if (platform::msgBox(QStringLiteral(" Would you like to overwrite, ") + name +
                                 QStringLiteral(" is assigned to ") + holder,
                             platform::vbYesNo) != platform::vbYes)
            return;
        takenFrom_ = holder;
    }
    QFont f = lblKey->font();
    f.setPointSize(22);
    lblKey->setFont(f);
    lblKey->setText(name);
}

// note and channel come by reference, and a channel changed here is changed for the caller too. A
// wing note in range, or any note on channel 3 or above, is saved at once; without a wing,
// channels 1 and 2 are merely shown and wait for the Save button.
void frmAssignKeyboardShortcut::recieveMidi(QString& note, QString& channel, QString& velocity) {
    auto& midi = services::midi();
    // The shift state is followed before the visibility test, so it stays right while the dialog
    // is hidden or in keyboard mode. A velocity above 0 holds it, and 0 releases it.
    if (note.trimmed() == QLatin1String("47")) midi.setMidiShiftHeld(platform::val(velocity) > 0);
    // With shift held, note 5 on channel 1 becomes 5,2, which gives the same control a second
    // assignment.
    if (midi.midiShiftHeld() && platform::val(channel) == 1) channel = QStringLiteral("2");
    if (!midiMode() || !isVisible()) return;
    lblNote->setText(note);
    lblChannel->setText(channel);
    const double ch = platform::val(channel);
    if (ch >= 3) {
        showNoteLabels(true);
        cmdSaveShortcut_Click();
        // The dialog is hidden by now but still exists, because finish() defers the deletion.
        // Releasing shift keeps it from turning the next channel 1 note into channel 2.
        midi.setMidiShiftHeld(false);
        return;
    }
    const QString noteName = note.trimmed() + QLatin1Char(',') + channel.trimmed();
    const QString label = buttons::returnMidiWingString(noteName, wing());
    if (!label.isEmpty()) {
        showNoteLabels(false);
        lblKey->setText(label);
    }
    if (!wing()) return;
    const double n = platform::val(note);
    // Accepted are notes 0 to 15 and 97 to 112, ends included. The shift note 47 falls outside, so
    // pressing it leaves the dialog open and the shift held for the control that follows.
    if (!((n >= 0 && n <= 15) || (n >= 97 && n <= 112))) {
        lblInstructions->setText(
            QStringLiteral("Cannot Assign to Wing, please try assignable buttons or faders"));
        return;
    }
    cmdSaveShortcut_Click();
    midi.setMidiShiftHeld(false);
}

// A blank key in keyboard mode writes nothing, yet the dialog still closes. MIDI mode leaves the
// storing to midiAssign().
void frmAssignKeyboardShortcut::cmdSaveShortcut_Click() {
    auto& shortcuts = buttons::AutomationService::service().shortcuts();
    buttons::ButtonScreenModel& m = screenModel();
    const QString page = p_.theCurrentPage;
    const QString button = p_.theShortcutName;
    if (!midiMode()) {
        const QString key = lblKey->text();
        if (!key.trimmed().isEmpty()) {
            const QString f = buttons::keyboardShortcutsFile();
            // The old key of this target, and the key's former holder, go now
            // that the new key is kept.
            if (!takenFrom_.isEmpty()) shortcuts.deleteKeyboardShortcut(takenFrom_);
            if (!button.isEmpty()) {
                if (!p_.theCurrentShortcut.isEmpty()) shortcuts.deleteKeyboardShortcut(button);
                // A button's shortcut is stored in both directions. Key F1 for button Red on page
                // Main gives Main=Red and TriggerRed=1 or 0 in section F1, and Main=F1 in section
                // Red. The old entries must be deleted before these writes, or saving the same key
                // again would erase what was just written.
                writeIniValue(f, key.trimmed(), page, button);
                writeIniValue(f, key.trimmed(), QStringLiteral("Trigger") + button,
                              chkBumpLatch[0]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
                writeIniValue(f, button, page, key);
                m.refreshCurrentPage();
            } else {
                // A page is stored under the entry PageName in the key's section and under its own
                // name in its own section. Here too the old pair goes first, so keeping the same
                // key works.
                if (!p_.theCurrentShortcut.isEmpty()) {
                    removeIniKey(f, p_.theCurrentShortcut, QStringLiteral("PageName"));
                    removeIniKey(f, page, page);
                }
                writeIniValue(f, key.trimmed(), QStringLiteral("PageName"), page);
                writeIniValue(f, page, page, key);
                m.loadPageButtons();
            }
        }
    } else {
        QString assigned = p_.theCurrentShortcut;
        // Channel is passed before note, the reverse of the "note,channel" order used in the
        // stored text. An empty button means the assignment is for the page.
        shortcuts.midiAssign(assigned, button, lblChannel->text().trimmed(), lblNote->text().trimmed(),
                             chkProportional->isChecked() ? 1 : 0, chkBumpLatch[0]->isChecked(), wing());
        // A button learnt on a wing fader (whichever way the note came) sits
        // above that fader.
        if (wing() && !button.isEmpty()) frmSequenceShortcuts::instance().autoAssignPosition(button);
    }
    finish();
}

// Takes away the entries that link the key or note with its target, in both directions, then
// refreshes the screen model. The target comes from p_, the key or note from the labels.
void frmAssignKeyboardShortcut::cmdDeleteShortcut_Click() {
    buttons::ButtonScreenModel& m = screenModel();
    const QString page = p_.theCurrentPage;
    const QString button = p_.theShortcutName;
    if (!midiMode()) {
        const QString f = buttons::keyboardShortcutsFile();
        const QString key = lblKey->text();
        if (!button.isEmpty()) {
            removeIniKey(f, key, page);
            removeIniKey(f, key, QStringLiteral("Trigger") + button);
            removeIniKey(f, button, page);
            m.refreshCurrentPage();
        } else {
            removeIniKey(f, key, QStringLiteral("PageName"));
            removeIniKey(f, page, page);
            m.loadPageButtons();
        }
    } else {
        const QString f = buttons::midiShortcutsFile();
        const QString noteName = lblNote->text().trimmed() + QLatin1Char(',') + lblChannel->text().trimmed();
        if (!button.isEmpty()) {
            removeIniKey(f, noteName, page);
            removeIniKey(f, button, page);
            m.refreshCurrentPage();
        } else {
            removeIniKey(f, noteName, QStringLiteral("PageName"));
            removeIniKey(f, page, page);
            m.loadPageButtons();
        }
    }
    finish();
}

// Hiding comes first: recieveMidi() drops notes for a hidden dialog, so none is learnt between
// here and the deletion. Until the event loop deletes the object, exists() still answers true.
void frmAssignKeyboardShortcut::finish() {
    hide();
    // The MIDI input may still be inside recieveMidi.
    deleteLater();
}
