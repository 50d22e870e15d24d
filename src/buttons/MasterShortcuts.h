#pragma once
// The "MASTER Shortcuts" window: a free-floating panel of 511 master buttons,
// each bound to a sequence file of the show's master shortcut list. A press
// loads the sequence into its preferred playback and starts it; the buttons
// show which sequences are assigned and which run. Numeric-pad digits type a
// button number that Enter presses.
#include "platform/WidgetLook.h"

#include <QString>
#include <QWidget>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class QSlider;

class MasterShortcuts : public QWidget {
    Q_OBJECT
  public:
    static MasterShortcuts& instance();
    static bool exists();

    static constexpr const char* title = "MASTER Shortcuts";
    static constexpr double pressedByEvent = 22222222;

    // Builds the buttons from the list (the window's load).
    void Form_Load();
    // Lays the buttons out for the window's size.
    void layoutButtons();
    // The mouse-down of master button index: mouse button 1 left, 2 right;
    // x is pressedByEvent for a press from a schedule or DMX-input event.
    void ShortcutCommand_MouseDown(int index, int button, int shift, double x, double y);
    // Marks the buttons of a running file blue and the other assigned ones orange.
    void checkActivePlaybacks(const QString& file);
    // The lowest button holding the file (0: none).
    int buttonFor(const QString& file) const;
    // Files dropped on button index: the first goes to it, the next to the
    // buttons after it.
    void dropFiles(int index, const QStringList& files);
    void Form_KeyDown(int keyCode, int shift);

    void arrangeAlpha_Click();
    void arrangeChaser_Click();
    void changeFontSize(int by);
    void showSeqeuenceNumberClick_Click();
    void clkDragDrop_Click();

    // Button i (0 the hidden template, 1..511 the master buttons).
    platform::LookButton* ShortcutCommand(int i) const { return buttons_.at(size_t(i)); }
    // Places in twips inside the button area.
    double leftTwips(int i) const;
    double topTwips(int i) const;
    QSlider* Slider1 = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* showNumbers = nullptr;
    bool showSequenceNumbers = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    MasterShortcuts();
    void place(int i, double left, double top);
    void scrolled();
    void reload();
    int fontSize() const;
    QWidget* area_ = nullptr;
    std::vector<platform::LookButton*> buttons_;
    bool loaded_ = false;
    bool laying_ = false;
};
