/*
 * Paints the 3D view with QPainter alone, without a depth buffer. Each paint works from back to
 * front: the room's surfaces, then the triangles of the inserted models, then the fixtures with
 * their beams, so what comes later covers or brightens what is there. Points go from room to
 * widget coordinates through project, and whatever it can't place is left out or ends that shape.
 * Mouse and key events are passed on to the shared view handlers.
 */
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

// The lowest byte is red, then green, then blue: 0xFF8000 gives red 0, green 128, blue 255.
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
    // Starting t above the first chain keeps the way back from removing points of that chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    // The way back ends on the starting point again, so the last entry is dropped.
    h.resize(k > 1 ? k - 1 : k);
    return QPolygonF(QVector<QPointF>(h.begin(), h.end()));
}

// The four corners of a picture, as a mapping onto a quad wants them (a
// polygon made from a rectangle is closed, with a fifth point).
QPolygonF corners(const QRect& r) {
    // As a QRectF the right and bottom edges lie at the full size: a 16 pixel wide picture ends at
    // 16, where QRect's own right() says 15.
    const QRectF f(r);
    return QPolygonF({f.topLeft(), f.topRight(), f.bottomRight(), f.bottomLeft()});
}
} // namespace

SoftRenderer::SoftRenderer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("YarvexVisualizer1"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt then doesn't clear the widget before a paint, so paintEvent has to fill all of it itself,
    // as its black fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
}

// ---- drawing ----

void SoftRenderer::paintEvent(QPaintEvent*) {
    frameDrawn();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::black);
    // The room is centred on x and z with its floor at y 0, so width and depth are halved and the
    // height is not: a width of 8 runs from -4 to 4.
    const float w = room_[0] / 2.0f, h = room_[1], d = room_[2] / 2.0f;
    const QMatrix4x4 view = viewMatrix();

    // The room's inside: a surface is drawn when the camera sees its face.
    struct Face {
        int surface;
        QVector3D c[4];
        QVector3D inward;
        QColor plain;
    };
    // Corners start at the picture's top left and go round in the same order as corners() gives
    // them; another order would turn or mirror the picture. The first and third must be opposite,
    // as their midpoint is taken for the centre.
    const Face faces[6] = {
        {5, {{-w, h, -d}, {w, h, -d}, {w, 0, -d}, {-w, 0, -d}}, {0, 0, 1}, QColor(38, 38, 44)},
        {4, {{w, h, d}, {-w, h, d}, {-w, 0, d}, {w, 0, d}}, {0, 0, -1}, QColor(38, 38, 44)},
        {0, {{-w, h, d}, {-w, h, -d}, {-w, 0, -d}, {-w, 0, d}}, {1, 0, 0}, QColor(32, 32, 38)},
        {1, {{w, h, -d}, {w, h, d}, {w, 0, d}, {w, 0, -d}}, {-1, 0, 0}, QColor(32, 32, 38)},
        {2, {{-w, h, d}, {w, h, d}, {w, h, -d}, {-w, h, -d}}, {0, -1, 0}, QColor(24, 24, 28)},
        {3, {{-w, 0, -d}, {w, 0, -d}, {w, 0, d}, {-w, 0, d}}, {0, 1, 0}, QColor(46, 44, 40)},
    };
    for (const Face& f : faces) {
        const QVector3D centre = (f.c[0] + f.c[2]) / 2;
        const QVector3D cc = view.map(centre);
        // Subtracting two mapped points leaves the direction without the camera's position. A wall
        // centred at (0, 0, -5) in eye space and facing (0, 0, 1) gives a product of 5 and is
        // drawn; facing away it gives -5 and is skipped.
        const QVector3D n = view.map(centre + f.inward) - cc;
        // The eye sits at the origin of eye space.
        if (QVector3D::dotProduct(n, -cc) <= 0) continue;
        QPolygonF quad;
        bool ok = true;
        for (const QVector3D& v : f.c) {
            QPointF s;
            ok = ok && project(v, s);
            quad << s;
        }
        if (!ok) continue;
        const QImage* img = texture(surfaces_[f.surface]);
        QTransform map;
        // Without a picture, or when no mapping onto the quad exists, the surface gets its plain
        // colour.
        if (img && QTransform::quadToQuad(corners(img->rect()), quad, map)) {
            p.save();
            p.setTransform(map);
            p.drawImage(0, 0, *img);
            // The mapping must be undone before the polygon below, whose points are already in
            // widget coordinates.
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
        const QMatrix4x4 m = objectMatrix(o);
        std::vector<QVector3D> world;
        world.reserve(o.mesh.vertices.size());
        for (const auto& v : o.mesh.vertices)
            world.push_back(m.map(QVector3D(v[0], v[1], v[2])));
        for (const auto& f : o.mesh.faces) {
            const QVector3D &a = world[size_t(f[0])], &b = world[size_t(f[1])], &c = world[size_t(f[2])];
            const QVector3D n = QVector3D::crossProduct(b - a, c - a);
            const double len = n.length();
            // The absolute value lights a triangle the same whichever way its corners run. One
            // lying flat gets 0.35 + 0.65 * 0.8 = 0.87, and one without area, which has no normal,
            // gets 0.5.
            const double light = len > 0 ? 0.35 + 0.65 * std::abs((n.y() * 0.8 + n.z() * 0.5) / len) : 0.5;
            QPolygonF poly;
            double depth = 0, dd;
            bool ok = true;
            for (const QVector3D* q : {&a, &b, &c}) {
                QPointF s;
                ok = ok && project(*q, s, &dd);
                // The sum of the three corner depths serves only for sorting, so it needs no
                // division by three.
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
        QPointF apex;
        project({f.pos[0], f.pos[1], f.pos[2]}, apex);
        // A level of 255 gives 216. At 0 the beam is skipped but the body is still drawn.
        const int alpha = int(beamLevel(f) * 0.85);
        if (alpha > 0) {
            const Beam beam = beamOf(f);
            const QVector3D dir = beam.dir;
            // Two directions across the beam.
            const QVector3D u =
                (std::abs(dir.y()) < 0.9f ? QVector3D(dir.z(), 0, -dir.x()) : QVector3D(1, 0, 0))
                    .normalized();
            // The first direction is level and square to the beam, but shrinks to nothing for a
            // vertical one, so near vertical the x axis is used. Straight down, u is (1, 0, 0) and
            // v comes out as (0, 0, 1).
            const QVector3D v = QVector3D::crossProduct(dir, u);
            const int segments = std::max(12, f.quality * 3);
            std::vector<QPointF> rim;
            std::vector<QPointF> pts{apex};
            for (int i = 0; i < segments; ++i) {
                const float a = float(2 * 3.14159265358979 * i / segments);
                QPointF s;
                if (project(beam.end + beam.radius * (std::cos(a) * u + std::sin(a) * v), s)) {
                    rim.push_back(s);
                    pts.push_back(s);
                }
            }
            QPointF endScreen;
            // Fewer than three rim points enclose no area, and the gradient needs the beam's end
            // on screen.
            if (rim.size() >= 3 && project(beam.end, endScreen)) {
                p.save();
                // Overlapping beams add up instead of covering each other. The save and restore
                // around this keep the mode away from the bodies.
                p.setCompositionMode(QPainter::CompositionMode_Plus);
                QLinearGradient g(apex, endScreen);
                g.setColorAt(0, fromWindowsColour(f.colour, alpha));
                g.setColorAt(1, fromWindowsColour(f.colour, alpha / 3));
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                // The hull of apex and rim is the cone's outline from any side; looking along the
                // beam, with the apex inside the rim, it is the rim alone.
                p.drawPolygon(hull(pts));
                // The spot where the beam lands, with its gobo.
                const QPolygonF spot(QVector<QPointF>(rim.begin(), rim.end()));
                const QImage* gobo = f.gobo > 1 ? texture(f.gobo) : nullptr;
                if (gobo) {
                    QImage tinted(gobo->size(), QImage::Format_ARGB32_Premultiplied);
                    const QColor c = fromWindowsColour(f.colour);
                    for (int y = 0; y < gobo->height(); ++y)
                        for (int x = 0; x < gobo->width(); ++x) {
                            // The gobo's grey sets how much light passes: grey 128 at alpha 216
                            // gives 108. The colour is scaled by the same value because the format
                            // is premultiplied, so black adds nothing.
                            const int l = qGray(gobo->pixel(x, y)) * alpha / 255;
                            tinted.setPixel(
                                x, y, qRgba(c.red() * l / 255, c.green() * l / 255, c.blue() * l / 255, l));
                        }
                    QPolygonF spotCorners;
                    for (int k = 0; k < 4; ++k) {
                        const float a = float((f.goboAngle + 45 + 90 * k) * degToRad);
                        // A square whose corners lie at the radius times the root of two just
                        // encloses the rim, so the picture fills the whole spot. Adding goboAngle,
                        // in degrees, to each corner turns the picture.
                        const float rr = beam.radius * float(std::sqrt(2.0));
                        QPointF s;
                        project(beam.end + rr * (std::cos(a) * u + std::sin(a) * v), s);
                        spotCorners << s;
                    }
                    QTransform map;
                    if (QTransform::quadToQuad(corners(tinted.rect()), spotCorners, map)) {
                        QPainterPath clip;
                        clip.addPolygon(spot);
                        // The clip is set before the mapping because its path is in widget
                        // coordinates. It cuts off the square's corners outside the rim.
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

void SoftRenderer::mousePressEvent(QMouseEvent* e) {
    setFocus();
    // The flag is true for the right button alone, so a middle press arrives just as a left one
    // does.
    pressAt(e->position(), e->button() == Qt::RightButton);
}

void SoftRenderer::mouseMoveEvent(QMouseEvent* e) {
    // A move event names no button of its own, so the buttons held down are asked for instead.
    dragTo(e->position(), e->buttons() & Qt::LeftButton, e->buttons() & Qt::RightButton);
}

void SoftRenderer::mouseReleaseEvent(QMouseEvent*) {
    release();
}

void SoftRenderer::keyPressEvent(QKeyEvent* e) {
    // A space that spaceKey doesn't take goes on to QWidget like other keys, which lets a parent
    // widget handle it.
    if (e->key() == Qt::Key_Space && spaceKey()) return;
    QWidget::keyPressEvent(e);
}

} // namespace visualizer
