#pragma once
// "DMX Output": the output level of 100 consecutive channels, refreshed every
// 50 ms; the scroll bar moves the 100 over the show's channels.
#include "platform/Timer.h"

#include <QWidget>
#include <vector>

class QLabel;
class QScrollBar;

class frmDmxOutDisplay : public QWidget {
    Q_OBJECT
  public:
    static frmDmxOutDisplay& instance();

    void Form_Load();
    void HiResTimer1_Timer();
    void vscrDmxChannels_Change();
    void layoutChannelLabels();

    QScrollBar* vscrDmxChannels;
    // Elements 1..100 (0 is the hidden template).
    std::vector<QLabel*> lblDMXValue;
    std::vector<QLabel*> lblChannelNumber;
    platform::Timer HiResTimer1;
    // Window height in twips after the layout.
    int heightTwips() const { return heightTwips_; }
    int firstChannel() const;

  private:
    frmDmxOutDisplay();
    int heightTwips_ = 0;
};
