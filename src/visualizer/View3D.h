#pragma once
// What both renderers of the 3D view share: the scene as last sent (fixtures,
// models, pictures, room and camera), the camera's projection, picking and
// dragging. A renderer adds only the drawing. Every operation that changes
// what is seen asks for one redraw; one that changes nothing asks for none,
// so a push that finds nothing new draws no frame.
#include "visualizer/Control3D.h"
#include "visualizer/Model3ds.h"

#include <QImage>
#include <QMatrix4x4>
#include <QPointF>
#include <QVector3D>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace visualizer {

class View3D : public Control3D {
  public:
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
    // Where a lit beam runs: from its apex along dir for length room units,
    // reaching radius at its end.
    struct Beam {
        QVector3D apex, dir, end;
        float length = 0, radius = 0;
    };

    // All that a frame draws, copied out of the view so that another thread
    // can draw it while the view goes on changing. The models are shared
    // between the copies until one of them moves or is replaced.
    struct Snapshot {
        std::map<int, Fixture> fixtures;
        std::shared_ptr<const std::map<int, Object>> objects;
        std::vector<QImage> textures;
        int surfaces[6] = {0, 0, 0, 0, 0, 0};
        float room[3] = {20, 20, 20};
        float elevation = 4, azimuth = 0, third = 0;
        QVector3D target{0, 10, 0};
        float distance = 34;
        bool virtualView = false;
        int texturesRevision = 0, objectsRevision = 0;
        double width = 0, height = 0; // the view's size when it was taken
    };
    Snapshot snapshot() const;

    const std::map<int, Fixture>& fixtures() const { return fixtures_; }
    const std::map<int, Object>& objects() const { return objects_; }
    // Where a fixture stands on the widget (for picking and tests).
    QPointF screenPointOf(int fixture) const;
    // The point the camera turns about and looks at, and how far it stands
    // from it: the rig's middle and the distance that shows all of it, as
    // the last resetView found them.
    QVector3D cameraTarget() const { return target_; }
    float cameraDistance() const { return distance_; }
    // Frames drawn since the view was made.
    long framesDrawn() const { return frames_; }
    // The widget that draws the view.
    virtual QWidget* widget() = 0;
    // "OpenGL 4.5 (llvmpipe …)" or "software".
    virtual QString rendererName() const = 0;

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
    void refresh() override { changed(); }
    void toggleViewMode() override;

    // ---- shared by the renderers ----
    // The beam's level 0-255 as drawn: 0 while the shutter is closed.
    static int beamLevel(const Fixture& f) { return f.shutter > 0 ? f.intensity : 0; }
    QVector3D beamDirection(const Fixture& f) const;
    Beam beamOf(const Fixture& f) const;
    // World to eye and eye to clip, for a view of w x h pixels; the same
    // projection that picking uses.
    QMatrix4x4 viewMatrix() const;
    QMatrix4x4 projectionMatrix(double w, double h) const;
    // A model's vertices in room units (the .3ds axes turned upright, scaled).
    static QMatrix4x4 objectMatrix(const Object& o);
    // Where a room point is drawn on the widget; false behind the camera.
    bool project(const QVector3D& p, QPointF& out, double* depth = nullptr) const;
    // Texture n (from 1), or nullptr when it is not loaded.
    const QImage* texture(int n) const;
    // The most a picture may take as a texture, four bytes a pixel; a larger
    // one, or one beyond the renderer's own largest side, is not decoded.
    static constexpr qint64 textureBudgetBytes = 64LL * 1024 * 1024;
    // The largest side the renderer takes; 0 while it does not know yet.
    virtual int maxTextureSide() const { return 0; }
    // Ends what draws the view beside the user-interface thread, waiting for
    // it: from here on the view draws no more frames. Called when its window
    // closes, so that nothing of it still draws while the program ends.
    virtual void stopDrawing() {}

  protected:
    View3D() = default;
    // Something seen changed: ask the widget for one redraw.
    virtual void changed() = 0;
    virtual double viewWidth() const = 0;
    virtual double viewHeight() const = 0;
    void frameDrawn() { ++frames_; }
    // Takes a snapshot's scene as this view's own (its size stays the
    // snapshot's, for viewWidth and viewHeight to answer).
    void adopt(Snapshot&& s);

    // Mouse and keys, forwarded by the widget. A left drag that starts on a
    // fixture or model moves it (and reports it); one that starts on empty
    // space, or any right drag, turns the camera about the rig.
    void pressAt(const QPointF& at, bool rightButton = false);
    void dragTo(const QPointF& at, bool leftButton, bool rightButton = false);
    void release();
    bool spaceKey();

    std::map<int, Fixture> fixtures_;
    std::map<int, Object> objects_;
    std::vector<QImage> textures_; // texture n at n - 1
    int surfaces_[6] = {0, 0, 0, 0, 0, 0};
    float room_[3] = {20, 20, 20}; // width, height, depth
    float elevation_ = 4, azimuth_ = 0, third_ = 0;
    QVector3D target_{0, 10, 0};
    float distance_ = 34;
    bool shadows_ = false, virtualView_ = false;
    // Bumped when pictures or models change, so a renderer knows to upload.
    int texturesRevision_ = 0, objectsRevision_ = 0;

  private:
    Fixture& fx(int f) { return fixtures_[f]; }
    template <class T> void set(T& field, T value);
    void setFixtureField(int f, long Fixture::*field, long v);
    void setFixtureField(int f, int Fixture::*field, int v);
    template <class Items> int nearestTo(const Items& items, const QPointF& at, double radius) const;
    void emitFixture(int f);
    void emitObject(int o);
    // Aims the camera at the rig (the room when nothing is patched).
    void frameTheRig();

    // The models as the last snapshot shared them; dropped when one changes.
    mutable std::shared_ptr<const std::map<int, Object>> sharedObjects_;
    long frames_ = 0;
    int dragFixture_ = 0, dragObject_ = 0;
    bool turning_ = false;
    QPointF dragFrom_;
};

} // namespace visualizer
