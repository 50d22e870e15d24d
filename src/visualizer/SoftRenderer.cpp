#include "visualizer/SoftRenderer.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace visualizer {

namespace {
constexpr double degToRad = 3.14159265358979323846 / 180.0;

QColor fromWindowsColour(long c, int alpha = 255) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), std::clamp(alpha, 0, 255));
}

// Convex hull of a few points (monotone chain), for the outline of a cone.
QPolygonF hull(std::vector<QPointF> p) {
    std::sort(p.begin(), p.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    std::vector<QPointF> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    h.resize(k > 1 ? k - 1 : k);
    return QPolygonF(QVector<QPointF>(h.begin(), h.end()));
}

struct Rot {
    // Rotations about x, y and z in degrees, applied in that order.
    double rx, ry, rz;
    void apply(double& x, double& y, double& z) const {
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
};
} // namespace

SoftRenderer::SoftRenderer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("YarvexVisualizer1"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
}

QPointF SoftRenderer::screenPointOf(int f) const {
    QPointF p;
    auto it = fixtures_.find(f);
    if (it != fixtures_.end()) project({it->second.pos[0], it->second.pos[1], it->second.pos[2]}, p);
    return p;
}

void SoftRenderer::resetView() {
    elevation_ = azimuth_ = third_ = 0;
}

QString SoftRenderer::addFixture(float x, float height, float z, float, float, int f, const QString&,
                                 long panRange, long tiltRange, float, float, float, bool, int model) {
    Fixture& n = fixtures_[f];
    n = Fixture();
    n.pos[0] = x;
    n.pos[1] = height;
    n.pos[2] = z;
    n.panRange = panRange;
    n.tiltRange = tiltRange;
    n.model = model;
    update();
    return QStringLiteral("Success!");
}

void SoftRenderer::setFixtureScale(int f, float x, float, float) {
    fx(f).scale = x;
}
void SoftRenderer::setFixturePan(int f, long v) {
    fx(f).pan = v;
}
void SoftRenderer::setFixtureTilt(int f, long v) {
    fx(f).tilt = v;
}
void SoftRenderer::setFixtureIntensity(int f, int v) {
    fx(f).intensity = v;
}
void SoftRenderer::setFixtureShutter(int f, int v) {
    fx(f).shutter = v;
}
void SoftRenderer::setFixtureBeamAngle(int f, int d) {
    fx(f).beamAngle = d;
}
QString SoftRenderer::getFixtureText(int f) {
    return QStringLiteral("fixture%1").arg(f);
}
void SoftRenderer::setFixtureColour(int f, long rgb) {
    fx(f).colour = rgb;
}
void SoftRenderer::setFixturePositionX(int f, float v) {
    fx(f).pos[0] = v;
}
void SoftRenderer::setFixturePositionY(int f, float v) {
    fx(f).pos[1] = v;
}
void SoftRenderer::setFixturePositionZ(int f, float v) {
    fx(f).pos[2] = v;
}
void SoftRenderer::setFixtureRotationX(int f, float v) {
    fx(f).rot[0] = v;
}
void SoftRenderer::setFixtureRotationY(int f, float v) {
    fx(f).rot[1] = v;
}
void SoftRenderer::setFixtureRotationZ(int f, float v) {
    fx(f).rot[2] = v;
}
void SoftRenderer::setCameraAngleX(float d) {
    elevation_ = d;
    update();
}
void SoftRenderer::setCameraAngleY(float d) {
    azimuth_ = d;
    update();
}
void SoftRenderer::setCameraAngleZ(float d) {
    third_ = d;
    update();
}
void SoftRenderer::setRoomDepth(float v) {
    room_[2] = v;
}
void SoftRenderer::setRoomWidth(float v) {
    room_[0] = v;
}
void SoftRenderer::setRoomHeight(float v) {
    room_[1] = v;
}

QString SoftRenderer::addObject(float x, float y, float z, float rx, float ry, float rz, float sx, float sy,
                                float sz, float red, float green, float blue, const QString& modelPath,
                                const QString&, int object, bool) {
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
    update();
    return QStringLiteral("Success!");
}

void SoftRenderer::setObjectColour(int object, float r, float g, float b) {
    auto it = objects_.find(object);
    if (it == objects_.end()) return;
    it->second.colour[0] = r;
    it->second.colour[1] = g;
    it->second.colour[2] = b;
    update();
}

void SoftRenderer::setFixtureHighlight(int f, long v) {
    auto it = fixtures_.find(f);
    if (it != fixtures_.end()) it->second.highlighted = v != 0;
    update();
}

bool SoftRenderer::removeObject(int object) {
    const bool had = objects_.erase(object) > 0;
    update();
    return had;
}

void SoftRenderer::setObjectTransform(int object, float x, float y, float z, float rx, float ry, float rz) {
    auto it = objects_.find(object);
    if (it == objects_.end()) return;
    Object& o = it->second;
    o.pos[0] = x;
    o.pos[1] = y;
    o.pos[2] = z;
    o.rot[0] = rx;
    o.rot[1] = ry;
    o.rot[2] = rz;
    update();
}

void SoftRenderer::setGoboRotation(int f, float d) {
    fx(f).goboAngle = d;
}

void SoftRenderer::loadTexture(const QString& path) {
    QImage img;
    if (!path.isEmpty()) img.load(path);
    textures_.push_back(img.isNull() ? QImage() : img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void SoftRenderer::setFixtureGobo(int f, int t) {
    fx(f).gobo = t;
}
void SoftRenderer::setBeamQuality(int f, int q) {
    fx(f).quality = q;
}
bool SoftRenderer::setSurfaceTexture(int s, int t) {
    if (s < 0 || s > 5) return false;
    surfaces_[s] = t;
    update();
    return true;
}
void SoftRenderer::setShadows(int on) {
    shadows_ = on != 0;
}
void SoftRenderer::toggleViewMode() {
    virtualView_ = !virtualView_;
    update();
}

// ---- drawing ----

SoftRenderer::V3 SoftRenderer::toCamera(const V3& p) const {
    double x = p.x, y = p.y - room_[1] / 2.0, z = p.z;
    const double a = azimuth_ * degToRad, e = elevation_ * degToRad;
    const double x1 = x * std::cos(a) - z * std::sin(a), z1 = x * std::sin(a) + z * std::cos(a);
    const double y2 = y * std::cos(e) - z1 * std::sin(e), z2 = y * std::sin(e) + z1 * std::cos(e);
    const double dist = virtualView_ ? room_[2] * 0.45 : 1.7 * std::max({room_[0], room_[1], room_[2], 1.0f});
    return {x1, y2, dist - z2};
}

bool SoftRenderer::project(const V3& p, QPointF& out, double* depth) const {
    const V3 c = toCamera(p);
    if (depth) *depth = c.z;
    if (c.z < 0.05) return false;
    const double f = std::min(width(), height()) * 1.25;
    out = QPointF(width() / 2.0 + f * c.x / c.z, height() / 2.0 - f * c.y / c.z);
    return true;
}

SoftRenderer::V3 SoftRenderer::beamDirection(const Fixture& f) const {
    double x = 0, y = -1, z = 0;
    const double tilt = (f.tilt / 65280.0 - 0.5) * f.tiltRange;
    const double pan = (f.pan / 65280.0 - 0.5) * f.panRange;
    Rot{tilt, pan, 0}.apply(x, y, z);
    Rot{f.rot[0], f.rot[1], f.rot[2]}.apply(x, y, z);
    return {x, y, z};
}

void SoftRenderer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::black);
    const double w = room_[0] / 2.0, h = room_[1], d = room_[2] / 2.0;

    // The room's inside: a surface is drawn when the camera sees its face.
    struct Face {
        int surface;
        V3 c[4];
        V3 inward;
        QColor plain;
    };
    const Face faces[6] = {
        {5, {{-w, h, -d}, {w, h, -d}, {w, 0, -d}, {-w, 0, -d}}, {0, 0, 1}, QColor(38, 38, 44)},
        {4, {{w, h, d}, {-w, h, d}, {-w, 0, d}, {w, 0, d}}, {0, 0, -1}, QColor(38, 38, 44)},
        {0, {{-w, h, d}, {-w, h, -d}, {-w, 0, -d}, {-w, 0, d}}, {1, 0, 0}, QColor(32, 32, 38)},
        {1, {{w, h, -d}, {w, h, d}, {w, 0, d}, {w, 0, -d}}, {-1, 0, 0}, QColor(32, 32, 38)},
        {2, {{-w, h, d}, {w, h, d}, {w, h, -d}, {-w, h, -d}}, {0, -1, 0}, QColor(24, 24, 28)},
        {3, {{-w, 0, -d}, {w, 0, -d}, {w, 0, d}, {-w, 0, d}}, {0, 1, 0}, QColor(46, 44, 40)},
    };
    for (const Face& f : faces) {
        const V3 centre = {(f.c[0].x + f.c[2].x) / 2, (f.c[0].y + f.c[2].y) / 2, (f.c[0].z + f.c[2].z) / 2};
        const V3 cc = toCamera(centre);
        const V3 o = toCamera({0, room_[1] / 2.0, 0});
        const V3 tip = toCamera({centre.x + f.inward.x, centre.y + f.inward.y, centre.z + f.inward.z});
        const V3 n = {tip.x - cc.x, tip.y - cc.y, tip.z - cc.z};
        (void)o;
        // Camera at the origin of camera space looking along +depth.
        if (n.x * -cc.x + n.y * -cc.y + n.z * -cc.z <= 0) continue;
        QPolygonF quad;
        bool ok = true;
        for (const V3& v : f.c) {
            QPointF s;
            ok = ok && project(v, s);
            quad << s;
        }
        if (!ok) continue;
        const int t = surfaces_[f.surface];
        const QImage* img = t >= 1 && t <= int(textures_.size()) && !textures_[size_t(t - 1)].isNull()
                                ? &textures_[size_t(t - 1)]
                                : nullptr;
        QTransform map;
        if (img && QTransform::quadToQuad(QPolygonF(QRectF(img->rect())), quad, map)) {
            p.save();
            p.setTransform(map);
            p.drawImage(0, 0, *img);
            p.restore();
            p.setBrush(QColor(0, 0, 0, 120)); // the room is dark around the beams
        } else {
            p.setBrush(f.plain);
        }
        p.setPen(QPen(QColor(110, 110, 120), 1));
        p.drawPolygon(quad);
    }

    // Inserted models, their triangles far to near.
    struct Tri {
        QPolygonF poly;
        double depth;
        QColor colour;
    };
    std::vector<Tri> tris;
    for (const auto& [number, o] : objects_) {
        const Rot r{o.rot[0], o.rot[1], o.rot[2]};
        std::vector<V3> world;
        world.reserve(o.mesh.vertices.size());
        for (const auto& v : o.mesh.vertices) {
            double x = v[0] * 33.3 / std::max(0.01f, o.scale[0]),
                   y = v[2] * 33.3 / std::max(0.01f, o.scale[1]),
                   z = -v[1] * 33.3 / std::max(0.01f, o.scale[2]);
            r.apply(x, y, z);
            world.push_back({x + o.pos[0], y + o.pos[1], z + o.pos[2]});
        }
        for (const auto& f : o.mesh.faces) {
            const V3 &a = world[size_t(f[0])], &b = world[size_t(f[1])], &c = world[size_t(f[2])];
            const V3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
            V3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
            const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            const double light = len > 0 ? 0.35 + 0.65 * std::abs((n.y * 0.8 + n.z * 0.5) / len) : 0.5;
            QPolygonF poly;
            double depth = 0, dd;
            bool ok = true;
            for (const V3* q : {&a, &b, &c}) {
                QPointF s;
                ok = ok && project(*q, s, &dd);
                depth += dd;
                poly << s;
            }
            if (!ok) continue;
            const QColor col = QColor::fromRgbF(float(std::min(1.0, o.colour[0] * light + 0.08)),
                                                float(std::min(1.0, o.colour[1] * light + 0.08)),
                                                float(std::min(1.0, o.colour[2] * light + 0.08)));
            tris.push_back({poly, depth, col});
        }
    }
    std::sort(tris.begin(), tris.end(), [](const Tri& a, const Tri& b) { return a.depth > b.depth; });
    for (const Tri& t : tris) {
        p.setPen(QPen(t.colour.darker(130), 0.5));
        p.setBrush(t.colour);
        p.drawPolygon(t.poly);
    }

    // Fixtures with their beams, far to near; beams add light.
    std::vector<std::pair<double, const std::pair<const int, Fixture>*>> order;
    for (const auto& e : fixtures_) {
        double depth = 0;
        QPointF s;
        if (project({e.second.pos[0], e.second.pos[1], e.second.pos[2]}, s, &depth))
            order.push_back({depth, &e});
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const double fpx = std::min(width(), height()) * 1.25;
    for (const auto& [depth, entry] : order) {
        const Fixture& f = entry->second;
        const V3 at{f.pos[0], f.pos[1], f.pos[2]};
        QPointF apex;
        project(at, apex);
        const int alpha = f.shutter > 0 ? int(f.intensity * 0.85) : 0;
        if (alpha > 0) {
            const V3 dir = beamDirection(f);
            const double reach = 2.0 * std::max({room_[0], room_[1], room_[2]});
            const double len = dir.y < -1e-6 ? std::min(reach, f.pos[1] / -dir.y) : reach;
            const V3 end{at.x + dir.x * len, at.y + dir.y * len, at.z + dir.z * len};
            const double radius = len * std::tan(std::clamp(f.beamAngle, 1, 170) * degToRad / 2);
            // Two directions across the beam.
            V3 u = std::abs(dir.y) < 0.9 ? V3{dir.z, 0, -dir.x} : V3{1, 0, 0};
            double ul = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
            u = {u.x / ul, u.y / ul, u.z / ul};
            const V3 v{dir.y * u.z - dir.z * u.y, dir.z * u.x - dir.x * u.z, dir.x * u.y - dir.y * u.x};
            const int segments = std::max(12, f.quality * 3);
            std::vector<QPointF> rim;
            std::vector<QPointF> pts{apex};
            for (int i = 0; i < segments; ++i) {
                const double a = 2 * 3.14159265358979 * i / segments;
                const V3 q{end.x + radius * (std::cos(a) * u.x + std::sin(a) * v.x),
                           end.y + radius * (std::cos(a) * u.y + std::sin(a) * v.y),
                           end.z + radius * (std::cos(a) * u.z + std::sin(a) * v.z)};
                QPointF s;
                if (project(q, s)) {
                    rim.push_back(s);
                    pts.push_back(s);
                }
            }
            QPointF endScreen;
            if (rim.size() >= 3 && project(end, endScreen)) {
                p.save();
                p.setCompositionMode(QPainter::CompositionMode_Plus);
                QLinearGradient g(apex, endScreen);
                g.setColorAt(0, fromWindowsColour(f.colour, alpha));
                g.setColorAt(1, fromWindowsColour(f.colour, alpha / 3));
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.drawPolygon(hull(pts));
                // The spot where the beam lands, with its gobo.
                const QPolygonF spot(QVector<QPointF>(rim.begin(), rim.end()));
                const QImage* gobo =
                    f.gobo > 1 && f.gobo <= int(textures_.size()) && !textures_[size_t(f.gobo - 1)].isNull()
                        ? &textures_[size_t(f.gobo - 1)]
                        : nullptr;
                if (gobo) {
                    QImage tinted(gobo->size(), QImage::Format_ARGB32_Premultiplied);
                    const QColor c = fromWindowsColour(f.colour);
                    for (int y = 0; y < gobo->height(); ++y)
                        for (int x = 0; x < gobo->width(); ++x) {
                            const int l = qGray(gobo->pixel(x, y)) * alpha / 255;
                            tinted.setPixel(
                                x, y, qRgba(c.red() * l / 255, c.green() * l / 255, c.blue() * l / 255, l));
                        }
                    QPolygonF corners;
                    for (int k = 0; k < 4; ++k) {
                        const double a = (f.goboAngle + 45 + 90 * k) * degToRad;
                        const double rr = radius * std::sqrt(2.0);
                        QPointF s;
                        project({end.x + rr * (std::cos(a) * u.x + std::sin(a) * v.x),
                                 end.y + rr * (std::cos(a) * u.y + std::sin(a) * v.y),
                                 end.z + rr * (std::cos(a) * u.z + std::sin(a) * v.z)},
                                s);
                        corners << s;
                    }
                    QTransform map;
                    if (QTransform::quadToQuad(QPolygonF(QRectF(tinted.rect())), corners, map)) {
                        QPainterPath clip;
                        clip.addPolygon(spot);
                        p.setClipPath(clip);
                        p.setTransform(map);
                        p.drawImage(0, 0, tinted);
                        p.resetTransform();
                        p.setClipping(false);
                    }
                } else {
                    p.setBrush(fromWindowsColour(f.colour, alpha));
                    p.drawPolygon(spot);
                }
                p.restore();
            }
        }
        // The body: a size of half a room unit at full scale.
        const double size = std::max(4.0, fpx * f.scale * 0.9 / depth);
        p.setPen(QPen(f.highlighted ? QColor(255, 0, 0) : QColor(30, 30, 30), f.highlighted ? 3 : 1));
        p.setBrush(QColor(150, 150, 155));
        switch (f.model) {
        case 1: // a yoke: the arms and the head
            p.drawRect(QRectF(apex.x() - size, apex.y() - size * 1.2, size * 2, size * 0.4));
            p.drawEllipse(apex, size * 0.7, size * 0.7);
            break;
        case 3: // a can
            p.drawEllipse(apex, size * 0.6, size * 0.8);
            break;
        default:
            p.drawRect(QRectF(apex.x() - size * 0.6, apex.y() - size * 0.6, size * 1.2, size * 1.2));
            break;
        }
    }
}

// ---- picking ----

// The number of the item whose place is drawn nearest the point, within
// radius pixels; 0 for none.
template <class Items>
int SoftRenderer::nearestTo(const Items& items, const QPointF& at, double radius) const {
    int best = 0;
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

int SoftRenderer::pickFixture(const QPointF& at) const {
    return nearestTo(fixtures_, at, 14);
}

int SoftRenderer::pickObject(const QPointF& at) const {
    return nearestTo(objects_, at, 20);
}

void SoftRenderer::emitFixture(int n) {
    const Fixture& f = fixtures_[n];
    if (fixtureEdited) fixtureEdited(f.pos[0], f.pos[1], f.pos[2], f.rot[0], f.rot[1], f.rot[2], n);
}

void SoftRenderer::emitObject(int n) {
    const Object& o = objects_[n];
    if (objectEdited) objectEdited(o.pos[0], o.pos[1], o.pos[2], o.rot[0], o.rot[1], o.rot[2], n);
}

void SoftRenderer::mousePressEvent(QMouseEvent* e) {
    setFocus();
    dragFrom_ = e->position();
    dragFixture_ = pickFixture(e->position());
    dragObject_ = dragFixture_ ? 0 : pickObject(e->position());
    if (dragFixture_) emitFixture(dragFixture_);
    if (dragObject_) emitObject(dragObject_);
}

void SoftRenderer::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton) || (!dragFixture_ && !dragObject_)) return;
    const QPointF d = e->position() - dragFrom_;
    dragFrom_ = e->position();
    const double unitsPerPixel =
        1.7 * std::max({room_[0], room_[1], room_[2]}) / (std::min(width(), height()) * 1.25);
    const double a = azimuth_ * degToRad;
    // Across the screen moves across the room, up the screen moves deeper.
    const double dx = d.x() * unitsPerPixel * std::cos(a) + d.y() * unitsPerPixel * std::sin(a);
    const double dz = -d.x() * unitsPerPixel * std::sin(a) + d.y() * unitsPerPixel * std::cos(a);
    float* pos = dragFixture_ ? fixtures_[dragFixture_].pos : objects_[dragObject_].pos;
    pos[0] += float(dx);
    pos[2] += float(dz);
    update();
}

void SoftRenderer::mouseReleaseEvent(QMouseEvent*) {
    if (dragFixture_) emitFixture(dragFixture_);
    if (dragObject_) emitObject(dragObject_);
    dragFixture_ = dragObject_ = 0;
}

void SoftRenderer::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space) {
        toggleViewMode();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace visualizer
