#pragma once
// The 3D view drawn in software with QPainter: a room with pictured walls,
// fixtures as small bodies whose beams are cones in the colour, intensity,
// gobo and direction last sent, inserted models as shaded triangles. Needs
// no graphics card, so it is the fallback where no OpenGL context can be made
// and draws the same under the offscreen platform.
#include "visualizer/View3D.h"

#include <QWidget>

namespace visualizer {

class SoftRenderer : public QWidget, public View3D {
    Q_OBJECT
  public:
    explicit SoftRenderer(QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    QString rendererName() const override { return QStringLiteral("software"); }

  protected:
    void changed() override { update(); }
    double viewWidth() const override { return width(); }
    double viewHeight() const override { return height(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace visualizer
