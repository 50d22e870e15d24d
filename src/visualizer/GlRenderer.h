#pragma once
// The 3D view drawn with OpenGL (3.3 core, or ES where that is what the
// machine gives): the pictured room, the inserted models, the fixtures'
// bodies and their beams as cones that add light, each lit spot with its
// gobo. All beams are one instanced draw, every body model one more, every
// gobo picture one more; the buffers are kept between frames and only grow.
#include "visualizer/View3D.h"

#include <QOpenGLBuffer>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWidget>
#include <memory>
#include <vector>

namespace visualizer {

class GlRenderer : public QOpenGLWidget, public View3D, protected QOpenGLExtraFunctions {
    Q_OBJECT
  public:
    explicit GlRenderer(const QSurfaceFormat& format, QWidget* parent = nullptr);
    ~GlRenderer() override;
    QWidget* widget() override { return this; }
    QString rendererName() const override { return name_; }
    int maxTextureSide() const override { return maxTextureSide_; }

  protected:
    void changed() override { update(); }
    double viewWidth() const override { return width(); }
    double viewHeight() const override { return height(); }
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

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

    QString name_ = QStringLiteral("OpenGL");
    int maxTextureSide_ = 0; // the context's GL_MAX_TEXTURE_SIZE, once it is made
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

} // namespace visualizer
