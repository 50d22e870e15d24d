#include "core/clsSizeFormControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Form {
    QWidget window;
    QLabel* small = new QLabel(QStringLiteral("small"), &window);
    QLabel* large = new QLabel(QStringLiteral("large"), &window);
    QLineEdit* box = new QLineEdit(&window);
    QComboBox* combo = new QComboBox(&window);
    QPushButton* button = new QPushButton(QStringLiteral("b"), &window);
    QLabel* fixed = new QLabel(QStringLiteral("fixed"), &window);

    Form() {
        window.resize(400, 200);
        auto set = [](QWidget* w, QRect place, double pt, bool sized = true) {
            w->setGeometry(place);
            QFont f = w->font();
            f.setPointSizeF(pt);
            w->setFont(f);
            if (sized) w->setProperty("Tag", QStringLiteral("Size"));
        };
        set(small, {10, 10, 100, 20}, 8);
        set(large, {10, 40, 100, 20}, 12);
        set(box, {10, 70, 100, 20}, 10);
        set(combo, {200, 10, 100, 22}, 8);
        set(button, {200, 50, 80, 30}, 8);
        set(fixed, {200, 100, 80, 20}, 8, false);
    }
};

} // namespace

TEST(SizeFormControls, ControlsFollowTheWindowAndFontsGrowOnlyFromTheDesignHeight) {
    Form f;
    clsSizeFormControls sizer;
    sizer.GetLocation(f.window);

    f.window.resize(600, 300); // 1.5 times
    sizer.ResizeControls(f.window);
    EXPECT_DOUBLE_EQ(sizer.getXSize(), 1.5);
    EXPECT_EQ(f.small->font().pointSize(), 12) << "8 points at 1.5 times";
    EXPECT_EQ(f.large->font().pointSize(), 18);
    EXPECT_EQ(f.box->font().pointSize(), 15);
    EXPECT_EQ(f.button->font().pointSizeF(), 8) << "buttons keep their font";
    EXPECT_EQ(f.small->geometry(), QRect(15, 15, 150, 30));
    EXPECT_EQ(f.combo->geometry(), QRect(300, 15, 150, 22)) << "a combo box keeps its height";
    EXPECT_EQ(f.fixed->geometry(), QRect(200, 100, 80, 20)) << "untagged controls never move";
    EXPECT_EQ(sizer.SetFontSize(), 12);

    f.window.resize(360, 180); // 0.9 times after the enlargement
    sizer.ResizeControls(f.window);
    EXPECT_EQ(f.small->geometry(), QRect(9, 9, 90, 18));
    EXPECT_EQ(f.small->font().pointSize(), 12) << "shrinking keeps the enlarged font";
    EXPECT_EQ(sizer.SetFontSize(), 0);
}

TEST(SizeFormControls, FontSizeIsTheWholePartOfTheScaledSize) {
    struct Case {
        int height;
        int expected;
    };
    // Design height 200: 1.99 times gives Int(15.92) = 15; below 1 gives 0.
    for (const Case& c : {Case{398, 15}, Case{200, 8}, Case{198, 0}}) {
        Form f;
        clsSizeFormControls sizer;
        sizer.GetLocation(f.window);
        f.window.resize(400, c.height);
        sizer.ResizeControls(f.window);
        EXPECT_EQ(sizer.SetFontSize(), c.expected) << c.height;
    }
}
