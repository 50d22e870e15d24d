#pragma once
// The 3D visualizer window: hosts the view, builds the scene when it opens,
// follows the live output from the master tick every 45 ms, and offers the
// rendering, room and insert menus and the coordinate panel. One instance at
// a time, created on opening and destroyed on closing (closed by anything but
// unload(), it is deleted later; its render thread ends at once either way).
#include "playback/frame/TickSources.h"
#include "visualizer/View3D.h"
#include "visualizer/VisualizerScene.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <memory>

namespace visualizer {

class yarvexVisualizerForm : public QWidget {
    Q_OBJECT
  public:
    // Closes an open instance, then creates, loads and shows a new one.
    static yarvexVisualizerForm& open();
    // The open instance, or nullptr.
    static yarvexVisualizerForm* current();
    // Stores the places and destroys the open instance.
    static void unload();

    // The view, drawn with OpenGL or, where no context can be made, in
    // software.
    View3D* view = nullptr;
    Scene scene;
    QMenuBar* menu = nullptr;
    QAction *clkDisconnectFixtureLayout, *clkBeamQualityLow, *clkMediumBeamQuality, *clkHighBeamQuality;
    QAction *clkLowFogDensity, *clkMediumFogDensity, *clkDenseFog, *clkShadowsOn, *clkShadowsOff;
    QAction *clkEditMode, *clkViewMode, *roomSizeClick, *loadNewObjectClick, *autoRotate;
    QFrame* frm3DCoordinates = nullptr;
    std::array<QLineEdit*, 7> coordinateText{};
    QToolButton* cmdFixtureList = nullptr;

    // The push of one tick; runs when 45 ms have passed since the last.
    void timerTick();
    void pushNow() { scene.pushFixtureStates(); }

    void updateSelectedFixture(long fixture);
    void changeRoomSize(float& height, float& width, float& length) {
        scene.changeRoomSize(height, width, length);
    }
    // Sends the objects again without the edited one, and takes the
    // deletion notice away.
    void refreshObjectCollection();
    // Enter in box k of the coordinate panel.
    void coordinateEnter(int box);
    void showFixtureCoordinates(long fixture);

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    yarvexVisualizerForm();
    void formLoad();
    void storePlaces();
    void buildMenus();
    void buildPanel();
    void onFixtureEdited(float x, float y, float z, float rx, float ry, float rz, int n);
    void onObjectEdited(float x, float y, float z, float rx, float ry, float rz, int n);
    void showCoordinatePanel();
    void deleteKey();
    void openRoomDialog();
    void openInsertDialog();
    playback::FunctionTickSource tick_;
    qint64 lastPush_ = -1;
    bool unloaded_ = false;
    bool unloading_ = false;
};

} // namespace visualizer
