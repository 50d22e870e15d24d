#pragma once
// "DMX Output": the output level of 100 consecutive channels, refreshed every
// 50 ms; the scroll bar moves the 100 over the show's channels.
//
// The window draws its labels itself: a refresh compares each shown level
// with the one drawn and asks for a repaint of the changed labels only, and
// the paint that follows (at most one per refresh, folded by Qt into the
// screen's next update) draws just those. A level that stays the same costs
// a comparison and nothing else.
#include "platform/Timer.h"

#include <QFont>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <array>
#include <limits>
#include <memory>
#include <vector>

class QScrollBar;

class frmDmxOutDisplay : public QWidget {
    Q_OBJECT
  public:
    static frmDmxOutDisplay& instance();

    // One label of the window: its text and place, drawn by the window.
    class Label {
      public:
        const QString& text() const { return text_; }
        int x() const { return rect_.x(); }
        int y() const { return rect_.y(); }
        int width() const { return rect_.width(); }
        int height() const { return rect_.height(); }
        const QRect& geometry() const { return rect_; }
        bool isVisible() const { return visible_; }

      private:
        friend class frmDmxOutDisplay;
        QString text_;
        QRect rect_;
        bool visible_ = true;
        static constexpr qint64 none = std::numeric_limits<qint64>::min(); // no channel there
        qint64 level_ = none; // a value label's level as drawn, while levelShown_
        bool levelShown_ = false;
    };

    void Form_Load();
    void HiResTimer1_Timer();
    void vscrDmxChannels_Change();
    void layoutChannelLabels();

    QScrollBar* vscrDmxChannels;
    // Elements 1..100 (0 is the hidden template).
    std::vector<std::unique_ptr<Label>> lblDMXValue;
    std::vector<std::unique_ptr<Label>> lblChannelNumber;
    platform::Timer HiResTimer1;
    // Window height in twips after the layout.
    int heightTwips() const { return heightTwips_; }
    int firstChannel() const;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    frmDmxOutDisplay();
    void moveLabel(Label& l, int leftTwips, int topTwips);
    int heightTwips_ = 0;
    QFont labelFont_;
    std::array<QStaticText, 256> levelTexts_; // "0" to "255", laid out when first drawn
};
