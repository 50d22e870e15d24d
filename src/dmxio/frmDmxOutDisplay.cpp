#include "dmxio/frmDmxOutDisplay.h"

#include "core/ZLC1.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QScrollBar>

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
    setStyleSheet(QStringLiteral("frmDmxOutDisplay { background: #404040; }"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(pal);
    vscrDmxChannels = new QScrollBar(Qt::Vertical, this);
    connect(vscrDmxChannels, &QScrollBar::valueChanged, this, [this] { vscrDmxChannels_Change(); });
    for (int i = 0; i <= 100; ++i) {
        auto* v = new QLabel(this);
        v->setAlignment(Qt::AlignCenter);
        v->setStyleSheet(QStringLiteral("color: #C0C0C0; background: transparent; font: 6.75pt Arial;"));
        v->resize(px(330), px(225));
        auto* c = new QLabel(this);
        c->setAlignment(Qt::AlignCenter);
        c->setFrameShape(QFrame::Box);
        c->setStyleSheet(QStringLiteral("color: white; background: #004000; font: 6.75pt Arial;"));
        c->resize(px(420), px(255));
        v->setVisible(i > 0);
        c->setVisible(i > 0);
        lblDMXValue.push_back(v);
        lblChannelNumber.push_back(c);
    }
    HiResTimer1.setInterval(50);
    HiResTimer1.onTick = [this] { HiResTimer1_Timer(); };
    Form_Load();
    HiResTimer1.setEnabled(true);
}

int frmDmxOutDisplay::firstChannel() const {
    return vscrDmxChannels->value() + 1;
}

void frmDmxOutDisplay::Form_Load() {
    lblDMXValue[0]->move(px(-470), lblDMXValue[0]->y());
    lblChannelNumber[0]->move(px(-470), lblChannelNumber[0]->y());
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
        lblDMXValue[i]->setText(n);
        lblChannelNumber[i]->setText(n);
        int left = prevLeft + 625, top = prevTop;
        int chanLeft = prevLeft + 575, chanTop = prevTop + 145;
        if (left > kWidthTwips - 500) {
            left = 130;
            chanLeft = 125;
            top = prevTop + 400;
            chanTop = top + 145;
            heightTwips_ = top + 800;
        }
        lblDMXValue[i]->move(px(left), px(top));
        lblChannelNumber[i]->move(px(chanLeft), px(chanTop));
        prevLeft = left;
        prevTop = top;
    }
}

void frmDmxOutDisplay::HiResTimer1_Timer() {
    const int v = vscrDmxChannels->value();
    for (int i = 1; i <= 100; ++i) {
        const long c = i + v;
        lblDMXValue[i]->setText(ZLC1::dmxValues.inRange(c) ? QString::number(ZLC1::dmxValues(c)) : QString());
    }
}

void frmDmxOutDisplay::vscrDmxChannels_Change() {
    layoutChannelLabels();
}
