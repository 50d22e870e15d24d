#pragma once
// The shape and FX properties dialog: the size (or the FX's highest and
// lowest level) and the step count of the next shape or FX, run into the
// current playback at OK or at once by a preset.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace effects {

class myDialog : public QWidget {
    Q_OBJECT
  public:
    // Loads the dialog when it is not loaded (hidden).
    static myDialog& instance();
    static bool isLoaded();

    // The presets' choices; they outlive the dialog's loads.
    static inline int multiplyer = 0;
    static inline int multplyer1 = 0;
    static inline int myLoadMode = 0; // 0 shape, 1 FX

    QLabel* lblNumSteps = nullptr;
    QLineEdit* txtSteps = nullptr;
    QToolButton* stepsUp = nullptr;
    QToolButton* stepsDown = nullptr;
    QLabel* lblX = nullptr;
    QSlider* sldrX = nullptr;
    QLineEdit* txtSize = nullptr;
    QLabel* lblY = nullptr;
    QSlider* sldrY = nullptr;
    QLineEdit* txtSize1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void okButton_Click();
    void createShape(const QString& theShape);
    // Cancel and OK unload the dialog; the next use loads it afresh.
    void unload();
    // Opens the dialog modeless and top-most.
    void open();

  private:
    myDialog();
    void Form_Load();
    // The boxes as whole numbers; false when one is not a number.
    bool readBoxes(int& steps, int& x, int& y) const;
};

} // namespace effects
