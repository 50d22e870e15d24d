#pragma once
// The create-preset dialog ("Create Preset From Current Look."): one check
// box per channel attribute of the patched profiles; the ticked attributes
// of the selected (or all) fixtures are written with their present levels
// as a preset of the palette page it was opened from.
#include <QDialog>
#include <QString>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace palettes {

class frmAddPreset : public QDialog {
  public:
    static frmAddPreset& instance();
    static bool exists();
    // Closed and forgotten, so the next opening builds its boxes afresh from
    // the light classes of that moment; its place is kept for the next one
    // unless it stands parked off the screen.
    static void unload();

    QString otherMode;
    bool panAndTiltMode = false;
    QString myPalleteToSave;
    int pagePresetCount = 0;

    // Shown modeless, its boxes built and pre-ticked on the first opening.
    void open() override;
    void checkPresetChkIfFound(const QString& theChannelType);
    void enableChannel(const QString& theChannelName);
    void tickCategory(const QString& category);
    void setPresetName(const QString& name);
    void setRepresentation(const QString& text);
    void setCreateCaption(const QString& caption);
    // "color", "bitmap" or "text".
    void chooseRepresentation(const QString& type);
    void cmdCreatePreset_Click();

    std::vector<QCheckBox*> chkPreset;
    QLineEdit* txtPresetName = nullptr;
    QLineEdit* txtDisplayRepresentation = nullptr;
    QComboBox* List1 = nullptr;
    QPushButton* cmdCreatePreset = nullptr;
    QLabel* lblEnterPresetName = nullptr;
    QLabel* lblInstructions = nullptr;

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    frmAddPreset();
    void build();
    bool built_ = false;
    QRadioButton* onlySelected_ = nullptr;
    QRadioButton* allFixtures_ = nullptr;
};

} // namespace palettes
