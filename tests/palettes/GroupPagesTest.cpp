// The Groups, m-fx and rgb-fx pages inside a plain host after the program's
// start-up: what they lay out from the show's groups and the program's
// shape and profile files, what a press on them does, and that building a
// page changes neither the show nor the files.
#include "palettes/PaletteGroupPages.h"
#include "palettes/PresetModelService.h"
#include "palettes/ShapeOffset.h"

#include "PresetShow.h"
#include "core/Main.h"
#include "effects/RgbProfileFile.h"
#include "effects/ShapeFile.h"
#include "platform/Twips.h"
#include "shell/InstallSeams.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>

namespace {

using namespace presettest;
using palettes::PaletteButtonPage;

// Sends a matching press and release straight to the widget, so the handlers have run by the time
// it returns and a test can check the result on the next line. The release carries NoButton in its
// buttons state, because Qt reports there what is still held after the event. The modifiers travel
// in both events.
void press(QWidget* w, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF at(5, 5);
    QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, mods);
    QCoreApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, mods);
    QCoreApplication::sendEvent(w, &up);
}

// Builds the bytes of a shape file with the program's own encoder, so a test can compare whole
// files. The points run (0,0), (10,5), (20,10) and so on, and the group size is 2 whatever the
// arguments.
QByteArray shapeBytes(int steps, quint8 offset) {
    effects::MovementShape s;
    for (int i = 0; i < steps; ++i)
        s.points.push_back({qint16(10 * i), qint16(5 * i)});
    s.stepOffset = offset;
    s.groupSize = 2;
    return effects::encodeShape(s);
}

class GroupPagesTest : public PresetShow {
  protected:
    void SetUp() override {
        PresetShow::SetUp();
        installAllSeams();
        host.resize(platform::twipsToPixels(4200), 300);
        host.show();
    }
    void TearDown() override {
        // The menu entries live in the Main singleton and outlast the fixture, so a name left here
        // would reach the next test.
        for (int i = 1; i <= 4; ++i)
            Main::instance().setGroupMenuEntry(i, QString());
        PresetShow::TearDown();
    }
    QWidget host;
};

TEST_F(GroupPagesTest, GroupsGetButtonsInNumberOrderAndAGapChangesNoGroup) {
    // Groups 2 and 5 are the gaps: one is named "X", the other has an empty name. Neither gets a
    // button.
    const QString names[] = {"Front", "X", "Back", "Wash", ""};
    for (int i = 1; i <= 5; ++i)
        groupNames(i) = names[i - 1];
    groupNames(6) = QStringLiteral("Floor");
    palettes::PaletteGroupsPage page(&host);
    page.resize(host.size());
    page.show();
    // The hook stands in for the plot and only records that the click called it.
    bool commandLine = false;
    plot.setGroup = [&commandLine] { commandLine = true; };
    page.cmdGroups_Click();
    EXPECT_TRUE(commandLine);
    EXPECT_EQ(palettes::paletteModel().currentTypeName, QStringLiteral("Groups"));

    std::vector<int> indices;
    // The keys are group numbers, not positions: after the gap at 2 the next button is still 3.
    // Key 0 comes ahead of the groups.
    for (const auto& [i, b] : page.buttons)
        indices.push_back(i);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 3, 4, 6}));
    // Skipping the group must leave its name in the show as it was.
    EXPECT_EQ(groupNames(2), QStringLiteral("X"));
    // Three to a row in 4200 twips: 1100, 2000, 2900; the fourth wraps.
    const auto left = [&](int i) { return page.button(i)->imgProperty->x(); };
    const auto top = [&](int i) { return page.button(i)->imgProperty->y(); };
    using platform::twipsToPixels;
    EXPECT_EQ(left(1), twipsToPixels(1100));
    EXPECT_EQ(left(3), twipsToPixels(2000));
    EXPECT_EQ(left(4), twipsToPixels(2900));
    EXPECT_EQ(left(6), twipsToPixels(200));
    // One row step of 1050 twips below the first row's 200.
    EXPECT_EQ(top(6), twipsToPixels(200 + 1050));
    EXPECT_EQ(page.button(3)->imgProperty->text(), QStringLiteral("Back"));
    EXPECT_FALSE(page.button(6)->shapeHighLight->isHidden());
    const QString png = testsupport::screenshotFolder() + QStringLiteral("/palette_groups_page.png");
    ASSERT_TRUE(host.grab().save(png));
}

TEST_F(GroupPagesTest, APressSelectsTheGroupAndShiftAddsToTheMarks) {
    groupNames(1) = QStringLiteral("Front");
    groupNames(2) = QStringLiteral("Back");
    // Members are fixture numbers, each followed by a comma, the last one too. They refer to the
    // three fixtures patched below at channels 10, 20 and 30.
    groupMembers(1) = QStringLiteral("1,2,");
    groupMembers(2) = QStringLiteral("3,");
    for (int i = 1; i <= 3; ++i)
        patch(1, 10 * i);
    profile(1, {QStringLiteral("dimmer")});
    Main::instance().setGroupMenuEntry(1, groupNames(1));
    Main::instance().setGroupMenuEntry(2, groupNames(2));
    palettes::PaletteGroupsPage page(&host);
    page.resize(host.size());
    page.show();
    page.buildGroupsPage();

    press(page.button(1)->imgProperty);
    EXPECT_EQ(selected, (std::set<int>{1, 2}));
    EXPECT_EQ(page.frameColour(1), PaletteButtonPage::yellow);
    EXPECT_EQ(Main::instance().shiftButton, 0);
    page.markSelectedGroups();
    EXPECT_EQ(page.frameColour(1), PaletteButtonPage::yellow);
    EXPECT_EQ(page.frameColour(2), PaletteButtonPage::grey);

    press(page.button(2)->imgProperty, Qt::ShiftModifier);
    EXPECT_EQ(selected, (std::set<int>{1, 2, 3}));
    // The marks depend on this program-wide flag, not on the modifier of the press above, so the
    // test sets it by hand and puts it back to 0 for the second half.
    Main::instance().shiftButton = 1;
    page.markSelectedGroups();
    EXPECT_EQ(page.frameColour(1), PaletteButtonPage::yellow) << "Shift keeps the earlier marks";
    Main::instance().shiftButton = 0;
    // Fixtures 1 and 2 are still selected, yet group 1 turns grey: without the flag only the group
    // pressed last keeps its mark, whatever the selection holds.
    page.markSelectedGroups();
    EXPECT_EQ(page.frameColour(1), PaletteButtonPage::grey);
    EXPECT_EQ(page.frameColour(2), PaletteButtonPage::yellow);
}

TEST_F(GroupPagesTest, TheShapeOffsetIsRewrittenOnlyInAWellFormedShapeFile) {
    writeFile(QStringLiteral("Shapes/Circle.ZSH"), shapeBytes(4, 3));
    // Only the first 15 bytes are kept, so the file begins like a proper shape but ends early.
    writeFile(QStringLiteral("Shapes/Broken.ZSH"), shapeBytes(4, 9).left(15));
    QImage picture(50, 50, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // QImage::save does not create folders, so the path has to exist first.
    QDir().mkpath(file(QStringLiteral("Images/Shapes")));
    ASSERT_TRUE(picture.save(file(QStringLiteral("Images/Shapes/Circle.bmp")), "BMP"));
    palettes::PaletteShapePage page(&host);
    page.resize(host.size());
    page.show();
    page.buildShapePage();
    ASSERT_EQ(page.buttonCount(), 2);
    // Name order: Broken has no picture and shows its frame only.
    EXPECT_TRUE(page.button(1)->Image1->isHidden());
    EXPECT_FALSE(page.button(1)->shapeHighLight->isHidden());
    EXPECT_FALSE(page.button(2)->Image1->isHidden());
    EXPECT_EQ(page.button(2)->Image1->x() - page.button(2)->shapeHighLight->x(), platform::twipsToPixels(25));

    int handed = -1;
    // Keeps the second argument of the signal; -1 means it has not been emitted yet.
    QObject::connect(&page, &palettes::PaletteShapePage::shapeOffsetChanged,
                     [&handed](int, int v) { handed = v; });
    // The window shows it as part of a shape's press.
    page.showShapeOffset(2);
    EXPECT_FALSE(page.udOffset()->isHidden());
    EXPECT_EQ(page.udOffset()->value(), 3);
    EXPECT_EQ(pilotOffset, 3);
    // Set before the offset changes, because the rewrite stores the group size along with it.
    pilotGroupSize = 5;
    page.udOffset()->setValue(7);
    const QByteArray circle = readFile(QStringLiteral("Shapes/Circle.ZSH"));
    // The expected file is the same shape encoded with offset 7, its last two bytes replaced by
    // the new group size: 5 as a 16-bit number, low byte first.
    EXPECT_EQ(circle, shapeBytes(4, 7).left(circle.size() - 2) + QByteArray("\x05\x00", 2));
    EXPECT_EQ(handed, 7);

    const QByteArray broken = readFile(QStringLiteral("Shapes/Broken.ZSH"));
    page.showShapeOffset(1);
    // The answer has to be ready beforehand, since setValue runs the change handler before it
    // returns.
    dialogs().answer(platform::vbOK);
    page.udOffset()->setValue(8);
    EXPECT_EQ(readFile(QStringLiteral("Shapes/Broken.ZSH")), broken);
    // Still the 7 from Circle: a refused rewrite emits no signal.
    EXPECT_EQ(handed, 7);

    // Values outside a byte are refused whatever the file.
    const QString path = file(QStringLiteral("Shapes/Circle.ZSH"));
    // 256 and -1 are the nearest values on either side of a byte's 0 to 255. A file that does not
    // exist is refused with the same false.
    EXPECT_FALSE(palettes::writeShapeOffset(path, 256, 0));
    EXPECT_FALSE(palettes::writeShapeOffset(path, -1, 0));
    EXPECT_FALSE(palettes::writeShapeOffset(file(QStringLiteral("Shapes/None.ZSH")), 1, 0));
    EXPECT_EQ(readFile(QStringLiteral("Shapes/Circle.ZSH")), circle);
}

TEST_F(GroupPagesTest, AnRgbProfileWithoutAThumbnailGetsOneForTheNextBuild) {
    allowUnexpectedPrompts = true;
    effects::zcp::RgbProfile p;
    // Each colour fills one byte: 0x0000FF, 0x00FF00 and 0xFF0000. The step count below matches
    // the three entries.
    p.colours = {255, 65280, 16711680};
    p.stepCount = 3;
    QDir().mkpath(file(QStringLiteral("RGB")));
    effects::zcp::writeFile(file(QStringLiteral("RGB/Rainbow.ZCP")), p);
    palettes::PaletteRgbEffectPage page(&host);
    page.resize(host.size());
    page.show();
    page.buildRgbEffectPage();
    ASSERT_EQ(page.buttonCount(), 1);
    // The first build writes the thumbnail but leaves this button without a picture; the second
    // build finds the file and shows it.
    EXPECT_TRUE(page.button(1)->Image1->isHidden());
    EXPECT_TRUE(page.button(1)->imgProperty->text().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("images/RGB/Rainbow.bmp"))));
    page.buildRgbEffectPage();
    EXPECT_FALSE(page.button(1)->Image1->isHidden());
    // The button's text was empty on the first build, so the profile's name is read from the tag
    // property, without folder or extension.
    EXPECT_EQ(page.button(1)->imgProperty->property("tag").toString(), QStringLiteral("Rainbow"));
}

} // namespace
