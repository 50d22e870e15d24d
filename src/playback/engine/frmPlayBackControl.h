#pragma once
// One playback: a child window of the frame holding the playback's engine
// state. Every caller reaches it through the frame by its number.
#include "playback/engine/PlaybackEngine.h"

#include <QString>
#include <QWidget>
#include <functional>

class QMdiSubWindow;

class frmPlayBackControl : public QWidget, public playback::PlaybackEngine {
    Q_OBJECT
  public:
    // Loads a new playback hidden, not yet numbered.
    explicit frmPlayBackControl(QWidget* parent = nullptr);
    ~frmPlayBackControl() override;

    // The decimal slot index the frame wrote when it made the slot.
    QString Tag;

    // The window's standard members.
    bool Visible() const { return visible_; }
    void setVisible(bool on) override;
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& theCaption);
    // Unload: the frame's playback count drops, the timer stops, the owned
    // channels go dark (pan and tilt to the centre without tracking) and the
    // dimmer returns to 100; the channels keep their owner.
    void unload();

    // Numbering: also selects the playback's settings slot and name.
    void setMyPlayBackNumber(int number);

    // Sequence loading comes with the sequence file; the frame's load calls
    // this, which hands the work to the reader that issue installs.
    void loadSeqenceIntoMemory(const QString& fileNameSeq, bool crossFade);
    using SequenceReader = std::function<void(frmPlayBackControl&, const QString&, bool)>;
    static SequenceReader& sequenceReader();

    // Operations the frame's load uses, in their first form: GO starts the
    // playback at step 1 from what the channels show; a fade from the live
    // output with realFade false reaches its step on the next tick.
    void cmdGo_Click();
    void fadeFromCurrent(int& stepToFadeTo, bool realFade, int theCurrentStep);
    // The playback's dimmer with the grand master, and its master fade time
    // (playback::PlaybackOps).
    void setTheSliderValue(int value, bool proportional);
    int getDimmerValue() const { return dimmerSliderValue; }
    void setFadeTimeSliderValue(int value);
    int getFadeTimeSliderValue();
    // Rewrites the main records of the playback's sequence file in place.
    void saveUseSequenceFadetime();

    // Not built yet: the console's mirror of the current step's times.
    void showFadetimeOnMain() {}

    // Number of the slot's window wrapper in the frame's document area.
    QMdiSubWindow* subWindow() const { return sub_; }
    void setSubWindow(QMdiSubWindow* sub) { sub_ = sub; }

    // Called when the window unloads (the frame lowers its count).
    std::function<void(frmPlayBackControl*)> onUnload;

  private:
    bool visible_ = false;
    bool unloaded_ = false;
    QMdiSubWindow* sub_ = nullptr;
};
