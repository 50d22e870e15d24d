#pragma once
// What the visualizer window sends to its 3D view: the scene built from the
// patch, the frame push that follows the live output, the room, the inserted
// objects and the fixtures' places read back into the show state. Plain
// logic over the show state and a Control3D; the window owns one Scene for
// as long as it is open.
#include "platform/Arr.h"
#include "visualizer/Control3D.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <vector>

namespace visualizer {

// Room units and the stage plot's twips: one unit is 700 twips across and
// 200 twips deep; room 0 lies 5600 twips right of half the screen width and
// 1600 twips below the plot's top.
namespace placement {
float roomXFromIcon(double iconLeftTwips, double halfScreenTwips);
float roomZFromIcon(double iconTopTwips);
qint32 iconLeftFromRoomX(float x, double halfScreenTwips);
qint32 iconTopFromRoomZ(float z);
qint32 detachedWidthFromRoomX(float x);
qint32 detachedDepthFromRoomZ(float z);
} // namespace placement

// The 3D view's own places of fixtures 1..256, used while it is detached
// from the stage plot: width and depth in the plot's twips less the half
// screen, height in hundredths. They live in the show's detached-layout
// tables (width in detachedLayoutY, depth in detachedLayoutX, height in
// detachedLayoutRotation, the order the show file stores them in), so a
// detached view comes back as it was left after the show is saved and loaded.
struct DetachedPlaces {
    static constexpr int count = 256;
    enum class Which { width, depth, height };
    class List {
      public:
        explicit constexpr List(Which w) : which_(w) {}
        qint32& operator[](size_t f) const;

      private:
        Which which_;
    };
    List width{Which::width};
    List depth{Which::depth};
    List height{Which::height};
    // Every place back to 0: the view follows the stage plot again.
    void clear();
};
DetachedPlaces& detachedPlaces();

// The pictures the scene loads, confined to their folders.
QString imagesFolder();
QString wallTexturesFolder();
QString objectsFolder();
// The path of a picture named in a profile or the show, or "" when the name
// is not a plain file name of the folder.
QString pictureIn(const QString& folder, const QString& name);

// A fixture the view shows: patched, and not a pixel of an LED matrix.
bool inView(long fixture);

class Scene {
  public:
    explicit Scene(Control3D& control);

    Control3D& control;

    // ---- window state ----
    bool detachedFromLayout = false;
    double halfScreenTwips = 0;
    QStringList textures; // entry n (from 1) is the view's texture n
    float beamIntensityFactor = 0.45f;
    bool autoRotateOn = false;
    float autoRotateAngle = 0;
    int beamQuality = 6;
    bool shadowsOn = false;

    // What the push reads of one fixture, resolved from its profile and the
    // patch once, so that a tick compares levels and parses nothing.
    struct Plan {
        bool shown = false;
        // Absolute channels, 0 for none.
        long pan = 0, panFine = 0, tilt = 0, tiltFine = 0, dimmer = 0, shutter = 0, goboRotation = 0;
        long wheel = 0, gobo = 0;
        long red = 0, green = 0, blue = 0, white = 0, amber = 0, cyan = 0, magenta = 0, yellow = 0;
        bool mixes = false, subtractive = false;
        // The shutter role comes only from "strobe rate": 0 there is no strobe,
        // so the beam is open.
        bool strobeRateShutter = false;
        // The channels the fixture's look reads: unchanged levels there mean
        // nothing to push.
        long lo = 0, hi = -1;
        struct Range {
            qint32 from, too;
            qint32 value; // a colour, or a texture number (0: none found)
            bool numeric;
        };
        std::vector<Range> wheelRanges, goboRanges; // the named ranges, in order
        bool dimmerColour = false;                  // range 1 of channel 2 names a colour
        Range dimmerRange{0, 0, 0, false};
    };
    std::vector<Plan> plans; // by fixture number

    // What was last pushed of each fixture.
    struct Sent {
        qint32 pan = 0, panFine = 0, tilt = 0, tiltFine = 0, dimmer = 0, shutter = 0, colour = 0, gobo = 0;
        long beamColour = -1;           // the colour last sent, -1 for none yet
        long wheelColour = 0xFFFFFF;    // the colour wheel's (or dimmer range's) part
        bool noDimmerIntensity = false; // full intensity sent for a fixture without a dimmer
        bool force = false;             // push every value on the next tick
        bool recheck = false;           // run the change tests on the next tick
    };
    std::vector<Sent> sent; // by fixture number

    // ---- edit state ----
    long editedFixture = 0;
    int editedObject = 0;
    bool editingFixture = false;
    bool editingObject = false;

    // Sizes the per-fixture and per-channel stores to the show, keeping
    // their entries (the channel count grows while the window is open when
    // a universe is added).
    void fitStores();
    // The whole load: textures, fixtures, objects, surfaces, fog and shadows
    // off, mixed colours reset and the "Isometric Top" camera.
    void load();

    static int modelTypeFor(const QString& fixtureType);
    void loadTextures();
    void buildScene();
    void applySurfaceTextures();
    void updateFixtureColourAndGobo(long fixture);
    void pushFixtureStates();
    // Resolves the plans again when the patch changed (cheap when it did not).
    void refreshPlans();
    // The beam colour of a fixture from its mixing channels and its wheel.
    long beamColour(long fixture) const;
    // The shutter level the view is sent: a strobe-rate shutter at 0 is open.
    qint32 shutterSent(long fixture, qint32 level) const;

    void setCamera(float elevation, float azimuth, float third);
    // One of the view orientations: stops the auto rotation.
    void orient(float elevation, float azimuth);
    // A dimension not in (0, 1000) becomes 20, in the caller's variable too.
    void changeRoomSize(float& height, float& width, float& length);
    void placeFixturesFromLayout();
    void setBeamQualityAll(int quality);
    void setFogDensity(float factor);
    void setShadows(bool on);

    // Where the scene build puts a fixture.
    float fixtureX(long fixture) const;
    float fixtureZ(long fixture) const;
    static float fixtureHeight(long fixture);

    // ---- placement read back into the show state ----
    void storeFixtureRotations();
    void storeFixturePositions();

    // ---- inserted objects ----
    static float scaleSent(float percent);
    static void colourFractions(qint32 colour, float& red, float& green, float& blue);
    void sendAllObjects();
    void highlightObject(int object);
    void highlightFixture(long fixture);
    void refreshObjectCollection();
    void deleteEditedObject();
    // The preview model of the insert dialog; false when the file is not a
    // model of the objects folder.
    bool previewObject(const QString& path);
    // Inserts the model with colour and scales in percent. Refuses (false,
    // with a message) a path outside the objects folder and a scale that is
    // not in (0, 1000).
    bool insertObject(const QString& path, qint32 colour, float scaleX, float scaleY, float scaleZ);
    // The object part of a pick in the view (the window fills its panel).
    void objectPicked(float x, float y, float z, float rx, float ry, float rz, int object);
    // The part of a fixture pick that marks it.
    void fixturePicked(int fixture);
    // Enter in the coordinate panel for the picked object.
    bool applyObjectTransform(const std::array<float, 6>& values);

    // A model path stored with the show, made full and confined to the
    // program folder's objects folder; "" when it lies elsewhere.
    static QString modelPathFor(const QString& stored);
    // The stored form of a full model path ("\3dObjects\..."), or "" when it
    // lies outside the objects folder.
    static QString storedModelPath(const QString& full);

  private:
    Plan planFor(long fixture) const;
    void pushFixture(long fixture);
    std::vector<qint32> planKey_, keyScratch_;
    std::array<quint64, 13> planGenerations_{};
    std::vector<qint32> lastLevels_; // by channel, the levels of the last push (-1 before)
    void pushPanOrTilt(long fixture, long channel, long fine, qint32& sentCoarse, qint32& sentFine, bool pan);
};

} // namespace visualizer
