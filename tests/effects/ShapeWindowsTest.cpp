// The Advanced FX Tool, its shape dialog and the shape chooser over a table
// of steps: presets, the dialog's two halvings and its step count, the
// preview and the joystick, the arrows, the channel step shift, and the
// preview bitmaps made off screen.
#include "effects/ShapeDialog.h"
#include "effects/ShapeFile.h"
#include "effects/ShapeGeneratorWin.h"
#include "effects/ShapePreviewArea.h"
#include "effects/dialogFileShapes.h"

#include "FakeChase.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace effectstest;
using namespace effects;

namespace {

// The tests work the effect tool, its shape dialog and the shape chooser through their own
// controls and handlers, and check the levels that arrive in a fake chase. The windows are single
// instances, and the engine, the multipliers and the load mode are shared by the whole program, so
// what one test leaves behind would reach the next. SetUp therefore puts the fake chase into the
// shared engine and resets its flags, and TearDown closes the windows and puts the former chase
// back. A path runs from a menu entry or preset to the dialog, on to the engine and into the
// chase.
class ShapeWindowsTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        makeRig({head(), head()});
        ShapeEngine& e = ShapeGeneratorWin::engine();
        // useChase() returns the chase used until now. Its address is kept, because the engine
        // lives longer than this fixture.
        before_ = &e.useChase(chase);
        e.centerModified = e.movingCenter = false;
        e.panUsesSine = false;
        chase.steps = 20;
        chase.stage = {1};
        // instance() makes the dialog if there is none, so it is asked for only when one is
        // loaded.
        if (myDialog::isLoaded()) myDialog::instance().unload();
        myDialog::myLoadMode = 0;
    }
    void TearDown() override {
        if (myDialog::isLoaded()) myDialog::instance().unload();
        if (ShapeGeneratorWin::exists()) ShapeGeneratorWin::instance().hide();
        // This has to happen here, while the fake still exists: the members are destroyed after
        // TearDown, and the engine would be left with a chase that is gone.
        ShapeGeneratorWin::engine().useChase(*before_);
        ProgramFolderTest::TearDown();
    }
    static QString shotPath(const char* name) {
        return testsupport::screenshotFolder() + QLatin1Char('/') + QLatin1String(name);
    }
    FakeChase chase;
    ChaseAccess* before_ = nullptr;
};

TEST_F(ShapeWindowsTest, OkAndPresetsHalveTheSizesDifferently) {
    // Both halvings round a half to the even number, but the preset first takes 1 off. Size 255
    // gives 127.5 and so 128 at OK, and 254 / 2 = 127 from a preset; size 2 gives 1 and, from 0.5,
    // 0.
    const struct {
        int size, fromOk, fromCreate;
    } table[] = {{0, 0, 0},     {1, 0, 0},     {2, 1, 0},       {3, 2, 1},      {126, 63, 62},
                 {127, 64, 63}, {128, 64, 64}, {254, 127, 126}, {255, 128, 127}};
    // Multipliers of 1 keep the figure a plain circle, whose pan at step 1 is the centre minus the
    // half size.
    myDialog::multiplyer = myDialog::multplyer1 = 1;
    for (auto row : table) {
        EXPECT_EQ(halfSizeFromOk(row.size), row.fromOk);
        EXPECT_EQ(halfSizeFromCreate(row.size), row.fromCreate);
        // Through the dialog: a head at 200/200 is drawn 200 - half at step 1.
        for (bool ok : {false, true}) {
            // The centre is taken from the live levels, so they are set to 200 again and the old
            // figure is removed before each drawing.
            chase.levels.clear();
            ZLC1::dmxValues(1) = 200;
            ZLC1::dmxValues(2) = 200;
            myDialog& d = myDialog::instance();
            d.txtSize->setText(QString::number(row.size));
            d.txtSize1->setText(QString::number(row.size));
            if (ok)
                d.okButton_Click();
            else
                d.createShape(QString());
            EXPECT_EQ(200 - chase.value(1, 1), ok ? row.fromOk : row.fromCreate)
                << "size " << row.size << (ok ? " at OK" : " from a preset");
        }
    }
}

TEST_F(ShapeWindowsTest, OpeningTheDialogChangesTheStepCountOnlyAtOk) {
    chase.steps = 5;
    ShapeGeneratorWin& tool = ShapeGeneratorWin::instance();
    tool.shapeMenuEntry(ShapeKind::Circle);
    myDialog& d = myDialog::instance();
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Shape Properties"));
    // The dialog proposes 20 steps for a chase of 5, but only in its box; the chase is untouched
    // until OK.
    EXPECT_EQ(d.txtSteps->text(), QStringLiteral("20"));
    QTest::mouseClick(d.cancelButton, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(chase.steps, 5) << "cancelled: the chase keeps its steps";
    EXPECT_EQ(chase.gos, 0);

    tool.shapeMenuEntry(ShapeKind::Circle);
    d.txtSteps->setText(QStringLiteral("16"));
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    // 16 survives the drawing, because a closed shape of 16 steps keeps its count. With 48 the
    // chase would end at 45.
    EXPECT_EQ(chase.steps, 16);
    EXPECT_EQ(chase.gos, 1) << "OK starts the playback";
    EXPECT_FALSE(myDialog::isLoaded());
}

TEST_F(ShapeWindowsTest, FxModeShowsLevelsAndAPresetStartsOnlyAStoppedChase) {
    ShapeGeneratorWin::instance().fxMenuEntry(FxKind::SineWave);
    myDialog& d = myDialog::instance();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("FX Properties"));
    EXPECT_EQ(d.lblX->text(), QStringLiteral("Max Value"));
    EXPECT_EQ(d.lblY->text(), QStringLiteral("Min Value"));
    EXPECT_EQ(d.txtSize1->text(), QStringLiteral("1"));
    EXPECT_EQ(d.txtSize->text(), QStringLiteral("128"));
    EXPECT_TRUE(ShapeGeneratorWin::engine().panUsesSine);
    d.unload();

    // gos counts the starts of the playback and is not reset between the two calls, so the final 1
    // can only come from the stopped chase.
    chase.running = true;
    ShapeGeneratorWin::instance().makeShape(ShapeKind::Circle);
    EXPECT_EQ(chase.gos, 0) << "a running chase is written, not restarted";
    EXPECT_EQ(chase.dedications.size(), 1u);
    chase.running = false;
    ShapeGeneratorWin::instance().makeShape(ShapeKind::Circle);
    EXPECT_EQ(chase.gos, 1);
}

TEST_F(ShapeWindowsTest, TypedSizesStayWithinALevel) {
    myDialog& d = myDialog::instance();
    // A value out of range becomes 255 on either side, so -4 does not turn into 0.
    for (const char* typed : {"300", "-4", "256"}) {
        d.txtSize->setText(QLatin1String(typed));
        EXPECT_EQ(d.txtSize->text(), QStringLiteral("255")) << typed;
    }
    d.txtSize->setText(QStringLiteral("200"));
    EXPECT_EQ(d.txtSize->text(), QStringLiteral("200"));
    d.txtSteps->setText(QStringLiteral("32000"));
    // The arrows of the step box stop at their limits, 32000 and 0, and do not wrap.
    QTest::mouseClick(d.stepsUp, Qt::LeftButton);
    EXPECT_EQ(d.txtSteps->text(), QStringLiteral("32000"));
    d.txtSteps->setText(QStringLiteral("0"));
    QTest::mouseClick(d.stepsDown, Qt::LeftButton);
    EXPECT_EQ(d.txtSteps->text(), QStringLiteral("0"));
}

TEST_F(ShapeWindowsTest, PresetsSetTheMultipliersAndThePanFunction) {
    const struct {
        ShapeKind kind;
        int mult, mult1;
        bool sine;
    } table[] = {{ShapeKind::Circle, 1, 1, false},      {ShapeKind::FigureEight, 2, 1, true},
                 {ShapeKind::VerticalLine, 0, 1, true}, {ShapeKind::HorizontalLine, 1, 0, true},
                 {ShapeKind::Atomic, 3, 2, true},       {ShapeKind::Wiggle, 3, 1, false},
                 {ShapeKind::Sine, 1, 2, true},         {ShapeKind::PingPong, 7, 7, true},
                 {ShapeKind::Diagonal, 4, 4, true}};
    ShapeGeneratorWin& tool = ShapeGeneratorWin::instance();
    for (auto row : table) {
        // The step count is set again for each row because PingPong depends on it: its 7 is 20 / 3
        // = 6.67 rounded.
        chase.steps = 20;
        tool.makeShape(row.kind);
        EXPECT_EQ(myDialog::multiplyer, row.mult) << int(row.kind);
        EXPECT_EQ(myDialog::multplyer1, row.mult1) << int(row.kind);
        EXPECT_EQ(ShapeGeneratorWin::engine().panUsesSine, row.sine) << int(row.kind);
        EXPECT_EQ(myDialog::myLoadMode, 0);
    }
    // A fixed seed gives the generator the same sequence in each run.
    std::mt19937 random(7);
    // PingPong takes a third of the steps, rounded: 30 gives 10, 2 gives 1 from 0.67, and 0 stays
    // 0.
    for (auto [steps, m] : {std::pair{20, 7}, {30, 10}, {2, 1}, {0, 0}})
        EXPECT_EQ(shapeMultipliers(ShapeKind::PingPong, steps, random, false).mult, m) << steps;
    for (int i = 0; i < 500; ++i) {
        // The last argument says whether the call comes from the menu, and there Random uses the
        // cosine for pan.
        const Multipliers r = shapeMultipliers(ShapeKind::Random, 20, random, i % 2 == 0);
        EXPECT_TRUE(r.mult >= 1 && r.mult <= 24 && r.mult1 >= 1 && r.mult1 <= 24);
        EXPECT_EQ(r.panUsesSine, i % 2 != 0) << "the menu's Random follows the cosine";
    }
    // The menu's PingPong divides the step count the dialog is about to write.
    chase.steps = 2;
    tool.shapeMenuEntry(ShapeKind::PingPong);
    EXPECT_EQ(myDialog::multiplyer, 7);
    myDialog::instance().unload();
    tool.makeShape(ShapeKind::PingPong);
    EXPECT_EQ(myDialog::multiplyer, 1) << "the procedure divides the chase's own steps";
    // 99 is a value that no preset in the table sets, so a write by None would show.
    myDialog::multiplyer = 99;
    tool.makeShape(ShapeKind::None);
    EXPECT_EQ(myDialog::multiplyer, 99) << "None does nothing at all";
}

TEST_F(ShapeWindowsTest, FxPresetSpreadsItsChannelAndPutsTheLowLevelInMinValue) {
    // With one channel each, the channel number is the fixture number.
    makeRig({{QStringLiteral("dimmer")}, {QStringLiteral("dimmer")}});
    chase.stage = {1, 2};
    chase.list = {1, 2};
    chase.steps = 4;
    // Fixture 2, the last one selected, carries the pattern 1, 2, 3, 4. Fixture 1 is moved by one
    // step and so begins with 2.
    for (int s = 1; s <= 4; ++s)
        chase.levels[{2, s}] = s;
    ShapeGeneratorWin& tool = ShapeGeneratorWin::instance();
    tool.makeFX(FxKind::Wave1, QStringLiteral("dimmer"), 10, 200, 1, 1);
    myDialog& d = myDialog::instance();
    EXPECT_EQ(d.txtSize->text(), QStringLiteral("200")) << "the third argument is the Max Value";
    EXPECT_EQ(d.txtSize1->text(), QStringLiteral("10"));
    EXPECT_EQ(tool.Offsettxt->text(), QStringLiteral("1"));
    EXPECT_EQ(ShapeGeneratorWin::engine().fxChannelName, QStringLiteral("dimmer"));
    EXPECT_EQ(chase.steps, 20) << "fewer steps than selected fixtures grow to at least 20";
    EXPECT_EQ(chase.value(1, 1), 2) << "the pattern moves on by one step per fixture";
}

TEST_F(ShapeWindowsTest, PreviewDrawsTheFirstSelectedHeadsPath) {
    chase.steps = 3;
    // Head 2 is named first, but the path drawn is that of head 1, whose channels are filled
    // below.
    chase.stage = {2, 1};
    const int levels[3][2] = {{255, 255}, {0, 0}, {100, 50}};
    for (int s = 1; s <= 3; ++s) {
        chase.levels[{1, s}] = levels[s - 1][0];
        chase.levels[{2, s}] = levels[s - 1][1];
    }
    ShapeGeneratorWin& tool = ShapeGeneratorWin::instance();
    tool.RefreshShape_Click();
    const QVector<PreviewStep> steps = tool.Frame2->steps();
    ASSERT_EQ(steps.size(), 3);
    EXPECT_TRUE(steps[0].segmentShown);
    // A level is drawn at (255 - level) x 10 on both axes, so high levels lie at the top left. A
    // segment runs from its own step to the next one, which is why the last step has none.
    EXPECT_EQ(steps[0].from, QPoint(0, 0)) << "level 255 lies at 0";
    EXPECT_EQ(steps[0].to, QPoint(2550, 2550)) << "level 0 at 2550";
    EXPECT_EQ(steps[0].label, QPoint(0, -100));
    // The label stands 100 above its point: 100/50 lies at 1550/2050, so the number is at
    // 1550/1950.
    EXPECT_EQ(steps[2].label, QPoint(1550, 1950));
    EXPECT_FALSE(steps[2].segmentShown) << "no segment after the last step";

    makeRig({{QStringLiteral("pan"), QStringLiteral("dimmer")}});
    chase.stage = {1};
    tool.RefreshShape_Click();
    // Without a tilt channel there is no path, yet the three steps are still listed, all the way
    // through to the labels; only an empty selection gives an empty preview.
    ASSERT_EQ(tool.Frame2->steps().size(), 3) << "numbered, at the templates' place";
    EXPECT_EQ(tool.Frame2->steps()[1].from, QPoint(0, 0));
    chase.stage.clear();
    tool.RefreshShape_Click();
    EXPECT_TRUE(tool.Frame2->steps().isEmpty());
}

TEST_F(ShapeWindowsTest, JoystickSetsTheCentreOfTheNextShape) {
    // The scale runs against the position and goes past both ends of a level, from 275 down to
    // -18.
    for (auto [twips, level] : {std::pair{0.0, 275}, {1290.0, 129}, {2415.0, 0}, {2580.0, -18}})
        EXPECT_EQ(joystickLevel(twips), level) << twips;
    ShapeGeneratorWin& tool = ShapeGeneratorWin::instance();
    tool.joystickAt(QPoint(2580, 0));
    // The centre is kept as -18 and not cut to 0, so code that uses it must cope with values
    // outside 0 to 255.
    EXPECT_EQ(ShapeGeneratorWin::engine().centerPan, -18);
    EXPECT_EQ(ShapeGeneratorWin::engine().centerTilt, 275);
    // The marker's corner lies 125 to the left of and above the point: 2580 - 125 = 2455 and 0 -
    // 125 = -125.
    EXPECT_EQ(tool.Frame2->marker, QPoint(2455, -125));
}

TEST_F(ShapeWindowsTest, ArrowsFollowTheirBoxesRules) {
    // The rotation arrows test the value before they add to it: 358 is below 360 and goes to 363,
    // and only the next press wraps to 1. The two offsets return to 1 from the count in both
    // directions. The step offset may also run down to minus the count, while the range boxes stop
    // at their ends.
    const struct {
        const char* what;
        int got, want;
    } table[] = {
        {"rotate up from 358", rotateUp(358), 363},
        {"rotate up past 360", rotateUp(363), 1},
        {"rotate down at 0", rotateDown(0), 0},
        {"rotate down at 360", rotateDown(360), 1},
        {"offset up at the count", fixtureOffsetUp(4, 4), 1},
        {"offset down at the count", fixtureOffsetDown(4, 4), 1},
        {"offset down at 1", fixtureOffsetDown(1, 4), 0},
        {"offset down at 0", fixtureOffsetDown(0, 4), 0},
        {"step offset up at the count", stepOffsetUp(20, 20), 1},
        {"step offset down at the count", stepOffsetDown(20, 20), 1},
        {"step offset down at minus the count", stepOffsetDown(-20, 20), -20},
        {"range up at the count", stepRangeUp(20, 20), 20},
        {"range down at 1", stepRangeDown(1), 1},
    };
    for (auto row : table)
        EXPECT_EQ(row.got, row.want) << row.what;

    ShapeGeneratorWin& tool = ShapeGeneratorWin::instance();
    tool.RotateTXT->setText(QStringLiteral("358"));
    QTest::mouseClick(tool.UpDown3.up, Qt::LeftButton);
    EXPECT_EQ(tool.RotateTXT->text(), QStringLiteral("363"));
    EXPECT_EQ(tool.RotateYTxt->text(), QStringLiteral("363")) << "Rotate Tilt follows Rotate Pan";
    tool.Offsettxt->setText(QStringLiteral("45"));
    QFocusEvent focus(QEvent::FocusIn);
    // The event is sent straight to the box, so the test does not depend on the window being
    // active on screen.
    QApplication::sendEvent(tool.Offsettxt, &focus);
    QTest::keyClick(tool.Offsettxt, Qt::Key_X);
    // The 45 is gone as well, so the typed letter replaces the text and is not added to it.
    EXPECT_EQ(tool.Offsettxt->text(), QStringLiteral("x")) << "a letter empties the box first";
    EXPECT_TRUE(tool.typingInBox);
    chase.steps = 20;
    // The box stands at the step count, so one press up wraps to 1.
    tool.ShiftTxt->setText(QStringLiteral("20"));
    QTest::mouseClick(tool.UpDown5.up, Qt::LeftButton);
    EXPECT_EQ(tool.ShiftTxt->text(), QStringLiteral("1"));
}

TEST_F(ShapeWindowsTest, ChannelStepShiftOfRgbAlsoShiftsItsOwnName) {
    // The channels are numbered in this order, so channel c has the name at index c - 1: 1 to 4
    // belong to RGB and 5 to 8 to CMY.
    const QStringList names{QStringLiteral("red"),    QStringLiteral("blue"), QStringLiteral("green"),
                            QStringLiteral("RGB"),    QStringLiteral("cyan"), QStringLiteral("magenta"),
                            QStringLiteral("yellow"), QStringLiteral("CMY")};
    makeRig({names});
    chase.stage = {1};
    chase.steps = 2;
    auto prime = [&] {
        // Only step 1 of the two is filled, so a 50 at step 2 shows that the channel was moved by
        // one step.
        for (long c = 1; c <= 8; ++c)
            chase.levels[{c, 1}] = 50;
    };
    ShapeGeneratorWin& tool = ShapeGeneratorWin::instance();
    tool.ShapeGeneratorWin::Form_Activate();
    prime();
    tool.Combo1->setCurrentText(QStringLiteral("RGB"));
    tool.Command2_Click();
    for (long c = 1; c <= 4; ++c)
        EXPECT_EQ(chase.value(c, 2), 50) << names[c - 1].toStdString() << " moved by one step";
    EXPECT_EQ(chase.value(5, 2), 0);
    // The first shift has left its levels at step 2, and they would make the check for CMY pass by
    // themselves.
    chase.levels.clear();
    prime();
    tool.Combo1->setCurrentText(QStringLiteral("CMY"));
    tool.Command2_Click();
    for (long c = 5; c <= 7; ++c)
        EXPECT_EQ(chase.value(c, 2), 50) << names[c - 1].toStdString();
    EXPECT_EQ(chase.value(8, 2), 0) << "CMY is not shifted under its own name";
    EXPECT_EQ(chase.value(1, 2), 0);
}

TEST_F(ShapeWindowsTest, ChannelTypesListEachNameOnceWithTheColourGroups) {
    makeRig(
        {{QStringLiteral("tilt"), QStringLiteral("red"), QStringLiteral("pan")}, {QStringLiteral("pan")}});
    // CMY and RGB are listed though no head has such a channel, and pan appears once for its two
    // heads. Capitals sort before small letters.
    EXPECT_EQ(channelTypeNames(),
              (QStringList{QStringLiteral("CMY"), QStringLiteral("RGB"), QStringLiteral("pan"),
                           QStringLiteral("red"), QStringLiteral("tilt")}));
    // Only pan is on both heads, and the colour groups are not added here.
    EXPECT_EQ(channelsCommonTo({1, 2}), QStringList{QStringLiteral("pan")});
}

TEST_F(ShapeWindowsTest, AdvancedFxToolScreenshot) {
    chase.steps = 20;
    // A head in the middle keeps the whole circle in the picture, as its levels run from 63 to
    // 191.
    ZLC1::dmxValues(1) = 127;
    ZLC1::dmxValues(2) = 127;
    ShapeGeneratorWin::engine().drawCircle(64, 64, 1, 1, true);
    ShapeGeneratorWin& tool = ShapeGeneratorWin::instance();
    tool.Offsettxt->setText(QStringLiteral("1"));
    tool.RotateTXT->setText(QStringLiteral("45"));
    tool.Combo1->setCurrentText(QStringLiteral("dimmer"));
    tool.show();
    tool.joystickAt(QPoint(1250, 1250));
    // The preview is refreshed after the circle has been written, so that the picture shows its
    // steps.
    tool.RefreshShape_Click();
    const QImage shot = tool.grab().toImage();
    ASSERT_TRUE(shot.save(shotPath("advanced_fx_tool.png")));
    EXPECT_GT(shot.width(), 350);
    myDialog::instance().open();
    ASSERT_TRUE(myDialog::instance().grab().save(shotPath("shape_dialog.png")));
}

TEST_F(ShapeWindowsTest, ChooserPreviewsCapitalZshOnlyAndMakesBitmapsOffScreen) {
    MovementShape square;
    // The last point repeats the first one, which closes the square in the preview.
    square.points = {{50, 50}, {200, 50}, {200, 200}, {50, 200}, {50, 50}};
    writeFile(QStringLiteral("Shapes/Square.ZSH"), encodeShape(square));
    writeFile(QStringLiteral("Shapes/lower.zsh"), encodeShape(square));
    writeFile(QStringLiteral("Shapes/Old.zshold"), encodeShape(square));
    writeFile(QStringLiteral("Shapes/Note.txt"), "x");
    dialogFileShapes& chooser = dialogFileShapes::instance();
    chooser.refreshList();
    ASSERT_EQ(chooser.File1->count(), 3) << "the pattern ignores case and takes longer extensions";
    chooser.fileClicked(QStringLiteral("Square.ZSH"));
    ASSERT_EQ(chooser.Picture1->steps().size(), 5);
    // The first segment ends at the second point, 200/50: (255 - 200) x 10 = 550 and (255 - 50) x
    // 10 = 2050.
    EXPECT_EQ(chooser.Picture1->steps()[0].to, QPoint(550, 2050));
    // The file is made empty first. If it were previewed after all, the count would drop to 0,
    // where a second square would also give 5 and hide the mistake.
    writeFile(QStringLiteral("Shapes/lower.zsh"), encodeShape(MovementShape{}));
    chooser.fileClicked(QStringLiteral("lower.zsh"));
    EXPECT_EQ(chooser.previewStepCount, 5) << "only .ZSH in capitals is previewed";

    ASSERT_FALSE(chooser.isVisible());
    // The bitmaps are drawn without showing the chooser, and they take the size of its picture
    // box.
    dialogFileShapes::checkShapeFolders();
    const QImage bitmap(file(QStringLiteral("Images/Shapes/Square.bmp")));
    ASSERT_FALSE(bitmap.isNull()) << "made without the window on screen";
    EXPECT_EQ(bitmap.size(), chooser.Picture1->size());
    EXPECT_EQ(bitmap.pixelColor(1, 1), QColor(Qt::black));
    EXPECT_EQ(bitmap.pixelColor(100, 137), QColor(Qt::white)) << "a segment of the path";
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Images/Shapes/lower.bmp"))));
    // The answer hangs on the first file in the list alone, so it stays false although Square.bmp
    // has just been made.
    EXPECT_FALSE(chooser.checkIfDirecotoryWasCreated()) << "the first listed file, lower.zsh, never gets one";
    ASSERT_TRUE(chooser.grab().save(shotPath("shape_chooser.png")));
}

TEST_F(ShapeWindowsTest, ChooserAppliesTheChosenShapeToTheSelection) {
    MovementShape s;
    s.points = {{127, 127}, {137, 117}};
    writeFile(QStringLiteral("Shapes/Nod.ZSH"), encodeShape(s));
    chase.steps = 0;
    ZLC1::dmxValues(1) = 60;
    dialogFileShapes& chooser = dialogFileShapes::instance();
    ShapeGeneratorWin::instance().loadShapeMenu(false);
    EXPECT_TRUE(chooser.isVisible());
    // The list is read again so that it holds the shape written above, which is then picked as row
    // 0.
    chooser.refreshList();
    chooser.File1->setCurrentRow(0);
    QTest::mouseClick(chooser.btnOk, Qt::LeftButton);
    EXPECT_EQ(chase.steps, 2);
    // The shape is placed relative to the live pan: 60 + 137 - 127 = 70 at the second step.
    EXPECT_EQ(chase.value(1, 2), 70);
    EXPECT_FALSE(chooser.isVisible());
}

} // namespace
