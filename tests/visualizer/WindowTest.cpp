/*
 * Opens the visualizer window through the application's own services and checks what reaches its
 * view, its scene and the show's stored data. SetUp builds a two-fixture show and clears the state
 * that all tests share; each test then opens the window, drives it by a master tick, direct calls
 * or synthetic mouse and key events, and reads the results back. Settings, pictures and fixture
 * places are put in place before the window opens. The insertion test works on a scene without a
 * window, with a control that records its calls as text. TearDown unloads the window whatever the
 * test did.
 */
#include "RecordingControl.h"
#include "VisTestShow.h"
#include "core/ShowScene.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "core/services/Visualizer.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/TestEnv.h"
#include "visualizer/Model3ds.h"
#include "visualizer/SoftRenderer.h"
#include "visualizer/frmObjectDeleteStatus.h"
#include "visualizer/yarvexVisualizerForm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QPushButton>
#include <vector>

using namespace ZLC1;
using visualizer::yarvexVisualizerForm;

namespace {
// A red, open-beam spot and a blue LED wash without a dimmer.
void twoFixtureRig() {
    // Resets the whole show, so it has to come before the patches and levels.
    vistest::freshShow();
    vistest::patch(1, 1, 1);
    vistest::patch(2, 3, 20);
    // Class 3 has red, green and blue on its channels 1 to 3; patched at 20, its blue is 20 + 3 -
    // 1 = 22.
    dmxValues(22) = 255; // the LED's blue
    dmxValues(1) = 128;  // pan centre
    dmxValues(3) = 96;   // tilt a little forward
    dmxValues(5) = 255;  // full
    // Fixture 1 starts at channel 1, so its role channels are the class's own numbers: 5 is the
    // dimmer and 6 the colour wheel, where 60 falls in the red range 50 to 99.
    dmxValues(6) = 60;   // red on the wheel
    // Holds the height in hundredths: 1500 is 15.00, just as a height of 7.5 is stored as 750 when
    // the window closes.
    fixture3dRotation(1) = 1500;
    fixture3dRotation(2) = 1500;
}

// A cube of side 2 around its origin.
QByteArray cube() {
    visualizer::Mesh m;
    // The three bits of i pick the signs of x, y and z, so vertex 5 (binary 101) is (1, -1, 1).
    // The triangles below rely on this numbering.
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
    // Two triangles for each of the six sides, the 12 faces that the insertion test expects to
    // read back.
    const int f[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                          {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
    for (const auto& t : f)
        m.faces.push_back({t[0], t[1], t[2]});
    return visualizer::write3ds(m);
}
} // namespace

class VisualizerWindowTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true;
        twoFixtureRig();
        // The object list and wall images belong to the process, not to a test; models left from
        // an earlier test would upset the list sizes checked below.
        showscene::dropObjectList();
        showscene::dropWallImages();
        installAllSeams();
        visualizer::detachedPlaces().clear();
        // Detached, so the places do not hang on the test screen's width.
        writeFile("zlc.ini", "[Visualizer]\nDisconnect=True\n");
        // 700 width units make one room unit, with x = 0 at 8 * 700: 5 - 8 = -3 here and 11 - 8 =
        // 3 for fixture 2. A depth of 200 * 8 is z = 0.
        visualizer::detachedPlaces().width[1] = 700 * 5;  // x -3
        visualizer::detachedPlaces().depth[1] = 200 * 8;  // z 0
        visualizer::detachedPlaces().width[2] = 700 * 11; // x 3
        visualizer::detachedPlaces().depth[2] = 200 * 8;
    }
    void TearDown() override {
        // Also runs after tests that never opened the window or have already unloaded it, so
        // unloading must do no harm then.
        services::appShell().unloadWindow(win::visualizer);
        ProgramFolderTest::TearDown();
    }
};

TEST_F(VisualizerWindowTest, TheTopBarOpensTheWindowAndTheMasterTickDrivesItsView) {
    // Taken before the window opens, to show at the end that closing it took its source off the
    // tick again.
    const size_t sourcesBefore = frmPlayBackManager::instance().tickSources.orders().size();
    QPushButton* button = frmTop::instance().cmdTop[6];
    ASSERT_TRUE(button->isEnabled());
    button->click();
    yarvexVisualizerForm* w = yarvexVisualizerForm::current();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(services::programmer().formIsLoaded(win::visualizer));
    EXPECT_TRUE(frmPlayBackManager::instance().VisualizerVisible);
    // The tick carries dmxValues to the view; the fixtures checked below hold what this one push
    // left.
    frmPlayBackManager::instance().runMasterTick();
    const auto& fixtures = w->view->fixtures();
    ASSERT_EQ(fixtures.size(), 2u);
    EXPECT_EQ(fixtures.at(1).colour, 255) << "red from the colour wheel";
    // 115 is the view's figure for a dimmer at 255, and a fixture without a dimmer gets the same.
    EXPECT_EQ(fixtures.at(1).intensity, 115);
    EXPECT_EQ(fixtures.at(2).colour, 0xFF0000) << "the LED's mixed colour, 0x00BBGGRR";
    EXPECT_EQ(fixtures.at(2).intensity, 115) << "no dimmer: full";

    w->resize(800, 600);
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    ASSERT_TRUE(shot.save(testsupport::screenshotFolder() + QStringLiteral("/visualizer_two_beams.png")));
    // Both beams light pixels in their own colours.
    int red = 0, blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // A pixel counts only if one colour leads both others by more than 60: (200, 130, 130)
            // is red, while greys and white count for neither.
            if (c.red() > c.green() + 60 && c.red() > c.blue() + 60) ++red;
            if (c.blue() > c.green() + 60 && c.blue() > c.red() + 60) ++blue;
        }
    EXPECT_GT(red, 500);
    EXPECT_GT(blue, 500);

    services::appShell().unloadWindow(win::visualizer);
    EXPECT_EQ(yarvexVisualizerForm::current(), nullptr);
    EXPECT_FALSE(services::programmer().formIsLoaded(win::visualizer));
    EXPECT_FALSE(frmPlayBackManager::instance().VisualizerVisible);
    EXPECT_EQ(frmPlayBackManager::instance().tickSources.orders().size(), sourcesBefore)
        << "the push left the tick";
}

// A rig that the stage plot hangs well outside the room's walls opens in
// sight; a drag on empty space, or a right drag anywhere, turns the camera
// and moves nothing, while a left drag that starts on a fixture moves it.
TEST_F(VisualizerWindowTest, TheRigOpensInSightAndADragOffTheFixturesTurnsTheCamera) {
    vistest::freshShow();
    // Eight spots, 20 channels apart: fixture 8 starts at 1 + 7 * 20 = 141 and uses 141 to 148.
    for (long f = 1; f <= 8; ++f) {
        vistest::patch(f, 1, 1 + (f - 1) * 20);
        ZLC1::fixtureIconX(f) = 6000;               // its top on the stage plot: far downstage
        ZLC1::fixtureIconY(f) = 1000 + f * 1200.0f; // its left: all to one side
    }
    services::stagePlot().layoutIcons(1);
    // Replaces the ini from SetUp before the window opens, so the places come from the stage
    // plot's icons and not from detachedPlaces.
    writeFile("zlc.ini", "[Visualizer]\nDisconnect=False\n");
    frmTop::instance().cmdTop[6]->click();
    yarvexVisualizerForm* w = yarvexVisualizerForm::current();
    ASSERT_NE(w, nullptr);
    w->resize(800, 600);
    QCoreApplication::processEvents();
    QWidget* view = w->view->widget();
    const QRectF seen(QPointF(0, 0), QSizeF(view->size()));
    for (long f = 1; f <= 8; ++f) {
        const QPointF at = w->view->screenPointOf(int(f));
        EXPECT_TRUE(seen.contains(at)) << "fixture " << f << " at " << at.x() << "," << at.y() << " of "
                                       << view->width() << "x" << view->height();
    }
    // All positions in one flat list, so a single comparison notices a shift of any fixture on any
    // axis.
    const auto places = [&] {
        std::vector<float> p;
        for (const auto& [n, fx] : w->view->fixtures())
            p.insert(p.end(), {fx.pos[0], fx.pos[1], fx.pos[2]});
        return p;
    };
    // Sends the press, four moves at quarter steps and the release straight to the view's widget:
    // from x 4 to 104 the moves land on 29, 54, 79 and 104. As Qt has it, a move names no button
    // of its own but carries the held one, and the release carries none.
    const auto drag = [&](QPointF from, QPointF to, Qt::MouseButton button) {
        QMouseEvent press(QEvent::MouseButtonPress, from, view->mapToGlobal(from), button, button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        for (int k = 1; k <= 4; ++k) {
            const QPointF p = from + (to - from) * (k / 4.0);
            QMouseEvent move(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, button,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(view, &move);
        }
        QMouseEvent up(QEvent::MouseButtonRelease, to, view->mapToGlobal(to), button, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(view, &up);
    };
    const std::vector<float> hung = places();
    const QPointF one = w->view->screenPointOf(1);
    QPointF before = one;
    drag(QPointF(4, 4), QPointF(104, 44), Qt::LeftButton);
    EXPECT_EQ(places(), hung) << "a drag on empty space moves no fixture";
    EXPECT_GT(QLineF(w->view->screenPointOf(1), before).length(), 5) << "it turns the camera";
    // Read again because the turned camera has shifted fixture 1 on screen; the old point might no
    // longer hit it.
    before = w->view->screenPointOf(1);
    drag(before, before + QPointF(-80, 0), Qt::RightButton);
    EXPECT_EQ(places(), hung) << "a right drag over a fixture moves no fixture";
    EXPECT_GT(QLineF(w->view->screenPointOf(1), before).length(), 5) << "it turns the camera";
    // An orientation frames the rig again; a left drag from a fixture moves it.
    w->scene.orient(0, 0); // "View Orientation" > "Front"
    const QPointF front = w->view->screenPointOf(1);
    drag(front, front + QPointF(60, 0), Qt::LeftButton);
    // Comparing with the first positions still works, as both earlier drags were shown to move
    // nothing.
    EXPECT_NE(places(), hung) << "a left drag from a fixture moves it";
}

TEST_F(VisualizerWindowTest, OpeningAgainReplacesTheWindowAndClosingStoresThePlaces) {
    services::appShell().showWindow(win::visualizer);
    yarvexVisualizerForm* first = yarvexVisualizerForm::current();
    ASSERT_NE(first, nullptr);
    services::appShell().showWindow(win::visualizer);
    yarvexVisualizerForm* second = yarvexVisualizerForm::current();
    ASSERT_NE(second, nullptr);
    const auto orders = frmPlayBackManager::instance().tickSources.orders();
    // A first window that stayed registered after being replaced would make this 2.
    EXPECT_EQ(std::count(orders.begin(), orders.end(), playback::tickorder::visualizer), 1);
    second->view->setFixturePositionY(1, 7.5f);
    services::appShell().unloadWindow(win::visualizer);
    EXPECT_EQ(fixture3dRotation(1), 750);
}

TEST_F(VisualizerWindowTest, TheStagePlotsSelectionReachesThePanelInEditMode) {
    services::appShell().showWindow(win::visualizer);
    yarvexVisualizerForm* w = yarvexVisualizerForm::current();
    // Edit mode goes on before the selection arrives, as the panel is expected to follow it in
    // that mode.
    w->clkEditMode->trigger();
    services::visualizer().visualizerSelectFixture(2);
    EXPECT_EQ(w->scene.editedFixture, 2);
    // The first coordinate is x, and SetUp hung fixture 2 at x = 3.
    EXPECT_EQ(w->coordinateText[0]->text(), QStringLiteral("3.00"));
}

TEST_F(VisualizerWindowTest, AModelIsInsertedAndDeletedWithRenumbering) {
    writeFile("3dObjects/cube.3ds", cube());
    // Declared before scene, which works on it, so that scene is destroyed first.
    vistest::RecordingControl view;
    visualizer::Scene scene(view);
    // Colours are 0x00BBGGRR, so models 1, 2 and 3 are red, green and blue.
    for (qint32 colour : {0x0000FF, 0x00FF00, 0xFF0000})
        ASSERT_TRUE(scene.insertObject(file("3dObjects/cube.3ds"), colour, 100, 50, 200));
    ASSERT_EQ(showscene::objectList().size(), 3u);
    EXPECT_EQ(showscene::objectList()[0]->fileNamePath, QStringLiteral("\\3dObjects\\cube.3ds"));
    // A scale of 100 is sent as 33.3, and the second and third scales change places: 100, 50, 200
    // becomes 33.3, 66.6, 16.65. Red arrives as 1,0,0.
    EXPECT_TRUE(
        view.calls.contains(QStringLiteral("addObject(0,0,0,0,0,0,33.3,66.6,16.65,1,0,0,%1,object1,1,true)")
                                .arg(file("3dObjects/cube.3ds"))));
    // Refused: a scale of 0 and a model outside the objects folder.
    writeFile("elsewhere/cube.3ds", cube());
    EXPECT_FALSE(scene.insertObject(file("3dObjects/cube.3ds"), 0, 0, 100, 100));
    EXPECT_FALSE(scene.insertObject(file("elsewhere/cube.3ds"), 0, 100, 100, 100));
    // The text begins with the objects folder but resolves outside it, so comparing the path's
    // beginning alone would let it in.
    EXPECT_FALSE(scene.insertObject(file("3dObjects/../elsewhere/cube.3ds"), 0, 100, 100, 100));
    EXPECT_EQ(showscene::objectList().size(), 3u);

    view.clear();
    // The last argument is the number of the picked model. Model 1 is red anyway, so it is model
    // 2, green by itself, that shows the highlight.
    scene.objectPicked(1, 2, 3, 0, 0, 0, 2);
    EXPECT_EQ(
        view.named("setObjectColour"),
        QStringList({"setObjectColour(1,1,0,0)", "setObjectColour(2,1,0,0)", "setObjectColour(3,0,0,1)"}))
        << "the picked one red, the others their own colours";
    view.clear();
    // All three models are removed and the two that remain are sent again, which keeps the numbers
    // running from 1 without a gap.
    scene.deleteEditedObject();
    EXPECT_EQ(view.named("removeObject"),
              QStringList({"removeObject(1)", "removeObject(2)", "removeObject(3)"}));
    const QStringList sent = view.named("addObject");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[1].contains(",0,0,1,") && sent[1].endsWith(",2,true)")) << "the former third is now 2";
    EXPECT_EQ(scene.editedObject, 0);

    // The real view reads the model.
    visualizer::SoftRenderer real;
    EXPECT_EQ(real.addObject(0, 0, 0, 0, 0, 0, 33.3f, 33.3f, 33.3f, 1, 1, 1, file("3dObjects/cube.3ds"), "o",
                             1, true),
              QStringLiteral("Success!"));
    // Shows that the cube survives the way through write3ds and the view's reader with all its
    // faces.
    EXPECT_EQ(real.objects().at(1).mesh.faces.size(), 12u);
}

TEST_F(VisualizerWindowTest, OpeningDrawsTheMissingPicturesAndKeepsTheOperatorsOwn) {
    writeFile("images/CIRCLE.BMP", "mine"); // the operator's, in another letter case
    services::appShell().showWindow(win::visualizer);
    EXPECT_EQ(readFile("images/CIRCLE.BMP"), QByteArray("mine"));
    // On a file system that tells letter case apart this would be a second file, so it shows that
    // the existing picture was matched regardless of case.
    EXPECT_FALSE(QFileInfo::exists(file("images/circle.bmp")));
    for (const char* made : {"3dObjects/Wall Textures/Generic.bmp", "3dObjects/Wall Textures/floor.bmp"}) {
        const QImage img(file(made));
        // A picture that is missing or cannot be read gives a null QImage of size 0 x 0, so the
        // size check covers both.
        EXPECT_EQ(img.size(), QSize(256, 256)) << made;
    }
    yarvexVisualizerForm* w = yarvexVisualizerForm::current();
    ASSERT_NE(w, nullptr);
    // 1 + 3 + 6 = 10. Texture numbers start at 1, so the last entry of this list is the view's
    // texture 10.
    EXPECT_EQ(w->scene.textures.size(), 10) << "the open beam, the spot's three gobos, six surfaces";
    EXPECT_EQ(w->scene.textures.back(), file("3dObjects/Wall Textures/floor.bmp"));
    EXPECT_NE(w->view->texture(10), nullptr) << "the floor picture is loaded";
    for (QSize size : {QSize(1920, 1080), QSize(1280, 800)}) {
        w->resize(size);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(testsupport::screenshotFolder() +
                                   QStringLiteral("/visualizer_room_%1.png").arg(size.width())));
    }
}

TEST_F(VisualizerWindowTest, DeletingAnObjectShowsTheNoticeUntilTheObjectsAreSentAgain) {
    // Stricter than SetUp: the only question allowed here is the one answered in advance below.
    allowUnexpectedPrompts = false;
    writeFile("3dObjects/cube.3ds", cube());
    services::appShell().showWindow(win::visualizer);
    yarvexVisualizerForm* w = yarvexVisualizerForm::current();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->scene.insertObject(file("3dObjects/cube.3ds"), 0x00FF00, 100, 100, 100));
    ASSERT_TRUE(w->scene.insertObject(file("3dObjects/cube.3ds"), 0x0000FF, 100, 100, 100));
    // Reports model 1 as the edited one, the way the view does, so that the Delete key has a model
    // to act on.
    w->view->objectEdited(1, 2, 3, 0, 0, 0, 1);

    visualizer::frmObjectDeleteStatus& notice = visualizer::frmObjectDeleteStatus::instance();
    // The notice comes and goes within one sendEvent call, so looking at it afterwards would miss
    // it. The filter counts its Show events and returns false to let each event through.
    struct Shows : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            count += e->type() == QEvent::Show;
            return false;
        }
    } shows;
    notice.installEventFilter(&shows);
    // Has to be queued before the key: sendEvent returns only after the deletion, its question
    // included, has run.
    dialogs().answer(platform::vbYes);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(w->view->widget(), &del);
    notice.removeEventFilter(&shows);

    EXPECT_GE(shows.count, 1) << "shown while the objects were sent again";
    EXPECT_FALSE(notice.isVisible()) << "gone once the objects are sent again";
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("Object Deleted Processing"));
    EXPECT_EQ(notice.lblStatus->text(), QStringLiteral("Object Deletion in Progress"));
    ASSERT_EQ(showscene::objectList().size(), 1u);
    // The green model was first and is the one deleted; the red one moved up.
    EXPECT_EQ(showscene::objectList()[0]->ObjectColor, 0x0000FF) << "the second is now the first";
    EXPECT_EQ(w->view->objects().size(), 1u);
    EXPECT_TRUE(notice.grab().save(testsupport::screenshotFolder() +
                                   QStringLiteral("/visualizer_delete_notice.png")));
}
