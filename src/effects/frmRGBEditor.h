#pragma once
// "L.E.D. / RGB Editor": an ordered list of colours, a step count, a phase
// offset and a fixture offset, built into a colour chase over the selected
// fixtures ("Create Chase") and kept as RGB profiles (ZCP) with a 40 x 40
// preview bitmap for the palette window's RGB page.
#include <QImage>
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
class QSlider;
class QMenuBar;

class frmRGBEditor : public QWidget {
    Q_OBJECT
  public:
    static frmRGBEditor& instance();

    std::vector<qint32> colorList;
    long stepCount = 0;
    long phaseOffset = 0;
    long fixtureOffset = 0;

    QMenuBar* menu = nullptr;
    QWidget* Frame1 = nullptr;
    std::vector<QLabel*> lblColor; // swatch i at index i - 1
    QSlider* VSlider1 = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* lblFixtureOffset = nullptr;
    QLabel* lblPahseOffsetNumber = nullptr;
    QLabel* lblSteps = nullptr;
    QSlider* hsldrFixtureOffset = nullptr;
    QSlider* hsldrPhaseOffset = nullptr;
    QSlider* hsldrNumberOfSteps = nullptr;
    QPushButton* cmdAddColor = nullptr;
    QPushButton* cmdCreateChase = nullptr;

    // Public operations the palette window uses.
    void saveToFile(const QString& name, bool noRefresh);
    void executeRGBProfile(const QString& path);
    void saveRGBShortcut();
    void openRGBShortcut(const QString& path);

    void addColorToList(qint32 colour);
    void removeColor(int position); // 1-based
    void clearColorList();
    void clearProfile();
    void redrawColorList();
    void applySettingsToSliders();
    void setSliderRanges();
    void cmdAddColor_Click();
    void cmdCreateChase_Click();
    // The step slider's two notifications.
    void stepsScroll();
    void stepsChange();
    void fixtureOffsetScroll();
    void phaseOffsetScroll();

    // The strip's pixels, drawn off screen; the preview is its top-left
    // 40 x 40.
    QImage stripImage() const;
    QImage previewImage() const;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    frmRGBEditor();
    void markChanged();
    void scrollSwatches();
    int lastColour_ = 0;
};
