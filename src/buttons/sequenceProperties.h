#pragma once
// "Sequence Properties": turns the current playback's cue list into a
// sequence button of the current page, and, cut down to its fade section,
// adjusts the fade-from-current times of a running button's playback.
#include "buttons/SequencePreview.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class sequenceProperties : public QWidget {
    Q_OBJECT
  public:
    static sequenceProperties& instance();

    int playback = 0;
    bool FadeChangeMode = false;
    bool multiAdjust = false;

    // The load steps: the current playback's fade settings and the default name.
    void Form_Load();
    // The Save; false when the playback's save wrote nothing, and then
    // nothing further happens (no picture change, no show save).
    bool saveButton_Click();
    // Applies the two fade texts to the current playback (every running one
    // with multiAdjust) while the cross-fade box is checked.
    void applyFadeTimes();
    // "Adjust Fade In/Fade Out times" for the button's playback.
    void showFadeAdjust(int left, int top);
    // Shown modeless and on top; a dialog that is closed is loaded first,
    // one that a Save only hid comes back as it was.
    void showOnTop();
    // The console's save: the dialog is closed and loaded afresh for the
    // sequence of `forPlayback`.
    void showForSave(int forPlayback);

    QLabel* lblTitle = nullptr;
    QCheckBox* fadeInCheck = nullptr;
    QLineEdit* txtFadeInTimeValue = nullptr;
    QLineEdit* txtFadeOutTime = nullptr;
    QRadioButton* optSaveOption[3]{};
    QRadioButton* optPlayStart[3]{};
    QCheckBox* chkUseMotionfade = nullptr;
    // "Enable" (kept hidden with the preview): a composition that found a
    // playing media file ticks it, and Save then keeps the picture.
    QCheckBox* chkSequencePreview = nullptr;
    // The button picture's canvas, hidden: it serves the composition only.
    QLabel* pctSequencepreview = nullptr;
    buttons::SequencePreview preview;
    // The picture of what the events do, drawn on the canvas.
    void checkImageComposition(const playback::EventStore& events);
    void paintPreview();
    // byPass: writes the canvas to theFileString + ".bmp" (a full path);
    // otherwise writes it to the current page's theFileString + ".bmp" while
    // "Enable" is ticked, or deletes that file.
    void saveSequencePreview(const QString& theFileString, bool byPass);
    QLineEdit* txtButtonName = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* cancelButton = nullptr;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    sequenceProperties();
    bool nameFromSequence_ = false;
    bool loading_ = false;
    bool loaded_ = false;
};
