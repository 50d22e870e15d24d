#pragma once
// The group submaster page: the console's grand master, the blackout button
// and one column per button group of the button screen's current page (up to
// ten): a group submaster, GO, back and forward, a name strip with the
// group's crossfade time, the next sequence, a manual crossfader and the
// current sequence, which is also a bump button. It also takes the control
// wing's fixed notes and controllers and the deferred MIDI GO.
#include "core/clsSizeFormControls.h"
#include "playback/frame/cLogo.h"

#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <map>

class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;
class QSlider;

class frmPageSubmasters : public QWidget {
    Q_OBJECT
  public:
    static frmPageSubmasters& instance();

    // Design size in twips.
    static constexpr int designWidth = 19395;
    static constexpr int designHeight = 3465;
    // From the page's left edge to its first group column: the grand master
    // and the blackout above it live there.
    static constexpr int masterColumnWidth = 1245;
    // That width on a page the given pixels wide (the page scales its controls).
    static int masterColumnPx(int pageWidthPx);

    struct Column {
        QSlider* sldrGroupSubMaster = nullptr;
        QPushButton* cmdGo = nullptr;
        QPushButton* CmdPreviousSequence = nullptr;
        QPushButton* cmdNextSequence = nullptr;
        QLabel* pctGroupName = nullptr;
        QLineEdit* txtSequence = nullptr;
        QSlider* crossFader = nullptr;
        QLineEdit* txtCurrentSequence = nullptr;
        // The name strip's fields: the group's name and its crossfade time in
        // seconds, kept apart so that any name reads back whole.
        QString groupName;
        float crossfadeTime = 0;
        // The outgoing sequence of the last GO or manual crossfade.
        QString crossFaderTag;
    };
    // Column i (0 is the hidden template; 1..10 serve groups 1..10).
    Column& column(int i) { return columns_[size_t(i)]; }

    QSlider* sldrGrandMaster = nullptr;
    QPushButton* cmdBlackOut = nullptr;

    int pageSubmasterCount = 0;
    bool crossfadeActive = false;
    bool midiCrossfadeHeld = false;
    std::array<int, 11> savedSubmasterValues{};
    QString learnTarget;
    // The controls' right-press menu. Its one entry learns a MIDI note for the
    // last touched control; it stays disabled until the learn dialog exists.
    QMenu* clkMenu = nullptr;
    QAction* clkAssignMidiNote = nullptr;

    // The frame's routed operations the page calls. These go to the frame's
    // routes; a test derives from it to watch them.
    class FrameCalls {
      public:
        virtual ~FrameCalls() = default;
        virtual bool returnIfFilenameIsLoaded(const QString& file, int& playback);
        virtual void setfadeInStatusfadeTimes(float up, float down, int playback);
        virtual void setFadeInStatus(int playback, bool status);
        virtual void setLiveCrossFadeFlag(bool status, const QString& name, float time);
        virtual void setCrossFade(float position, const QString& name);
        virtual void setPause(int playback, bool all);
        virtual void adjustGranmaster();
        virtual void setFadeTimeSliderValue(int playback, int value);
    };
    // The page's calls go to `watcher` (kept by the caller) until
    // useFrameRoutes() points them back at the frame's routes.
    void watchFrameCalls(FrameCalls& watcher) { calls_ = &watcher; }
    void useFrameRoutes() { calls_ = &frameRoutes_; }

    // Layout of a page's groups.
    void loadNewSubmaster(int index, int colour, const QString& name);
    void unloadNewSubmaster(int index);
    void showAllSubmasters();
    void updateNextSequence(int group, const QString& name);
    void setGroupsCurrrentSequence(int group, const QString& name);
    void resetNextandPreviousSequence();
    // The button screen's sheet stretched over the whole page.
    void redrawBackground();
    void updateCrossFadeTime(int group, float time);
    int returnFaderWidth() const;
    // Twips of a control, as laid out.
    QRect twips(const QWidget* w) const;

    // The grand master.
    void setGrandMaster(int value);
    void sldrGrandMaster_Scroll();
    int grandMaster() const;

    // Group submaster and bump.
    void sldrGroupSubMaster_Change(int i);
    void txtCurrentSequence_MouseDown(int i);
    void txtCurrentSequence_MouseUp(int i);

    // Manual crossfader.
    void crossFader_MouseDown(int i);
    void crossFader_Scroll(int i);
    void crossFader_MouseUp(int i);

    // Transport.
    void cmdGo_MouseDown(int group, int button);
    void cmdGo_MouseUp(int group);
    void cmdNextSequence_MouseDown(int group, int button);
    void cmdNextSequence_MouseUp(int group);
    void CmdPreviousSequence_MouseDown(int group, int button);
    void CmdPreviousSequence_MouseUp(int group);
    void pressPause(int group);
    void cmdBlackOut_Click();
    // The name strip was clicked: asks for the group's crossfade time.
    void pctGroupName_MouseUp(int i);

    // MIDI: the wing's fixed layout, and the GO that follows 10 ms later.
    bool recieveMidiNote(const QString& note, const QString& channel, const QString& velocity);
    bool recieveMidiGO(const QString& note, const QString& channel, const QString& velocity);

    // The button's lit state: white while pressed.
    static int highlight(const QPushButton* b);
    static void setHighlight(QPushButton* b, int colour);
    // Grey level of a fader: value x 2.5 on red, green and blue.
    static int faderGrey(const QSlider* s);

    void Form_Load();

  protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    // The menu, then the focus to focusAfter (none: the focus stays).
    void popUpMenu(QWidget* focusAfter);
    frmPageSubmasters();
    void createGroupColumns();
    void placeTw(QWidget* w, const QRect& tw);
    void paintFader(QSlider* s);
    void paintStrip(int i, const QString& second, int endColour);
    QString sequenceFile(const QString& name) const;
    int playbackRunning(const QString& sequenceName);
    void lightButton(QPushButton* b);
    void restoreButton(QPushButton* b);
    int columnOf(const QObject* o) const;

    std::array<Column, 11> columns_;
    std::map<const QWidget*, QRect> twips_;
    clsSizeFormControls sizer_; // the controls tagged "Size" follow the page's size
    cLogo* logo_ = nullptr;
    int rememberedHighlight_ = 0;
    bool loaded_ = false;
    FrameCalls frameRoutes_;
    FrameCalls* calls_ = &frameRoutes_;
};
