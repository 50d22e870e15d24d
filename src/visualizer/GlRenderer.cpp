#include "visualizer/GlRenderer.h"

#include "platform/ThreadPriority.h"
#include "platform/TickPump.h"

#include "core/AppLog.h"
#include "visualizer/Renderer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutex>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLVertexArrayObject>
#include <QPainter>
#include <QThread>
#include <QWaitCondition>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <vector>

namespace visualizer {

namespace {
constexpr double degToRad = 3.14159265358979323846 / 180.0;
constexpr int litFloats = 8; // position, normal, picture coordinates

// Vertex locations shared by the programs: the mesh's, then the instance's.
enum Location { aPos = 0, aNormal = 1, aUv = 2, i0 = 3, i1 = 4, i2 = 5, i3 = 6 };

// One source for GLSL 3.30, ES 3.00 and ES 1.00: the preamble maps the
// newer words onto the older ones.
QByteArray preamble(const QOpenGLContext& ctx, bool vertex, bool instancing) {
    if (!ctx.isOpenGLES()) return vertex ? "#version 330 core\n" : "#version 330 core\nout vec4 fragColor;\n";
    if (instancing)
        return vertex ? "#version 300 es\nprecision highp float;\n"
                      : "#version 300 es\nprecision mediump float;\nout vec4 fragColor;\n";
    return vertex ? "#version 100\nprecision highp float;\n#define in attribute\n#define out varying\n"
                  : "#version 100\nprecision mediump float;\n#define in varying\n#define texture texture2D\n"
                    "#define fragColor gl_FragColor\n";
}

const char* litVertex = R"(
in vec3 aPos; in vec3 aNormal; in vec2 aUv; in vec4 iPlace; in vec4 iColour;
uniform mat4 uModel; uniform mat4 uViewProj; uniform mat3 uNormal;
uniform float uShade;
out float vLight; out vec2 vUv; out vec4 vColour;
void main() {
    // Faces are flat, so their light is worked out once per corner.
    vec3 n = normalize(uNormal * aNormal);
    vLight = mix(1.0, 0.35 + 0.65 * abs(n.y * 0.8 + n.z * 0.5), uShade);
    vUv = aUv;
    vColour = iColour;
    gl_Position = uViewProj * (uModel * vec4(aPos * iPlace.w + iPlace.xyz, 1.0));
})";
const char* litFragment = R"(
in float vLight; in vec2 vUv; in vec4 vColour;
uniform sampler2D uTex; uniform float uTextured;
void main() {
    vec4 c = vColour;
    if (uTextured > 0.5) c *= texture(uTex, vUv);
    fragColor = vec4(c.rgb * vLight, 1.0);
})";
// A unit cone (x, y across, z along from the apex) stretched onto each beam;
// it is brightest where it is seen through, as a beam in haze is.
const char* beamVertex = R"(
in vec3 aPos; in vec4 iApex; in vec4 iDir; in vec4 iColour;
uniform mat4 uViewProj; uniform vec3 uEye;
out float vT; out float vEdge; out vec4 vColour;
void main() {
    vec3 d = iDir.xyz;
    vec3 u = normalize(abs(d.y) < 0.9 ? vec3(d.z, 0.0, -d.x) : vec3(1.0, 0.0, 0.0));
    vec3 v = cross(d, u);
    float len = iApex.w;
    float rad = iDir.w;
    vec3 radial = u * aPos.x + v * aPos.y;
    vec3 world = iApex.xyz + (d * len + radial * rad) * aPos.z;
    vec3 n = normalize(radial * len - d * rad);
    vEdge = abs(dot(n, normalize(uEye - world)));
    vT = aPos.z;
    vColour = iColour;
    gl_Position = uViewProj * vec4(world, 1.0);
})";
const char* beamFragment = R"(
in float vT; in float vEdge; in vec4 vColour;
void main() {
    float k = (1.0 - 0.67 * vT) * (0.2 + 0.8 * vEdge) * 1.6;
    fragColor = vec4(vColour.rgb * k, 1.0);
})";
// The lit spot at a beam's end: a disc, through the gobo picture when there
// is one; the picture's square holds the disc.
const char* spotVertex = R"(
in vec3 aPos; in vec4 iCentre; in vec4 iAxisU; in vec4 iAxisV; in vec4 iColour;
uniform mat4 uViewProj;
out vec2 vXY; out vec4 vColour;
void main() {
    vXY = aPos.xy;
    vColour = iColour;
    gl_Position = uViewProj * vec4(iCentre.xyz + iAxisU.xyz * aPos.x + iAxisV.xyz * aPos.y, 1.0);
})";
const char* spotFragment = R"(
in vec2 vXY; in vec4 vColour;
uniform sampler2D uTex; uniform float uTextured;
void main() {
    float disc = 1.0 - smoothstep(0.9, 1.0, length(vXY));
    float g = 1.0;
    if (uTextured > 0.5) g = dot(texture(uTex, vXY * 0.5 + 0.5).rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(vColour.rgb * disc * g, 1.0);
})";

// ---- meshes: position, normal, picture coordinates ----

void vertex(std::vector<float>& out, const QVector3D& p, const QVector3D& n, float u = 0, float v = 0) {
    out.insert(out.end(), {p.x(), p.y(), p.z(), n.x(), n.y(), n.z(), u, v});
}

void box(std::vector<float>& out, const QVector3D& half, const QVector3D& at) {
    for (int axis = 0; axis < 3; ++axis)
        for (int sign : {-1, 1}) {
            QVector3D n;
            n[axis] = float(sign);
            const int a = (axis + 1) % 3, b = (axis + 2) % 3;
            QVector3D c[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                c[k][axis] = sign * half[axis];
                c[k][a] = su[k] * half[a];
                c[k][b] = sv[k] * half[b];
                c[k] += at;
            }
            for (int k : {0, 1, 2, 0, 2, 3})
                vertex(out, c[k], n);
        }
}

void cylinder(std::vector<float>& out, float r, float halfHeight, int segments) {
    for (int i = 0; i < segments; ++i) {
        const double a0 = 2 * M_PI * i / segments, a1 = 2 * M_PI * (i + 1) / segments;
        const QVector3D n0(float(std::cos(a0)), 0, float(std::sin(a0))),
            n1(float(std::cos(a1)), 0, float(std::sin(a1)));
        const QVector3D b0 = n0 * r - QVector3D(0, halfHeight, 0), b1 = n1 * r - QVector3D(0, halfHeight, 0);
        const QVector3D t0 = n0 * r + QVector3D(0, halfHeight, 0), t1 = n1 * r + QVector3D(0, halfHeight, 0);
        vertex(out, b0, n0);
        vertex(out, b1, n1);
        vertex(out, t1, n1);
        vertex(out, b0, n0);
        vertex(out, t1, n1);
        vertex(out, t0, n0);
        for (float s : {-1.0f, 1.0f}) {
            const QVector3D up(0, s, 0);
            vertex(out, up * halfHeight, up);
            vertex(out, s < 0 ? b0 : t1, up);
            vertex(out, s < 0 ? b1 : t0, up);
        }
    }
}
} // namespace

// The drawing, on the render thread with its context current: the room's
// pictures, the inserted models, the fixtures' bodies and their beams as
// cones that add light, each lit spot with its gobo. All beams are one
// instanced draw, every body model one more, every gobo picture one more; the
// buffers are kept between frames and only grow. It holds the scene of the
// snapshot it draws last, so the view's own helpers (camera, beams) answer
// for that snapshot.
class GlPainter : public View3D, protected QOpenGLExtraFunctions {
  public:
    // With ctx current; false when the programs do not build.
    bool init(QOpenGLContext* ctx);
    // Draws s into the bound framebuffer of `pixels` size.
    void draw(View3D::Snapshot&& s, QSize pixels);
    // With the context current, before it goes.
    void freeGl();
    QWidget* widget() override { return nullptr; }
    QString rendererName() const override { return name_; }
    int maxTextureSide() const override { return maxTextureSide_; }

  protected:
    void changed() override {}
    double viewWidth() const override { return width_; }
    double viewHeight() const override { return height_; }

  private:
    // A vertex buffer and how many vertices of `floats` floats it holds.
    struct Geometry {
        QOpenGLBuffer buffer{QOpenGLBuffer::VertexBuffer};
        int vertices = 0;
    };
    // An instance attribute: its location and width in floats.
    struct Attr {
        int location;
        int size;
    };
    void buildPrograms();
    void uploadTextures();
    void uploadObjects();
    void updateRoom();
    void upload(Geometry& g, const std::vector<float>& data, int floatsPerVertex);
    void uploadCone(int segments);
    // Points the per-vertex attributes at g (position, then the others).
    void bindVertices(Geometry& g, std::initializer_list<Attr> attrs);
    // Draws g once per instance of `data` (instanced where the context can,
    // else one draw each with the attributes set as constants).
    void drawInstances(Geometry& g, const std::vector<float>& data, std::initializer_list<Attr> attrs);
    void drawRoom(const QMatrix4x4& viewProj);
    void drawObjects(const QMatrix4x4& viewProj);
    void drawBodies(const QMatrix4x4& viewProj);
    void drawBeams(const QMatrix4x4& viewProj);
    QOpenGLTexture* glTexture(int n) const;

    QOpenGLContext* ctx_ = nullptr;
    QString name_ = QStringLiteral("OpenGL");
    double width_ = 0, height_ = 0;
    int maxTextureSide_ = 0; // the context's GL_MAX_TEXTURE_SIZE
    bool ready_ = false, instancing_ = false;
    QOpenGLVertexArrayObject vao_;
    std::unique_ptr<QOpenGLShaderProgram> lit_, beam_, spot_;
    Geometry roomGeometry_, cone_, quad_, bodies_[4];
    QOpenGLBuffer instances_{QOpenGLBuffer::VertexBuffer};
    int instanceBytes_ = 0;
    std::vector<std::unique_ptr<QOpenGLTexture>> glTextures_;
    std::vector<std::pair<int, std::unique_ptr<Geometry>>> glObjects_;
    int uploadedTexturesRevision_ = -1, uploadedObjectsRevision_ = -1, coneSegments_ = 0;
    float roomBuilt_[3] = {-1, -1, -1};
    // Scratch kept between frames so that a frame allocates nothing.
    std::vector<float> scratch_, beams_, spots_;
    std::vector<std::vector<float>> bodyInstances_, spotsByTexture_;
};

void GlPainter::freeGl() {
    glTextures_.clear();
    glObjects_.clear();
    lit_.reset();
    beam_.reset();
    spot_.reset();
    for (Geometry* g : {&roomGeometry_, &cone_, &quad_, &bodies_[0], &bodies_[1], &bodies_[2], &bodies_[3]})
        g->buffer.destroy();
    instances_.destroy();
    vao_.destroy();
    ready_ = false;
}

bool GlPainter::init(QOpenGLContext* ctx) {
    ctx_ = ctx;
    initializeOpenGLFunctions();
    const QSurfaceFormat f = ctx->format();
    instancing_ = !ctx->isOpenGLES() || f.majorVersion() >= 3;
    name_ = QStringLiteral("OpenGL %1 (%2)")
                .arg(QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_VERSION))),
                     QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    maxTextureSide_ = std::max(0, int(side));
    if (vao_.create()) vao_.bind();
    buildPrograms();
    instances_.create();
    instances_.setUsagePattern(QOpenGLBuffer::DynamicDraw);

    // The spots' square: two triangles over -1..1.
    std::vector<float> data = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, -1, 1, 0};
    upload(quad_, data, 3);
    // Bodies by model: a yoke, a small head, a can, a mirror.
    data.clear();
    box(data, {0.9f, 0.12f, 0.3f}, {0, 0.95f, 0});
    box(data, {0.1f, 0.45f, 0.3f}, {-0.85f, 0.5f, 0});
    box(data, {0.1f, 0.45f, 0.3f}, {0.85f, 0.5f, 0});
    box(data, {0.55f, 0.55f, 0.55f}, {0, 0, 0});
    upload(bodies_[0], data, litFloats);
    data.clear();
    box(data, {0.6f, 0.5f, 0.6f}, {0, 0, 0});
    upload(bodies_[1], data, litFloats);
    data.clear();
    cylinder(data, 0.6f, 0.8f, 16);
    upload(bodies_[2], data, litFloats);
    data.clear();
    box(data, {0.6f, 0.6f, 0.6f}, {0, 0, 0});
    upload(bodies_[3], data, litFloats);
    roomGeometry_.buffer.create();
    ready_ = lit_ && beam_ && spot_;
    return ready_;
}

void GlPainter::buildPrograms() {
    QOpenGLContext& ctx = *ctx_;
    auto make = [&](const char* vs, const char* fs,
                    std::initializer_list<std::pair<const char*, int>> names) {
        auto p = std::make_unique<QOpenGLShaderProgram>();
        p->addShaderFromSourceCode(QOpenGLShader::Vertex, preamble(ctx, true, instancing_) + vs);
        p->addShaderFromSourceCode(QOpenGLShader::Fragment, preamble(ctx, false, instancing_) + fs);
        for (const auto& [n, loc] : names)
            p->bindAttributeLocation(n, loc);
        return p->link() ? std::move(p) : nullptr;
    };
    lit_ = make(litVertex, litFragment,
                {{"aPos", aPos}, {"aNormal", aNormal}, {"aUv", aUv}, {"iPlace", i0}, {"iColour", i1}});
    beam_ = make(beamVertex, beamFragment, {{"aPos", aPos}, {"iApex", i0}, {"iDir", i1}, {"iColour", i2}});
    spot_ = make(spotVertex, spotFragment,
                 {{"aPos", aPos}, {"iCentre", i0}, {"iAxisU", i1}, {"iAxisV", i2}, {"iColour", i3}});
}

void GlPainter::upload(Geometry& g, const std::vector<float>& data, int floatsPerVertex) {
    if (!g.buffer.isCreated()) g.buffer.create();
    g.buffer.bind();
    g.buffer.allocate(data.data(), int(data.size() * sizeof(float)));
    g.vertices = int(data.size()) / floatsPerVertex;
}

void GlPainter::uploadCone(int segments) {
    // Side triangles from the apex to the rim; the rim is the beam's end.
    scratch_.clear();
    for (int i = 0; i < segments; ++i) {
        const double a0 = 2 * M_PI * i / segments, a1 = 2 * M_PI * (i + 1) / segments;
        scratch_.insert(scratch_.end(), {0, 0, 0, float(std::cos(a0)), float(std::sin(a0)), 1,
                                         float(std::cos(a1)), float(std::sin(a1)), 1});
    }
    upload(cone_, scratch_, 3);
    coneSegments_ = segments;
}

void GlPainter::bindVertices(Geometry& g, std::initializer_list<Attr> attrs) {
    g.buffer.bind();
    int stride = 0;
    for (const Attr& a : attrs)
        stride += a.size;
    int offset = 0;
    for (const Attr& a : attrs) {
        glEnableVertexAttribArray(GLuint(a.location));
        glVertexAttribPointer(GLuint(a.location), a.size, GL_FLOAT, GL_FALSE, stride * int(sizeof(float)),
                              reinterpret_cast<const void*>(qintptr(offset * int(sizeof(float)))));
        if (instancing_) glVertexAttribDivisor(GLuint(a.location), 0);
        offset += a.size;
    }
}

void GlPainter::drawInstances(Geometry& g, const std::vector<float>& data,
                              std::initializer_list<Attr> attrs) {
    int stride = 0;
    for (const Attr& a : attrs)
        stride += a.size;
    const int count = stride ? int(data.size()) / stride : 0;
    if (count == 0) return;
    if (instancing_) {
        instances_.bind();
        const int bytes = int(data.size() * sizeof(float));
        if (bytes > instanceBytes_) {
            // Grows only: the next frames write into the same store.
            instanceBytes_ = std::max(bytes, instanceBytes_ * 2);
            instances_.allocate(instanceBytes_);
        }
        instances_.write(0, data.data(), bytes);
        int offset = 0;
        for (const Attr& a : attrs) {
            glEnableVertexAttribArray(GLuint(a.location));
            glVertexAttribPointer(GLuint(a.location), a.size, GL_FLOAT, GL_FALSE, stride * int(sizeof(float)),
                                  reinterpret_cast<const void*>(qintptr(offset * int(sizeof(float)))));
            glVertexAttribDivisor(GLuint(a.location), 1);
            offset += a.size;
        }
        glDrawArraysInstanced(GL_TRIANGLES, 0, g.vertices, count);
        for (const Attr& a : attrs) {
            glVertexAttribDivisor(GLuint(a.location), 0);
            glDisableVertexAttribArray(GLuint(a.location));
        }
        return;
    }
    for (const Attr& a : attrs)
        glDisableVertexAttribArray(GLuint(a.location));
    for (int i = 0; i < count; ++i) {
        const float* p = data.data() + size_t(i * stride);
        for (const Attr& a : attrs) {
            float v[4] = {0, 0, 0, 1};
            std::copy(p, p + a.size, v);
            glVertexAttrib4fv(GLuint(a.location), v);
            p += a.size;
        }
        glDrawArrays(GL_TRIANGLES, 0, g.vertices);
    }
}

QOpenGLTexture* GlPainter::glTexture(int n) const {
    if (n < 1 || n > int(glTextures_.size())) return nullptr;
    return glTextures_[size_t(n - 1)].get();
}

void GlPainter::uploadTextures() {
    if (uploadedTexturesRevision_ == texturesRevision_) return;
    // Pictures are only ever added, so only the new ones go up.
    for (size_t i = glTextures_.size(); i < View3D::textures_.size(); ++i) {
        const QImage& img = View3D::textures_[i];
        std::unique_ptr<QOpenGLTexture> t;
        // A picture loaded before the context said its largest side, and
        // beyond it, stays off: the context would refuse it.
        const bool fits = maxTextureSide_ <= 0 || std::max(img.width(), img.height()) <= maxTextureSide_;
        if (!img.isNull() && fits) {
            t = std::make_unique<QOpenGLTexture>(img, QOpenGLTexture::DontGenerateMipMaps);
            t->setMinificationFilter(QOpenGLTexture::Linear);
            t->setMagnificationFilter(QOpenGLTexture::Linear);
            t->setWrapMode(QOpenGLTexture::ClampToEdge);
        }
        glTextures_.push_back(std::move(t));
    }
    uploadedTexturesRevision_ = texturesRevision_;
}

void GlPainter::uploadObjects() {
    if (uploadedObjectsRevision_ == objectsRevision_) return;
    glObjects_.clear();
    for (const auto& [number, o] : View3D::objects_) {
        // Flat faces: each triangle gets its own normal.
        scratch_.clear();
        for (const auto& f : o.mesh.faces) {
            QVector3D p[3];
            for (int k = 0; k < 3; ++k) {
                const auto& v = o.mesh.vertices[size_t(f[size_t(k)])];
                p[k] = QVector3D(v[0], v[1], v[2]);
            }
            const QVector3D n = QVector3D::crossProduct(p[1] - p[0], p[2] - p[0]).normalized();
            for (const QVector3D& q : p)
                vertex(scratch_, q, n);
        }
        auto g = std::make_unique<Geometry>();
        upload(*g, scratch_, litFloats);
        glObjects_.emplace_back(number, std::move(g));
    }
    uploadedObjectsRevision_ = objectsRevision_;
}

void GlPainter::updateRoom() {
    if (std::equal(room_, room_ + 3, roomBuilt_)) return;
    std::copy(room_, room_ + 3, roomBuilt_);
    const float w = room_[0] / 2.0f, h = room_[1], d = room_[2] / 2.0f;
    // The six surfaces in the order of their numbers, each seen from inside.
    const QVector3D faces[6][4] = {
        {{-w, h, d}, {-w, h, -d}, {-w, 0, -d}, {-w, 0, d}}, // 0 left wall
        {{w, h, -d}, {w, h, d}, {w, 0, d}, {w, 0, -d}},     // 1 right wall
        {{-w, h, d}, {w, h, d}, {w, h, -d}, {-w, h, -d}},   // 2 ceiling
        {{-w, 0, -d}, {w, 0, -d}, {w, 0, d}, {-w, 0, d}},   // 3 floor
        {{w, h, d}, {-w, h, d}, {-w, 0, d}, {w, 0, d}},     // 4 front wall
        {{-w, h, -d}, {w, h, -d}, {w, 0, -d}, {-w, 0, -d}}, // 5 back wall
    };
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    scratch_.clear();
    for (const auto& c : faces) {
        const QVector3D n = QVector3D::crossProduct(c[1] - c[0], c[2] - c[0]).normalized();
        for (int k : {0, 1, 2, 0, 2, 3})
            vertex(scratch_, c[k], n, uv[k][0], uv[k][1]);
    }
    upload(roomGeometry_, scratch_, litFloats);
}

void GlPainter::drawRoom(const QMatrix4x4& viewProj) {
    updateRoom();
    const QMatrix4x4 view = viewMatrix();
    const float w = room_[0] / 2.0f, h = room_[1], d = room_[2] / 2.0f;
    const QVector3D centres[6] = {{-w, h / 2, 0}, {w, h / 2, 0}, {0, h, 0},
                                  {0, 0, 0},      {0, h / 2, d}, {0, h / 2, -d}};
    const QVector3D inward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    const float plain[6][3] = {{32, 32, 38}, {32, 32, 38}, {24, 24, 28},
                               {46, 44, 40}, {38, 38, 44}, {38, 38, 44}};
    lit_->bind();
    lit_->setUniformValue("uViewProj", viewProj);
    lit_->setUniformValue("uModel", QMatrix4x4());
    lit_->setUniformValue("uNormal", QMatrix4x4().normalMatrix());
    lit_->setUniformValue("uShade", 0.0f);
    lit_->setUniformValue("uTex", 0);
    bindVertices(roomGeometry_, {{aPos, 3}, {aNormal, 3}, {aUv, 2}});
    glDisableVertexAttribArray(i0);
    glDisableVertexAttribArray(i1);
    glVertexAttrib4f(i0, 0, 0, 0, 1);
    for (int s = 0; s < 6; ++s) {
        // The surfaces between the camera and the room stay open.
        const QVector3D cc = view.map(centres[s]);
        if (QVector3D::dotProduct(view.map(centres[s] + inward[s]) - cc, -cc) <= 0) continue;
        QOpenGLTexture* t = glTexture(surfaces_[s]);
        if (t) {
            t->bind(0);
            glVertexAttrib4f(i1, 0.53f, 0.53f, 0.53f, 1);
        } else {
            glVertexAttrib4f(i1, plain[s][0] / 255, plain[s][1] / 255, plain[s][2] / 255, 1);
        }
        lit_->setUniformValue("uTextured", t ? 1.0f : 0.0f);
        glDrawArrays(GL_TRIANGLES, s * 6, 6);
    }
}

void GlPainter::drawObjects(const QMatrix4x4& viewProj) {
    uploadObjects();
    if (glObjects_.empty()) return;
    lit_->bind();
    lit_->setUniformValue("uViewProj", viewProj);
    lit_->setUniformValue("uShade", 1.0f);
    lit_->setUniformValue("uTextured", 0.0f);
    glVertexAttrib4f(i0, 0, 0, 0, 1);
    for (auto& [number, g] : glObjects_) {
        auto it = View3D::objects_.find(number);
        if (it == View3D::objects_.end()) continue;
        const Object& o = it->second;
        const QMatrix4x4 m = objectMatrix(o);
        lit_->setUniformValue("uModel", m);
        lit_->setUniformValue("uNormal", m.normalMatrix());
        glVertexAttrib4f(i1, o.colour[0], o.colour[1], o.colour[2], 1);
        bindVertices(*g, {{aPos, 3}, {aNormal, 3}, {aUv, 2}});
        glDisableVertexAttribArray(i0);
        glDisableVertexAttribArray(i1);
        glDrawArrays(GL_TRIANGLES, 0, g->vertices);
    }
}

void GlPainter::drawBodies(const QMatrix4x4& viewProj) {
    bodyInstances_.resize(4);
    for (auto& v : bodyInstances_)
        v.clear();
    for (const auto& [n, f] : fixtures_) {
        const int slot = f.model == 1 ? 0 : f.model == 2 ? 1 : f.model == 3 ? 2 : 3;
        const bool lit = f.highlighted;
        bodyInstances_[size_t(slot)].insert(bodyInstances_[size_t(slot)].end(),
                                            {f.pos[0], f.pos[1], f.pos[2], f.scale * 0.9f, lit ? 1.0f : 0.59f,
                                             lit ? 0.0f : 0.59f, lit ? 0.0f : 0.61f, 1.0f});
    }
    lit_->bind();
    lit_->setUniformValue("uViewProj", viewProj);
    lit_->setUniformValue("uModel", QMatrix4x4());
    lit_->setUniformValue("uNormal", QMatrix4x4().normalMatrix());
    lit_->setUniformValue("uShade", 1.0f);
    lit_->setUniformValue("uTextured", 0.0f);
    for (int slot = 0; slot < 4; ++slot) {
        if (bodyInstances_[size_t(slot)].empty()) continue;
        bindVertices(bodies_[slot], {{aPos, 3}, {aNormal, 3}, {aUv, 2}});
        drawInstances(bodies_[slot], bodyInstances_[size_t(slot)], {{i0, 4}, {i1, 4}});
    }
}

void GlPainter::drawBeams(const QMatrix4x4& viewProj) {
    beams_.clear();
    spotsByTexture_.resize(glTextures_.size() + 1);
    for (auto& v : spotsByTexture_)
        v.clear();
    int segments = 12;
    for (const auto& [n, f] : fixtures_) {
        const int level = beamLevel(f);
        if (level <= 0) continue;
        segments = std::max(segments, f.quality * 3);
        const Beam b = beamOf(f);
        const float k = level * 0.85f / 255.0f / 255.0f;
        const float r = float(f.colour & 0xFF) * k, g = float((f.colour >> 8) & 0xFF) * k,
                    bl = float((f.colour >> 16) & 0xFF) * k;
        beams_.insert(beams_.end(), {b.apex.x(), b.apex.y(), b.apex.z(), b.length, b.dir.x(), b.dir.y(),
                                     b.dir.z(), b.radius, r, g, bl, 1});
        const QVector3D u =
            (std::abs(b.dir.y()) < 0.9f ? QVector3D(b.dir.z(), 0, -b.dir.x()) : QVector3D(1, 0, 0))
                .normalized();
        const QVector3D v = QVector3D::crossProduct(b.dir, u);
        const float a = float(f.goboAngle * degToRad);
        QVector3D au = (std::cos(a) * u + std::sin(a) * v) * b.radius;
        QVector3D av = (-std::sin(a) * u + std::cos(a) * v) * b.radius;
        QVector3D c = b.end - b.dir * 0.02f;
        if (b.end.y() < 1e-3f && b.dir.y() < -0.05f) {
            // A beam that reaches the floor lights it: the spot lies on the
            // boards, stretched as the beam falls slanting.
            au -= b.dir * (au.y() / b.dir.y());
            av -= b.dir * (av.y() / b.dir.y());
            c = QVector3D(b.end.x(), 0.02f, b.end.z());
        }
        const int t = f.gobo > 1 && glTexture(f.gobo) ? f.gobo : 0;
        spotsByTexture_[size_t(t)].insert(
            spotsByTexture_[size_t(t)].end(),
            {c.x(), c.y(), c.z(), 1, au.x(), au.y(), au.z(), 0, av.x(), av.y(), av.z(), 0, r, g, bl, 1});
    }
    if (beams_.empty()) return;
    if (segments != coneSegments_) uploadCone(segments);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    const QVector3D eye = viewMatrix().inverted().map(QVector3D(0, 0, 0));
    beam_->bind();
    beam_->setUniformValue("uViewProj", viewProj);
    beam_->setUniformValue("uEye", eye);
    bindVertices(cone_, {{aPos, 3}});
    // Only the near side of each cone: the light seen through it is shaded
    // by how deep the view runs through the beam, so the far side adds
    // nothing but work.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    drawInstances(cone_, beams_, {{i0, 4}, {i1, 4}, {i2, 4}});
    glDisable(GL_CULL_FACE);
    spot_->bind();
    spot_->setUniformValue("uViewProj", viewProj);
    spot_->setUniformValue("uTex", 0);
    for (size_t t = 0; t < spotsByTexture_.size(); ++t) {
        if (spotsByTexture_[t].empty()) continue;
        QOpenGLTexture* tex = t ? glTexture(int(t)) : nullptr;
        if (tex) tex->bind(0);
        spot_->setUniformValue("uTextured", tex ? 1.0f : 0.0f);
        bindVertices(quad_, {{aPos, 3}});
        drawInstances(quad_, spotsByTexture_[t], {{i0, 4}, {i1, 4}, {i2, 4}, {i3, 4}});
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlPainter::draw(View3D::Snapshot&& s, QSize pixels) {
    width_ = s.width;
    height_ = s.height;
    adopt(std::move(s));
    glViewport(0, 0, pixels.width(), pixels.height());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ready_) return;
    if (vao_.isCreated()) vao_.bind();
    uploadTextures();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const QMatrix4x4 viewProj = projectionMatrix(width_, height_) * viewMatrix();
    drawRoom(viewProj);
    // The room is the backdrop: the stage plot may hang fixtures beyond its
    // walls (the plot is wider than the room at most screen sizes), and a
    // wall seen from inside must not hide them or their beams.
    glClear(GL_DEPTH_BUFFER_BIT);
    drawObjects(viewProj);
    drawBodies(viewProj);
    drawBeams(viewProj);
    glDisable(GL_DEPTH_TEST);
}

// ---- the render thread ----

class GlFrames : public QThread {
  public:
    GlFrames(GlRenderer* owner, QOffscreenSurface* surface, const QSurfaceFormat& format)
        : owner_(owner), surface_(surface), format_(format) {}
    ~GlFrames() override {
        {
            QMutexLocker lock(&mutex_);
            stop_ = true;
        }
        wake_.wakeAll();
        // A frame in progress may take long on a busy machine (the thread
        // is ordinary): the tick keeps its deadlines meanwhile.
        platform::TickPump::whileTicking([this] { wait(); });
    }
    quint64 submit(View3D::Snapshot&& s, QSize pixels, qreal ratio) {
        std::optional<Job> replaced;
        quint64 n;
        {
            QMutexLocker lock(&mutex_);
            replaced.swap(pending_);
            pending_.emplace(Job{std::move(s), pixels, ratio});
            n = pendingFrame_ = ++submitted_;
        }
        wake_.wakeOne();
        return n; // a replaced snapshot is freed here, off the lock
    }
    bool waitFor(quint64 n) {
        QMutexLocker lock(&mutex_);
        while (finishedFrame_ < n && !failed_)
            done_.wait(&mutex_);
        return !failed_;
    }
    // The newest picture when it is newer than frame `since`.
    bool take(quint64 since, QImage& picture, quint64& frame) {
        QMutexLocker lock(&mutex_);
        if (finishedFrame_ <= since) return false;
        picture = finished_;
        frame = finishedFrame_;
        return true;
    }
    int maxTextureSide() const { return maxTextureSide_.load(); }

  protected:
    void run() override;

  private:
    struct Job {
        View3D::Snapshot snapshot;
        QSize pixels;
        qreal ratio = 1;
    };
    void fail(const QString& why);

    GlRenderer* const owner_;
    QOffscreenSurface* const surface_;
    const QSurfaceFormat format_;
    QMutex mutex_;
    QWaitCondition wake_, done_;
    std::optional<Job> pending_;
    quint64 submitted_ = 0, pendingFrame_ = 0, finishedFrame_ = 0;
    QImage finished_;
    bool stop_ = false, failed_ = false;
    std::atomic<int> maxTextureSide_{0};
};

void GlFrames::fail(const QString& why) {
    {
        QMutexLocker lock(&mutex_);
        failed_ = true;
    }
    done_.wakeAll();
    static std::atomic<bool> said{false};
    if (said.exchange(true)) return;
    // Written on the user-interface thread, even when the view is gone by then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [why] { writeAppLog(QStringLiteral("3D view not drawn: ") + why); },
        Qt::QueuedConnection);
}

void GlFrames::run() {
    // Started from the raised thread that runs the tick: a busy machine must
    // take frames from the view, never ticks from the show.
    platform::makeThisThreadOrdinary();
    QOpenGLContext ctx;
    ctx.setFormat(format_);
    if (!ctx.create() || !ctx.makeCurrent(surface_)) {
        fail(QStringLiteral("no OpenGL context could be made on the render thread"));
        return;
    }
    {
        GlPainter painter;
        const bool ready = painter.init(&ctx);
        maxTextureSide_ = painter.maxTextureSide();
        if (!ready) fail(QStringLiteral("the OpenGL programs did not build"));
        std::unique_ptr<QOpenGLFramebufferObject> fbo;
        while (ready) {
            std::optional<Job> job;
            quint64 n;
            {
                QMutexLocker lock(&mutex_);
                while (!stop_ && !pending_)
                    wake_.wait(&mutex_);
                if (stop_) break;
                job.swap(pending_);
                n = pendingFrame_;
            }
            if (!fbo || fbo->size() != job->pixels) {
                fbo.reset();
                fbo = std::make_unique<QOpenGLFramebufferObject>(
                    job->pixels, QOpenGLFramebufferObject::CombinedDepthStencil);
            }
            fbo->bind();
            painter.draw(std::move(job->snapshot), job->pixels);
            // Made ready for the widget's backing store here, so that the
            // user-interface thread only copies it.
            QImage picture = fbo->toImage().convertToFormat(QImage::Format_RGB32);
            fbo->release();
            picture.setDevicePixelRatio(job->ratio);
            job.reset();
            {
                QMutexLocker lock(&mutex_);
                finished_ = std::move(picture);
                finishedFrame_ = n;
            }
            done_.wakeAll();
            QMetaObject::invokeMethod(
                owner_, [o = owner_] { o->takePicture(); }, Qt::QueuedConnection);
        }
        fbo.reset();
        painter.freeGl();
    }
    ctx.doneCurrent();
}

// ---- the widget ----

GlRenderer::GlRenderer(const QSurfaceFormat& format, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("YarvexVisualizer1"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
    const GlSupport& gl = glSupport();
    description_ = gl.description;
    probedTextureSide_ = gl.maxTextureSide;
    // Qt makes offscreen surfaces on the user-interface thread only.
    surface_ = std::make_unique<QOffscreenSurface>();
    surface_->setFormat(format);
    surface_->create();
    thread_ = std::make_unique<GlFrames>(this, surface_.get(), format);
    thread_->setObjectName(QStringLiteral("3D view"));
    thread_->start();
}

GlRenderer::~GlRenderer() {
    // The thread frees its GL objects with its context current and ends
    // before the surface it draws on goes.
    thread_.reset();
    surface_.reset();
}

void GlRenderer::stopDrawing() {
    // Its context and the surface it draws on belong to the display, which
    // must not go while the thread still uses them.
    thread_.reset();
}

QString GlRenderer::rendererName() const {
    return description_;
}

int GlRenderer::maxTextureSide() const {
    const int side = thread_ ? thread_->maxTextureSide() : 0;
    return side > 0 ? side : probedTextureSide_;
}

void GlRenderer::changed() {
    dirty_ = true;
    schedule();
}

void GlRenderer::schedule() {
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            posted_ = false;
            // A hidden view draws when it is shown again.
            if (dirty_ && isVisible()) drawNewest();
        },
        Qt::QueuedConnection);
}

quint64 GlRenderer::drawNewest() {
    dirty_ = false;
    return lastFrame_ = draw(snapshot());
}

quint64 GlRenderer::draw(Snapshot s) {
    if (!thread_) return lastFrame_;
    frameDrawn();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(std::max(1, int(std::lround(width() * ratio))),
                       std::max(1, int(std::lround(height() * ratio))));
    return thread_->submit(std::move(s), pixels, ratio);
}

bool GlRenderer::waitForPicture(quint64 n) {
    if (!thread_) return false;
    const bool drawn = thread_->waitFor(n);
    takePicture();
    return drawn;
}

QImage GlRenderer::grabFramebuffer() {
    if (dirty_) drawNewest();
    waitForPicture(lastFrame_);
    return shown_;
}

void GlRenderer::takePicture() {
    if (!thread_ || !thread_->take(shownFrame_, shown_, shownFrame_)) return;
    update();
}

void GlRenderer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (shown_.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    // While a resize waits for its frame the last picture is stretched over
    // the new size.
    if (shown_.deviceIndependentSize() == QSizeF(size()))
        p.drawImage(QPoint(0, 0), shown_);
    else
        p.drawImage(QRectF(rect()), shown_);
}

void GlRenderer::resizeEvent(QResizeEvent*) {
    changed();
}

void GlRenderer::showEvent(QShowEvent*) {
    if (dirty_) schedule();
}

void GlRenderer::mousePressEvent(QMouseEvent* e) {
    setFocus();
    pressAt(e->position(), e->button() == Qt::RightButton);
}

void GlRenderer::mouseMoveEvent(QMouseEvent* e) {
    dragTo(e->position(), e->buttons() & Qt::LeftButton, e->buttons() & Qt::RightButton);
}

void GlRenderer::mouseReleaseEvent(QMouseEvent*) {
    release();
}

void GlRenderer::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space && spaceKey()) return;
    QWidget::keyPressEvent(e);
}

} // namespace visualizer
