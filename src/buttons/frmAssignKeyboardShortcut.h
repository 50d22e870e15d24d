#pragma once
// The dialog that binds a key or a MIDI note (or a control of the control
// wing) to a button or a page of the button screen. It is opened afresh for
// each target and is not modal: MIDI notes reach it while it is visible, and
// a key press in keyboard mode names the key.
#include <QString>
#include <QWidget>

class QLabel;
class QCheckBox;
class QPushButton;

class frmAssignKeyboardShortcut : public QWidget {
    Q_OBJECT
  public:
    struct Parameters {
        QString theShortcutName;    // the button; empty: the page
        QString theCurrentPage;     // the page the screen shows
        QString theCurrentShortcut; // the key or note,channel assigned so far
        QString theMyMode;          // "keyboard" or "midi"
        QString latch;              // "1" latch, "0" bump, empty: none stored
        QString proportional;       // "1" or "0", empty: none stored
    };

    // Closes an earlier dialog and opens a new one for these parameters.
    static frmAssignKeyboardShortcut& open(const Parameters& p, bool topMost);
    // The button menu's and the page menu's openers: the screen's selected
    // button (forPage false) or its current page, "keyboard" or "midi".
    static void openFromScreen(const QString& mode, bool forPage);
    // With a control wing attached, a just-saved button with neither key nor
    // note on the current page is offered for a wing control at once.
    static void assignQuillonWing(const QString& button);
    static bool exists();
    static frmAssignKeyboardShortcut& instance();

    // MIDI learn; with the wing's shift key held, channel 1 is read as 2.
    void recieveMidi(QString& note, QString& channel, QString& velocity);
    void cmdSaveShortcut_Click();
    void cmdDeleteShortcut_Click();
    void keyPressed(int keyCode);

    const Parameters& parameters() const { return p_; }

    QLabel* lblInstructions = nullptr;
    QLabel* lblNameLable = nullptr;
    QLabel* lblSequenceName = nullptr;
    QLabel* lblKey = nullptr;
    QLabel* lblNoteLabel = nullptr;
    QLabel* lblChannelLbl = nullptr;
    QLabel* lblNote = nullptr;
    QLabel* lblChannel = nullptr;
    QCheckBox* chkProportional = nullptr;
    QCheckBox* chkBumpLatch[2] = {nullptr, nullptr};
    QPushButton* cmdSaveShortcut = nullptr;
    QPushButton* cmdDeleteShortcut = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    explicit frmAssignKeyboardShortcut(const Parameters& p);
    void Form_Load();
    void setLatchFrom(const QString& latch, bool emptyChecksBump);
    void showNoteLabels(bool on);
    void finish();
    bool midiMode() const;
    bool wing() const;
    Parameters p_;
    // The button that held the pressed key; its key goes only on Save.
    QString takenFrom_;
};
