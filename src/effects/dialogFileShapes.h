#pragma once
// "Load New Shape": the movement shape files of the Shapes folder, each
// previewed as numbered segments when clicked and applied to the selected
// fixtures; and the preview bitmaps of all shape files in Images/Shapes,
// rendered off screen.
#include <QVector>
#include <QWidget>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace effects {

class ShapePreviewArea;

class dialogFileShapes : public QWidget {
    Q_OBJECT
  public:
    static dialogFileShapes& instance();
    static bool exists();
    // Rebuilds the preview bitmaps of every shape file with the chooser
    // loaded for it, and closes it again.
    static void refreshPictures();
    // At start-up: makes the bitmaps when the first file has none.
    static void checkShapeFolders();

    bool myAppend = false;
    int previewStepCount = 0;
    QVector<int> previewPan, previewTilt; // index 1..previewStepCount

    QListWidget* File1 = nullptr;
    ShapePreviewArea* Picture1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QCheckBox* chkKeepWindowOpen = nullptr;

    void refreshList();
    void fileClicked(const QString& name);
    void updateShapePictures();
    bool checkIfDirecotoryWasCreated();
    void applySelectedShape();

    // The folder of the bitmaps and a shape's bitmap in it.
    static QString picturesFolder();
    static QString picturePath(const QString& fileName);

  private:
    dialogFileShapes();
    void readShapeFile(const QString& path);
    void drawShapePreview();
    void saveShapePicture();
};

} // namespace effects
