#include "dmxio/frmDmxOutDisplay.h"

#include "core/ZLC1.h"
#include "platform/Twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <utility>

namespace {
constexpr int kWidthTwips = 8550;
int px(double twips) {
    return platform::twipsToPixels(twips);
}
} // namespace

frmDmxOutDisplay& frmDmxOutDisplay::instance() {
    static frmDmxOutDisplay* w = new frmDmxOutDisplay;
    return *w;
}

frmDmxOutDisplay::frmDmxOutDisplay() : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmDmxOutDisplay"));
    setWindowTitle(QStringLiteral("DMX Output"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(pal);
    labelFont_ = QFont(QStringLiteral("Arial"));
    labelFont_.setPointSizeF(6.75);
    vscrDmxChannels = new QScrollBar(Qt::Vertical, this);
    connect(vscrDmxChannels, &QScrollBar::valueChanged, this, [this] { vscrDmxChannels_Change(); });
    for (int i = 0; i <= 100; ++i) {
        auto v = std::make_unique<Label>();
        v->rect_.setSize(QSize(px(330), px(225)));
        auto c = std::make_unique<Label>();
        c->rect_.setSize(QSize(px(420), px(255)));
        v->visible_ = c->visible_ = i > 0;
        lblDMXValue.push_back(std::move(v));
        lblChannelNumber.push_back(std::move(c));
    }
    HiResTimer1.setInterval(50);
    HiResTimer1.onTick = [this] { HiResTimer1_Timer(); };
    Form_Load();
    HiResTimer1.setEnabled(true);
}

int frmDmxOutDisplay::firstChannel() const {
    return vscrDmxChannels->value() + 1;
}

void frmDmxOutDisplay::moveLabel(Label& l, int leftTwips, int topTwips) {
    l.rect_.moveTo(px(leftTwips), px(topTwips));
}

void frmDmxOutDisplay::Form_Load() {
    moveLabel(*lblDMXValue[0], -470, 0);
    moveLabel(*lblChannelNumber[0], -470, 0);
    layoutChannelLabels();
    const int h = heightTwips_;
    setFixedSize(px(kWidthTwips), px(h));
    vscrDmxChannels->setGeometry(px(8025), px(15), px(390), px(h - 420));
    vscrDmxChannels->setMinimum(0);
    vscrDmxChannels->setMaximum(std::max(0, ZLC1::numberOfChannels - 100));
    vscrDmxChannels->setSingleStep(100);
    vscrDmxChannels->setPageStep(100);
}

void frmDmxOutDisplay::layoutChannelLabels() {
    const int v = vscrDmxChannels->value();
    // Positions in twips, starting from the hidden template at -470.
    int prevLeft = -470, prevTop = 105;
    heightTwips_ = 105 + 800;
    for (int i = 1; i <= 100; ++i) {
        const QString n = QString::number(i + v);
        Label& value = *lblDMXValue[size_t(i)];
        value.text_ = n;
        value.levelShown_ = false; // the number stays until the next refresh
        lblChannelNumber[size_t(i)]->text_ = n;
        int left = prevLeft + 625, top = prevTop;
        int chanLeft = prevLeft + 575, chanTop = prevTop + 145;
        if (left > kWidthTwips - 500) {
            left = 130;
            chanLeft = 125;
            top = prevTop + 400;
            chanTop = top + 145;
            heightTwips_ = top + 800;
        }
        moveLabel(value, left, top);
        moveLabel(*lblChannelNumber[size_t(i)], chanLeft, chanTop);
        prevLeft = left;
        prevTop = top;
    }
    update();
}

void frmDmxOutDisplay::HiResTimer1_Timer() {
    const int v = vscrDmxChannels->value();
    // Read through a const reference: the refresh must not mark the levels
    // as written, which would make the next frame send compare every universe.
    const auto& levels = std::as_const(ZLC1::dmxValues);
    for (int i = 1; i <= 100; ++i) {
        const long c = i + v;
        Label& l = *lblDMXValue[size_t(i)];
        // A channel beyond the show shows nothing.
        const qint64 level = levels.inRange(c) ? qint64(levels(c)) : Label::none;
        if (l.levelShown_ && l.level_ == level) continue;
        l.level_ = level;
        l.levelShown_ = true;
        l.text_ = level != Label::none ? QString::number(level) : QString();
        // The channel's number lies over the value's lowest part and covers
        // it whole: what the value draws there never shows, so the number is
        // left as it stands instead of being drawn again.
        update(QRegion(l.rect_).subtracted(QRegion(lblChannelNumber[size_t(i)]->rect_)));
    }
}

void frmDmxOutDisplay::vscrDmxChannels_Change() {
    layoutChannelLabels();
}

void frmDmxOutDisplay::paintEvent(QPaintEvent* e) {
    // In the order the labels lie over each other: each value, then its
    // channel number, whose top covers the value's lowest part. Only the
    // labels the repaint touches are drawn.
    const QRegion& dirty = e->region();
    QPainter p(this);
    p.setFont(labelFont_);
    const QColor valueText(0xC0, 0xC0, 0xC0), numberBack(0x00, 0x40, 0x00);
    for (size_t i = 1; i < lblDMXValue.size(); ++i) {
        const Label& value = *lblDMXValue[i];
        if (value.visible_ && dirty.intersects(value.rect_)) {
            p.setPen(valueText);
            // A level's text is laid out once and kept: most repaints are levels.
            if (value.levelShown_ && value.level_ >= 0 && value.level_ < qint64(levelTexts_.size())) {
                QStaticText& t = levelTexts_[size_t(value.level_)];
                if (t.text().isEmpty()) {
                    t.setText(value.text_);
                    t.setTextFormat(Qt::PlainText);
                    t.prepare(QTransform(), labelFont_);
                }
                const QSizeF size = t.size();
                p.drawStaticText(QPointF(value.rect_.x() + (value.rect_.width() - size.width()) / 2,
                                         value.rect_.y() + (value.rect_.height() - size.height()) / 2),
                                 t);
            } else {
                p.drawText(value.rect_, Qt::AlignCenter, value.text_);
            }
        }
        const Label& number = *lblChannelNumber[i];
        if (number.visible_ && dirty.intersects(number.rect_)) {
            p.fillRect(number.rect_, numberBack);
            p.setPen(Qt::white);
            p.drawRect(number.rect_.adjusted(0, 0, -1, -1));
            p.drawText(number.rect_.adjusted(1, 1, -1, -1), Qt::AlignCenter, number.text_);
        }
    }
}
