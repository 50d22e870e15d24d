#pragma once
// The submaster panel: one fader column per playback number, in the order
// the playbacks were made, 750 twips apart. A column's fader is the
// playback's dimmer; pulled to 0 it stops the playback, and raised again it
// restarts it, but only a playback that the fader itself stopped.
#include "platform/Arr.h"
#include "platform/clsScrolling.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>

class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QSlider;

class Submaster : public QWidget {
    Q_OBJECT
  public:
    static Submaster& instance();

    // Index 0 of every control is the hidden template the columns copy.
    struct Column {
        QFrame* shpPlayBackground = nullptr;
        QLabel* Label1 = nullptr;
        QLabel* Chmastelabel = nullptr;
        QSlider* VSlider1 = nullptr;
        QLabel* chasernamelbl = nullptr;
        QPushButton* cmdGo = nullptr;
        QPushButton* cmdPlayPause = nullptr;
        // Empty until the fader stops its playback, then "False"; "True"
        // once the fader has started it again.
        QString faderState;
    };
    // The column of playback n (nullptr when it has none).
    Column* column(int n);
    int lastFaderNumber = 0;
    QScrollBar* HScroll1 = nullptr;
    // The panel never scrolls down; the bar exists for the scroller and
    // stays hidden.
    QScrollBar* VScroll1 = nullptr;

    int32_t getMySubmasterValue(int index) const;
    void setMyValuemem(int16_t value, long index);
    // Channels 1..count from levels[0..count-1], each as setMyValuemem stores it.
    void setValuememAll(const int32_t* levels, long count);
    int32_t valueMem(long index) const;
    void showActivePlayback(int theNumber);
    void loadAnotherFader(int playBackNumber, const QString& chasername, const QString& chasernumber);
    // The fader's value reached the playback's dimmer.
    void VSlider1_Change(int index);
    // The fader was moved: as a change, then the start/stop rule.
    void VSlider1_Scroll(int index);
    void cmdGo_Click(int index);
    // The number of fader columns.
    int faderCount() const { return int(columns_.size()); }
    // Playback n's fader set to percent, then its scroll handling.
    void setFader(int n, double percent);

    void Form_Load();
    // Drops every column, as a panel loaded afresh has none.
    void removeAllColumns();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    // The memory has the show's channels: a show of fewer leaves none over.
    void fitMemory();
    Submaster();
    void scrollColumns();
    Column template_;
    std::map<int, Column> columns_;
    platform::Arr<int32_t> valueMemory;
    bool loaded_ = false;
    // Moves the columns' controls (tagged "Shortcut") by the bars' changes.
    platform::clsScrolling scroller;
};
