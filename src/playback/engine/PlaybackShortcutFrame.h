#pragma once
// The shortcut frame of a playback window: one button per sequence file that
// prefers this playback, from the master shortcut list and from the show's
// sequence folder. Releasing a button loads its sequence and starts it.
#include "platform/WidgetLook.h"
#include "platform/clsScrolling.h"

#include <QFrame>
#include <QString>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QScrollBar;
class frmPlayBackControl;

class PlaybackShortcutFrame : public QFrame {
    Q_OBJECT
  public:
    // The frame of a playback window, made on first use as a child of the
    // window at its designed place (hidden until built).
    static PlaybackShortcutFrame& of(frmPlayBackControl& playback);
    // The frames already made, for the frame window's refreshes.
    static std::vector<PlaybackShortcutFrame*> all();

    // The frame window's refresh: the frames of the playback numbered
    // playback, or with all of every playback, are rebuilt.
    static void refreshShortcuts(int playback, bool all);

    // Rebuilds every shortcut button and shows the frame.
    void loadShortcutsOnFrame();
    // True when a button carries the name (its path below "Sequences")
    // exactly; playIfFound also presses it.
    bool checkForShortcut(const QString& shortcutName, bool playIfFound);
    // Marks the button of theSequence blue while it runs in any playback, the
    // others orange.
    void checkActivePlaybacks(const QString& theSequence);

    // The frame's size in twips; the window's resize sets it.
    void setSizeTwips(double width, double height);
    double widthTwips() const { return width_; }

    // Buttons per row: the frame's width over a button's, at least one.
    int perRow() const;
    // Button i (0 is the hidden template), its count with the template.
    platform::LookButton* cmdShortcut(int i) const { return buttons_.at(size_t(i)).button; }
    int count() const { return int(buttons_.size()); }
    double leftTwips(int i) const { return buttons_.at(size_t(i)).left; }
    double topTwips(int i) const { return buttons_.at(size_t(i)).top; }

    // The button last pressed with the right mouse button.
    int selectedShortcut = 0;
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    // Moves the buttons tagged "Shortcut" by the bars' changes; it remembers
    // the values it last moved them by.
    platform::clsScrolling scroller;
    QMenu* clkButtonMenu = nullptr;
    QAction* clkDeleteSequenceFile = nullptr;
    QAction* clkRenameSequenceFile = nullptr;
    QAction* clkMoveShortcut = nullptr;

    void cmdShortcut_MouseDown(int index, Qt::MouseButton button);
    void cmdShortcut_MouseUp(int index);
    void clkDeleteSequenceFile_Click();
    void clkRenameSequenceFile_Click();
    void clkMoveShortcut_Click();
    // Loads a sequence file into the playback it prefers and starts it
    // (playback 1 for a number outside 1..31999).
    static void loadShortcutSequence(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit PlaybackShortcutFrame(frmPlayBackControl& playback);
    struct Shortcut {
        platform::LookButton* button;
        double left, top;
    };
    void addButton(const QString& caption, const QString& path);
    void place(int i);
    void scrolled();
    frmPlayBackControl& p_;
    std::vector<Shortcut> buttons_;
    double width_ = 7605, height_ = 4890;
    QString listFolder_; // the folder the file list shows
};
