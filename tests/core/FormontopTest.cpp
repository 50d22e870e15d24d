#include "core/Formontop.h"
#include "support/TestEnv.h"

#include <QWidget>

namespace {

TEST(Formontop, ChangesOnlyTheStackingKeepingPlaceAndVisibility) {
    QWidget shown;
    shown.setGeometry(40, 50, 300, 200);
    shown.show();
    const QRect place = shown.geometry();

    Formontop::setFormOnTop(shown, Formontop::HWND_TOPMOST);
    EXPECT_TRUE(shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.geometry(), place);

    Formontop::setFormOnTop(shown, Formontop::HWND_NOTOPMOST);
    EXPECT_FALSE(shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.geometry(), place);

    QWidget hidden;
    hidden.setGeometry(10, 20, 100, 100);
    Formontop::setFormOnTop(hidden, Formontop::HWND_TOPMOST);
    EXPECT_TRUE(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(hidden.isVisible());
    Formontop::setFormOnTop(hidden, 0);
    EXPECT_TRUE(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "other positions change nothing";
}

} // namespace
