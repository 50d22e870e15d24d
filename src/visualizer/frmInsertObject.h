#pragma once
// The insert dialog of 3D models: the folders of "3dObjects", their .3ds
// files with a live preview, three scales and a colour. It stays open across
// inserts until the operator closes it.
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace visualizer {

class Scene;

class frmInsertObject : public QWidget {
    Q_OBJECT
  public:
    static frmInsertObject& open(Scene& scene);
    static void closeOpen();
    ~frmInsertObject() override;

    QListWidget *dirList, *fl3dsFilelist;
    QLineEdit* txtScale[3];
    QPushButton *cmdSelectColor, *CmdInsertCurrentModel;
    QString currentModelPath;
    int colour = 0;

    void showFolder(const QString& folder);
    void fileClicked(const QString& name);
    void insertCurrentModel();
    // Out of (0, 1000), or no number at the start: "0".
    static QString checkedScale(const QString& text);

  private:
    explicit frmInsertObject(Scene& scene);
    Scene& scene_;
    QString folder_;
};

} // namespace visualizer
