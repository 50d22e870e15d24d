#pragma once
// The operations the visualizer window drives its 3D view with, and the two
// events the view reports. The window's logic talks only to this interface,
// so the same code runs against the renderer of the window and against a
// recording fake in tests.
//
// Fixtures and objects are known by number; object 32000 is the insert
// dialog's preview. Colours are 0x00BBGGRR; object colours are fractions 0-1.
// Pan and tilt run 0-65280 (coarse x 255 + fine). Textures count from 1 in
// load order; texture 0 on a fixture is no gobo. Surfaces: 0 left wall,
// 1 right, 2 ceiling, 3 floor, 4 front, 5 back.
#include <QString>
#include <functional>

namespace visualizer {

constexpr int previewObjectNumber = 32000;

class Control3D {
  public:
    virtual ~Control3D() = default;

    virtual void resetView() = 0;
    // Returns the view's answer text, which nothing relies on.
    virtual QString addFixture(float x, float height, float z, float a, float b, int fixture,
                               const QString& name, long panRange, long tiltRange, float s1, float s2,
                               float s3, bool on, int model) = 0;
    virtual void setFixtureScale(int fixture, float x, float y, float z) = 0;
    virtual void setFixturePan(int fixture, long value) = 0;
    virtual void setFixtureTilt(int fixture, long value) = 0;
    virtual void setFixtureIntensity(int fixture, int value) = 0;
    virtual void setFixtureShutter(int fixture, int value) = 0;
    virtual void setFixtureBeamAngle(int fixture, int degrees) = 0;
    virtual QString getFixtureText(int fixture) = 0;
    virtual void setFixtureColour(int fixture, long rgb) = 0;

    virtual float getFixturePositionX(int fixture) = 0;
    virtual float getFixturePositionY(int fixture) = 0;
    virtual float getFixturePositionZ(int fixture) = 0;
    virtual float getFixtureRotationX(int fixture) = 0;
    virtual float getFixtureRotationY(int fixture) = 0;
    virtual float getFixtureRotationZ(int fixture) = 0;
    virtual void setFixturePositionX(int fixture, float v) = 0;
    virtual void setFixturePositionY(int fixture, float v) = 0;
    virtual void setFixturePositionZ(int fixture, float v) = 0;
    virtual void setFixtureRotationX(int fixture, float v) = 0;
    virtual void setFixtureRotationY(int fixture, float v) = 0;
    virtual void setFixtureRotationZ(int fixture, float v) = 0;

    // Elevation, azimuth and a third angle, in degrees.
    virtual void setCameraAngleX(float degrees) = 0;
    virtual void setCameraAngleY(float degrees) = 0;
    virtual void setCameraAngleZ(float degrees) = 0;

    virtual void setRoomDepth(float v) = 0;
    virtual void setRoomWidth(float v) = 0;
    virtual void setRoomHeight(float v) = 0;
    virtual float getRoomDepth() = 0;
    virtual float getRoomWidth() = 0;
    virtual float getRoomHeight() = 0;

    // "Success!" when the model was taken.
    virtual QString addObject(float x, float y, float z, float rx, float ry, float rz, float sx, float sy,
                              float sz, float red, float green, float blue, const QString& modelPath,
                              const QString& name, int object, bool on) = 0;
    virtual void setObjectColour(int object, float red, float green, float blue) = 0;
    virtual void setFixtureHighlight(int fixture, long value) = 0;
    virtual bool removeObject(int object) = 0;
    virtual void setObjectTransform(int object, float x, float y, float z, float rx, float ry, float rz) = 0;
    virtual void setGoboRotation(int fixture, float degrees) = 0;
    virtual void loadTexture(const QString& path) = 0;
    virtual void setFixtureGobo(int fixture, int texture) = 0;
    virtual void setBeamQuality(int fixture, int quality) = 0;
    virtual bool setSurfaceTexture(int surface, int texture) = 0;
    virtual void setShadows(int on) = 0;
    virtual void refresh() = 0;
    // The space keystroke: normal and walk-through view.
    virtual void toggleViewMode() = 0;

    // Picking or dragging in the view: position, rotations and the number.
    std::function<void(float, float, float, float, float, float, int)> fixtureEdited;
    std::function<void(float, float, float, float, float, float, int)> objectEdited;
};

} // namespace visualizer
