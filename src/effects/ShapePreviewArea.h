#pragma once
// The drawing area that shows a shape's path as numbered segments: the
// Advanced FX Tool's joystick area and the shape chooser's preview. Places
// are twips from the area's top-left corner; the area paints them in pixels
// and can render itself into an image without being on the screen.
#include <QFrame>
#include <QImage>
#include <QVector>

namespace effects {

struct PreviewStep {
    int step = 0;
    bool segmentShown = false;
    QPoint from, to; // twips
    QPoint label;    // top-left corner of the step number, twips
};

// The segments and numbers of a path of levels, each pair (pan, tilt); with
// placed false they keep the templates' place (the corner).
QVector<PreviewStep> previewSteps(const QVector<QPoint>& levels, bool placed);

class ShapePreviewArea : public QFrame {
    Q_OBJECT
  public:
    explicit ShapePreviewArea(QWidget* parent = nullptr);

    void setSteps(const QVector<PreviewStep>& steps);
    const QVector<PreviewStep>& steps() const { return steps_; }
    void clearSteps() { setSteps({}); }

    // Colours and widths of the segments and numbers.
    QColor background = Qt::black;
    QColor segmentColour = Qt::white;
    int segmentWidth = 2; // pixels
    QColor numberColour = Qt::white;
    QColor numberBackground = Qt::transparent;
    bool showCross = false;    // the joystick's centre cross
    bool showMarker = false;   // the joystick's marker
    QPoint marker{1125, 1125}; // twips, top-left of the marker

    // The area as drawn, made off screen.
    QImage renderImage() const;

  signals:
    // The left button pressed or dragged at a place in twips.
    void joystick(QPoint twips);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    void paintOn(QPainter& p) const;
    QVector<PreviewStep> steps_;
};

} // namespace effects
