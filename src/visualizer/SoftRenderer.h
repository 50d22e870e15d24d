#pragma once
// The 3D view drawn in software with QPainter: a room with pictured walls,
// fixtures as small bodies whose beams are cones in the colour, intensity,
// gobo and direction last sent, inserted models as shaded triangles. Needs
// no graphics card, so it draws the same under the offscreen platform.
#include "visualizer/Control3D.h"
#include "visualizer/Model3ds.h"

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <map>
#include <vector>

namespace visualizer {

class SoftRenderer : public QWidget, public Control3D {
    Q_OBJECT
  public:
    explicit SoftRenderer(QWidget* parent = nullptr);

    struct Fixture {
        float pos[3] = {0, 0, 0}, rot[3] = {0, 0, 0};
        long panRange = 0, tiltRange = 0, pan = 32640, tilt = 32640;
        int intensity = 0, shutter = 255, beamAngle = 16, gobo = 0, model = 5, quality = 6;
        long colour = 0xFFFFFF;
        float scale = 0.5f, goboAngle = 0;
        bool highlighted = false;
    };
    struct Object {
        float pos[3] = {0, 0, 0}, rot[3] = {0, 0, 0}, scale[3] = {40, 40, 40}, colour[3] = {1, 1, 1};
        Mesh mesh;
    };
    const std::map<int, Fixture>& fixtures() const { return fixtures_; }
    const std::map<int, Object>& objects() const { return objects_; }
    // Where a fixture stands on the widget (for picking and tests).
    QPointF screenPointOf(int fixture) const;

    void resetView() override;
    QString addFixture(float x, float height, float z, float a, float b, int fixture, const QString& name,
                       long panRange, long tiltRange, float s1, float s2, float s3, bool on,
                       int model) override;
    void setFixtureScale(int fixture, float x, float y, float z) override;
    void setFixturePan(int fixture, long value) override;
    void setFixtureTilt(int fixture, long value) override;
    void setFixtureIntensity(int fixture, int value) override;
    void setFixtureShutter(int fixture, int value) override;
    void setFixtureBeamAngle(int fixture, int degrees) override;
    QString getFixtureText(int fixture) override;
    void setFixtureColour(int fixture, long rgb) override;
    float getFixturePositionX(int f) override { return fx(f).pos[0]; }
    float getFixturePositionY(int f) override { return fx(f).pos[1]; }
    float getFixturePositionZ(int f) override { return fx(f).pos[2]; }
    float getFixtureRotationX(int f) override { return fx(f).rot[0]; }
    float getFixtureRotationY(int f) override { return fx(f).rot[1]; }
    float getFixtureRotationZ(int f) override { return fx(f).rot[2]; }
    void setFixturePositionX(int f, float v) override;
    void setFixturePositionY(int f, float v) override;
    void setFixturePositionZ(int f, float v) override;
    void setFixtureRotationX(int f, float v) override;
    void setFixtureRotationY(int f, float v) override;
    void setFixtureRotationZ(int f, float v) override;
    void setCameraAngleX(float degrees) override;
    void setCameraAngleY(float degrees) override;
    void setCameraAngleZ(float degrees) override;
    void setRoomDepth(float v) override;
    void setRoomWidth(float v) override;
    void setRoomHeight(float v) override;
    float getRoomDepth() override { return room_[2]; }
    float getRoomWidth() override { return room_[0]; }
    float getRoomHeight() override { return room_[1]; }
    QString addObject(float x, float y, float z, float rx, float ry, float rz, float sx, float sy, float sz,
                      float red, float green, float blue, const QString& modelPath, const QString& name,
                      int object, bool on) override;
    void setObjectColour(int object, float red, float green, float blue) override;
    void setFixtureHighlight(int fixture, long value) override;
    bool removeObject(int object) override;
    void setObjectTransform(int object, float x, float y, float z, float rx, float ry, float rz) override;
    void setGoboRotation(int fixture, float degrees) override;
    void loadTexture(const QString& path) override;
    void setFixtureGobo(int fixture, int texture) override;
    void setBeamQuality(int fixture, int quality) override;
    bool setSurfaceTexture(int surface, int texture) override;
    void setShadows(int on) override;
    void refresh() override { update(); }
    void toggleViewMode() override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    struct V3 {
        double x, y, z;
    };
    Fixture& fx(int f) { return fixtures_[f]; }
    // Camera space of a room point; depth > 0 in front of the camera.
    V3 toCamera(const V3& p) const;
    bool project(const V3& p, QPointF& out, double* depth = nullptr) const;
    template <class Items> int nearestTo(const Items& items, const QPointF& at, double radius) const;
    V3 beamDirection(const Fixture& f) const;
    int pickFixture(const QPointF& at) const;
    int pickObject(const QPointF& at) const;
    void emitFixture(int f);
    void emitObject(int o);

    std::map<int, Fixture> fixtures_;
    std::map<int, Object> objects_;
    std::vector<QImage> textures_; // texture n at n - 1
    int surfaces_[6] = {0, 0, 0, 0, 0, 0};
    float room_[3] = {20, 20, 20}; // width, height, depth
    float elevation_ = 4, azimuth_ = 0, third_ = 0;
    bool shadows_ = false, virtualView_ = false;
    int dragFixture_ = 0, dragObject_ = 0;
    QPointF dragFrom_;
};

} // namespace visualizer
