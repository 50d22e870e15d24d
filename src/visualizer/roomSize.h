#pragma once
// The room dialog: the room's width, height and depth and a picture for each
// of its six surfaces. Created on each opening, destroyed by OK or Cancel.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace visualizer {

class yarvexVisualizerForm;

class roomSize : public QDialog {
    Q_OBJECT
  public:
    explicit roomSize(yarvexVisualizerForm& window);

    QLineEdit *txtroomWidth, *txtRoomHeigth, *txtRoomDepth;
    QListWidget* lstWalls;
    QLabel* imgWallTexturePreview;
    QPushButton *cmdSelectTexture, *okButton, *cancelButton;

    void cmdSelectTexture_Click();
    void showWallTexturePreview(int index);
    void okButton_Click();
};

// The stored path of surface 0..5 in the list's order (ceiling, right,
// left, back, front, floor).
QString& wallField(int index);

} // namespace visualizer
