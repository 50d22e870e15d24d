#pragma once
// The matrix window: choose a pixel matrix, make an effect on one of five
// pages (image, animated GIF, colour, text, audio), see it on a grid of cells
// and turn it into the chase of the playback headed "Matrix".
#include "matrix/Gradient.h"
#include "matrix/ImageMotion.h"
#include "matrix/MatrixFrames.h"
#include "matrix/MatrixPictures.h"
#include "matrix/Raster.h"
#include "matrix/TextFrames.h"

#include <QFont>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;

namespace matrix {

// The preview grid and the pixel layout editor's grid: a picture that keeps
// what is drawn on it and hands its mouse on.
class CellPicture : public QWidget {
  public:
    explicit CellPicture(QWidget* parent, QColor background);
    void clearPicture();
    void fillRect(const QRectF& r, QColor c);
    void drawText(const QPointF& at, const QString& text, QColor c, int pointSize);
    const QImage& picture() const { return canvas_; }
    std::function<void(QMouseEvent*, int what)> onMouse; // 0 press, 1 move, 2 release

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    QImage canvas_;
    QColor background_;
};

// The colour page's bar of pointers over the example strip.
class GradientBar : public QWidget {
  public:
    explicit GradientBar(QWidget* parent);
    std::function<void()> onChanged;   // a pointer moved or was deleted
    std::function<void(int)> onSelect; // a pointer was pressed
    std::vector<GradientStop>* stops = nullptr;
    int* selected = nullptr;
    int snapLines = 20;
    QImage example;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    int pointerAt(QPoint p) const;
    double xOf(double position) const;
    int dragging_ = -1;
};

class frmVeskoMatrix : public QWidget {
  public:
    static frmVeskoMatrix& instance();
    // The window exists (the master tick must not create it).
    static bool exists();

    // ---- what other subsystems call ----
    void pickFirstMatrix(const QString& layer);
    void drawMatrix(int x, int y, int colour, int step);
    void refreshMatrix();
    QString myMatrixName;

    // ---- the frame and its stores ----
    void transferFramesToPlayback(bool showStepOnly);
    void transferFromPlayback();
    void resizeMatrix();
    void resizeGrid();
    void paintCurrentFrame();
    void selectMatrix(const QString& name);
    void fillMatrixList();
    void preview();
    void showPage(int page); // 0 image, 1 GIF, 2 colour, 3 text, 4 audio
    int page() const;

    Store effectFrames;
    Store pictureFrames;
    Frame currentFrame;
    int gridWidth = 0;
    int gridHeight = 0;
    int matrixWidth = 10; // the row stride of every pixel index
    int matrixHeight = 10;
    double cellWidth = 20, cellHeight = 0, cellGap = 2;
    int paintColour = 0xFFFFFF;
    int frameSetCounter = 0;

    // ---- the colour page ----
    void gradientClicked();
    void circleClicked();
    void colorStepClicked();
    void setSnapCount(int typed);
    std::vector<GradientStop> gradientStops;
    int selectedPointer = 0;
    CircleEffect circle;
    Raster picFrom{20, 20};

    // ---- the text page ----
    void makeTextFrames();
    Scroll scroll = Scroll::Left;
    bool swing = false;

    // ---- the image motion options ----
    void setDirection(DirectionButton b);
    void setRotation(int option); // 0 clockwise, 1 anti-clockwise, 2 none
    void buildImageMotionFrames();
    MotionSettings motionSettings() const;
    DirectionButton direction = DirectionButton::None;
    int rotationStartAngle = 0, rotationEndAngle = 0;

    // ---- the libraries ----
    void loadImageLibrary();
    void loadGifLibrary();
    void chooseImage(const QString& name);
    void chooseGif(const QString& name);
    void dropOnLibrary(bool gifs, const QString& file);
    void deleteFromLibrary(bool gifs);
    std::vector<QImage> gifPictures;

    // ---- the audio page ----
    void chooseAudioMode(int index); // 0..7
    void previewSoundToMatrix();
    int audioMode = -1; // none chosen
    int frontColour = 65280, backColour = 0;

    // ---- controls the tests reach ----
    std::array<QPushButton*, 5> pageButtons{};
    QStackedWidget* pages = nullptr;
    QGroupBox* frmRotateandScroll = nullptr;
    QPushButton* cmboMatrixList = nullptr;
    QSpinBox* txtX = nullptr;
    QSpinBox* txtY = nullptr;
    CellPicture* PicMatrix = nullptr;
    QLabel* lblStep = nullptr;
    QSlider* HSsldVelocity = nullptr;
    QLabel* lblChaseFadeTIme = nullptr;
    QSpinBox* upDownOffset = nullptr;
    QLineEdit* txtOffset2 = nullptr;
    QSpinBox* upDownAngle = nullptr;
    QComboBox* cboPointers = nullptr;
    std::array<QPushButton*, 3> colourEffects{}; // Gradient, Circle Effect, Color Step
    GradientBar* bar = nullptr;
    std::array<QSlider*, 3> hscrColor{};
    std::array<QSpinBox*, 3> txtColorDec{};
    QLineEdit* TxtMsg = nullptr;
    QComboBox* CboConv = nullptr;
    std::array<QPushButton*, 4> scrollButtons{}; // left, up, right, down
    QPushButton* cmdSwing = nullptr;
    QSlider* HSOffset = nullptr;
    QFont textFont;
    int textColour = 0xFFFFFF, textBackground = 0;
    QLineEdit* TxtNroFrames = nullptr;
    QLineEdit* TxtZoomFrame = nullptr;
    std::array<QCheckBox*, 2> ChkZoom{};
    int motionBackground = 0;
    QListWidget* imageList = nullptr;
    QListWidget* gifList = nullptr;
    QPushButton* cmdPickSoundToMatrix = nullptr;

  private:
    frmVeskoMatrix();
    void build();
    QWidget* buildImagePage();
    QWidget* buildGifPage();
    QWidget* buildColourPage();
    QWidget* buildTextPage();
    QWidget* buildAudioPage();
    QGroupBox* buildMotionOptions();
    void paintAt(QMouseEvent* e, bool release);
    void colourControlsChanged();
    void applyChaseSpeed();
    void paintExamples();
    void startColorSteps();
    void loadLibrary(bool gifs);
};

void setLit(QPushButton* b, int highlight);
bool isLit(const QPushButton* b);

} // namespace matrix
