#pragma once
// The palette window's pages of buttons that are no category's preset
// files: the Groups page (one button per fixture group of the show), the
// m-fx page (one per movement shape file) and the rgb-fx page (one per RGB
// effect profile). Each button is a label, a picture and a frame; element 0
// is the page's Create New button. A press or release is handed to the
// window (its press handlers act on the index); the Shapes page also shows
// the step-offset spinner of a pressed shape.
#include <QWidget>
#include <map>

class QFrame;
class QLabel;
class QSpinBox;

namespace palettes {

struct PageButton {
    QFrame* shapeHighLight = nullptr;
    QLabel* imgProperty = nullptr;
    QLabel* Image1 = nullptr;
};

class PaletteButtonPage : public QWidget {
    Q_OBJECT
  public:
    explicit PaletteButtonPage(QWidget* parent);

    // Buttons by index (element 0 the create button). The Groups page uses
    // group numbers, which may leave gaps.
    std::map<int, PageButton> buttons;
    const PageButton* button(int i) const;
    int buttonCount() const { return int(buttons.size()) - 1; }
    // The face of a button from its caption: a colour number is a colour
    // block, a ".bmp" or ".ico" name below the images folder a picture,
    // anything else the label's text.
    void applyPresetRepresentation(int i);
    // Frame colour, 0x00BBGGRR.
    int frameColour(int i) const;
    void setFrameColour(int i, int colour);

    static constexpr int grey = 0x808080;
    static constexpr int yellow = 0x00FFFF;

  signals:
    // Index 0 is the create button; onPicture tells the picture from the label.
    void buttonPressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool onPicture);
    void buttonReleased(int index, Qt::MouseButton button, bool onPicture);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void clearPalettePage();
    PageButton& makeButton(int i);
    void setCaption(int i, const QString& caption);
    void makeCreateButton(const QString& caption, const QString& pictureTip);
    // Places a label and its picture and frame, picture and frame standing
    // pictureShift and frameShift twips above and left of the label.
    void placeButton(int i, long left, long top, long pictureShift, long frameShift);
    // The next place in the rows after the button at prevLeft, prevTop.
    long pageWidth() const;
    QWidget* createFace_;
};

class PaletteGroupsPage : public PaletteButtonPage {
    Q_OBJECT
  public:
    explicit PaletteGroupsPage(QWidget* parent);
    // The page's own part of showing it: the preset model's type, the
    // buttons, the stage plot's command line ready for a group command.
    void cmdGroups_Click();
    void buildGroupsPage();
    void layoutGroupButtons();
    void markSelectedGroups();
};

class PaletteShapePage : public PaletteButtonPage {
    Q_OBJECT
  public:
    explicit PaletteShapePage(QWidget* parent);
    void buildShapePage();
    // The step-offset spinner under a pressed shape button, at the offset
    // its file holds; a change rewrites the file and is handed on.
    void showShapeOffset(int index);
    QSpinBox* udOffset() const { return offset_; }
    // The shape file behind button i.
    QString shapeFile(int i) const;

  signals:
    void shapeOffsetChanged(int index, int offset);

  private:
    void offsetStepped(int value);
    QSpinBox* offset_;
};

class PaletteRgbEffectPage : public PaletteButtonPage {
    Q_OBJECT
  public:
    explicit PaletteRgbEffectPage(QWidget* parent);
    void buildRgbEffectPage();
};

} // namespace palettes
