/*
 * Stores what the 3D view shows and does the camera, beam and picking arithmetic on it. Values
 * such as pan, colour or room size go through set(), which calls changed() only on a difference.
 * viewMatrix() and projectionMatrix() describe the camera, and project() repeats their result
 * point by point, so the three must be altered together. A mouse drag runs pressAt(), dragTo(),
 * release() and reports through fixtureEdited or objectEdited. snapshot() caches a copy of the
 * models, which every edit of a model has to drop.
 */
#include "visualizer/View3D.h"

#include "core/AppLog.h"

#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace visualizer {

namespace {
constexpr double degToRad = 3.14159265358979323846 / 180.0;

// Rotations about x, y and z in degrees, applied in that order.
void rotate(double rx, double ry, double rz, double& x, double& y, double& z) {
    // Both new coordinates are worked out from the old pair before either is stored, or the turned
    // y would leak into z. With rx = 90, c is 0 and s is 1, so (0, -1, 0) becomes (0, 0, -1).
    double c = std::cos(rx * degToRad), s = std::sin(rx * degToRad);
    double y1 = y * c - z * s, z1 = y * s + z * c;
    y = y1;
    z = z1;
    c = std::cos(ry * degToRad);
    s = std::sin(ry * degToRad);
    double x1 = x * c + z * s;
    z1 = -x * s + z * c;
    x = x1;
    z = z1;
    c = std::cos(rz * degToRad);
    s = std::sin(rz * degToRad);
    x1 = x * c - y * s;
    y1 = x * s + y * c;
    x = x1;
    y = y1;
}
} // namespace

template <class T> void View3D::set(T& field, T value) {
    if (field == value) return;
    field = value;
    changed();
}

// fx() adds a default fixture for a number it does not know, so a setter called early creates the
// entry, and frameTheRig() then counts it.
void View3D::setFixtureField(int f, long Fixture::*field, long v) {
    set(fx(f).*field, v);
}
void View3D::setFixtureField(int f, int Fixture::*field, int v) {
    set(fx(f).*field, v);
}

// Gives (0, 0) for an unknown fixture and for one behind the camera, since project() then leaves p
// untouched.
QPointF View3D::screenPointOf(int f) const {
    QPointF p;
    auto it = fixtures_.find(f);
    if (it != fixtures_.end()) project({it->second.pos[0], it->second.pos[1], it->second.pos[2]}, p);
    return p;
}

// The angles are assigned directly rather than through set(), so the whole reset asks for a single
// redraw.
void View3D::resetView() {
    elevation_ = azimuth_ = third_ = 0;
    frameTheRig();
    changed();
}

void View3D::frameTheRig() {
    // The rig hangs where the stage plot puts it, which may lie well outside
    // the room's walls: the camera frames the fixtures and the floor under
    // them, so every one is in sight from any of the orientations.
    QVector3D low, high;
    bool any = false;
    for (const auto& [n, f] : fixtures_) {
        (void)n;
        const QVector3D p(f.pos[0], f.pos[1], f.pos[2]);
        const QVector3D floor(f.pos[0], 0, f.pos[2]);
        // The first fixture seeds both corners; starting from zero vectors would stretch the box
        // to the room's origin.
        if (!any) low = high = p;
        any = true;
        for (const QVector3D& q : {p, floor}) {
            low = QVector3D(std::min(low.x(), q.x()), std::min(low.y(), q.y()), std::min(low.z(), q.z()));
            high = QVector3D(std::max(high.x(), q.x()), std::max(high.y(), q.y()), std::max(high.z(), q.z()));
        }
    }
    if (!any) {
        low = QVector3D(-room_[0] / 2, 0, -room_[2] / 2);
        high = QVector3D(room_[0] / 2, room_[1], room_[2] / 2);
    }
    target_ = (low + high) / 2;
    // The projection shows 0.4 of the distance either side of the middle
    // along the view's shorter side; a margin keeps the edge fixtures'
    // bodies and beams inside.
    const float radius = std::max((high - low).length() / 2, 1.0f);
    // The 0.4 is 0.5 / 1.25, from the factor in project(), so both change together. An empty 20 x
    // 20 x 20 room has a diagonal of 34.6, hence radius 17.3 and distance 49.8. The least radius
    // of 1 keeps the camera off its target.
    distance_ = radius / 0.4f * 1.15f;
}

QString View3D::addFixture(float x, float height, float z, float, float, int f, const QString&, long panRange,
                           long tiltRange, float, float, float, bool, int model) {
    Fixture& n = fixtures_[f];
    // Adding a number again starts from defaults, dropping its earlier rotation, colour and gobo.
    // The camera is not reframed; that takes resetView().
    n = Fixture();
    n.pos[0] = x;
    n.pos[1] = height;
    n.pos[2] = z;
    n.panRange = panRange;
    n.tiltRange = tiltRange;
    n.model = model;
    changed();
    return QStringLiteral("Success!");
}

void View3D::setFixtureScale(int f, float x, float, float) {
    set(fx(f).scale, x);
}
void View3D::setFixturePan(int f, long v) {
    setFixtureField(f, &Fixture::pan, v);
}
void View3D::setFixtureTilt(int f, long v) {
    setFixtureField(f, &Fixture::tilt, v);
}
void View3D::setFixtureIntensity(int f, int v) {
    setFixtureField(f, &Fixture::intensity, v);
}
void View3D::setFixtureShutter(int f, int v) {
    setFixtureField(f, &Fixture::shutter, v);
}
void View3D::setFixtureBeamAngle(int f, int d) {
    setFixtureField(f, &Fixture::beamAngle, d);
}
QString View3D::getFixtureText(int f) {
    return QStringLiteral("fixture%1").arg(f);
}
void View3D::setFixtureColour(int f, long rgb) {
    setFixtureField(f, &Fixture::colour, rgb);
}
void View3D::setFixturePositionX(int f, float v) {
    set(fx(f).pos[0], v);
}
void View3D::setFixturePositionY(int f, float v) {
    set(fx(f).pos[1], v);
}
void View3D::setFixturePositionZ(int f, float v) {
    set(fx(f).pos[2], v);
}
void View3D::setFixtureRotationX(int f, float v) {
    set(fx(f).rot[0], v);
}
void View3D::setFixtureRotationY(int f, float v) {
    set(fx(f).rot[1], v);
}
void View3D::setFixtureRotationZ(int f, float v) {
    set(fx(f).rot[2], v);
}
void View3D::setCameraAngleX(float d) {
    set(elevation_, d);
}
void View3D::setCameraAngleY(float d) {
    set(azimuth_, d);
}
void View3D::setCameraAngleZ(float d) {
    set(third_, d);
}
void View3D::setRoomDepth(float v) {
    set(room_[2], v);
}
void View3D::setRoomWidth(float v) {
    set(room_[0], v);
}
void View3D::setRoomHeight(float v) {
    set(room_[1], v);
}

QString View3D::addObject(float x, float y, float z, float rx, float ry, float rz, float sx, float sy,
                          float sz, float red, float green, float blue, const QString& modelPath,
                          const QString&, int object, bool) {
    // Loaded before objects_ is touched, so an unreadable file leaves an object already held under
    // this number as it was.
    Mesh mesh = load3ds(modelPath);
    if (mesh.empty()) return QStringLiteral("Model could not be read: ") + modelPath;
    Object& o = objects_[object];
    o = Object();
    const float v[12] = {x, y, z, rx, ry, rz, sx, sy, sz, red, green, blue};
    std::copy(v, v + 3, o.pos);
    std::copy(v + 3, v + 6, o.rot);
    std::copy(v + 6, v + 9, o.scale);
    std::copy(v + 9, v + 12, o.colour);
    o.mesh = std::move(mesh);
    // The cached copy goes and the revision rises before changed(), so that a snapshot taken for
    // the redraw holds the new model.
    sharedObjects_.reset();
    ++objectsRevision_;
    changed();
    return QStringLiteral("Success!");
}

void View3D::setObjectColour(int object, float r, float g, float b) {
    auto it = objects_.find(object);
    if (it == objects_.end()) return;
    // The cached copy is dropped but objectsRevision_ stays, because the mesh is the same.
    sharedObjects_.reset();
    set(it->second.colour[0], r);
    set(it->second.colour[1], g);
    set(it->second.colour[2], b);
}

// Looks the fixture up instead of using fx(): Scene::highlightFixture() runs over all fixture
// numbers, and fx() would add an entry for each one the view does not hold.
void View3D::setFixtureHighlight(int f, long v) {
    auto it = fixtures_.find(f);
    if (it != fixtures_.end()) set(it->second.highlighted, v != 0);
}

bool View3D::removeObject(int object) {
    const bool had = objects_.erase(object) > 0;
    if (had) {
        sharedObjects_.reset();
        ++objectsRevision_;
        changed();
    }
    return had;
}

void View3D::setObjectTransform(int object, float x, float y, float z, float rx, float ry, float rz) {
    auto it = objects_.find(object);
    if (it == objects_.end()) return;
    sharedObjects_.reset();
    Object& o = it->second;
    const float v[6] = {x, y, z, rx, ry, rz};
    for (int k = 0; k < 3; ++k) {
        set(o.pos[k], v[k]);
        set(o.rot[k], v[k + 3]);
    }
}

void View3D::setGoboRotation(int f, float d) {
    set(fx(f).goboAngle, d);
}

// Each call appends one entry, a null image when the path is empty or the picture fails, so
// texture n stays the n-th one loaded.
void View3D::loadTexture(const QString& path) {
    QImage img;
    if (!path.isEmpty()) {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        // A small file may declare a picture of gigabytes: its size is
        // checked before it is decoded, and the decoder is held to the
        // budget where the format does not tell its size beforehand.
        reader.setAllocationLimit(int(textureBudgetBytes / (1024 * 1024)));
        // The size comes from the header without decoding. At four bytes a pixel 4096 x 4096 just
        // fits the budget; the qint64 cast keeps larger products from overflowing int. An unknown
        // size goes on to the decoder's own limit.
        const QSize declared = reader.size();
        const int side = maxTextureSide();
        if (declared.isValid() && (qint64(declared.width()) * declared.height() * 4 > textureBudgetBytes ||
                                   (side > 0 && std::max(declared.width(), declared.height()) > side))) {
            writeAppLog(QStringLiteral("The picture ") + path +
                        QStringLiteral(" is too large for the 3D view (%1 x %2 pixels) and is left out.")
                            .arg(declared.width())
                            .arg(declared.height()));
        } else {
            img = reader.read();
        }
    }
    textures_.push_back(img.isNull() ? QImage() : img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    ++texturesRevision_;
}

// The pointer goes into textures_, so it must not be kept across a loadTexture(), which may move
// the elements.
const QImage* View3D::texture(int n) const {
    if (n < 1 || n > int(textures_.size()) || textures_[size_t(n - 1)].isNull()) return nullptr;
    return &textures_[size_t(n - 1)];
}

void View3D::setFixtureGobo(int f, int t) {
    setFixtureField(f, &Fixture::gobo, t);
}
void View3D::setBeamQuality(int f, int q) {
    setFixtureField(f, &Fixture::quality, q);
}
bool View3D::setSurfaceTexture(int s, int t) {
    if (s < 0 || s > 5) return false;
    set(surfaces_[s], t);
    return true;
}
void View3D::setShadows(int on) {
    shadows_ = on != 0;
}
void View3D::toggleViewMode() {
    virtualView_ = !virtualView_;
    changed();
}

View3D::Snapshot View3D::snapshot() const {
    Snapshot s;
    s.fixtures = fixtures_;
    // The models are copied only when the cache was dropped; otherwise snapshots share one
    // pointer. The shared map is never altered in place, so a thread still drawing an older
    // snapshot sees a steady scene.
    if (!sharedObjects_) sharedObjects_ = std::make_shared<const std::map<int, Object>>(objects_);
    s.objects = sharedObjects_;
    s.textures = textures_;
    std::copy(surfaces_, surfaces_ + 6, s.surfaces);
    std::copy(room_, room_ + 3, s.room);
    s.elevation = elevation_;
    s.azimuth = azimuth_;
    s.third = third_;
    s.target = target_;
    s.distance = distance_;
    s.virtualView = virtualView_;
    s.texturesRevision = texturesRevision_;
    s.objectsRevision = objectsRevision_;
    s.width = viewWidth();
    s.height = viewHeight();
    return s;
}

void View3D::adopt(Snapshot&& s) {
    fixtures_.swap(s.fixtures);
    // The same pointer means the same models, so the deep copy is skipped. A null pointer stands
    // for no models.
    if (s.objects != sharedObjects_) {
        objects_ = s.objects ? *s.objects : std::map<int, Object>();
        sharedObjects_ = std::move(s.objects);
    }
    textures_.swap(s.textures);
    std::copy(s.surfaces, s.surfaces + 6, surfaces_);
    std::copy(s.room, s.room + 3, room_);
    elevation_ = s.elevation;
    azimuth_ = s.azimuth;
    third_ = s.third;
    target_ = s.target;
    distance_ = s.distance;
    virtualView_ = s.virtualView;
    texturesRevision_ = s.texturesRevision;
    objectsRevision_ = s.objectsRevision;
}

// ---- the camera ----

QMatrix4x4 View3D::viewMatrix() const {
    const double a = azimuth_ * degToRad, e = elevation_ * degToRad;
    const float ca = float(std::cos(a)), sa = float(std::sin(a));
    const float ce = float(std::cos(e)), se = float(std::sin(e));
    // With a depth of 20 the walk-through camera stands 9 units from the middle, just inside a
    // wall 10 away.
    const float dist = virtualView_ ? room_[2] * 0.45f : distance_;
    // The walk-through view stands in the room's middle; the normal one
    // turns about the rig's middle.
    const QVector3D about = virtualView_ ? QVector3D(0, room_[1] / 2.0f, 0) : target_;
    // Turn by the azimuth, then tip by the elevation, then step back.
    const QMatrix4x4 turn(ca, 0, -sa, 0, 0, 1, 0, 0, sa, 0, ca, 0, 0, 0, 0, 1);
    // At elevation 90 the eye's z becomes the room's y, so height points at the camera and the
    // view looks straight down.
    const QMatrix4x4 tip(1, 0, 0, 0, 0, ce, -se, 0, 0, se, ce, 0, 0, 0, 0, 1);
    // Each step multiplies on the right, so a point meets the last one first: it is moved relative
    // to about, turned, tipped, then pushed back. The point about itself ends at (0, 0, -dist).
    QMatrix4x4 m;
    m.translate(0, 0, -dist);
    m *= tip;
    m *= turn;
    m.translate(-about);
    return m;
}

QMatrix4x4 View3D::projectionMatrix(double w, double h) const {
    const double f = std::min(w, h) * 1.25;
    // The near plane equals the cut-off in project(). The far plane grows with the room and the
    // camera's distance, and the 1 keeps it beyond the near one even for a room of size 0.
    const float n = 0.05f, fa = 8.0f * std::max({room_[0], room_[1], room_[2], distance_, 1.0f});
    return QMatrix4x4(float(2 * f / w), 0, 0, 0, 0, float(2 * f / h), 0, 0, 0, 0, -(fa + n) / (fa - n),
                      -2 * fa * n / (fa - n), 0, 0, -1, 0);
}

// depth is written even when the answer is false, out only when it is true. In an 800 x 600 view f
// is 750, so a point 1 unit right of the axis at depth 10 lands at x = 400 + 75. Screen y grows
// downwards, hence the minus.
bool View3D::project(const QVector3D& p, QPointF& out, double* depth) const {
    const QVector3D e = viewMatrix().map(p);
    const double d = -e.z();
    if (depth) *depth = d;
    if (d < 0.05) return false;
    const double w = viewWidth(), h = viewHeight(), f = std::min(w, h) * 1.25;
    out = QPointF(w / 2.0 + f * e.x() / d, h / 2.0 - f * e.y() / d);
    return true;
}

QMatrix4x4 View3D::objectMatrix(const Object& o) {
    QMatrix4x4 m;
    m.translate(o.pos[0], o.pos[1], o.pos[2]);
    // Written z, y, x so that a vertex is turned about x first, the same order as rotate().
    m.rotate(o.rot[2], 0, 0, 1);
    m.rotate(o.rot[1], 0, 1, 0);
    m.rotate(o.rot[0], 1, 0, 0);
    // The stored scale is a divisor: 33.3 draws at full size, 16.65 at double. The floor of 0.01
    // prevents a division by zero.
    m.scale(33.3f / std::max(0.01f, o.scale[0]), 33.3f / std::max(0.01f, o.scale[1]),
            33.3f / std::max(0.01f, o.scale[2]));
    // A model's z is up; the room's y is.
    m *= QMatrix4x4(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
    return m;
}

QVector3D View3D::beamDirection(const Fixture& f) const {
    double x = 0, y = -1, z = 0;
    // 32640 is the middle and gives 0 degrees; with a range of 270, 65280 gives 135 and 0 gives
    // -135. Tilt must come before pan, because turning a beam that points straight down about the
    // upright changes nothing. The fixture's own rotation follows.
    const double tilt = (f.tilt / 65280.0 - 0.5) * f.tiltRange;
    const double pan = (f.pan / 65280.0 - 0.5) * f.panRange;
    rotate(tilt, pan, 0, x, y, z);
    rotate(f.rot[0], f.rot[1], f.rot[2], x, y, z);
    return QVector3D(float(x), float(y), float(z));
}

View3D::Beam View3D::beamOf(const Fixture& f) const {
    Beam b;
    b.apex = QVector3D(f.pos[0], f.pos[1], f.pos[2]);
    b.dir = beamDirection(f);
    // The longest run, used for level and rising beams; the small threshold below avoids dividing
    // by almost zero. In a room of 20 it is 40, while a beam from height 10 with dir.y = -0.5
    // stops after 20.
    const float reach = 2.0f * std::max({room_[0], room_[1], room_[2]});
    // A beam pointing down ends on the floor.
    b.length = b.dir.y() < -1e-6f ? std::min(reach, f.pos[1] / -b.dir.y()) : reach;
    b.end = b.apex + b.dir * b.length;
    // beamAngle is the full opening, so half of it enters the tangent: 16 degrees over 10 units
    // gives a radius of 1.4. The clamp keeps the half angle below 90, where the tangent has no
    // bound.
    b.radius = float(b.length * std::tan(std::clamp(f.beamAngle, 1, 170) * degToRad / 2));
    return b;
}

// ---- picking ----

// The number of the item whose place is drawn nearest the point, within
// radius pixels; 0 for none.
template <class Items> int View3D::nearestTo(const Items& items, const QPointF& at, double radius) const {
    int best = 0;
    // Squared distances are compared, so no root is needed. The strict test leaves out an item
    // exactly at the radius and gives a tie to the lower number.
    double bestDist = radius * radius;
    for (const auto& [n, item] : items) {
        QPointF s;
        if (!project({item.pos[0], item.pos[1], item.pos[2]}, s)) continue;
        const QPointF d = s - at;
        const double dist = d.x() * d.x() + d.y() * d.y();
        if (dist < bestDist) {
            bestDist = dist;
            best = n;
        }
    }
    return best;
}

// n must be in the map, or the index operator would add a default fixture. The callback may be
// unset.
void View3D::emitFixture(int n) {
    const Fixture& f = fixtures_[n];
    if (fixtureEdited) fixtureEdited(f.pos[0], f.pos[1], f.pos[2], f.rot[0], f.rot[1], f.rot[2], n);
}

void View3D::emitObject(int n) {
    const Object& o = objects_[n];
    if (objectEdited) objectEdited(o.pos[0], o.pos[1], o.pos[2], o.rot[0], o.rot[1], o.rot[2], n);
}

void View3D::pressAt(const QPointF& at, bool rightButton) {
    dragFrom_ = at;
    dragFixture_ = dragObject_ = 0;
    turning_ = rightButton;
    if (rightButton) return;
    // Fixtures go first, so one within 14 pixels wins even over a nearer model. Reporting at the
    // press lets a plain click select without moving anything.
    dragFixture_ = nearestTo(fixtures_, at, 14);
    dragObject_ = dragFixture_ ? 0 : nearestTo(objects_, at, 20);
    turning_ = !dragFixture_ && !dragObject_;
    if (dragFixture_) emitFixture(dragFixture_);
    if (dragObject_) emitObject(dragObject_);
}

void View3D::dragTo(const QPointF& at, bool leftButton, bool rightButton) {
    if (turning_ && (leftButton || rightButton)) {
        // As if the rig were taken by the hand: across turns it about the
        // upright, up and down tips it; the Top and Bottom views are the
        // ends.
        const QPointF d = at - dragFrom_;
        dragFrom_ = at;
        // 0.4 degrees a pixel, wrapped to stay within 180 either way: 179 plus 10 pixels is 183,
        // stored as -177.
        float a = azimuth_ + float(d.x()) * 0.4f;
        if (a > 180) a -= 360;
        if (a < -180) a += 360;
        set(azimuth_, a);
        set(elevation_, std::clamp(elevation_ + float(d.y()) * 0.4f, -90.0f, 90.0f));
        return;
    }
    if (!leftButton || (!dragFixture_ && !dragObject_)) return;
    const QPointF d = at - dragFrom_;
    dragFrom_ = at;
    // The inverse of project() at the target's distance: 34 units away in a view 600 pixels high,
    // one pixel is 34 / 750 = 0.045 units. Items nearer or farther do not follow the pointer
    // exactly.
    const double unitsPerPixel = distance_ / (std::min(viewWidth(), viewHeight()) * 1.25);
    // The step is turned by the azimuth into the floor plane. At 90 degrees a move to the right
    // lowers z and leaves x alone; the height never changes here.
    const double a = azimuth_ * degToRad;
    // Across the screen moves across the room, up the screen moves deeper.
    const double dx = d.x() * unitsPerPixel * std::cos(a) + d.y() * unitsPerPixel * std::sin(a);
    const double dz = -d.x() * unitsPerPixel * std::sin(a) + d.y() * unitsPerPixel * std::cos(a);
    // Only models need this: snapshot() copies the fixtures afresh each time.
    if (!dragFixture_) sharedObjects_.reset();
    float* pos = dragFixture_ ? fixtures_[dragFixture_].pos : objects_[dragObject_].pos;
    pos[0] += float(dx);
    pos[2] += float(dz);
    changed();
}

void View3D::release() {
    // Reports the final place before the numbers are cleared; after that dragTo() does nothing
    // until the next press.
    if (dragFixture_) emitFixture(dragFixture_);
    if (dragObject_) emitObject(dragObject_);
    dragFixture_ = dragObject_ = 0;
    turning_ = false;
}

bool View3D::spaceKey() {
    toggleViewMode();
    return true;
}

} // namespace visualizer
