#pragma once
// The palette window's Faders page: one channel fader per channel of the
// lowest-numbered selected fixture's light class, split into fader pages of
// as many faders as the page's width holds, with Next and Previous buttons
// and the control wing's bank numbers under the faders it addresses. A
// fader move writes its channel and the same-named channels of the other
// selected fixtures; every master tick brings the faders back in line with
// the live levels.
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;

namespace programmer {
class Wheel;
class RangePicker;
} // namespace programmer

namespace palettes {

class PaletteFaderPage : public QWidget {
    Q_OBJECT
  public:
    explicit PaletteFaderPage(QWidget* parent);

    // The page is shown (its tab active); only then does the tick refresh it.
    void setActive(bool on) { active_ = on; }
    bool isActive() const { return active_; }
    // Entering the page: bank 1 for the wing, the faders for the current
    // selection, their numbers, every fader at its live level.
    void cmdUser_Click();
    // Builds the faders for the selection; with noLoad the existing faders
    // are reassigned (and only the missing ones made).
    void readInFadersForCurrentFixture(bool noLoad);
    void changeFaderPage();
    void NextPage_Click();
    void PreviousPage_Click();
    void drawFaderNumbers();
    // The master tick's refresh.
    void updateDMXValueDisplay(bool firstTime);
    // A change of fader n made from outside (range picker, wheel) applied
    // as if the operator had moved it.
    void wheelChange(int n);
    // The mouse wheel over the window: one step of the last-used fader.
    void stepSelectedFader(int delta);
    // The fader's own properties and, unless `mixers` is false, every colour
    // fader's mix and the playbacks' colour mixers.
    void updateAllWheelProperties(int n, bool mixers = true);

    int pageCount() const;
    int currentPage() const { return int(faderPage); }
    // Faders 1..n (element 0 is the hidden template).
    int faderCount() const { return int(Wheel1.size()) - 1; }
    programmer::Wheel* fader(int n) const { return Wheel1.at(size_t(n)); }

    long faderFixture = 0;
    long faderLightClass = 0;
    long faderPerPage = 0;
    long faderPage = 0;
    bool faderTouched = false;
    int touchedFaderIndex = 0;
    int selectedFaderIndex = 0;
    // The fader the range picker is setting; the tick leaves it alone.
    int refreshTimerActive = 0;
    bool liveMode = false;
    // The tick's refresh moves the faders: the mixes are brought in line once
    // after them, not once for each fader it moved.
    bool followingOutput_ = false;
    bool mixesDue_ = false;
    bool wingFaderBank1 = true, wingFaderBank2 = false, wingFaderBank3 = false;

    // Every fader is a channel wheel of its own.
    std::vector<programmer::Wheel*> Wheel1;
    // The range picker opened from a fader's name button, while it is open.
    programmer::RangePicker* rangePicker() const;
    QPushButton* NextPage;
    QPushButton* PreviousPage;

  signals:
    // The channel a move was applied to (the create-preset dialog ticks it).
    void channelMoved(const QString& channelName);
    // The fader's name button: open the range picker for it.
    void rangePickerRequested(int fader);
    // Whether the page buttons are up; the window hides its scroll bars then.
    void pagingShown(bool shown);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    programmer::Wheel* makeFader(int k);
    void clearFaders();
    void assign(int k, long classChannel, long start);
    void place(int k);
    void placePageButtons(bool more);
    void onChange(int n);
    void onMouseDown(int n);
    void onMouseUp(int n);
    void onPropertyClicked(int n);
    long channelsUsed() const;

    bool active_ = false;
    std::vector<QLabel*> numbers_;
};

} // namespace palettes
