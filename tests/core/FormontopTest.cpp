/*
 * Checks how a window is put on top through the real Qt widgets, reading back flags, geometry and
 * stacking order after each call. Top-level windows are judged by their stay-on-top hint, a widget
 * inside an MDI area by its place among its siblings.
 */
#include "core/Formontop.h"
#include "support/TestEnv.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace {

TEST(Formontop, ChangesOnlyTheStackingKeepingPlaceAndVisibility) {
    QWidget shown;
    shown.setGeometry(40, 50, 300, 200);
    shown.show();
    const QRect place = shown.geometry();

    Formontop::setFormOnTop(shown, Formontop::HWND_TOPMOST);
    EXPECT_TRUE(shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a visible widget when its window flags change, so a window that was shown has to be
    // shown again.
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

TEST(Formontop, AChildWindowIsRaisedAboveItsSiblingsAndStaysAChild) {
    QMdiArea area;
    auto* a = new QWidget;
    auto* b = new QWidget;
    QMdiSubWindow* subA = area.addSubWindow(a);
    QMdiSubWindow* subB = area.addSubWindow(b);
    area.show();
    subA->show();
    subB->show();
    Formontop::setFormOnTop(*a, Formontop::HWND_TOPMOST);
    EXPECT_FALSE(a->isWindow());
    EXPECT_TRUE(a->isVisible());
    // StackingOrder lists the topmost subwindow last. subB was added and shown after subA, so subA
    // comes last only because it was raised.
    EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).last(), subA);
}

} // namespace
