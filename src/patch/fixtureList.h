#pragma once
// The fixture list ("Fixture List"): the names of all patched fixtures in
// fixture-number order, their selection marks set by the stage plot and the
// programmer, and the "Locate Fixture" toggle. The list takes no input of its
// own; it is rebuilt (not edited) when the patch changes.
#include <QWidget>

class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

namespace services {
class FixtureList;
}

class fixtureList : public QWidget {
  public:
    static fixtureList& instance();
    static bool exists();
    // The window's unload and load: a list that exists is rebuilt from the patch.
    static void rebuild();
    // The fixture list's service, registered by installAllSeams().
    static services::FixtureList& service();

    QListWidget* List1 = nullptr;
    QPushButton* cmdLocateFixture = nullptr;
    // "Groups": the stage plot's group commands on the selected fixtures.
    QMenuBar* menuBar = nullptr;
    QMenu* Groups = nullptr;
    bool findFixtureMode = false;
    // The mouse button is down on the list.
    static inline bool fixtureListMouseDown = false;

    void Form_Load();
    void Form_Unload();
    // Between an unload and the next load the list holds no rows; the next
    // load or show makes them from the patch.
    bool unloaded() const { return unloaded_; }
    void Form_Resize();
    void cmdLocateFixture_MouseDown();
    // No rows and no locate mode: the list of a show that is gone. The next
    // load or show makes the rows from the patch.
    void resetShow();
    // Clears the marks of entries 2 to the last.
    void clearAllSelected();
    // 1-based position of the entry whose trimmed text is the trimmed name,
    // 1 when none is; hides the window.
    long returnFixtureNumber(const QString& name);
    // Theme colour of the locate button (&H404040 off, &HFF on).
    int locateColour() const { return locateColour_; }

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    fixtureList();
    void paintLocateButton();
    int locateColour_ = 0x404040;
    bool unloaded_ = false;
};
