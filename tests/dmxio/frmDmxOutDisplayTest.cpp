#include "dmxio/frmDmxOutDisplay.h"
#include "core/ZLC1.h"
#include "platform/Twips.h"
#include "support/OnScreen.h"
#include "support/TestEnv.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <gtest/gtest.h>

TEST(frmDmxOutDisplay, ShowsTheLevelsOfTheChosenHundredChannels) {
    ZLC1::initialiseForStartup();
    for (long c = 1; c <= 512; ++c)
        ZLC1::dmxValues(c) = static_cast<qint32>(c % 256);
    ZLC1::channelInvert(420) = true; // shown before inversion
    auto& w = frmDmxOutDisplay::instance();
    w.Form_Load();
    EXPECT_EQ(w.vscrDmxChannels->maximum(), 412);
    EXPECT_EQ(w.vscrDmxChannels->singleStep(), 100);
    EXPECT_EQ(w.heightTwips(), 3705);
    w.vscrDmxChannels->setValue(412);
    EXPECT_EQ(w.lblChannelNumber[1]->text(), QStringLiteral("413"));
    EXPECT_EQ(w.lblChannelNumber[100]->text(), QStringLiteral("512"));
    EXPECT_EQ(w.lblDMXValue[1]->text(), QStringLiteral("413")); // the number until the next refresh
    w.HiResTimer1.fire();
    EXPECT_EQ(w.lblDMXValue[1]->text(), QString::number(413 % 256));
    EXPECT_EQ(w.lblDMXValue[8]->text(), QString::number(420 % 256));
    EXPECT_EQ(w.lblDMXValue[100]->text(), QString::number(512 % 256));
    // Rows of 13: pair 14 starts the second row.
    EXPECT_EQ(w.lblDMXValue[14]->x(), platform::twipsToPixels(130));
    EXPECT_EQ(w.lblDMXValue[1]->x(), platform::twipsToPixels(155));
    if (qEnvironmentVariableIsSet("DMX_SHOT")) w.grab().save(QString::fromLocal8Bit(qgetenv("DMX_SHOT")));
    EXPECT_GT(w.lblDMXValue[14]->y(), w.lblDMXValue[13]->y());
    EXPECT_EQ(w.lblDMXValue[13]->y(), w.lblDMXValue[1]->y());
    w.vscrDmxChannels->setValue(0);
    ZLC1::resetToEmpty();
}

namespace {
// The monitor's paints and the region they covered.
struct Paints : QObject {
    int count = 0;
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++count;
            region += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
};

void settle() {
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
} // namespace

// A refresh repaints the values that changed and only them: one level moved
// repaints its own label (and the picture there shows the new value), a frame
// with the same levels repaints nothing, and the levels stay those before
// inversion.
TEST(frmDmxOutDisplay, ARefreshRepaintsOnlyTheChangedValues) {
    ZLC1::initialiseForStartup();
    for (long c = 1; c <= 512; ++c)
        ZLC1::dmxValues(c) = 10;
    auto& w = frmDmxOutDisplay::instance();
    w.Form_Load();
    w.vscrDmxChannels->setValue(0);
    w.show();
    w.HiResTimer1.fire();
    settle();
    const QRect cell = w.lblDMXValue[7]->geometry();
    const QImage before = w.grab(cell).toImage();
    Paints paints;
    w.installEventFilter(&paints);
    // Whatever the window system still had to show of the window first.
    settle();
    paints.count = 0;
    paints.region = QRegion();

    const uint64_t written = std::as_const(ZLC1::dmxValues).generation();
    w.HiResTimer1.fire();
    settle();
    EXPECT_EQ(paints.count, 0) << "an unchanged frame repaints nothing";
    EXPECT_EQ(std::as_const(ZLC1::dmxValues).generation(), written) << "the refresh only reads the levels";

    ZLC1::dmxValues(7) = 255;
    ZLC1::channelInvert(7) = true;
    w.HiResTimer1.fire();
    settle();
    EXPECT_EQ(w.lblDMXValue[7]->text(), QStringLiteral("255"));
    EXPECT_EQ(w.lblDMXValue[6]->text(), QStringLiteral("10"));
    ASSERT_GE(paints.count, 1);
    EXPECT_TRUE(paints.region.contains(cell));
    EXPECT_TRUE(QRegion(cell.adjusted(-2, -2, 2, 2)).contains(paints.region.boundingRect()))
        << "only the changed label is repainted";
    EXPECT_NE(w.grab(cell).toImage(), before) << "the new value is drawn";

    w.removeEventFilter(&paints);
    w.hide();
    ZLC1::resetToEmpty();
}

namespace {
// The monitor as the window system shows it now, as its repaints left it.
QImage onScreen(QWidget& w) {
    return testsupport::onScreen(&w, w.rect());
}
} // namespace

// Refresh after refresh, the monitor on screen is the monitor drawn afresh:
// each value under its channel's number, whichever of them changed, also
// after the window moved on to the next hundred channels.
TEST(frmDmxOutDisplay, RefreshedLabelsLookAsIfDrawnAfresh) {
    ZLC1::initialiseForStartup();
    auto& w = frmDmxOutDisplay::instance();
    w.Form_Load();
    w.vscrDmxChannels->setValue(0);
    w.show();
    settle();
    const int frames[][3] = {{0, 0, 0}, {7, 255, 88}, {7, 255, 88}, {100, 8, 188}, {255, 0, 1}};
    for (int first : {0, 100}) {
        w.vscrDmxChannels->setValue(first);
        for (const auto& f : frames) {
            SCOPED_TRACE(f[0]);
            for (long c = 1; c <= 512; ++c)
                ZLC1::dmxValues(c) = f[c % 3];
            w.HiResTimer1.fire();
            settle();
            EXPECT_EQ(w.lblDMXValue[5]->text(), QString::number(f[(first + 5) % 3]));
            EXPECT_EQ(w.lblChannelNumber[5]->text(), QString::number(first + 5));
            EXPECT_EQ(onScreen(w), w.grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
    }
    // A value alone changed leaves its channel's number as it stands.
    Paints paints;
    w.installEventFilter(&paints);
    ZLC1::dmxValues(107) = 9;
    w.HiResTimer1.fire();
    settle();
    EXPECT_TRUE(paints.region.intersects(w.lblDMXValue[7]->geometry()));
    EXPECT_FALSE(paints.region.intersects(w.lblChannelNumber[7]->geometry()));
    w.removeEventFilter(&paints);
    w.vscrDmxChannels->setValue(0);
    w.hide();
    ZLC1::resetToEmpty();
}
