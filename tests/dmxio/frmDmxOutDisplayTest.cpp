#include "dmxio/frmDmxOutDisplay.h"
#include "core/ZLC1.h"
#include "platform/Twips.h"
#include "support/TestEnv.h"

#include <QLabel>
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
