#pragma once
// The command builder: edits the step command of the current step of the
// current playback as a command type from a list, two parameters and a note.
#include <QPoint>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmCommandViewer : public QWidget {
    Q_OBJECT
  public:
    // Opens the builder anew at topLeft (screen pixels), read from the current
    // step's stored command; an open one closes first, storing nothing.
    static frmCommandViewer& open(const QPoint& topLeft);
    // The open builder, or nullptr.
    static frmCommandViewer* current();

    QLabel* lblCommnadtype = nullptr;
    QComboBox* cmboCommandType = nullptr;
    QLabel* lblParam1 = nullptr;
    QLineEdit* txtParamOne = nullptr;
    QPushButton* cmdOpenFile = nullptr;
    QLabel* lblParam2 = nullptr;
    QLineEdit* txtParam2 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QPushButton* cmdSave = nullptr;

    // Relabels the window for the chosen type.
    void setupForm();
    void cmdOpenFile_Click();
    // Stores the command into the current step and closes.
    void cmdSave_Click();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    frmCommandViewer();
    void formLoad();
};
