/*
 * Checks how the scene turns stage plot and show data into 3D view operations, and how places read
 * back from the view return to that data. One rule serves both directions: 700 icon units make one
 * room unit across and 200 make one unit deep, each shifted by 8 units. Rotations and heights are
 * stored in hundredths. The tests compare the recorded calls, the show's globals and the lists of
 * detached places.
 */
#include "RecordingControl.h"
#include "VisTestShow.h"
#include "core/ShowIO.h"
#include "core/ShowScene.h"
#include "core/ZLC1.h"
#include "support/TestEnv.h"
#include "visualizer/VisualizerScene.h"

using namespace ZLC1;
using visualizer::Scene;

class SceneTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        vistest::freshShow();
        showscene::dropWallImages();
        showscene::dropObjectList();
        writeFile("images/circle.bmp", "BM");
        writeFile("images/star.bmp", "BM");
        // This picture exists beside the images folder, so a gobo name leading to it is refused
        // for its place and not because the file is absent.
        writeFile("outside.bmp", "BM");
    }
    vistest::RecordingControl view;
    Scene scene{view};
    QString images(const char* name) const { return folder() + "/images/" + name; }
};

TEST_F(SceneTest, AddsEveryPatchedFixtureAtItsStagePlotPlace) {
    scene.halfScreenTwips = 7200;
    vistest::patch(1, 1, 1);
    // fixtureIconY gives the place across and fixtureIconX the depth: 10 - 8 = 2 and 3 - 8 = -5,
    // the x and z expected below.
    fixtureIconY(1) = 7200 + 700 * 10; // left edge: 10 units right of half the screen
    fixtureIconX(1) = 200 * 3;         // top edge
    fixture3dX(1) = 4500;
    fixture3dRotation(1) = 0;
    vistest::patch(2, 2, 20);
    // fixture3dRotation carries the height in hundredths: 1250 becomes 12.5, and the 0 of fixture
    // 1 falls back to 15.
    fixture3dRotation(2) = 1250;
    vistest::patch(3, 3, 30);
    fixtureIsMatrix(3) = QStringLiteral("YesMatrix");
    dmxValues(20) = 99;
    scene.buildScene();

    const QStringList added = view.named("addFixture");
    ASSERT_EQ(added.size(), 2) << "a matrix pixel is never shown";
    EXPECT_EQ(added[0], "addFixture(2,15,-5,0,0,1,fixture1,540,270,1,0.5,1,true,1)");
    EXPECT_EQ(added[1], "addFixture(-18.28572,12.5,-8,0,0,2,fixture2,0,0,1,0.5,1,true,3)");
    EXPECT_TRUE(view.calls.contains("setFixtureScale(1,0.5,0.5,0.5)"));
    EXPECT_TRUE(view.calls.contains("setFixtureScale(2,1,1,1)")) << "a Par 64 stands at full size";
    EXPECT_TRUE(view.calls.contains("setFixtureBeamAngle(1,16)")) << "no beam angle: 16";
    EXPECT_TRUE(view.calls.contains("setFixtureBeamAngle(2,30)"));
    // 4500 hundredths are 45 degrees, and 0.03 is added on the way out; storing takes it off
    // again.
    EXPECT_TRUE(view.calls.contains("setFixtureRotationX(1,45.03)"));
    EXPECT_TRUE(view.calls.contains("setFixtureIntensity(2,99)"));
    // The room goes out after each fixture, corrected to 20 for a new show.
    EXPECT_EQ(view.named("setRoomHeight").size(), 2);
    EXPECT_EQ(roomWidth, 20.0f);
}

TEST_F(SceneTest, ModelsByFixtureType) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"Moving Yoke", 1}, {"Mini Mac", 2},      {"Par 64", 3},  {"Strobe", 3},
        {"Laser", 3},       {"Moving Mirror", 5}, {"Scanner?", 5}};
    for (const auto& [type, model] : cases)
        EXPECT_EQ(Scene::modelTypeFor(QLatin1String(type)), model) << type;
}

TEST_F(SceneTest, DetachedFixturesUseTheirOwnPlacesAndThosePastTheListFollowThePlot) {
    scene.halfScreenTwips = 0;
    scene.detachedFromLayout = true;
    visualizer::detachedPlaces().clear();
    fixtureIconY(300) = 111;
    visualizer::detachedPlaces().width[1] = 700 * 9;
    visualizer::detachedPlaces().depth[1] = 200 * 9;
    vistest::patch(1, 2, 1);
    vistest::patch(2, 2, 2);
    vistest::patch(300, 2, 3);
    fixtureIconY(300) = 700 * 10;
    fixtureIconX(300) = 200 * 10;
    // 6300 / 700 - 8 = 1, taken from the detached list and not from the plot.
    EXPECT_EQ(scene.fixtureX(1), 1.0f);
    EXPECT_EQ(scene.fixtureZ(1), 1.0f);
    EXPECT_EQ(scene.fixtureX(2), -8.0f) << "no stored place: -8";
    EXPECT_EQ(scene.fixtureX(300), 2.0f);
    EXPECT_EQ(scene.fixtureZ(300), 2.0f);
}

TEST_F(SceneTest, TexturesComeFromTheirFoldersAndSurfacesTakeTheLastSix) {
    vistest::patch(1, 1, 1);
    writeFile("3dObjects/Wall Textures/Generic.bmp", "BM");
    writeFile("3dObjects/Wall Textures/floor.bmp", "BM");
    writeFile("3dObjects/Wall Textures/brick.bmp", "BM");
    showscene::wallImages().leftWall = file("3dObjects/Wall Textures/brick.bmp");
    showscene::wallImages().ceiling = file("3dObjects/Wall Textures/brick.png");
    scene.loadTextures();
    // The fixture's gobos fill the first four slots and the surfaces the last six. The refused
    // name keeps slot 3 as an empty string, so later texture numbers do not shift.
    ASSERT_EQ(scene.textures.size(), 1 + 3 + 6);
    EXPECT_EQ(scene.textures[0], images("circle.bmp"));
    EXPECT_EQ(scene.textures[2], images("star.bmp"));
    EXPECT_TRUE(scene.textures[3].isEmpty()) << "a name leading out of the pictures folder loads nothing";
    EXPECT_EQ(scene.textures[4], file("3dObjects/Wall Textures/Generic.bmp"))
        << "not a .bmp: the generic wall";
    EXPECT_EQ(scene.textures[6], file("3dObjects/Wall Textures/brick.bmp"));
    EXPECT_EQ(scene.textures[9], file("3dObjects/Wall Textures/floor.bmp"));
    for (const QString& call : view.named("loadTexture"))
        EXPECT_FALSE(call.contains("outside")) << call.toStdString();
    view.clear();
    scene.applySurfaceTextures();
    // A texture's number is its index plus 1: the left wall at textures[6] is sent as 7, and the
    // floor at textures[9] as 10.
    EXPECT_EQ(view.calls,
              QStringList({"setSurfaceTexture(0,7)", "setSurfaceTexture(1,6)", "setSurfaceTexture(2,5)",
                           "setSurfaceTexture(3,10)", "setSurfaceTexture(4,9)", "setSurfaceTexture(5,8)"}));
}

TEST_F(SceneTest, RoomSizesOutsideTheRangeBecomeTwenty) {
    // Sizes above 0 and below 1000 stay; others become 20, each dimension on its own, which is why
    // the width of 10 survives. The height is corrected in the caller's variable as well, so h is
    // compared too.
    const std::vector<std::pair<float, float>> cases = {
        {0, 20}, {-5, 20}, {1000, 20}, {999.9f, 999.9f}, {0.5f, 0.5f}};
    for (const auto& [in, out] : cases) {
        float h = in, w = 10, l = in;
        scene.changeRoomSize(h, w, l);
        EXPECT_EQ(h, out) << in;
        EXPECT_EQ(roomHeight, out) << in;
        EXPECT_EQ(roomLength, out) << in;
        EXPECT_EQ(view.getRoomHeight(), out) << in;
        EXPECT_EQ(roomWidth, 10.0f);
    }
}

TEST_F(SceneTest, PlaceFromLayoutMovesAcrossAndDeepOnly) {
    scene.halfScreenTwips = 1400;
    vistest::patch(1, 2, 1);
    fixtureIconY(1) = 1400 + 700 * 8;
    fixtureIconX(1) = 200 * 8;
    scene.placeFixturesFromLayout();
    EXPECT_EQ(view.calls, QStringList({"setFixturePositionX(1,0)", "setFixturePositionZ(1,0)"}));
}

TEST_F(SceneTest, ReadBackStoresRotationsHeightAndTheIconPlaces) {
    scene.halfScreenTwips = 7200;
    vistest::patch(1, 2, 1);
    vistest::patch(300, 2, 2);
    view.places[1] = {2.0f, 12.5f, -1.0f, 10.03f, 90.0f, -45.0f};
    view.places[300] = {1.0f, 3.0f, 1.0f, 0.03f, 0, 0};
    scene.storeFixtureRotations();
    scene.storeFixturePositions();
    // The view's places hold x, height, z and then the rotations. (10.03 - 0.03) x 100 = 1000; the
    // offset is on the x rotation alone, as 90 gives 9000.
    EXPECT_EQ(fixture3dX(1), 1000);
    EXPECT_EQ(fixture3dY(1), 9000);
    EXPECT_EQ(fixture3dZ(1), -4500);
    EXPECT_EQ(fixture3dRotation(1), 1250);
    EXPECT_EQ(fixtureIconY(1), 7200 + 1400 + 5600);
    EXPECT_EQ(fixtureIconX(1), -200 + 1600);
    // Detached: the view's own lists change, the stage plot stays.
    scene.detachedFromLayout = true;
    visualizer::detachedPlaces().clear();
    // Set after the first store, which has already written this icon from the view, so 111 shows
    // whether the detached store touches it.
    fixtureIconY(300) = 111;
    view.places[1] = {-1.0f, 5.0f, 2.0f, 0.03f, 0, 0};
    scene.storeFixturePositions();
    // Detached widths leave out half the screen: -1 x 700 + 5600 = 4900, with no 7200 added.
    EXPECT_EQ(visualizer::detachedPlaces().width[1], -700 + 5600);
    EXPECT_EQ(visualizer::detachedPlaces().depth[1], 400 + 1600);
    EXPECT_EQ(visualizer::detachedPlaces().height[1], 500);
    EXPECT_EQ(fixtureIconY(1), 7200 + 1400 + 5600);
    EXPECT_EQ(fixtureIconY(300), 111) << "past the stored lists a fixture keeps its plot place";
    EXPECT_EQ(fixture3dRotation(300), 300);
    // The detached places travel with the show.
    const showfile::ShowFileData saved = showio::capture();
    // Cleared between capture and apply so that the values checked next can come from the saved
    // show alone.
    visualizer::detachedPlaces().clear();
    showio::apply(saved);
    EXPECT_EQ(visualizer::detachedPlaces().width[1], -700 + 5600);
    EXPECT_EQ(visualizer::detachedPlaces().depth[1], 400 + 1600);
    EXPECT_EQ(visualizer::detachedPlaces().height[1], 500);
}
